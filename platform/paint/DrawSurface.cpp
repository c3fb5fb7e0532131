/*
 * Draws elliptical arcs and closed polygons as straight segments through MoveTo and LineTo. Arc
 * gets its start angle and span from ArcSpan, then joins 33 points on the ellipse.
 */
#include "platform/paint/DrawSurface.h"

#include <cmath>
#include <numbers>

ArcAngles ArcSpan(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    // Angles counter-clockwise on the screen, whose y grows downwards.
    const double start = std::atan2(cy - y1, x1 - cx), end = std::atan2(cy - y2, x2 - cx);
    double span = end - start;
    // Keeps the sweep counter-clockwise: from the top (90°) to the right (0°), -90° becomes 270°.
    // Equal directions give the whole ellipse.
    if (span <= 0)
        span += 2 * std::numbers::pi;
    return {start, span};
}

void DrawSurface::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const ArcAngles a = ArcSpan(l, t, r, b, x1, y1, x2, y2);
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
    // The point of the ellipse on the ray at angle w from the centre.
    const auto at = [&](double w) {
        const double c = std::cos(w), s = std::sin(w);
        // Scales the ray onto the ellipse: with rx 20 and w 0, k is 20. A box without width or
        // height collapses to its centre.
        const double k = rx > 0 && ry > 0 ? 1 / std::hypot(c / rx, s / ry) : 0;
        return SurfacePoint{int(std::lround(cx + k * c)), int(std::lround(cy - k * s))};
    };
    const int steps = 32;
    SurfacePoint p = at(a.Start);
    MoveTo(p.X, p.Y);
    for (int i = 1; i <= steps; ++i) {
        p = at(a.Start + a.Span * i / steps);
        LineTo(p.X, p.Y);
    }
}

void DrawSurface::Polygon(const std::vector<SurfacePoint>& points) {
    if (points.empty())
        return;
    MoveTo(points.front().X, points.front().Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
    LineTo(points.front().X, points.front().Y);
}
