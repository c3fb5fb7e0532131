/*
 * Builds small projects in memory, runs NumberNetwork on them and checks the node numbers, the
 * first free node it returns and the texts left in ErrorMemo. The numbering works on the caller's
 * project, so a model is completed before it is numbered and a test can afterwards see what was
 * changed in it. The lookup tests number first and then ask which nodes meet at a terminal. The
 * last tests cover the order of grounding lines and the counting of circuit lines.
 */
#include "analysis/Numbering.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

namespace analysis::test {
namespace {

// A bad parent stops the numbering with -1 and a single message. Two outermost zones are accepted:
// they take nodes 0 and 1, and with nothing else to number the next free node is 2. A zone in a
// parent cycle, or under an index that does not exist, cannot be reached from an outermost zone
// and so has no place in the order.
TEST(NumberingOrderTest, ZonesWithBrokenParentsAreRefused) {
    struct Case {
        const char* what;
        std::vector<int> parents;
        int next; // -1: refused with 781
    };
    const Case cases[] = {
        {"two outermost zones", {-1, -1}, 2},
        {"a zone its own parent", {-1, 1}, -1},
        {"two zones each other's parent", {-1, 2, 1}, -1},
        {"a parent that points nowhere", {-1, 7}, -1},
    };
    for (const Case& c : cases) {
        Project p;
        for (size_t z = 0; z < c.parents.size(); ++z)
            p.ZoneList.push_back(Zone("Z" + std::to_string(z), c.parents[z]));
        NetworkNumbering n(p);
        EXPECT_EQ(n.NumberNetwork(), c.next) << c.what;
        if (c.next < 0) {
            // This has to be an ASSERT, because the next line reads element 0 and an empty memo
            // would be indexed out of bounds.
            ASSERT_EQ(n.ErrorMemo.size(), 1u) << c.what;
            EXPECT_EQ(n.ErrorMemo[0], "Error in determining topological order of zones");
        }
    }
}

// Zone() sets only ParentZone and leaves ChildZones empty, so the order has to come from the
// parents. Level by level that gives root 0, then A 1 and C 2, then B 3.
TEST(NumberingOrderTest, BreadthFirstOrderNumbersZonesThenUnits) {
    // Created root, A (child of root), B (child of A), C (child of root).
    Project p;
    p.ZoneList = {Zone("root", -1), Zone("A", 0), Zone("B", 1), Zone("C", 0)};
    // Units are numbered after all the zones, so this one gets node 4. Its port has no connection
    // tables and takes no nodes, which leaves 5 as the next free node.
    p.ZoneList[2].FunctionUnits.push_back(Unit("U", Port("P")));
    NetworkNumbering n(p);
    EXPECT_EQ(n.NumberNetwork(), 5);
    EXPECT_EQ(n.ZoneOrder, (std::vector<int>{0, 1, 3, 2}));
    // Zones is indexed by position in ZoneList, not by visiting order: B is entry 2 but is visited
    // fourth and gets node 3.
    EXPECT_EQ(n.Zones[2].NodeId, 3);
    EXPECT_EQ(n.Zones[3].NodeId, 2);
    EXPECT_EQ(n.Zones[2].UnitNodeId[0], 4);
}

// A zone with one junction, one through port and cables, for the messages.
Project PortsModel() {
    Project p;
    p.ZoneList = {Zone("Out", -1), Zone("In", 0)};
    p.ZoneList[0].ChildZones = {1};
    eport zp = Port("ZP");
    // Connection tables are indexed (wire, terminal, layer) from 1, and a port's last terminal is
    // its reference. Two terminals therefore mean one for a wire plus the reference, on each side.
    zp.InnerConnections = Table(1, 2, 1);
    zp.OuterConnections = Table(1, 2, 1);
    zp.InnerConnections(1, 1, 1) = 1;
    zp.OuterConnections(1, 1, 1) = 1;
    p.ZoneList[1].Ports.push_back(zp);
    knut j;
    j.Name = "J1";
    // Three terminals and room for two cable ends. Wire 1 of the end in layer 1 goes to terminal
    // 1, and wire 1 of the end in layer 2 to terminal 3.
    j.Connections = Table(1, 3, 2);
    j.Connections(1, 1, 1) = 1;
    j.Connections(1, 3, 2) = 1;
    p.ZoneList[0].Junctions.push_back(j);
    return p;
}

// Each row spoils one object of PortsModel. Unlike a broken zone order this does not stop the
// numbering: the result stays non-negative and exactly one message names the object in
// parentheses.
TEST(NumberingMessagesTest, ObjectsThatCannotBeNumbered) {
    struct Case {
        const char* what;
        std::function<void(Project&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"zone port whose outside holds only its reference",
         [](Project& p) { p.ZoneList[1].Ports[0].OuterConnections = Table(1, 1, 1); },
         "Connections on one or both sides are missing in port on zone boundary (ZP)"},
        {"zone port whose filter file is missing",
         [](Project& p) { p.ZoneList[1].Ports[0].FilterFile = "/no/such/filter.trm"; },
         "Defined filter file is missing (ZP)"},
        {"junction without terminals",
         [](Project& p) { p.ZoneList[0].Junctions[0].Connections = Table(1, 0, 0); },
         "Connections are missing in junction (J1)"},
        {"cable with one conductor",
         [](Project& p) { p.ZoneList[0].Cables.push_back(Cable("K", 1, 1.0, {})); },
         "Cable has no wires (K)"},
        {"cable of zero length",
         [](Project& p) { p.ZoneList[0].Cables.push_back(Cable("K", 2, 0.0, {})); },
         "Cable has zero length (K)"},
        {"cable of zero length with end loads",
         [](Project& p) {
             // The last argument passes 1 to setConductorCount before LoadR1(1) is written. The
             // non-zero end load is what adds the shield termination text to the plain zero length
             // message.
             senhet c = Cable("K", 3, 0.0, {}, 1);
             c.LoadR1(1) = 5;
             p.ZoneList[0].Cables.push_back(c);
         },
         "Cable has zero length (K) (Perfect shield termination)"},
        {"unit port without circuit",
         [](Project& p) {
             // The table gives the port a terminal besides its reference, so that the empty
             // circuit is what gets reported.
             eport up = Port("UP");
             up.OuterConnections = Table(1, 2, 1);
             up.OuterConnections(1, 1, 1) = 1;
             p.ZoneList[0].FunctionUnits.push_back(Unit("U", up));
         },
         "Circuit in port is missing (UP)"},
    };
    for (const Case& c : cases) {
        // A fresh model for each row, since both the change and the numbering write into it.
        Project p = PortsModel();
        c.change(p);
        NetworkNumbering n(p);
        EXPECT_GE(n.NumberNetwork(), 0) << c.what;
        ASSERT_EQ(n.ErrorMemo.size(), 1u) << c.what;
        EXPECT_EQ(n.ErrorMemo[0], c.message) << c.what;
    }
}

// The numbering writes back into the project: a cable with one conductor ends up with WireCount 0,
// has -1 as its first node and uses up no numbers.
TEST(NumberingMessagesTest, OneWireCableLosesItsCountAndNumbers) {
    Project p = PortsModel();
    p.ZoneList[0].Cables.push_back(Cable("K", 1, 1.0, {}));
    NetworkNumbering n(p);
    const int next = n.NumberNetwork();
    EXPECT_EQ(p.ZoneList[0].Cables[0].WireCount, 0);
    EXPECT_EQ(n.Zones[0].CableFirst[0], -1);
    // Zones 0, 1; junction 2..4; port 5..7.
    EXPECT_EQ(next, 8);
    EXPECT_EQ(n.Zones[0].JunctionFirst[0], 2);
    // Node 5 is the reference shared by both sides. InnerCount includes it and OuterCount does
    // not, so 2 + 1 gives the three nodes 5..7.
    EXPECT_EQ(n.Zones[1].Ports[0].FirstNode, 5);
    EXPECT_EQ(n.Zones[1].Ports[0].InnerCount, 2);
    EXPECT_EQ(n.Zones[1].Ports[0].OuterCount, 1);
}

// Both ends of the cable sit at the same junction, so each needs a table layer of its own: end 1
// takes layer 1 and end 2 takes layer 2. A two-wire cable has one node per end, which moves the
// next free node from 8 to 10.
TEST(NumberingLookupTest, CableWithBothEndsAtOneJunctionTakesTwoLayers) {
    Project p = PortsModel();
    senhet loop = Cable("Loop", 2, 1.0, {});
    EndAtJunction(loop, 1, 0, 0);
    EndAtJunction(loop, 2, 0, 0);
    p.ZoneList[0].Cables.push_back(loop);
    NetworkNumbering n(p);
    ASSERT_EQ(n.NumberNetwork(), 10);
    const int c = n.Zones[0].CableFirst[0];
    std::vector<int> nodes;
    ASSERT_TRUE(n.JunctionNodes(0, 0, 1, nodes));
    EXPECT_EQ(nodes, std::vector<int>{c});
    // The layer 2 mark at terminal 3 leads to end 2 of the cable, whose node follows directly
    // after that of end 1.
    ASSERT_TRUE(n.JunctionNodes(0, 0, 3, nodes));
    EXPECT_EQ(nodes, std::vector<int>{c + 1});
    std::vector<int> e1, e2;
    // The same links seen from the cable: the junction's nodes are 2..4, so terminal 1 is node 2
    // and terminal 3 is node 4.
    ASSERT_TRUE(n.CableWireEndNodes(0, 0, 1, e1, e2));
    EXPECT_EQ(e1, std::vector<int>{2});
    EXPECT_EQ(e2, std::vector<int>{4});
}

// A port's table spans its widest cable. Rows marked past a narrower cable's
// wires (left after it lost wires) name no wire of it: the node numbers they
// would give are that cable's far end or the next cable's nodes.
TEST(NumberingLookupTest, MarksPastACablesWiresConnectNothing) {
    Project p = ModelA();
    zon& room = p.ZoneList[0];
    for (fenhet& u : room.FunctionUnits) {
        i3Darray& t = u.Ports[0].OuterConnections;
        // Three wire rows, three terminals plus the reference, and one layer per cable. Wire j is
        // marked at terminal j in both layers, though K1 in layer 2 has only its wire 1.
        t = Table(3, 4, 2);
        for (int layer = 1; layer <= 2; ++layer)
            for (int j = 1; j <= 3; ++j)
                t(j, j, layer) = 1;
    }
    senhet k3 = Cable("K3", 4, 1.0, {});
    EndAtUnit(k3, 1, 0, 1);
    EndAtUnit(k3, 2, 1, 1);
    // Layers follow the order of the cables in the zone, so inserting K3 in front moves K1 to
    // layer 2.
    room.Cables.insert(room.Cables.begin(), k3); // layer 1 at both units
    NetworkNumbering n(p);
    ASSERT_GT(n.NumberNetwork(), 0);
    const int wide = n.Zones[0].CableFirst[0], narrow = n.Zones[0].CableFirst[1];
    std::vector<int> nodes;
    // End 1 of wire j at terminal j of U1; end 2 at U2.
    ASSERT_TRUE(n.UnitPortNodes(0, 0, 0, 1, nodes));
    EXPECT_EQ(nodes, (std::vector<int>{wide, narrow}));
    // Only K3 may answer at terminals 2 and 3. Taking K1's row 2 at face value would give narrow +
    // 1, its own far end.
    for (int j = 2; j <= 3; ++j) {
        ASSERT_TRUE(n.UnitPortNodes(0, 0, 0, j, nodes));
        EXPECT_EQ(nodes, std::vector<int>{wide + j - 1}) << "U1 terminal " << j;
        ASSERT_TRUE(n.UnitPortNodes(0, 1, 0, j, nodes));
        // K3 has 4 - 1 = 3 nodes per end, so its second end starts at wide + 3.
        EXPECT_EQ(nodes, std::vector<int>{wide + 3 + j - 1}) << "U2 terminal " << j;
    }
    ASSERT_TRUE(n.UnitPortNodes(0, 1, 0, 1, nodes));
    EXPECT_EQ(nodes, (std::vector<int>{wide + 3, narrow + 1}));
}

// Terminals count from 1, while zones and objects count from 0. A bad index makes the lookup
// return false, empty the result and name the first index that does not fit.
TEST(NumberingLookupTest, OutOfRangeArgumentsNameTheirIndex) {
    Project p = PortsModel();
    NetworkNumbering n(p);
    ASSERT_GE(n.NumberNetwork(), 0);
    // Starts with an entry so that the first failing call has to clear it.
    std::vector<int> nodes{99};
    struct Case {
        std::function<bool()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { return n.JunctionNodes(0, 0, 0, nodes); },
         "Error in determining connection to junction (portnod)"},
        {[&] { return n.JunctionNodes(0, 3, 1, nodes); },
         "Error in determining connection to junction (knutindex)"},
        {[&] { return n.ZonePortInsideNodes(1, 0, 3, nodes); },
         "Error in determining connection to port on zone boundary, inside (portnod)"},
        {[&] { return n.ZonePortOutsideNodes(0, 0, 1, nodes); },
         "Error in determining connection to port on zone boundary, outside (eportindex)"},
        {[&] { return n.UnitPortNodes(0, 0, 0, 1, nodes); },
         "Error in determining connection to port in functional unit (feindex)"},
        {[&] { return n.ZonePortInsideNodes(5, 0, 1, nodes); },
         "Error in determining connection to port on zone boundary, inside (zonindex)"},
    };
    for (const Case& c : cases) {
        // Lookups add to the memo, so it is emptied to make the count below that of this call
        // alone.
        n.ErrorMemo.clear();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(nodes.empty());
        ASSERT_EQ(n.ErrorMemo.size(), 1u);
        EXPECT_EQ(n.ErrorMemo[0], c.message);
    }
}

TEST(NumberingGroundingTest, NumberedObjectsFirstInObjectOrder) {
    Project p;
    p.ZoneList = {Zone("Z", -1)};
    p.ZoneList[0].FunctionUnits = {Unit("U0", Port("a")), Unit("U1", Port("b"))};
    // The fourth number of a J line is the unit index. Unit 0 therefore comes before unit 1, and
    // the line with -1 there goes last. The R line keeps its place, and the leading blank of the
    // J1 line is gone afterwards.
    p.ZoneList[0].Notes = {"R 1 1 2 1 50 R1", "J 1 1 -1 1 -1 J2", " J 1 3 -1 0 -1 J1",
                           "J 1 5 -1 -1 7 J9"};
    NetworkNumbering n(p);
    ASSERT_GE(n.NumberNetwork(), 0);
    n.SortZoneGroundingLines(0);
    EXPECT_EQ(p.ZoneList[0].Notes, (TextList{"R 1 1 2 1 50 R1", "J 1 3 -1 0 -1 J1",
                                             "J 1 1 -1 1 -1 J2", "J 1 5 -1 -1 7 J9"}));
}

TEST(NumberingGroundingTest, CircuitLineCount) {
    EXPECT_EQ(CountCircuitLines({}), 0);
    // Blank lines and lines whose first visible character is an asterisk do not count, which
    // leaves the R and A lines.
    EXPECT_EQ(CountCircuitLines({"  ", "* note", " *x", "R 1 1 2 1 5 R1", " A 1 1 A1 "}), 2);
}

} // namespace
} // namespace analysis::test
