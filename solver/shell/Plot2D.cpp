/*
 * Shows contours over lattice indices in a chart window and lets the mouse zoom them.
 * SetLatticeRanges fixes the axes and remembers the lattice size, which a reset drag uses again
 * later. A drag runs through press, move and release, sharing the band's two corners and two
 * flags: one for a drag in progress, one for a band now on the screen. The menu items change the
 * line width or pass the chart on to be copied or printed.
 */
#include "solver/shell/Plot2D.h"

#include <QMouseEvent>

#include <cmath>

TPlot2D::TPlot2D(QWidget* parent) : TSolverChartWindow("Plot2DStayOnTop", parent) {
    setObjectName("Plot2D");
    SetCaption("Near-field 2D-plot");
    resize(607, 398);
    move(687, 159);
    Chart1->BevelInner = chart::Bevel::Lowered;
    Chart1->titleVisible = false;
    for (chart::Axis* axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        axis->grid = false;
        axis->labelsVisible = false;
        axis->ticksVisible = false; // lattice indices mean nothing to the user
    }
    Series1 = Chart1->AddContourSeries("Series1");
    Series1->penWidth = 2;
    // Only the colours are settled here; each level's value starts as a 0 to be filled in with the
    // data.
    for (const QColor& c : LevelColors())
        Series1->levels.push_back({0, c});
    AddItem("Linewidth1", "Increase line width", [this] { Linewidth1Click(); });
    AddItem("Decreaselinewidth1", "Decrease line width", [this] { Decreaselinewidth1Click(); });
    AddSeparator("N1");
    AddItem("Copytoclipboardasmetafile1", "Copy to clipboard as metafile",
            [this] { Copytoclipboardasmetafile1Click(); });
    AddItem("Copytoclipboardasbitmap1", "Copy to clipboard as bitmap",
            [this] { Copytoclipboardasbitmap1Click(); });
    AddSeparator("N2");
    AddItem("Print1", "Print...", [this] { Print1Click(); });
    AddSeparator("N3");
    AddStayOnTopItem();
    connect(Chart1, &chart::Chart::MousePressed, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            Chart1MouseDown(e->position().toPoint());
    });
    connect(Chart1, &chart::Chart::MouseMoved, this,
            [this](QMouseEvent* e) { Chart1MouseMove(e->position().toPoint()); });
    connect(Chart1, &chart::Chart::MouseReleased, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            Chart1MouseUp(e->position().toPoint());
    });
}

void TPlot2D::SetLatticeRanges(int n1, int n2) {
    n1_ = n1;
    n2_ = n2;
    // Indices run from 0 to n1 - 1, and the range leaves 0.1 beyond each end: for n1 = 11 the axis
    // goes from -0.1 to 10.1 around points 0 to 10.
    Chart1->BottomAxis().SetMinMax(-0.1, n1 - 0.9);
    Chart1->LeftAxis().SetMinMax(-0.1, n2 - 0.9);
    Chart1->Invalidate();
}

// Drawing and removing are the same call, so the corners must not change between the two; the
// mouse methods therefore toggle the old band before they move bandEnd_.
void TPlot2D::ToggleBand() {
    Chart1->ToggleOverlay({chart::Overlay::Band, QRect(bandStart_, bandEnd_), QColor(64, 0, 64)});
}

void TPlot2D::Chart1MouseDown(QPoint pos) {
    // A press outside the plot area leaves banding_ false, and the moves and the release that
    // follow are then ignored.
    banding_ = Chart1->PlotRect().contains(pos);
    bandShown_ = false;
    bandStart_ = bandEnd_ = pos;
}

void TPlot2D::Chart1MouseMove(QPoint pos) {
    if (!banding_)
        return;
    if (bandShown_)
        ToggleBand();
    bandEnd_ = pos;
    ToggleBand();
    bandShown_ = true;
}

void TPlot2D::Chart1MouseUp(QPoint pos) {
    if (!banding_)
        return;
    banding_ = false;
    if (bandShown_)
        ToggleBand();
    bandEnd_ = pos;
    const QPoint d = bandEnd_ - bandStart_;
    // Under 6 pixels in either direction counts as a click, not a drag. An offset of (40, 5) does
    // nothing, (40, 30) zooms, (-40, -30) restores the lattice ranges, and a mixed one such as
    // (40, -30) matches neither branch.
    if (std::abs(d.x()) < 6 || std::abs(d.y()) < 6)
        return;
    if (d.x() > 0 && d.y() > 0)
        Chart1->ZoomToRect(QRect(bandStart_, bandEnd_));
    else if (d.x() < 0 && d.y() < 0)
        SetLatticeRanges(n1_, n2_);
}

const std::array<QColor, 16>& TPlot2D::LevelColors() {
    static const std::array<QColor, 16> colors = {
        QColor(0, 0, 255),    QColor(16, 32, 223), QColor(32, 64, 191), QColor(48, 96, 159),
        QColor(64, 128, 127), QColor(80, 159, 96), QColor(96, 191, 64), QColor(112, 223, 32),
        QColor(128, 255, 0),  QColor(144, 223, 0), QColor(160, 191, 0), QColor(176, 159, 0),
        QColor(192, 127, 0),  QColor(207, 96, 0),  QColor(223, 64, 0),  QColor(239, 32, 0)};
    return colors;
}

void TPlot2D::Linewidth1Click() {
    // The width stays within 1 to 10: the limit here guards the top, the one in
    // Decreaselinewidth1Click the bottom.
    if (Series1->penWidth < 10)
        ++Series1->penWidth;
    Chart1->Invalidate();
}

void TPlot2D::Decreaselinewidth1Click() {
    if (Series1->penWidth > 1)
        --Series1->penWidth;
    Chart1->Invalidate();
}

void TPlot2D::Copytoclipboardasmetafile1Click() {
    CopyChart(true);
}

void TPlot2D::Copytoclipboardasbitmap1Click() {
    CopyChart(false);
}

void TPlot2D::Print1Click() {
    PrintChart(QMarginsF(15, 20, 15, 20));
}
