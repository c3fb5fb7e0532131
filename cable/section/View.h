#pragma once
// The mapping between the cross-section editor's millimetres (y upward) and
// the pixels of its paint box (y downward), with the pan offsets. No Qt.
#include <utility>

namespace section {

struct View {
    double ViewXMin = 0, ViewXMax = 1; // world x at the left and right edge, mm
    double ViewYMin = 0, ViewYMax = 1; // world y at the bottom and top edge, mm
    int PanX = 0, PanY = 0;            // the picture moves left by PanX, down by PanY
    int W = 1, H = 1;                  // paint box client size, pixels

    std::pair<double, double> ScreenToWorld(double px, double py) const;
    // Truncated toward zero, not rounded.
    std::pair<int, int> WorldToScreen(double x, double y) const;
    int ScreenX(double x) const { return WorldToScreen(x, 0).first; }
    int ScreenY(double y) const { return WorldToScreen(0, y).second; }
    // World width of n pixels: x of ScreenToWorld(n, 0) minus x of (0, 0).
    double PixelsToWorld(double n) const;
};

// A handle square on the screen, bounds inclusive.
struct HandleBox {
    int x0, x1, y0, y1;
    int code; // what HitHandle answers for it; 0 for squares that are only drawn
    bool Contains(int px, int py) const { return px >= x0 && px <= x1 && py >= y0 && py <= y1; }
};

} // namespace section
