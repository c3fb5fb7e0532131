/*
 * Turns a length measure L, an origin and a paint-box size into the world range and pixel pan of a
 * cross-section's view. Recompute derives the range and leaves the pan alone; methods that alter
 * L, the origin or the size call it again. FitTo scales through ChangeLength and then centres by
 * pan, and ZoomToDrag saves the view before calling it so that ZoomBack can return.
 */
#include "cable/sectionview/SectionView.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace sectionview {

namespace {

// The number the field shows for `v` in `digits` digits, read back.
double AsShown(double v, int digits) {
    return base::ParseDouble(base::FormatG(v, digits)).value_or(v);
}

int Trunc(double v) {
    // The negated test also catches NaN, which ends at the negative limit; converting such values
    // to int would be undefined.
    if (!(std::fabs(v) < 1e9))
        return v > 0 ? 1000000000 : -1000000000;
    return int(std::trunc(v));
}

} // namespace

void ViewControl::SetSize(int w, int h) {
    // At least one pixel each way keeps the view ranges above zero, and other methods divide by
    // them.
    s_.view.W = std::max(1, w);
    s_.view.H = std::max(1, h);
    Recompute();
}

void ViewControl::Recompute() {
    section::View& v = s_.view;
    // Half the millimetres per pixel: L = 2 gives 0.01, so a box 500 pixels wide shows 5 mm on
    // either side of the origin.
    const double half = 0.5 * L / kScaleBar;
    v.ViewXMin = s_.OriginX - half * v.W;
    v.ViewXMax = s_.OriginX + half * v.W;
    v.ViewYMin = s_.OriginY - half * v.H;
    v.ViewYMax = s_.OriginY + half * v.H;
}

void ViewControl::OneMillimetrePerPixel() {
    section::View& v = s_.view;
    v.ViewXMin = s_.OriginX - 0.5 * v.W;
    v.ViewXMax = s_.OriginX + 0.5 * v.W;
    v.ViewYMin = s_.OriginY - 0.5 * v.H;
    v.ViewYMax = s_.OriginY + 0.5 * v.H;
    v.PanX = v.PanY = 0;
    ZoomSaved = false;
}

double ViewControl::ChangeLength(double newL) {
    section::View& v = s_.view;
    if (!(newL > 0))
        newL = 1;
    // The centre must be read under the old scale, before L changes.
    const auto [xc, yc] = v.ScreenToWorld(v.W / 2, v.H / 2);
    L = newL;
    Recompute();
    // The pan is the distance of the old centre from the middle of the unpanned view. With W =
    // 400, origin 0, L = 4 and xc = 1 the range is -8 to 8, and 400 * 9 / 16 - 200 = 25.
    v.PanX = Trunc(v.W * (xc - v.ViewXMin) / (v.ViewXMax - v.ViewXMin) - v.W / 2);
    v.PanY = Trunc(v.H / 2 - (1 - (yc - v.ViewYMin) / (v.ViewYMax - v.ViewYMin)) * v.H);
    Recompute();
    return L;
}

void ViewControl::OrigoLeftDown() {
    section::View& v = s_.view;
    s_.OriginX = (v.ViewXMax - v.ViewXMin) / 2;
    s_.OriginY = (v.ViewYMax - v.ViewYMin) / 2;
    v.PanX = v.PanY = 0;
    Recompute();
}

void ViewControl::OrigoCenter() {
    s_.OriginX = s_.OriginY = 0;
    s_.view.PanX = s_.view.PanY = 0;
    Recompute();
}

std::optional<Box> ViewControl::ConductorBox(bool withReference) const {
    if (s_.Empty())
        return std::nullopt;
    // The limits start inverted, so the first point added replaces them.
    Box b{1e99, withReference ? s_.RefPlaneY : 1e99, -1e99, -1e99};
    const auto addX = [&](double x) { b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x); };
    const auto addY = [&](double y) { b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y); };
    for (const section::horledare& h : s_.HorList) {
        if (h.wh != 0)
            addX(h.x), addX(h.x + h.wh);
        addY(h.y);
    }
    for (const section::vertledare& v : s_.VertList) {
        addX(v.x);
        if (v.wh != 0)
            addY(v.y), addY(v.y + v.wh);
    }
    const auto addRound = [&](double x, double y, double r) {
        addX(x - r), addX(x + r), addY(y - r), addY(y + r);
    };
    for (const section::skarmledare& k : s_.ShieldList)
        addRound(k.x, k.y, k.ri + k.t + k.ti);
    for (const section::cledare& c : s_.CircList)
        addRound(c.x, c.y, c.r + c.t);
    if (withReference)
        b.y2 = std::max(b.y2, s_.RefPlaneY);
    return b;
}

void ViewControl::FitTo(const Box& b) {
    section::View& v = s_.view;
    v.PanX = v.PanY = 0;
    // L = 2 is the yardstick: a box 20 mm wide in a view 10 mm wide gives fx = 2.2 and so L = 4.4.
    L = 2;
    Recompute();
    const double fx = (b.x2 - b.x1) / (v.ViewXMax - v.ViewXMin) * 1.1;
    const double fy = (b.y2 - b.y1) / (v.ViewYMax - v.ViewYMin) * 1.1;
    // The field shows four digits and the scale is what it shows.
    ChangeLength(AsShown(2 * std::max(fx, fy), 4));
    const auto [px1, py1] = v.WorldToScreen(b.x1, b.y1);
    const auto [px2, py2] = v.WorldToScreen(b.x2, b.y2);
    // The pan moves the middle of the two corners to the middle of the view; y has the opposite
    // sign because screen y grows downwards.
    v.PanX = (px2 - px1) / 2 + px1 - v.W / 2;
    v.PanY = v.H / 2 - py2 - (py1 - py2) / 2;
    Recompute();
}

bool ViewControl::ZoomToDrag(int px0, int py0, int px1, int py1) {
    if (std::abs(px1 - px0) < 10 || std::abs(py1 - py0) < 10)
        return false;
    saved_ = s_.view;
    savedL_ = L;
    const auto [xa, ya] = s_.view.ScreenToWorld(px0, py0);
    const auto [xb, yb] = s_.view.ScreenToWorld(px1, py1);
    FitTo({std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)});
    ZoomSaved = true;
    return true;
}

bool ViewControl::ZoomBack() {
    if (!ZoomSaved)
        return false;
    L = AsShown(savedL_, 15);
    section::View& v = s_.view;
    v.PanX = saved_.PanX;
    v.PanY = saved_.PanY;
    v.ViewXMin = saved_.ViewXMin, v.ViewXMax = saved_.ViewXMax;
    v.ViewYMin = saved_.ViewYMin, v.ViewYMax = saved_.ViewYMax;
    ZoomSaved = false;
    // The size is not restored, so the ranges are rebuilt for the box as it is now.
    Recompute();
    return true;
}

AxisLabels ViewControl::Labels() const {
    const section::View& v = s_.view;
    auto [xl, yt] = v.ScreenToWorld(0, 0);
    const auto [xr, yb0] = v.ScreenToWorld(v.W, v.H);
    double yb = yb0;
    // Residues such as 1e-17 at the left and bottom edges show as 0.
    if (xr != xl && std::fabs(xl / (xr - xl)) < 1e-9)
        xl = 0;
    if (yt != yb && std::fabs(yb / (yt - yb)) < 1e-9)
        yb = 0;
    return {base::FormatG(xl, 3), base::FormatG(xr, 3), base::FormatG(yb, 3), base::FormatG(yt, 3)};
}

} // namespace sectionview

namespace sectionview {

std::string DataText(double xc, double yc, char letter, double size) {
    return "xc=" + base::FormatG(xc, 4) + ", yc=" + base::FormatG(yc, 4) + ", " + letter + "=" +
           base::FormatG(size, 4);
}

} // namespace sectionview
