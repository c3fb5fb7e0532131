// The schematic as drawn: what each kind puts on the surface, the texts, the
// out-of-view strips, at pitch 60 (u = 6, m = 24) in 1200 x 800.
#include "circuit/schematic/Drawing.h"

#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace schematic {
namespace {

// Draws a circuit onto a surface that records each call, so tests can look up shapes, pens and
// texts. Draw replaces the circuit and then draws it; Redraw draws the circuit already held, for
// use after a change of view or selection. The view size set in the constructor has to survive the
// Reset in Draw.
class Drawing : public ::testing::Test {
protected:
    Drawing() { c.view.width = 1200, c.view.height = 800; }
    Strips Draw(std::vector<std::string> lines, DrawOptions o = {}) {
        c.Reset({{}, std::move(lines)});
        return Redraw(o);
    }
    Strips Redraw(DrawOptions o = {}) {
        // A fresh surface each time, so counts and searches see only the latest drawing.
        s = RecordingSurface();
        return DrawSchematic(s, c, o);
    }
    // Positions come from the view itself, so they follow its pitch and scroll. The result is cut
    // to a whole pixel.
    int Px(double x) const { return int(c.view.PixelX(x)); }
    int Py(double y) const { return int(c.view.PixelY(y)); }
    Schematic c;
    RecordingSurface s;
};

TEST_F(Drawing, AnEmptyCircuitIsGridAndReference) {
    // A default Strips has no side marked, as nothing lies outside the view.
    EXPECT_EQ(Draw({}), Strips{});
    // Columns 0 … 20 (the one beyond the edge included), rows 0 … 12.
    EXPECT_EQ(s.Pixels, 21 * 13);
    EXPECT_EQ(s.Texts(), std::vector<std::string>{"Reference"});
    // The reference line runs the full width at the bottom margin: 800 - 24 = 776.
    EXPECT_EQ(s.Segments(), (std::vector<std::array<int, 4>>{{0, 776, 1200, 776}}));
    EXPECT_EQ(s.Calls[0].PenColor, colour::Navy);
    EXPECT_EQ(s.Calls[0].PenWidth, 2);
    // Here the first option is false and the last true: no grid points are drawn and the label is
    // the longer one.
    Draw({}, {false, TextMode::Names, true});
    EXPECT_EQ(s.Pixels, 0);
    EXPECT_EQ(s.Texts(), std::vector<std::string>{"Reference plane"});
}

TEST_F(Drawing, ResistorBodyScalesWithThePitch) {
    Draw({"R 2 1 3 1 100 R1"});
    // This must stop the test if no body was drawn, because the search below is dereferenced
    // without a check.
    ASSERT_EQ(s.Count('R'), 1);
    const Call& body =
        *std::find_if(s.Calls.begin(), s.Calls.end(), [](const Call& k) { return k.Kind == 'R'; });
    // The body starts 2u from the first end, is 6u long and reaches u to either side. With u = 6
    // that is 12 to 48 across and 6 up and down.
    EXPECT_EQ((std::array{body.V[0], body.V[1], body.V[2], body.V[3]}),
              (std::array{Px(2) + 12, Py(1) - 6, Px(2) + 48, Py(1) + 6}));
    EXPECT_EQ(body.Font.Size, 8);
    EXPECT_EQ(s.Count('E'), 2); // the end dots
    // Only the pitch changes, so the same resistor is drawn smaller. Its left edge is 58 + 4 = 62,
    // its right edge 62 + 12 = 74, and it spans 767 - 2 to 767 + 2 in height.
    c.view.pitch = 25;
    Redraw();
    const Call& small =
        *std::find_if(s.Calls.begin(), s.Calls.end(), [](const Call& k) { return k.Kind == 'R'; });
    // u = 2, m = 8: column 2 at 58, row 1 at 800 - 8 - 25.
    EXPECT_EQ((std::array{small.V[0], small.V[1], small.V[2], small.V[3]}),
              (std::array{62, 765, 74, 769}));
}

TEST_F(Drawing, Texts) {
    const std::vector<std::string> lines{
        "R 1 1 2 1 100 R1",        "V 3 1 3 2 0 5 0 0 0 0 0 V1", "A 4 1 A1",
        "L 5 1 6 1 1E-6 0 L1",     "L 5 2 6 2 1E-6 0 L2",        "M L1 L2 0.8 M1",
        "Y 7 1 7 2 8 1 8 2 1 3 Y1"};
    // Texts come in the order of the lines, with the reference label last. The "+" of the voltage
    // source and of the controlled source is a mark, not a name, so it appears in every text mode.
    Draw(lines);
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"R1", "+", "V1", "A1", "L1", "L2", "M1", "+",
                                                   "Y1", "Reference"}));
    // A generator shows its amplitude, 5, and not the type code before it. The connection point A1
    // has no value and so adds no text.
    Draw(lines, {true, TextMode::Values, false});
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"100", "+", "5", "1E-6", "1E-6", "0.8", "+", "3",
                                                   "Reference"}));
    Draw(lines, {true, TextMode::None, false});
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"+", "+", "Reference"}));
}

TEST_F(Drawing, OutOfViewStrips) {
    // The flags stand for left, right and top in that order. Column 30 is at 24 + 30 * 60 = 1824,
    // beyond the width of 1200, so only the second is set.
    EXPECT_EQ(Draw({"R 2 1 3 1 100 R1", "R 30 1 31 1 100 R2"}),
              (Strips{false, true, false, false}));
    // Row 14 is at 776 - 14 * 60 = -64, above the top edge.
    EXPECT_EQ(Draw({"R 2 14 2 15 100 R1"}), (Strips{false, false, true, false}));
    c.view.scrollX = 200, c.view.scrollY = -25;
    // The resistor from the last Draw is still held. Scrolling pushes column 2 off the left side
    // while its rows stay above the top, so two flags are set.
    EXPECT_EQ(Redraw(), (Strips{true, false, true, false}));
    // A coupling alone widens nothing.
    c.view.scrollX = 0, c.view.scrollY = 0;
    EXPECT_EQ(Draw({"M L1 L2 0.8 M1"}), Strips{});
}

TEST_F(Drawing, MutualWithoutItsInductorDrawsNothing) {
    Draw({"L 1 1 2 1 1E-6 0 L1", "M L1 L9 0.8 M1"});
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"L1", "Reference"}));
    // The coupling is only left undrawn; its line stays in the circuit.
    EXPECT_EQ(c.Size(), 2u);
    Draw({"L 1 1 2 1 1E-6 0 L1", "L 4 1 5 1 1E-6 0 L2", "M L1 L2 0.8 M1"});
    // The connecting line of the coupling is found by its dotted pen.
    const auto dotted =
        std::find_if(s.Calls.begin(), s.Calls.end(), [](const Call& k) { return k.Dotted; });
    ASSERT_NE(dotted, s.Calls.end());
    // Both horizontal at one height: 2u above the midpoints.
    EXPECT_EQ(dotted->V[0], Px(1.5));
    EXPECT_EQ(dotted->V[1], Py(1) - 12);
}

TEST_F(Drawing, SelectedCurrentGenerator) {
    // Reset is called directly so that the row can be selected between loading and drawing.
    c.Reset({{}, {"I 2 1 3 1 0 1 0 0 0 0 0 I1"}});
    c.Select(0);
    Redraw();
    // The end dots are ellipses too, so the generator's circle is picked by its width of 24
    // pixels, 4u at this pitch.
    const auto circle = std::find_if(s.Calls.begin(), s.Calls.end(), [](const Call& k) {
        return k.Kind == 'E' && k.V[2] - k.V[0] == 24;
    });
    ASSERT_NE(circle, s.Calls.end());
    EXPECT_FALSE(circle->BrushClear);
    EXPECT_EQ(circle->Brush, colours::White);
    EXPECT_EQ(circle->PenColor, colours::Red);
    EXPECT_EQ(circle->PenWidth, 2);
    // The bar across it is red too; the end dots stay black.
    const auto bar = std::find_if(s.Calls.begin(), s.Calls.end(), [&](const Call& k) {
        return k.Kind == 'L' && k.V[0] == Px(2) + 30;
    });
    ASSERT_NE(bar, s.Calls.end());
    EXPECT_EQ(bar->PenColor, colours::Red);
    EXPECT_EQ(s.Calls.back().Kind, 'T'); // the reference label last
    // Counting only ellipses with both brush and pen black leaves out the white circle, so the two
    // that remain are the end dots.
    int blackDots = 0;
    for (const Call& k : s.Calls)
        blackDots += k.Kind == 'E' && k.Brush == colours::Black && k.PenColor == colours::Black;
    EXPECT_EQ(blackDots, 2);
}

TEST_F(Drawing, ConnectionPointsNeverShowValues) {
    Draw({"A 1 1 A1", "B 2 1 B1", "J 3 1 -1 0 -1 Zone"}, {true, TextMode::Values, false});
    EXPECT_EQ(s.Texts(), std::vector<std::string>{"Reference"});
    // Each point gives one filled ellipse, and they come in the order of the lines: A, B, then J.
    std::vector<int> fills;
    for (const Call& k : s.Calls)
        if (k.Kind == 'E')
            fills.push_back(k.Brush);
    EXPECT_EQ(fills, (std::vector<int>{colours::Blue, colours::Lime, colour::Yellow}));
}

} // namespace
} // namespace schematic
