/*
 * Edits a curve of attenuation against frequency, kept as the points of Series1, by dragging on a
 * chart or typing into fields. PointSelected and SelectedPoint tell which point the fields and the
 * red square belong to, and Dragging keeps the field handlers from writing to it while the mouse
 * is pressed. A press commits typed values and drops the selection, a click close to a point
 * selects it, moves shift it, and the release settles its frequency, sorts the points and marks it
 * again. The square is placed in pixels, so moving a point or changing an axis calls for a new
 * MarkSelectedPoint.
 */
#include "shield/BerSkal.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"
#include "shield/skafile/ShieldRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The zone shield dialog's frequency-point editor: attenuation points on a
// chart, moved with the mouse or typed in, and the chart's limits.

using forms::Make;
using forms::Tr;
using shield::AttenuationPoint;
using shieldforms::NumberIn;
using shieldforms::NumField;
using shieldforms::Refuse;

// Only makes and lays out the controls. The signals are connected in ConnectPointEditor, so the
// start values set here do not run the handlers as long as this step comes first.
void TBerSkal::BuildPointEditor() {
    // The frequency-point editor: the chart, and its fields beside it.
    PanelFrePkt = Make<QWidget>(this, "PanelFrePkt");
    Chart1 = Make<chart::Chart>(PanelFrePkt, "Chart1");
    Chart1->setMinimumSize(420, 300);
    Chart1->titleLines = {Tr("Field", "Fält")};
    Chart1->titleVisible = false;
    Chart1->legendVisible = false;
    Chart1->BottomAxis().title = Tr("Frequency [Hz]", "Frekvens [Hz]");
    Chart1->LeftAxis().title = Tr("Attenuation [dB]", "Dämpning [dB]");
    Chart1->BottomAxis().format = "0.#E-#";
    for (chart::Axis* a : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        a->grid = false;
        // Nine minor ticks split a linear step into ten parts; logplotClick and FitAxes change the
        // count for a logarithmic axis.
        a->minorTickCount = 9;
    }
    Series1 = Chart1->AddSeries();
    Series1->color = Qt::blue;
    Series1->markerVisible = true;
    Series1->markerSize = 2;
    // A button rather than a label, because clicking the warning rescales the axes.
    LabelWarning = Make<QPushButton>(
        PanelFrePkt, "LabelWarning",
        Tr("Point on curve lies outside of plot (click here for auto scale)",
           "Punkt på kurvan ligger utanför grafen (klicka här för automatisk skalning)"));
    LabelWarning->setFlat(true);
    LabelWarning->setStyleSheet("color: red");
    LabelWarning->hide();
    auto* chartBox = new QVBoxLayout(PanelFrePkt);
    chartBox->setContentsMargins(0, 0, 0, 0);
    chartBox->addWidget(LabelWarning);
    chartBox->addWidget(Chart1, 1);

    PanelFrePkt2 = Make<QWidget>(this, "PanelFrePkt2");
    nosampl = Make<QSpinBox>(PanelFrePkt2, "nosampl");
    // The same bounds, 2 and 100, stop the loops in UpDown1Changing, so the two places have to
    // change together.
    nosampl->setRange(2, 100);
    nosampl->setValue(4);
    xstart = NumField(PanelFrePkt2, "xstart", "500");
    xstop = NumField(PanelFrePkt2, "xstop", "2G");
    ystart = NumField(PanelFrePkt2, "ystart", "0");
    ystop = NumField(PanelFrePkt2, "ystop", "60");
    Label22 = Make<QLabel>(PanelFrePkt2, "Label22", Tr("Selected point:", "Markerad punkt:"));
    Label23 = Make<QLabel>(PanelFrePkt2, "Label23");
    UpDown2 = Make<QSpinBox>(PanelFrePkt2, "UpDown2");
    xvalue = NumField(PanelFrePkt2, "xvalue");
    yvalue = NumField(PanelFrePkt2, "yvalue");
    Label20 = Make<QLabel>(PanelFrePkt2, "Label20", Tr("Frequency [Hz]", "Frekvens [Hz]"));
    Label21 = Make<QLabel>(PanelFrePkt2, "Label21", Tr("Attenuation [dB]", "Dämpning [dB]"));
    logplot = Make<QCheckBox>(PanelFrePkt2, "logplot",
                              Tr("Logarithmic frequency axis", "Logaritmisk frekvensaxel"));
    logplot->setChecked(true);
    auto* side = new QFormLayout(PanelFrePkt2);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label14x",
                              Tr("Number of frequencies", "Antal frekvenspunkter")),
                 nosampl);
    side->addRow(
        Make<QLabel>(PanelFrePkt2, "Label15", Tr("Lowest frequency [Hz]", "Lägsta frekvens [Hz]")),
        xstart);
    side->addRow(
        Make<QLabel>(PanelFrePkt2, "Label16", Tr("Highest frequency [Hz]", "Högsta frekvens [Hz]")),
        xstop);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label17",
                              Tr("Lowest attenuation [dB]", "Minsta dämpning [dB]")),
                 ystart);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label18",
                              Tr("Highest attenuation [dB]", "Största dämpning [dB]")),
                 ystop);
    side->addRow(logplot);
    auto* selected = new QHBoxLayout;
    selected->addWidget(Label23);
    selected->addWidget(UpDown2);
    side->addRow(Label22, selected);
    side->addRow(Label20, xvalue);
    side->addRow(Label21, yvalue);
}

// The spin boxes' valueChanged also fires when code sets a value, so code that must not start the
// handler has to block the signal, as Chart1ClickSeries does. The check box uses clicked, which
// setChecked does not emit.
void TBerSkal::ConnectPointEditor() {
    connect(Chart1, &chart::Chart::MousePressed, this,
            [this](QMouseEvent* e) { Chart1MouseDown(e->position().toPoint()); });
    connect(Chart1, &chart::Chart::SeriesClicked, this,
            [this](int, int point, Qt::MouseButton) { Chart1ClickSeries(point); });
    // Passes on buttons(), the buttons held down; in Qt, button() is always NoButton for a move
    // event.
    connect(Chart1, &chart::Chart::MouseMoved, this, [this](QMouseEvent* e) {
        Chart1MouseMove(e->position().toPoint(), e->buttons() != Qt::NoButton);
    });
    connect(Chart1, &chart::Chart::MouseReleased, this, [this](QMouseEvent*) { Chart1MouseUp(); });
    connect(Chart1, &chart::Chart::DoubleClicked, this,
            [this](QMouseEvent*) { LabelWarningClick(); });
    connect(LabelWarning, &QPushButton::clicked, this, &TBerSkal::LabelWarningClick);
    connect(xvalue, &QLineEdit::editingFinished, this, &TBerSkal::xvalueExit);
    connect(yvalue, &QLineEdit::editingFinished, this, &TBerSkal::yvalueExit);
    connect(nosampl, &QSpinBox::valueChanged, this, &TBerSkal::UpDown1Changing);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TBerSkal::UpDown2Click);
    connect(xstart, &QLineEdit::editingFinished, this, &TBerSkal::xstartExit);
    connect(xstop, &QLineEdit::editingFinished, this, &TBerSkal::xstopExit);
    connect(ystart, &QLineEdit::editingFinished, this, &TBerSkal::ystartExit);
    connect(ystop, &QLineEdit::editingFinished, this, &TBerSkal::ystopExit);
    connect(logplot, &QCheckBox::clicked, this, &TBerSkal::logplotClick);
}

// Returns a copy, so callers can sort it or test it against the shield rules without touching the
// chart.
std::vector<AttenuationPoint> TBerSkal::Points() const {
    std::vector<AttenuationPoint> p;
    for (int i = 0; i < Series1->Count(); ++i)
        p.push_back({Series1->X(i), Series1->Y(i)});
    return p;
}

// SelectedPoint must be a valid index here; the callers see to that. Setting text from code does
// not emit editingFinished, so filling the fields does not apply them back to the point.
void TBerSkal::ShowSelectionValues() {
    xvalue->setText(QString::fromStdString(base::FormatG(Series1->X(SelectedPoint), 4)));
    yvalue->setText(QString::fromStdString(base::FormatG(Series1->Y(SelectedPoint), 4)));
}

// Redraws the square and refreshes the fields from the series. Without a valid selection it
// returns at once, so it can be called after an axis change whether or not a point is selected.
void TBerSkal::MarkSelectedPoint() {
    if (SelectedPoint < 0 || SelectedPoint >= Series1->Count())
        return;
    Chart1->ClearOverlays();
    const int x =
        int(std::lround(Chart1->ValueToPixel(chart::AxisId::Bottom, Series1->X(SelectedPoint))));
    const int y =
        int(std::lround(Chart1->ValueToPixel(chart::AxisId::Left, Series1->Y(SelectedPoint))));
    // Four pixels to each side of the centre: a point at pixel (100, 50) gets a square over 96 to
    // 104 and 46 to 54.
    Chart1->AddOverlay({chart::Overlay::Square, QRect(x - 4, y - 4, 9, 9), Qt::red});
    for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
                       static_cast<QWidget*>(Label22), static_cast<QWidget*>(UpDown2),
                       static_cast<QWidget*>(xvalue), static_cast<QWidget*>(yvalue)})
        w->setEnabled(true);
    // Shown counting from one, while SelectedPoint and UpDown2 count from zero: index 0 of four
    // points reads "1(4)".
    Label23->setText(QString("%1(%2)").arg(SelectedPoint + 1).arg(Series1->Count()));
    Label23->show();
    ShowSelectionValues();
}

// Empties and disables the fields as well as resetting the index, so no value of the old point
// stays on show.
void TBerSkal::ClearSelection() {
    xvalue->clear();
    yvalue->clear();
    for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
                       static_cast<QWidget*>(Label22), static_cast<QWidget*>(UpDown2),
                       static_cast<QWidget*>(xvalue), static_cast<QWidget*>(yvalue)})
        w->setEnabled(false);
    Label23->hide();
    Chart1->ClearOverlays();
    Chart1->Invalidate();
    PointSelected = false;
    SelectedPoint = -1;
}

// Moves at most one limit and writes it to its field too, so that axis and field agree. With an
// axis from 500 to 2E9, a value of 5E9 makes the highest 5E9, and a value inside the limits
// changes nothing.
void TBerSkal::WidenAxisTo(chart::Axis& axis, double v, TNumEdit* lowest, TNumEdit* highest) {
    if (v < axis.Min()) {
        axis.SetMinMax(v, axis.Max());
        lowest->SetText(QString::fromStdString(base::FloatToStr(v)));
    } else if (v > axis.Max()) {
        axis.SetMinMax(axis.Min(), v);
        highest->SetText(QString::fromStdString(base::FloatToStr(v)));
    }
}

void TBerSkal::ApplyXValue() {
    const std::optional<double> v = NumberIn(xvalue);
    // Unusable input is dropped without a message, and the point keeps its frequency. The form
    // !(*v > 0) refuses zero, which a logarithmic axis cannot show, and also NaN.
    if (!v || !(*v > 0) || !PointSelected || SelectedPoint < 0 || SelectedPoint >= Series1->Count())
        return;
    // Tested before the axis is widened, so that a refused frequency leaves the limits alone.
    if (shield::FrequencyTaken(Points(), SelectedPoint, *v))
        return;
    WidenAxisTo(Chart1->BottomAxis(), *v, xstart, xstop);
    Series1->SetX(SelectedPoint, *v);
    // The new frequency may carry the point past its neighbours; SortPoints then changes
    // SelectedPoint, which must not be held in a local copy across this call.
    SortPoints();
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::ApplyYValue() {
    const std::optional<double> v = NumberIn(yvalue);
    // Unlike a frequency, an attenuation of 0 is accepted. No sorting follows, since the order
    // depends on the frequency alone.
    if (!v || !(*v >= 0) || !PointSelected || SelectedPoint < 0 ||
        SelectedPoint >= Series1->Count())
        return;
    WidenAxisTo(Chart1->LeftAxis(), *v, ystart, ystop);
    Series1->SetY(SelectedPoint, *v);
    CheckPointsVisible();
    Chart1->Invalidate();
}

// Sorts a copy of the points and puts it back into the series whole. SortByFrequency gives the new
// index of the selected point: if the first of 100, 200 and 300 is changed to 250, SelectedPoint
// goes from 0 to 1.
void TBerSkal::SortPoints() {
    std::vector<AttenuationPoint> p = Points();
    SelectedPoint = shield::SortByFrequency(p, SelectedPoint);
    std::vector<double> x, y;
    for (const AttenuationPoint& q : p) {
        x.push_back(q.f);
        y.push_back(q.A);
    }
    Series1->SetXY(std::move(x), std::move(y));
}

void TBerSkal::CheckPointsVisible() {
    // Hidden first, so the warning goes away once the points fit again. A point exactly on a limit
    // counts as visible.
    LabelWarning->hide();
    if (Series1->Count() == 0)
        return;
    const std::vector<double>& xs = Series1->XValues();
    const std::vector<double>& ys = Series1->YValues();
    const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
    const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
    const chart::Axis& ax = Chart1->BottomAxis();
    const chart::Axis& ay = Chart1->LeftAxis();
    if (*xmin < ax.Min() || *ymin < ay.Min() || *xmax > ax.Max() || *ymax > ay.Max())
        LabelWarning->show();
}

void TBerSkal::Chart1MouseDown(QPoint pos) {
    // Typed values are applied while SelectedPoint still names their point, because the lines
    // below drop the selection.
    if (PointSelected) {
        ApplyXValue();
        ApplyYValue();
    }
    PointSelected = false;
    SelectedPoint = -1;
    Dragging = true;
    // Chart1ClickSeries measures its distance from this position, so the press has to be handled
    // before the click.
    pressPos_ = pos;
}

void TBerSkal::Chart1ClickSeries(int point) {
    if (point < 0 || point >= Series1->Count())
        return;
    // Only the points take a click, not the line between them.
    const double px = Chart1->ValueToPixel(chart::AxisId::Bottom, Series1->X(point));
    const double py = Chart1->ValueToPixel(chart::AxisId::Left, Series1->Y(point));
    // The distance is in pixels: a press 3 across and 3 down from the point (4.24) selects it, one
    // 4 across and 3 down (5) does not.
    if (std::hypot(px - pressPos_.x(), py - pressPos_.y()) > 4.5)
        return;
    PointSelected = true;
    SelectedPoint = point;
    // Kept so that Chart1MouseUp can give the frequency back if the point is dropped on another's.
    dragStartX_ = Series1->X(point);
    {
        // Without the block, setValue would run UpDown2Click, which would apply the text still in
        // the fields from the previous point to the one just selected.
        const QSignalBlocker block(UpDown2);
        UpDown2->setRange(0, Series1->Count() - 1);
        UpDown2->setValue(point);
    }
    MarkSelectedPoint();
}

// The cursor is updated on every move, but a point is moved only while it is selected, a button is
// held and the mouse is inside the plot. That last test keeps a dragged point within the axis
// limits.
void TBerSkal::Chart1MouseMove(QPoint pos, bool buttonHeld) {
    const chart::HitResult hit = Chart1->HitTest(pos);
    Chart1->setCursor(hit.kind == chart::HitKind::Series ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!PointSelected || !Dragging || !buttonHeld || !Chart1->PlotRect().contains(pos))
        return;
    const double x = Chart1->PixelToValue(chart::AxisId::Bottom, pos.x());
    const double y = Chart1->PixelToValue(chart::AxisId::Left, pos.y());
    // The points are not sorted during a drag, so SelectedPoint keeps naming the dragged one even
    // when it passes a neighbour. Chart1MouseUp sorts them.
    Series1->SetX(SelectedPoint, x);
    Series1->SetY(SelectedPoint, y);
    ShowSelectionValues();
    Chart1->Invalidate();
}

// Ends the drag. A press that selected no point ends with the fields cleared and disabled.
void TBerSkal::Chart1MouseUp() {
    Dragging = false;
    if (!PointSelected) {
        ClearSelection();
        return;
    }
    // A point dropped on another's frequency keeps its own.
    if (shield::FrequencyTaken(Points(), SelectedPoint, Series1->X(SelectedPoint)))
        Series1->SetX(SelectedPoint, dragStartX_);
    SortPoints();
    dragStartX_ = Series1->X(SelectedPoint);
    Chart1->RedrawNow();
    MarkSelectedPoint();
    xvalue->setFocus();
    xvalue->deselect();
}

void TBerSkal::xvalueExit() {
    // During a drag the field follows the mouse, so its text must not be written back to the
    // point.
    if (xvalue->isEnabled() && !Dragging)
        ApplyXValue();
    // Applying a value may have moved the point or widened the axis. A refused text is also
    // replaced here by the point's real value.
    if (PointSelected)
        MarkSelectedPoint();
}

void TBerSkal::yvalueExit() {
    if (yvalue->isEnabled() && !Dragging)
        ApplyYValue();
    if (PointSelected)
        MarkSelectedPoint();
}

// Brings the number of points to `count` by removing from the end or adding after the last.
// Growing needs at least one point to start from, as each new one takes its attenuation from the
// last.
void TBerSkal::UpDown1Changing(int count) {
    ClearSelection();
    const bool log = Chart1->BottomAxis().logarithmic;
    chart::Axis& ax = Chart1->BottomAxis();
    while (Series1->Count() > count && Series1->Count() > 2)
        Series1->Delete(Series1->Count() - 1);
    while (Series1->Count() < count && Series1->Count() < 100) {
        const int last = Series1->Count() - 1;
        // Doubling gives even steps on a logarithmic axis; a linear one steps by a tenth of its
        // span. Either way the new point lies above the last, so sorted points stay sorted.
        const double x =
            log ? 2 * Series1->X(last) : Series1->X(last) + 0.1 * (ax.Max() - ax.Min());
        Series1->AddXY(x, Series1->Y(last));
        // A point exactly on the limit widens the axis too. Logarithmic, last point 1E9 and limit
        // 2E9: the new point is 2E9 and the limit 4E9. Linear from 0 to 100 with the last point at
        // 95: the new point is 105 and the limit 120.
        if (!(ax.Max() > x)) {
            ax.SetMinMax(ax.Min(), log ? 2 * x : ax.Max() + 0.2 * (ax.Max() - ax.Min()));
            xstop->SetText(QString::fromStdString(base::FloatToStr(ax.Max())));
        }
    }
    UpDown2->setMaximum(Series1->Count() - 1);
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::UpDown2Click(int index) {
    // Finishes the old point before switching. This may sort the points, so `index` counts in the
    // order after the sort.
    ApplyXValue();
    ApplyYValue();
    if (index < 0 || index >= Series1->Count())
        return;
    SelectedPoint = index;
    PointSelected = true;
    dragStartX_ = Series1->X(index);
    MarkSelectedPoint();
}

void TBerSkal::AxisLimitExit(TNumEdit* edit, chart::Axis& axis, bool lower, bool (*floorOk)(double),
                             int floorMessage, int crossMessage) {
    // The limits matter only when the shield is given as points, so leaving a field under another
    // type gives no message.
    if (!RadioButton3->isChecked())
        return;
    const std::optional<double> v = NumberIn(edit);
    if (!v)
        return (void)Refuse(200);
    if (floorOk && !floorOk(*v))
        return (void)Refuse(floorMessage, edit);
    // The limits must differ: with a highest of 2E9, a lowest of 2E9 or more is refused. The
    // negated comparisons refuse NaN as well.
    if (lower ? !(*v < axis.Max()) : !(*v > axis.Min()))
        return (void)Refuse(crossMessage, edit);
    axis.SetMinMax(lower ? *v : axis.Min(), lower ? axis.Max() : *v);
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::xstartExit() {
    AxisLimitExit(
        xstart, Chart1->BottomAxis(), true, [](double v) { return v > 0; }, 207, 208);
}

void TBerSkal::xstopExit() {
    // No floor of its own is needed, since the highest must already lie above the lowest.
    AxisLimitExit(xstop, Chart1->BottomAxis(), false, nullptr, 0, 208);
}

void TBerSkal::ystartExit() {
    AxisLimitExit(
        ystart, Chart1->LeftAxis(), true, [](double v) { return v >= 0; }, 456, 268);
}

void TBerSkal::ystopExit() {
    AxisLimitExit(ystop, Chart1->LeftAxis(), false, nullptr, 0, 268);
}

void TBerSkal::logplotClick() {
    chart::Axis& ax = Chart1->BottomAxis();
    ax.logarithmic = logplot->isChecked();
    // A decade has eight minor ticks, at 2 to 9 times its start; a linear step has nine.
    ax.minorTickCount = ax.logarithmic ? 8 : 9;
    Chart1->Invalidate();
    // The same frequency now lies at another pixel, so the square has to be placed again.
    MarkSelectedPoint();
}

// Fits both axes to the points and writes the limits to their fields. The axis type is taken from
// the check box, so a caller sets that first. `mark` asks for the square to be placed again on the
// new scale.
void TBerSkal::FitAxes(bool mark) {
    if (Series1->Count() == 0)
        return;
    const bool log = logplot->isChecked();
    const shield::PointRange r = shield::FitRange(Points(), log);
    chart::Axis& ax = Chart1->BottomAxis();
    ax.logarithmic = log;
    ax.minorTickCount = log ? 8 : 9;
    ax.SetMinMax(r.fLow, r.fHigh);
    Chart1->LeftAxis().SetMinMax(r.aLow, r.aHigh);
    xstart->SetText(QString::fromStdString(base::FloatToStr(r.fLow)));
    xstop->SetText(QString::fromStdString(base::FloatToStr(r.fHigh)));
    ystart->SetText("0");
    ystop->SetText(QString::fromStdString(base::FloatToStr(r.aHigh)));
    CheckPointsVisible();
    Chart1->Invalidate();
    if (mark)
        MarkSelectedPoint();
}

void TBerSkal::LabelWarningClick() {
    FitAxes(true);
}
