// The canvas view transform and the grid lattice; the one place pixels and
// drawing units meet.
#include "model/Project.h"

#include <cmath>

void CanvasView::ScreenToWorld(int sx, int sy, int& x, int& y) const {
    const long double z = Zoom;
    x = TruncateToInt(double((static_cast<long double>(sx) - OffsetX) / z));
    y = TruncateToInt(double(PaintBoxHeight - (static_cast<long double>(sy) - OffsetY) / z));
}

namespace {
int LatticeAt(long long k, double s) {
    return TruncateToInt(std::floor(double(k) * s));
}
} // namespace

int CanvasView::SnapToGrid(int p, int grid) const {
    const double s = double(grid) * Zoom;
    if (!(s > 0))
        return p;
    const int half = TruncateToInt(std::floor(s * 0.5));
    if (p <= half)
        return 0;
    // Start just below p instead of stepping from 0: every earlier lattice step
    // lies below p, so the nearest-point rule gives the same result.
    long long k = (long long)std::floor(double(p) / s) - 1;
    if (k < 0)
        k = 0;
    for (;; ++k) {
        const int lo = LatticeAt(k, s), hi = LatticeAt(k + 1, s);
        if (p <= lo + half)
            return lo;
        if (p <= hi)
            return hi;
    }
}

std::vector<int> CanvasView::GridPoints(int pixels, int grid) const {
    std::vector<int> points;
    const double s = double(grid) * Zoom;
    if (!(s >= 2.0) || pixels <= 0)
        return points;
    const int n = TruncateToInt(std::floor(double(pixels) / s));
    for (int k = 1; k < n; ++k)
        points.push_back(LatticeAt(k, s));
    return points;
}
