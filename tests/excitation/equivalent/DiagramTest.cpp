// The equivalent diagram's geometry, drawing and hit test in pixels, worked
// out by hand from the cell pitches 30 × 63 (q = 9, h = 31).
#include "excitation/equivalent/Diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace excitation {
namespace {

// Tests the diagram without a window: PaintDiagram draws on a surface that records its calls, and
// the tests search that record for exact pixels, text and pen. SizeOf and PlaceDiagram are checked
// for size and position. HitTest turns a pixel into a kind, row and column, which SelectionText
// turns into the status line. Drawing and hit test must agree on one geometry, so a change to the
// cell layout moves the numbers in both groups of tests.
struct Call {
    char Kind;
    std::array<int, 4> V;
    std::string Text;
    int Color, Width;
};

class RecordingSurface : public DrawSurface {
public:
    std::vector<Call> Calls;
    void Rectangle(int l, int t, int r, int b) override { Add('R', {l, t, r, b}); }
    // The corner radii are dropped, so a rounded box is recorded like a plain one.
    void RoundRect(int l, int t, int r, int b, int, int) override { Add('R', {l, t, r, b}); }
    void Ellipse(int l, int t, int r, int b) override { Add('E', {l, t, r, b}); }
    void MoveTo(int x, int y) override { Add('M', {x, y, 0, 0}); }
    void LineTo(int x, int y) override { Add('L', {x, y, 0, 0}); }
    void TextOut(int x, int y, const std::string& text) override {
        // Add appends the call first, so Calls.back() is the entry that receives the text.
        Add('T', {x, y, 0, 0});
        Calls.back().Text = text;
    }
    // Fixed metrics, 7 pixels a character and 16 high, make text positions independent of a real
    // font.
    int TextWidth(const std::string& t) override { return 7 * int(t.size()); }
    int TextHeight(const std::string&) override { return 16; }
    void SetPixel(int, int, int) override {}
    void FillRect(int, int, int, int) override {}

    bool Has(char kind, std::array<int, 4> v) const {
        return std::any_of(Calls.begin(), Calls.end(),
                           [&](const Call& c) { return c.Kind == kind && c.V == v; });
    }
    // Returns the first match, or null if the text was not drawn. The pointer leads into Calls, so
    // it may become invalid once another call is recorded.
    const Call* Text(const std::string& t) const {
        for (const Call& c : Calls)
            if (c.Kind == 'T' && c.Text == t)
                return &c;
        return nullptr;
    }

private:
    void Add(char kind, std::array<int, 4> v) {
        // The pen is copied at the moment of drawing, so a later change of pen leaves earlier
        // calls as they were.
        Calls.push_back({kind, v, {}, PenColor, PenWidth});
    }
};

DiagramView TwoWireThevenin() {
    DiagramView v;
    v.N = 2;
    return v;
}

TEST(EquivalentDiagram, SizesOfTheEdgeCases) {
    // The height is n + 2 cells of 63, giving 189, 252 and 315. Norton adds two source columns of
    // 30 for two wires, 120 + 60 = 180, and the passive form takes them away again.
    const struct {
        const char* name;
        int n;
        bool norton, passive;
        int w, hb;
    } cases[] = {
        {"one wire", 1, false, false, 120, 189},
        {"two wires", 2, false, false, 120, 252},
        {"three wires", 3, false, false, 180, 315},
        {"Norton, two wires", 2, true, false, 180, 252},
        {"Norton passive, two wires", 2, true, true, 120, 252},
    };
    for (const auto& c : cases) {
        DiagramView v;
        v.N = c.n, v.Norton = c.norton, v.Passive = c.passive;
        EXPECT_EQ(SizeOf(v).W, c.w) << c.name;
        EXPECT_EQ(SizeOf(v).Hb, c.hb) << c.name;
    }
    // Centred while it fits; the scroll bar's ends move it by half the overhang.
    EXPECT_EQ(PlaceDiagram({120, 252}, 400, 300, 0, 100, 16).Left, 140);
    // The diagram is 80 wider than the window, and two bar widths, 32, are added: -40 - 112 / 2 =
    // -96. Its right edge then lies at 84 = 100 - 16, clear of the vertical bar. Vertically -57 +
    // 57 = 0, so scroll position 0 shows the top.
    const Placement p = PlaceDiagram({180, 315}, 100, 200, 100, 0, 16);
    EXPECT_TRUE(p.HorizontalBar && p.VerticalBar);
    EXPECT_EQ(p.Left, -40 - (80 + 32) / 2);
    EXPECT_EQ(p.Top, -57 + 115 / 2);
}

TEST(EquivalentDiagram, ClicksOnTheTwoWireThevenin) {
    const DiagramView v = TwoWireThevenin();
    // The empty rows are misses. x 30 lies midway between the columns at 15 and 45, (15, 130) and
    // (24, 139) are exactly q = 9 pixels from the generator's centre at (15, 139), so the edge
    // does not count, and y 157 is the reference line.
    const struct {
        int x, y;
        const char* status;
    } cases[] = {
        {15, 139, "Markerat objekt: V(1,1)"},
        {15, 112, "Markerat objekt: Z(1,1)"},
        {45, 76, "Markerat objekt: V(1,2)"},
        {52, 220, "Markerat objekt: Jordimpedans"},
        {30, 139, ""},
        {15, 130, ""},
        {24, 139, ""},
        {15, 157, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionText(v, HitTest(v, c.x, c.y)), c.status) << c.x << ", " << c.y;
    // Row and Col name the two wires the branch joins, here 1 and 2.
    const Hit z = HitTest(v, 45, 49);
    EXPECT_EQ(z.Kind, HitKind::Impedance);
    EXPECT_EQ(z.Row, 1);
    EXPECT_EQ(z.Col, 2);
}

TEST(EquivalentDiagram, ClicksOnNortonAndPassive) {
    DiagramView v = TwoWireThevenin();
    v.Norton = true;
    // Sources at x 15 and 45 (band ±13.5, y0 + h − 5q < Y < y0 + h − 2q).
    Hit i = HitTest(v, 3, 130);
    EXPECT_EQ(SelectionText(v, i), "Markerat objekt: I(1,1)");
    EXPECT_EQ(SelectionText(v, HitTest(v, 45, 130)), "Markerat objekt: I(2,2)");
    // Impedances (1, 1) at 75, (2, 2) and (1, 2) at 105.
    EXPECT_EQ(SelectionText(v, HitTest(v, 75, 130)), "Markerat objekt: Z(1,1)");
    // Impedances (2, 2) and (1, 2) share the column at 45 + 60 = 105, so y decides between them:
    // 130 and 67 are one cell of 63 apart.
    EXPECT_EQ(SelectionText(v, HitTest(v, 105, 130)), "Markerat objekt: Z(2,2)");
    EXPECT_EQ(SelectionText(v, HitTest(v, 105, 67)), "Markerat objekt: Z(1,2)");
    v.Passive = true; // no sources, no shift; the earth still answers
    EXPECT_EQ(SelectionText(v, HitTest(v, 15, 130)), "Markerat objekt: Z(1,1)");
    EXPECT_EQ(SelectionText(v, HitTest(v, 52, 220)), "Markerat objekt: Jordimpedans");
}

TEST(EquivalentDiagram, OneWireDrawing) {
    DiagramView v;
    v.SelRow = v.SelCol = 1;
    v.GeneratorPanel = true;
    RecordingSurface s;
    PaintDiagram(s, v);
    EXPECT_TRUE(s.Has('E', {6, 67, 25, 85})) << "generator circle";
    // This loop would pass if the circle had not been drawn at all, so the check above it is
    // needed too.
    for (const Call& c : s.Calls)
        if (c.Kind == 'E' && c.V == std::array<int, 4>{6, 67, 25, 85})
            EXPECT_TRUE(c.Color == colours::Red && c.Width == 2) << "selected generator in red";
    // Box x 11..19, y 40..58, drawn in black: only the generator's panel is open.
    EXPECT_TRUE(s.Has('M', {11, 58, 0, 0}));
    EXPECT_TRUE(s.Has('L', {19, 40, 0, 0}));
    EXPECT_TRUE(s.Has('M', {15, 31, 0, 0})) << "wire 1 at y 31";
    EXPECT_TRUE(s.Has('L', {90, 31, 0, 0}));
    EXPECT_TRUE(s.Has('M', {15, 94, 0, 0})) << "reference at y 94";
    ASSERT_TRUE(s.Text("Ref."));
    // The label is centred on the line, half of the 16-pixel text height above it.
    EXPECT_EQ(s.Text("Ref.")->V[1], 94 - 8);
    // Earth box around (52, 157): x trunc(52 ∓ 13.5), closed one pixel above its start.
    EXPECT_TRUE(s.Has('M', {38, 153, 0, 0}));
    EXPECT_TRUE(s.Has('L', {65, 161, 0, 0}));
    EXPECT_TRUE(s.Has('L', {38, 152, 0, 0}));
    EXPECT_FALSE(s.Text("v1")) << "names only when asked";
    EXPECT_EQ(s.Calls.back().Color, colours::Black) << "the pen is back to black";
}

TEST(EquivalentDiagram, ThreeWiresAndNames) {
    DiagramView v;
    v.N = 3;
    v.ShowNames = true;
    RecordingSurface s;
    PaintDiagram(s, v);
    // Element (1, 3) at x 105, Yb 3H, s 1: from wire 3 (y 157) up to wire 1 (y 31).
    EXPECT_TRUE(s.Has('L', {105, 315 - 189 + 31 - 63 - 63, 0, 0}));
    EXPECT_TRUE(s.Has('E', {102, 154, 108, 160})) << "dot on wire 3";
    // The upper dot at y0 − h − s·H = 32, one below wire 1's line.
    EXPECT_TRUE(s.Has('E', {102, 29, 108, 35}));
    ASSERT_TRUE(s.Text("v13"));
    EXPECT_EQ(s.Text("v13")->V[0], 105 + 4 + 2);
    ASSERT_TRUE(s.Text("zjord"));
    EXPECT_TRUE(s.Text("12") == nullptr && s.Text("v12") && s.Text("z23"));
    // This is y 139, 18 pixels above wire 3, where the generator of element (1, 3) sits.
    const Hit h = HitTest(v, 105, 315 - 189 + 31 - 18);
    EXPECT_EQ(h.Row, 1);
    EXPECT_EQ(h.Col, 3);
}

} // namespace
} // namespace excitation
