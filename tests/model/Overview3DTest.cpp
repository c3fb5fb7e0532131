// The 3D overview's display list and the real positions it takes from the
// drawing, on a room whose canvas points can be worked out by hand: with a
// 10 m span one metre is 20 canvas units about the centre (400, 300).
#include "model/Overview3D.h"
#include "model/ObjectPosition3D.h"
#include "tests/model/Room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using view3d::Point3;
using view3d::Primitive;
using Kind = view3d::Primitive::Kind;

// Starts with the listed flags off and raises the one the member pointer names, so that a test
// sees one kind of object alone.
OverviewShow Only(bool OverviewShow::*flag) {
    OverviewShow s{false, false, false, false, false, false, false, false, false};
    s.*flag = true;
    return s;
}

// Keeps the drawing order, which the tests count on when they index into the result.
std::vector<Primitive> Of(const view3d::Scene& s, Kind kind) {
    std::vector<Primitive> out;
    for (const Primitive& p : s.Items)
        if (p.Shape == kind)
            out.push_back(p);
    return out;
}

TEST(Overview3DTest, RealPositionsComeFromTheDrawingAtAnyZoom) {
    // The expected metres are the same at both zooms, so the zoom must cancel out when drawn
    // points are converted.
    for (const double zoom : {1.0, 0.5}) {
        Project p = MakeRoom(zoom);
        zon& z = p.ZoneList[0];
        // The flat drawing holds no height, so the refresh takes the port's RealX and RealY from
        // it and leaves RealZ as set here.
        z.Ports[0].RealZ = 1.2;
        z.Cables[0].RoutePoints[2].RealZ = 0.7; // given its height before: keeps its place
        z.Cables[0].RoutePoints[2].RealX = 0.3;
        RefreshRealPositions(p);
        const eport& port = z.Ports[0];
        EXPECT_DOUBLE_EQ(port.RealX, 5) << zoom;
        EXPECT_DOUBLE_EQ(port.RealY, 2.5) << zoom;
        EXPECT_DOUBLE_EQ(port.RealZ, 1.2) << zoom;
        // The unit's port takes the unit's place.
        const eport& unitPort = z.FunctionUnits[0].Ports[0];
        EXPECT_EQ(unitPort.RealX, -2);
        EXPECT_EQ(unitPort.RealZ, 0.5);
        const auto& route = z.Cables[0].RoutePoints;
        EXPECT_DOUBLE_EQ(route.front().RealX, 5); // follows the zone port
        EXPECT_DOUBLE_EQ(route.front().RealZ, 1.2);
        EXPECT_DOUBLE_EQ(route[1].RealY, 2.5); // was at the origin: its drawn place
        EXPECT_DOUBLE_EQ(route[2].RealX, 0.3);
        EXPECT_DOUBLE_EQ(route[2].RealZ, 0.7);
        EXPECT_EQ(route.back().RealY, -3); // follows the unit
    }
}

TEST(Overview3DTest, APortMarkSitsAtItsCanvasPoint) {
    Project p = MakeRoom();
    p.ZoneList[0].Ports[0].RealZ = 1.2;
    RefreshRealPositions(p);
    const auto dots =
        Of(BuildOverviewScene(p, Only(&OverviewShow::Ports), 10, 400, 300), Kind::Dot);
    ASSERT_EQ(dots.size(), 2u); // the zone port and the unit, once for its port
    // Canvas X is 400 + 20·y, Y is 300 − 20·z and Z is −20·x: the port at (5, 2.5, 1.2) m gives
    // 400 + 50, 300 − 24 and −100.
    EXPECT_EQ(dots[0].A, (Point3{450, 276, -100}));
    EXPECT_EQ(dots[0].Stroke.Width, 5);
    EXPECT_EQ(dots[1].A, (Point3{400 - 60, 300 - 10, 40}));
}

TEST(Overview3DTest, TypedPortCoordinatesYieldToTheDrawingOnTheNextShowButHeightStays) {
    Project p = MakeRoom();
    RefreshRealPositions(p);
    const position3d::Entry port{"", 0, 0};
    position3d::WriteCoordinate(p, position3d::Kind::ZonePort, port, 0, 1.0);
    position3d::WriteCoordinate(p, position3d::Kind::ZonePort, port, 2, 0.9);
    // Reads x and y from the drawing again, so the typed x of 1.0 goes back to 5. The typed height
    // has no counterpart there and stays.
    RefreshRealPositions(p);
    EXPECT_DOUBLE_EQ(p.ZoneList[0].Ports[0].RealX, 5);
    EXPECT_DOUBLE_EQ(p.ZoneList[0].Ports[0].RealZ, 0.9);
}

TEST(Overview3DTest, TheOutermostZoneIsCentredWhateverItsOffset) {
    Project p = MakeRoom();
    // If these were added, the box would shift by −60 in canvas Z and +140 in canvas Y, and the
    // extents below would show it.
    p.ZoneList[0].OffsetX = 3, p.ZoneList[0].OffsetZ = -7;
    const auto lines =
        Of(BuildOverviewScene(p, Only(&OverviewShow::Zones), 10, 400, 300), Kind::Line);
    ASSERT_EQ(lines.size(), 12u);
    // The seeds lie far beyond the canvas values met here, so the first end point replaces them.
    int minX = 1 << 30, maxX = -minX, minZ = minX, maxZ = maxX, minY = minX, maxY = maxX;
    for (const Primitive& l : lines)
        for (const Point3& q : {l.A, l.B}) {
            minX = std::min(minX, q.X), maxX = std::max(maxX, q.X);
            minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
            minZ = std::min(minZ, q.Z), maxZ = std::max(maxZ, q.Z);
        }
    // The room's 10 m along y give 400 ± 100, its 3 m of height 300 ± 30 and its 10 m along x ±
    // 100.
    EXPECT_EQ(minX, 300);
    EXPECT_EQ(maxX, 500);
    EXPECT_EQ(minY, 270);
    EXPECT_EQ(maxY, 330);
    EXPECT_EQ(minZ, -100);
    EXPECT_EQ(maxZ, 100);
}

TEST(Overview3DTest, ChildZonesAddTheOffsetsOfTheirAncestorsBelowTheOutermost) {
    Project p = MakeRoom();
    p.ZoneList.push_back(zon(p, 1, 100, 400, 900, 400, 0));
    p.ZoneList.push_back(zon(p, 2, 150, 100, 850, 100, 1));
    p.ZoneList[1].OffsetX = 1, p.ZoneList[1].OffsetY = 0, p.ZoneList[1].OffsetZ = 0;
    p.ZoneList[2].OffsetX = 0, p.ZoneList[2].OffsetY = 2, p.ZoneList[2].OffsetZ = 0;
    p.ZoneList[2].OriginX = p.ZoneList[2].OriginY = p.ZoneList[2].OriginZ = 0;
    OverviewShow show = Only(&OverviewShow::Axes);
    const auto lines = Of(BuildOverviewScene(p, show, 10, 400, 300), Kind::Line);
    // The lines come zone by zone in ZoneList order, so 6 to 8 belong to zone 2, its x axis first.
    ASSERT_EQ(lines.size(), 9u); // three axes for every zone
    // The innermost zone's origin is at its centre, (1, 2, 0) m: its x axis
    // runs 50 units toward the viewer.
    EXPECT_EQ(lines[6].A, (Point3{440, 300, -20}));
    EXPECT_EQ(lines[6].B, (Point3{440, 300, -70}));
}

TEST(Overview3DTest, AUnitCubeIsPressedIntoItsZoneButItsPortMarkIsNot) {
    Project p = MakeRoom();
    fenhet& f = p.ZoneList[0].FunctionUnits[0];
    f.OffsetX = 100, f.OffsetY = 0, f.OffsetZ = 0;
    OverviewShow show = Only(&OverviewShow::FunctionUnits);
    show.Ports = true;
    const view3d::Scene s = BuildOverviewScene(p, show, 10, 400, 300);
    const auto dots = Of(s, Kind::Dot);
    ASSERT_EQ(dots.size(), 2u);
    // −20 · 100: the mark keeps the unit's offset although that lies far outside the room. No
    // refresh has run, so the mark is placed by the unit's offset and not by a position stored in
    // its port.
    EXPECT_EQ(dots[1].A.Z, -2000);
    const auto lines = Of(s, Kind::Line);
    ASSERT_EQ(lines.size(), 12u);
    int minZ = 0;
    for (const Primitive& l : lines)
        minZ = std::min({minZ, l.A.Z, l.B.Z});
    // Held 5 units (0.25 m) inside the face at x = 5 m, canvas Z -100.
    EXPECT_EQ(minZ, -100);
    // The cube reaches 5 units each way from its centre. Pressed in, the centre is at canvas Z
    // −95, so this corner is at 400 − 5, 300 − 5 and −95 − 5.
    EXPECT_EQ(lines[0].A, (Point3{395, 295, -100}));
}

TEST(Overview3DTest, CablesAreLinesWithMarksOnTheirInnerPointsOnly) {
    Project p = MakeRoom();
    RefreshRealPositions(p);
    OverviewShow show = Only(&OverviewShow::Cables);
    show.CableNodes = true;
    const view3d::Scene s = BuildOverviewScene(p, show, 10, 400, 300);
    // Four route points make three lines, and the second cable's two points make one.
    EXPECT_EQ(s.Count(Kind::Line), 3u + 1u);
    EXPECT_EQ(s.Count(Kind::Dot), 2u); // the two inner points; the 2-point cable has none
    show.CableNodes = false;
    EXPECT_EQ(BuildOverviewScene(p, show, 10, 400, 300).Count(Kind::Dot), 0u);
    show.Cables = false;
    show.CableNodes = true;
    // The marks depend on their cables: CableNodes without Cables draws nothing.
    EXPECT_TRUE(BuildOverviewScene(p, show, 10, 400, 300).Items.empty());
}

TEST(Overview3DTest, TheOpenGlLookHasSpheresAndSmallerCubes) {
    Project p = MakeRoom();
    // At offset 0 the cube lies evenly about (400, 300, 0), so its first corner shows half an edge
    // directly: 3 units here, against 5 in the other look.
    p.ZoneList[0].FunctionUnits[0].OffsetX = 0;
    p.ZoneList[0].FunctionUnits[0].OffsetY = 0;
    p.ZoneList[0].FunctionUnits[0].OffsetZ = 0;
    OverviewShow show = Only(&OverviewShow::FunctionUnits);
    show.Ports = true;
    show.OpenGL = true;
    const view3d::Scene s = BuildOverviewScene(p, show, 10, 400, 300);
    const auto spheres = Of(s, Kind::Sphere);
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0].Radius, 2.0);
    EXPECT_EQ(s.Count(Kind::Dot), 0u);
    EXPECT_EQ(Of(s, Kind::Line)[0].A, (Point3{397, 297, -3}));
}

TEST(Overview3DTest, OnlyZonesAreNamed) {
    Project p = MakeRoom();
    OverviewShow show;
    show.Names = true;
    const auto texts = Of(BuildOverviewScene(p, show, 10, 400, 300), Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Label, "Room");
    EXPECT_EQ(texts[0].A, (Point3{300, 270, 100})); // the corner (lo x, lo y, hi z)
}

TEST(Overview3DTest, NothingIsDrawnWithoutZonesOrWithoutASpan) {
    OverviewShow all{true, true, true, true, true, true, true, true, false};
    EXPECT_TRUE(BuildOverviewScene(Project{}, all, 10, 400, 300).Items.empty());
    const Project p = MakeRoom();
    // The span sets the scale, and a span that is zero, negative or not finite gives no usable
    // one. NaN and infinity are listed because a plain test for span <= 0 catches neither.
    for (const double span : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(BuildOverviewScene(p, all, span, 400, 300).Items.empty()) << span;
    EXPECT_EQ(LargestZoneDimension(p), 10);
    // Without zones the largest dimension is 0, which is one of the spans that draw nothing, so
    // passing it on as the span is harmless.
    EXPECT_EQ(LargestZoneDimension(Project{}), 0);
}

TEST(Overview3DTest, AnObjectFarOutOfReachIsLeftOutAndTheRestDrawn) {
    Project p = MakeRoom();
    // Canvas coordinates are ints, and neither 20 · 1e300 nor NaN can be converted to one without
    // undefined behaviour. Such an object has to be dropped before the conversion.
    p.ZoneList[0].Ports[0].RealZ = 1e300;
    p.ZoneList[0].FunctionUnits[0].OffsetY = std::numeric_limits<double>::quiet_NaN();
    const auto dots =
        Of(BuildOverviewScene(p, Only(&OverviewShow::Ports), 10, 400, 300), Kind::Dot);
    EXPECT_TRUE(dots.empty());
    // The same room still gives its 12 edges, so an object left out does not stop the rest.
    EXPECT_EQ(BuildOverviewScene(p, Only(&OverviewShow::Zones), 10, 400, 300).Items.size(), 12u);
}

} // namespace
