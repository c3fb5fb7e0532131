/*
 * Edits one radio transmitter file as notes and a grid of break points, with a chart that follows
 * the grid. The grid's text is the working copy: the commands take its rows out, change them and
 * put them back, and Plot redraws the curve from whatever points the rows then give. Frequencies
 * are in MHz on screen and in Hz in the file, converted in ReadFile and Button1Click. Modified
 * decides whether OK saves at all, and DataFile changes only after a successful read or save.
 */
#include "environment/DefRadio.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/SetRaPkt.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "platform/base/Messages.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

namespace {
QStringList Headers() {
    return {forms::Str(350), forms::Str(352)};
}
} // namespace

TDefRadio::TDefRadio(QWidget* parent) : Form(parent) {
    setObjectName("DefRadio");
    SetCaption(Tr("Properties for radio signals", "Egenskaper för radiosignaler"));
    SetHelpContext(26);
    auto* body = new QGridLayout;
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(90);
    StringGrid1 = Make<QTableWidget>(this, "StringGrid1");
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGrid1->verticalHeader()->hide();
    Chart1 = Make<chart::Chart>(this, "Chart1");
    Chart1->titleVisible = false;
    Chart1->legendVisible = false;
    Chart1->BottomAxis().title = Tr("Frequency [MHz]", "Frekvens [MHz]");
    Chart1->LeftAxis().title = Tr("Field strength [V/m]", "Fältstyrka [V/m]");
    Chart1->setMinimumSize(320, 240);
    body->addWidget(Make<QLabel>(this, "Label2", Tr("Notes:", "Anteckningar:")), 0, 0, 1, 2);
    body->addWidget(Memo1, 1, 0, 1, 2);
    body->addWidget(Make<QLabel>(this, "Label1", Tr("Break points:", "Brytpunkter:")), 2, 0);
    body->addWidget(StringGrid1, 3, 0);
    body->addWidget(Chart1, 3, 1);
    body->setColumnStretch(1, 1);
    body->setRowStretch(3, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    column->addSpacing(12);
    Button7 = forms::AddButton(*this, column, "Button7", Tr("Read file", "Läs från fil"));
    Button5 = forms::AddButton(*this, column, "Button5", Tr("No. points", "Antal punkter"));
    Button6 = forms::AddButton(*this, column, "Button6", Tr("Delete row", "Radera rad"));
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Delete list", "Radera lista"));
    Button8 = forms::AddButton(*this, column, "Button8", Tr("Sort", "Sortera"));
    column->addStretch(1);

    connect(Button1, &QPushButton::clicked, this, &TDefRadio::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefRadio::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TDefRadio::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TDefRadio::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TDefRadio::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TDefRadio::Button8Click);
    // Unlike the notes' handler below, this one doesn't look at filling_, so code that fills the
    // grid has to clear Modified after the filling, not before.
    connect(StringGrid1, &QTableWidget::itemChanged, this, &TDefRadio::StringGrid1SetEditText);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            Modified = true;
    });
    // Starts as the placeholder for no file, so a first showing without a file set by the caller
    // has a defined name.
    DataFile = base::LoadStr(0);
}

TDefRadio& TDefRadio::Instance() {
    return environment::SingleInstance<TDefRadio>();
}

// The order matters: Button4Click blanks the cells but also sets Modified, so the flag is cleared
// after it. The file is read last, and if it doesn't open the dialog stays empty and unmodified.
void TDefRadio::FormShow() {
    filling_ = true;
    Memo1->clear();
    ResetGrid(StringGrid1, Headers(), 9);
    filling_ = false;
    Button4Click();
    Modified = false;
    if (envfiles::FileOpens(DataFile))
        ReadFile(DataFile);
    Button1->setFocus();
}

bool TDefRadio::ReadFile(const std::string& file) {
    const auto text = envfiles::ReadText(file);
    if (!text)
        return false;
    const envfiles::TransmitterRead read = envfiles::ReadTransmitter(*text);
    // A cut file would show fewer points as if they were all: it is refused
    // and the list stays as it was.
    if (read.cut) {
        forms::ErrorBox(base::ReadErrorText(file, *read.cut, read.why));
        return false;
    }
    const envfiles::TransmitterData& d = read.data;
    const char sep = UserDecimalSeparator();
    envfiles::Rows rows;
    // The file's Hz become MHz for the grid, so 30000000 is shown as 30. The cells use the user's
    // decimal separator, which has to be the one RowPoints gets when the rows are parsed again.
    for (const envfiles::TransmitterPoint& p : d.points)
        rows.push_back({envfiles::CellText(p.f * 1e-6, sep), envfiles::CellText(p.E, sep)});
    // A file without points still gives one blank row, so that there is somewhere to type.
    if (rows.empty())
        rows.push_back({"", ""});
    filling_ = true;
    SetMemoLines(Memo1, d.notes);
    SetGridRows(StringGrid1, rows);
    filling_ = false;
    Plot();
    // Cleared after the grid and the notes are filled, so that loading doesn't count as an edit.
    Modified = false;
    return true;
}

// Rebuilds the single series from the grid. Only the copied points are sorted, so the user's rows
// stay in the order typed until Button8Click or a save sorts them.
void TDefRadio::Plot() {
    Chart1->RemoveAllSeries();
    chart::Series* s = Chart1->AddSeries();
    auto points = envfiles::RowPoints(GridRows(StringGrid1), UserDecimalSeparator());
    // The stable sort keeps points of equal frequency in grid order: (10, 1) followed by (10, 5)
    // is still drawn as a step up, not down.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a[0] < b[0]; });
    for (const auto& p : points)
        s->AddXY(p[0], p[1]);
    Chart1->Invalidate();
}

void TDefRadio::StringGrid1SetEditText() {
    Plot();
    // An edit counts as a change only if the grid then holds at least one point, so text that
    // doesn't yet make a point leaves Modified as it was.
    if (!envfiles::RowPoints(GridRows(StringGrid1), UserDecimalSeparator()).empty())
        Modified = true;
}

// Blanks the texts but keeps the number of rows and columns. FormShow uses it too, and resets
// Modified afterwards.
void TDefRadio::Button4Click() {
    envfiles::Rows rows = GridRows(StringGrid1);
    for (auto& r : rows)
        r.assign(r.size(), "");
    SetGridRows(StringGrid1, rows);
    Plot();
    Modified = true;
    Button1->setFocus();
}

void TDefRadio::Button5Click() {
    // Without an answer the grid and Modified stay as they were. The 2 passed on below is the
    // number of columns, frequency and field strength.
    if (const auto n = AskPointCount(StringGrid1->rowCount())) {
        envfiles::Rows rows = GridRows(StringGrid1);
        envfiles::SetRowCount(rows, *n, 2);
        SetGridRows(StringGrid1, rows);
        Modified = true;
    }
    Button1->setFocus();
}

void TDefRadio::Button6Click() {
    envfiles::Rows rows = GridRows(StringGrid1);
    // currentRow is -1 when no cell is current; max turns that into row 0, where a plain cast to
    // size_t would give a huge index.
    envfiles::DeleteRow(rows, size_t(std::max(StringGrid1->currentRow(), 0)),
                        UserDecimalSeparator());
    SetGridRows(StringGrid1, rows);
    Plot();
    Modified = true;
    Button1->setFocus();
}

void TDefRadio::Button7Click() {
    LibraryChoice c{Folders().PathRadiotransGen, "*.sre", DataFile,
                    Defaults().DefaultRadioTransmitterFile};
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        // The new default is kept even if the file is then refused, whereas DataFile moves on only
        // when ReadFile succeeds, so that it keeps naming the file whose content is shown.
        Defaults().DefaultRadioTransmitterFile = c.defaultFile;
        if (ReadFile(c.fileName))
            DataFile = c.fileName;
    }
    Button1->setFocus();
}

void TDefRadio::Button8Click() {
    envfiles::Rows rows = GridRows(StringGrid1);
    envfiles::SortRows(rows, UserDecimalSeparator());
    SetGridRows(StringGrid1, rows);
    Plot();
    Modified = true;
    Button1->setFocus();
}

// With nothing modified, OK saves nothing and DataFile still names the file shown.
void TDefRadio::Button1Click() {
    if (!Modified)
        return;
    const auto name = SaveWithDialog(
        *this, Tr("Save changes in file", "Spara ändringar i fil"),
        Tr("Radio transmitter (*.sre)|*.sre", "Radiosändare (*.sre)|*.sre"),
        Folders().PathRadiotransGen, DataFile, ".sre", [this] {
            // Sorts the grid itself, not just the points, so the rows on screen match the order
            // written. This sets Modified again, which is why the flag is cleared only after the
            // save.
            Button8Click();
            envfiles::TransmitterData d;
            d.notes = MemoLines(Memo1);
            for (const auto& p : envfiles::RowPoints(GridRows(StringGrid1), UserDecimalSeparator()))
                d.points.push_back({p[0] * 1e6, p[1]});
            return envfiles::TransmitterText(d);
        });
    // Without a saved file, DataFile and Modified keep their values, so a later OK tries to save
    // again.
    if (!name)
        return;
    DataFile = *name;
    Modified = false;
}
