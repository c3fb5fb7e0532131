// Junctions, ports and coupling units placed with one click.
#include "model/Placement.h"

#include <gtest/gtest.h>

namespace {

// Outer zone 0 (0..1000), child zone 1 (100..500 × 500..900) with a unit at
// 200..300 × 700..800 and a cable of zone 1 along y = 600.
Project Fixture() {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    PlaceZone(p, 0, {100, 900, 500, 500});
    PlaceFunctionUnit(p, 1, {200, 800, 300, 700});
    zon& z = p.ZoneList[1];
    // The cable's points are (150, 600), (300, 600) and (450, 600): two level segments of 150
    // units each, which the coupling unit tests calculate with.
    z.addSenhet(p, 150, 600, 0, 1, false, false, -1);
    z.addRoutePoint(0, 300, 600);
    z.finishSenhet(0, 450, 600, 0, 1, false, false, -1);
    return p;
}

// A junction needs a spot inside a zone, away from its edge and outside its units. The click at x
// = 105 is 5 units from the child's edge at 100 and is refused, not handed to the outer zone.
TEST(SmallPlacement, Junctions) {
    struct Case {
        const char* what;
        int x, y;
        int zone;
    } cases[] = {{"inside the child", 400, 600, 1},
                 {"near the child's edge", 105, 600, -1},
                 {"inside a unit", 250, 750, -1},
                 {"outer zone", 700, 300, 0}};
    for (const Case& c : cases) {
        Project p = Fixture();
        const SmallPlacement got = PlaceJunction(p, c.x, c.y);
        EXPECT_EQ(got.Zone, c.zone) << c.what;
        EXPECT_EQ(got.MarkModified, c.zone >= 0) << c.what;
        if (c.zone >= 0) {
            EXPECT_EQ(p.ZoneList[size_t(c.zone)].Junctions.size(), 1u) << c.what;
            // The fixture leaves the counter at 1 and a junction takes one node number.
            EXPECT_EQ(p.NodeCounter, 2) << c.what;
        }
    }
}

// A click near an edge is moved onto it: (300, 503) becomes (300, 500), and near a corner both
// coordinates move. A port on a zone raises the counter from 1 to 3, one on a unit from 1 to 2,
// and a refused click leaves it at 1.
TEST(SmallPlacement, Ports) {
    struct Case {
        const char* what;
        int x, y;
        int zone, unit, px, py, counter;
    } cases[] = {{"near a corner lands on it", 104, 896, 1, -1, 100, 900, 3},
                 {"on a zone edge", 300, 503, 1, -1, 300, 500, 3},
                 {"unit edge wins", 204, 750, 1, 0, 200, 750, 2},
                 {"inside a unit, no edge", 250, 750, -1, -1, 0, 0, 1},
                 {"inside the zone, no edge", 400, 650, -1, -1, 0, 0, 1}};
    for (const Case& c : cases) {
        Project p = Fixture();
        const SmallPlacement got = PlacePort(p, c.x, c.y);
        EXPECT_EQ(got.Zone, c.zone) << c.what;
        EXPECT_EQ(got.Unit, c.unit) << c.what;
        EXPECT_EQ(p.NodeCounter, c.counter) << c.what;
        if (c.zone < 0)
            continue;
        // Unit -1 means the port went to the zone itself. The cast gives both branches the common
        // base type; without it the two classes have no common type and the expression does not
        // compile.
        const boxer& b = c.unit >= 0 ? static_cast<const boxer&>(
                                           p.ZoneList[size_t(c.zone)].FunctionUnits[size_t(c.unit)])
                                     : p.ZoneList[size_t(c.zone)];
        ASSERT_EQ(b.Ports.size(), 1u) << c.what;
        EXPECT_EQ(b.Ports[0].X, c.px) << c.what;
        EXPECT_EQ(b.Ports[0].Y, c.py) << c.what;
    }
}

TEST(SmallPlacement, CouplingUnits) {
    Project p = Fixture();
    EXPECT_EQ(PlaceCouplingUnit(p, 105, 600).Message, 192);
    // The same click succeeds further down; the difference is the cable's Length, which is set in
    // between.
    EXPECT_EQ(PlaceCouplingUnit(p, 220, 600).Message, 667);
    p.ZoneList[1].Cables[0].Length = 10;
    EXPECT_EQ(PlaceCouplingUnit(p, 300, 600).Index, -1); // inner route point
    const SmallPlacement placed = PlaceCouplingUnit(p, 220, 600);
    EXPECT_EQ(placed.Message, 0);
    EXPECT_EQ(placed.Unit, 0);
    EXPECT_EQ(p.ZoneList[1].Cables[0].CouplingUnits.size(), 1u);
    // This click is on the cable's other segment, but the cable already carries a unit.
    EXPECT_EQ(PlaceCouplingUnit(p, 400, 600).Message, 650);
}

} // namespace

namespace {

TEST(SmallPlacement, CouplingUnitSlidesAndStopsAtOnePercent) {
    Project p = Fixture();
    senhet& s = p.ZoneList[1].Cables[0];
    s.Length = 10;
    ASSERT_EQ(PlaceCouplingUnit(p, 220, 600).Message, 0);
    // k refers into the cable's vector, so placing another unit in this test could leave it
    // dangling.
    const kenhet& k = s.CouplingUnits[0];
    ASSERT_EQ(k.Point1, 0);
    EXPECT_TRUE(SlideCouplingUnit(s, 0, 30, 7)); // along a horizontal segment: x only
    EXPECT_EQ(k.Y, 600);
    // X is a whole number, so the position it gives can differ a little from SegmentPos; 0.01 of
    // the segment is 1.5 units.
    EXPECT_NEAR(k.SegmentPos, double(k.X - 150) / 150, 0.01);
    SlideCouplingUnit(s, 0, -500, 0); // beyond the start: 1 % from it
    EXPECT_DOUBLE_EQ(k.SegmentPos, 0.01);
    // One percent of 150 is 1.5, so the goal is 151.5. From 250 that is a move of -98.5, cut to
    // -98, which ends at 152.
    EXPECT_EQ(k.X, 152); // 151.5, reached by a move cut toward zero
    SlideCouplingUnit(s, 0, 500, 0);
    EXPECT_DOUBLE_EQ(k.SegmentPos, 0.99);
    // The goal is 150 + 148.5 = 298.5; from 152 the move of 146.5 is cut to 146.
    EXPECT_EQ(k.X, 298);
    // The cable has one unit, so index 3 is refused.
    EXPECT_FALSE(SlideCouplingUnit(s, 3, 1, 1));
}

} // namespace
