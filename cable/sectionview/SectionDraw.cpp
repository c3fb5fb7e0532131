/*
 * Paints a cross-section onto a DrawSurface from back to front: background, ground, shields,
 * circular conductors, strips and, if wanted, the grid. Filled shapes cover what lies under them,
 * so this order decides what stays visible. Positions come from the section's View in whole
 * pixels. Pen and brush settings stay on the surface after a call, so the shape functions put them
 * back with Plain before they draw a name.
 */
#include "cable/sectionview/SectionDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sectionview {

namespace {

// Filled shapes take one colour for brush and pen.
void Filled(DrawSurface& s, int colour) {
    s.PenColor = s.BrushColor = colour;
    s.PenWidth = 1;
    s.BrushClear = false;
}

void Plain(DrawSurface& s) {
    s.PenColor = colours::Black;
    s.PenWidth = 1;
    s.PenDotted = false;
    s.BrushClear = true;
}

void Disc(DrawSurface& s, int cx, int cy, int r) {
    s.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

void DrawHandles(DrawSurface& s, const std::vector<section::HandleBox>& boxes) {
    Filled(s, colours::Black);
    for (const section::HandleBox& b : boxes)
        s.FillRect(b.x0, b.y0, b.x1 + 1, b.y1 + 1); // the box holds both bounds
}

} // namespace

void DrawCircle(const section::cledare& c, const section::View& v, DrawSurface& s, const Colours& k,
                bool showName) {
    const auto [cx, cy] = v.WorldToScreen(c.x, c.y);
    // Radii are differences of truncated screen positions, so a thin layer can come out at zero
    // pixels; the test h < r2 then skips the insulation.
    const int h = v.ScreenX(c.x + c.r) - cx;
    const int r2 = v.ScreenX(c.x + c.r + c.t) - cx;
    if (h < r2 && c.eps > 1) {
        Filled(s, k.Insulation);
        Disc(s, cx, cy, r2);
    }
    Filled(s, k.Conductor);
    Disc(s, cx, cy, h);
    if (c.marked)
        DrawHandles(s, c.Handles(v));
    // DrawHandles leaves a filled black brush behind, so this has to come after it and before the
    // text.
    Plain(s);
    if (showName)
        s.TextOut(cx - s.TextWidth(c.namn) / 2, cy - s.TextHeight(c.namn) / 2, c.namn);
}

void DrawShield(const section::skarmledare& c, const section::View& v, DrawSurface& s,
                const Colours& k, bool showName) {
    const auto [cx, cy] = v.WorldToScreen(c.x, c.y);
    const section::skarmledare::Radii r = c.ScreenRadii(v);
    if (r.hm < r.ho && c.epsisol > 1) {
        Filled(s, k.Insulation);
        Disc(s, cx, cy, r.ho);
    }
    // The conductor disc becomes a ring only when the fill disc is painted over its middle, in
    // white where the permittivity does not exceed 1. That disc also covers anything drawn there
    // earlier, so what lies inside a shield must be drawn after it.
    Filled(s, k.Conductor);
    Disc(s, cx, cy, r.hm);
    // The magnitude of the complex permittivity decides: parts of 0.8 and 0.9 give 1.20 and thus
    // the fill colour.
    Filled(s, std::hypot(c.epsfyllre, c.epsfyllim) > 1 ? k.Fill : colours::White);
    Disc(s, cx, cy, r.hi);
    if (c.marked)
        DrawHandles(s, c.Handles(v));
    Plain(s);
    if (showName) {
        // A jacket of permittivity 1 is not painted, so the name then sits just above the metal.
        const int R = c.epsisol > 1 ? r.ho : r.hm;
        s.TextOut(cx - s.TextWidth(c.namn) / 2, cy - s.TextHeight(c.namn) - R - 2, c.namn);
    }
}

void DrawHor(const section::horledare& c, const section::View& v, DrawSurface& s, const Colours& k,
             bool showName) {
    const auto [x0, y0] = v.WorldToScreen(c.x, c.y);
    const int x1 = v.ScreenX(c.x + c.wh);
    s.PenColor = k.Conductor;
    // The line is three pixels wide whatever the strip's thickness t.
    s.PenWidth = 3;
    s.MoveTo(x0, y0);
    s.LineTo(x1, y0);
    if (c.marked)
        DrawHandles(s, c.Handles(v));
    Plain(s);
    if (showName)
        s.TextOut((x0 + x1) / 2 - s.TextWidth(c.namn) / 2, y0 - s.TextHeight(c.namn) - 2, c.namn);
}

void DrawVert(const section::vertledare& c, const section::View& v, DrawSurface& s,
              const Colours& k, bool showName) {
    const auto [x0, y0] = v.WorldToScreen(c.x, c.y);
    const int y1 = v.ScreenY(c.y + c.wh);
    s.PenColor = k.Conductor;
    s.PenWidth = 3;
    s.MoveTo(x0, y0);
    s.LineTo(x0, y1);
    if (c.marked)
        DrawHandles(s, c.Handles(v));
    Plain(s);
    if (showName)
        s.TextOut(x0 + 4, (y0 + y1) / 2 - s.TextHeight(c.namn) / 2, c.namn);
}

void DrawFrame(const section::CrossSection& x, DrawSurface& s, const Colours& k,
               const FrameOptions& o) {
    const section::View& v = x.view;
    Filled(s, colours::White);
    s.FillRect(0, 0, v.W, v.H);
    Plain(s);

    const int pyRef = v.ScreenY(x.RefPlaneY);
    if (x.GroundIsSoil) {
        Filled(s, k.Soil);
        s.FillRect(0, pyRef, v.W, v.H);
        Plain(s);
        s.TextOut(4, pyRef + 2, o.GroundText);
    } else {
        s.PenColor = colours::Red;
        s.PenWidth = 3;
        s.MoveTo(0, pyRef);
        s.LineTo(v.W, pyRef);
        Plain(s);
        s.TextOut(4, pyRef - s.TextHeight(o.PlaneText) - 2, o.PlaneText);
    }

    // Largest shield first, so that none hides a smaller one inside it; a
    // stable sort keeps the list order between equal sizes.
    std::vector<const section::skarmledare*> shields;
    // Sorting pointers leaves the section's own list order alone.
    for (const section::skarmledare& c : x.ShieldList)
        shields.push_back(&c);
    // Counts the jacket under the same permittivity condition as DrawShield, so the order follows
    // the sizes seen.
    const auto outer = [](const section::skarmledare* c) {
        return c->ri + c->t + (c->epsisol > 1 ? c->ti : 0);
    };
    std::stable_sort(shields.begin(), shields.end(),
                     [&](auto* a, auto* b) { return outer(a) > outer(b); });
    for (const section::skarmledare* c : shields)
        DrawShield(*c, v, s, k, o.ShowNames);
    for (const section::cledare& c : x.CircList)
        DrawCircle(c, v, s, k, o.ShowNames);
    for (const section::horledare& c : x.HorList)
        DrawHor(c, v, s, k, o.ShowNames);
    for (const section::vertledare& c : x.VertList)
        DrawVert(c, v, s, k, o.ShowNames);

    if (o.ShowGrid) {
        // Lines through the world origin, 50 pixels apart whatever the scale.
        const double p = v.PixelsToWorld(50);
        const auto [xl, yt] = v.ScreenToWorld(0, 0);
        const auto [xr, yb] = v.ScreenToWorld(v.W, v.H);
        // A zero or NaN step must not be divided by, and an infinite quotient must not reach the
        // conversion to long, which is undefined for it.
        if (p > 0 && std::isfinite(xl / p) && std::isfinite(yt / p)) {
            s.PenColor = colours::Blue;
            s.PenDotted = true;
            // With p = 10 and a view from -25 to 37, i runs from -2 to 3 and the lines stand at
            // -20 to 30.
            for (long i = long(std::trunc(xl / p)); i <= long(std::trunc(xr / p)); ++i) {
                const int px = v.ScreenX(double(i) * p);
                s.MoveTo(px, v.ScreenY(yb));
                s.LineTo(px, v.ScreenY(yt));
            }
            for (long j = long(std::trunc(yb / p)); j <= long(std::trunc(yt / p)); ++j) {
                const int py = v.ScreenY(double(j) * p);
                s.MoveTo(v.ScreenX(xl), py);
                s.LineTo(v.ScreenX(xr), py);
            }
            // Filled does not reset PenDotted, so without this the dotted pen would carry over to
            // whatever is drawn next.
            Plain(s);
        }
    }
}

} // namespace sectionview
