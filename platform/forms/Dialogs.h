#pragma once
// The one way every form shows a modal thing: message boxes, file, folder,
// print set-up, font and colour dialogs, and modal forms (Form::ShowModal).
// The program gets the real Qt dialogs; a test installs a forms::Script
// (Script.h) that answers each of them in turn and records what was shown.
// With neither a script nor a screen (the offscreen platform) nothing waits
// for a person: the call says so on stderr and takes the safe answer
// (Cancel, No, nothing chosen).
#include "platform/forms/ModalResult.h"
#include "platform/forms/Text.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QFontDialog;
class QMessageBox;
class QPrinter;

namespace forms {

enum class Icon { None, Information, Warning, Error, Question };

// A set of message-box buttons: bit (1 << r) stands for the button that ends
// the box with modal result r.
using ButtonSet = unsigned;
constexpr ButtonSet ButtonOf(int modalResult) {
    return 1u << modalResult;
}
namespace buttons {
inline constexpr ButtonSet OK = ButtonOf(mrOk);
inline constexpr ButtonSet OKCancel = ButtonOf(mrOk) | ButtonOf(mrCancel);
inline constexpr ButtonSet YesNo = ButtonOf(mrYes) | ButtonOf(mrNo);
inline constexpr ButtonSet YesNoCancel = ButtonOf(mrYes) | ButtonOf(mrNo) | ButtonOf(mrCancel);
inline constexpr ButtonSet RetryCancel = ButtonOf(mrRetry) | ButtonOf(mrCancel);
inline constexpr ButtonSet AbortRetryIgnore =
    ButtonOf(mrAbort) | ButtonOf(mrRetry) | ButtonOf(mrIgnore);
} // namespace buttons

// The button Enter presses when the caller names none: the first of Yes, No,
// OK, Abort, Retry, Ignore, Cancel, All, NoToAll, YesToAll that the set holds.
int FirstButton(ButtonSet buttons);
// The answer that does least harm: Cancel, else No, NoToAll, Abort, else the
// first button (an OK-only box).
int SafeButton(ButtonSet buttons);

// Shows a message box; returns the modal result of the pressed button.
// `defaultButton` (a modal result) is the one Enter presses; mrNone: FirstButton.
int MessageBox(const Text& text, const Text& caption, Icon icon = Icon::None,
               ButtonSet buttons = buttons::OK, int defaultButton = mrNone);

// The program's common boxes, all with an OK button:
void ErrorBox(const Text& text);   // caption "Error !" (message 1), warning icon
void WarningBox(const Text& text); // caption "Warning !" (message 2), warning icon
void InfoBox(const Text& text);    // caption "Information" (message 3), information icon
// A question with the question icon and Yes and No; true when Yes was pressed.
bool AskYesNo(const Text& text, const Text& caption);

using FilePreview = std::function<std::optional<QString>(const QString& path)>;

// What a file dialog starts with. Fill it with designated initialisers:
//   forms::OpenFile({.caption = "Open", .filter = "Text (*.txt)|*.txt", .folder = dir})
struct FileRequest {
    QString caption{};
    // Either "Text (*.txt)|*.txt|All (*.*)|*.*" (description|patterns pairs,
    // patterns separated by ";") or Qt's "Text (*.txt);;All (*)".
    QString filter{};
    int filterIndex = 1; // 1-based entry of `filter` chosen at start
    QString folder{};    // initial folder
    QString fileName{};  // initial file name
    // Added to a chosen name that has no extension: "txt", ".txt" or "*.txt".
    QString defaultExt{};
    bool multiSelect = false;    // open only
    bool mustExist = true;       // open only: only existing files can be chosen
    bool overwritePrompt = true; // save only: ask before replacing a file
    // Open only: the text shown beside the list for the selected file; nullopt
    // hides the pane (no file, or one that cannot be read).
    FilePreview preview{};
};

struct FileChoice {
    QStringList paths;   // one path unless multiSelect; in the order chosen
    int filterIndex = 1; // 1-based entry of the filter in use when the user confirmed
    const QString& path() const { return paths.front(); }
};

// nullopt when the user cancelled.
std::optional<FileChoice> OpenFile(const FileRequest& request);
std::optional<FileChoice> SaveFile(const FileRequest& request);
std::optional<QString> ChooseFolder(const Text& caption, const QString& initialFolder);

// The printer dialog on `printer`; true when the user confirmed (the printer
// then holds the choices). `allowPrintToFile` offers printing to a file.
bool PrintSetup(QPrinter& printer, const Text& caption = {}, bool allowPrintToFile = false);

// Font and colour boxes: start from the value given; on true it holds the choice
// and on false it is unchanged.
bool FontBox(QFont& font, const Text& caption = {});
// The font box with an "Apply" button, which hands `apply` the font chosen so
// far and leaves the box open.
bool FontBox(QFont& font, const Text& caption, const std::function<void(const QFont&)>& apply);
// The font box with a colour row, for a label font: name, size, styles and
// colour. On true both hold the choice; on false both are unchanged.
bool FontBox(QFont& font, QColor& colour, const Text& caption = {});
namespace detail {
// The box MessageBox shows where no script answers; each button's answer is
// its property "formsResult". Its text is Wrappable.
std::unique_ptr<QMessageBox> MakeMessageBox(const Text& text, const Text& caption, Icon icon,
                                            ButtonSet buttonSet, int defaultButton);
// `text` with zero-width break points in runs of 40 characters without a
// blank (a file's path: after its slashes, and every 40 characters), so that
// a label wraps them rather than grow past the screen.
QString Wrappable(const QString& text);
// The file dialog OpenFile and SaveFile show where no script answers, for
// the tests of the dialog itself. A folder's name typed in its name field
// and Enter enter that folder.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileRequest& request, bool save);
// The colour row that box adds to Qt's font dialog: its "FontColour" button
// asks the colour box and keeps the choice in `colour`, which must outlive `box`.
void AddFontColourRow(QFontDialog& box, QColor& colour);
} // namespace detail
bool ColourBox(QColor& colour, const Text& caption = {});

// Qt's name filters for a filter in either form of FileRequest::filter. The
// "|" form's "*.*" (any file) becomes "*"; a description's own trailing
// "(…)" is replaced by the entry's patterns.
QStringList NameFilters(const QString& filter);

// `name` with `defaultExt` added when it has no extension ("*.pro", ".pro" and
// "pro" all add ".pro"; an empty or "*.*" extension adds nothing).
QString WithDefaultExt(const QString& name, const QString& defaultExt);

// The box for an exception that reached an event handler: its text, caption
// "Error !" (message 1), error icon, OK. forms::Application calls it.
void ShowException(const std::exception& e);
void ShowException(std::exception_ptr e);

// The matrix run time's print handler: shows the text in a box captioned
// "Error !" (message 1) with the warning icon, unless it is blank.
void MatlabPrintHandler(const std::string& text);

} // namespace forms

namespace forms {
// The print preview of what `paint` draws on the printer (true when its
// painter ended cleanly); the user prints from it, through PrintSafely, and a
// failed print is shown in a box. A test script answers it as a printer
// dialog: accepting prints. False when nothing was printed.
bool PrintPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint,
                  const Text& caption = {});
} // namespace forms
