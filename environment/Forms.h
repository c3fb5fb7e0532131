#pragma once
// The environment editors' shared pieces: their single instances (made on
// first use), the data-library file chooser they use, and the form list.
#include "platform/forms/Kit.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTableWidget;
class QBoxLayout;
class TVisaGraf;
class TNumEdit;
struct DataLibraryFolders;
struct DefaultDataFiles;
class Project;

namespace environment {

// The one instance of each editor, made on first use; a test may delete it
// through its slot to start afresh.
template <class T> QPointer<T>& InstanceSlot() {
    static QPointer<T> instance;
    return instance;
}
template <class T> T& SingleInstance() {
    QPointer<T>& slot = InstanceSlot<T>();
    if (!slot)
        slot = forms::Create<T>();
    return *slot;
}

// What the data-library file chooser is asked and answers: the caller sets
// all four; after true `fileName` is the choice and `defaultFile` the
// default the user may have changed.
struct LibraryChoice {
    std::string folder, extension, fileName, defaultFile;
};
// The program's chooser, set at start (tests set their own); without one the
// read-file commands do nothing.
extern std::function<bool(LibraryChoice&)> ChooseLibraryFile;

// The program's project, folders and default files.
Project& Model();
DataLibraryFolders& Folders();
DefaultDataFiles& Defaults();

// The text of a numeric field as a number (the user's decimal mark and prefix
// letters); nullopt when it is none.
std::optional<double> Number(TNumEdit* field);
// A value as the fields show it: "%g", the user's decimal mark.
QString FieldText(double v);
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// Wide enough for any number the editors show ("-1.23457e+308").
void FitNumberWidth(QWidget* field);

// A point grid's data rows (row 0 is the header) as typed, and back.
std::vector<std::vector<std::string>> GridRows(const QTableWidget* grid);
void SetGridRows(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows);
// A grid with a header row of `headers` and `dataRows` empty rows.
void ResetGrid(QTableWidget* grid, const QStringList& headers, int dataRows);

// Shows message n in the "Error !" box (with `extra` after it) and moves the
// focus to `focus` when given.
void Refuse(int message, QWidget* focus = nullptr, const std::string& extra = {});
// Message n naming the file and, from 1, the line where reading stopped.
void RefuseRead(int message, const std::string& file, size_t line);

// The save dialog of the editors: asks before overwriting; nullopt when cancelled.
std::optional<std::string> AskSaveName(const forms::Text& caption, const forms::Text& filter,
                                       int filterIndex, const std::string& folder,
                                       const std::string& current, const char* defaultExt);

// Asks for a name (as AskSaveName) and writes the text `content` makes there.
// On a cancel or a failed write the form stays open (its result mrNone) and
// nullopt comes back.
std::optional<std::string> SaveWithDialog(forms::Form& form, const forms::Text& caption,
                                          const forms::Text& filter, const std::string& folder,
                                          const std::string& current, const char* defaultExt,
                                          const std::function<std::string()>& content);

// The editors' OK, Cancel and Help ("Button1" to "Button3") in `column`;
// Enter presses OK and Esc Cancel.
forms::DialogButtons AddEditorButtons(forms::Form& form, QBoxLayout* column);

// Empties, closes and frees a plot window the form owns.
void ClosePlotWindow(QPointer<TVisaGraf>& window);

// Lists the environment forms in the form kit's list.
void ListEnvironmentForms();

} // namespace environment
