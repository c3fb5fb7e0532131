// Cable routing: ends found under clicks, the route, and where the cable goes.
#include "model/Routing.h"
#include "model/Placement.h"

#include <gtest/gtest.h>

namespace {

// Outer zone 0 (0..1000) with sibling zones 1 (100..400) and 2 (500..800),
// each with a port on its top edge and a unit with a port; zone 0 has a junction.
Project Fixture() {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    PlaceZone(p, 0, {100, 900, 400, 500});
    PlaceZone(p, 0, {500, 900, 800, 500});
    // Zone 1 gets ports at (200, 900) and (300, 900) and a unit port at (150, 650). Zone 2 gets
    // the same layout 400 further right: (600, 900), (700, 900) and (550, 650). The clicks in the
    // tests are these coordinates, so moving a zone here breaks them.
    for (int z : {1, 2}) {
        zon& zone = p.ZoneList[size_t(z)];
        zone.Ports.emplace_back(p, 0, 0, zone.X + 100, zone.Y);
        zone.Ports.emplace_back(p, 0, 0, zone.X + 200, zone.Y);
        zone.addFenhet(p, zone.X + 50, 100, zone.Y - 200, 100, z);
        zone.FunctionUnits[0].addEport(p, 0, zone.X + 50, zone.Y - 250);
    }
    p.ZoneList[0].FunctionUnits.clear();
    p.ZoneList[0].addFenhet(p, 100, 100, 300, 100, 0);
    p.ZoneList[0].FunctionUnits[0].addEport(p, 0, 150, 300);
    p.ZoneList[0].addKnut(p, 0, 450, 950);
    return p;
}

struct Click {
    int x, y;
};

// Feeds the clicks to one route, the first one flagged as its start, and leaves the finished cable
// in p, so repeated calls add cables to the same project. It does not stop when a route ends
// early: finished tells only whether the last click ended it.
RouteOutcome Route(Project& p, std::initializer_list<Click> clicks, bool& finished) {
    CableRoute route;
    RouteOutcome out;
    bool first = true, going = false;
    for (const Click& c : clicks) {
        going = AddRoutePoint(p, route, first, c.x, c.y, out);
        first = false;
    }
    finished = !going;
    return out;
}

// Message 0 with a zone index means the cable was stored in that zone. A refused route has a
// message and zone -1, and its point count is not looked at.
TEST(Routing, Table) {
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        int message, zone;
        size_t points;
    } cases[] = {
        {"sibling ports via the parent", {{200, 900}, {450, 950}, {600, 900}}, 0, 0, 3},
        {"port to port gets the midpoint", {{200, 900}, {600, 900}}, 0, 0, 3},
        {"same zone port twice from inside", {{200, 900}, {250, 700}, {300, 900}}, 0, 1, 3},
        {"route point in a sibling", {{200, 900}, {650, 700}, {600, 900}}, 90, -1, 0},
        {"unit in a sibling zone", {{150, 650}, {600, 900}}, 95, -1, 0},
        {"unit ports in different zones", {{150, 650}, {550, 650}}, 92, -1, 0},
        {"junction to unit of the outer zone", {{450, 950}, {150, 300}}, 0, 0, 3},
        {"zone port to a unit inside", {{200, 900}, {150, 650}}, 0, 1, 3},
    };
    for (const Case& c : cases) {
        // A fresh project for each case, so that back() further down is the cable of this case and
        // not one left by an earlier row.
        Project p = Fixture();
        CableRoute route;
        RouteOutcome out;
        bool going = false;
        for (size_t i = 0; i < c.clicks.size(); ++i)
            going = AddRoutePoint(p, route, i == 0, c.clicks[i].x, c.clicks[i].y, out);
        EXPECT_FALSE(going) << c.what;
        EXPECT_EQ(out.Message, c.message) << c.what;
        EXPECT_EQ(out.Zone, c.zone) << c.what;
        if (c.zone >= 0) {
            const senhet& s = p.ZoneList[size_t(c.zone)].Cables.back();
            // The count includes both ends: three clicks give 3 points, and two clicks also give 3
            // because a midpoint is put between them.
            EXPECT_EQ(s.RoutePoints.size(), c.points) << c.what;
        }
    }
}

TEST(Routing, MidpointAndEnds) {
    Project p = Fixture();
    bool finished = false;
    const RouteOutcome out = Route(p, {{200, 900}, {600, 900}}, finished);
    ASSERT_EQ(out.Zone, 0);
    const senhet& s = p.ZoneList[0].Cables[0];
    // Halfway between the clicked ports: (200 + 600) / 2 = 400, at their common height 900.
    EXPECT_EQ(s.RoutePoints[1].X, 400);
    EXPECT_EQ(s.RoutePoints[1].Y, 900);
    EXPECT_TRUE(s.OnZone1 && !s.AtJunction1);
    EXPECT_EQ(s.Owner1, 1);
    // Port1 is 1 for the port at Ports[0], so port numbers count from 1, while Owner1 is the
    // zone's index and counts from 0.
    EXPECT_EQ(s.Port1, 1);
    EXPECT_EQ(s.Owner2, 2);
    EXPECT_EQ(s.Port2, 1);
    // The cable lies outside both zones: their ports' outer tables get a layer.
    EXPECT_EQ(p.ZoneList[1].Ports[0].OuterConnections.sizeZ(), 1);
    EXPECT_EQ(p.ZoneList[1].Ports[0].InnerConnections.sizeZ(), 0);
    EXPECT_EQ(p.ZoneList[2].Ports[0].OuterConnections.sizeZ(), 1);
}

TEST(Routing, LayersFollowEndsOnAJunction) {
    Project p = Fixture();
    bool finished = false;
    Route(p, {{450, 950}, {150, 300}}, finished);
    Route(p, {{200, 900}, {450, 950}}, finished);
    // Both cables end on the junction, so it has two layers; the unit's port was used by the first
    // cable alone and has one.
    EXPECT_EQ(p.ZoneList[0].Junctions[0].Connections.sizeZ(), 2);
    EXPECT_EQ(p.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections.sizeZ(), 1);
    const senhet& second = p.ZoneList[0].Cables[1];
    EXPECT_TRUE(second.AtJunction2);
    EXPECT_EQ(second.Owner2, 0);
    EXPECT_EQ(second.Junction2, 0);
}

TEST(Routing, NothingFromTheSameObjectOrCloseClicks) {
    Project p = Fixture();
    CableRoute route;
    RouteOutcome out;
    EXPECT_FALSE(AddRoutePoint(p, route, true, 300, 300, out)); // no port: no cable started
    ASSERT_TRUE(AddRoutePoint(p, route, true, 200, 900, out));
    EXPECT_TRUE(AddRoutePoint(p, route, false, 203, 904, out)); // within 5: ignored
    EXPECT_EQ(route.DrawnRoute.size(), 1u);
    // No port lies here, so the click becomes an inner point and the route goes on.
    EXPECT_TRUE(AddRoutePoint(p, route, false, 200, 700, out));
    EXPECT_FALSE(AddRoutePoint(p, route, false, 201, 899, out)); // same port again
    EXPECT_EQ(out.Message, 0);
    // A false return with message 0 also follows a stored cable, so the zones' cable lists have to
    // show that this one was dropped.
    EXPECT_TRUE(p.ZoneList[1].Cables.empty());
    EXPECT_TRUE(p.ZoneList[0].Cables.empty());
}

} // namespace
