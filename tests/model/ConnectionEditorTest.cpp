// The cable connection editor without its form: opening for a unit port or a
// junction, the working matrix to and from the table, the toggle rule,
// "Connect all", the hit tests and the mouse protocol.
#include "model/ConnectionEditor.h"
#include "model/Project.h"

#include "tests/model/CableSamples.h"

#include <gtest/gtest.h>

namespace {

using cablesamples::OneWire;
using cablesamples::ScreenedCable;

senhet UnitCable(const char* name, TextList data, int wires, int unit, int port1, int port2) {
    senhet c;
    c.Name = name;
    c.CableData = std::move(data);
    c.WireCount = wires;
    c.Owner1 = unit, c.Port1 = port1;
    c.Owner2 = unit, c.Port2 = port2;
    c.setConductorCount(1);
    return c;
}

// Zone 0 with unit 0 whose port 1 has three terminal lines and "Ref.".
// Cable 0 (screened) runs from port 1 to port 2; cable 1 (one wire) has both
// ends on port 1.
class ConnectionEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        zon z;
        fenhet u;
        eport p1, p2;
        p1.Circuit = {"* note", "R 1 1 2 1 50 R1", "A 1 1 In", "  b 2 1 x Out", "a 3 1 Gnd"};
        u.Ports = {p1, p2};
        z.FunctionUnits.push_back(u);
        z.Cables.push_back(UnitCable("S", ScreenedCable(), 5, 0, 1, 2));
        z.Cables.push_back(UnitCable("L", OneWire(), 2, 0, 1, 1));
        p.ZoneList.push_back(z);
    }
    eport& Port() { return p.ZoneList[0].FunctionUnits[0].Ports[0]; }
    senhet& Screened() { return p.ZoneList[0].Cables[0]; }

    ConnectionEditor Opened() {
        const ConnectionOpening o = OpenUnitPortConnections(p, 0, 0, 0);
        EXPECT_EQ(o.Message, 0);
        ConnectionEditor e(p, o.Request);
        e.StoreAndLoadCable(-1);
        return e;
    }
    Project p;
};

TEST_F(ConnectionEditorTest, UnitPortOpensWithItsTerminalsAndBothEndsOfALoop) {
    const ConnectionOpening o = OpenUnitPortConnections(p, 0, 0, 0);
    EXPECT_EQ(o.Message, 0);
    EXPECT_TRUE(o.Resized);
    const CableConnectionRequest& r = o.Request;
    // A and B lines in either case and after blanks, each by its last field.
    EXPECT_EQ(r.TerminalNames, (std::vector<std::string>{"In", "Out", "Gnd", "Ref."}));
    EXPECT_EQ(r.TerminalCount, 4);
    EXPECT_EQ(r.SelCable, (std::vector<std::string>{"S", "L", "L"}));
    EXPECT_EQ(r.CableEnd, (std::vector<std::string>{"End1", "End1", "End2"}));
    EXPECT_EQ(r.CableId, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(r.PortZone, 0);
    EXPECT_EQ(r.CableZone, 0);
    EXPECT_EQ(r.UnitIndex, 0);
    EXPECT_EQ(r.PortIndex, 0);
    EXPECT_EQ(r.JunctionIndex, -1);
    EXPECT_FALSE(r.UseInsideTable);
    // X = widest cable less the reference, Y = terminals, Z = ends.
    EXPECT_EQ(Port().OuterConnections.sizeX(), 4);
    EXPECT_EQ(Port().OuterConnections.sizeY(), 4);
    EXPECT_EQ(Port().OuterConnections.sizeZ(), 3);
    EXPECT_FALSE(OpenUnitPortConnections(p, 0, 0, 0).Resized);
}

TEST_F(ConnectionEditorTest, OpeningMessagesKeepTheEditorClosed) {
    struct Case {
        const char* what;
        void (*change)(Project&);
        int message;
    };
    const Case cases[] = {
        {"no cable end", [](Project& m) { m.ZoneList[0].Cables.clear(); }, 173},
        {"only the reference terminal",
         [](Project& m) { m.ZoneList[0].FunctionUnits[0].Ports[0].Circuit = {"R 1 1 2 1 50 R"}; },
         755},
        {"no wire besides the reference",
         [](Project& m) {
             for (senhet& c : m.ZoneList[0].Cables)
                 c.WireCount = 1;
         },
         757},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project m = p;
        c.change(m);
        const i3Darray before = m.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections;
        EXPECT_EQ(OpenUnitPortConnections(m, 0, 0, 0).Message, c.message);
        EXPECT_EQ(m.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections, before);
    }
}

TEST_F(ConnectionEditorTest, EquivalentAndJunctionTerminalNames) {
    Port().Circuit = {"E", "/x/eq.mat"};
    const ConnectionOpening eq = OpenUnitPortConnections(p, 0, 0, 0, 3, {"n0", "n1", "n2", "n3"});
    EXPECT_EQ(eq.Request.TerminalNames, (std::vector<std::string>{"n2", "n1", "n0"}));
    EXPECT_EQ(eq.Request.TerminalCount, 3);
    // An unreadable equivalent counts one terminal: too few for a port.
    EXPECT_EQ(OpenUnitPortConnections(p, 0, 0, 0, -1).Message, 755);

    zon& z = p.ZoneList[0];
    z.Junctions.resize(1);
    senhet& c = z.Cables[1];
    c.OnZone2 = c.AtJunction2 = true;
    c.Junction2 = 0;
    const ConnectionOpening j = OpenJunctionConnections(p, 0, 0, 3);
    EXPECT_EQ(j.Message, 0);
    EXPECT_EQ(j.Request.TerminalNames, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(j.Request.JunctionIndex, 0);
    EXPECT_EQ(j.Request.UnitIndex, -1);
    EXPECT_EQ(z.Junctions[0].Connections.sizeX(), 1);
    EXPECT_EQ(z.Junctions[0].Connections.sizeZ(), 1);
    EXPECT_EQ(OpenJunctionConnections(p, 0, 0, 0).Message, 755);
}

TEST_F(ConnectionEditorTest, StoredRowsAndLoadedConductorsMeetInTheTable) {
    ConnectionEditor e = Opened();
    ASSERT_TRUE(e.CanShow());
    EXPECT_EQ(e.M.sizeX(), 5);
    EXPECT_EQ(e.M.sizeY(), 4);
    e.Toggle(2, 1); // W2 to "In"
    e.Toggle(5, 4); // the screen to "Ref."
    EXPECT_EQ(e.M(2, 1), 2);
    EXPECT_EQ(e.M(5, 4), 3);
    e.StoreAndLoadCable(e.CurrentCable);
    // The table holds the row; a shield its closing row at its conductor number.
    const i3Darray& t = Port().OuterConnections;
    EXPECT_EQ(t(2, 1, 1), 2);
    EXPECT_EQ(t(3, 4, 1), 5);
    EXPECT_EQ(e.M(2, 1), 2);
    EXPECT_EQ(e.M(5, 4), 3);
}

TEST_F(ConnectionEditorTest, ToggleRule) {
    Screened().LoadR1(1) = 10, Screened().LoadL1(1) = 2e-7, Screened().LoadR2(1) = 7;
    ConnectionEditor e = Opened();
    // A plain conductor joins a second terminal and keeps the first.
    e.Toggle(1, 1);
    e.Toggle(1, 2);
    EXPECT_EQ(e.M(1, 1), 1);
    EXPECT_EQ(e.M(1, 2), 1);
    // Clicking a joined pair again parts it.
    e.Toggle(1, 1);
    EXPECT_EQ(e.M(1, 1), 0);
    EXPECT_EQ(e.M(1, 2), 1);
    // A shield joins one terminal; joining it elsewhere moves it and clears its
    // values at the shown end (End1) only.
    e.Toggle(5, 3);
    EXPECT_EQ(Screened().LoadR1(1), 0);
    EXPECT_EQ(Screened().LoadL1(1), 0);
    EXPECT_EQ(Screened().LoadR2(1), 7);
    Screened().LoadR1(1) = 5;
    e.Toggle(5, 4);
    EXPECT_EQ(e.M(5, 3), 0);
    EXPECT_EQ(e.M(5, 4), 3);
    EXPECT_EQ(Screened().LoadR1(1), 0);
}

TEST_F(ConnectionEditorTest, ShieldValuesAtTheShownEndAndTheirConductorNumber) {
    ConnectionEditor e = Opened();
    Screened().setConductorCount(0);
    EXPECT_EQ(e.ShieldValues(3), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(Screened().LoadR1.size(), 1); // sized to the one shield
    e.SetShieldValues(3, {0, 0.1 * 1.2566370614359173e-6, 0});
    EXPECT_EQ(Screened().ConductorCodes(1), 3);
    EXPECT_EQ(Screened().LoadL1(1), 0.1 * 1.2566370614359173e-6);
    EXPECT_EQ(Screened().LoadL2(1), 0);
}

TEST_F(ConnectionEditorTest, ShieldValuesGoToTheShownEndOnlyAndNeverToAPlainConductor) {
    for (const char* end : {"End1", "End2"}) {
        SCOPED_TRACE(end);
        const bool end1 = std::string(end) == "End1";
        Screened().setConductorCount(0);
        Screened().setConductorCount(1);
        ConnectionEditor e = Opened();
        CableConnectionRequest r = e.Request();
        r.CableEnd[0] = end;
        ConnectionEditor shown(p, r);
        shown.StoreAndLoadCable(-1);
        const i2Darray m = shown.M;
        const i3Darray table = Port().OuterConnections;
        shown.SetShieldValues(3, {-1, 2e-6, 3e-9});
        EXPECT_EQ(shown.ShieldValues(3), (std::array<double, 3>{-1, 2e-6, 3e-9}));
        const senhet& c = Screened();
        EXPECT_EQ((end1 ? c.LoadR1 : c.LoadR2)(1), -1);
        EXPECT_EQ((end1 ? c.LoadC1 : c.LoadC2)(1), 3e-9);
        EXPECT_EQ((end1 ? c.LoadR2 : c.LoadR1)(1), 0);
        EXPECT_EQ((end1 ? c.LoadL2 : c.LoadL1)(1), 0);
        // Neither the working matrix nor the table is touched.
        EXPECT_EQ(shown.M, m);
        EXPECT_EQ(Port().OuterConnections, table);
        // Conductor 1 is a plain wire: no shield index, nothing stored.
        shown.SetShieldValues(1, {9, 9, 9});
        EXPECT_EQ(shown.ShieldValues(1), (std::array<double, 3>{0, 0, 0}));
        EXPECT_EQ(c.ConductorCodes(1), 3);
        EXPECT_EQ((end1 ? c.LoadR1 : c.LoadR2)(1), -1);
    }
}

TEST_F(ConnectionEditorTest, EveryShieldOfTwoCoaxPairsKeepsItsValuesAtEachEnd) {
    Screened().CableData = cablesamples::TwoCoaxPairs();
    Screened().WireCount = 5;
    for (const char* end : {"End1", "End2"}) {
        SCOPED_TRACE(end);
        const bool end1 = std::string(end) == "End1";
        Screened().setConductorCount(0);
        CableConnectionRequest r = Opened().Request();
        r.CableEnd[0] = end;
        ConnectionEditor e(p, r);
        e.StoreAndLoadCable(-1);
        ASSERT_TRUE(e.CanShow());
        // S1 closes at row 3, S2 at row 6; join them to terminals 1 and 2 and
        // press on each shield's box, as the user does.
        e.Toggle(3, 1);
        e.Toggle(6, 2);
        const ConnectionLayout l = e.Layout(500, 700);
        struct Case {
            int row, terminal, conductor;
            std::array<double, 3> values;
        };
        const Case cases[] = {{3, 1, 1, {1, 2e-9, 0}}, {6, 2, 3, {0, 5e-8, 1e-12}}};
        for (const Case& c : cases) {
            const ShieldBoxCorners b =
                ShieldBoxOn(l.LeftX(), l.RowY(c.row), l.RightX(), l.TerminalY(c.terminal));
            int shield = -1;
            ASSERT_EQ(e.MouseDown(false, int((b.FromX + b.ToX) / 2), int((b.FromY + b.ToY) / 2), l,
                                  shield),
                      ConnectionEditor::Press::EditShield);
            EXPECT_EQ(shield, c.conductor);
            e.SetShieldValues(shield, c.values);
        }
        const senhet& s = Screened();
        ASSERT_EQ(s.LoadR1.size(), 2);
        // S1 keeps its usual index 1; S2 takes the index no shield uses.
        EXPECT_EQ(s.ConductorCodes(1), 1);
        EXPECT_EQ(s.ConductorCodes(2), 3);
        for (const Case& c : cases)
            EXPECT_EQ(e.ShieldValues(c.conductor), c.values) << c.conductor;
        EXPECT_EQ((end1 ? s.LoadL1 : s.LoadL2)(2), 5e-8);
        EXPECT_EQ((end1 ? s.LoadL2 : s.LoadL1)(2), 0);
        // The other end's values of S2 live at the same index.
        CableConnectionRequest other = r;
        other.CableEnd[0] = end1 ? "End2" : "End1";
        ConnectionEditor o(p, other);
        o.StoreAndLoadCable(-1);
        o.SetShieldValues(3, {7, 0, 0});
        EXPECT_EQ((end1 ? s.LoadR2 : s.LoadR1)(2), 7);
        EXPECT_EQ(e.ShieldValues(3), cases[1].values);
        // Moving S2 to another terminal zeroes its values at the shown end only.
        e.Toggle(6, 3);
        EXPECT_EQ(e.ShieldValues(3), (std::array<double, 3>{0, 0, 0}));
        EXPECT_EQ(o.ShieldValues(3), (std::array<double, 3>{7, 0, 0}));
        EXPECT_EQ(e.ShieldValues(1), cases[0].values);
        EXPECT_EQ(s.ConductorCodes(2), 3);
    }
}

TEST(ShieldSlotTest, UsualIndexWhereItFitsElseTheIndexNoShieldUses) {
    const cable::CableTopology pairs = *cable::ReadTopology(cablesamples::TwoCoaxPairs()).Topology;
    const cable::CableTopology screened = *cable::ReadTopology(ScreenedCable()).Topology;
    struct Case {
        const char* what;
        const cable::CableTopology& t;
        std::vector<int> codes;
        int conductor;
        bool claim;
        int slot;
    };
    const Case cases[] = {
        {"screen behind two wires", screened, {0}, 3, true, 1},
        {"a stored number of no conductor keeps the usual index", screened, {-1}, 3, true, 1},
        {"a plain wire has none", screened, {0}, 1, true, 0},
        {"first pair's screen", pairs, {0, 0}, 1, true, 1},
        {"second pair's screen finds no index unless it claims one", pairs, {0, 0}, 3, false, 0},
        {"second pair's screen claims index 2", pairs, {0, 0}, 3, true, 2},
        {"and finds it again by its number", pairs, {1, 3}, 3, false, 2},
        {"index 1 already held by the second screen", pairs, {3, 0}, 1, true, 2},
        {"an inner conductor has none", pairs, {0, 0}, 2, true, 0},
    };
    for (const Case& c : cases) {
        senhet s;
        s.setConductorCount(int(c.codes.size()));
        for (size_t k = 0; k < c.codes.size(); ++k)
            s.ConductorCodes(int(k) + 1) = c.codes[k];
        EXPECT_EQ(ShieldSlot(s, c.t, c.conductor, c.claim), c.slot) << c.what;
    }
}

TEST_F(ConnectionEditorTest, ConnectAllGoesWireByWireThenShieldsFromTheTop) {
    struct Case {
        const char* what;
        int terminals;
        std::vector<std::array<int, 3>> joined; // row, terminal, conductor
    };
    const Case cases[] = {
        {"more conductors than terminals", 2, {{1, 1, 1}, {2, 2, 2}}},
        {"as many as terminals: the shield takes Ref.",
         4,
         {{1, 1, 1}, {2, 2, 2}, {4, 3, 4}, {5, 4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Port().Circuit.clear();
        for (int k = 1; k < c.terminals; ++k)
            Port().Circuit.push_back("A 1 1 T" + std::to_string(k));
        ConnectionEditor e = Opened();
        ASSERT_EQ(e.M.sizeY(), c.terminals);
        e.ConnectAll();
        int count = 0;
        for (int i = 1; i <= e.M.sizeX(); ++i)
            for (int t = 1; t <= e.M.sizeY(); ++t)
                count += e.M(i, t) != 0;
        EXPECT_EQ(count, int(c.joined.size()));
        for (const auto& [row, terminal, conductor] : c.joined)
            EXPECT_EQ(e.M(row, terminal), conductor) << row << " " << terminal;
        e.DeleteConnections();
        EXPECT_EQ(e.M, i2Darray(5, c.terminals));
    }
}

TEST_F(ConnectionEditorTest, SwitchingCablesAndBackKeepsWhatWasDrawn) {
    ConnectionEditor e = Opened();
    e.Toggle(1, 2);
    e.Selected = 2; // the loop's End2
    e.StoreAndLoadCable(e.CurrentCable);
    EXPECT_EQ(e.CurrentCable, 2);
    EXPECT_EQ(e.M.sizeX(), 1);
    EXPECT_FALSE(e.ShownEndIsEnd1());
    e.Toggle(1, 3);
    e.Selected = 0;
    e.StoreAndLoadCable(e.CurrentCable);
    EXPECT_EQ(e.M(1, 2), 1);
    EXPECT_EQ(Port().OuterConnections(1, 3, 3), 1);
    EXPECT_EQ(Port().OuterConnections(1, 2, 1), 1);
}

TEST_F(ConnectionEditorTest, CableThatCannotBeShownKeepsThePreviousMatrix) {
    p.ZoneList[0].Cables[1].CableData = {"Matrisdata", "LC"}; // no topology
    ConnectionEditor e = Opened();
    e.Toggle(2, 2);
    e.Selected = 1;
    e.StoreAndLoadCable(e.CurrentCable);
    EXPECT_FALSE(e.CanShow());
    EXPECT_EQ(e.CurrentCable, 0);
    EXPECT_EQ(e.M(2, 2), 2);
    // OK stores the kept matrix back into the first cable's layer.
    Port().OuterConnections(2, 2, 1) = 0;
    e.StoreAndLoadCable(e.CurrentCable);
    EXPECT_EQ(Port().OuterConnections(2, 2, 1), 2);
    // A table too small for the layer is neither written nor read.
    Port().OuterConnections.resize(4, 4, 0);
    e.Selected = 0;
    e.StoreAndLoadCable(0);
    EXPECT_EQ(Port().OuterConnections.sizeZ(), 0);
}

TEST(ConnectionLayoutTest, HitTestsAndTheShieldBox) {
    const cable::CableTopology t = *cable::ReadTopology(ScreenedCable()).Topology;
    const ConnectionLayout l{500, 600, 5, 4};
    // Rows every 100 pixels at x = 100; terminals every 120 at x = 400.
    EXPECT_EQ(HitTerminal(l, 404, 245), 2);
    EXPECT_EQ(HitTerminal(l, 404, 235), -1); // 5 above is outside, 5 below inside
    EXPECT_EQ(HitTerminal(l, 406, 240), -1);
    EXPECT_EQ(HitConductor(l, t, 100, 200).Row, 2);
    const RowHit screen = HitConductor(l, t, 96, 503);
    EXPECT_EQ(screen.Row, 5);
    EXPECT_EQ(screen.Conductor, 3);
    EXPECT_TRUE(screen.Shield);
    EXPECT_EQ(HitConductor(l, t, 100, 300).Row, -1); // the screen's opening row
    // The screen joined to terminal 4: its box sits at 40..60 % of the line
    // from (100, 500) to (400, 480).
    i2Darray m(5, 4);
    m(5, 4) = 3;
    const double mx = 100 + 0.5 * 300, my = 500 - 0.5 * 20;
    EXPECT_EQ(HitShieldBox(l, t, m, int(mx), int(my)), 3);
    EXPECT_EQ(HitShieldBox(l, t, m, int(mx), int(my) + 12), -1);
    EXPECT_EQ(HitShieldBox(l, t, m, 110, 499), -1);
    m(5, 4) = 0;
    EXPECT_EQ(HitShieldBox(l, t, m, int(mx), int(my)), -1);
}

TEST(ConnectionLayoutTest, NestedShieldIsNarrowerAndItsLinesStartInside) {
    const cable::CableTopology t =
        *cable::ReadTopology({"Topologi", "3", "5 5", "2 1 3 3 0 Outer", "2 1 2 3 0 Inner",
                              "3 1 1 3 0 W", "4 1 2 3 0 Inner", "4 1 3 3 0 Outer"})
             .Topology;
    const ConnectionLayout l{500, 600, 5, 2};
    const ShieldShape outer = ShapeOfShield(l, t, 1), inner = ShapeOfShield(l, t, 2);
    EXPECT_EQ(outer.HalfWidth, 16);
    EXPECT_EQ(outer.LineFromX, 0);
    EXPECT_EQ(inner.HalfWidth, 8);
    EXPECT_EQ(inner.CentreX, 50);
    EXPECT_EQ(inner.LineFromX, 42);
    EXPECT_EQ(inner.TopY, 200);
    EXPECT_EQ(inner.BottomY, 400);
}

TEST_F(ConnectionEditorTest, MouseProtocol) {
    ConnectionEditor e = Opened();
    const ConnectionLayout l = e.Layout(500, 600);
    int shield = -1;
    using P = ConnectionEditor::Press;
    const int row1 = l.RowY(1), term2 = l.TerminalY(2), term3 = l.TerminalY(3);
    // Row, then terminal: joined.
    EXPECT_EQ(e.MouseDown(false, 100, row1, l, shield), P::Repaint);
    EXPECT_TRUE(e.MouseMove(300, 200));
    EXPECT_EQ(e.Drag.EndX, 300);
    EXPECT_EQ(e.MouseDown(false, 10, 10, l, shield), P::Nothing); // nothing hit: drag goes on
    EXPECT_TRUE(e.Drag.Active);
    EXPECT_EQ(e.MouseDown(false, 400, term2, l, shield), P::Repaint);
    EXPECT_FALSE(e.Drag.Active);
    EXPECT_EQ(e.M(1, 2), 1);
    // Terminal, then row: the same pair parts again.
    e.MouseDown(false, 400, term2, l, shield);
    e.MouseDown(false, 100, row1, l, shield);
    EXPECT_EQ(e.M(1, 2), 0);
    // Two terminals, or a right click, end the drag and change nothing.
    e.MouseDown(false, 400, term2, l, shield);
    e.MouseDown(false, 400, term3, l, shield);
    EXPECT_FALSE(e.Drag.Active);
    e.MouseDown(false, 100, row1, l, shield);
    EXPECT_EQ(e.MouseDown(true, 400, term2, l, shield), P::Repaint);
    EXPECT_FALSE(e.Drag.Active);
    EXPECT_FALSE(e.MouseMove(1, 1));
    EXPECT_EQ(e.M, i2Darray(5, 4));
    // A press on a joined shield's box asks for its values.
    e.Toggle(5, 4);
    const ShieldBoxCorners b = ShieldBoxOn(l.LeftX(), l.RowY(5), l.RightX(), l.TerminalY(4));
    EXPECT_EQ(e.MouseDown(false, int((b.FromX + b.ToX) / 2), int((b.FromY + b.ToY) / 2), l, shield),
              P::EditShield);
    EXPECT_EQ(shield, 3);
}

// The release of the button that started a line.
TEST_F(ConnectionEditorTest, ReleaseJoinsKeepsTheLineForAClickOrDropsIt) {
    ConnectionEditor e = Opened();
    const ConnectionLayout l = e.Layout(500, 600);
    const int rowX = l.LeftX(), termX = l.RightX();
    const int row1 = l.RowY(1), row2 = l.RowY(2), term2 = l.TerminalY(2), term3 = l.TerminalY(3);
    struct Case {
        const char* what;
        int pressX, pressY, releaseX, releaseY;
        bool joined, lineStays;
    } cases[] = {
        {"row dragged to a terminal", rowX, row1, termX, term2, true, false},
        {"terminal dragged to a row", termX, term2, rowX, row1, true, false},
        {"row released on itself", rowX, row1, rowX + 2, row1 + 1, false, true},
        {"terminal released on itself", termX, term3, termX, term3, false, true},
        {"row released on another row", rowX, row1, rowX, row2, false, false},
        {"row released on empty space", rowX, row1, 250, 20, false, false},
        {"terminal released on another terminal", termX, term2, termX, term3, false, false},
    };
    int shield = -1;
    for (const Case& c : cases) {
        e.EndDrag();
        e.M = i2Darray(e.M.sizeX(), e.M.sizeY());
        e.MouseDown(false, c.pressX, c.pressY, l, shield);
        e.MouseMove(c.releaseX, c.releaseY);
        EXPECT_EQ(e.MouseUp(c.releaseX, c.releaseY, l), !c.lineStays) << c.what;
        EXPECT_EQ(e.M(1, 2), c.joined ? 1 : 0) << c.what;
        EXPECT_EQ(e.Drag.Active, c.lineStays) << c.what;
    }
    // After a click the second press joins; its own release changes nothing.
    e.EndDrag();
    e.M = i2Darray(e.M.sizeX(), e.M.sizeY());
    e.MouseDown(false, rowX, row1, l, shield);
    EXPECT_FALSE(e.MouseUp(rowX, row1, l));
    e.MouseDown(false, 250, 20, l, shield); // nothing hit: the line goes on
    EXPECT_FALSE(e.MouseUp(250, 20, l));
    EXPECT_TRUE(e.Drag.Active);
    e.MouseDown(false, termX, term2, l, shield);
    EXPECT_FALSE(e.MouseUp(termX, term2, l));
    EXPECT_EQ(e.M(1, 2), 1);
    EXPECT_FALSE(e.Drag.Active);
}

} // namespace
