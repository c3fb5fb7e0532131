/*
 * Runs an editor for time and value points, with points_ as the one list behind the chart, the
 * fields and the saved file. Handlers change points_, set Modified, and call ShowPoints to copy
 * the list into the chart series. PointSelected and SelectedIndex link the mouse, the spin box and
 * the two point fields. A press on the chart drops the selection, a click on the series sets it
 * again, and the release sorts or deletes, so the events must arrive in that order. The fields
 * show rounded numbers, so their text goes back into a point only when the user has typed it.
 */
#include "excitation/DefTDatFile.h"

#include "analysis/TimeDataFile.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/FieldText.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

TDefTDatFile* DefTDatFile = nullptr;

using excitation::PlotLimits;
using forms::Make;
using forms::Q;
using forms::Str;
using forms::Tr;

namespace {

// Without program services the result is an empty string, which the file dialogs then receive as
// their folder.
std::string TimeDataFolder() {
    forms::ProgramServices* program = forms::Program();
    return program ? program->LibraryFolders().PathTimeData : std::string();
}

// A number field that takes any value.
TNumEdit* NumberField(QWidget* parent, const char* name) {
    auto* f = Make<TNumEdit>(parent, name);
    f->SetFloatMin(-1e38);
    f->SetFloatMax(1e38);
    return f;
}

} // namespace

TDefTDatFile::TDefTDatFile(QWidget* parent) : Form(parent) {
    setObjectName("DefTDatFile");
    SetHelpContext(115);

    // Made top to bottom: the order of making is the tab order.
    BuildChart();
    QGridLayout* axes = BuildAxisFields();
    QGridLayout* point = BuildPointFields();
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->hide();

    auto* strip = new QHBoxLayout;
    strip->addLayout(axes);
    strip->addWidget(Memo1, 1);
    strip->addLayout(point);
    auto* body = new QVBoxLayout;
    body->addWidget(LabelWarning);
    body->addWidget(Chart1, 1);
    body->addLayout(strip);
    BuildButtonColumn(forms::LayOutBeside(*this, body));

    // Connecting comes last because each sender pointer must already hold its widget.
    ConnectHandlers();
}

// The chart of the points, its marker switch and the out-of-view warning.
void TDefTDatFile::BuildChart() {
    Chart1 = Make<chart::Chart>(this, "Chart1");
    Chart1->setMinimumSize(600, 200);
    Chart1->titleVisible = false;
    Chart1->legendVisible = false;
    Chart1->BottomAxis().title = Tr("Time [s]", "Tid [s]");
    Chart1->LeftAxis().title = Tr("Amplitude", "Amplitud");
    for (chart::Axis* a : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        a->format = "0.##E-##";
        a->grid = false;
        a->minorTickCount = 9;
        // The limits are set through SetMinMax by the fields, AutoScale, zooming and scrolling, so
        // the axes are taken out of automatic mode.
        a->automatic = false;
    }
    Series1 = Chart1->AddSeries();
    Series1->color = Qt::blue;
    Series1->penWidth = 2;
    Series1->markerVisible = true;
    Series1->markerSize = 3;
    Markers = new QAction(QString("Markers"), Chart1);
    Markers->setObjectName("Markers");
    Markers->setCheckable(true);
    Markers->setChecked(true);
    Chart1->addAction(Markers);
    // With this policy Qt builds the context menu from the chart's own actions, which is how
    // Markers appears there without a menu object.
    Chart1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A flat button rather than a label, because a click on the warning scales the chart back to
    // the points.
    LabelWarning = Make<QPushButton>(this, "LabelWarning", Str(47));
    LabelWarning->setFlat(true);
    LabelWarning->setStyleSheet("color: red");
    LabelWarning->hide();
}

// The axis limits and steps, and the grid switches.
QGridLayout* TDefTDatFile::BuildAxisFields() {
    auto* axes = new QGridLayout;
    axes->addWidget(Make<QLabel>(this, "Label1", Tr("Axis (x,y)", "Axlar (x,y)")), 0, 0, 1, 4);
    // The field pointer is passed by reference so that the row helper can fill in the member
    // itself; the label goes in column col and the field beside it.
    const auto axisRow = [&](int row, const char* label, TNumEdit*& f, const char* name, int col) {
        f = NumberField(this, name);
        axes->addWidget(Make<QLabel>(this, (std::string(name) + "Label").c_str(), label), row, col);
        axes->addWidget(f, row, col + 1);
    };
    axisRow(1, "xmin [s]", xstart, "xstart", 0);
    axisRow(1, "xmax [s]", xstop, "xstop", 2);
    axisRow(2, "ymin", ystart, "ystart", 0);
    axisRow(2, "ymax", ystop, "ystop", 2);
    axisRow(3, "dx [s]", dxt, "dxt", 0);
    axisRow(3, "dy", dyt, "dyt", 2);
    ShowGrid = Make<QCheckBox>(this, "ShowGrid", QString("Grid"));
    ShowMinor = Make<QCheckBox>(this, "ShowMinor", QString("Minor"));
    // Minor lines depend on the main grid, so GridClick enables this box only while ShowGrid is
    // ticked.
    ShowMinor->setEnabled(false);
    axes->addWidget(ShowGrid, 4, 0, 1, 2);
    axes->addWidget(ShowMinor, 4, 2, 1, 2);
    return axes;
}

// The selected point, its time and value, the draw modes and the notes switch.
QGridLayout* TDefTDatFile::BuildPointFields() {
    auto* point = new QGridLayout;
    point->addWidget(Make<QLabel>(this, "Label2", Tr("Data point", "Datapunkt")), 0, 0, 1, 3);
    Label22 = Make<QLabel>(this, "Label22", Tr("Selected point:", "Markerad punkt:"));
    Label23 = Make<QLabel>(this, "Label23");
    UpDown2 = Make<QSpinBox>(this, "UpDown2");
    DeleteMarked = Make<QPushButton>(this, "DeleteMarked", Tr("Delete", "Radera"));
    point->addWidget(Label22, 1, 0);
    point->addWidget(Label23, 1, 1);
    point->addWidget(UpDown2, 1, 2);
    point->addWidget(DeleteMarked, 1, 3);
    Label20 = Make<QLabel>(this, "Label20", Tr("Time [s]", "Tid [s]"));
    Label21 = Make<QLabel>(this, "Label21", Tr("y-value", "y-värde"));
    xvalue = NumberField(this, "xvalue");
    yvalue = NumberField(this, "yvalue");
    point->addWidget(Label20, 2, 0);
    point->addWidget(xvalue, 2, 1, 1, 3);
    point->addWidget(Label21, 3, 0);
    point->addWidget(yvalue, 3, 1, 1, 3);
    DefinePoint =
        Make<QPushButton>(this, "DefinePoint", Tr("Add data point", "Lägg till datapunkt"));
    DeletePoint =
        Make<QPushButton>(this, "DeletePoint", Tr("Delete data point", "Tag bort datapunkt"));
    // Both modes can be off at once, so the buttons are not in an exclusive group; their click
    // handlers switch the other one off.
    for (QPushButton* b : {DefinePoint, DeletePoint})
        b->setCheckable(true);
    ShowNotes = Make<QCheckBox>(this, "ShowNotes", Tr("Show notes", "Visa anteckningar"));
    point->addWidget(DefinePoint, 4, 0, 1, 2);
    point->addWidget(DeletePoint, 4, 2, 1, 2);
    point->addWidget(ShowNotes, 5, 0, 1, 4);
    return point;
}

void TDefTDatFile::BuildButtonColumn(QBoxLayout* column) {
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HelpBtn = b.Help;
    ReadFileBtn = forms::AddButton(*this, column, "ReadFileBtn", Tr("Read file", "Läs från fil"));
    DeleteAllBtn = forms::AddButton(*this, column, "DeleteAllBtn", Tr("Delete all", "Radera allt"));
    column->addStretch();
}

// The buttons, boxes and the Markers action use clicked or triggered, which Qt does not emit for
// setChecked, so code can change their state without running the handlers. The spin box's
// valueChanged is emitted for changes by code too, which is why Select blocks it.
void TDefTDatFile::ConnectHandlers() {
    connect(OkBtn, &QPushButton::clicked, this, &TDefTDatFile::OkBtnClick);
    connect(ReadFileBtn, &QPushButton::clicked, this, &TDefTDatFile::ReadFileBtnClick);
    connect(DeleteAllBtn, &QPushButton::clicked, this, &TDefTDatFile::DeleteAllBtnClick);
    connect(Chart1, &chart::Chart::MousePressed, this,
            [this](QMouseEvent* e) { Chart1MouseDown(e->position().toPoint(), e->button()); });
    connect(Chart1, &chart::Chart::SeriesClicked, this,
            [this](int, int point, Qt::MouseButton) { Chart1ClickSeries(point); });
    connect(Chart1, &chart::Chart::MouseMoved, this,
            [this](QMouseEvent* e) { Chart1MouseMove(e->position().toPoint()); });
    connect(Chart1, &chart::Chart::MouseReleased, this, [this](QMouseEvent*) { Chart1MouseUp(); });
    connect(Chart1, &chart::Chart::DoubleClicked, this, [this](QMouseEvent*) {
        AutoScale();
        ShowSelectedPoint();
    });
    connect(LabelWarning, &QPushButton::clicked, this, [this] {
        AutoScale();
        ShowSelectedPoint();
    });
    connect(UpDown2, &QSpinBox::valueChanged, this, &TDefTDatFile::UpDown2Click);
    // Qt emits editingFinished on Return as well as on loss of focus, so these handlers can run
    // while the field still has the focus.
    connect(xvalue, &QLineEdit::editingFinished, this, &TDefTDatFile::xvalueExit);
    connect(yvalue, &QLineEdit::editingFinished, this, &TDefTDatFile::yvalueExit);
    connect(xstart, &QLineEdit::editingFinished, this,
            [this] { AxisLimitExit(xstart, true, true); });
    connect(xstop, &QLineEdit::editingFinished, this,
            [this] { AxisLimitExit(xstop, true, false); });
    connect(ystart, &QLineEdit::editingFinished, this,
            [this] { AxisLimitExit(ystart, false, true); });
    connect(ystop, &QLineEdit::editingFinished, this,
            [this] { AxisLimitExit(ystop, false, false); });
    connect(dxt, &QLineEdit::editingFinished, this, [this] { StepExit(dxt, true); });
    connect(dyt, &QLineEdit::editingFinished, this, [this] { StepExit(dyt, false); });
    connect(DefinePoint, &QPushButton::clicked, this, &TDefTDatFile::DefinePointClick);
    connect(DeletePoint, &QPushButton::clicked, this, &TDefTDatFile::DeletePointClick);
    connect(DeleteMarked, &QPushButton::clicked, this, &TDefTDatFile::DeleteMarkedClick);
    connect(ShowGrid, &QCheckBox::clicked, this, &TDefTDatFile::GridClick);
    connect(ShowMinor, &QCheckBox::clicked, this, &TDefTDatFile::GridClick);
    connect(ShowNotes, &QCheckBox::clicked, this, &TDefTDatFile::ShowNotesClick);
    connect(Markers, &QAction::triggered, this, &TDefTDatFile::MarkersClick);
}

void TDefTDatFile::FormCreate() {
    points_.points.clear();
    SetCaption(Str(370));
    Modified = false;
}

// The axes hold the current limits in full precision. The four limit fields are only a rounded
// view and are not read back here.
PlotLimits TDefTDatFile::Limits() const {
    return {Chart1->BottomAxis().Min(), Chart1->BottomAxis().Max(), Chart1->LeftAxis().Min(),
            Chart1->LeftAxis().Max()};
}

// Sets the axes and the four fields together so that they agree. The selection marker is placed in
// pixels and does not follow, so callers that keep a selection call ShowSelectedPoint afterwards.
void TDefTDatFile::SetLimits(const PlotLimits& lim) {
    Chart1->BottomAxis().SetMinMax(lim.xmin, lim.xmax);
    Chart1->LeftAxis().SetMinMax(lim.ymin, lim.ymax);
    xstart->SetText(excitation::General(lim.xmin, 4));
    xstop->SetText(excitation::General(lim.xmax, 4));
    ystart->SetText(excitation::General(lim.ymin, 4));
    ystop->SetText(excitation::General(lim.ymax, 4));
    Chart1->Invalidate();
}

// Must follow each change to points_, as the series holds its own copies of the times and values.
void TDefTDatFile::ShowPoints() {
    std::vector<double> t, y;
    for (const excitation::TimePoint& p : points_.points) {
        t.push_back(p.t);
        y.push_back(p.y);
    }
    Series1->SetXY(std::move(t), std::move(y));
    Chart1->Invalidate();
}

// Replaces the points and notes whatever the loader returns; the return value is only passed on.
// The axis limits are left alone, so the caller runs AutoScale.
int TDefTDatFile::LoadTimeFile(const std::string& file) {
    analysis::TimeData data;
    const int loaded = analysis::LoadTimeFile(file, data);
    points_.points.clear();
    for (const auto& [t, y] : data.Points)
        points_.points.push_back({t, y});
    QStringList notes;
    for (const std::string& n : data.Notes)
        notes << Q(n);
    Memo1->setPlainText(notes.join('\n'));
    LastTime = data.LastTime;
    Modified = false;
    ShowPoints();
    return loaded;
}

std::string TDefTDatFile::SaveTimeFile(const std::string& file) {
    analysis::TimeData data;
    for (const excitation::TimePoint& p : points_.points)
        data.Points.emplace_back(p.t, p.y);
    const QString notes = Memo1->toPlainText();
    // Splitting an empty string gives one empty item, so without this test a file without notes
    // would gain a blank note.
    if (!notes.isEmpty())
        for (const QString& n : notes.split('\n'))
            data.Notes.push_back(forms::S(n));
    return analysis::SaveTimeFile(file, data);
}

// Needs a valid SelectedIndex and otherwise changes nothing, not even an old marker;
// ClearSelection is the call that empties the display.
void TDefTDatFile::ShowSelectedPoint() {
    if (!points_.Valid(SelectedIndex))
        return;
    const excitation::TimePoint& p = points_.points[size_t(SelectedIndex)];
    Chart1->ClearOverlays();
    const int x = int(std::lround(Chart1->ValueToPixel(chart::AxisId::Bottom, p.t)));
    const int y = int(std::lround(Chart1->ValueToPixel(chart::AxisId::Left, p.y)));
    // The square is centred on the point: for x = 100 it starts at 95 and, being 11 pixels wide,
    // ends at 105.
    Chart1->AddOverlay({chart::Overlay::Square, QRect(x - 5, y - 5, 11, 11), Qt::red});
    for (QWidget* w : std::initializer_list<QWidget*>{Label20, Label21, Label22, UpDown2,
                                                      DeleteMarked, xvalue, yvalue})
        w->setEnabled(true);
    // The index is zero-based but shown from one: index 2 of 8 points reads "3(8)".
    Label23->setText(QString("%1(%2)").arg(SelectedIndex + 1).arg(points_.points.size()));
    Label23->show();
    // Shown rounded; only a typed text goes back into the point.
    xvalue->SetText(excitation::General(p.t, 4));
    yvalue->SetText(excitation::General(p.y, 4));
    // CommitFields and the exit handlers test these flags, so they must be down once the program
    // itself has filled the fields.
    xvalue->setModified(false);
    yvalue->setModified(false);
}

void TDefTDatFile::ClearSelection() {
    xvalue->clear();
    yvalue->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label20, Label21, Label22, UpDown2,
                                                      DeleteMarked, xvalue, yvalue})
        w->setEnabled(false);
    Label23->hide();
    Chart1->ClearOverlays();
    Chart1->Invalidate();
    PointSelected = false;
    SelectedIndex = -1;
}

// Keeps the two selection members in step: PointSelected is true exactly when SelectedIndex is a
// valid index, and an invalid one becomes -1.
void TDefTDatFile::Select(int index) {
    PointSelected = points_.Valid(index);
    SelectedIndex = PointSelected ? index : -1;
    {
        // Changing the range or value would otherwise emit valueChanged and re-enter through
        // UpDown2Click, which commits the fields and calls Select again.
        const QSignalBlocker block(UpDown2);
        // The spin box counts from zero like the list: five points give 0 to 4, and an empty list
        // gives 0 to 0.
        UpDown2->setRange(0, std::max(0, int(points_.points.size()) - 1));
        UpDown2->setValue(std::max(SelectedIndex, 0));
    }
    ShowSelectedPoint();
}

// Moves the selected point to the typed time. Without a number, a selection or the agreement of
// SetTime it returns early, leaving the point as it was. The marker is not redrawn here;
// xvalueExit does that afterwards.
void TDefTDatFile::ApplyPointTime() {
    const std::optional<double> t = xvalue->TypedNumber();
    if (!t || !PointSelected || !points_.Valid(SelectedIndex))
        return;
    // A working copy of the limits goes to SetTime and is then written back, so the axes and
    // fields take over whatever it holds after the call.
    PlotLimits lim = Limits();
    const std::optional<int> moved = points_.SetTime(SelectedIndex, *t, lim);
    if (!moved)
        return;
    xvalue->setModified(false);
    // A new time can give the point another place in the list, so the selection follows the
    // returned index.
    SelectedIndex = *moved;
    Modified = true;
    SetLimits(lim);
    ShowPoints();
    CheckPointsInView();
}

// Works as ApplyPointTime does, except that SelectedIndex stays, since a new value does not affect
// the time order.
void TDefTDatFile::ApplyPointValue() {
    const std::optional<double> y = yvalue->TypedNumber();
    if (!y || !PointSelected || !points_.Valid(SelectedIndex))
        return;
    PlotLimits lim = Limits();
    if (!points_.SetValue(SelectedIndex, *y, lim))
        return;
    yvalue->setModified(false);
    Modified = true;
    SetLimits(lim);
    ShowPoints();
    CheckPointsInView();
}

// The time goes first: if that moves the point, ApplyPointTime updates SelectedIndex, and the
// value then still reaches the same point.
void TDefTDatFile::CommitFields() {
    if (xvalue->isModified())
        ApplyPointTime();
    if (yvalue->isModified())
        ApplyPointValue();
}

// Returns false, with Modified and the chart untouched, when the list refuses the point. A new
// point is not selected.
bool TDefTDatFile::AddPoint(double t, double y) {
    if (!points_.Add(t, y, Limits()))
        return false;
    Modified = true;
    ShowPoints();
    CheckPointsInView();
    return true;
}

// The warning depends on both the points and the limits, so this has to run after a change to
// either.
void TDefTDatFile::CheckPointsInView() {
    LabelWarning->setVisible(points_.OutsideView(Limits()));
}

// When the list offers no limits the current ones stay.
void TDefTDatFile::AutoScale() {
    if (const std::optional<PlotLimits> lim = points_.AutoScale())
        SetLimits(*lim);
    CheckPointsInView();
}

void TDefTDatFile::FormShow() {
    Markers->setChecked(true);
    Series1->markerVisible = true;
    Dragging = false;
    ClearSelection();
    DefinePoint->setChecked(false);
    DeletePoint->setChecked(false);
    ShowPoints();
    if (!points_.points.empty()) {
        AutoScale();
    } else {
        // An empty list gives nothing to scale to, so a fixed window of 0 to 3 ms and -1 to 1 is
        // used.
        SetLimits({0, 3e-3, -1, 1});
        xstop->SetText("3e-3");
    }
    // Steps left from an earlier showing are kept when there are points. The defaults divide the
    // empty window evenly: 3e-3 / 5e-4 is 6 steps in time and 2 / 0.2 is 10 in amplitude.
    if (points_.points.empty() || dxt->text().isEmpty()) {
        dxt->SetText("5e-4");
        dyt->SetText("2e-1");
        Chart1->BottomAxis().increment = 5e-4;
        Chart1->LeftAxis().increment = 0.2;
    }
    CheckPointsInView();
}

// The points do not outlive the dialog: after this call Points() returns an empty list.
void TDefTDatFile::FormClose() {
    points_.points.clear();
    Memo1->clear();
    SelectedIndex = -1;
    ShowPoints();
}

// Starts one of several gestures: the right button leaves the add and delete modes and pans, while
// the left button adds a point, begins a zoom band or prepares a drag. Apart from adding, each
// press also drops the current selection.
void TDefTDatFile::Chart1MouseDown(QPoint pos, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        DefinePoint->setChecked(false);
        DeletePoint->setChecked(false);
        panning_ = true;
        panLast_ = pos;
    }
    // Away from the points a left drag outside the add and delete modes zooms.
    band_ = button == Qt::LeftButton && !DefinePoint->isChecked() && !DeletePoint->isChecked() &&
            Chart1->HitTest(pos).kind != chart::HitKind::Series;
    bandStart_ = bandEnd_ = pos;
    if (button == Qt::LeftButton && DefinePoint->isChecked()) {
        if (!Chart1->PlotRect().contains(pos))
            return;
        // The point gets the full value under the cursor, while the fields show it rounded.
        const double t = Chart1->PixelToValue(chart::AxisId::Bottom, pos.x());
        const double y = Chart1->PixelToValue(chart::AxisId::Left, pos.y());
        xvalue->SetText(excitation::General(t, 4));
        yvalue->SetText(excitation::General(y, 4));
        AddPoint(t, y);
        return;
    }
    // Typed text must be stored before the index is reset below, or it would no longer have a
    // point to go to.
    if (PointSelected)
        CommitFields();
    // If the press hit a point, Chart1ClickSeries selects it next; if not, the release finds no
    // selection and clears the fields.
    PointSelected = false;
    SelectedIndex = -1;
    Dragging = true;
}

// Ignored in add mode, so that a press on the existing curve can still add a point. In delete mode
// the selection made here tells the release which point to erase.
void TDefTDatFile::Chart1ClickSeries(int point) {
    if (DefinePoint->isChecked() || !points_.Valid(point))
        return;
    Select(point);
}

// The first matching state takes the move: panning, then the zoom band, then add mode, and last
// hovering or dragging a point.
void TDefTDatFile::Chart1MouseMove(QPoint pos) {
    if (panning_) {
        Chart1->ScrollBy(pos - panLast_);
        // Each scroll covers only the distance since the previous move. With the cursor at 10, 15
        // and 18 the steps are 5 and 3; without this line the second would be 8.
        panLast_ = pos;
        Chart1Scroll();
        return;
    }
    if (band_) {
        // The old band must be toggled off with the rectangle it was drawn with, so this comes
        // before bandEnd_ changes.
        if (bandShown_)
            ToggleBand();
        bandEnd_ = pos;
        ToggleBand();
        return;
    }
    const bool inside = Chart1->PlotRect().contains(pos);
    if (DefinePoint->isChecked()) {
        Chart1->setCursor(inside ? Qt::CrossCursor : Qt::ArrowCursor);
        // In add mode the fields follow the cursor, showing where a press would put the point.
        if (inside) {
            xvalue->SetText(
                excitation::General(Chart1->PixelToValue(chart::AxisId::Bottom, pos.x()), 4));
            yvalue->SetText(
                excitation::General(Chart1->PixelToValue(chart::AxisId::Left, pos.y()), 4));
        }
        return;
    }
    const chart::HitResult hit = Chart1->HitTest(pos);
    Chart1->setCursor(hit.kind == chart::HitKind::Series ? Qt::PointingHandCursor
                                                         : Qt::ArrowCursor);
    if (!Dragging || !PointSelected || !inside || !points_.Valid(SelectedIndex))
        return;
    const double t = Chart1->PixelToValue(chart::AxisId::Bottom, pos.x());
    const double y = Chart1->PixelToValue(chart::AxisId::Left, pos.y());
    xvalue->SetText(excitation::General(t, 4));
    yvalue->SetText(excitation::General(y, 4));
    // Times below zero are not stored, so the point stays at its last place. The fields already
    // show the negative time until the release fills them from the point again.
    if (t < 0)
        return;
    // The point takes the exact time and value under the cursor; no re-ordering yet.
    points_.points[size_t(SelectedIndex)] = {t, y};
    // The point keeps its slot during the drag, so SelectedIndex remains right until the release
    // sorts the list.
    Modified = true;
    ShowPoints();
}

// Two calls with the same corners cancel out. bandShown_ records whether the band is on the chart,
// so it must change with each toggle.
void TDefTDatFile::ToggleBand() {
    Chart1->ToggleOverlay({chart::Overlay::Band, QRect(bandStart_, bandEnd_), Qt::black});
    bandShown_ = !bandShown_;
}

void TDefTDatFile::Chart1Zoom() {
    // The chart has already moved its axes, so writing the same limits back is done to refresh the
    // four fields and redraw.
    SetLimits(Limits());
    CheckPointsInView();
}

void TDefTDatFile::Chart1Scroll() {
    SetLimits(Limits());
    CheckPointsInView();
}

// Undoing a zoom fits the view to the points; it does not step back to the previous window.
void TDefTDatFile::Chart1UndoZoom() {
    AutoScale();
}

// Ends the gesture in a fixed order: stop panning, finish the band, delete in delete mode, and
// otherwise sort and reselect the dragged point.
void TDefTDatFile::Chart1MouseUp() {
    panning_ = false;
    if (band_) {
        band_ = false;
        if (bandShown_)
            ToggleBand();
        // From (100,50) to (180,90) the difference is (80,40), which zooms in. To (60,20) it is
        // (-40,-30), which undoes the zoom. A mixed one such as (80,-40) does neither.
        const QPoint d = bandEnd_ - bandStart_;
        // The usual chart gestures: a band drawn down to the right zooms into it,
        // one drawn up to the left undoes the zoom; a small one is a click.
        if (d.x() >= 6 && d.y() >= 6) {
            Chart1->ZoomToRect(QRect(bandStart_, bandEnd_));
            Chart1Zoom();
        } else if (d.x() <= -6 && d.y() <= -6) {
            Chart1UndoZoom();
        }
    }
    Dragging = false;
    // The press selected the point through Chart1ClickSeries. After the erase nothing is selected,
    // so the next press has to pick its own point, unlike with DeleteMarkedClick.
    if (DeletePoint->isChecked() && PointSelected && points_.Valid(SelectedIndex)) {
        points_.points.erase(points_.points.begin() + SelectedIndex);
        Modified = true;
        ShowPoints();
        ClearSelection();
        return;
    }
    if (!PointSelected) {
        ClearSelection();
        return;
    }
    // Dragging may have broken the time order. With times 0, 1 and 2 and the middle point dropped
    // at 2.5, its index goes from 1 to 2, and the selection follows.
    SelectedIndex = points_.SortByTime(SelectedIndex);
    ShowPoints();
    // Select places the marker from pixel positions, so the chart is brought up to date first.
    Chart1->RedrawNow();
    Select(SelectedIndex);
    xvalue->setFocus();
    xvalue->deselect();
}

void TDefTDatFile::UpDown2Click(int index) {
    // Typed text belongs to the point being left, so it is stored before Select changes the index.
    CommitFields();
    if (!points_.Valid(index))
        return;
    Select(index);
}

// The field is read only while it is enabled, no drag is running and the user has typed in it.
// Showing the point again afterwards also replaces a text that ApplyPointTime did not accept.
void TDefTDatFile::xvalueExit() {
    if (xvalue->isEnabled() && !Dragging && xvalue->isModified())
        ApplyPointTime();
    if (PointSelected)
        ShowSelectedPoint();
}

// Follows the same conditions as xvalueExit, for the value field.
void TDefTDatFile::yvalueExit() {
    if (yvalue->isEnabled() && !Dragging && yvalue->isModified())
        ApplyPointValue();
    if (PointSelected)
        ShowSelectedPoint();
}

namespace {

// The message, and the focus back in the field; the box taking the focus
// must not count as leaving the field again.
void Refuse(TNumEdit* field, int message) {
    const QSignalBlocker block(field);
    forms::ErrorBox(Str(message));
    field->setFocus();
}

} // namespace

// Serves all four limit fields: time picks the axis and lower picks its end. A refused entry
// leaves the axis unchanged.
void TDefTDatFile::AxisLimitExit(TNumEdit* field, bool time, bool lower) {
    std::optional<double> v = field->TypedNumber();
    if (!v)
        return Refuse(field, 200);
    // A negative start time is corrected to 0 instead of being refused; the amplitude axis may go
    // below zero.
    if (time && lower && *v < 0) {
        v = 0;
        field->SetText("0");
    }
    chart::Axis& axis = time ? Chart1->BottomAxis() : Chart1->LeftAxis();
    // The negated comparisons keep the lower limit strictly below the upper one. With a maximum of
    // 3e-3, a minimum of 3e-3 is refused, and so is a NaN, as each comparison with it is false.
    if (lower ? !(*v < axis.Max()) : !(*v > axis.Min()))
        return Refuse(field, time ? 224 : 268);
    axis.SetMinMax(lower ? *v : axis.Min(), lower ? axis.Max() : *v);
    CheckPointsInView();
    Chart1->Invalidate();
}

void TDefTDatFile::StepExit(TNumEdit* field, bool time) {
    const std::optional<double> v = field->TypedNumber();
    if (!v)
        return Refuse(field, 200);
    // Only negative steps are refused; zero passes.
    if (*v < 0)
        return Refuse(field, 225);
    (time ? Chart1->BottomAxis() : Chart1->LeftAxis()).increment = *v;
    Chart1->Invalidate();
}

void TDefTDatFile::DefinePointClick() {
    if (DefinePoint->isChecked()) {
        // The two modes exclude each other. Unchecking by code emits no clicked signal, so
        // DeletePointClick does not run in turn.
        DeletePoint->setChecked(false);
        ClearSelection();
    } else {
        // Moving in add mode may have left the cross cursor on the chart.
        Chart1->setCursor(Qt::ArrowCursor);
    }
}

void TDefTDatFile::DeletePointClick() {
    if (DeletePoint->isChecked()) {
        DefinePoint->setChecked(false);
        // With no old selection left, only a point pressed after this can be deleted by the
        // release.
        ClearSelection();
    } else {
        Chart1->setCursor(Qt::ArrowCursor);
    }
}

void TDefTDatFile::DeleteMarkedClick() {
    if (!PointSelected)
        return;
    // Remove returns the index to select next, or a negative number when there is none. Selecting
    // it also adjusts the spin box range to the shorter list.
    const int next = points_.Remove(SelectedIndex);
    Modified = true;
    ShowPoints();
    if (next < 0)
        ClearSelection();
    else
        Select(next);
}

void TDefTDatFile::GridClick() {
    const bool grid = ShowGrid->isChecked();
    ShowMinor->setEnabled(grid);
    for (chart::Axis* a : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        a->grid = grid;
        // The minor lines need both boxes. ShowMinor keeps its tick while disabled, so they return
        // when the grid is switched on again.
        a->minorGrid = grid && ShowMinor->isChecked();
    }
    Chart1->Invalidate();
}

void TDefTDatFile::ShowNotesClick() {
    Memo1->setVisible(ShowNotes->isChecked());
}

void TDefTDatFile::MarkersClick() {
    Series1->markerVisible = Markers->isChecked();
    Chart1->Invalidate();
}

void TDefTDatFile::ReadFileBtnClick() {
    // The data library's chooser, with its notes preview; this file has no default.
    if (!ListFiles)
        ListFiles = forms::Create<TListFiles>();
    // The chooser is created once and reused, so its settings are filled in before each showing.
    ListFiles->Extension = "*.dat";
    ListFiles->Folder = TimeDataFolder();
    ListFiles->FileName = TdatFileName;
    ListFiles->DefaultFile.clear();
    // With an error code, exists reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (ListFiles->ShowModal() != forms::mrOk || !std::filesystem::exists(ListFiles->FileName, ec))
        return;
    TdatFileName = ListFiles->FileName;
    LoadTimeFile(TdatFileName);
    AutoScale();
}

void TDefTDatFile::DeleteAllBtnClick() {
    if (forms::MessageBox(Str(373), Str(4), forms::Icon::Question, forms::buttons::YesNo) !=
        forms::mrYes)
        return;
    // Clearing both flags as well makes the points drawn next count as new, so OK goes to Save
    // without asking about changes. TdatFileName stays and is proposed there.
    points_.points.clear();
    ClearSelection();
    ShowPoints();
    Modified = false;
    FileLoaded = false;
}

// Returns false both when the user cancels and when writing fails, and OkBtnClick then keeps the
// dialog open.
bool TDefTDatFile::Save() {
    std::string proposed(base::TrimBlanks(TdatFileName));
    // Calling replace_extension without an argument removes the extension, so "pulse.dat" is
    // proposed as "pulse".
    proposed = std::filesystem::path(proposed).replace_extension().string();
    const auto choice = forms::SaveFile(
        {.caption = Q(base::Msg(371)),
         .filter = Tr("Time domain data (*.dat)|*.dat", "Tidsdomändata (*.dat)|*.dat"),
         .folder = Q(TimeDataFolder()),
         .fileName = Q(proposed),
         .defaultExt = "*.dat"});
    if (!choice)
        return false;
    const std::string file = forms::S(choice->path());
    // A failed save keeps the editor and the generator's file name as they were.
    if (const std::string why = SaveTimeFile(file); !why.empty()) {
        forms::ErrorBox(Q(file + ": " + why));
        return false;
    }
    TdatFileName = file;
    return true;
}

void TDefTDatFile::OkBtnClick() {
    // Text still in the fields has to be stored first, since it can set Modified and so decide
    // whether to save.
    if (PointSelected)
        CommitFields();
    const bool points = !points_.points.empty();
    bool save = false;
    // Changes to a loaded file are saved only after a Yes, and Cancel returns to the editor. New
    // points go to Save without a question, and an empty or unchanged list is not written.
    if (FileLoaded && Modified && points) {
        const int answer =
            forms::MessageBox(Str(374), Str(4), forms::Icon::Question, forms::buttons::YesNoCancel);
        if (answer == forms::mrCancel) {
            SetModalResult(forms::mrNone);
            return;
        }
        save = answer == forms::mrYes;
    } else {
        save = !FileLoaded && Modified && points;
    }
    if (save && !Save())
        SetModalResult(forms::mrNone);
}
