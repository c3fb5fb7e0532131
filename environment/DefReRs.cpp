/*
 * Edits the emission or susceptibility curves of one function unit, with a tab for each file.
 * Pages and PageFiles run in parallel: entry i of both belongs to tab i, so code that adds to or
 * removes from one must do the same to the other. Each page owns its grid, while the memo,
 * distance box and chart are shared and refilled from the active page. Loading is raised while
 * code fills widgets, so that their signals do not count as user edits. FormShow reads the files
 * into pages, Button1Click checks and saves them, and FormClose hands the names to the unit.
 */
#include "environment/DefReRs.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/SetRaPkt.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using forms::Make;
using forms::Tr;
using namespace environment;

namespace {

// Sets a flag for as long as it lives, and clears it on every way out.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }

private:
    bool& flag_;
};

// A page's distance as typed: the user's decimal mark or ".".
std::optional<double> DistanceValue(const QString& text) {
    // No result means the text is no number: ReadFile and WriteFile then count it as 0, while
    // Button1Click refuses the emission page.
    const std::string t = text.trimmed().toStdString();
    if (const auto v = envfiles::CellNumber(t, UserDecimalSeparator()))
        return v;
    return envfiles::CellNumber(t, '.');
}

} // namespace

TDefReRs::TDefReRs(QWidget* parent) : Form(parent) {
    setObjectName("DefReRs");
    SetHelpContext(33);
    auto* body = new QGridLayout;
    PageControl1 = Make<QTabWidget>(this, "PageControl1");
    Chart1 = Make<chart::Chart>(this, "Chart1");
    Chart1->titleVisible = false;
    Chart1->legendVisible = false;
    Chart1->BottomAxis().title = Tr("Frequency [MHz]", "Frekvens [MHz]");
    Chart1->BottomAxis().grid = Chart1->LeftAxis().grid = false;
    Chart1->setMinimumSize(320, 240);
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(90);
    distance = Make<TNumEdit>(this, "distance");
    Label1 = Make<QLabel>(this, "Label1", Tr("Meas. dist. [m]:", "Mätavstånd [m]:"));
    Label2 = Make<QLabel>(this, "Label2", Tr("Notes:", "Anteckningar:"));
    auto* distanceRow = new QHBoxLayout;
    distanceRow->addWidget(Label1);
    distanceRow->addWidget(distance);
    distanceRow->addStretch(1);
    body->addWidget(PageControl1, 0, 0);
    body->addWidget(Chart1, 0, 1);
    body->addLayout(distanceRow, 1, 0, 1, 2);
    body->addWidget(Label2, 2, 0, 1, 2);
    body->addWidget(Memo1, 3, 0, 1, 2);
    body->setColumnStretch(1, 1);
    body->setRowStretch(0, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    column->addSpacing(12);
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Read file", "Läs från fil"));
    Button5 = forms::AddButton(*this, column, "Button5", Tr("No. points", "Antal punkter"));
    Button6 = forms::AddButton(*this, column, "Button6", Tr("Delete list", "Radera lista"));
    Button7 = forms::AddButton(*this, column, "Button7", Tr("Delete row", "Radera rad"));
    Button8 = forms::AddButton(*this, column, "Button8", Tr("Sort", "Sortera"));
    AddPageBtn = forms::AddButton(*this, column, "AddPageBtn", Tr("Add new", "Lägg till ny"));
    DeletePageBtn =
        forms::AddButton(*this, column, "DeletePageBtn", Tr("Delete tab", "Ta bort flik"));
    VisaAllaKurvor =
        forms::AddButton(*this, column, "VisaAllaKurvor", Tr("Show all curves", "Visa all kurvor"));
    column->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, &TDefReRs::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefReRs::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TDefReRs::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TDefReRs::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TDefReRs::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TDefReRs::Button8Click);
    // AddPage and DeleteActivePage switch tabs with Loading up, which silences the currentChanged
    // handler below, so the shared widgets must be refreshed by hand afterwards.
    connect(AddPageBtn, &QPushButton::clicked, this, [this] {
        AddPage(true);
        PageControl1Change();
    });
    connect(DeletePageBtn, &QPushButton::clicked, this, [this] {
        DeleteActivePage();
        PageControl1Change();
    });
    connect(VisaAllaKurvor, &QPushButton::clicked, this, &TDefReRs::VisaAllaKurvorClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!Loading)
            PageControl1Change();
    });
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TDefReRs::Memo1Change);
    connect(distance, &QLineEdit::textChanged, this, &TDefReRs::distanceChange);
}

TDefReRs& TDefReRs::Instance() {
    return environment::SingleInstance<TDefReRs>();
}

fenhet& TDefReRs::Unit() const {
    return Model().ZoneList.at(size_t(ZoneIndex)).FunctionUnits.at(size_t(UnitIndex));
}

int TDefReRs::Active() const {
    return PageControl1->currentIndex();
}

void TDefReRs::FormShow() {
    FreePages();
    PageFiles.clear();
    SetCaption(forms::Str(Emission ? 355 : 356));
    distance->setVisible(Emission);
    Label1->setVisible(Emission);
    Chart1->LeftAxis().title = forms::Str(Emission ? 353 : 352);
    VisaAllaKurvor->setEnabled(false);
    {
        FlagScope loading(Loading);
        for (const std::string& f : Emission ? Unit().Emission : Unit().Susceptibility)
            if (envfiles::FileOpens(f)) {
                PageFiles.push_back(f);
                AddPage(false);
            }
        if (PageFiles.empty())
            AddPage(true);
    }
    // ReadFile finds its page by index, so the pages are made first. It also switches tabs, hence
    // the return to the first one below.
    for (size_t i = 0; i < PageFiles.size(); ++i)
        ReadFile(PageFiles[i], int(i));
    PageControl1->setCurrentIndex(0);
    PageControl1Change();
    // Set last, because the reading above writes the same flag. A page with a file starts
    // unchanged, so OK asks for no name unless it is edited; a blank page starts as changed.
    for (size_t i = 0; i < Pages.size(); ++i)
        Pages[i].changed = !envfiles::FileOpens(PageFiles[i]);
    Button1->setFocus();
}

// Adds a blank page and makes it the active tab. With append, PageFiles also gets an entry for "no
// file"; FormShow passes false because it has already stored the name, and a second entry would
// shift the two lists apart.
void TDefReRs::AddPage(bool append) {
    if (append)
        PageFiles.push_back(base::LoadStr(0));
    Page p;
    p.sheet = new QWidget;
    auto* layout = new QVBoxLayout(p.sheet);
    p.grid = Make<QTableWidget>(p.sheet, "StringGrid1");
    p.grid->verticalHeader()->hide();
    QStringList headers{forms::Str(350), forms::Str(Emission ? 351 : 352)};
    if (Emission)
        headers << forms::Str(354);
    ResetGrid(p.grid, headers, 1);
    layout->addWidget(p.grid);
    // Connected after ResetGrid, so setting up the grid plots nothing. The handler redraws and
    // marks the active page, not necessarily this one, so code that fills the grid of another page
    // must raise Loading.
    connect(p.grid, &QTableWidget::itemChanged, this, [this] {
        if (!Loading)
            PlotActivePage();
    });
    Pages.push_back(p);
    {
        FlagScope loading(Loading);
        PageControl1->addTab(p.sheet, forms::Str(344) + QString::number(Pages.size()));
        PageControl1->setCurrentWidget(p.sheet);
    }
    VisaAllaKurvor->setEnabled(Pages.size() >= 2);
}

// Removes the active page and its PageFiles entry; the file on disk stays. The last page is kept,
// so the button handlers have a page to work on.
void TDefReRs::DeleteActivePage() {
    if (Pages.size() <= 1)
        return;
    const int i = Active();
    PageFiles.erase(PageFiles.begin() + i);
    QWidget* sheet = Pages[size_t(i)].sheet;
    Pages.erase(Pages.begin() + i);
    {
        FlagScope loading(Loading);
        // removeTab takes the sheet out of the control without freeing it, so it is deleted
        // afterwards, together with its child grid.
        PageControl1->removeTab(i);
    }
    delete sheet;
    for (int k = 0; k < PageControl1->count(); ++k)
        PageControl1->setTabText(k, forms::Str(344) + QString::number(k + 1));
    VisaAllaKurvor->setEnabled(Pages.size() >= 2);
}

// Rebuilds the chart from one grid. Series 0 holds the levels and series 1 the bandwidths, and
// ScaleLeftAxis and VisaAllaKurvorClick rely on these positions. With stopAtFirstGap the curve
// ends at the first row that is no point; otherwise such rows are skipped. With points in rows 1,
// 2 and 4 this plots two points or three. The points are sorted by frequency as copies, so the
// grid keeps its order.
void TDefReRs::FillSeries(const Page& p, bool stopAtFirstGap) {
    while (Chart1->SeriesCount() > 0)
        Chart1->RemoveSeries(0);
    chart::Series* s1 = Chart1->AddSeries("Series1");
    chart::Series* s2 = Chart1->AddSeries("Series2");
    s2->active = false;
    const char sep = UserDecimalSeparator();
    std::vector<std::vector<double>> points;
    for (const envfiles::Row& r : GridRows(p.grid)) {
        if (!envfiles::IsPoint(r, sep)) {
            if (stopAtFirstGap)
                break;
            continue;
        }
        std::vector<double> v;
        for (const std::string& c : r)
            v.push_back(*envfiles::CellNumber(c, sep));
        points.push_back(v);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a[0] < b[0]; });
    for (const auto& v : points) {
        s1->AddXY(v[0], v[1]);
        if (Emission)
            s2->AddXY(v[0], v[2]);
    }
    Chart1->BottomAxis().automatic = Chart1->LeftAxis().automatic = true;
    ScaleLeftAxis();
}

// Fits the left axis to the curves with a margin of 2 at each end: levels from 30 to 50 give an
// axis from 28 to 52, and a single point still gets a span of 4.
void TDefReRs::ScaleLeftAxis() {
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < Chart1->SeriesCount(); ++i) {
        if (i == 1)
            continue; // the bandwidths are not shown
        for (double y : Chart1->SeriesAt(i)->YValues())
            lo = std::min(lo, y), hi = std::max(hi, y);
    }
    // Without values lo stays at plus and hi at minus infinity, so the test fails and the axis
    // keeps its setting.
    if (lo <= hi) {
        Chart1->LeftAxis().automatic = false;
        Chart1->LeftAxis().SetMinMax(lo - 2, hi + 2);
    }
    Chart1->Invalidate();
}

// Runs after an edit of the active grid and marks the page for saving. To show a page without
// marking it, use PageControl1Change.
void TDefReRs::PlotActivePage() {
    const int i = Active();
    if (i < 0)
        return;
    FillSeries(Pages[size_t(i)], false);
    Pages[size_t(i)].changed = true;
}

// Loading is up while the shared widgets are filled, so their text signals do not run back into
// Memo1Change and distanceChange.
void TDefReRs::PageControl1Change() {
    const int i = Active();
    if (i < 0)
        return;
    const Page& p = Pages[size_t(i)];
    FlagScope loading(Loading);
    SetMemoLines(Memo1, p.notes);
    distance->setText(p.distance);
    FillSeries(p, true);
}

void TDefReRs::Memo1Change() {
    const int i = Active();
    if (Loading || i < 0)
        return;
    const std::vector<std::string> lines = MemoLines(Memo1);
    if (lines != Pages[size_t(i)].notes) {
        Pages[size_t(i)].notes = lines;
        Pages[size_t(i)].changed = true;
    }
}

// Keeps the text rather than a number, so a half-typed distance survives a change of tab and is
// judged only at OK.
void TDefReRs::distanceChange() {
    const int i = Active();
    if (Loading || i < 0)
        return;
    if (distance->text() != Pages[size_t(i)].distance) {
        Pages[size_t(i)].distance = distance->text();
        Pages[size_t(i)].changed = true;
    }
}

// Replaces the notes, distance and grid of a page with the contents of a file. PageFiles is left
// to the caller, which must update it after reading a new file.
bool TDefReRs::ReadFile(const std::string& file, int page) {
    if (!envfiles::FileOpens(file))
        return false;
    const auto text = envfiles::ReadText(file);
    Page& p = Pages[size_t(page)];
    const char sep = UserDecimalSeparator();
    const envfiles::CurveRead r =
        text ? envfiles::ParseCurve(*text, Emission, DistanceValue(p.distance).value_or(0))
             : envfiles::CurveRead{};
    if (r.outcome == envfiles::CurveOutcome::WrongFormat) {
        Refuse(50);
        return false;
    }
    // A cut file would show fewer points as if they were all: the page keeps its own.
    if (r.outcome == envfiles::CurveOutcome::Cut) {
        forms::ErrorBox(base::ReadErrorText(file, r.cut, r.why));
        return false;
    }
    {
        // Cleared on every way out, so that later note edits count.
        FlagScope loading(Loading);
        PageControl1->setCurrentIndex(page);
        p.notes = r.data.notes;
        if (Emission)
            p.distance = forms::Q(envfiles::CellText(r.data.distance, sep));
        envfiles::Rows rows;
        for (const envfiles::CurvePoint& pt : r.data.points) {
            // The curve data hold Hz and the grid shows MHz: 30000000 becomes 30. Emission fields
            // are also turned into levels, and WriteFile reverses both conversions.
            envfiles::Row row{
                envfiles::CellText(pt.f * 1e-6, sep),
                envfiles::CellText(Emission ? envfiles::FieldToLevel(pt.E) : pt.E, sep)};
            if (Emission)
                row.push_back(envfiles::CellText(pt.b, sep));
            rows.push_back(row);
        }
        if (rows.empty())
            rows.push_back(envfiles::Row(size_t(Columns())));
        SetGridRows(p.grid, rows);
        SetMemoLines(Memo1, p.notes);
        distance->setText(p.distance);
        FillSeries(p, false);
    }
    // Outcomes other than Ok that get this far mark the page, so after a read through
    // Button4Click, OK asks where to save it.
    p.changed = r.outcome != envfiles::CurveOutcome::Ok;
    if (r.outcome == envfiles::CurveOutcome::NotANumber)
        forms::ErrorBox(r.stop);
    return true;
}

// Takes the new name into PageFiles and clears the changed flag only once the file is written.
// After a failure the page keeps its former file and stays marked, so the next OK asks again.
bool TDefReRs::WriteFile(const std::string& file, int page) {
    Page& p = Pages[size_t(page)];
    const char sep = UserDecimalSeparator();
    envfiles::CurveData d;
    d.notes = p.notes;
    if (Emission)
        d.distance = DistanceValue(p.distance).value_or(0);
    for (const auto& v : envfiles::RowPoints(GridRows(p.grid), sep))
        d.points.push_back(
            {v[0] * 1e6, Emission ? envfiles::LevelToField(v[1]) : v[1], Emission ? v[2] : 0});
    if (const std::string why = envfiles::WriteText(file, envfiles::CurveText(d, Emission));
        !why.empty()) {
        forms::ErrorBox(file + ": " + why);
        return false;
    }
    PageFiles[size_t(page)] = file;
    p.changed = false;
    return true;
}

// Works in two passes, so that nothing is written while a page is invalid: all pages are checked
// first, then the changed ones are saved. Setting mrNone in either pass keeps the dialog open.
void TDefReRs::Button1Click() {
    const char sep = UserDecimalSeparator();
    for (int i = 0; i < int(Pages.size()); ++i) {
        const Page& p = Pages[size_t(i)];
        const std::string caption =
            base::LoadStr(1) + " - " + base::LoadStr(344) + std::to_string(i + 1);
        if (Emission && !DistanceValue(p.distance)) {
            forms::MessageBox(forms::Str(200), caption, forms::Icon::Warning);
            SetModalResult(forms::mrNone);
            PageControl1->setCurrentIndex(i);
        }
        // Stricter than the plot, which skips such rows: each row that is no point brings its own
        // message. Checking goes on through the later pages, so the tab left active is the last
        // one with an error.
        for (const envfiles::Row& r : GridRows(p.grid))
            if (!envfiles::IsPoint(r, sep)) {
                forms::MessageBox(forms::Str(201), caption, forms::Icon::Warning);
                SetModalResult(forms::mrNone);
                PageControl1->setCurrentIndex(i);
            }
    }
    if (ModalResult() == forms::mrNone)
        return;
    bool kept = false;
    for (int i = 0; i < int(Pages.size()); ++i) {
        if (!Pages[size_t(i)].changed)
            continue;
        PageControl1->setCurrentIndex(i);
        const auto name =
            AskSaveName(forms::Str(Emission ? 345 : 346) + QString::number(i + 1),
                        Tr("Radiated emission (*.ref)|*.ref|Radiated susceptibility (*.rsf)|*.rsf",
                           "Fältemission (*.ref)|*.ref|Fälttålighet (*.rsf)|*.rsf"),
                        Emission ? 1 : 2, Emission ? Folders().PathRE : Folders().PathRS,
                        PageFiles[size_t(i)], Emission ? ".ref" : ".rsf");
        // A cancelled name or a failed write does not stop the loop. Pages saved by then have lost
        // their changed flag, so the next OK asks only for the rest.
        if (!name || !WriteFile(*name, i))
            kept = true;
    }
    if (kept)
        SetModalResult(forms::mrNone);
}

void TDefReRs::Button4Click() {
    const int i = Active();
    LibraryChoice c{Emission ? Folders().PathRE : Folders().PathRS, Emission ? "*.ref" : "*.rsf",
                    PageFiles[size_t(i)],
                    Emission ? Defaults().DefaultEmissionFile : Defaults().DefaultImmunityFile};
    // A refused file leaves the page on its own file, which OK would
    // otherwise hand the unit although the page does not show it.
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        // PageFiles follows only a successful read, whereas the default file chosen in the dialog
        // is taken over either way.
        if (ReadFile(c.fileName, i))
            PageFiles[size_t(i)] = c.fileName;
        (Emission ? Defaults().DefaultEmissionFile : Defaults().DefaultImmunityFile) =
            c.defaultFile;
    }
    Button1->setFocus();
}

void TDefReRs::Button5Click() {
    const int i = Active();
    QTableWidget* grid = Pages[size_t(i)].grid;
    if (const auto n = AskPointCount(grid->rowCount())) {
        envfiles::Rows rows = GridRows(grid);
        envfiles::SetRowCount(rows, *n, size_t(Columns()));
        SetGridRows(grid, rows);
        PlotActivePage();
    }
    Button1->setFocus();
}

void TDefReRs::Button6Click() {
    QTableWidget* grid = Pages[size_t(Active())].grid;
    envfiles::Rows rows = GridRows(grid);
    for (auto& r : rows)
        r.assign(r.size(), "");
    SetGridRows(grid, rows);
    for (int s = 0; s < 2 && s < Chart1->SeriesCount(); ++s)
        Chart1->SeriesAt(s)->Clear();
    Chart1->Invalidate();
    Button1->setFocus();
}

void TDefReRs::Button7Click() {
    QTableWidget* grid = Pages[size_t(Active())].grid;
    envfiles::Rows rows = GridRows(grid);
    // currentRow is -1 when no cell is current; the lower bound then passes row 0, where a bare
    // cast would give a huge index.
    envfiles::DeleteRow(rows, size_t(std::max(grid->currentRow(), 0)), UserDecimalSeparator());
    SetGridRows(grid, rows);
    PlotActivePage();
    Button1->setFocus();
}

// Reorders the grid only. The curve needs no redraw for this, as FillSeries sorts its points
// itself.
void TDefReRs::Button8Click() {
    QTableWidget* grid = Pages[size_t(Active())].grid;
    envfiles::Rows rows = GridRows(grid);
    envfiles::SortRows(rows, UserDecimalSeparator());
    SetGridRows(grid, rows);
    Button1->setFocus();
}

// Adds the levels of the other pages to the active curve. Series from index 2 up come from an
// earlier click and go first, so repeated clicks do not double them. They last until FillSeries
// next rebuilds the chart, for example on a change of tab.
void TDefReRs::VisaAllaKurvorClick() {
    while (Chart1->SeriesCount() > 2)
        Chart1->RemoveSeries(2);
    const char sep = UserDecimalSeparator();
    for (int i = 0; i < int(Pages.size()); ++i) {
        if (i == Active())
            continue;
        chart::Series* s = Chart1->AddSeries(forms::Str(344) + QString::number(i + 1));
        for (const auto& v : envfiles::RowPoints(GridRows(Pages[size_t(i)].grid), sep))
            s->AddXY(v[0], v[1]);
    }
    Chart1->BottomAxis().automatic = true;
    ScaleLeftAxis();
    Button1->setFocus();
}

// Removing a tab can change the current index, and Loading keeps that signal from refreshing pages
// that are being deleted. PageFiles is left for the callers to clear.
void TDefReRs::FreePages() {
    FlagScope loading(Loading);
    while (PageControl1->count() > 0) {
        QWidget* w = PageControl1->widget(0);
        PageControl1->removeTab(0);
        delete w;
    }
    Pages.clear();
}

// After OK the unit gets the names that open, which drops pages still without a file. An empty
// list becomes a single "no file" entry, so readers of the list find a first element. This has to
// happen before PageFiles is cleared.
void TDefReRs::FormClose() {
    if (ModalResult() == forms::mrOk) {
        TextList files;
        for (const std::string& f : PageFiles)
            if (envfiles::FileOpens(f))
                files.push_back(f);
        if (files.empty())
            files.push_back(base::LoadStr(0));
        (Emission ? Unit().Emission : Unit().Susceptibility) = files;
    }
    FreePages();
    PageFiles.clear();
}
