#include "platform/chart/ContourSeries.h"

#include <algorithm>
#include <cmath>

namespace chart {

void ContourSeries::AddXYZ(double i, double value, double depth) {
    z_.push_back(depth);
    AddXY(i, value);
}

void ContourSeries::Clear() {
    z_.clear();
    Series::Clear();
}

Range ContourSeries::VerticalRange(bool positiveOnly) const {
    Range r;
    for (double v : z_) {
        if (!std::isfinite(v) || (positiveOnly && !(v > 0)))
            continue;
        r = r.valid ? Range{std::min(r.min, v), std::max(r.max, v), true} : Range{v, v, true};
    }
    return r;
}

std::vector<std::vector<double>> ContourSeries::Lattice() const {
    const std::size_t n = std::min(XValues().size(), z_.size());
    double n1 = 0, n2 = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double i = std::round(XValues()[k]), j = std::round(z_[k]);
        if (!(i >= 0) || !(j >= 0))
            return {};
        n1 = std::max(n1, i + 1);
        n2 = std::max(n2, j + 1);
    }
    // A map's lattice holds about as many cells as points; allow room for
    // cells left out, never one sized by a stray index alone.
    if (n == 0 || n1 * n2 > 16.0 * double(n) + 1024)
        return {};
    std::vector<std::vector<double>> v(std::size_t(n1), std::vector<double>(std::size_t(n2), NAN));
    for (std::size_t k = 0; k < n; ++k)
        v[std::size_t(std::round(XValues()[k]))][std::size_t(std::round(z_[k]))] = YValues()[k];
    return v;
}

} // namespace chart
