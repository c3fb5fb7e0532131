/*
 * Turns a circuit's text lines into a schematic scaled to fit a picture. DrawCircuit first parses
 * the lines and collects the extent of their grid coordinates, so a bad coordinate ends the work
 * before anything is drawn. The extent fixes a Frame, the mapping from grid to pixels that Painter
 * uses for its strokes. DrawElement then draws the elements in line order, and the node dots
 * follow in a second pass. All of them share the surface's pen position and brush, so the call
 * order decides what covers what.
 */
#include "model/CircuitPicture.h"

#include "platform/base/Fields.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The test for 0 is needed because strchr also finds the terminating null, which would make an
// empty line's Type count as an element.
bool TwoEnded(char c) {
    return c != 0 && std::strchr("RLCVIYDSX", c) != nullptr;
}
bool Node(char c) {
    return c == 'A' || c == 'B' || c == 'J';
}

// Grid to pixel: grid y grows upwards, pixel y downwards.
struct Frame {
    // X0 and Y0 are the grid coordinates of the picture's top left corner, S the pixels per grid
    // unit.
    double X0 = 0, Y0 = 0, S = 1;
    SurfacePoint operator()(double gx, double gy) const {
        return {Pixel((gx - X0) * S), Pixel((Y0 - gy) * S)};
    }
    // Far outside any picture, but with room for a dot's box around it.
    static int Pixel(double v) { return int(std::lround(std::clamp(v, -1e7, 1e7))); }
};

class Painter {
public:
    Painter(DrawSurface& s, const Frame& f) : s_(s), f_(f) {}

    SurfacePoint P(double gx, double gy) const { return f_(gx, gy); }
    void Line(SurfacePoint a, SurfacePoint b) {
        s_.MoveTo(a.X, a.Y);
        s_.LineTo(b.X, b.Y);
    }
    void Line(double ax, double ay, double bx, double by) { Line(P(ax, ay), P(bx, by)); }
    // A d-pixel dot: the box runs from p - (d - 1)/2 to p + (d + 1)/2.
    void Dot(SurfacePoint p, int d, int brush) {
        s_.BrushColor = brush;
        s_.Ellipse(p.X - (d - 1) / 2, p.Y - (d - 1) / 2, p.X + (d + 1) / 2, p.Y + (d + 1) / 2);
    }
    // A black 5-pixel end dot; the brush is white again after it.
    void EndDot(SurfacePoint p) {
        Dot(p, 5, colours::Black);
        s_.BrushColor = colours::White;
    }
    void EndDots(SurfacePoint a, SurfacePoint b) {
        EndDot(a);
        EndDot(b);
    }
    // Move to a, end dot, line to b, end dot.
    void Wire(SurfacePoint a, SurfacePoint b) {
        // The start is set before the dot, so the line depends on Ellipse leaving the pen position
        // alone.
        s_.MoveTo(a.X, a.Y);
        EndDot(a);
        s_.LineTo(b.X, b.Y);
        EndDot(b);
    }
    static void Order(int& a, int& b) {
        if (a > b)
            std::swap(a, b);
    }
    void Rect(double ax, double ay, double bx, double by) {
        SurfacePoint a = P(ax, ay), b = P(bx, by);
        Order(a.X, b.X);
        Order(a.Y, b.Y);
        s_.Rectangle(a.X, a.Y, b.X, b.Y);
    }
    void Circle(double mx, double my, double r) { Rect2(P(mx - r, my + r), P(mx + r, my - r)); }
    void Rect2(SurfacePoint a, SurfacePoint b) {
        Order(a.X, b.X);
        Order(a.Y, b.Y);
        s_.Ellipse(a.X, a.Y, b.X, b.Y);
    }
    // The arc in the box (a, b) from the ray through `from` to the ray through `to`.
    void Arc(SurfacePoint a, SurfacePoint b, SurfacePoint from, SurfacePoint to) {
        // Just the box corners are sorted; swapping `from` and `to` as well would draw the other
        // part of the ellipse.
        Order(a.X, b.X);
        Order(a.Y, b.Y);
        s_.Arc(a.X, a.Y, b.X, b.Y, from.X, from.Y, to.X, to.Y);
    }

    DrawSurface& s_;
    const Frame& f_;
};

void DrawElement(Painter& d, const CircuitPictureLine& e, std::string_view line) {
    DrawSurface& s = d.s_;
    const double x1 = e.X1, y1 = e.Y1, x2 = e.X2, y2 = e.Y2;
    const double mx = x1 + (x2 - x1) / 2, my = y1 + (y2 - y1) / 2;
    // Both are false for a slanted element, for which L, C, D and S leave just the end dots; both
    // are true when the ends coincide.
    const bool vertical = e.X1 == e.X2, horizontal = e.Y1 == e.Y2;
    const SurfacePoint p1 = d.P(x1, y1), p2 = d.P(x2, y2);
    switch (e.Type) {
    case 'R':
        d.Wire(p1, p2);
        s.BrushColor = colours::White;
        if (vertical)
            d.Rect(x1 - 0.1, y1 + 0.2, x1 + 0.1, y2 - 0.2);
        else
            d.Rect(x1 + 0.2, y1 + 0.1, x2 - 0.2, y2 - 0.1);
        break;
    case 'L':
        d.EndDots(p1, p2);
        if (vertical) {
            SurfacePoint up = d.P(x1, y1 + 0.2);
            --up.Y;
            d.Line(p1, up);
            d.Line(p2, d.P(x1, y2 - 0.2));
            // Both arcs go from their lower to their upper end, which makes the two humps bulge to
            // the same side.
            d.Arc(d.P(x1 - 0.1, y1 + 0.2), d.P(x1 + 0.1, my), d.P(x1, y1 + 0.2), d.P(x1, my));
            d.Arc(d.P(x1 - 0.1, my), d.P(x1 + 0.1, y2 - 0.2), d.P(x1, my), d.P(x1, y2 - 0.2));
        }
        if (horizontal) {
            d.Line(p1, d.P(x1 + 0.2, y1));
            d.Line(d.P(x2 - 0.2, y1), p2);
            SurfacePoint from = d.P(mx, y1), to = d.P(x1 + 0.2, y1);
            ++from.Y, ++to.Y;
            d.Arc(d.P(x1 + 0.2, y1 + 0.1), d.P(mx, y1 - 0.1), from, to);
            d.Arc(d.P(mx, y1 + 0.1), d.P(x2 - 0.2, y1 - 0.1), d.P(x2 - 0.2, y1), d.P(mx, y1));
        }
        break;
    case 'C':
    case 'D':
        d.EndDots(p1, p2);
        if (vertical) {
            d.Line(p1, d.P(x1, my - 0.1));
            d.Line(p2, d.P(x1, my + 0.1));
            d.Line(x1 - 0.2, my - 0.1, x1 + 0.2, my - 0.1);
            d.Line(x1 - 0.2, my + 0.1, x1 + 0.2, my + 0.1);
        }
        if (horizontal) {
            d.Line(p1, d.P(mx - 0.1, y1));
            d.Line(d.P(mx + 0.1, y1), p2);
            d.Line(mx - 0.1, y1 - 0.2, mx - 0.1, y1 + 0.2);
            d.Line(mx + 0.1, y1 - 0.2, mx + 0.1, y1 + 0.2);
        }
        if (e.Type == 'D') {
            // "0" points the triangle towards the larger coordinate.
            const bool up = base::TrimBlanks(base::BlankSeparatedField(line, 11)) == "0";
            // The offset of the triangle's wide side from the middle; the tip lies at the opposite
            // offset. For a vertical diode from y 0 to 1 with "0", the sides start at 0.4 and meet
            // at 0.6.
            const double base = up ? -0.1 : 0.1;
            if (vertical) {
                d.Line(x1 - 0.2, my + base, x1, my - base);
                d.Line(x1 + 0.2, my + base, x1, my - base);
            }
            if (horizontal) {
                d.Line(mx + base, y1 - 0.2, mx - base, y1);
                d.Line(mx + base, y1 + 0.2, mx - base, y1);
            }
        }
        break;
    case 'S':
        d.EndDots(p1, p2);
        if (vertical) {
            d.Line(p1, d.P(x1, my - 0.2));
            d.Line(p2, d.P(x1, my + 0.2));
            // The leads come before the white dots, which cover their ends. The blade ends 0.2
            // beside the second contact, so the switch is shown open.
            d.Dot(d.P(x1, my - 0.2), 5, colours::White);
            d.Line(x1, my - 0.2, x1 + 0.2, my + 0.2);
            d.Dot(d.P(x1, my + 0.2), 5, colours::White);
        }
        if (horizontal) {
            d.Line(p1, d.P(mx - 0.2, y1));
            d.Line(d.P(mx + 0.2, y1), p2);
            d.Dot(d.P(mx - 0.2, y1), 5, colours::White);
            d.Line(mx - 0.2, y1, mx + 0.2, y1 + 0.2);
            d.Dot(d.P(mx + 0.2, y1), 5, colours::White);
        }
        break;
    case 'V':
        d.Circle(mx, my, 0.2);
        d.Wire(p1, p2);
        break;
    case 'I':
        d.Wire(p1, p2);
        d.Circle(mx, my, 0.2);
        if (vertical)
            d.Line(mx - 0.2, my, mx + 0.2, my);
        if (horizontal)
            d.Line(mx, my + 0.2, mx, my - 0.2);
        break;
    case 'Y': {
        // The diamond takes the middle third: for ends at y 0 and 3 its tips are at 1 and 2.
        const double q1x = x1 + (x2 - x1) / 3, q1y = y1 + (y2 - y1) / 3;
        const double q2x = x2 - (x2 - x1) / 3, q2y = y2 - (y2 - y1) / 3;
        d.EndDots(p1, p2);
        d.Line(p1, d.P(q1x, q1y));
        d.Line(p2, d.P(q2x, q2y));
        const auto diamond = [&](std::initializer_list<SurfacePoint> corners) {
            const SurfacePoint q2 = d.P(q2x, q2y);
            s.MoveTo(q2.X, q2.Y);
            for (const SurfacePoint& c : corners)
                s.LineTo(c.X, c.Y);
        };
        if (vertical)
            diamond({d.P(mx - 0.156, my), d.P(mx, q1y), d.P(mx + 0.156, my), d.P(mx, q2y)});
        if (horizontal)
            diamond({d.P(mx, my - 0.156), d.P(q1x, my), d.P(mx, my + 0.156), d.P(q2x, my)});
        break;
    }
    case 'X':
        d.Wire(p1, p2);
        break;
    default:
        break;
    }
}

} // namespace

// The first character alone decides the type, so "R1 0 0 0 2" gives R with ends (0, 0) and (0, 2).
// An empty line or an unlisted letter succeeds with zero coordinates, so such lines do not stop
// the picture.
std::optional<CircuitPictureLine> ParseCircuitLine(std::string_view line) {
    CircuitPictureLine e;
    if (line.empty())
        return e;
    e.Type = line.front();
    const int fields = TwoEnded(e.Type) ? 4 : Node(e.Type) ? 2 : 0;
    int* const out[] = {&e.X1, &e.Y1, &e.X2, &e.Y2};
    for (int k = 0; k < fields; ++k) {
        const std::optional<int> v = base::ParseInt(base::BlankSeparatedField(line, k + 2));
        if (!v)
            return std::nullopt;
        *out[k] = *v;
    }
    return e;
}

void DrawCircuit(DrawSurface& s, const std::vector<std::string>& lines, int width, int height,
                 bool refPlaneLabel) {
    if (lines.empty() || (lines.size() == 2 && lines[0] == "E"))
        return;
    size_t start = 0;
    while (start + 1 < lines.size() && base::TrimBlanks(lines[start]).starts_with('*'))
        ++start;
    if (width < 1 || height < 1)
        return;
    std::vector<std::pair<CircuitPictureLine, std::string_view>> parsed;
    // The limits start reversed: if no element or node widens them, xmax < xmin still holds after
    // the loop and nothing is drawn.
    double xmin = 1e37, ymin = 1e37, xmax = -1e37, ymax = -1e37;
    const auto widen = [&](double x, double y) {
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    };
    for (size_t i = start; i < lines.size(); ++i) {
        const std::string_view t = base::TrimBlanks(lines[i]);
        const std::optional<CircuitPictureLine> e = ParseCircuitLine(t);
        if (!e)
            return;
        if (TwoEnded(e->Type))
            widen(e->X1, e->Y1), widen(e->X2, e->Y2);
        else if (Node(e->Type))
            widen(e->X1, e->Y1);
        parsed.emplace_back(*e, t);
    }
    if (xmax < xmin || ymax < ymin)
        return;
    // The quarter unit on both sides gives a circuit on a single grid column some width, so the
    // scale's divisor stays positive.
    xmin -= 0.25, xmax += 0.25, ymax += 0.25;
    ymin = 0; // the reference line is always in view
    if (xmin == xmax)
        xmin -= 1, xmax += 1;
    if (ymin == ymax)
        ymin -= 1, ymax += 1;
    if (ymin < 0)
        ymin = 0;
    // Reached by a circuit wholly below the reference line: with its highest y at -2, ymax is
    // -1.75 here and becomes 1.
    if (ymax <= ymin)
        ymax = ymin + 1;
    Frame f;
    // The smaller scale makes both directions fit with room to spare. A resistor from (0, 0) to
    // (0, 1) in a 200 x 140 picture has an extent of 0.5 by 1.25, so S = min(363.6, 80) = 80, X0 =
    // -1.25, Y0 = 1.4 and the resistor stands at pixel x 100.
    f.S = std::min(width / (xmax - xmin) / 1.1, height / (ymax - ymin) / 1.4);
    f.X0 = xmin + (xmax - xmin) / 2 - width / (2 * f.S);
    // Centred, then lifted 8 pixels.
    f.Y0 = ymin + (ymax - ymin) / 2 + height / (2 * f.S) - 8 / f.S;

    s.PenColor = colours::Black;
    s.PenWidth = 2;
    const int ground = Frame::Pixel(f.Y0 * f.S);
    s.MoveTo(0, ground);
    s.LineTo(width, ground);
    s.PenWidth = 1;
    const bool swedish = base::SwedishUI;
    const std::string label = refPlaneLabel ? (swedish ? "Referensplan" : "Reference plane")
                                            : (swedish ? "Referens" : "Reference");
    const bool clear = s.BrushClear;
    s.BrushClear = true; // the label must not hide the line
    s.TextOut(2, ground + 14 - s.TextHeight("Ref"), label);
    s.BrushClear = clear;

    Painter d(s, f);
    for (const auto& [e, line] : parsed) {
        // DrawElement counts on a white brush: the circle of V is filled before that case sets any
        // colour.
        s.BrushColor = colours::White;
        DrawElement(d, e, line);
    }
    // A second pass, so that no element drawn later can cover a node's dot.
    for (const auto& [e, line] : parsed) {
        if (e.Type == 'A')
            d.Dot(d.P(e.X1, e.Y1), 9, colours::Blue);
        else if (e.Type == 'B')
            d.Dot(d.P(e.X1, e.Y1), 9, colours::Lime);
        else if (e.Type == 'J')
            d.Dot(d.P(e.X1, e.Y1), 9, 0x00FFFF);
    }
    s.BrushColor = colours::White;
}
