#pragma once
// "Near-field 2D-plot": the near-field page's map of a plane cut, one
// contour series with 16 fixed level colours and a legend colour bar of the
// level values. The page refills it on every map; the window keeps its line
// width, stay-on-top choice and place between maps.
#include "solver/shell/ChartWindow.h"

#include <array>

class TPlot2D : public TSolverChartWindow {
    Q_OBJECT

public:
    explicit TPlot2D(QWidget* parent = nullptr);

    chart::ContourSeries* Series1 = nullptr;
    // The levels' colours, lowest value first.
    static const std::array<QColor, 16>& LevelColors();

    // Fixes the axes to a lattice of n1 × n2 points, each just inside the
    // frame, and forgets any zoom.
    void SetLatticeRanges(int n1, int n2);
    // A drag down and to the right zooms to its rectangle; one up and to the
    // left goes back to the lattice's ranges.
    void Chart1MouseDown(QPoint pos);
    void Chart1MouseMove(QPoint pos);
    void Chart1MouseUp(QPoint pos);

    void Linewidth1Click();
    void Decreaselinewidth1Click();
    void Copytoclipboardasmetafile1Click();
    void Copytoclipboardasbitmap1Click();
    void Print1Click();

private:
    void ToggleBand();
    QPoint bandStart_, bandEnd_;
    bool banding_ = false, bandShown_ = false;
    int n1_ = 2, n2_ = 2;
};
