/*
 * Lays out, draws and hit-tests a circuit diagram with horizontal wire lines and one vertical
 * element per wire or wire pair. ElementsOf computes the positions, and both Painter and HitTest
 * take them from there, so a drawn symbol and its clickable area share one layout. SizeOf supplies
 * the height from which element positions are measured upwards. The offsets of the symbols within
 * a cell are written out separately in the drawing and in the hit test and must be changed
 * together. Nothing is kept between calls.
 */
#include "excitation/equivalent/Diagram.h"

#include <algorithm>
#include <cmath>

namespace excitation {

namespace {

// A cell is split into seven steps of q = 9 pixels. The height must stay a multiple of 7, since
// the branches end 7·q above their lower line and would otherwise miss the line above. h is 31,
// rounded down.
constexpr int P = kCellWidth, H = kCellHeight, q = H / 7, h = H / 2;

int Trunc(double x) {
    return int(std::trunc(x));
}

// X is the centre column and Yb the height of the cell's middle above the bottom edge. S counts
// the extra cells that the upper lead crosses to reach its wire.
struct Element {
    int Row, Col, X, Yb, S;
    std::string Label;
};

// The branch elements in drawing order: wire to reference, neighbours, then
// the other pairs (the last wire's first); x shifted by `a`.
struct Layout {
    std::vector<Element> Own, Neighbours, Others;
};

Layout ElementsOf(int N, double a) {
    Layout l;
    // The lower end is on the reference line. Wire 1 of 3 has S = 2 because its lead passes the
    // lines of wires 3 and 2.
    for (int k = 1; k <= N; ++k)
        l.Own.push_back({k, k, Trunc((k - 0.5) * P + a), 2 * H, N - k, std::to_string(k)});
    // Stands in the same column as the own element of wire k + 1, directly above it, between lines
    // k and k + 1.
    for (int k = 1; k <= N - 1; ++k)
        l.Neighbours.push_back({k, k + 1, Trunc(a + (k + 0.5) * P), (N - k + 2) * H, 0,
                                std::to_string(k) + std::to_string(k + 1)});
    // The remaining pairs get a column each, right of the own elements. For N = 4 and a = 0 they
    // are 24, 14 and 13 at x = 135, 165 and 195.
    int x = Trunc(a + (N + 0.5) * P);
    for (int j = 1; j <= N - 1; ++j)
        for (int k = j + 2; k <= N; ++k) {
            const int row = N + 1 - k, col = N + 1 - j;
            l.Others.push_back(
                {row, col, x, (j + 2) * H, k - j - 1, std::to_string(row) + std::to_string(col)});
            x += P;
        }
    return l;
}

// An active Norton diagram keeps N columns free on the left for the current sources; with N = 3
// the impedances move 90 pixels right.
double Shift(const DiagramView& v) {
    return v.Norton && !v.Passive ? double(v.N * P) : 0.0;
}

// Generator and impedance of a branch share row and column, so the visible panel decides which of
// the two symbols is marked.
bool Selected(const DiagramView& v, const Element& e, bool generatorPanel) {
    return e.Row == v.SelRow && e.Col == v.SelCol &&
           (generatorPanel ? v.GeneratorPanel : v.ImpedancePanel);
}

// Holds references to the surface and the view, so it must not outlive either; PaintDiagram uses
// it as a temporary.
class Painter {
public:
    Painter(DrawSurface& s, const DiagramView& v) : s_(s), v_(v), size_(SizeOf(v)) {}

    // Does nothing when off and so relies on the pen already being black. Each marked symbol is
    // followed by Black() to restore that.
    void Red(bool on) {
        if (on) {
            s_.PenColor = colours::Red;
            s_.PenWidth = 2;
        }
    }
    void Black() {
        s_.PenColor = colours::Black;
        s_.PenWidth = 1;
    }
    void Line(int x1, int y1, int x2, int y2) {
        s_.MoveTo(x1, y1);
        s_.LineTo(x2, y2);
    }
    // The fill is put back afterwards because the generator circles and terminals are drawn with
    // the surface's own brush.
    void Dot(int x, int y) {
        const int brush = s_.BrushColor;
        s_.BrushColor = colours::Black;
        s_.Ellipse(x - 3, y - 3, x + 3, y + 3);
        s_.BrushColor = brush;
    }
    void Text(int x, int y, const std::string& t) {
        const bool clear = s_.BrushClear;
        s_.BrushClear = true;
        s_.TextOut(x, y, t);
        s_.BrushClear = clear;
    }
    void Name(int x, int y, const std::string& t) {
        if (v_.ShowNames)
            Text(x, y, t);
    }
    // Box outline between two heights, q div 2 either side of x.
    void Box(int x, int yLow, int yHigh) {
        s_.MoveTo(x - q / 2, yLow);
        s_.LineTo(x + q / 2, yLow);
        s_.LineTo(x + q / 2, yHigh);
        s_.LineTo(x - q / 2, yHigh);
        s_.LineTo(x - q / 2, yLow);
    }

    // Measured upwards from the lower line at y0 + h, the circle covers q to 3q and the box 4q to
    // 6q. HitTest repeats these ranges.
    void VoltageBranch(const Element& e) {
        const int x = e.X, y0 = size_.Hb - e.Yb;
        Red(Selected(v_, e, true));
        s_.Ellipse(x - q, y0 + h - 3 * q, x + q + 1, y0 + h - q);
        Black();
        Line(x, y0 + h, x, y0 + h - 4 * q);
        Red(Selected(v_, e, false));
        Box(x, y0 + h - 4 * q, y0 + h - 6 * q);
        Black();
        Line(x, y0 + h - 6 * q, x, y0 + h - 7 * q - e.S * H);
        Name(x + q / 2 + 2, y0 + h - 4 * q, "v" + e.Label);
        Name(x + q / 2 + 2, y0 + h - 6 * q, "z" + e.Label);
        Dot(x, y0 + h);
        Dot(x, y0 - h - e.S * H);
    }

    // The box covers 2q to 5q above the lower line, the range HitTest uses for impedances without
    // a voltage source.
    void ImpedanceBranch(const Element& e) {
        const int x = e.X, y0 = size_.Hb - e.Yb;
        Line(x, y0 + h, x, y0 + h - 2 * q);
        Red(Selected(v_, e, false));
        Box(x, y0 + h - 2 * q, y0 + h - 5 * q);
        Black();
        Line(x, y0 + h - 5 * q, x, y0 + h - 7 * q - e.S * H);
        Name(x + q / 2 + 2, y0 + h - 4 * q, "z" + e.Label);
        Dot(x, y0 + h);
        Dot(x, y0 - h - e.S * H);
    }

    void CurrentSource(const Element& e) {
        const int x = e.X, y0 = size_.Hb - e.Yb;
        // The circle is 3q wide and 3q high; the bar at 3.5q crosses its middle.
        const int left = Trunc(x - 1.5 * q + 1), right = Trunc(x + 1.5 * q + 1);
        Line(x, y0 + h, x, y0 + h - 2 * q - 1);
        Red(Selected(v_, e, true));
        s_.Ellipse(left, y0 + h - 5 * q, right, y0 + h - 2 * q);
        Black();
        const int bar = Trunc(y0 + h - 3.5 * q);
        Line(left, bar, right, bar);
        Line(x, y0 + h - 5 * q, x, y0 + h - 7 * q - e.S * H);
        Name(x + 2, y0 + h - 5 * q - 12, "i" + e.Label);
        Dot(x, y0 + h);
        Dot(x, y0 - h - e.S * H);
    }

    void Terminal(int y, const std::string& text) {
        const int W = size_.W;
        s_.Ellipse(W - P, y - 3, W - P + 6, y + 3);
        Text(W - P + 8, y - s_.TextHeight(text) / 2, text);
    }

    // Each wire line starts at the column of its own unshifted element, so the lines form a
    // staircase on the left and all end at W - P.
    void Lines() {
        const int W = size_.W, N = v_.N;
        for (int k = 1; k <= N; ++k) {
            const int y = Trunc((k - 0.5) * H);
            Line(Trunc((k - 0.5) * P), y, W - P, y);
            Terminal(y, std::to_string(k));
        }
        const int yr = Trunc((N + 0.5) * H);
        Line(P / 2, yr, W - P, yr);
        Terminal(yr, "Ref.");

        // The earth box is centred between the left lead at P / 2 and the terminals at W - P: W =
        // 180 gives xe = 82. HitTest computes the same centre and must follow changes here.
        const int xe = Trunc((W - 1.5 * P) * 0.5 + P / 2), ye = Trunc((N + 1.5) * H);
        const int left = Trunc(xe - 1.5 * q), right = Trunc(xe + 1.5 * q);
        s_.MoveTo(P / 2, ye - H);
        s_.LineTo(P / 2, ye);
        s_.LineTo(left, ye);
        Line(right, ye, W - P, ye);
        Terminal(ye, "Jord");
        Red(v_.ImpedancePanel && v_.SelRow == N + 1 && v_.SelCol == N + 1);
        s_.MoveTo(left, ye - q / 2);
        s_.LineTo(right, ye - q / 2);
        s_.LineTo(right, ye + q / 2);
        s_.LineTo(left, ye + q / 2);
        s_.LineTo(left, ye - q / 2 - 1);
        Black();
        const std::string name = "zjord";
        Name(xe - s_.TextWidth(name) / 2, ye - q / 2 - s_.TextHeight(name) - 2, name);
    }

    void Paint() {
        Black();
        const Layout l = ElementsOf(v_.N, Shift(v_));
        auto each = [&](auto draw) {
            for (const auto* group : {&l.Own, &l.Neighbours, &l.Others})
                for (const Element& e : *group)
                    draw(e);
        };
        if (!v_.Norton) {
            each([&](const Element& e) { v_.Passive ? ImpedanceBranch(e) : VoltageBranch(e); });
        } else {
            // The sources take the unshifted columns, while the impedances of the same wires are
            // drawn N columns further right.
            if (!v_.Passive)
                for (const Element& e : ElementsOf(v_.N, 0).Own)
                    CurrentSource(e);
            each([&](const Element& e) { ImpedanceBranch(e); });
        }
        Lines();
    }

private:
    DrawSurface& s_;
    const DiagramView& v_;
    DiagramSize size_;
};

bool InBand(int x, int center, double halfWidth, int y, int low, int high) {
    return center - halfWidth < x && x < center + halfWidth && low < y && y < high;
}

} // namespace

DiagramSize SizeOf(const DiagramView& v) {
    DiagramSize s;
    // The elements need N(N-1)/2 + 1 columns, and two more leave room for the terminals. N = 3
    // gives 6 columns or 180 pixels, and 270 for an active Norton diagram.
    s.W = P * (std::max(1, v.N * (v.N - 1) / 2) + 3) + (v.Norton && !v.Passive ? v.N * P : 0);
    s.Hb = (v.N + 2) * H;
    return s;
}

Placement PlaceDiagram(const DiagramSize& s, int areaWidth, int areaHeight, int hPosition,
                       int vPosition, int verticalBarWidth) {
    Placement p;
    p.HorizontalBar = s.W > areaWidth;
    p.VerticalBar = s.Hb > areaHeight;
    // Without a bar the position is forced to 50, which makes the scroll term zero and centres the
    // diagram.
    if (!p.HorizontalBar)
        hPosition = 50;
    if (!p.VerticalBar)
        vPosition = 50;
    // The extra travel lets the right edge clear the vertical bar. With W = 300, an area of 200, a
    // bar of 16 and position 100, Left is -50 - 132·50/100 = -116, so the diagram ends at 184.
    const int extra = p.VerticalBar ? 2 * verticalBarWidth : 0;
    p.Left = (areaWidth - s.W) / 2 - ((s.W - areaWidth) + extra) * (hPosition - 50) / 100;
    p.Top = (areaHeight - s.Hb) / 2 - (s.Hb - areaHeight) * (vPosition - 50) / 100;
    return p;
}

void PaintDiagram(DrawSurface& surface, const DiagramView& v) {
    Painter(surface, v).Paint();
}

// Takes x and y relative to the diagram's own corner, not the scrolled area. The first match wins,
// and the limits of each band are exclusive.
Hit HitTest(const DiagramView& v, int x, int y) {
    const DiagramSize size = SizeOf(v);
    const int N = v.N;
    const int xe = Trunc((size.W - 1.5 * P) * 0.5 + P / 2), ye = Trunc((N + 1.5) * H);
    if (InBand(x, xe, 1.5 * q, y, ye - q / 2, ye + q / 2))
        return {HitKind::Impedance, N + 1, N + 1};

    // fromTop and toTop are distances above the element's lower line, so the larger one comes
    // first.
    const auto first = [&](const std::vector<Element>& group, double halfWidth, int fromTop,
                           int toTop, HitKind kind) -> Hit {
        for (const Element& e : group) {
            const int y0 = size.Hb - e.Yb;
            if (InBand(x, e.X, halfWidth, y, y0 + h - fromTop, y0 + h - toTop))
                return {kind, e.Row, e.Col};
        }
        return {};
    };
    if (!v.Norton && !v.Passive) {
        const Layout l = ElementsOf(N, 0);
        // For N = 3 the lower line of wire 1 is at y = 220: its generator answers between 193 and
        // 211, its impedance between 166 and 184, both within 9 pixels of x = 15.
        for (const auto* group : {&l.Own, &l.Neighbours, &l.Others}) {
            if (Hit hit = first(*group, q, 3 * q, q, HitKind::VoltageGenerator);
                hit.Kind != HitKind::Nothing)
                return hit;
            if (Hit hit = first(*group, q, 6 * q, 4 * q, HitKind::Impedance);
                hit.Kind != HitKind::Nothing)
                return hit;
        }
        return {};
    }
    if (!v.Passive) {
        // The current sources are tested without the shift, exactly as Paint places them.
        if (Hit hit = first(ElementsOf(N, 0).Own, 1.5 * q, 5 * q, 2 * q, HitKind::CurrentGenerator);
            hit.Kind != HitKind::Nothing)
            return hit;
    }
    const Layout l = ElementsOf(N, Shift(v));
    for (const auto* group : {&l.Own, &l.Neighbours, &l.Others})
        if (Hit hit = first(*group, q, 5 * q, 2 * q, HitKind::Impedance);
            hit.Kind != HitKind::Nothing)
            return hit;
    return {};
}

// The earth impedance is recognised by row and column N + 1, the pair HitTest returns for it. A
// hit on nothing gives an empty text.
std::string SelectionText(const DiagramView& v, const Hit& hit) {
    const std::string prefix = "Markerat objekt: ";
    const std::string pair = "(" + std::to_string(hit.Row) + "," + std::to_string(hit.Col) + ")";
    switch (hit.Kind) {
    case HitKind::VoltageGenerator:
        return prefix + "V" + pair;
    case HitKind::CurrentGenerator:
        return prefix + "I" + pair;
    case HitKind::Impedance:
        return prefix + (hit.Row == v.N + 1 && hit.Col == v.N + 1 ? "Jordimpedans" : "Z" + pair);
    default:
        return {};
    }
}

} // namespace excitation
