/*
 * Converts between world millimetres and screen pixels; the two mappings undo each other apart
 * from the truncation to whole pixels and the clamping of far-off points.
 */
#include "cable/section/View.h"

#include <cmath>

namespace section {

std::pair<double, double> View::ScreenToWorld(double px, double py) const {
    const double x = ViewXMin + (px + PanX) * (ViewXMax - ViewXMin) / W;
    const double y = ViewYMin + (1.0 - (py - PanY) / H) * (ViewYMax - ViewYMin);
    return {x, y};
}

std::pair<int, int> View::WorldToScreen(double x, double y) const {
    const double px = W * (x - ViewXMin) / (ViewXMax - ViewXMin) - PanX;
    const double py = (1.0 - (y - ViewYMin) / (ViewYMax - ViewYMin)) * H + PanY;
    // Far-off points clamp instead of overflowing the conversion.
    auto cut = [](double v) {
        // Negating the comparison also catches NaN, which becomes -1000000000.
        if (!(std::fabs(v) < 1e9))
            return v > 0 ? 1000000000 : -1000000000;
        return int(std::trunc(v));
    };
    return {cut(px), cut(py)};
}

double View::PixelsToWorld(double n) const {
    // The pan offset cancels in the difference.
    return ScreenToWorld(n, 0).first - ScreenToWorld(0, 0).first;
}

} // namespace section
