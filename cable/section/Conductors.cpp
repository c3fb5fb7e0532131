/*
 * Decides which conductor or handle a mouse pixel catches and lays out the handle squares. Body
 * tests convert the pixel to millimetres and compare there, with pixel tolerances converted the
 * same way. Handles are built in pixels, so the squares keep their size at every zoom. HitHandle
 * searches the same boxes that Handles returns, but only for a marked conductor.
 */
#include "cable/section/Conductors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace section {

namespace {

// Stays squared, so callers compare it with a squared radius and need no root.
double Dist2(const View& v, int px, int py, double x, double y) {
    const auto [mx, my] = v.ScreenToWorld(px, py);
    return (mx - x) * (mx - x) + (my - y) * (my - y);
}

// The first box that contains the pixel wins, so list order settles overlaps. Boxes with code 0
// are passed over and can't be caught.
int FirstHit(const std::vector<HandleBox>& boxes, int px, int py) {
    for (const HandleBox& b : boxes)
        if (b.code != 0 && b.Contains(px, py))
            return b.code;
    return 0;
}

} // namespace

// The squares lie just outside the box around the circle: cx = 100, R = 20 puts the left one at x
// 74 to 80. Opposite squares share a code.
std::vector<HandleBox> RoundHandles(int cx, int cy, int R) {
    const int l0 = cx - R - 6, l1 = cx - R, r0 = cx + R, r1 = cx + R + 6;
    const int t0 = cy - R - 6, t1 = cy - R, b0 = cy + R, b1 = cy + R + 6;
    return {
        {l0, l1, cy - 3, cy + 3, 1}, {r0, r1, cy - 3, cy + 3, 1}, // left, right
        {cx - 3, cx + 3, t0, t1, 2}, {cx - 3, cx + 3, b0, b1, 2}, // top, bottom
        {r0, r1, t0, t1, 3},         {l0, l1, b0, b1, 3},         // top-right, bottom-left
        {r0, r1, b0, b1, 4},         {l0, l1, t0, t1, 4},         // bottom-right, top-left
    };
}

// ---- Circular conductor ------------------------------------------------------

bool cledare::HitBody(const View& v, int px, int py) const {
    const double R = ShownRadius();
    return Dist2(v, px, py, x, y) <= R * R;
}

std::vector<HandleBox> cledare::Handles(const View& v) const {
    const auto [cx, cy] = v.WorldToScreen(x, y);
    return RoundHandles(cx, cy, v.ScreenX(x + ShownRadius()) - cx);
}

int cledare::HitHandle(const View& v, int px, int py) const {
    return marked ? FirstHit(Handles(v), px, py) : 0;
}

// ---- Shield --------------------------------------------------------------------

bool skarmledare::HitBody(const View& v, int px, int py) const {
    // Only the ring from the inner radius outwards counts, so a click in the filling misses the
    // shield and can reach what lies inside it.
    double outer = ri + t + (epsisol > 1 ? ti : 0);
    double inner = ri;
    const int innerPx = std::abs(v.ScreenX(x + ri) - v.ScreenX(x));
    const int outerPx = std::abs(v.ScreenY(y + outer) - v.ScreenY(y));
    if (std::abs(outerPx - innerPx) < 6) {
        // A wall thinner than 6 pixels is widened so that it can be caught.
        const double e = v.PixelsToWorld(6);
        // At one pixel per millimetre, ri = 10 and t = 1 without a shown jacket give a ring from 7
        // to 14 instead of 10 to 11.
        outer += e / 2;
        // Held at zero because the test below squares it: -2 would become 4 and shut out the
        // centre.
        inner = std::max(0.0, ri - e / 2);
    }
    const double d2 = Dist2(v, px, py, x, y);
    return inner * inner <= d2 && d2 <= outer * outer;
}

skarmledare::Radii skarmledare::ScreenRadii(const View& v) const {
    const int cx = v.ScreenX(x);
    Radii r;
    r.hi = v.ScreenX(x + ri) - cx;
    r.hm = v.ScreenX(x + ri + t) - cx;
    if (r.hm <= r.hi)
        r.hm = r.hi + 1;
    r.ho = v.ScreenX(x + ri + t + ti) - cx;
    return r;
}

std::vector<HandleBox> skarmledare::Handles(const View& v) const {
    const auto [cx, cy] = v.WorldToScreen(x, y);
    const Radii r = ScreenRadii(v);
    return RoundHandles(cx, cy, epsisol > 1 ? r.ho : r.hm);
}

int skarmledare::HitHandle(const View& v, int px, int py) const {
    return marked ? FirstHit(Handles(v), px, py) : 0;
}

// ---- Flat strips --------------------------------------------------------------

bool horledare::HitBody(const View& v, int px, int py) const {
    const double e = v.PixelsToWorld(6);
    const auto [mx, my] = v.ScreenToWorld(px, py);
    // wh is signed, so there is one range for each direction. With x = 10, wh = -4, e = 1 the
    // first is empty and the second runs from 5 to 11.
    const bool along = (x - e < mx && mx < x + wh + e) || (x + wh - e < mx && mx < x + e);
    return along && y - e < my && my < y + e;
}

std::vector<HandleBox> horledare::Handles(const View& v) const {
    const auto [s0, sy] = v.WorldToScreen(x, y);
    const int s1 = v.ScreenX(x + wh);
    const int m = s0 + (s1 - s0) / 2;
    return {{s0 - 6, s0, sy - 8, sy - 2, 1},   {s0 - 6, s0, sy + 2, sy + 8, 1},
            {s1, s1 + 6, sy - 8, sy - 2, 1},   {s1, s1 + 6, sy + 2, sy + 8, 1},
            {m - 3, m + 3, sy - 8, sy - 2, 0}, {m - 3, m + 3, sy + 2, sy + 8, 0}};
}

int horledare::HitHandle(const View& v, int px, int py) const {
    // A strip that belongs to a group offers no handles, even when marked.
    return marked && grupp == -1 ? FirstHit(Handles(v), px, py) : 0;
}

bool vertledare::HitBody(const View& v, int px, int py) const {
    const double e = v.PixelsToWorld(6);
    const auto [mx, my] = v.ScreenToWorld(px, py);
    const bool along = (y - e < my && my < y + wh + e) || (y + wh - e < my && my < y + e);
    return along && x - e < mx && mx < x + e;
}

std::vector<HandleBox> vertledare::Handles(const View& v) const {
    const auto [sx, t0] = v.WorldToScreen(x, y);
    const int t1 = v.ScreenY(y + wh);
    // Halving the difference works whichever end is higher on the screen.
    const int m = t0 + (t1 - t0) / 2;
    return {{sx - 8, sx - 2, t0 + 2, t0 + 8, 2}, {sx + 2, sx + 8, t0 + 2, t0 + 8, 2},
            {sx - 8, sx - 2, t1 - 8, t1 - 2, 2}, {sx + 2, sx + 8, t1 - 8, t1 - 2, 2},
            {sx - 8, sx - 2, m - 3, m + 3, 0},   {sx + 2, sx + 8, m - 3, m + 3, 0}};
}

int vertledare::HitHandle(const View& v, int px, int py) const {
    return marked && grupp == -1 ? FirstHit(Handles(v), px, py) : 0;
}

} // namespace section
