// View transform, grid snapping, placement of new boxes and the deletion service.
#include "model/Deletion.h"
#include "model/Placement.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

namespace {

// Exercises three layers of the drawing canvas: CanvasView converts between screen pixels and
// world units, the Place functions accept, adjust or refuse a dragged box, and the deletion calls
// take objects out of a Project. Objects refer to each other by index, so the deletion tests
// surround the removed one with neighbours and check that later indexes move down while cables
// ending on it go too. Small helpers build the cables and the connection tables, whose numbered
// cells show which layer and row survived. FitEndConnections only plans a change; Apply carries it
// out.
TEST(CanvasView, TransformsCutTowardZero) {
    CanvasView v;
    v.PaintBoxHeight = 400;
    int x = 0, y = 0;
    // Screen y runs down and world y runs up, so the bottom pixel row 400 is world 0 and screen 0
    // is world 400.
    v.ScreenToWorld(0, 400, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    v.ScreenToWorld(0, 0, x, y);
    EXPECT_EQ(y, 400);

    v.Zoom = 3;
    // 10 / 3 = 3.33 is cut to 3, and 3 * 3 gives 9 on the way back: a round trip may lose pixels
    // when the zoom is above 1.
    v.ScreenToWorld(10, 400, x, y);
    EXPECT_EQ(x, 3);
    int sx = 0, sy = 0;
    v.WorldToScreen(x, y, sx, sy);
    EXPECT_EQ(sx, 9);

    v.Zoom = 2;
    v.OffsetX = 7;
    // (6 - 7) / 2 = -0.5 is cut toward zero and gives 0; rounding down would give -1.
    v.ScreenToWorld(6, 400, x, y);
    EXPECT_EQ(x, 0);
}

// The step on screen is grid * zoom, and a point exactly half way goes to the lower line. At zoom
// 1.5 the step is 15 and its half, 7.5, is cut to 7, so 22 = 15 + 7 stays at 15 while 23 goes on
// to 30. Negative points go to 0.
TEST(CanvasView, SnapToGridTable) {
    struct Case {
        double zoom;
        int grid, p, snapped;
    } cases[] = {
        {1, 10, 14, 10},   {1, 10, 15, 10},   {1, 10, 16, 20},           {1, 10, -3, 0},
        {1.5, 10, 22, 15}, {1.5, 10, 23, 30}, {1, 10, 1000005, 1000000}, {0.01, 2, 5000, 5000},
        {0.3, 10, 10, 9}};
    for (const Case& c : cases) {
        CanvasView v;
        v.Zoom = c.zoom;
        EXPECT_EQ(v.SnapToGrid(c.p, c.grid), c.snapped) << c.zoom << " " << c.p;
    }
}

// Compares SnapToGrid with a plain walk along the grid lines. Line k lies at floor(k * s),
// computed afresh so that no rounding builds up. With zoom 0.37 the step is 3.7, the lines are 0,
// 3, 7, 11 and the half is 1, so 4 snaps to 3 and 5 to 7.
TEST(CanvasView, SnapAgreesWithSteppingFromZero) {
    for (double zoom : {0.37, 1.0, 1.5, 2.7}) {
        CanvasView v;
        v.Zoom = zoom;
        const double s = 10 * zoom;
        const int half = int(std::floor(s * 0.5));
        for (int p = -5; p < 400; ++p) {
            int expect = 0;
            for (int k = 0;; ++k) {
                const int lo = int(std::floor(k * s)), hi = int(std::floor((k + 1) * s));
                // For k = 0 this also catches the negative points, which is why they end at 0.
                if (p <= lo + half) {
                    expect = lo;
                    break;
                }
                if (p <= hi) {
                    expect = hi;
                    break;
                }
            }
            ASSERT_EQ(v.SnapToGrid(p, 10), expect) << zoom << " " << p;
        }
    }
}

TEST(CanvasView, GridPointsSkipDenseLattice) {
    CanvasView v;
    EXPECT_EQ(v.GridPoints(95, 10), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    v.Zoom = 0.01;
    // The step here is 2 * 0.01 = 0.02 pixels, far denser than the pixels themselves, so no points
    // are returned. Zoom 0 makes the step 0 and must return as well.
    EXPECT_TRUE(v.GridPoints(100000, 2).empty());
    v.Zoom = 0;
    EXPECT_TRUE(v.GridPoints(100, 10).empty());
}

// Outer zone 0..1000 × 0..1000 with one child zone and one unit.
Project TwoBoxes() {
    Project p;
    // A DrawRect is Left, Top, Right, Bottom with y growing upwards, so Top is the larger y.
    // Enclosing zone -1 is accepted here because the project is still empty; with a zone present
    // it is refused with message 160, as the placement table shows.
    EXPECT_EQ(PlaceZone(p, -1, {0, 1000, 1000, 0}).Index, 0);
    EXPECT_EQ(PlaceZone(p, 0, {100, 900, 300, 700}).Index, 1);
    EXPECT_EQ(PlaceFunctionUnit(p, 0, {600, 900, 700, 800}).Index, 0);
    return p;
}

// Each row places one zone in a fresh TwoBoxes project, so a success always gets index 2. A box
// reaching outside is first clipped to its zone: 980..1100 becomes 20 wide and is refused,
// 900..1100 becomes 100 wide and passes. Touching edges count as overlap. In the two crossing rows
// neither box has a corner inside the other, so a test of corners alone would miss them.
TEST(Placement, Table) {
    struct Case {
        const char* what;
        int enclosing;
        DrawRect r;
        int index, message;
        DrawRect placed;
    } cases[] = {
        {"30x30 grows to 50x50", 0, {400, 500, 430, 470}, 2, 0, {400, 500, 450, 450}},
        {"clipped below 50", 0, {980, 500, 1100, 400}, -1, 0, {}},
        {"clipped but wide enough", 0, {900, 500, 1100, 400}, 2, 0, {900, 500, 1000, 400}},
        {"corner in a sibling", 0, {250, 750, 400, 600}, -1, 0, {}},
        {"touching a sibling's edge", 0, {300, 900, 400, 700}, -1, 0, {}},
        {"plus-sign crossing", 0, {50, 850, 350, 750}, -1, 0, {}},
        {"across a unit", 0, {650, 950, 680, 750}, -1, 0, {}},
        {"outside every zone", -1, {2000, 500, 2100, 400}, -1, 160, {}},
        {"inside the child zone", 1, {150, 850, 250, 750}, 2, 0, {150, 850, 250, 750}},
    };
    for (const Case& c : cases) {
        Project p = TwoBoxes();
        const Placement got = PlaceZone(p, c.enclosing, c.r);
        EXPECT_EQ(got.Index, c.index) << c.what;
        EXPECT_EQ(got.Message, c.message) << c.what;
        if (c.index < 0) {
            // A refusal must leave the list untouched, with just the two zones from TwoBoxes.
            EXPECT_EQ(p.ZoneList.size(), 2u) << c.what;
            continue;
        }
        const zon& z = p.ZoneList[size_t(got.Index)];
        EXPECT_EQ(z.X, c.placed.Left) << c.what;
        EXPECT_EQ(z.Y, c.placed.Top) << c.what;
        // A zone stores its top left corner and its size, so the bottom edge is Y - Height.
        EXPECT_EQ(z.X + z.Width, c.placed.Right) << c.what;
        EXPECT_EQ(z.Y - z.Height, c.placed.Bottom) << c.what;
        EXPECT_EQ(z.ParentZone, c.enclosing) << c.what;
        // Parent and child are linked both ways: ParentZone in the new zone, and its index
        // appended to the parent's ChildZones.
        EXPECT_EQ(p.ZoneList[size_t(c.enclosing)].ChildZones.back(), got.Index) << c.what;
    }
}

TEST(Placement, FunctionUnitsAndReadOnlyZones) {
    Project p = TwoBoxes();
    // Unit indexes count within their own zone, so this is 0 although zone 0 has a unit too. The
    // 20 x 20 drag grows to 50 x 50.
    EXPECT_EQ(PlaceFunctionUnit(p, 1, {120, 880, 140, 860}).Index, 0);
    EXPECT_EQ(p.ZoneList[1].FunctionUnits[0].Width, 50);
    EXPECT_EQ(PlaceFunctionUnit(p, 0, {200, 880, 260, 820}).Index, -1); // over the child zone
    p.ZoneList[1].Locked = true;
    // The box lies inside zone 1 and clear of the unit at 120..170 by 830..880, so the lock is
    // what refuses it.
    EXPECT_EQ(PlaceZone(p, 1, {200, 800, 280, 720}).Index, -1);
    EXPECT_EQ(PlaceFunctionUnit(p, 1, {200, 800, 280, 720}).Index, -1);
    EXPECT_EQ(PlaceFunctionUnit(p, -1, {200, 800, 280, 720}).Index, -1);
}

TEST(Placement, DragRectangleNeedsWidthAndHeight) {
    CanvasView v;
    v.PaintBoxHeight = 500;
    DrawRect r;
    EXPECT_FALSE(DragRectangle(v, 10, 10, 10, 60, r));
    // Dragged from lower right to upper left, so the corners must be sorted. Flipping y in the 500
    // high box gives Top = 500 - 10 = 490 and Bottom = 500 - 110 = 390.
    ASSERT_TRUE(DragRectangle(v, 60, 110, 10, 10, r));
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Top, 490);
    EXPECT_EQ(r.Right, 60);
    EXPECT_EQ(r.Bottom, 390);
}

// Zone 0 (outer) holds zone 1 with ports 1..3 and a unit with ports; cables in
// zone 0 end on zone 1's ports, on junctions and on unit ports.
senhet Cable(const char* name, int wires) {
    senhet c;
    c.Name = name;
    c.WireCount = wires;
    c.RoutePoints = {xypoint(0, 0), xypoint(5, 5)};
    return c;
}
// Junction numbers count from 0, but port numbers in the two helpers below count from 1.
void EndOnJunction(senhet& c, int end, int zone, int j) {
    (end == 1 ? c.OnZone1 : c.OnZone2) = true;
    (end == 1 ? c.AtJunction1 : c.AtJunction2) = true;
    (end == 1 ? c.Owner1 : c.Owner2) = zone;
    (end == 1 ? c.Junction1 : c.Junction2) = j;
}
void EndOnZonePort(senhet& c, int end, int zone, int port) {
    (end == 1 ? c.OnZone1 : c.OnZone2) = true;
    (end == 1 ? c.Owner1 : c.Owner2) = zone;
    (end == 1 ? c.Port1 : c.Port2) = port;
}
// Leaves the OnZone and AtJunction flags alone, so it suits a new cable whose flags are still
// unset. Without OnZone, Owner is a unit's index and not a zone's.
void EndOnUnitPort(senhet& c, int end, int unit, int port) {
    (end == 1 ? c.Owner1 : c.Owner2) = unit;
    (end == 1 ? c.Port1 : c.Port2) = port;
}

// Every cell holds 10 * layer + row, so a value tells where it came from: 32 is row 2 of layer 3.
// i3Darray indexes start at 1.
i3Darray Layers(int n, int rows = 1) {
    i3Darray t(rows, 1, n);
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= rows; ++i)
            t(i, 1, k) = 10 * k + i;
    return t;
}

TEST(Deletion, MiddleOfThreeCablesOnAJunctionKeepsOuterLayers) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    // z refers to an element of ZoneList, so the zone is placed first and none is added while z is
    // in use.
    zon& z = p.ZoneList[0];
    z.Junctions.resize(2);
    z.Junctions[0].Connections = Layers(3, 2);
    z.Junctions[1].Connections = Layers(3, 2);
    for (const char* n : {"a", "b", "c"}) {
        senhet c = Cable(n, 3);
        EndOnJunction(c, 1, 0, 0);
        EndOnJunction(c, 2, 0, 1);
        z.Cables.push_back(c);
    }
    // Cables a, b and c own layers 1, 2 and 3 in list order. Removing b must take out layer 2 at
    // both ends and move c's layer down, so 32 turns up in layer 2.
    DeleteCable(p, 0, 1);
    ASSERT_EQ(z.Cables.size(), 2u);
    for (const knut& j : z.Junctions) {
        ASSERT_EQ(j.Connections.sizeZ(), 2);
        EXPECT_EQ(j.Connections(1, 1, 1), 11);
        EXPECT_EQ(j.Connections(2, 1, 2), 32);
    }
}

TEST(Deletion, JunctionOneOfThree) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    zon& z = p.ZoneList[0];
    z.Junctions.resize(3);
    // Each pair gives a cable's two junctions, with -1 for an end on a unit port. Removing
    // junction 1 drops the first two cables and turns junction 2 into 1 in the others; the -1 must
    // not be shifted.
    const int ends[][2] = {{0, 1}, {1, 2}, {2, -1}, {0, 2}};
    for (auto e : ends) {
        senhet c = Cable("c", 2);
        EndOnJunction(c, 1, 0, e[0]);
        if (e[1] >= 0)
            EndOnJunction(c, 2, 0, e[1]);
        else
            EndOnUnitPort(c, 2, 0, 1);
        z.Cables.push_back(c);
    }
    DeleteJunction(p, 0, 1);
    ASSERT_EQ(z.Junctions.size(), 2u);
    ASSERT_EQ(z.Cables.size(), 2u);
    EXPECT_EQ(z.Cables[0].Junction1, 1);
    EXPECT_EQ(z.Cables[0].Junction2, -1);
    EXPECT_EQ(z.Cables[1].Junction1, 0);
    EXPECT_EQ(z.Cables[1].Junction2, 1);
}

TEST(Deletion, ZonePortTwoOfThree) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    PlaceZone(p, 0, {100, 900, 500, 500});
    for (int i = 0; i < 3; ++i)
        p.ZoneList[1].Ports.emplace_back();
    // In a J line the last three numbers are the place of a child zone, a unit or a port, counted
    // from 0, with -1 for those not meant. Port 2 is therefore the line ending in 1 P2.
    p.ZoneList[1].Notes = {"R 1 1 2 1 50 R1", "J 1 1 -1 -1 1 P2", "J 1 2 -1 -1 2 P3",
                           "J 1 3 -1 0 -1 F"};
    // Both ports get a cable from the parent zone and one from inside zone 1, since the deletion
    // has to search both cable lists.
    for (int port : {2, 3}) {
        senhet outer = Cable("o", 2);
        EndOnZonePort(outer, 1, 1, port);
        EndOnJunction(outer, 2, 0, 0);
        p.ZoneList[0].Cables.push_back(outer);
        senhet inner = Cable("i", 2);
        EndOnZonePort(inner, 2, 1, port);
        p.ZoneList[1].Cables.push_back(inner);
    }
    DeleteZonePort(p, 1, 2);
    EXPECT_EQ(p.ZoneList[1].Ports.size(), 2u);
    ASSERT_EQ(p.ZoneList[0].Cables.size(), 1u);
    ASSERT_EQ(p.ZoneList[1].Cables.size(), 1u);
    EXPECT_EQ(p.ZoneList[0].Cables[0].Port1, 2);
    EXPECT_EQ(p.ZoneList[1].Cables[0].Port2, 2);
    EXPECT_EQ(p.ZoneList[1].Notes,
              (TextList{"R 1 1 2 1 50 R1", "J 1 2 -1 -1 1 P3", "J 1 3 -1 0 -1 F"}));
}

TEST(Deletion, UnitZeroOfThree) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    zon& z = p.ZoneList[0];
    for (int u = 0; u < 3; ++u) {
        z.FunctionUnits.emplace_back();
        z.FunctionUnits.back().Ports.resize(2);
        z.FunctionUnits.back().Ports[0].OuterConnections = Layers(1);
    }
    // The name with a blank shows that renumbering a line must keep the whole rest of it.
    z.Notes = {"J 1 1 -1 0 -1 F0", "J 1 2 -1 1 -1 F1", "J 1 3 -1 2 -1 Two words"};
    for (int u = 0; u < 3; ++u) {
        senhet c = Cable("c", 2);
        EndOnUnitPort(c, 1, u, 1);
        EndOnUnitPort(c, 2, (u + 1) % 3, 2);
        z.Cables.push_back(c);
    }
    // Cable 1 runs from unit 1 to unit 2: the only one not touching unit 0.
    DeleteFunctionUnit(p, 0, 0);
    ASSERT_EQ(z.FunctionUnits.size(), 2u);
    ASSERT_EQ(z.Cables.size(), 1u);
    EXPECT_EQ(z.Cables[0].Owner1, 0);
    EXPECT_EQ(z.Cables[0].Owner2, 1);
    EXPECT_EQ(z.Notes, (TextList{"J 1 2 -1 0 -1 F1", "J 1 3 -1 1 -1 Two words"}));
}

TEST(Deletion, UnitPortRenumbersLaterPorts) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    zon& z = p.ZoneList[0];
    z.FunctionUnits.emplace_back();
    z.FunctionUnits[0].Ports.resize(3);
    z.FunctionUnits[0].Notes = {"J 1 1 -1 -1 0 A", "J 1 2 -1 -1 2 C"};
    for (int port : {1, 3}) {
        senhet c = Cable("c", 2);
        EndOnUnitPort(c, 1, 0, port);
        EndOnJunction(c, 2, 0, 0);
        z.Cables.push_back(c);
    }
    // The port argument counts from 1 and the notes from 0: port 1 is the line with 0, and C moves
    // from 2 to 1.
    DeleteFunitPort(p, 0, 0, 1);
    ASSERT_EQ(z.Cables.size(), 1u);
    EXPECT_EQ(z.Cables[0].Port1, 2);
    EXPECT_EQ(z.FunctionUnits[0].Ports.size(), 2u);
    EXPECT_EQ(z.FunctionUnits[0].Notes, (TextList{"J 1 2 -1 -1 1 C"}));
}

TEST(Deletion, NestedZonesGoByParentLinks) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});  // 0
    PlaceZone(p, 0, {100, 900, 500, 500}); // 1
    PlaceZone(p, 1, {150, 850, 300, 700}); // 2, inside 1
    PlaceZone(p, 0, {600, 900, 900, 500}); // 3
    // These numbers are places in zone 0's ChildZones, {1, 3}, not zone indexes, so Z3 has 1 here
    // and 0 after the deletion.
    p.ZoneList[0].Notes = {"J 1 1 0 -1 -1 Z1", "J 1 2 1 -1 -1 Z3"};
    p.ZoneList[3].Ports.resize(1);
    senhet keep = Cable("keep", 2);
    EndOnZonePort(keep, 1, 3, 1);
    EndOnJunction(keep, 2, 0, 0);
    p.ZoneList[0].Cables.push_back(keep);
    p.ZoneList[1].Ports.resize(1);
    senhet lost = Cable("lost", 2);
    EndOnZonePort(lost, 1, 1, 1);
    EndOnZonePort(lost, 2, 3, 1);
    p.ZoneList[0].Cables.push_back(lost);
    p.ZoneList[3].Cables.push_back(Cable("inside", 2));
    EndOnJunction(p.ZoneList[3].Cables[0], 1, 3, 0);
    p.ZoneList[3].FunctionUnits.emplace_back();
    p.ZoneList[3].FunctionUnits[0].ParentZone = 3;

    // Takes zone 2 along as a child of zone 1, so old zone 3 becomes zone 1. Every stored 3 must
    // follow: the owners of cable ends, the unit's ParentZone and the parent's child list. The
    // cable "lost" goes although its other end is on a surviving zone.
    DeleteZone(p, 1);
    ASSERT_EQ(p.ZoneList.size(), 2u);
    EXPECT_EQ(p.ZoneList[1].ParentZone, 0);
    EXPECT_EQ(p.ZoneList[0].ChildZones, (std::vector<int>{1}));
    ASSERT_EQ(p.ZoneList[0].Cables.size(), 1u);
    EXPECT_EQ(p.ZoneList[0].Cables[0].Name, "keep");
    EXPECT_EQ(p.ZoneList[0].Cables[0].Owner1, 1);
    EXPECT_EQ(p.ZoneList[0].Cables[0].Owner2, 0);
    EXPECT_EQ(p.ZoneList[1].Cables[0].Owner1, 1);
    EXPECT_EQ(p.ZoneList[1].FunctionUnits[0].ParentZone, 1);
    EXPECT_EQ(p.ZoneList[0].Notes, (TextList{"J 1 2 0 -1 -1 Z3"}));

    DeleteZone(p, 0);
    EXPECT_TRUE(p.ZoneList.empty());
}

TEST(Deletion, ChildClampedToParentBoxLeavesParent) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    PlaceZone(p, 0, {100, 900, 500, 500});
    // Dragged from just outside the inner zone: clamped to its full box.
    ASSERT_EQ(PlaceZone(p, 1, {95, 905, 505, 495}).Index, 2);
    EXPECT_EQ(p.ZoneList[2].Width, p.ZoneList[1].Width);
    // Zones 1 and 2 now have the same box, so the rectangles cannot tell which holds the other;
    // only the parent links can.
    DeleteZone(p, 2);
    ASSERT_EQ(p.ZoneList.size(), 2u);
    EXPECT_TRUE(p.ZoneList[1].ChildZones.empty());
}

TEST(Deletion, ResizeEndConnectionsFitsPortTable) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    zon& z = p.ZoneList[0];
    z.FunctionUnits.emplace_back();
    z.FunctionUnits[0].Ports.resize(1);
    z.FunctionUnits[0].Ports[0].OuterConnections = Layers(2, 4);
    z.Junctions.resize(1);
    z.Junctions[0].Connections = Layers(2, 4);
    for (int wires : {5, 3}) {
        senhet c = Cable("c", wires);
        EndOnUnitPort(c, 1, 0, 1);
        EndOnJunction(c, 2, 0, 0);
        z.Cables.push_back(c);
    }
    ResizeEndConnections(p, 0, 0, false);
    // A reference into the port, so the checks below see what Apply changes. The table has 2 rows
    // now, the 3 - 1 conductors of the narrower cable.
    const i3Darray& t = z.FunctionUnits[0].Ports[0].OuterConnections;
    ASSERT_EQ(t.sizeX(), 2);
    EXPECT_EQ(t(2, 1, 2), 22);
    EXPECT_EQ(z.Junctions[0].Connections.sizeX(), 4); // never shrinks

    // Cable 1 keeping none of its rows: its own layers (2 at both ends) lose
    // their connections, cable 0's stay; nothing changes before Apply.
    z.FunctionUnits[0].Name = "Radio";
    z.FunctionUnits[0].Ports[0].Name = "P1";
    z.Junctions[0].Name = "J1";
    // The function maps an old entry to its new place, and an empty Place means it is gone. Here
    // only entry 23 is kept. The port table lost its row 3 in the resize above, so 23 survives in
    // the junction alone.
    const EndTablesFit fit = FitEndConnections(p, 0, 1, true, [](int row, int n) {
        return row == 23 ? KeptRows::Place{row, n} : KeptRows::Place{};
    });
    EXPECT_EQ(t.sizeX(), 2);
    EXPECT_EQ(t(2, 1, 2), 22);
    fit.Apply();
    const i3Darray& j = z.Junctions[0].Connections;
    // Now 4 rows, the 5 - 1 conductors of the wider cable.
    ASSERT_EQ(t.sizeX(), 4);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(t(i, 1, 1), 10 + i);
        EXPECT_EQ(t(i, 1, 2), 0);
    }
    ASSERT_EQ(j.sizeX(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(j(i, 1, 1), 10 + i);
        EXPECT_EQ(j(i, 1, 2), i == 3 ? 23 : 0);
    }
    std::vector<std::string> dropped;
    for (const DroppedConnection& d : fit.Dropped) {
        EXPECT_EQ(d.Cable, 1);
        dropped.push_back(d.Place + " " + d.Terminal + " " + std::to_string(d.Conductor) + " " +
                          std::to_string(d.Row));
    }
    EXPECT_EQ(dropped, (std::vector<std::string>{"P1 (Radio) Ref. 1 21", "P1 (Radio) Ref. 2 22",
                                                 "J1 1 1 21", "J1 1 2 22", "J1 1 4 24"}));
}

// What OK would drop is named by place, terminal and conductor; a stale entry
// of another cable that the narrower table cannot hold names that cable.
TEST(Deletion, DroppedConnectionsAreNamed) {
    Project p;
    PlaceZone(p, -1, {0, 1000, 1000, 0});
    zon& z = p.ZoneList[0];
    z.FunctionUnits.emplace_back();
    z.FunctionUnits[0].Name = "Radio";
    z.FunctionUnits[0].Ports.resize(1);
    eport& port = z.FunctionUnits[0].Ports[0];
    port.Name = "P1";
    // The table's second index follows these A lines: 1 is A1, 2 is A2, and the one after the last
    // is the reference terminal, shown as Ref.
    port.Circuit = {"A 1 1 1 2 A1", "A 2 1 2 2 A2"};
    z.Junctions.resize(1);
    z.Junctions[0].Name = "J1";
    for (const char* name : {"Edited", "Other"}) {
        senhet c = Cable(name, 2);
        EndOnUnitPort(c, 1, 0, 1);
        EndOnJunction(c, 2, 0, 0);
        z.Cables.push_back(c);
    }
    const TextList before = {"Matrisdata", "Topologi", "2", "2 5", "3 1 1 3 0 L1", "3 2 2 3 1 L2"};
    port.OuterConnections = i3Darray(2, 3, 2);
    // Indexes are conductor, terminal and cable layer; the value is the topology row. Here
    // conductor 2 of the edited cable is on A2, and below, conductor 2 of the other cable is on
    // Ref.
    port.OuterConnections(1, 1, 1) = 1, port.OuterConnections(2, 2, 1) = 2;
    port.OuterConnections(1, 1, 2) = 1, port.OuterConnections(2, 3, 2) = 2;
    z.Junctions[0].Connections = i3Darray(2, 2, 2);
    z.Junctions[0].Connections(2, 2, 1) = 2;
    // The edited cable now has one conductor, row 1 the same.
    const EndTablesFit fit = FitEndConnections(p, 0, 0, true, [](int row, int n) {
        return row == 1 ? KeptRows::Place{row, n} : KeptRows::Place{};
    });
    // The edited cable's conductors get their names, such as L2, from the old line data in before;
    // a conductor of another cable is given with that cable's name.
    EXPECT_EQ(DroppedConnectionsText(p, fit.Dropped, 0, 0, before),
              base::Msg(962) + "\nP1 (Radio), terminal A2: conductor 2 (L2)" +
                  "\nP1 (Radio), terminal Ref.: conductor 2 of cable Other" +
                  "\nJ1, terminal 2: conductor 2 (L2)\n" + base::Msg(965));
    fit.Apply();
    EXPECT_EQ(port.OuterConnections.sizeX(), 1);
    EXPECT_EQ(port.OuterConnections(1, 1, 1), 1);
    EXPECT_EQ(port.OuterConnections(1, 1, 2), 1);
    // Unlike the port table, the junction keeps its 2 rows.
    EXPECT_EQ(z.Junctions[0].Connections.sizeX(), 2);
}

TEST(Deletion, RemoveGroundingLineLeavesOtherLines) {
    TextList list{"X lead", "J 1 1 -1 -1 0 P1", "J bad line", "J 2 1 -1 -1 4 P5"};
    // The 2 selects the port number in a J line. The line for port 0 goes and 4 becomes 3, while a
    // J line that cannot be read stays as it is.
    RemoveGroundingLine(list, 0, 2);
    EXPECT_EQ(list, (TextList{"X lead", "J bad line", "J 2 1 -1 -1 3 P5"}));
    TextList empty;
    RemoveGroundingLine(empty, 0, 2);
    EXPECT_TRUE(empty.empty());
    // No line has port 7, so nothing is removed.
    RemoveGroundingLine(list, 7, 2);
    EXPECT_EQ(list.size(), 3u);
}

} // namespace
