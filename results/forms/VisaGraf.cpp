/*
 * Builds the plot window, fills its chart from column files, writes curve data out again and turns
 * mouse input into axis limits. The constructor connects the chart's signals to the Chart1
 * handlers. A press stores the first corner of a rectangle, the release zooms to it and pushes the
 * new limits on zoomStack_, and a double click steps back one level or refits with AutoScale.
 * Closing runs from closeEvent through FormClose, which outside the solver variant empties the
 * chart and deletes the result windows, while the window object itself lives on. Solver() switches
 * behaviour at several of these points.
 */
#include "results/forms/VisaGraf.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/Parallel.h"
#include "results/common/ColumnFile.h"
#include "results/common/PlotTextFiles.h"
#include "results/forms/DialogParts.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <span>

TVisaGraf::TVisaGraf(QWidget* owner) : QWidget(owner, Qt::Window) {
    using forms::Tr;
    setWindowTitle(Tr("Plot", "Graf"));
    Chart1 = new chart::Chart(this);
    Chart1->setObjectName("Chart1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildPanels();
    layout->addWidget(WarningPanel);
    layout->addWidget(Chart1, 1);
    layout->addWidget(CursorPanel);
    BuildMenu();
    if (Solver())
        ApplySolverVariant();

    Chart1->BevelInner = chart::Bevel::Raised;
    // The solver's chart starts as every chart is after a picture.
    if (Solver()) {
        Chart1->BevelInner = chart::Bevel::Lowered;
        Chart1->BevelOuter = chart::Bevel::Raised;
    }
    // Owners set the title line and show it.
    Chart1->titleVisible = false;
    QFont axisTitle = Chart1->BottomAxis().titleFont;
    axisTitle.setPixelSize(13);
    for (chart::Axis* axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        axis->format = QStringLiteral("0.00E+00");
        axis->grid = false;
        axis->titleFont = axisTitle;
    }
    Chart1->BottomAxis().title = Tr("Time [s]", "Tid [s]");
    Chart1->LeftAxis().title = Tr("Amplitude", "Amplitud");
    // Owners that put curves on the right axis set it up.
    Chart1->RightAxis().format = QStringLiteral("0.00e-##,");
    Chart1->RightAxis().grid = false;
    Chart1->RightAxis().labelsVisible = false;
    Chart1->RightAxis().ticksVisible = false;

    Chart1->installEventFilter(this);
    connect(Chart1, &chart::Chart::MousePressed, this, [this](QMouseEvent* e) {
        Chart1MouseDown(e->button(), e->modifiers(), e->position().toPoint());
    });
    connect(Chart1, &chart::Chart::AxisClicked, this,
            [this](chart::AxisId axis, Qt::MouseButton) { Chart1ClickAxis(axis); });
    connect(Chart1, &chart::Chart::SeriesClicked, this,
            [this](int series, int point, Qt::MouseButton) { Chart1ClickSeries(series, point); });
    connect(Chart1, &chart::Chart::LegendClicked, this,
            [this](int series, Qt::MouseButton button) { Chart1ClickLegend(button, series); });
    connect(Chart1, &chart::Chart::TitleClicked, this,
            [this](Qt::MouseButton) { Chart1ClickTitle(); });
    connect(Chart1, &chart::Chart::AfterDraw, this, &TVisaGraf::Chart1AfterDraw);
    connect(Chart1, &chart::Chart::MouseMoved, this,
            [this](QMouseEvent* e) { Chart1MouseMove(e->position().toPoint(), e->modifiers()); });
    connect(Chart1, &chart::Chart::MouseReleased, this,
            [this](QMouseEvent* e) { Chart1MouseUp(e->position().toPoint()); });
    connect(Chart1, &chart::Chart::DoubleClicked, this, [this](QMouseEvent*) { Chart1DblClick(); });
    connect(Chart1, &chart::Chart::WheelTurned, this, [this](QWheelEvent* e) {
        // A purely horizontal wheel turn has y = 0 and zooms nothing, but the event is still
        // accepted below so that it does not travel on to a parent widget. A negative y means the
        // wheel turned towards the user.
        if (e->angleDelta().y() != 0)
            FormMouseWheel(e->angleDelta().y() < 0, e->position().toPoint());
        e->accept();
    });
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 1024, 768);
    // Half the screen after a reserve of 160 by 200 pixels: a 1920 x 1080 screen gives a window of
    // 880 x 440.
    resize((screen.width() - 160) / 2, (screen.height() - 200) / 2);
    // The window becomes visible during construction, so code that creates one gets it on screen
    // without a call of its own.
    show();
}

TVisaGraf::~TVisaGraf() {
    // Runs while the three window pointers are still valid members. The deleted windows leave
    // their parent, so QWidget's own destructor does not meet them again.
    CloseChildWindows();
}

void TVisaGraf::AutoScale() {
    using chart::AxisId;
    // All three axes go back to automatic and are recomputed first, so the margin is added to the
    // limits of the curves. Without this, repeated calls would widen the view a little more each
    // time.
    for (AxisId id : {AxisId::Bottom, AxisId::Left, AxisId::Right})
        Chart1->GetAxis(id).automatic = true;
    Chart1->UpdateAutomaticAxes();
    for (AxisId id : {AxisId::Left, AxisId::Bottom, AxisId::Right}) {
        chart::Axis& axis = Chart1->GetAxis(id);
        double min = axis.Min(), max = axis.Max();
        // A logarithmic axis gets factors because subtracting part of the span could push its
        // lower limit to zero or below. Limits of 1 and 1000 become 0.95 and 1050, while a linear
        // axis from 0 to 10 becomes -0.25 to 10.25.
        if (axis.logarithmic) {
            max *= 1.05;
            min *= 0.95;
        } else {
            const double span = max - min;
            max += 0.025 * span;
            min -= 0.025 * span;
        }
        axis.SetMinMax(min, max);
    }
    Chart1->Invalidate();
}

bool TVisaGraf::IsNumericLine(std::string_view line) {
    return results::IsNumericLine(line);
}

int TVisaGraf::CountNumericFields(std::string_view line) {
    return results::CountNumericFields(line);
}

int TVisaGraf::CheckColumnFile(const QString& fileName) {
    forms::BusyCursor busy;
    return results::CheckColumnFile(fileName.toStdString());
}

void TVisaGraf::AddCurveFromFile(int xColumn, int yColumn, const QString& fileName) {
    // Zero skipped lines: the whole file is searched for numeric lines.
    AddCurveFromFile(xColumn, yColumn, 0, fileName);
}

void TVisaGraf::AddCurveFromFile(int xColumn, int yColumn, int skipLines, const QString& fileName) {
    forms::BusyCursor busy;
    chart::Series* s = Chart1->AddSeries();
    const QString name = QFileInfo(fileName).fileName();
    // The stem ends at the first dot, not the last: "run.a.txt" with columns 1 and 2 is titled
    // "run(1,2)".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    s->title = (dot < 0 ? QString() : name.left(dot)) +
               QStringLiteral("(%1,%2)").arg(xColumn).arg(yColumn);
    std::string contents, error;
    if (!base::ReadFile(fileName.toStdString(), contents, error, base::FileKind::Data))
        return;
    std::vector<double> xs, ys, fields;
    // The comma-separated branch hands over no xColumn, so that argument shows only in the title
    // here.
    if (results::IsCsvName(fileName.toStdString())) {
        results::ReadCsvCurve(contents, yColumn, skipLines, xs, ys);
        s->AddXY(xs, ys);
        Chart1->Invalidate();
        return;
    }
    const auto lines = base::LineViews(contents);
    // The skip count is clamped to 0 … lines.size(), because subspan must not start beyond the
    // end. A negative count skips nothing, and one larger than the file leaves no lines to read.
    for (const std::string_view line :
         std::span(lines).subspan(std::min(lines.size(), size_t(std::max(skipLines, 0))))) {
        if (!results::IsNumericLine(line))
            continue;
        results::NumericFields(line, fields);
        // Columns count from 1. A row too short for either column is dropped as a whole, so xs and
        // ys stay equally long and each x keeps its own y.
        if (xColumn < 1 || yColumn < 1 || size_t(xColumn) > fields.size() ||
            size_t(yColumn) > fields.size())
            continue;
        xs.push_back(fields[size_t(xColumn - 1)]);
        ys.push_back(fields[size_t(yColumn - 1)]);
    }
    s->AddXY(xs, ys);
    Chart1->Invalidate();
}

void TVisaGraf::CloseChildWindows() {
    // Each pointer is nulled after the delete, so a second call does nothing and the next analysis
    // makes a new window.
    for (QWidget** w : {&FFTWindow, &IFFTWindow, &NormsWindow}) {
        delete *w;
        *w = nullptr;
    }
}

QString TVisaGraf::WriteCurveData(const std::vector<int>& curves, const QString& fileName) const {
    // An empty selection counts as success and leaves the file untouched.
    if (curves.empty())
        return {};
    const chart::Series* ref = Chart1->SeriesAt(curves.front());
    for (int index : curves) {
        const chart::Series* s = Chart1->SeriesAt(index);
        // The null test comes first and covers ref too: ref is the curve of the first index, so a
        // missing one returns here before ref is read. Equal x vectors also mean equal lengths,
        // which keeps Y(j) below in range for every listed curve.
        if (!s || s->XValues() != ref->XValues())
            return QString::fromStdString(base::LoadStr(473));
    }
    std::string text;
    for (int j = 0; j < ref->Count(); ++j) {
        // A computed -0 is written as 0: it means nothing else to the reader.
        text += base::FormatG(ref->X(j) + 0.0, 6);
        // The first curve is in this loop as well, since only its x was written above. Two curves
        // with y of 1 and 3 at x = 0.5 give the line "0.5 1 3".
        for (int index : curves)
            text += ' ' + base::FormatG(Chart1->SeriesAt(index)->Y(j) + 0.0, 6);
        text += '\n';
    }
    // The text is complete in memory before the file is touched, so a refused selection never
    // disturbs an existing file.
    const std::string error = base::WriteFileAtomic(fileName.toStdString(), text);
    if (!error.empty())
        return QStringLiteral("The curve data could not be written to %1: %2")
            .arg(fileName, QString::fromStdString(error));
    return {};
}

void TVisaGraf::DeleteallcurvesClick() {
    if (Chart1->SeriesCount() == 0)
        return;
    if (!forms::AskYesNo(dialogparts::VariantText(
                             forms::Str(820),
                             "All curves in plot will be deleted and cannot be shown again, "
                             "continue?"),
                         dialogparts::VariantText(forms::Str(6), "Confirm")))
        return;
    // The data reader follows a curve by its index, so the readers are switched off and the chart
    // redrawn while the curves still exist.
    if (ScreenReaderOn() || DataReaderOn()) {
        ReadersOff();
        Chart1->RedrawNow();
    }
    Chart1->RemoveAllSeries();
    Chart1->LeftAxis().automatic = true;
    Chart1->BottomAxis().automatic = true;
    DataSeriesIndex = 0;
    Chart1->Invalidate();
}

void TVisaGraf::Autoscale1Click() {
    for (chart::AxisId id : {chart::AxisId::Bottom, chart::AxisId::Left, chart::AxisId::Right})
        if (id != chart::AxisId::Right || !Solver())
            Chart1->GetAxis(id).automatic = true;
    Chart1->Invalidate();
}

void TVisaGraf::Chart1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                QPoint pos) {
    // A band still on the chart is toggled off with its old corners, which must happen before they
    // are overwritten: toggling another rectangle would draw a second band instead of removing the
    // first.
    if (bandShown_)
        ToggleBand();
    bandStart_ = bandEnd_ = pos;
    bandActive_ = button == Qt::LeftButton;
    shiftAtMouseDown_ = modifiers.testFlag(Qt::ShiftModifier);
    panning_ = button == Qt::RightButton;
    panLast_ = pos;
}

void TVisaGraf::Chart1MouseUp(QPoint pos) {
    // A right-button drag ends here by restoring the resting cursor. As bandActive_ is set for the
    // left button alone, such a release returns below without zooming.
    if (panning_)
        Chart1->setCursor(restingCursor_);
    panning_ = false;
    if (!bandActive_)
        return;
    bandActive_ = false;
    // The band is erased before bandEnd_ takes the release position, as the toggle needs the
    // rectangle that was drawn.
    if (bandShown_)
        ToggleBand();
    bandEnd_ = pos;
    // Both sides must reach 6 pixels, so a click with a slight tremble is no zoom. A drag of 80 by
    // 4 pixels is ignored too.
    if (std::abs(bandEnd_.x() - bandStart_.x()) < 6 || std::abs(bandEnd_.y() - bandStart_.y()) < 6)
        return;
    Chart1->ZoomToRect(QRect(bandStart_, bandEnd_));
    // The limits are stored after the zoom, so the top of the stack is the current view and the
    // entry below it the previous one.
    zoomStack_.push_back({Chart1->BottomAxis().Min(), Chart1->BottomAxis().Max(),
                          Chart1->LeftAxis().Min(), Chart1->LeftAxis().Max()});
}

void TVisaGraf::ToggleBand() {
    Chart1->ToggleOverlay({chart::Overlay::Band, QRect(bandStart_, bandEnd_), Qt::black});
    bandShown_ = !bandShown_;
}

void TVisaGraf::UndoZoom() {
    // With the stack empty, the next zoom starts again at the first level.
    zoomStack_.clear();
    AutoScale();
}

void TVisaGraf::Chart1DblClick() {
    // bandStart_ still holds the position of the last press. Double clicks on the legend leave the
    // zoom alone.
    if (Chart1->HitTest(bandStart_).kind == chart::HitKind::Legend)
        return;
    // Drops the rectangle begun by the press, so the release that follows cannot zoom.
    bandActive_ = false;
    // After zooms A, B and C the first double click shows B and the second shows A. With only A
    // left there is no earlier zoom to return to, so the third clears the stack and refits.
    if (zoomStack_.size() < 2) {
        UndoZoom();
    } else {
        zoomStack_.pop_back();
        const ZoomLimits& top = zoomStack_.back();
        // Both limits at once, so a record beyond the current view is kept whole.
        Chart1->BottomAxis().SetMinMax(top.bottomMin, top.bottomMax);
        Chart1->LeftAxis().SetMinMax(top.leftMin, top.leftMax);
        Chart1->Invalidate();
    }
    if (shiftAtMouseDown_ && !Solver())
        UndoZoom();
}

void TVisaGraf::FormMouseWheel(bool down, QPoint pos) {
    if (Chart1->SeriesCount() == 0)
        return;
    // The first curve's axes translate the pointer position into values, so a chart without curves
    // has nothing to zoom by and has returned above.
    const chart::Series* s = Chart1->SeriesAt(0);
    const double x = Chart1->PixelToValue(s->horizAxis, pos.x());
    const double y = Chart1->PixelToValue(s->vertAxis, pos.y());
    chart::Axis& bottom = Chart1->BottomAxis();
    chart::Axis& left = Chart1->LeftAxis();
    // Pointer positions outside the plot area, or exactly on its edge, do nothing. Written as a
    // negated test, it also turns away NaN.
    if (!(bottom.Min() < x && x < bottom.Max() && left.Min() < y && y < left.Max()))
        return;
    const double f = down ? 1.1 : 1 / 1.1;
    // Both distances from the pointer are scaled by the same factor, so the value under the
    // pointer stays where it is. With limits 0 and 10 and the pointer at 4, zooming out by 1.1
    // gives -0.4 and 10.6.
    bottom.SetMinMax(x - (x - bottom.Min()) * f, x + (bottom.Max() - x) * f);
    left.SetMinMax(y - (y - left.Min()) * f, y + (left.Max() - y) * f);
    Chart1->Invalidate();
}

void TVisaGraf::FormClose() {
    if (Solver()) {
        SolverFormClose();
        return;
    }
    {
        // A large result's curves are hundreds of megabytes, made on other
        // threads in heaps of their own.
        const matrix::FreedHeapEndsGoBack lowered;
        // The curves have to be freed inside this scope, while the object above is alive.
        Chart1->RemoveAllSeries();
    }
    matrix::GiveBackFreedMemory();
    for (chart::Axis* axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        axis->automatic = true;
        axis->logarithmic = false;
        axis->minorTickCount = 9;
    }
    DataSeriesIndex = 0;
    delete NormsWindow;
    NormsWindow = nullptr;
    zoomStack_.clear();
    // Marks the window as emptied by a close. ResultWindow clears the mark when it takes such a
    // window into use again.
    Closed = true;
    setWindowState(CreateAsMinimized ? Qt::WindowMinimized : Qt::WindowNoState);
    CloseChildWindows();
    if (Host().WindowListVisible())
        Host().UpdateWindowList();
}

void TVisaGraf::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const bool was =
            static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
        const bool is = windowState().testFlag(Qt::WindowMinimized);
        // Only entering or leaving the minimised state counts. Going from normal to maximised
        // leaves both flags false and does nothing here.
        if (was != is && !Solver() && Host().WindowListVisible())
            Host().UpdateWindowList();
        if (was && !is && !Solver())
            AutoScale();
    }
    QWidget::changeEvent(event);
}

void TVisaGraf::closeEvent(QCloseEvent* event) {
    FormClose();
    hide();
    // Ignoring the event keeps Qt from closing the window itself. It has been hidden above, and
    // pointers held by others stay valid.
    event->ignore();
}
