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
        p.ZoneList.back().ParentZone = z - 1;
    }
    p.ZoneList[0].Ports.resize(1);
    p.ZoneList[0].Ports[0].Name = "zp";
    p.ZoneList[1].Ports.resize(2);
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
        EXPECT_EQ(ListKindOf(c.node), c.kind) << c.line;
        EXPECT_EQ(ListNumber(p, c.node), c.number) << c.line;
        EXPECT_EQ(ListLine(p, c.kind, c.node), c.line);
    }
    EXPECT_EQ(ListNumber(p, {1, 3, -1, -1, -1, -1}), -1); // no such unit
    EXPECT_TRUE(ListObjects(p, 6).empty());
}

} // namespace
