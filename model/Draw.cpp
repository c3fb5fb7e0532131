// The draw routines of the model objects. Each routine leaves the surface's
// pen, brush and font as it found them.
#include "model/Render.h"
#include "platform/base/Messages.h"
#include "platform/paint/DrawSurface.h"

#include <cmath>

namespace {

// Restores the whole surface state when it goes out of scope.
class SavedState {
public:
    // Keeps a reference, so the surface must outlive this object. The drawing position set by
    // MoveTo is not part of what is saved.
    explicit SavedState(DrawSurface& c)
        : c_(c), penColor_(c.PenColor), penWidth_(c.PenWidth), brushColor_(c.BrushColor),
          brushClear_(c.BrushClear), font_(c.Font) {}
    ~SavedState() { RestorePenAndBrush(), c_.Font = font_; }
    // A copy would restore the surface a second time, at the end of its own scope.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    // Can also be called midway: DrawBox uses it to drop the frame's pen and brush before the
    // ports are drawn. The font is left alone until the destructor runs.
    void RestorePenAndBrush() {
        c_.PenColor = penColor_, c_.PenWidth = penWidth_;
        c_.BrushColor = brushColor_, c_.BrushClear = brushClear_;
    }

private:
    DrawSurface& c_;
    int penColor_, penWidth_, brushColor_;
    bool brushClear_;
    SurfaceFont font_;
};

int Tr(double v) {
    return TruncateToInt(v);
}

void ApplyFont(DrawSurface& c, const LabelFont& f, double zoom) {
    c.Font.Name = f.FontName;
    c.Font.Color = f.FontColor;
    c.Font.Bold = f.Bold, c.Font.Italic = f.Italic, c.Font.Underline = f.Underline;
    // To the nearest whole size: cutting off the fraction would draw every
    // label a whole size smaller in a view fitted a shade below zoom 1, as a
    // project just opened often is.
    const double scaled = f.FontSize * zoom;
    // A size of 10 at zoom 0.96 gives 9.6 and is drawn at 10; at zoom 0.02 it gives 0.2 and is
    // held at 1. Without ScaleFont the size ignores the zoom.
    c.Font.Size = !f.ScaleFont ? f.FontSize : scaled >= 1 ? Tr(std::round(scaled)) : 1;
}

// Text on a clear brush, as every label is written.
void ClearText(DrawSurface& c, int x, int y, const std::string& text) {
    c.BrushClear = true;
    c.TextOut(x, y, text);
    // Leaves the brush solid whatever it was before, so shapes drawn after a label are filled
    // again.
    c.BrushClear = false;
}

// Characters, not bytes: names may hold letters outside ASCII.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are not
    // counted, so a two-byte letter counts as one.
    for (unsigned char ch : s)
        n += (ch & 0xC0) != 0x80;
    return n;
}
// Cuts just before the first byte of character count + 1, so no character is split. A count beyond
// the length returns the whole string.
std::string FirstChars(const std::string& s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count)
            break;
    return s.substr(0, i);
}

// Box and port labels: down to ".." at the least.
template <typename Fits> std::string ShortenBoxLabel(std::string label, Fits fits) {
    // Each round takes three characters off and adds two dots: "Shield" becomes "Shi..", "Sh..",
    // "S.." and then "..". A result of two characters may still not fit, so a caller that cares
    // must test again.
    while (!fits(label) && CharCount(label) > 2)
        label = FirstChars(label, CharCount(label) - 3) + "..";
    return label;
}

// Cable and junction labels: empty once fewer than three characters would be left.
template <typename Fits> std::string ShortenLineLabel(std::string label, Fits fits) {
    while (!label.empty() && !fits(label)) {
        const size_t n = CharCount(label);
        // "Cable1" becomes "Cab..", "Ca.." and "C.."; the next round would leave only the dots, so
        // the label is emptied. The loop ends because each round makes the label shorter.
        label = n < 3 ? std::string() : FirstChars(label, n - 3) + "..";
        if (CharCount(label) < 3)
            label.clear();
    }
    return label;
}

struct Corners {
    int L, T, R, B;
};
Corners ScreenBox(const CanvasView& v, const boxer& b) {
    Corners k{};
    v.WorldToScreen(b.X, b.Y, k.L, k.T);
    // World y grows upwards and X, Y is the top left corner, so the bottom edge lies at Y -
    // Height.
    v.WorldToScreen(b.X + b.Width, b.Y - b.Height, k.R, k.B);
    return k;
}

// Shared by zones and function units: frame, name and ports.
void DrawBox(boxer& box, DrawSurface& c, const CanvasView& v, bool rounded, bool showPorts,
             bool showName, bool showPortNames) {
    SavedState saved(c);
    c.PenColor = box.LineColor;
    c.BrushColor = box.FillColor;
    c.PenWidth = box.LineWidth;
    ApplyFont(c, box, v.Zoom);
    const Corners k = ScreenBox(v, box);
    if (rounded)
        c.RoundRect(k.L, k.T, k.R, k.B, 20, 20);
    else
        c.Rectangle(k.L, k.T, k.R, k.B);
    const int margin = rounded ? 5 : 3, top = rounded ? 5 : 2;
    if (showName && (!rounded || k.R - k.L > 20)) {
        std::string text = box.PositionLocked ? "* " + box.Name + " *" : box.Name;
        // The height is tested before shortening, as taking characters off does not make a line
        // lower.
        if (c.TextHeight(text) < k.B - k.T - 2) {
            text = ShortenBoxLabel(
                text, [&](const std::string& s) { return c.TextWidth(s) + k.L + margin <= k.R; });
            // Tested again because the shortened label can be down to ".." and still too wide for
            // the box.
            if (c.TextWidth(text) + k.L + margin <= k.R)
                ClearText(c, k.L + margin, k.T + top, text);
        }
    }
    saved.RestorePenAndBrush();
    // Below zoom 0.2 the ports are left out altogether.
    if (!showPorts || 5 * v.Zoom < 1)
        return;
    const int cx = box.X + box.Width / 2, cy = box.Y - box.Height / 2;
    for (eport& p : box.Ports) {
        // Numbers the quarters of the box clockwise from the top left: 1 top left, 2 top right, 3
        // bottom right, 4 bottom left. A port exactly at the centre counts as 3.
        const int side = p.X < cx ? (p.Y > cy ? 1 : 4) : (p.Y > cy ? 2 : 3);
        ApplyFont(c, p, v.Zoom);
        int sx = 0, sy = 0;
        v.WorldToScreen(p.X, p.Y, sx, sy);
        const double gap = 5 * v.Zoom;
        std::string label = ShortenBoxLabel(p.Name, [&](const std::string& s) {
            const int w = c.TextWidth(s);
            // Labels run from the port into the box, so a port on the left is measured against the
            // right edge and a port on the right against the left edge.
            return side == 1 || side == 4 ? Tr(w + sx + gap) <= k.R : Tr(sx - gap - w) >= k.L;
        });
        if (c.TextHeight(label) > k.B - k.T - 2)
            label.clear();
        p.draw(c, v, label, side, showPortNames);
    }
}

} // namespace

// `label` is the name as already shortened by the caller. The side code is stored in the port,
// which is why this routine is not const.
void eport::draw(DrawSurface& c, const CanvasView& v, const std::string& label, int sideCode,
                 bool showName) {
    SideCode = sideCode;
    const double u = v.Zoom;
    int sx = 0, sy = 0;
    v.WorldToScreen(X, Y, sx, sy);
    SavedState saved(c);
    ApplyFont(c, *this, u);
    c.BrushColor = colours::White;
    c.BrushClear = false;
    if (u > 2.0)
        c.PenWidth = 2;
    // The radius never drops below 4 pixels, so the port stays visible when zoomed out.
    const int r = std::max(Tr(5 * u), 4);
    c.BrushColor = Circuit.empty() ? colours::White : colours::Blue;
    c.Ellipse(sx - r, sy - r, sx + r, sy + r);
    static const std::string notDefined = base::LoadStr(0);
    // Drawn over the first circle, so a filter's lime hides the blue of a port with a circuit. The
    // comparison text is loaded at the first draw and kept for the rest of the run.
    if (FilterFile != notDefined || !FilterCircuit.empty()) {
        c.BrushColor = colours::Lime;
        c.Ellipse(sx - r, sy - r, sx + r, sy + r);
    }
    c.BrushColor = colours::White;
    if (HasTestGenerator) {
        const int penColor = c.PenColor, penWidth = c.PenWidth;
        c.PenColor = colours::Red;
        c.PenWidth = 2;
        c.BrushClear = true;
        // Points away from the box, with screen y growing downwards: side 2 gives 1 and -1, up and
        // to the right.
        const double dx = (sideCode == 2 || sideCode == 3) ? 1 : -1;
        const double dy = (sideCode == 3 || sideCode == 4) ? 1 : -1;
        const double ex = sx + dx * 15 * u, ey = sy + dy * 15 * u;
        // Moves the centre one radius further along the diagonal, 0.707 being about 1/√2, less a
        // pixel so that the lead meets the circle. For side 2 at (100, 100) and zoom 1 the lead
        // ends at (115, 85) and the centre is (121, 78).
        const double gx = Tr(ex + dx * 10 * u * 0.707 - dx);
        const double gy = Tr(ey + dy * 10 * u * 0.707 - dy);
        c.MoveTo(sx, sy);
        c.LineTo(Tr(ex), Tr(ey));
        c.Ellipse(Tr(gx - 10 * u), Tr(gy - 10 * u), Tr(gx + 10 * u), Tr(gy + 10 * u));
        // One period of a square wave inside the circle: up on the left half, down on the right.
        c.MoveTo(Tr(gx - 7 * u), Tr(gy));
        c.LineTo(Tr(gx - 5 * u + 1), Tr(gy));
        c.LineTo(Tr(gx - 5 * u + 1), Tr(gy - 5 * u));
        c.MoveTo(Tr(gx - 5 * u), Tr(gy - 5 * u));
        c.LineTo(Tr(gx), Tr(gy - 5 * u));
        c.MoveTo(Tr(gx - 1), Tr(gy - 5 * u));
        c.LineTo(Tr(gx), Tr(gy + 5 * u));
        c.LineTo(Tr(gx + 5 * u), Tr(gy + 5 * u));
        c.LineTo(Tr(gx + 5 * u), Tr(gy));
        c.LineTo(Tr(gx + 6 * u), Tr(gy));
        c.PenColor = penColor, c.PenWidth = penWidth;
        c.BrushClear = false;
    }
    if (showName) {
        const int w = c.TextWidth(label), h = c.TextHeight(label);
        // Places the label on the inner side of the port: to the right for sides 1 and 4, below
        // for sides 1 and 2.
        const int lx = sideCode == 1 || sideCode == 4 ? Tr(5 * u) : Tr(-w - 5 * u);
        const int ly = sideCode == 1 || sideCode == 2 ? Tr(2 * u) : Tr(-h - 2 * u);
        ClearText(c, sx + lx, sy + ly, label);
    }
}

void zon::draw(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
               bool showPortNames, bool showOrigin) {
    DrawBox(*this, c, v, false, showPorts, showName, showPortNames);
    // No mark for a locked zone, and none without a real size to place it by.
    if (!showOrigin || 5 * v.Zoom < 1 || Locked || RealSizeX == 0 || RealSizeY == 0)
        return;
    // The origin is given from the centre of the box in real units and scaled to its width. With
    // Width 200, RealSizeX 10 and OriginX 2 the mark lies 40 to the right of the centre.
    const int ox = X + Width / 2 + Tr(Width * OriginX / RealSizeX);
    const int oy = Y + Tr(Height * OriginY / RealSizeY) - Height / 2;
    int sx = 0, sy = 0;
    v.WorldToScreen(ox, oy, sx, sy);
    c.Ellipse(sx - 4, sy - 4, sx + 4, sy + 4);
    c.Ellipse(sx - 1, sy - 1, sx + 1, sy + 1);
}

void fenhet::draw(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
                  bool showPortNames) {
    DrawBox(*this, c, v, true, showPorts, showName, showPortNames);
}

void zon::drawFenheter(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
                       bool showPortNames) {
    for (fenhet& f : FunctionUnits)
        f.draw(c, v, showPorts, showName, showPortNames);
}

void kenhet::draw(DrawSurface& c, const CanvasView& v, bool showName) const {
    const double u = v.Zoom;
    SavedState saved(c);
    int sx = 0, sy = 0;
    v.WorldToScreen(X, Y, sx, sy);
    ApplyFont(c, *this, u);
    const int width = c.PenWidth;
    c.PenWidth = 2;
    c.MoveTo(Tr(sx - 5 * u), Tr(sy - 5 * u));
    c.LineTo(Tr(sx + 5 * u), Tr(sy + 5 * u));
    c.MoveTo(Tr(sx + 5 * u), Tr(sy - 5 * u));
    c.LineTo(Tr(sx - 5 * u), Tr(sy + 5 * u));
    c.PenWidth = width;
    const int brush = c.BrushColor;
    // The circle has radius 4 against the cross's reach of 5, so the arms stick out; it is filled
    // blue when the first wave parameter is not 0.
    if (WaveParams[0] != 0)
        c.BrushColor = colours::Blue;
    c.Ellipse(Tr(sx - 4 * u), Tr(sy - 4 * u), Tr(sx + 4 * u), Tr(sy + 4 * u));
    c.BrushColor = brush;
    if (showName)
        ClearText(c, Tr(sx + 5 * u), Tr(sy + 4 * u), Name);
}

void senhet::draw(DrawSurface& c, const CanvasView& v, int labelMode, const std::string& label,
                  bool showName, bool showNodes, bool showCouplingUnits) const {
    SavedState saved(c);
    ApplyFont(c, *this, v.Zoom);
    const int penColor = c.PenColor, penWidth = c.PenWidth;
    c.PenColor = LineColor;
    c.PenWidth = LineWidth;
    for (size_t i = 0; i < RoutePoints.size(); ++i) {
        int sx = 0, sy = 0;
        v.WorldToScreen(RoutePoints[i].X, RoutePoints[i].Y, sx, sy);
        if (i == 0)
            c.MoveTo(sx, sy);
        else
            c.LineTo(sx, sy);
    }
    // The cable's colour and width are for its route alone; the nodes below use the pen found on
    // entry.
    c.PenColor = penColor, c.PenWidth = penWidth;
    if (showName && RoutePoints.size() > 1) {
        int sx = 0, sy = 0;
        // The label hangs at the second route point, which is where drawSenheter measured it; the
        // two must use the same point.
        v.WorldToScreen(RoutePoints[1].X, RoutePoints[1].Y, sx, sy);
        ClearText(c, sx + 3, labelMode == 2 ? sy - c.TextHeight(label) - 3 : sy + 3, label);
    }
    if (5 * v.Zoom < 1)
        return;
    if (showNodes)
        for (size_t i = 1; i + 1 < RoutePoints.size(); ++i) {
            int sx = 0, sy = 0;
            v.WorldToScreen(RoutePoints[i].X, RoutePoints[i].Y, sx, sy);
            const int brush = c.BrushColor;
            if (WireCount > 1)
                c.BrushColor = colours::Blue;
            c.Ellipse(sx - 3, sy - 3, sx + 3, sy + 3);
            c.BrushColor = brush;
        }
    if (showCouplingUnits)
        for (const kenhet& k : CouplingUnits)
            k.draw(c, v, showName);
}

void zon::drawSenheter(DrawSurface& c, const CanvasView& v, bool showNames, bool showNodes,
                       bool showCouplingUnits) const {
    SavedState saved(c);
    const Corners k = ScreenBox(v, *this);
    for (const senhet& s : Cables) {
        // The font has to be set before the label is measured, as the text sizes below depend on
        // it.
        ApplyFont(c, s, v.Zoom);
        int mode = 1;
        std::string label;
        // A cable short of two route points has nowhere to put its label.
        if (s.RoutePoints.size() > 1) {
            int px = 0, py = 0;
            v.WorldToScreen(s.RoutePoints[1].X, s.RoutePoints[1].Y, px, py);
            label = s.Name;
            // The label goes below the point unless it would cross the zone's bottom edge: a
            // height of 12 at py = 190 reaches 205, so with the edge at 200 mode 2 puts it above.
            mode = c.TextHeight(label) + py + 3 > k.B ? 2 : 1;
            label = ShortenLineLabel(
                label, [&](const std::string& t) { return c.TextWidth(t) + px + 3 <= k.R; });
            if (c.TextHeight(label) > k.B - k.T - 2)
                label.clear();
        }
        s.draw(c, v, mode, label, showNames, showNodes, showCouplingUnits);
    }
}

void knut::draw(DrawSurface& c, const CanvasView& v, int labelMode, const std::string& label,
                bool showName) const {
    const double u = v.Zoom;
    int sx = 0, sy = 0;
    v.WorldToScreen(X, Y, sx, sy);
    SavedState saved(c);
    ApplyFont(c, *this, u);
    if (u > 2.0)
        c.PenWidth = 2;
    const int x1 = Tr(sx - 5 * u), x2 = Tr(sx + 5 * u), y1 = Tr(sy - 5 * u), y2 = Tr(sy + 5 * u);
    // Draws a square with both diagonals: left side, bottom, diagonal, top and the other diagonal
    // in one stroke, then the right side.
    c.MoveTo(x1, y1);
    c.LineTo(x1, y2);
    c.LineTo(x2, y2);
    c.LineTo(x1, y1);
    c.LineTo(x2, y1);
    c.LineTo(x1, y2);
    c.MoveTo(x2, y1);
    c.LineTo(x2, y2);
    if (showName)
        ClearText(c, Tr(sx + 5 * u),
                  labelMode == 2 ? Tr(sy - c.TextHeight(label) - 4 * u) : Tr(sy + 4 * u), label);
}

void zon::drawKnutar(DrawSurface& c, const CanvasView& v, bool showNames) const {
    const double u = v.Zoom;
    if (5 * u < 1)
        return;
    SavedState saved(c);
    const Corners k = ScreenBox(v, *this);
    for (const knut& j : Junctions) {
        ApplyFont(c, j, u);
        int sx = 0, sy = 0;
        v.WorldToScreen(j.X, j.Y, sx, sy);
        std::string label = j.Name;
        // Mode 1 writes the label below the junction and is taken when it ends above the zone's
        // bottom edge; otherwise mode 2 writes it above.
        const int mode = double(k.B) >= c.TextHeight(label) + sy + 4 * u ? 1 : 2;
        label = ShortenLineLabel(
            label, [&](const std::string& t) { return Tr(c.TextWidth(t) + sx + 5 * u) <= k.R; });
        if (c.TextHeight(label) > k.B - k.T - 2)
            label.clear();
        j.draw(c, v, mode, label, showNames);
    }
}

bool RenderCanvas(Project& project, DrawSurface& c, const DisplayOptions& show, int width,
                  int height, int grid, int background, bool testGeneratorMode) {
    const CanvasView& v = project.View;
    // Returns before anything is painted. The negated test also refuses a zoom that is not a
    // number, and the grid step must be positive even when the grid is hidden.
    if (grid <= 0 || !(v.Zoom > 0))
        return false;
    c.PenColor = colours::Black;
    c.PenWidth = 1;
    c.BrushColor = background;
    c.BrushClear = false;
    c.FillRect(0, 0, width, height);
    auto& zones = project.ZoneList;
    // What is drawn later covers what came before, so all zone frames are painted before any
    // function unit; a zone later in the list would otherwise paint over the units of an earlier
    // one.
    if (show.ShowZones)
        for (zon& z : zones)
            z.draw(c, v, show.ShowEports, show.ShowNames, show.ShowNames, show.ShowZoneOrigins);
    if (show.ShowFunctionUnits)
        for (zon& z : zones)
            z.drawFenheter(c, v, show.ShowEports, show.ShowNames, show.ShowNames);
    // Test generator mode hides the coupling units as well, because they are drawn as part of
    // their cables.
    if (show.ShowCables && !testGeneratorMode)
        for (const zon& z : zones)
            z.drawSenheter(c, v, show.ShowNames, show.ShowCableNodes, show.ShowCouplingUnits);
    if (show.ShowJunctions)
        for (const zon& z : zones)
            z.drawKnutar(c, v, show.ShowNames);
    if (show.ShowGrid) {
        const std::vector<int> xs = v.GridPoints(width, grid), ys = v.GridPoints(height, grid);
        for (int x : xs)
            for (int y : ys)
                c.SetPixel(x, y, colours::Black);
    }
    return true;
}

void ApplyFontToAll(Project& project, const CanvasFont& font) {
    // ScaleFont is not touched, so each label keeps its own choice of whether it follows the zoom.
    auto set = [&](LabelFont& f) {
        f.FontSize = font.Size;
        f.FontColor = font.Color;
        f.FontName = font.Name;
        f.Bold = font.Bold, f.Italic = font.Italic, f.Underline = font.Underline;
    };
    for (zon& z : project.ZoneList) {
        set(z);
        for (eport& p : z.Ports)
            set(p);
        for (fenhet& f : z.FunctionUnits) {
            set(f);
            for (eport& p : f.Ports)
                set(p);
        }
        for (senhet& s : z.Cables) {
            set(s);
            for (kenhet& k : s.CouplingUnits)
                set(k);
        }
        for (knut& j : z.Junctions)
            set(j);
    }
    // The project header gets the font as well, so it agrees with the labels just changed.
    project.Header.Font = font;
}
