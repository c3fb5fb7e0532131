// The editor's rules through the handlers the window forwards to, at the
// default pitch of 60 in a 1200 x 800 drawing (margin 24, no scrolling): grid
// point (x, y) is pixel (24 + 60 x, 776 - 60 y).
#include "circuit/schematic/Schematic.h"

#include <gtest/gtest.h>

namespace schematic {
namespace {

int Px(double x) {
    return int(24 + 60 * x);
}
int Py(double y) {
    return int(776 - 60 * y);
}

class Editor : public ::testing::Test {
protected:
    Editor() { s.view.width = 1200, s.view.height = 800; }

    // Points with the tool, presses and releases, as a click does.
    bool Click(Tool tool, int px, int py, bool shift = false) {
        s.MouseMove(tool, px, py);
        const bool added = s.LeftPress(tool, px, py, shift);
        s.Release(tool);
        return added;
    }
    // Places the tool's element between two grid points one step apart.
    bool PlaceAt(Tool tool, double x, double y, bool vertical = false) {
        return vertical ? Click(tool, Px(x) + 1, Py(y + 0.5)) : Click(tool, Px(x + 0.5), Py(y) - 1);
    }
    void Drag(Tool tool, std::pair<int, int> from, std::pair<int, int> to) {
        s.MouseMove(tool, from.first, from.second);
        s.LeftPress(tool, from.first, from.second, false);
        s.MouseMove(tool, to.first, to.second);
        s.Release(tool);
    }
    std::vector<std::string> Lines() const { return s.Lines(); }

    Schematic s;
};

TEST_F(Editor, EveryToolPlacesItsKindAtItsCandidate) {
    struct Case {
        Tool tool;
        bool vertical;
        const char* line;
    } cases[] = {
        {Tool::R, false, "R 2 1 3 1 100 R1"},
        {Tool::L, false, "L 2 1 3 1 1E-6 0 L1"},
        {Tool::C, true, "C 2 1 2 2 1E-11 0 C1"},
        {Tool::V, true, "V 2 1 2 2 0 0 0 0 0 0 0 V1"},
        {Tool::I, false, "I 2 1 3 1 0 0 0 0 0 0 0 I1"},
        {Tool::D, false, "D 2 1 3 1 0.7 -5.6 1.1 10000000 2 0 0 D1"},
        {Tool::S, true, "S 2 1 2 2 0 0 0 1 0 0 S1"},
        // The control nodes one step beside the source: right of a vertical
        // one, above a horizontal one.
        {Tool::Y, true, "Y 2 1 2 2 3 1 3 2 1 1 Y1"},
        {Tool::Y, false, "Y 2 1 3 1 2 2 3 2 1 1 Y1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        s.Reset();
        ASSERT_TRUE(PlaceAt(c.tool, 2, 1, c.vertical));
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(s.SingleSelected(), 0);
    }
}

TEST_F(Editor, NewGeneratorsTakeTheDefaultWaveform) {
    s.defaults.genType = 10; // TDAT
    s.defaults.genP = {1.5, 2e-6, 0, 0, 0, 0};
    ASSERT_TRUE(PlaceAt(Tool::V, 1, 1, true));
    EXPECT_EQ(Lines()[0], "V 1 1 1 2 15 1.5 2E-6 0 0 0 0 V1");
    EXPECT_EQ(GenTypeCode(11), 13);
    EXPECT_EQ(GenTypeCode(12), 14);
    EXPECT_EQ(GenTypeIndex(14), 12);
    EXPECT_EQ(GenTypeIndex(16), -1);
}

TEST_F(Editor, HoverCandidates) {
    struct Case {
        int px, py;
        Candidate c;
    } cases[] = {
        // Between two columns, slightly above the row: horizontal.
        {Px(2.5), Py(1) - 3, {true, 2, 1, 3, 1}},
        // Near a grid point, more off the row than off the column: vertical.
        {Px(2) + 2, Py(1) - 5, {true, 2, 1, 2, 2}},
        // Left of column 0 the neighbour is still column 1.
        {Px(0) - 10, Py(2) - 2, {true, 0, 2, 1, 2}},
        // Below row 0 a vertical candidate runs from row 0 to row 1.
        {Px(3) + 1, Py(0) + 8, {true, 3, 0, 3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoverCandidate(s.view, Tool::R, c.px, c.py), c.c) << c.px << "," << c.py;
    EXPECT_EQ(HoverCandidate(s.view, Tool::A, Px(2) + 20, Py(1) - 20),
              (Candidate{true, 2, 1, 2, 1}));
    EXPECT_FALSE(HoverCandidate(s.view, Tool::Pointer, Px(2), Py(1)).exists);
    EXPECT_FALSE(HoverCandidate(s.view, Tool::M, Px(2), Py(1)).exists);
}

TEST_F(Editor, PlacesThatAreRefused) {
    EXPECT_FALSE(PlaceAt(Tool::R, 2, 0));       // along the reference row
    EXPECT_TRUE(PlaceAt(Tool::R, 2, 0, true));  // standing on it
    EXPECT_FALSE(PlaceAt(Tool::L, 2, 0, true)); // occupied
    s.AddLead(4, 1, 5, 1);
    EXPECT_FALSE(PlaceAt(Tool::R, 4, 1)); // the step of a lead
    // A click after a placement without moving places nothing.
    ASSERT_TRUE(PlaceAt(Tool::R, 6, 1));
    EXPECT_FALSE(s.LeftPress(Tool::R, Px(6.5), Py(1) - 1, false));
    // Nodes: not on row 0, not twice on a point, but on an element's end.
    EXPECT_FALSE(Click(Tool::A, Px(1), Py(0)));
    EXPECT_TRUE(Click(Tool::A, Px(2), Py(1)));
    EXPECT_FALSE(Click(Tool::B, Px(2), Py(1)));
    EXPECT_EQ(Lines().back(), "A 2 1 A1");
    EXPECT_EQ(s.FindSegment(2, 0, 2, 1), 0);
    EXPECT_EQ(s.FindSegment(2, 1, 2, 0), -1); // the other order is no match
    EXPECT_EQ(s.FindSegment(-1, 1, 0, 1), -2);
}

TEST_F(Editor, MutualInductanceFromTwoInductors) {
    ASSERT_TRUE(PlaceAt(Tool::L, 1, 1));
    ASSERT_TRUE(PlaceAt(Tool::L, 1, 3));
    ASSERT_TRUE(PlaceAt(Tool::R, 4, 1));
    s.ClearSelection();
    EXPECT_FALSE(Click(Tool::M, Px(1.5), Py(1)));
    EXPECT_EQ(s.SelectedCount(), 1);
    EXPECT_FALSE(Click(Tool::M, Px(4.5), Py(1))); // a resistor does not join
    EXPECT_TRUE(Click(Tool::M, Px(1.5), Py(3)));
    EXPECT_EQ(Lines().back(), "M L1 L2 0.8 M1");
    // The same two inductors again, in the other order: refused.
    s.ClearSelection();
    Click(Tool::M, Px(1.5), Py(3));
    EXPECT_FALSE(Click(Tool::M, Px(1.5), Py(1)));
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(s.SelectedCount(), 0);
}

TEST_F(Editor, LeadsByClicksAndByADrag) {
    // Two clicks: (0, 1) to (4, 3) has one grid point between its ends.
    Click(Tool::Lead, Px(0), Py(1));
    EXPECT_TRUE(Click(Tool::Lead, Px(4), Py(3)));
    const std::vector<std::string> oblique{"X 0 1 2 2 0", "X 2 2 4 3 0"};
    EXPECT_EQ(Lines(), oblique);
    // One drag, from the far end this time.
    s.Reset();
    Drag(Tool::Lead, {Px(4), Py(3)}, {Px(0), Py(1)});
    EXPECT_EQ(Lines(), oblique);
    EXPECT_EQ(s.leadGroup, 1);
    // No grid point between (0, 1) and (3, 2): one oblique segment.
    s.Reset();
    s.AddLead(0, 1, 3, 2);
    EXPECT_EQ(Lines(), std::vector<std::string>{"X 0 1 3 2 0"});
    // Over an existing lead only the missing steps, all in the new group.
    s.Reset();
    s.AddLead(1, 1, 3, 1);
    s.AddLead(0, 1, 4, 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"X 1 1 2 1 0", "X 2 1 3 1 0", "X 0 1 1 1 1",
                                                 "X 3 1 4 1 1"}));
    s.AddLead(2, 2, 2, 2);
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(Editor, HitTest) {
    ASSERT_TRUE(PlaceAt(Tool::R, 2, 1));
    s.AddLead(4, 1, 6, 2);
    EXPECT_EQ(s.HitTest(Px(2.5), Py(1)), 0);
    // Within 0.1 grid of a point only a node is found.
    EXPECT_EQ(s.HitTest(Px(2) + 5, Py(1)), -1);
    EXPECT_EQ(s.HitTest(Px(2.5), Py(0) + 3), -2);
    EXPECT_EQ(s.HitTest(Px(4.5), Py(1.25)), 1); // on the oblique lead
    EXPECT_EQ(s.HitTest(Px(4.5), Py(1.25) - 20), -1);
    // On a grid column the vertical step is asked, never the oblique lead.
    EXPECT_EQ(s.HitTest(Px(5), Py(1.5)), -1);
}

TEST_F(Editor, MutualHitAndOrphans) {
    s.Reset(
        {{}, {"L 1 1 2 1 1E-6 0 L1", "L 4 1 5 1 1E-6 0 L2", "M L1 L2 0.8 M1", "M L1 L9 0.8 M2"}});
    // Both horizontal at the same height: the link runs 2u above them.
    EXPECT_EQ(s.HitTest(Px(3.25), Py(1) - 12), 2);
    EXPECT_EQ(s.HitTest(Px(3.25), Py(1) - 30), -1);
    s.RemoveOrphanMutuals();
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(s.UniqueName("M"), "M2");
}

TEST_F(Editor, UniqueName) {
    s.Reset({{}, {"R 1 1 2 1 100 R1", "R 2 1 3 1 100 R3"}});
    EXPECT_EQ(s.UniqueName("R"), "R2");
    EXPECT_EQ(s.UniqueName("L"), "L1");
}

TEST_F(Editor, ShiftAddsToTheSelection) {
    ASSERT_TRUE(PlaceAt(Tool::R, 1, 1));
    ASSERT_TRUE(PlaceAt(Tool::C, 3, 1));
    Click(Tool::Pointer, Px(1.5), Py(1));
    Click(Tool::Pointer, Px(3.5), Py(1), true);
    EXPECT_EQ(s.SelectedCount(), 2);
    Click(Tool::Pointer, Px(3.5), Py(1));
    EXPECT_EQ(s.SingleSelected(), 1);
    Click(Tool::Pointer, Px(3), Py(1)); // a grid point without a node
    EXPECT_EQ(s.SelectedCount(), 0);
}

TEST_F(Editor, AResistorSwungUpwardAboutItsRightEnd) {
    ASSERT_TRUE(PlaceAt(Tool::R, 2, 1));
    Drag(Tool::Pointer, {Px(2.75), Py(1)}, {Px(2.75), Py(1) - 40});
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 3 1 3 2 100 R1"});
    EXPECT_EQ(s.SelectedCount(), 0);
    s.Undo();
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 2 1 3 1 100 R1"});
}

TEST_F(Editor, SwingsAndSlides) {
    struct Case {
        const char* line;
        double fromX, fromY;
        int dx, dy;
        const char* moved;
    } cases[] = {
        {"R 2 1 3 1 100 R1", 2.25, 1, 0, -40, "R 2 1 2 2 100 R1"},
        {"R 2 2 3 2 100 R1", 2.75, 2, 0, 40, "R 3 1 3 2 100 R1"},
        {"R 2 1 3 1 100 R1", 2.5, 1, 70, 0, "R 3 1 4 1 100 R1"},
        {"R 2 1 2 2 100 R1", 2, 1.5, 40, -10, "R 2 2 3 2 100 R1"},
        {"R 2 1 2 2 100 R1", 2, 1.5, -40, 10, "R 1 1 2 1 100 R1"},
        {"R 2 1 2 2 100 R1", 2, 1.5, 0, -70, "R 2 2 2 3 100 R1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        s.Reset({{}, {c.line}});
        const std::pair<int, int> from{Px(c.fromX), Py(c.fromY)};
        Drag(Tool::Pointer, from, {from.first + c.dx, from.second + c.dy});
        EXPECT_EQ(Lines(), std::vector<std::string>{c.moved});
    }
}

TEST_F(Editor, AGroupMovedAndADropOnRowZeroRolledBack) {
    s.Reset({{}, {"R 2 1 3 1 100 R1", "C 2 2 3 2 1E-11 0 C1", "A 3 2 A1", "L 5 1 6 1 1E-6 0 L1"}});
    s.SelectAll();
    s.selected[3] = false;
    s.LeftPress(Tool::Pointer, Px(2.5), Py(2), true);
    s.MouseMove(Tool::Pointer, Px(2.5) + 60, Py(2) - 60);
    s.Release(Tool::Pointer);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"R 3 2 4 2 100 R1", "C 3 3 4 3 1E-11 0 C1",
                                                 "A 4 3 A1", "L 5 1 6 1 1E-6 0 L1"}));
    // Two rows down puts the resistor along row 0: everything back, no snapshot.
    const std::vector<std::string> before = Lines();
    s.selected = {true, true, false, false};
    s.LeftPress(Tool::Pointer, Px(3.5), Py(2), true);
    s.MouseMove(Tool::Pointer, Px(3.5), Py(0));
    EXPECT_EQ(Lines()[0], "R 3 0 4 0 100 R1");
    s.Release(Tool::Pointer);
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(s.snapshot.empty());
    // A move onto another line's place is taken back too.
    s.selected = {true, false, true, false};
    s.LeftPress(Tool::Pointer, Px(3.5), Py(2), true);
    s.MouseMove(Tool::Pointer, Px(3.5), Py(3));
    EXPECT_EQ(Lines()[0], "R 3 3 4 3 100 R1");
    s.Release(Tool::Pointer);
    EXPECT_EQ(Lines(), before);
}

TEST_F(Editor, PanningStopsAtItsLimits) {
    Drag(Tool::Pointer, {600, 400}, {500, 300});
    EXPECT_EQ(s.view.scrollX, 100);
    EXPECT_EQ(s.view.scrollY, 0); // -100 would be below -25
    Drag(Tool::Pointer, {500, 300}, {700, 320});
    EXPECT_EQ(s.view.scrollX, 100); // -100 refused
    EXPECT_EQ(s.view.scrollY, 20);
}

TEST_F(Editor, UndoRedoUndo) {
    ASSERT_TRUE(PlaceAt(Tool::R, 1, 1));
    ASSERT_TRUE(PlaceAt(Tool::L, 2, 1));
    const std::vector<std::string> both = Lines();
    s.Undo();
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 1 1 2 1 100 R1"});
    s.Undo();
    EXPECT_EQ(Lines(), both);
    s.Undo();
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 1 1 2 1 100 R1"});
    // A lead of five segments goes at once.
    s.snapshot.clear();
    s.AddLead(0, 2, 5, 2);
    EXPECT_EQ(Lines().size(), 6u);
    s.Undo();
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 1 1 2 1 100 R1"});
}

TEST_F(Editor, DeleteTakesMutualsAndRefusesGroundConnections) {
    s.Reset({{},
             {"J 1 1 -1 0 -1 Zone_1", "X 1 0 1 1 0", "L 2 1 3 1 1E-6 0 L1", "L 2 2 3 2 1E-6 0 L2",
              "M L1 L2 0.8 M1"}});
    s.Select(2);
    EXPECT_EQ(s.DeleteKey(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"J 1 1 -1 0 -1 Zone_1", "X 1 0 1 1 0",
                                                 "L 2 2 3 2 1E-6 0 L2"}));
    s.Undo();
    EXPECT_EQ(Lines().size(), 5u);
    s.ClearSelection();
    s.Select(0);
    EXPECT_EQ(s.DeleteKey(), 753);
    EXPECT_EQ(Lines().size(), 5u);
    // Nothing selected: the last element goes, unless it is a ground connection.
    s.ClearSelection();
    EXPECT_EQ(s.DeleteKey(), 0);
    EXPECT_EQ(Lines().size(), 4u); // M1, the last line
    s.Reset({{}, {"X 1 0 1 1 0", "J 1 1 -1 0 -1 Zone_1"}});
    s.DeleteKey();
    EXPECT_EQ(Lines().size(), 2u);
    // Undo without a snapshot keeps it too.
    s.Undo();
    EXPECT_EQ(Lines().size(), 2u);
    s.editable = false;
    s.SelectAll();
    s.DeleteKey();
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(Editor, Centre) {
    s.view.width = 600;
    s.Reset({{}, {"M L1 L2 0.8 M1", "R 10 3 11 3 100 R1"}});
    s.Centre();
    EXPECT_EQ(s.view.scrollX, 354);
    s.Reset({{}, {"R 2 3 3 3 100 R1"}});
    s.Centre();
    EXPECT_EQ(s.view.scrollX, 0);
    s.view.scrollX = s.view.scrollY = 50;
    s.Reset();
    s.Centre();
    EXPECT_EQ(s.view.scrollX, 0);
    EXPECT_EQ(s.view.scrollY, 0);
}

TEST_F(Editor, SelectNextObliqueAndMutual) {
    s.Reset({{}, {"X 0 1 1 1 0", "X 0 1 2 2 1", "M L1 L2 0.8 M1", "X 2 2 4 3 1"}});
    s.SelectNext('X');
    EXPECT_EQ(s.SingleSelected(), 1);
    s.SelectNext('X');
    EXPECT_EQ(s.SingleSelected(), 3);
    s.SelectNext('X');
    EXPECT_EQ(s.SingleSelected(), 1);
    s.SelectNext('M');
    EXPECT_EQ(s.SingleSelected(), 2);
}

} // namespace
} // namespace schematic
