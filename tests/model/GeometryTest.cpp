/*
 * Exercises the drawing geometry of a zone model: default sizes and names, hit tests, moves,
 * resizes, real-world positions, cable routes and the termination lines made from cable loads.
 * Most tests build a small Project, often through Zones or Wired, act on one object and compare
 * the result with coordinates worked out by hand. In the drawing y grows upwards, so a box's Y is
 * its top edge and its bottom is Y minus Height. Box moves and resizes take their distances by
 * reference and hand back the accepted part, so the tests read dx, dy or d again after the call.
 * Zones are named by their index in ZoneList from 0, ports by a number from 1.
 */
#include "Fixture.h"

#include "platform/base/Files.h"

#include <algorithm>

using namespace modeltest;

namespace {

// Outer zone 0 spanning x 0..1000, y 0..1000 (top 1000), with a child zone 1
// at x 100..300, y 400..600 and an empty sibling zone 2.
Project Zones() {
    // After the first two arguments come left edge, width, top edge, height and the parent's
    // index, -1 for none. Zone 2 with 600, 100, 900, 100 therefore covers x 600..700 and y
    // 800..900, the figures behind the sibling cases further down.
    Project p;
    p.ZoneList.emplace_back(p, 1, 0, 1000, 1000, 1000, -1);
    p.ZoneList.emplace_back(p, 2, 100, 200, 600, 200, 0);
    p.ZoneList.emplace_back(p, 3, 600, 100, 900, 100, 0);
    // The zone constructor takes the project read-only, so giving a parent index does not enter
    // the child in the parent's list. Both directions must be set, here by hand.
    p.ZoneList[0].ChildZones = {1, 2};
    return p;
}

TEST(Objects, ConstructionAndNaming) {
    Project p;
    // The width of 10 is below the minimum and becomes 50, while the height of 60 is above it and
    // stays.
    const fenhet small(p, 1, 0, 10, 0, 60, 0);
    EXPECT_EQ(small.Width, 50);
    EXPECT_EQ(small.Height, 60);
    fenhet f = small;
    f.setWidth(0);
    EXPECT_EQ(f.Width, 50);

    // With no zones in the project yet, numbering starts at 1.
    EXPECT_EQ(p.NextObjectNumber(0), 1);
    p.ZoneList.emplace_back(p, 1, 0, 1000, 1000, 1000, -1);
    EXPECT_EQ(p.ZoneList[0].Name, "Zone 1");
    p.ZoneList.emplace_back(p, 3, 0, 100, 100, 100, 0);
    EXPECT_EQ(p.NextObjectNumber(0), 2);
    p.ZoneList[1].Name = "Zone 1"; // two named 1, none 2: one pass advances by two
    EXPECT_EQ(p.NextObjectNumber(0), 3);

    // Ports of zones and function units share one numbering.
    p.ZoneList[0].addEport(p, 1, 0, 500);
    p.ZoneList[0].addFenhet(p, 100, 100, 500, 100, 0);
    // This is the unit's first port, but the zone's port at (0, 500) already has number 1, so it
    // becomes "Port 2".
    p.ZoneList[0].FunctionUnits[0].addEport(p, 3, 100, 450);
    EXPECT_EQ(p.ZoneList[0].FunctionUnits[0].Name, "F-unit 1");
    EXPECT_EQ(p.ZoneList[0].FunctionUnits[0].Ports[0].Name, "Port 2");

    // Coupling units always take "Excitation ", whatever the settings say.
    p.Settings.CableName = "Kabel ";
    // Each cable end is given as owner index, port number, whether the owner is a zone, whether
    // the end sits on a junction, and the junction's index. This cable starts at port 1 of unit 0
    // and finishes at port 1 of zone 0.
    p.ZoneList[0].addSenhet(p, 100, 450, 0, 1, false, false, -1);
    p.ZoneList[0].finishSenhet(0, 300, 450, 0, 1, true, false, -1);
    // The click at x 200 is halfway between the ends at 100 and 300, which gives the 0.5 expected
    // as the first compared line.
    p.ZoneList[0].Cables[0].addKenhet(p, 200, 450, 0, 1);
    EXPECT_EQ(p.ZoneList[0].Cables[0].Name, "Kabel 1");
    const kenhet& k = p.ZoneList[0].Cables[0].CouplingUnits[0];
    EXPECT_EQ(k.Name, "Excitation 1");
    LineWriter w;
    k.save(w);
    const auto lines = base::SplitLines(w.Data());
    const char* expected[] = {"0.5",         "1 0 0.1", "0 0", "1e+09 1",     "30 90 90",
                              "0 0 0 0 0 0", "0 0 -1",  "1",   "Not defined", "Not defined"};
    // The first three saved lines are left out, so expected[0] is compared with lines[3].
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(lines[3 + i], expected[i]);

    // Zone defaults: 200 m without a parent, a fifth of the parent's size inside one.
    const zon& outer = p.ZoneList[0];
    EXPECT_EQ(outer.RealSizeX, 200);
    EXPECT_EQ(outer.OriginY, -100);
    EXPECT_EQ(outer.OffsetZ, 0);
    // A fifth of the parent's 200 is 40 and the origin is minus half of that, -20. OffsetZ -80
    // puts the centre 20 above the parent's bottom at -100, so the two bottoms coincide.
    const zon child(p, 4, 10, 100, 900, 100, 0);
    EXPECT_EQ(child.RealSizeZ, 40);
    EXPECT_EQ(child.OriginX, -20);
    EXPECT_EQ(child.OffsetZ, -80);
    EXPECT_EQ(child.RadarFiles, TextList{"Not defined"});
}

TEST(WorldToScreen, TruncatesTowardZero) {
    struct Case {
        double zoom;
        int ox, oy, height, x, y, sx, sy;
    };
    // The screen x is x * zoom + ox and the screen y is (height - y) * zoom + oy, which flips the
    // axis. In the third case (500 - 100) * 0.5 - 3 = 197. The fourth is the one that tells
    // truncation from rounding down: -3 * 0.5 = -1.5 must give -1, not -2.
    const Case cases[] = {
        {1.0, 0, 0, 500, 0, 0, 0, 500},      {1.0, 0, 0, 500, 10, 500, 10, 0},
        {0.5, 10, -3, 500, 7, 100, 13, 197}, {0.5, 0, 0, 500, -3, 503, -1, -1},
        {2.5, 1, 2, 400, 3, 1, 8, 999},
    };
    for (const Case& c : cases) {
        CanvasView v{c.zoom, c.ox, c.oy, c.height};
        int sx = 0, sy = 0;
        v.WorldToScreen(c.x, c.y, sx, sy);
        EXPECT_EQ(sx, c.sx) << c.x;
        EXPECT_EQ(sy, c.sy) << c.y;
    }
}

TEST(BoxGeometry, HitTestsEdgesAndCorners) {
    Project p = Zones();
    zon& z = p.ZoneList[1];
    // The odd start value shows that a miss leaves the argument alone, while a hit on the box
    // without a port sets it to -1.
    int port = 99;
    // The left edge is at 100 and the tolerance is 7, so 92 is one too far out and 93 is the first
    // hit.
    EXPECT_FALSE(z.hitTest(92, 500, port));
    EXPECT_EQ(port, 99);
    EXPECT_TRUE(z.hitTest(93, 500, port));
    EXPECT_EQ(port, -1);
    z.addEport(p, 1, 100, 500);
    z.addEport(p, 3, 100, 510);
    // The click is 5 away from both ports in y, so both qualify and the order in the list decides.
    // The result is a port number counted from 1, not an index.
    EXPECT_TRUE(z.hitTest(101, 505, port));
    EXPECT_EQ(port, 2); // the later port wins
    EXPECT_TRUE(z.onLeftEdge(107, 500));
    EXPECT_FALSE(z.onLeftEdge(100, 600)); // the span has no tolerance
    // The corner is at (300, 600), and 7 in both directions still counts. The next check is 8 left
    // of the corner at (100, 400) and misses.
    EXPECT_TRUE(z.onTopRightCorner(307, 607));
    EXPECT_FALSE(z.onBottomLeftCorner(92, 400));
}

TEST(BoxGeometry, MovesAndTheirRules) {
    struct Case {
        const char* what;
        int x, y; // left and top edge of zone 1 before the move
        // acceptedX and acceptedY are what moveBy must leave in dx and dy. The axes are judged
        // separately, so one can be refused while the other goes through.
        int dx, dy, acceptedX, acceptedY;
    };
    // A refused distance becomes 0 and is not shortened to the room left: from x 3 a step of -5
    // gives 0, not -3. In the sibling case the right edge 390 + 200 + 10 = 600 would reach zone
    // 2's left edge while both share y 800..900. With the top at 500 they share no height, so the
    // same step passes. A zone that already overlaps its sibling may move either way, otherwise it
    // would be stuck.
    const Case cases[] = {
        {"free", 100, 600, 10, -10, 10, -10},
        {"left edge reached: x refused, y moves", 3, 600, -5, 5, 0, 5},
        {"top edge reached", 100, 995, 5, 10, 5, 0},
        {"into a sibling on the right", 390, 900, 10, 0, 0, 0},
        {"sibling above: passes", 390, 500, 10, 0, 10, 0},
        {"overlapping a sibling: moves away", 550, 900, -10, 0, -10, 0},
        {"overlapping a sibling: moves further in", 550, 900, 10, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = Zones();
        zon& z = p.ZoneList[1];
        z.X = c.x;
        z.Y = c.y;
        // Copies are needed because the case is const and moveBy overwrites its arguments.
        int dx = c.dx, dy = c.dy;
        z.moveBy(p, dx, dy, 1, true);
        EXPECT_EQ(dx, c.acceptedX);
        EXPECT_EQ(dy, c.acceptedY);
        EXPECT_EQ(z.X, c.x + c.acceptedX);
        EXPECT_EQ(z.Y, c.y + c.acceptedY);
    }
    // The outermost zone moves without any check.
    Project p = Zones();
    // These distances carry the zone far outside its old place, yet they come back unchanged and
    // the child zones shift by the same amount.
    int dx = -5000, dy = 7000;
    p.ZoneList[0].moveBy(p, dx, dy, 0, true);
    EXPECT_EQ(dx, -5000);
    EXPECT_EQ(p.ZoneList[1].X, 100 - 5000);
    EXPECT_EQ(p.ZoneList[2].Y, 900 + 7000);
}

// Zone 1 holds a unit whose port starts a cable with an inner point and a
// coupling unit to zone 1's own port; a cable of zone 0 ends at that port.
Project Wired() {
    Project p = Zones();
    zon& z = p.ZoneList[1];
    // The port becomes number 1 of zone 1. The cable inside the zone and the one outside both end
    // on it, which links the two levels.
    z.addEport(p, 1, 300, 500); // right edge
    // The unit covers x 130..180 and y 500..550, so its left edge at 130 is what later stops the
    // zone's left edge. Its port at (180, 520) is on its right edge.
    z.addFenhet(p, 130, 50, 550, 50, 1);
    z.FunctionUnits[0].addEport(p, 3, 180, 520);
    // The end belongs to a unit, so the owner 0 is a unit index. With the flag true, as in
    // finishSenhet below, the owner is a zone index.
    z.addSenhet(p, 180, 520, 0, 1, false, false, -1);
    z.addRoutePoint(0, 240, 460);
    z.finishSenhet(0, 300, 500, 1, 1, true, false, -1);
    z.Cables[0].addKenhet(p, 200, 500, 0, 1);
    zon& outer = p.ZoneList[0];
    outer.addEport(p, 4, 1000, 500);
    // The cable lives in zone 0 but its start names zone 1 as owner, so a move of zone 1 has to
    // look into its parent's cables too.
    outer.addSenhet(p, 300, 500, 1, 1, true, false, -1);
    outer.addRoutePoint(0, 500, 500);
    outer.addRoutePoint(0, 700, 300);
    outer.finishSenhet(0, 1000, 500, 0, 1, true, false, -1);
    outer.Cables[0].addKenhet(p, 400, 500, 0, 1);
    return p;
}

TEST(BoxGeometry, ZoneMoveIsRigidAndDragsOutsideEnds) {
    Project p = Wired();
    // A full copy is taken before the move, because the checks compare distances with the old
    // coordinates.
    const Project before = p;
    int dx = 20, dy = -30;
    p.ZoneList[1].moveBy(p, dx, dy, 1, true);
    ASSERT_EQ(dx, 20);
    const senhet& inside = p.ZoneList[1].Cables[0];
    const senhet& was = before.ZoneList[1].Cables[0];
    // The loop includes the inner point, which hangs on no port and must move by the same (20,
    // -30) as the ends.
    for (size_t i = 0; i < inside.RoutePoints.size(); ++i) {
        EXPECT_EQ(inside.RoutePoints[i].X, was.RoutePoints[i].X + 20);
        EXPECT_EQ(inside.RoutePoints[i].Y, was.RoutePoints[i].Y - 30);
    }
    EXPECT_EQ(inside.CouplingUnits[0].X, was.CouplingUnits[0].X + 20);
    EXPECT_EQ(inside.CouplingUnits[0].Y, was.CouplingUnits[0].Y - 30);
    // Outside, only the end at the zone's port moves; its segment's unit follows.
    const senhet& outside = p.ZoneList[0].Cables[0];
    EXPECT_EQ(outside.RoutePoints[0].X, 320);
    EXPECT_EQ(outside.RoutePoints[0].Y, 470);
    EXPECT_EQ(outside.RoutePoints[1].X, 500);
    EXPECT_EQ(outside.RoutePoints[3].X, 1000);
    const kenhet& k = outside.CouplingUnits[0];
    // The unit was at x 400 between 300 and 500, so SegmentPos is 0.5. With the new end at (320,
    // 470) it goes to 320 + 180 * 0.5 = 410 and 470 + 30 * 0.5 = 485.
    EXPECT_EQ(k.X, int(320 + (500 - 320) * k.SegmentPos));
    EXPECT_EQ(k.Y, int(470 + (500 - 470) * k.SegmentPos));
}

TEST(BoxGeometry, Resizes) {
    struct Case {
        const char* what;
        int edge; // 0 left, 1 right, 2 top, 3 bottom
        // delta is the shift of the edge along its axis: a negative value on the left edge grows
        // the zone, a positive one shrinks it. On the right and top edges it is the other way
        // round.
        int width, delta, accepted;
        bool locked;
    };
    // A width of 50 is the minimum, so 49 is refused. Growing left by 100 would put the edge at 0,
    // on the parent's own edge, and touching is already too far. The top edge at 600 + 300 = 900
    // would run through the sibling, whose bottom is at 800. In each refusal the whole distance
    // becomes 0.
    const Case cases[] = {
        {"50 wide: shrink refused", 1, 50, -1, 0, false},
        {"50 wide: grow accepted", 1, 50, 5, 5, false},
        {"locked: left does nothing", 0, 200, -5, 0, true},
        {"locked: top works", 2, 200, 5, 5, true},
        {"grow to the parent's edge refused", 0, 200, -100, 0, false},
        {"grow into the sibling refused", 2, 200, 300, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = Zones();
        // This puts the sibling at x 100..200, over zone 1's span, so that a growing top edge can
        // meet it.
        p.ZoneList[2].X = 100; // above zone 1
        p.ZoneList[1].Width = c.width;
        p.ZoneList[1].Locked = c.locked;
        int d = c.delta;
        zon& z = p.ZoneList[1];
        switch (c.edge) {
        case 0:
            z.resizeLeft(p, d, 1);
            break;
        case 1:
            z.resizeRight(p, d, 1);
            break;
        case 2:
            z.resizeTop(p, d, 1);
            break;
        default:
            z.resizeBottom(p, d, 1);
            break;
        }
        EXPECT_EQ(d, c.accepted);
    }

    // Shrinking the left edge to a unit, a junction (jx - 7) or a route point (rx - 5).
    Project p = Wired();
    zon& z = p.ZoneList[1];
    struct Stop {
        int delta, accepted;
    };
    // The unit starts at x 130. From 100 a step of 30 would put the zone's edge on it and is
    // refused, while 29 stops at 129.
    for (Stop s : {Stop{30, 0}, Stop{29, 29}}) {
        // Each step works on its own copy, so the zone in p still has its left edge at 100 for the
        // junction check below.
        Project q = p;
        int d = s.delta;
        q.ZoneList[1].resizeLeft(q, d, 1);
        EXPECT_EQ(d, s.accepted) << s.delta;
    }
    // The junction at x 120 holds the edge back at 113. A step of 13 reaches that and is refused,
    // 12 gives 112 and passes.
    z.addKnut(p, 5, 120, 450);
    int d = 13;
    z.resizeLeft(p, d, 1);
    EXPECT_EQ(d, 0);
    d = 12;
    z.resizeLeft(p, d, 1);
    EXPECT_EQ(d, 12);

    // A top-edge port left of the new left edge lands on it, with its cable end.
    Project q = Wired();
    zon& zq = q.ZoneList[1];
    zq.addEport(q, 9, 105, 600);
    // Units and cables of the zone are removed so that the resize meets no stop and the result
    // depends on the port alone.
    zq.FunctionUnits.clear();
    zq.Cables.clear();
    d = 20;
    zq.resizeLeft(q, d, 1);
    EXPECT_EQ(d, 20);
    // Index 1 is the port added here, since Wired already gave the zone one. It goes from x 105 to
    // the new left edge at 120 and keeps its y on the top edge.
    EXPECT_EQ(zq.Ports[1].X, 120);
    EXPECT_EQ(zq.Ports[1].Y, 600);
}

TEST(BoxGeometry, PortSlidesAlongEdges) {
    Project p = Zones();
    zon& z = p.ZoneList[1];
    z.addEport(p, 1, 300, 500); // right edge
    z.addEport(p, 3, 300, 600); // top-right corner
    int dx = 10, dy = 150;
    // The arguments after the distances are the zone, the unit or -1 for a port of the zone
    // itself, and the port number from 1.
    z.Ports[0].moveAlongEdge(p, dx, dy, 1, -1, 1);
    // The port is on a vertical edge, so dx is dropped. Of dy 150 only the 100 up to the corner at
    // y 600 is left: here the distance is cut short, unlike in a box move.
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 100); // stops at the corner
    EXPECT_EQ(z.Ports[0].Y, 600);
    dx = -40;
    dy = 0;
    // From a corner the port may go along either edge, so a horizontal step takes it from 300 to
    // 260 on the top edge.
    z.Ports[1].moveAlongEdge(p, dx, dy, 1, -1, 2);
    EXPECT_EQ(dx, -40);
    EXPECT_EQ(z.Ports[1].X, 260);
}

TEST(BoxGeometry, RealPositions) {
    struct Case {
        const char* what;
        int parentWidth;
        double realSize;
        int centreShift, width;
        double offset;
    };
    // The offset is the distance between the two centres times real size over parent width, cut to
    // one decimal. In the first case 5 * 200 / 800 = 1.25 becomes 1.2. The third and fourth give
    // 0.8 on paper but can miss it slightly in floating point, and plain truncation of
    // 0.7999999999999999 would give 0.7. In the last, half of 51 is the integer 25; with 25.5 the
    // result would be 1.3.
    const Case cases[] = {
        {"1.25 truncates to 1.2", 800, 200, 5, 50, 1.2},
        {"-1.25 truncates to -1.2", 800, 200, -5, 50, -1.2},
        {"0.8 stays 0.8, not 0.8000000000000002", 78, 2.4, 26, 50, 0.8},
        {"0.7999999999999999 snaps to 0.8", 51, 2.4, 17, 50, 0.8},
        {"51 wide: centre at x + 25", 800, 200, 5, 51, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        p.ZoneList.emplace_back(p, 1, 0, c.parentWidth, 1000, 1000, -1);
        p.ZoneList[0].RealSizeX = c.realSize;
        zon child(p, 2, 0, c.width, 600, 100, 0);
        // Places the child so that its centre lies centreShift drawing units from the parent's,
        // halving with the same integer division.
        child.X = c.parentWidth / 2 + c.centreShift - c.width / 2;
        child.updateRealPosition(p);
        EXPECT_EQ(child.OffsetX, c.offset);
    }

    // Ports beyond the zone give half its size; a zone narrower than a pixel
    // is measured in drawing units instead of dividing by zero.
    Project p = Zones();
    p.View = {1.0, 0, 0, 1000};
    zon& z = p.ZoneList[1];
    z.addEport(p, 1, 500, 500);
    z.addEport(p, 3, 150, 400);
    z.updatePortRealPositions(p, -1);
    // Zone 1 is 200 wide, centred on x 200, and 40 in real size. The port at 500 is held to half
    // of that, 20, while the one at 150 gives -50 * 40 / 200 = -10.
    EXPECT_EQ(z.Ports[0].RealX, 20);
    EXPECT_EQ(z.Ports[1].RealX, -10);
    EXPECT_EQ(z.Ports[1].RealY, -20);
    // At this zoom the zone's 200 units are 0.2 pixels, which would be 0 as a whole number. The
    // positions must still come out as before.
    p.View.Zoom = 0.001;
    z.updatePortRealPositions(p, 1);
    EXPECT_EQ(z.Ports[1].RealX, -10);
    EXPECT_EQ(z.Ports[1].RealY, -20);
}

TEST(BoxGeometry, TablesAndTrees) {
    Project p;
    eport e(p, 1, 1, 0, 0);
    e.TestGeneratorConnections.resize(3, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            e.TestGeneratorConnections(i, j) = 10 * i + j;
    // Going from 3 by 3 to 2 by 4 keeps the cells common to both sizes and fills the new column
    // with 0.
    e.resizeGenTable(2, 4);
    EXPECT_EQ(e.TestGeneratorConnections(2, 3), 23);
    EXPECT_EQ(e.TestGeneratorConnections(1, 4), 0);

    Project q = MakeFixture();
    q.ZoneList[1].ChildZones = {};
    EXPECT_EQ(q.ZoneList[0].countTree(q), 4); // zones 0, 1, 3 and 3's child 2
}

TEST(CableGeometry, HitTests) {
    Project p;
    senhet s(p, 1, 0, 1, true);
    s.RoutePoints = {xypoint(0, 0), xypoint(100, 0), xypoint(100, 100), xypoint(200, 200)};
    struct Case {
        // result is 1 for a hit on an inner point, 0 for a segment and -1 for a miss. first and
        // second are the point's index twice, the segment's two point indexes, or 0 and 0.
        int x, y, result, first, second;
    };
    // An inner point reaches 7 to each side, a segment 4. At (104, 4) both would match, and the
    // point has priority so that it can be grabbed where segments meet.
    const Case cases[] = {
        {108, 0, -1, 0, 0},  // 8 from the inner point: miss (and beyond the segments)
        {107, 0, 1, 1, 1},   // 7: the point
        {104, 50, 0, 1, 2},  // beside the vertical segment
        {104, 4, 1, 1, 1},   // near its end: the point wins
        {150, 146, 0, 2, 3}, // diagonal: 4 from the line
    };
    for (const Case& c : cases) {
        // The values -9 cannot come out of a search, so they show that the outputs are written on
        // a miss as well.
        int a = -9, b = -9;
        EXPECT_EQ(s.hitRoutePoint(c.x, c.y, a, b), c.result) << c.x << "," << c.y;
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
    }
    // Segments between the two ends: no inner point takes the click first.
    senhet vertical(p, 1, 0, 1, true);
    vertical.RoutePoints = {xypoint(0, 0), xypoint(0, 100)};
    senhet diagonal(p, 1, 0, 1, true);
    diagonal.RoutePoints = {xypoint(0, 0), xypoint(100, 100)};
    struct Segment {
        // The cable is held by reference, so the cables above must outlive the loop.
        const senhet& cable;
        int x, y, result;
    };
    // Clicks 4 from the line hit in the middle but not close to either end, at y 4 or y 96, and 5
    // from the line is a miss. On the diagonal the distance is taken along y: (50, 54) is 4 away.
    for (const Segment& c : {Segment{vertical, 4, 50, 0}, Segment{vertical, 4, 4, -1},
                             Segment{vertical, 4, 96, -1}, Segment{vertical, 5, 50, -1},
                             Segment{diagonal, 50, 54, 0}, Segment{diagonal, 1, 4, -1}}) {
        int a = -9, b = -9;
        EXPECT_EQ(c.cable.hitRoutePoint(c.x, c.y, a, b), c.result) << c.x << "," << c.y;
    }
    knut k(p, 1, 1, 50, 50);
    EXPECT_TRUE(k.hitTest(57, 43));
    EXPECT_FALSE(k.hitTest(58, 50));
    kenhet u(p, 1, 10, 10, 0, 1, 0.5);
    // A coupling unit reaches 4 to each side, a junction 7.
    EXPECT_TRUE(u.hitTest(14, 6));
    EXPECT_FALSE(u.hitTest(15, 10));
}

TEST(CableGeometry, CouplingUnitPlacement) {
    Project p;
    senhet s(p, 1, 0, 1, true);
    s.RoutePoints = {xypoint(0, 0), xypoint(100, 100), xypoint(110, 130)};
    // The click is off the line, and one coordinate is kept while the other is computed. On this
    // segment x 40 gives y 40 and position 0.4.
    s.addKenhet(p, 40, 90, 0, 1); // slope 1: at the clicked x
    EXPECT_EQ(s.CouplingUnits[0].X, 40);
    EXPECT_EQ(s.CouplingUnits[0].Y, 40);
    EXPECT_DOUBLE_EQ(s.CouplingUnits[0].SegmentPos, 0.4);
    // On a steep segment y is the steadier coordinate: 115 is halfway from 100 to 130, so x
    // becomes 105 and the clicked x 0 is ignored.
    s.addKenhet(p, 0, 115, 1, 2); // slope 3: at the clicked y
    EXPECT_EQ(s.CouplingUnits[1].X, 105);
    EXPECT_EQ(s.CouplingUnits[1].Y, 115);
}

TEST(CableGeometry, RoutePointAndJunctionMoves) {
    // Zone 0..1000 with a cable whose inner points are 1 (at 500, 500) and 2 (at 520, 500).
    auto make = [] {
        Project p;
        p.ZoneList.emplace_back(p, 1, 0, 1000, 1000, 1000, -1);
        zon& z = p.ZoneList[0];
        z.addKnut(p, 1, 100, 500);
        // Both ends of the cable sit on junction 0, so there is no port and the port number is -1.
        z.addSenhet(p, 100, 500, 0, -1, true, true, 0);
        z.addRoutePoint(0, 500, 500);
        z.addRoutePoint(0, 540, 500);
        z.finishSenhet(0, 100, 900, 0, -1, true, true, 0);
        z.Cables[0].addKenhet(p, 300, 500, 0, 1);
        z.Cables[0].addKenhet(p, 520, 500, 1, 2);
        z.Cables[0].addKenhet(p, 300, 700, 2, 3);
        return p;
    };
    struct Case {
        const char* what;
        int point, x, y, dx, dy, acceptedX, acceptedY;
    };
    // A route point has a box of 5 to each side, and touching counts as reaching. From x 8 a step
    // of -3 would put the box's side at 0; from y 990 a step of 5 would put it at 1000. In the
    // fourth case 530 is only 10 from the next point at 540. In the last they start 5 apart, and
    // refusing that would make the point impossible to move.
    const Case cases[] = {
        {"free", 1, 500, 500, 0, 30, 0, 30},
        {"box reaches the left edge: x refused", 1, 8, 500, -3, 10, 0, 10},
        {"box reaches the top edge: y refused", 1, 500, 990, 10, 5, 10, 0},
        {"boxes would touch: refused", 1, 500, 500, 30, 0, 0, 0},
        {"already closer: can still move", 1, 535, 500, 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = make();
        senhet& s = p.ZoneList[0].Cables[0];
        s.RoutePoints[size_t(c.point)].X = c.x;
        s.RoutePoints[size_t(c.point)].Y = c.y;
        // The distances go in by value, so what was accepted is read from the point itself.
        s.moveRoutePoint(p, c.dx, c.dy, 0, c.point);
        EXPECT_EQ(s.RoutePoints[size_t(c.point)].X, c.x + c.acceptedX);
        EXPECT_EQ(s.RoutePoints[size_t(c.point)].Y, c.y + c.acceptedY);
    }
    // Units on both segments of the moved point follow; the third stays.
    Project p = make();
    senhet& s = p.ZoneList[0].Cables[0];
    // This has to be a copy; a reference would compare the unit with itself.
    const kenhet third = s.CouplingUnits[2];
    s.moveRoutePoint(p, 0, 40, 0, 1);
    // Both units are halfway along their segments. The first follows the end that goes to 540, the
    // second the start, so both come to y 520.
    EXPECT_EQ(s.CouplingUnits[0].Y, int(500 + 40 * s.CouplingUnits[0].SegmentPos));
    EXPECT_EQ(s.CouplingUnits[1].Y, int(540 - 40 * s.CouplingUnits[1].SegmentPos));
    EXPECT_EQ(s.CouplingUnits[2], third);

    // Junction limits: jx - 5 at the left edge, jx + 7 right, jy + 5 top, jy - 7 bottom.
    struct Limit {
        int x, y, dx, dy, accepted;
    };
    // The limits count as reached when touched: from x 6 a step of -1 gives 5 - 5 = 0 and is
    // refused, from 7 it leaves 1 and passes. At the bottom 8 - 1 - 7 = 0 is refused and 9 passes.
    for (Limit l : {Limit{6, 500, -1, 0, 0}, Limit{7, 500, -1, 0, -1}, Limit{992, 500, 1, 0, 0},
                    Limit{500, 994, 0, 1, 0}, Limit{500, 8, 0, -1, 0}, Limit{500, 9, 0, -1, -1}}) {
        Project q = make();
        knut& k = q.ZoneList[0].Junctions[0];
        k.X = l.x;
        k.Y = l.y;
        k.moveBy(q, l.dx, l.dy, 0, 0, true);
        // One of the two distances is 0 in each case, so the sum of both shifts is the accepted
        // step.
        EXPECT_EQ(k.X - l.x + k.Y - l.y, l.accepted) << l.x << "," << l.y;
    }
    // A cable with both ends on the junction: both ends follow it.
    knut& k = p.ZoneList[0].Junctions[0];
    k.moveBy(p, 10, 20, 0, 0, true);
    // The junction went from (100, 500) to (110, 520). The last point was given with y 900 and now
    // reads 520, so it sits on the junction.
    EXPECT_EQ(s.RoutePoints.front().X, 110);
    EXPECT_EQ(s.RoutePoints.back().Y, 520);
}

TEST(CableGeometry, InsertAndDeleteKeepCouplingUnitsInPlace) {
    Project p;
    senhet s(p, 1, 0, 1, true);
    s.RoutePoints = {xypoint(0, 0), xypoint(11, 21)};
    s.insertRoutePoint(1);
    ASSERT_EQ(s.RoutePoints.size(), 3u);
    // The new point is the middle of the segment, (5.5, 10.5), with both halves truncated.
    EXPECT_EQ(s.RoutePoints[1], xypoint(5, 10));
    s.deleteRoutePoint(1); // 3 points: nothing
    EXPECT_EQ(s.RoutePoints.size(), 3u);

    // Segment (0,0)-(100,0)-(100,100)-(200,100) with units at t on each segment.
    senhet c(p, 1, 0, 1, true);
    c.RoutePoints = {xypoint(0, 0), xypoint(100, 0), xypoint(100, 100), xypoint(200, 100)};
    c.addKenhet(p, 20, 0, 0, 1);    // x 20 on segment 0
    c.addKenhet(p, 80, 0, 0, 1);    // x 80 on segment 0
    c.addKenhet(p, 100, 50, 1, 2);  // y 50 on segment 1
    c.addKenhet(p, 150, 100, 2, 3); // x 150 on segment 2
    struct Expected {
        int p1, p2, x, y;
    };
    auto check = [&](const senhet& cable, std::initializer_list<Expected> want) {
        size_t i = 0;
        for (const Expected& e : want) {
            // The index is stepped before the messages are made, so the number in a failure counts
            // units from 1.
            const kenhet& k = cable.CouplingUnits[i++];
            EXPECT_EQ(k.Point1, e.p1) << i;
            EXPECT_EQ(k.Point2, e.p2) << i;
            EXPECT_EQ(k.X, e.x) << i;
            EXPECT_EQ(k.Y, e.y) << i;
            EXPECT_GE(k.SegmentPos, 0.0);
            EXPECT_LE(k.SegmentPos, 1.0);
        }
    };
    senhet split = c;
    // The unit at x 20 stays on the first half and the one at x 80 goes to the second. Units on
    // later segments keep their place, but their point indexes go up by one.
    split.insertRoutePoint(1); // (50, 0) between 0 and 1
    check(split, {{0, 1, 20, 0}, {1, 2, 80, 0}, {2, 3, 100, 50}, {3, 4, 150, 100}});
    senhet merged = c;
    // Both old segments are 100 long, so each becomes half of the new one. The unit halfway along
    // the first ends up at 0.25, which is (125, 25), the one halfway along the second at 0.75,
    // which is (175, 75).
    merged.deleteRoutePoint(2); // (100,100) goes: segments 1 and 2 merge into (100,0)-(200,100)
    check(merged, {{0, 1, 20, 0}, {0, 1, 80, 0}, {1, 2, 125, 25}, {1, 2, 175, 75}});
}

TEST(CableGeometry, PerWireArraysAndJunctionTables) {
    Project p;
    senhet s(p, 1, 0, 1, true);
    s.setConductorCount(3);
    for (int j = 1; j <= 3; ++j)
        s.LoadR1(j) = s.LoadC2(j) = s.ConductorCodes(j) = j;
    // Shrinking to 2 and growing to 4 must keep the values of wires 1 and 2. Wire 3 comes back as
    // 0, not with the 3 it held before.
    s.setConductorCount(2);
    EXPECT_EQ(s.LoadR1(2), 2);
    EXPECT_EQ(s.ConductorCodes.size(), 2);
    s.setConductorCount(4);
    EXPECT_EQ(s.LoadC2(2), 2);
    EXPECT_EQ(s.LoadC2(3), 0);
    EXPECT_EQ(s.LoadL2.size(), 4);

    knut k(p, 1, 1, 0, 0);
    k.Connections = Table(3, 3, 2, 1);
    // The table goes to 2 by 4 and its second layer is dropped. Cells common to both sizes keep
    // their values and the added column is 0.
    k.resizeConnections(2, 4);
    EXPECT_EQ(k.Connections.sizeZ(), 1);
    EXPECT_EQ(k.Connections(2, 3, 1), 6);
    EXPECT_EQ(k.Connections(1, 4, 1), 0);
}

TEST(CableGeometry, RealCoordinatesOfRoutePoints) {
    Project p = Zones();
    p.View = {1.0, 0, 0, 1000};
    p.ZoneList[1].OffsetX = 10;
    p.ZoneList[1].OffsetY = -5;
    p.ZoneList[1].addEport(p, 1, 300, 500);
    // The end on this port takes the zone's offset plus the port's own position: 10 + 20 = 30 in
    // x, -5 + 0 in y.
    p.ZoneList[1].Ports[0].RealX = 20;
    zon& z = p.ZoneList[0];
    z.addKnut(p, 3, 800, 800);
    z.Junctions[0].RealZ = 7;
    z.addSenhet(p, 300, 500, 1, 1, true, false, -1);
    z.addRoutePoint(0, 750, 500);
    z.addRoutePoint(0, 800, 500);
    z.finishSenhet(0, 800, 800, 0, -1, true, true, 0);
    senhet& s = z.Cables[0];
    // One non-zero coordinate is enough to mark the point as set. Its x would otherwise become
    // (800 - 500) * 200 / 1000 = 60, but it must stay 0.
    s.RoutePoints[2].RealZ = 0.5; // set already
    z.updateCableRealPositions(p, false, true);
    EXPECT_EQ(s.RoutePoints[0].RealX, 30);
    EXPECT_EQ(s.RoutePoints[0].RealY, -5);
    EXPECT_EQ(s.RoutePoints[3].RealZ, 7);
    // The point at x 750 is 250 from the zone's centre, and 250 * 200 / 1000 = 50.
    EXPECT_EQ(s.RoutePoints[1].RealX, 50);
    EXPECT_EQ(s.RoutePoints[2].RealX, 0); // only the unset ones
    EXPECT_EQ(s.RoutePoints[2].RealZ, 0.5);
}

TEST(TerminationList, Lines) {
    Project p;
    senhet s(p, 1, 0, 1, true);
    s.buildTerminationList();
    // No wires, or wires without a load value, give no lines at all.
    EXPECT_TRUE(s.TerminationList.empty());
    s.setConductorCount(1);
    s.buildTerminationList();
    EXPECT_TRUE(s.TerminationList.empty());
    s.LoadR1(1) = 50;
    s.buildTerminationList();
    // The first end uses columns 1 to 3 and the second 4 to 6. A missing resistance at the second
    // end is written as a plain X connection across the same columns.
    EXPECT_EQ(s.TerminationList, (TextList{"A 1 1 A1", "B 3 1 B1", "R 1 1 2 1 50 R1", "X 2 1 3 1 0",
                                           "A 4 1 A2", "B 6 1 B2", "X 4 1 5 1 0", "X 5 1 6 1 0"}));
    s.buildTerminationList(); // rebuilt, not appended
    EXPECT_EQ(s.TerminationList.size(), 8u);

    s.setConductorCount(2);
    s.LoadR1(1) = 0;
    // A negative resistance stands for an open end and is written as 1e9.
    s.LoadR2(1) = -1;
    s.LoadC1(2) = 2.5e-9;
    s.LoadL1(2) = 0.1;
    s.buildTerminationList();
    const TextList& t = s.TerminationList;
    auto has = [&](const std::string& line) {
        return std::find(t.begin(), t.end(), line) != t.end();
    };
    // Part numbers run through the wires of the first end and then the second: with two wires,
    // wire 1 at the second end is number 3.
    EXPECT_TRUE(has("R 4 1 5 1 1e9 R3"));
    EXPECT_TRUE(has("C 1 3 1 4 2.5E-9 0 C2"));
    EXPECT_TRUE(has("X 1 4 3 3 0"));
    EXPECT_TRUE(has("L 2 3 3 3 0.1 0 L2"));
    EXPECT_TRUE(has("X 1 1 2 1 0")); // wire 1 end 1 shorted
    // The exact total catches extra or doubled lines, which the searches above would not notice.
    EXPECT_EQ(t.size(), 18u);
}

} // namespace

namespace {

TEST(BoxGeometry, TestGeneratorSymbolHit) {
    Project p;
    p.View = {1.0, 0, 0, 200};
    eport e(p, 1, 1, 100, 100); // pixel (100, 100)
    // The same spot is tried first without a generator, where it must miss.
    EXPECT_FALSE(e.hitSymbol(p, 78, 112));
    e.HasTestGenerator = true;
    // Side 1: the circle's centre is 22.07 - 1 pixels up and left: pixel (78, 78).
    struct Case {
        int side, x, y;
        bool hit;
    };
    // hitSymbol takes drawing coordinates, and pixel y 78 in a view 200 high is drawing y 122. The
    // symbol reaches 10 around (78, 122), so y 112 and x 88 hit while 111 and 89 miss. The other
    // sides put it in the other three quadrants around the port.
    const Case cases[] = {{1, 78, 112, true},  {1, 78, 111, false}, {1, 88, 122, true},
                          {1, 89, 122, false}, {3, 122, 78, true},  {2, 122, 122, true},
                          {4, 78, 78, true},   {4, 78, 122, false}};
    for (const Case& c : cases) {
        e.SideCode = c.side;
        EXPECT_EQ(e.hitSymbol(p, c.x, c.y), c.hit) << c.side << ": " << c.x << "," << c.y;
    }
}

} // namespace
