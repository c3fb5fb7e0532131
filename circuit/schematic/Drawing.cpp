/*
 * Paints a whole schematic onto a drawing surface: background, components in line order, the
 * control points of a singly selected Y, then grid dots and the reference line. Each component's
 * grid ends are turned into pixels and passed to a routine for its direction, which builds the
 * symbol from multiples of one unit. While painting, the extremes of the drawn ends are gathered;
 * the last step turns them into flags for the sides where the drawing runs out of view, so it must
 * come after all components.
 */
#include "circuit/schematic/Drawing.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace schematic {
namespace {

// Holds references only, so surface, schematic and options must outlive it. Pen, brush and font
// live on the surface and carry over from call to call; the routines therefore leave the brush
// hollow and the pen black when done.
class Painter {
public:
    Painter(DrawSurface& s, const Schematic& c, const DrawOptions& o)
        : s_(s), c_(c), v_(c.view), o_(o), u_(c.view.Unit()) {}

    void Element(size_t i);
    void Mutual(size_t i);
    void ControlNodes(size_t i);
    Strips Finish();

private:
    int X(double x) const { return int(v_.PixelX(x)); }
    int Y(double y) const { return int(v_.PixelY(y)); }
    void Line(int x1, int y1, int x2, int y2) {
        s_.MoveTo(x1, y1);
        s_.LineTo(x2, y2);
    }
    void Hollow() { s_.BrushClear = true; }
    void Filled(int colour) {
        s_.BrushClear = false;
        s_.BrushColor = colour;
    }
    // Sets the font along with the pen, so a label written afterwards takes the look of the
    // selection without being told.
    void Pen(bool selected) {
        s_.PenColor = selected ? colours::Red : colours::Black;
        s_.PenWidth = selected ? 2 : 1;
        s_.Font.Color = s_.PenColor;
        s_.Font.Bold = selected;
    }
    // Puts the caller's pen back but leaves the brush hollow, whatever it was before. Dots stay
    // black on selected components too.
    void Dot(int x, int y) {
        const int pen = s_.PenColor, width = s_.PenWidth;
        s_.PenColor = colours::Black, s_.PenWidth = 1;
        Filled(colours::Black);
        s_.Ellipse(x - 2, y - 2, x + 3, y + 3);
        s_.PenColor = pen, s_.PenWidth = width;
        Hollow();
    }
    void Text(int x, int y, const std::string& t) {
        Hollow();
        s_.TextOut(x, y, t);
    }
    // Works in grid units; the change to pixels waits until Finish.
    void Widen(const Ends& e) {
        xmin_ = std::min({xmin_, e.x1, e.x2});
        xmax_ = std::max({xmax_, e.x1, e.x2});
        ymin_ = std::min({ymin_, e.y1, e.y2});
        ymax_ = std::max({ymax_, e.y1, e.y2});
    }
    // An empty result means no label, and callers skip the drawing then. The value index counts
    // only in Values mode.
    std::string Label(std::string_view line, int value) const {
        if (o_.text == TextMode::Names)
            return GetItemName(line);
        if (o_.text == TextMode::Values)
            return GetItemValue(line, value);
        return {};
    }
    void Horizontal(char c, std::string_view line, int px1, int px2, int py);
    void Vertical(char c, std::string_view line, int px, int py1, int py2);
    void Point(char c, std::string_view line, const Ends& e, bool selected);

    DrawSurface& s_;
    const Schematic& c_;
    const View& v_;
    const DrawOptions& o_;
    const int u_;
    // Start values that the first Widen replaces; Finish takes 32768 and -1 as a sign that nothing
    // was drawn.
    int xmin_ = 32768, xmax_ = -1, ymin_ = 32768, ymax_ = -1;
};

// Needs px1 to be the left end. Symbols are laid out for a length of 10 units: with u = 4 and px1
// = 100 the resistor body spans 108 to 132, and the second lead runs on to px2.
void Painter::Horizontal(char c, std::string_view line, int px1, int px2, int py) {
    const int u = u_;
    const int h = s_.TextHeight("R");
    // Leaves room for symbols that reach 2 units above the wire. R and L reach only one unit and
    // set a lower top themselves.
    int top = py - 2 * u - h + 1;
    int value = 0;
    auto plus = [&] { Text(px1 + 7 * u + 2, py - h, "+"); };
    switch (c) {
    case 'R':
        Line(px1, py, px1 + 2 * u, py);
        s_.Rectangle(px1 + 2 * u, py - u, px1 + 8 * u, py + u);
        Line(px1 + 8 * u, py, px2, py);
        top = py - u - h - 1;
        break;
    case 'L':
        Line(px1, py, px1 + 2 * u, py);
        // Three arcs side by side, each overlapping the last by a pixel so that no gap shows: with
        // u = 4 and px1 = 100 they span 107 to 116, 115 to 124 and 123 to 132.
        for (int k = 0; k < 3; ++k) {
            const int l = px1 + (2 + 2 * k) * u - 1, r = px1 + (4 + 2 * k) * u;
            s_.Arc(l, py - u, r, py + u, r, py + 1, l, py + 1);
        }
        Line(px1 + 8 * u, py, px2, py);
        top = py - u - h - 1;
        break;
    case 'C':
        Line(px1, py, px1 + 4 * u, py);
        Line(px1 + 4 * u, py - 2 * u, px1 + 4 * u, py + 2 * u + 1);
        Line(px1 + 6 * u, py - 2 * u, px1 + 6 * u, py + 2 * u + 1);
        Line(px1 + 6 * u, py, px2, py);
        break;
    case 'D': {
        const int w = u + 1;
        // Field 11 turns the triangle: "0" points it to the right, anything else to the left. The
        // bar stands at the apex in both cases.
        const bool forward = GetField(line, 11) == "0";
        const int base = forward ? px1 + 4 * u : px1 + 6 * u,
                  apex = forward ? px1 + 6 * u : px1 + 4 * u;
        Line(px1, py, px1 + 4 * u, py);
        s_.Polygon({{base, py - w}, {base, py + w}, {apex, py}});
        Line(apex, py - w, apex, py + w);
        Line(px1 + 6 * u, py, px2, py);
        // The hook changes both side and edge with the direction, so the reversed symbol is the
        // forward one given a half turn, not its mirror image.
        if (GetField(line, 12) == "1") {
            if (forward)
                Line(px1 + 6 * u, py - w, px1 + 5 * u, py - w);
            else
                Line(px1 + 4 * u, py + w, px1 + 5 * u, py + w);
        }
        break;
    }
    case 'S':
        Line(px1, py, px1 + 3 * u, py);
        Line(px1 + 3 * u, py, px2 - 3 * u, py - u - 1);
        Line(px2 - 3 * u, py, px2, py);
        for (const int x : {px1 + 3 * u, px2 - 3 * u})
            s_.Ellipse(x - 2, py - 2, x + 3, py + 3);
        break;
    case 'Y':
        Line(px1, py, px1 + 3 * u, py);
        s_.Polygon({{px1 + 3 * u, py},
                    {px1 + 5 * u, py - 2 * u},
                    {px1 + 7 * u, py},
                    {px1 + 5 * u, py + 2 * u}});
        Line(px1 + 7 * u, py, px2, py);
        plus();
        value = 5;
        break;
    case 'V':
        s_.Ellipse(px1 + 3 * u, py - 2 * u, px1 + 7 * u, py + 2 * u);
        Line(px1, py, px2, py);
        plus();
        value = 1;
        break;
    case 'I':
        Line(px1, py, px2, py);
        // The white disc must come after the wire to hide it inside the circle, and before the
        // crossbar, which it would cover. V keeps its wire visible and so needs no fill.
        Filled(colours::White);
        s_.Ellipse(px1 + 3 * u, py - 2 * u, px1 + 7 * u, py + 2 * u);
        Hollow();
        Line(px1 + 5 * u, py - 2 * u, px1 + 5 * u, py + 2 * u);
        plus();
        value = 1;
        break;
    // A letter without a symbol leaves here, before the label; Element still draws its end dots.
    default:
        return;
    }
    if (const std::string t = Label(line, value); !t.empty())
        Text((px1 + px2 - s_.TextWidth(t)) / 2, top, t);
}

void Painter::Vertical(char c, std::string_view line, int px, int py1, int py2) {
    const int u = u_;
    int left = px + 2 * u + 3;
    int value = 0;
    auto plus = [&] {
        Text(px - s_.TextWidth("+") - 3, py2 + 3 * u - s_.TextHeight("+") + 1, "+");
    };
    switch (c) {
    case 'R':
        Line(px, py1, px, py1 - 2 * u);
        s_.Rectangle(px - u, py1 - 8 * u, px + u + 1, py1 - 2 * u + 1);
        Line(px, py1 - 8 * u, px, py2);
        left = px + u + 3;
        break;
    case 'L':
        Line(px, py1, px, py1 - 2 * u);
        for (int k = 0; k < 3; ++k) {
            // Counts down from the top arc: with u = 4 and py1 = 140 the arcs span 108 to 117, 116
            // to 125 and 124 to 133, again with a pixel shared.
            const int t = py1 - (8 - 2 * k) * u, b = py1 - (6 - 2 * k) * u + 1;
            s_.Arc(px - u + 1, t, px + u + 1, b, px + 1, b, px + 1, t);
        }
        Line(px, py1 - 8 * u, px, py2);
        left = px + u + 3;
        break;
    case 'C':
        Line(px, py1, px, py1 - 4 * u);
        Line(px - 2 * u, py1 - 4 * u, px + 2 * u + 1, py1 - 4 * u);
        Line(px - 2 * u, py1 - 6 * u, px + 2 * u + 1, py1 - 6 * u);
        Line(px, py1 - 6 * u, px, py2);
        break;
    case 'D': {
        const int w = u + 1;
        const bool forward = GetField(line, 11) == "0";
        const int base = forward ? py1 - 4 * u : py1 - 6 * u,
                  apex = forward ? py1 - 6 * u : py1 - 4 * u;
        Line(px, py1, px, py1 - 4 * u);
        s_.Polygon({{px - w, base}, {px + w, base}, {px, apex}});
        Line(px - w, apex, px + w, apex);
        Line(px, py1 - 6 * u, px, py2);
        // As in the horizontal symbol, the hook swaps sides with the direction, which amounts to a
        // half turn.
        if (GetField(line, 12) == "1") {
            if (forward)
                Line(px - w, py1 - 6 * u, px - w, py1 - 5 * u);
            else
                Line(px + w, py1 - 4 * u, px + w, py1 - 5 * u);
        }
        break;
    }
    case 'S':
        Line(px, py1, px, py1 - 3 * u);
        Line(px, py1 - 3 * u, px + u + 1, py2 + 3 * u);
        Line(px, py2 + 3 * u, px, py2);
        for (const int y : {py1 - 3 * u, py2 + 3 * u})
            s_.Ellipse(px - 2, y - 2, px + 3, y + 3);
        break;
    case 'Y':
        Line(px, py2, px, py2 + 3 * u);
        s_.Polygon({{px, py2 + 3 * u},
                    {px + 2 * u, py2 + 5 * u},
                    {px, py1 - 3 * u},
                    {px - 2 * u, py2 + 5 * u}});
        Line(px, py1 - 3 * u, px, py1);
        plus();
        value = 5;
        break;
    case 'V':
        s_.Ellipse(px - 2 * u, py2 + 3 * u, px + 2 * u + 1, py2 + 7 * u);
        Line(px, py1, px, py2);
        plus();
        value = 1;
        break;
    case 'I':
        Line(px, py1, px, py2);
        Filled(colours::White);
        s_.Ellipse(px - 2 * u, py2 + 3 * u, px + 2 * u + 1, py2 + 7 * u);
        Hollow();
        Line(px - 2 * u, py2 + 5 * u, px + 2 * u, py2 + 5 * u);
        plus();
        value = 1;
        break;
    default:
        return;
    }
    if (const std::string t = Label(line, value); !t.empty())
        Text(left, (py1 + py2 - s_.TextHeight(t)) / 2, t);
}

void Painter::Point(char c, std::string_view line, const Ends& e, bool selected) {
    const int px = X(e.x1), py = Y(e.y1);
    s_.PenColor = colours::Black, s_.PenWidth = 1;
    // Selection wins over the colour of the letter.
    Filled(selected   ? colours::Red
           : c == 'A' ? colours::Blue
           : c == 'B' ? colours::Lime
                      : colour::Yellow);
    s_.Ellipse(px - 5, py - 5, px + 6, py + 6);
    Hollow();
    // Points have no label in Values mode, only in Names mode.
    if (o_.text == TextMode::Names) {
        Pen(selected);
        const std::string t = GetItemName(line);
        Text(px + u_, py - u_ - s_.TextHeight(t) - 1, t);
    }
}

void Painter::Element(size_t i) {
    const std::string_view line = TrimLine(c_.Lines()[i]);
    const char c = Letter(line);
    if (c == 'M' || !IsComponentLetter(c))
        return;
    const Ends e = GetItemEnds(line);
    // Ends of -1 are taken as a line without a position. Leaving before Widen keeps them from
    // pulling the minimum to -1 and raising a false edge flag.
    if (e.x1 == -1 && e.x2 == -1 && e.y1 == -1)
        return;
    // The selection list may be shorter than the lines; what lies beyond its end counts as not
    // selected.
    const bool selected = i < c_.selected.size() && c_.selected[i];
    Widen(e);
    Hollow();
    if (IsPointLetter(c)) {
        Point(c, line, e, selected);
        Pen(false);
        return;
    }
    Pen(selected);
    const int px1 = X(e.x1), py1 = Y(e.y1), px2 = X(e.x2), py2 = Y(e.y2);
    // Only an X may run at a slant. Any other component that is neither level nor upright, or has
    // no length, shows just its two dots.
    if (c == 'X')
        Line(px1, py1, px2, py2);
    else if (e.y1 == e.y2 && e.x1 != e.x2)
        Horizontal(c, line, std::min(px1, px2), std::max(px1, px2), py1);
    else if (e.x1 == e.x2 && e.y1 != e.y2)
        Vertical(c, line, px1, std::max(py1, py2), std::min(py1, py2));
    Dot(px1, py1);
    Dot(px2, py2);
    Pen(false);
}

// Marks the second pair of grid points of a Y line, fields 6 to 9, with red circles and puts "+"
// at the latter. One unreadable coordinate drops both marks.
void Painter::ControlNodes(size_t i) {
    const std::string_view line = c_.Lines()[i];
    const std::optional<int> x3 = base::ParseInt(GetField(line, 6)),
                             y3 = base::ParseInt(GetField(line, 7));
    const std::optional<int> x4 = base::ParseInt(GetField(line, 8)),
                             y4 = base::ParseInt(GetField(line, 9));
    if (!x3 || !y3 || !x4 || !y4)
        return;
    Pen(true);
    Hollow();
    for (const auto& [x, y] : {std::pair{X(*x3), Y(*y3)}, std::pair{X(*x4), Y(*y4)}})
        s_.Ellipse(x - 5, y - 5, x + 6, y + 6);
    Text(X(*x4) + 5, Y(*y4) - s_.TextHeight("+") - 2, "+");
    Pen(false);
}

void Painter::Mutual(size_t i) {
    const std::string_view line = c_.Lines()[i];
    const auto [na, nb] = GetMutualInductorNames(line);
    // Searches the whole circuit, so the last of several equal names wins. An empty name matches
    // nothing, and if either inductor is not found the coupling is not drawn.
    auto last = [&](const std::string& name) -> int {
        int found = -1;
        for (size_t k = 0; k < c_.Size(); ++k)
            if (!name.empty() && GetItemName(c_.Lines()[k]) == name)
                found = int(k);
        return found;
    };
    const int ia = last(na), ib = last(nb);
    if (ia < 0 || ib < 0)
        return;
    const Ends ea = GetItemEnds(c_.Lines()[size_t(ia)]), eb = GetItemEnds(c_.Lines()[size_t(ib)]);
    // Halving as a double keeps half grid steps: ends at 3 and 4 give 3.5.
    int a = X((ea.x1 + ea.x2) / 2.0), r = Y((ea.y1 + ea.y2) / 2.0);
    int b = X((eb.x1 + eb.x2) / 2.0), s = Y((eb.y1 + eb.y2) / 2.0);
    const int u = u_;
    // Moves the line's ends off the coils, towards each other. With u = 4, upright coils at 100
    // and 200 give 108 and 196. Two at 100 both go to 108, since the second test sees the shifted
    // a; the line then stays beside them.
    if (ea.x1 == ea.x2)
        a += b >= a ? 2 * u : -u;
    if (eb.x1 == eb.x2)
        b += a >= b ? 2 * u : -u;
    if (ea.y1 == ea.y2)
        r += r >= s ? -2 * u : u;
    if (eb.y1 == eb.y2)
        s += s >= r ? -2 * u : u;
    const bool selected = i < c_.selected.size() && c_.selected[i];
    Pen(selected);
    s_.PenDotted = true;
    Line(a, r, b, s);
    // Pen does not touch the dotted flag, so it has to be cleared here or later lines would be
    // dotted as well.
    s_.PenDotted = false;
    const std::string t = o_.text == TextMode::Names    ? GetItemName(line)
                          : o_.text == TextMode::Values ? GetItemValue(line, -2)
                                                        : std::string();
    if (!t.empty()) {
        const int h = s_.TextHeight(t);
        int left = (a + b) / 2 + 2, top;
        // Keeps the label off the line, with pixel y growing downward. A line rising to the right
        // gets it below the middle, a falling or level one above it, and an upright one beside it.
        if ((s < r && a < b) || (r < s && b < a))
            top = (r + s) / 2;
        else if (a == b)
            left += 2, top = (r + s) / 2 - h / 2;
        else
            top = (r + s) / 2 - h;
        Text(left, top, t);
    }
    Pen(false);
    // One dot beside each inductor, 6 pixels off an end, tells which ends belong together.
    for (const Ends& e : {ea, eb})
        Dot(X(e.x1) + 6, e.x1 == e.x2 ? Y(e.y2) + 6 : Y(e.y1) - 6);
}

Strips Painter::Finish() {
    const int W = v_.width, H = v_.height, m = v_.Margin(), p = v_.pitch;
    // A pitch of 0 would divide by zero below. The ranges follow the scroll position, so only dots
    // in or near the window are set: width 400, margin 20, pitch 20 and no scroll give columns -1
    // to 19.
    if (o_.grid && p > 0) {
        for (int j = (v_.scrollX - m) / p; j <= (W - 2 * m + v_.scrollX) / p + 1; ++j)
            for (int i = v_.scrollY / p; i <= (H - m + v_.scrollY) / p; ++i)
                s_.SetPixel(X(j), Y(i), colours::Black);
    }
    Strips strips;
    strips.right = xmax_ >= 0 && X(xmax_) > W;
    strips.left = xmin_ != 32768 && X(xmin_) < 0;
    // The top is tested with the largest y and the bottom with the smallest, which fits a grid y
    // that grows upward.
    strips.top = ymax_ >= 0 && Y(ymax_) < 0;
    strips.bottom = ymin_ != 32768 && Y(ymin_) > H;
    const int y0 = Y(0);
    s_.PenColor = colour::Navy, s_.PenWidth = 2;
    Line(0, y0, W, y0);
    // The caption changes size, weight and colour; restoring the copy brings back the size that
    // the labels use.
    const SurfaceFont font = s_.Font;
    s_.Font.Color = colour::Navy, s_.Font.Bold = true, s_.Font.Size = 8;
    Text(10, y0 - (s_.TextHeight("R") + 2), base::LoadStr(o_.referencePlane ? 129 : 475));
    s_.Font = font;
    s_.Font.Color = colours::Black, s_.Font.Bold = false;
    s_.PenColor = colours::Black, s_.PenWidth = 1;
    return strips;
}

} // namespace

// The font is set before anything is painted because label positions are measured with it; a pitch
// of 60 gives size 8. Later lines paint over earlier ones.
Strips DrawSchematic(DrawSurface& s, const Schematic& c, const DrawOptions& options) {
    s.BrushClear = false;
    s.BrushColor = colours::White;
    s.FillRect(0, 0, c.view.width, c.view.height);
    s.Font.Name = "Arial";
    s.Font.Size = c.view.pitch / 10 + 2;
    Painter p(s, c, options);
    for (size_t i = 0; i < c.Size(); ++i) {
        if (Letter(c.Lines()[i]) == 'M')
            p.Mutual(i);
        else
            p.Element(i);
    }
    // Control points appear only while a Y is the sole selection, which keeps them from crowding
    // the drawing.
    if (const int one = c.SingleSelected(); one >= 0 && Letter(c.Lines()[size_t(one)]) == 'Y')
        p.ControlNodes(size_t(one));
    return p.Finish();
}

} // namespace schematic
