/*
 * Gives the environment editors one set of helpers, so that they reach the program's project,
 * folders and default files, move text between widgets and plain strings, and report errors in the
 * same way. Values leave through FieldText, SetMemoLines and SetGridRows and come back through
 * Number, MemoLines and GridRows. A grid has to get its columns from ResetGrid or its form before
 * rows are put in. SaveWithDialog joins the name question, the writing and the error box, and
 * keeps the form open when no file was written.
 */
#include "environment/Forms.h"

#include "common/NumEdit.h"
#include "environment/BerRadioLevel.h"
#include "environment/DefAska.h"
#include "environment/DefRadEg.h"
#include "environment/DefRadar.h"
#include "environment/DefRadio.h"
#include "environment/DefRadioBakgr.h"
#include "environment/DefReRs.h"
#include "environment/SetFaltAvst.h"
#include "environment/SetFaltPkt.h"
#include "environment/SetMil.h"
#include "environment/SetRaPkt.h"
#include "environment/ValRadelTal.h"
#include "environment/VolgaIn.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Project.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <stdexcept>

namespace environment {

// Empty until the program assigns it, so test it before calling: an empty std::function throws
// std::bad_function_call.
std::function<bool(LibraryChoice&)> ChooseLibraryFile;

namespace {
// Looks the services up afresh on each call and throws when there are none, so Model, Folders and
// Defaults can return plain references that their callers need not check.
forms::ProgramServices& Services() {
    forms::ProgramServices* p = forms::Program();
    if (!p)
        throw std::logic_error("the environment editors need the program's services");
    return *p;
}
} // namespace

Project& Model() {
    return Services().EditedProject();
}
DataLibraryFolders& Folders() {
    return Services().LibraryFolders();
}
DefaultDataFiles& Defaults() {
    return Services().DefaultFiles();
}

std::optional<double> Number(TNumEdit* field) {
    return field->TypedNumber();
}

// Six significant digits are kept, so the text can be rounder than the value: 1234567 becomes
// "1.23457e+06", with a comma for the point if that is the user's mark.
QString FieldText(double v) {
    std::string s = base::FormatG(v, 6);
    const char sep = UserDecimalSeparator();
    if (sep != '.')
        for (char& c : s)
            if (c == '.')
                c = sep;
    return forms::Q(s);
}

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    std::vector<std::string> lines;
    // Splitting an empty string would give one empty line; an empty memo has to give none. A final
    // line break still counts: "a\n" gives "a" and an empty line.
    if (text.isEmpty())
        return lines;
    for (const QString& l : text.split('\n'))
        lines.push_back(l.toStdString());
    return lines;
}

// Replaces the whole text. A list holding just one empty line makes an empty memo, which MemoLines
// reads back as no lines.
void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList l;
    for (const std::string& s : lines)
        l << forms::Q(s);
    memo->setPlainText(l.join('\n'));
}

void FitNumberWidth(QWidget* field) {
    // The sample has the greatest length six significant digits can take: sign, point, six digits
    // and a three-digit exponent, 13 characters. It is measured in the field's own font, so set
    // the font first.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance("-1.23457e+308") + 12);
}

// Row 0 of the result is the first data row, as the headings sit in the widget's header. Each row
// has exactly columnCount() entries, which lets callers index a column without checking the row's
// length.
std::vector<std::vector<std::string>> GridRows(const QTableWidget* grid) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            // A cell that was never filled has no item and reads as empty text.
            row.push_back(item ? item->text().toStdString() : std::string());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The grid's column count decides the width: shorter rows are padded with empty cells and longer
// ones are cut. With three columns, {"a", "b"} fills the third cell with empty text.
void SetGridRows(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows) {
    // Keeps the grid's change signals from reaching the form's handlers while the cells are being
    // filled.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            // The two branches differ in kind, so the result is a temporary copy; binding it to a
            // const reference keeps it alive until the end of the loop body.
            const std::string& text =
                c < int(rows[size_t(r)].size()) ? rows[size_t(r)][size_t(c)] : std::string();
            // The grid owns the item and deletes the one it replaces. Every cell gets an item, so
            // item(r, c) is not null after this.
            grid->setItem(r, c, new QTableWidgetItem(forms::Q(text)));
        }
}

void ResetGrid(QTableWidget* grid, const QStringList& headers, int dataRows) {
    const QSignalBlocker quiet(grid);
    // Removes items and headings but keeps the dimensions, so the columns must be set before the
    // labels and the rows are counted anew below.
    grid->clear();
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->setRowCount(0);
    grid->setRowCount(dataRows);
    // No cell has an item yet, so the headings alone set these widths; longer texts filled in
    // later do not raise the minimum width.
    grid->resizeColumnsToContents();
    // Wide enough for every column beside the scroll bar: the grid never hides a column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    // Takes the larger of actual and wanted width per column. With a frame of 1, a scroll bar of
    // 15 and columns of 80 and 60, the minimum is 2 + 15 + 140 = 157.
    for (int c = 0; c < grid->columnCount(); ++c)
        width += std::max(grid->horizontalHeader()->sectionSize(c),
                          grid->horizontalHeader()->sectionSizeHint(c));
    grid->setMinimumWidth(width);
}

// Only reports: the caller must return by itself, and the form's modal result is left as it was.
void Refuse(int message, QWidget* focus, const std::string& extra) {
    forms::ErrorBox(base::LoadStr(message) + extra);
    if (focus)
        focus->setFocus();
}

void RefuseRead(int message, const std::string& file, size_t line) {
    forms::ErrorBox(base::NamingFileAndLine(base::LoadStr(message), file, line));
}

std::optional<std::string> AskSaveName(const forms::Text& caption, const forms::Text& filter,
                                       int filterIndex, const std::string& folder,
                                       const std::string& current, const char* defaultExt) {
    // Only the name part of `current` is proposed, because the starting folder is given
    // separately.
    forms::FileRequest r;
    r.caption = caption.q();
    r.filter = filter.q();
    r.filterIndex = filterIndex;
    r.folder = forms::Q(folder);
    // A page without a file proposes no name, never the "Not defined" marker.
    r.fileName = current == base::LoadStr(0) ? QString() : forms::Q(envfiles::NamePart(current));
    r.defaultExt = defaultExt;
    r.overwritePrompt = true;
    const auto choice = forms::SaveFile(r);
    if (!choice)
        return std::nullopt;
    return choice->path().toStdString();
}

std::optional<std::string> SaveWithDialog(forms::Form& form, const forms::Text& caption,
                                          const forms::Text& filter, const std::string& folder,
                                          const std::string& current, const char* defaultExt,
                                          const std::function<std::string()>& content) {
    // The name is asked first, so `content` is not called at all when the user cancels.
    const auto name = AskSaveName(caption, filter, 1, folder, current, defaultExt);
    if (!name) {
        // The button that led here may carry a result that would close the form; mrNone takes it
        // back.
        form.SetModalResult(forms::mrNone);
        return std::nullopt;
    }
    // WriteText answers with the reason for a failure, and an empty text means the file was
    // written.
    if (const std::string why = envfiles::WriteText(*name, content()); !why.empty()) {
        forms::ErrorBox(*name + ": " + why);
        form.SetModalResult(forms::mrNone);
        return std::nullopt;
    }
    return name;
}

// OK has to be made before Help, which is given a pointer to it.
forms::DialogButtons AddEditorButtons(forms::Form& form, QBoxLayout* column) {
    forms::DialogButtons b;
    b.Ok = forms::AddButton(form, column, "Button1", "OK", forms::mrOk);
    b.Cancel =
        forms::AddButton(form, column, "Button2", forms::Tr("Cancel", "Avbryt"), forms::mrCancel);
    b.Help = forms::AddHelpButton(form, column, "Button3", b.Ok);
    form.SetDefaultButton(b.Ok);
    form.SetCancelButton(b.Cancel);
    return b;
}

// The pointer is taken by reference and is a QPointer, so it turns null when the window is
// deleted; calling again is then harmless and the owner can test it.
void ClosePlotWindow(QPointer<TVisaGraf>& window) {
    if (!window)
        return;
    window->Chart1->RemoveAllSeries();
    // The windows opened from the plot are closed while it still exists to reach them.
    window->CloseChildWindows();
    window->close();
    delete window;
}

void ListEnvironmentForms() {
    // Each opened on the first function unit (zone 1) or the outermost zone.
    forms::ListForms({
        {"TDefRadio", [] { return &TDefRadio::Instance(); }},
        {"TSetRaPkt", [] { return &TSetRaPkt::Instance(); }},
        {"TDefRadEg",
         [] {
             TDefRadEg& f = TDefRadEg::Instance();
             f.ZoneIndex = 1, f.UnitIndex = 0;
             return &f;
         }},
        {"TBerRadioLevel", [] { return &TBerRadioLevel::Instance(); }},
        {"TDefReRs",
         [] {
             TDefReRs& f = TDefReRs::Instance();
             f.ZoneIndex = 1, f.UnitIndex = 0, f.Emission = true;
             return &f;
         }},
        {"TDefAska", [] { return &TDefAska::Instance(); }},
        {"TDefRadar", [] { return &TDefRadar::Instance(); }},
        {"TDefRadioBakgr", [] { return &TDefRadioBakgr::Instance(); }},
        {"TSetMil", [] { return &TSetMil::Instance(); }},
        {"TVolgaIn", [] { return &TVolgaIn::Instance(); }},
        {"TSetFaltPkt", [] { return &TSetFaltPkt::Instance(); }},
        {"TSetFaltAvst", [] { return &TSetFaltAvst::Instance(); }},
        {"TValRadelTal", [] { return &TValRadelTal::Instance(); }},
    });
}

} // namespace environment
