// List numbers: the order of each kind across the model and the lines shown.
#include "model/ObjectList.h"

#include <gtest/gtest.h>

namespace {

// Two zones with 1 and 2 ports; zone 1 holds a unit with 3 ports, a junction and
// a cable with two coupling units.
Project Model() {
    Project p;
    for (int z = 0; z < 2; ++z) {
        p.ZoneList.emplace_back();
        p.ZoneList.back().Name = "Z" + std::to_string(z);
        // Zone 0 gets the parent -1, which marks it as outermost, and zone 1 the parent 0, so the
        // second zone lies inside the first.
        p.ZoneList.back().ParentZone = z - 1;
    }
    p.ZoneList[0].Ports.resize(1);
    p.ZoneList[0].Ports[0].Name = "zp";
    p.ZoneList[1].Ports.resize(2);
    // Taken only after the loop has added both zones: growing ZoneList again could move its
    // elements and leave z dangling.
    zon& z = p.ZoneList[1];
    z.FunctionUnits.resize(1);
    z.FunctionUnits[0].Name = "U";
    z.FunctionUnits[0].Ports.resize(3);
    for (int k = 0; k < 3; ++k)
        z.FunctionUnits[0].Ports[size_t(k)].Name = "p" + std::to_string(k + 1);
    z.Junctions.resize(1);
    z.Junctions[0].Name = "J";
    z.Cables.resize(1);
    z.Cables[0].Name = "C";
    z.Cables[0].CouplingUnits.resize(2);
    z.Cables[0].CouplingUnits[1].Name = "K2";
    return p;
}

TEST(ObjectList, PortsOfZonesComeFirst) {
    const Project p = Model();
    const auto ports = ListObjects(p, kListPort);
    // 1 + 2 zone ports, then the unit's 3. Numbers 0 to 2 run through the ports of both zones, so
    // number 2 is the second port of zone 1.
    ASSERT_EQ(ports.size(), 6u);
    EXPECT_EQ(ports[2].Zone, 1);
    EXPECT_EQ(ports[2].Port, 1);
    EXPECT_EQ(ports[2].FunctionUnit, -1);
    EXPECT_EQ(ports[3].FunctionUnit, 0); // list number 3: the unit's first port
    EXPECT_EQ(ports[3].Port, 0);
    EXPECT_EQ(ListLine(p, kListPort, ports[3]), "p1 in U in Z1");
    EXPECT_EQ(ListLine(p, kListPort, ports[0]), "zp in Z0");
}

TEST(ObjectList, LinesAndNumbersOfEachKind) {
    const Project p = Model();
    // The indexes of a node are zone, unit, port, cable, junction and coupling unit, with -1 where
    // one does not apply.
    struct Case {
        NodeData node;
        int kind, number;
        const char* line;
    } const cases[] = {
        {{1, -1, -1, -1, -1, -1}, kListZone, 1, "Z1"},
        {{1, 0, -1, -1, -1, -1}, kListUnit, 0, "U in Z1"},
        {{1, -1, -1, 0, -1, -1}, kListCable, 0, "C in Z1"},
        {{1, 0, 2, -1, -1, -1}, kListPort, 5, "p3 in U in Z1"},
        {{1, -1, -1, -1, 0, -1}, kListJunction, 0, "J in Z1"},
        {{1, -1, -1, 0, -1, 1}, kListCouplingUnit, 1, "K2 on C"},
    };
    for (const Case& c : cases) {
        // The innermost index decides the kind: {1, 0, 2, ...} names unit 0 as well, yet counts as
        // a port, and the coupling unit's node also names cable 0.
        EXPECT_EQ(ListKindOf(c.node), c.kind) << c.line;
        // Port 2 of the unit gets number 5: three zone ports come before it, then the unit's ports
        // 0 and 1.
        EXPECT_EQ(ListNumber(p, c.node), c.number) << c.line;
        EXPECT_EQ(ListLine(p, c.kind, c.node), c.line);
    }
    EXPECT_EQ(ListNumber(p, {1, 3, -1, -1, -1, -1}), -1); // no such unit
    EXPECT_TRUE(ListObjects(p, 6).empty());
}

TEST(ObjectList, NodesFindTheirObjectOrNothingWhenAnIndexIsStale) {
    Project p = Model();
    const NodeData port(1, 0, 2, -1, -1, -1), zonePort(0, -1, 0, -1, -1, -1);
    const NodeData coupling(1, -1, -1, 0, -1, 1), junction(1, -1, -1, -1, 0, -1);
    EXPECT_EQ(PortOf(p, port)->Name, "p3");
    EXPECT_EQ(PortOf(p, zonePort)->Name, "zp");
    EXPECT_EQ(CouplingUnitOf(p, coupling)->Name, "K2");
    EXPECT_EQ(JunctionOf(p, junction)->Name, "J");
    // A node also leads to what holds its object: the port's node to the unit, the coupling unit's
    // node to the cable.
    EXPECT_EQ(UnitOf(p, port)->Name, "U");
    EXPECT_EQ(CableOf(p, coupling)->Name, "C");
    *NameOf(p, port) = "renamed";
    EXPECT_EQ(p.ZoneList[1].FunctionUnits[0].Ports[2].Name, "renamed");
    *NameOf(p, coupling) = "K";
    EXPECT_EQ(p.ZoneList[1].Cables[0].CouplingUnits[1].Name, "K");

    // An index has to be tested against the counts of the zone it is used in: {0, -1, 1, ...} and
    // {0, -1, -1, 0, -1, 0} find nothing in zone 0, which has one port and no cable, although zone
    // 1 has both objects.
    const NodeData stale[] = {
        {2, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {1, 1, 0, -1, -1, -1},
        {1, 0, 3, -1, -1, -1},   {0, -1, 1, -1, -1, -1},   {1, -1, -1, 1, -1, -1},
        {1, -1, -1, 0, -1, 2},   {1, -1, -1, -1, 1, -1},   {0, -1, -1, 0, -1, 0},
    };
    for (const NodeData& n : stale) {
        EXPECT_EQ(NameOf(p, n), nullptr)
            << n.Zone << n.FunctionUnit << n.Port << n.Cable << n.Junction << n.CouplingUnit;
    }
}

TEST(ObjectList, OtherDescribedPortsAndCablesWithDataLeaveOutTheAskingOne) {
    Project p = Model();
    zon& z = p.ZoneList[1];
    z.Ports[0].Circuit = {"R 1 1 2 1 50 R1"}; // a zone port never counts
    z.FunctionUnits[0].Ports[0].Circuit = {"R 1 1 2 1 50 R1"};
    z.FunctionUnits[0].Ports[2].Circuit = {"E", "x.mat"};
    const auto ports = OtherDescribedPorts(p, NodeData(1, 0, 0, -1, -1, -1));
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].Port, 2);
    // Port 1 has no description itself, so leaving it out removes nothing and ports 0 and 2
    // remain.
    EXPECT_EQ(OtherDescribedPorts(p, NodeData(1, 0, 1, -1, -1, -1)).size(), 2u);

    p.ZoneList[0].Cables.resize(1);
    p.ZoneList[0].Cables[0].CableData = {"Geometridata"};
    z.Cables.resize(3);
    z.Cables[2].CableData = {"Matrisdata"};
    const auto cables = OtherCablesWithData(p, NodeData(1, -1, -1, 2, -1, -1));
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(cables[0].Zone, 0);
    // The asking cable is number 0 of zone 1, and cable 0 of zone 0 still counts: the one left out
    // is matched by zone and index together.
    const auto all = OtherCablesWithData(p, NodeData(1, -1, -1, 0, -1, -1));
    ASSERT_EQ(all.size(), 2u); // in model order
    EXPECT_EQ(all[1].Cable, 2);
}

} // namespace
