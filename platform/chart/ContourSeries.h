#pragma once
// A map over a lattice: each point is x = i, y = the value and depth = j;
// isolines are drawn at fixed level values, each in its level's colour, and
// the chart's legend becomes a colour bar of the levels. The vertical axis
// spans the depth.
#include "platform/chart/Series.h"

#include <QColor>

#include <vector>

namespace chart {

struct ContourLevel {
    double value = 0;
    QColor color;
};

class ContourSeries : public Series {
public:
    std::vector<ContourLevel> levels;

    void AddXYZ(double i, double value, double depth);
    void Clear() override;
    const std::vector<double>& ZValues() const { return z_; }
    Range VerticalRange(bool positiveOnly) const override;

    // v[i][j] from the points; a cell no point names is NaN, the last point
    // of a cell wins. Empty when the indices are not a lattice a map can
    // hold (negative, or far more cells than points).
    std::vector<std::vector<double>> Lattice() const;

private:
    std::vector<double> z_;
};

} // namespace chart
