#include "model/CircuitPicture.h"
#include "platform/base/Messages.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

RecordingSurface Draw(const std::vector<std::string>& lines, int w = 200, int h = 150,
                      bool refPlaneLabel = false) {
    RecordingSurface s;
    DrawCircuit(s, lines, w, h, refPlaneLabel);
    return s;
}

TEST(CircuitPicture, OneVerticalResistorFramedAboveTheReference) {
    // Frame 1.75..2.25 by 0..2.25 in 200 x 150: 150 / 2.25 / 1.4 = 47.619 px a
    // unit; the frame's centre (2, 1.125) lands on (100, 75 - 8), so grid 0 is
    // 67 + 1.125 * 47.619 = 120.57 down, grid 1 at 72.95, grid 2 at 25.33.
    const RecordingSurface s = Draw({"* a note", "R 2 1 2 2 50 R1"});
    ASSERT_GE(s.Calls.size(), 3u);
    EXPECT_EQ(s.Calls[0].Kind, 'M');
    EXPECT_EQ(s.Calls[1].Kind, 'L');
    EXPECT_EQ((std::array{s.Calls[0].V[0], s.Calls[0].V[1], s.Calls[1].V[0], s.Calls[1].V[1]}),
              (std::array{0, 121, 200, 121}));
    EXPECT_EQ(s.Calls[1].PenWidth, 2);
    // The label's bottom 14 pixels below the line.
    EXPECT_EQ(s.Calls[2].Kind, 'T');
    EXPECT_EQ(s.Calls[2].Text, "Reference");
    EXPECT_EQ(s.Calls[2].V[1] + 16, 121 + 14);
    std::vector<std::array<int, 4>> boxes;
    for (const Call& c : s.Calls)
        if (c.Kind == 'E' || c.Kind == 'R')
            boxes.push_back({c.V[0], c.V[1], c.V[2], c.V[3]});
    // End dots of 5 pixels at (100, 73) and (100, 25), then the body from
    // x 1.9..2.1 (95..105) and y 1.8..1.2 (35..63).
    const std::vector<std::array<int, 4>> expected = {
        {98, 71, 103, 76}, {98, 23, 103, 28}, {95, 35, 105, 63}};
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(s.Calls.back().Kind, 'R');
    EXPECT_EQ(s.Calls.back().Brush, colours::White);
    EXPECT_EQ(s.Calls[3].Brush, colours::White);

    const struct {
        bool plane, swedish;
        const char* label;
    } labels[] = {
        {true, false, "Reference plane"}, {false, true, "Referens"}, {true, true, "Referensplan"}};
    for (const auto& l : labels) {
        base::SwedishUI = l.swedish;
        EXPECT_EQ(Draw({"R 2 1 2 2 50 R1"}, 200, 150, l.plane).Calls[2].Text, l.label);
    }
    base::SwedishUI = false;
}

TEST(CircuitPicture, NothingIsDrawn) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int w = 200, h = 150;
    } cases[] = {
        {"no lines", {}},
        {"a computed equivalent", {"E", "/data/eq.mat"}},
        {"notes only", {"* one", "  * two"}},
        {"no width", {"R 2 1 2 2 50 R1"}, 0, 150},
        {"no height", {"R 2 1 2 2 50 R1"}, 200, 0},
        {"a coordinate that is no integer", {"R 2 1 2 2.5 50 R1", "X 0 0 1 0"}},
        {"a missing coordinate", {"X 0 0 1 0", "A 1"}},
        {"lines of no element", {"K 1 1 2 2", "r 1 1 2 2", ""}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Draw(c.lines, c.w, c.h).Calls.empty()) << c.what;
}

TEST(CircuitPicture, PartsByDirection) {
    // What each element draws: ellipses, lines (after the reference line),
    // rectangles and arcs. A slanted element keeps what needs no direction;
    // one whose ends meet is drawn upright and lying.
    const struct {
        const char* line;
        int ellipses, lines, rectangles, arcs;
    } cases[] = {
        {"R 0 1 2 3", 2, 1, 1, 0}, {"L 0 1 2 3", 2, 0, 0, 0}, {"C 0 1 2 3", 2, 0, 0, 0},
        {"S 0 1 2 3", 2, 0, 0, 0}, {"D 0 1 2 3", 2, 0, 0, 0}, {"V 0 1 2 3", 3, 1, 0, 0},
        {"I 0 1 2 3", 3, 1, 0, 0}, {"Y 0 1 2 3", 2, 2, 0, 0}, {"X 0 1 2 3", 2, 1, 0, 0},
        {"L 1 1 1 3", 2, 2, 0, 2}, {"L 1 1 3 1", 2, 2, 0, 2}, {"C 1 1 1 3", 2, 4, 0, 0},
        {"S 1 1 3 1", 4, 3, 0, 0}, {"D 1 1 1 3", 2, 6, 0, 0}, {"I 1 1 3 1", 3, 2, 0, 0},
        {"Y 1 1 1 4", 2, 6, 0, 0}, {"C 1 1 1 1", 2, 8, 0, 0}, {"I 1 1 1 1", 3, 3, 0, 0},
    };
    for (const auto& c : cases) {
        const RecordingSurface s = Draw({c.line});
        EXPECT_EQ(s.Count('E'), c.ellipses) << c.line;
        EXPECT_EQ(s.Count('L') - 1, c.lines) << c.line;
        EXPECT_EQ(s.Count('R'), c.rectangles) << c.line;
        EXPECT_EQ(s.Count('A'), c.arcs) << c.line;
    }
}

TEST(CircuitPicture, DiodesPointByTheirEleventhField) {
    // The triangle's two sides end at its apex: above their start for "0"
    // (towards the larger grid y), below for "1"; lying diodes likewise right
    // and left.
    const auto apex = [](const std::string& line, bool upright) {
        const std::vector<std::array<int, 4>> seg = Draw({line}).Segments();
        const auto& a = seg[seg.size() - 2];
        const auto& b = seg.back();
        EXPECT_EQ(a[2], b[2]) << line;
        EXPECT_EQ(a[3], b[3]) << line;
        return upright ? b[3] - b[1] : b[2] - b[0];
    };
    EXPECT_LT(apex("D 1 1 1 3 0 0 0 0 0 0", true), 0);
    EXPECT_GT(apex("D 1 1 1 3 0 0 0 0 0 1", true), 0);
    EXPECT_GT(apex("D 1 1 3 1 0 0 0 0 0  0 ", false), 0);
    EXPECT_LT(apex("D 1 1 3 1 0 0 0 0 0 1", false), 0);
}

TEST(CircuitPicture, NodesOverElementsAndBelowTheReference) {
    const RecordingSurface s = Draw({"R 1 1 1 2 50 R1", "A 1 2 in", "B 1 1 out", "J 1 -1 gnd"});
    // The A node's 9-pixel blue dot comes after, and centred on, the black
    // 5-pixel end dot it covers.
    const auto centre = [](const Call& c) {
        return std::pair{(c.V[0] + c.V[2]) / 2, (c.V[1] + c.V[3]) / 2};
    };
    std::vector<Call> dots;
    for (const Call& c : s.Calls)
        if (c.Kind == 'E')
            dots.push_back(c);
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_EQ(dots[1].Brush, colours::Black);
    EXPECT_EQ(dots[1].V[2] - dots[1].V[0], 5);
    EXPECT_EQ(dots[2].Brush, colours::Blue);
    EXPECT_EQ(dots[2].V[2] - dots[2].V[0], 9);
    EXPECT_EQ(centre(dots[2]), centre(dots[1]));
    EXPECT_EQ(dots[3].Brush, colours::Lime);
    EXPECT_EQ(centre(dots[3]), centre(dots[0]));
    EXPECT_EQ(dots[4].Brush, 0x00FFFF);
    // The grounding node at grid -1 lies below the reference line.
    EXPECT_GT(centre(dots[4]).second, s.Calls[1].V[1]);
}

TEST(CircuitPicture, ExtremeCoordinatesStayOnTheSurfacesRange) {
    const RecordingSurface s =
        Draw({"X -2147483648 0 2147483647 0", "J 0 -2147483648 far", "L 0 1 0 2147483647"});
    ASSERT_FALSE(s.Calls.empty());
    for (const Call& c : s.Calls)
        for (int v : c.V)
            EXPECT_LE(std::abs(v), 10000005);
}

TEST(DrawSurfaceArc, SpanIsCounterClockwiseBetweenTheRays) {
    const double pi = std::numbers::pi;
    const struct {
        int x1, y1, x2, y2;
        double start, span;
    } cases[] = {
        {100, 50, 50, 0, 0, pi / 2},             // right to top: a quarter
        {50, 0, 100, 50, pi / 2, 3 * pi / 2},    // top to right: the rest
        {90, 50, 200, 50, 0, 2 * pi},            // one ray: the whole ellipse
        {0, 100, 100, 100, -3 * pi / 4, pi / 2}, // lower left to lower right
    };
    for (const auto& c : cases) {
        const ArcAngles a = ArcSpan(0, 0, 100, 100, c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(a.Start, c.start, 1e-12) << c.x1 << "," << c.y1;
        EXPECT_NEAR(a.Span, c.span, 1e-12) << c.x1 << "," << c.y1;
    }
}

TEST(DrawSurfaceArc, DefaultArcFollowsTheEllipseOnItsSide) {
    RecordingSurface s;
    s.DrawSurface::Arc(0, 0, 200, 100, 200, 50, 0, 50); // the upper half
    ASSERT_GT(s.Count('L'), 8);
    for (const Call& c : s.Calls) {
        const double u = (c.V[0] - 100) / 100.0, v = (c.V[1] - 50) / 50.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.03) << c.V[0] << "," << c.V[1];
        EXPECT_LE(c.V[1], 50);
    }
}

} // namespace
