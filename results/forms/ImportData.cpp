/*
 * Guides the import of a text data file in steps: choose the file, set how many lines to skip and
 * columns to read, preview the columns in a grid, then pick the x and y columns. Each step enables
 * the controls of the next, and FormShow puts the dialog back at the first. The file is read
 * afresh from the displayed name at each step, so no contents are kept between clicks. A second,
 * plain window shows the raw text on request.
 */
#include "results/forms/ImportData.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/common/PlotTextFiles.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

using forms::Named;
using forms::Str;
using forms::Tr;

namespace {

// Gives no value for a missing file, a folder or a failed read. Callers must test the optional and
// not the text, since an empty string is a value too.
std::optional<std::string> FileText(const QString& file) {
    std::string contents, error;
    if (!QFileInfo(file).isFile() ||
        !base::ReadFile(file.toStdString(), contents, error, base::FileKind::Data))
        return std::nullopt;
    return contents;
}

} // namespace

TImportText::TImportText(QWidget* parent) : Form(parent) {
    setObjectName("ImportText");
    SetCaption(Tr("Data file", "Datafil"));
    RichEdit1 = Named(new QTextEdit(this), "RichEdit1");
    // Plain text without wrapping shows the file's lines as they are, which helps when counting
    // lines to skip.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
}

TImportData::TImportData(QWidget* parent) : Form(parent) {
    setObjectName("ImportData");
    SetCaption(Tr("Import data file", "Importera datafil"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FileName = Named(new QLabel(this), "FileName");
    Button4 = Named(new QPushButton(Tr("Browse...", "Bläddra..."), this), "Button4");
    view = Named(new QPushButton(Tr("View content...", "Granska innehåll..."), this), "view");
    Label2 = Named(new QLabel(Tr("Number of lines to skip:", "Antal rader att hoppa över:"), this),
                   "Label2");
    Label3 = Named(new QLabel(Tr("Number of columns to read:", "Antal kolumner att läsa in:"), this),
                   "Label3");
    skiplines = Named(new QLineEdit(this), "skiplines");
    nocolst = Named(new QLineEdit(this), "nocolst");
    readdata = Named(new QPushButton(Tr("Import data", "Importera data"), this), "readdata");
    StringGrid1 = Named(new QTableWidget(this), "StringGrid1");
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setMinimumHeight(StringGrid1->verticalHeader()->defaultSectionSize() * 7);
    Label4 = Named(
        new QLabel(Tr("X-value from column number", "X-värden från kolumn nummer"), this), "Label4");
    Label5 = Named(
        new QLabel(Tr("Y-value from column number", "Y-värden från kolumn nummer"), this), "Label5");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit2 = Named(new QLineEdit(this), "Edit2");
    UpDown1 = Named(new QSpinBox(this), "UpDown1");
    UpDown2 = Named(new QSpinBox(this), "UpDown2");
    // Each spin box is narrowed to little more than its arrows, and a read-only edit beside it
    // shows the number. The value travels one way, from spin box to edit. The init capture copies
    // the pointer, as the loop's own variables are gone when the signal arrives.
    for (auto [edit, updown] : {std::pair{Edit1, UpDown1}, std::pair{Edit2, UpDown2}}) {
        edit->setReadOnly(true);
        updown->setMinimum(1);
        updown->setMaximumWidth(20);
        connect(updown, &QSpinBox::valueChanged, edit,
                [edit = edit](int value) { edit->setText(QString::number(value)); });
    }
    complexvalues =
        Named(new QCheckBox(Tr("Complex values", "Komplexa tal"), this), "complexvalues");
    Plot = Named(new QPushButton(Tr("Add to curve", "Lägg till kurva"), this), "Plot");

    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(Tr("File name:", "Filnamn:"), this), "Label1"), 0, 0);
    grid->addWidget(FileName, 0, 1, 1, 3);
    grid->addWidget(Button4, 1, 0);
    grid->addWidget(view, 1, 1);
    grid->addWidget(forms::Separator(this, "Bevel1"), 2, 0, 1, 4);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(skiplines, 3, 1);
    grid->addWidget(Label3, 4, 0);
    grid->addWidget(nocolst, 4, 1);
    grid->addWidget(readdata, 4, 2);
    grid->addWidget(StringGrid1, 5, 0, 1, 4);
    grid->addWidget(forms::Separator(this, "Bevel2"), 6, 0, 1, 4);
    grid->addWidget(Label4, 7, 0);
    grid->addWidget(Edit1, 7, 1);
    grid->addWidget(UpDown1, 7, 2);
    grid->addWidget(Label5, 8, 0);
    grid->addWidget(Edit2, 8, 1);
    grid->addWidget(UpDown2, 8, 2);
    grid->addWidget(complexvalues, 9, 0);
    grid->addWidget(Plot, 9, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);
    QBoxLayout* buttons = forms::LayOutBeside(*this, grid);
    Button1 = forms::AddButton(*this, buttons, "Button1", Tr("Close", "Stäng"), forms::mrOk);
    Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);
    SetHelpContext(65);
    SetDefaultButton(Button1);
    // Needs StringGrid1, so it runs after the controls are made; FormHide uses the same reset.
    ResetGrid();

    connect(Button4, &QPushButton::clicked, this, &TImportData::Button4Click);
    connect(view, &QPushButton::clicked, this, &TImportData::viewClick);
    connect(readdata, &QPushButton::clicked, this, &TImportData::readdataClick);
    connect(Plot, &QPushButton::clicked, this, &TImportData::PlotClick);
}

void TImportData::ResetGrid() {
    StringGrid1->clear();
    StringGrid1->setRowCount(5);
    StringGrid1->setColumnCount(5);
}

// Everything that depends on a chosen file or on read columns starts disabled, leaving browsing as
// the way in. The counts return to 0 lines skipped and 2 columns.
void TImportData::FormShow() {
    FileName->setText(Str(0));
    skiplines->setText("0");
    nocolst->setText("2");
    for (QWidget* w : std::initializer_list<QWidget*>{view, Label2, Label3, skiplines, nocolst,
                                                      readdata, Label4, Label5, Edit1, Edit2,
                                                      UpDown1, UpDown2, Plot, complexvalues})
        w->setEnabled(false);
    complexvalues->setChecked(false);
}

// Drops the preview on hiding, so the next showing does not open with the old file's numbers.
void TImportData::FormHide() {
    ResetGrid();
}

void TImportData::Button4Click() {
    const auto choice = forms::OpenFile(
        {.filter = Tr("Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|All files (*.*)|*.*",
                      "Datafil (*.dat)|*.dat|Textfil (*.txt)|*.txt|Alla filer (*.*)|*.*")});
    // A cancelled file dialog changes nothing and keeps the file chosen before.
    if (choice && !choice->paths.isEmpty()) {
        FileName->setText(choice->paths.front());
        // Only the reading step is opened here; the column choices are enabled by readdataClick
        // once a grid has been read.
        for (QWidget* w : std::initializer_list<QWidget*>{view, readdata, Label2, Label3,
                                                          skiplines, nocolst})
            w->setEnabled(true);
        // An unreadable file keeps the proposals as they were.
        if (const auto text = FileText(FileName->text())) {
            // Both numbers are proposals drawn from the contents, and the user can overwrite them
            // before importing.
            skiplines->setText(QString::number(results::ProposeSkipLines(*text)));
            nocolst->setText(QString::number(results::ProposeColumns(*text)));
        }
    }
    Button1->setFocus();
}

void TImportData::viewClick() {
    if (const auto text = FileText(FileName->text())) {
        // The viewer is one shared instance, so its text is replaced on every use.
        TImportText& shown = dialogparts::SharedForm<TImportText>();
        shown.RichEdit1->clear();
        shown.RichEdit1->setPlainText(QString::fromStdString(*text));
        shown.ShowModal();
    }
    Button1->setFocus();
}

void TImportData::readdataClick() {
    // Focus moves first, so that a refusal further down can still move it on to the field at
    // fault.
    Button1->setFocus();
    const auto text = FileText(FileName->text());
    if (!text) {
        forms::ErrorBox(Str(35));
        return;
    }
    // The checks run in a fixed order, file, skipped lines, columns, and stop at the first
    // failure, leaving the old preview in place. Text that is no integer and a number out of range
    // get different messages.
    const auto skip = base::ParseInt(base::TrimBlanks(skiplines->text().toStdString()));
    if (!skip) {
        dialogparts::Refuse(*this, 321, skiplines);
        return;
    }
    // Zero is valid and means that reading starts at the first line.
    if (*skip < 0) {
        forms::MessageBox(Str(218), Str(1), forms::Icon::Error);
        skiplines->setFocus();
        return;
    }
    const auto columns = base::ParseInt(base::TrimBlanks(nocolst->text().toStdString()));
    if (!columns) {
        forms::MessageBox(Str(322), Str(1), forms::Icon::Error);
        nocolst->setFocus();
        return;
    }
    // At least one column is required, so the spin boxes' range of 1 to grid.columns below has
    // room for a value.
    if (*columns < 1) {
        dialogparts::Refuse(*this, 219, nocolst);
        return;
    }
    forms::BusyCursor busy;
    const results::PreviewGrid grid = results::ReadPreviewGrid(*text, *skip, *columns);
    // Clearing before the resize removes the old cells; otherwise those inside the new size would
    // show through where the new grid is empty.
    StringGrid1->clear();
    StringGrid1->setColumnCount(grid.columns);
    StringGrid1->setRowCount(int(grid.rows.size()));
    // Headings count from 1 to match the numbers in the spin boxes, while the grid's own column
    // indexes start at 0.
    QStringList numbers;
    for (int c = 1; c <= grid.columns; ++c)
        numbers << QString::number(c);
    StringGrid1->setHorizontalHeaderLabels(numbers);
    // Rows may be shorter than the grid is wide, so each is walked by its own length, and an empty
    // field gets no item.
    for (size_t r = 0; r < grid.rows.size(); ++r)
        for (size_t c = 0; c < grid.rows[r].size(); ++c)
            if (!grid.rows[r][c].empty())
                StringGrid1->setItem(int(r), int(c),
                                     new QTableWidgetItem(QString::fromStdString(grid.rows[r][c])));
    // The limits must be set before the values, or a value above the old maximum would be cut down
    // to it.
    for (QSpinBox* updown : {UpDown1, UpDown2})
        updown->setMaximum(grid.columns);
    UpDown1->setValue(1);
    // Proposes x from column 1 and y from column 2; a file read as one column gets 1 for both.
    UpDown2->setValue(std::min(2, grid.columns));
    // Written directly because valueChanged is not sent when the value stays the same. On the
    // first import UpDown1 already stands at 1, so Edit1 would otherwise remain blank.
    Edit1->setText(QString::number(UpDown1->value()));
    Edit2->setText(QString::number(UpDown2->value()));
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, Edit1, Edit2, UpDown1,
                                                      UpDown2, Plot})
        w->setEnabled(true);
    // Complex values need three columns or more; with two the box stays disabled.
    complexvalues->setEnabled(grid.columns >= 3);
}

void TImportData::PlotClick() {
    Button1->setFocus();
    // Takes back the complex choice when y is the last column: with 4 columns and y from column 4,
    // no column follows it.
    if (UpDown2->value() == StringGrid1->columnCount() && complexvalues->isChecked())
        complexvalues->setChecked(false);
    // Using the same column for x and y brings up a notice, and the dialog stays open with the
    // choices unchanged.
    if (UpDown1->value() == UpDown2->value())
        forms::InfoBox(Str(335));
}
