// Placing objects in the room: the lists, the slider ranges and steps, the
// typed values and what a written coordinate drags along.
#include "model/ObjectPosition3D.h"
#include "model/Overview3D.h"
#include "tests/model/Room.h"

#include <gtest/gtest.h>

namespace {

using namespace position3d;

TEST(ObjectPosition3DTest, ListsNameEachObjectWithItsZone) {
    Project p = MakeRoom();
    p.ZoneList.push_back(zon(p, 1, 100, 200, 900, 200, 0));
    p.ZoneList[1].Name = "Box";
    p.ZoneList[0].Ports[0].Name = "P1";
    p.ZoneList[0].Junctions[0].Name = "J1";
    const auto texts = [&](Kind kind) {
        std::vector<std::string> out;
        for (const Entry& e : ObjectList(p, kind))
            out.push_back(e.Text);
        return out;
    };
    // Room, the outermost zone, is not offered, so Box is the only entry. The Zone it carries is
    // its index 1 in ZoneList, not its place 0 in this list.
    EXPECT_EQ(texts(Kind::Zone), std::vector<std::string>{"Box"});
    EXPECT_EQ(texts(Kind::FunctionUnit), std::vector<std::string>{"Unit in Room"});
    EXPECT_EQ(texts(Kind::ZonePort), std::vector<std::string>{"P1 on Room"});
    // The first cable's four route points give nodes 1 and 2, as its ends sit on a port and a
    // unit. The second cable has two points, both ends, and so no entry.
    EXPECT_EQ(texts(Kind::CableNode),
              (std::vector<std::string>{"Cable in Room, node: 1", "Cable in Room, node: 2"}));
    EXPECT_EQ(texts(Kind::Junction), std::vector<std::string>{"J1 in Room"});
    EXPECT_EQ(ObjectList(p, Kind::Zone)[0].Zone, 1);
}

TEST(ObjectPosition3DTest, ATypedValueIsStoredAtTheStepAtOrBelowIt) {
    Project p = MakeRoom();
    zon& z = p.ZoneList[0];
    // A 200 m range over 10000 slider steps makes one step 0.02 m, coarse enough to show the
    // rounding: 0.123 lies (0.123 + 100) / 0.02 = 5006.15 steps up, is held to 5006 and stored as
    // 0.12.
    z.RealSizeX = z.RealSizeY = z.RealSizeZ = 200;
    const Entry unit{"", 0, 0};
    const auto place = FindPlace(p, Kind::FunctionUnit, unit);
    ASSERT_TRUE(place);
    const Axis& x = place->Axes[0];
    EXPECT_NEAR(StepValue(x, 1) - StepValue(x, 0), 0.02, 1e-12);
    const auto step = TypedStep(0.123, x);
    ASSERT_TRUE(step);
    WriteCoordinate(p, Kind::FunctionUnit, unit, 0, StepValue(x, *step));
    EXPECT_NEAR(z.FunctionUnits[0].OffsetX, 0.12, 1e-9);
}

TEST(ObjectPosition3DTest, TypedValuesOutsideTheRangeAreRefusedWithBothEndsInside) {
    Project p = MakeRoom();
    p.ZoneList[0].OriginX = -5; // the zone's local origin at its corner
    const auto place = FindPlace(p, Kind::ZonePort, {"", 0, 0});
    ASSERT_TRUE(place);
    const Axis& x = place->Axes[0];
    EXPECT_EQ(TypedStep(0, x), 0);
    EXPECT_EQ(TypedStep(10, x), SlideSteps);
    // A typed value just outside is refused, not pulled to the nearest end as SliderPosition does
    // with its value.
    EXPECT_FALSE(TypedStep(-0.001, x));
    EXPECT_FALSE(TypedStep(10.001, x));
    // NaN compares false with both ends, so a test for being below or above the range would let it
    // through.
    EXPECT_FALSE(TypedStep(std::numeric_limits<double>::quiet_NaN(), x));
}

TEST(ObjectPosition3DTest, APortOnAFaceSlidesAlongItOnly) {
    const std::array<Axis, 3> axes{Axis{0, -5, 5}, Axis{0, -5, 5}, Axis{0, -1.5, 1.5}};
    struct Case {
        std::array<int, 3> steps;
        std::array<bool, 3> enabled;
    } const cases[] = {
        {{0, 5000, 5000}, {false, true, true}},          // left face
        {{5000, SlideSteps, 2000}, {true, false, true}}, // a face of y
        {{0, 0, 5000}, {true, true, true}},              // an edge
        {{0, SlideSteps, 0}, {true, true, true}},        // a corner
        {{3000, 5000, 5000}, {true, true, true}},        // inside
    };
    // A step of 0 or SlideSteps puts the port on a face. With exactly one such axis, that axis is
    // held, as moving along it would take the port off the face. On an edge the port may leave one
    // face and stay on the other: moving x away from {0, 0, 5000} keeps y on its face.
    for (const Case& c : cases)
        EXPECT_EQ(SlidersEnabled(Kind::ZonePort, c.steps, axes), c.enabled);
    // The same steps that hold x for a port leave a junction free, since it is not bound to a
    // face.
    EXPECT_EQ(SlidersEnabled(Kind::Junction, {0, 5000, 5000}, axes),
              (std::array<bool, 3>{true, true, true}));
}

TEST(ObjectPosition3DTest, AnAxisWithoutRoomHasNoSliderAndTakesNoValue) {
    Project p = MakeRoom();
    p.ZoneList.push_back(zon(p, 1, 100, 200, 900, 200, 0));
    zon& child = p.ZoneList[1];
    child.RealSizeX = 10; // as large as its parent along x
    child.RealSizeY = child.RealSizeZ = 1;
    const auto place = FindPlace(p, Kind::Zone, {"", 1});
    ASSERT_TRUE(place);
    const Axis& x = place->Axes[0];
    // The parent's 10 m less the child's 10 m leave a range of width 0. The slider position must
    // still come out as 0, without a division by that width.
    EXPECT_TRUE(x.Empty());
    EXPECT_EQ(SliderPosition(0, x), 0);
    EXPECT_FALSE(TypedStep(0, x));
    EXPECT_EQ(SlidersEnabled(Kind::Zone, {0, 5000, 5000}, place->Axes),
              (std::array<bool, 3>{false, true, true}));
    // A child larger than its parent has no room either.
    child.RealSizeY = 12;
    // 12 m in a 10 m parent leave -2 m of room. The place is looked up again because the size
    // changed after the first lookup.
    EXPECT_TRUE(FindPlace(p, Kind::Zone, {"", 1})->Axes[1].Empty());
}

TEST(ObjectPosition3DTest, SliderPositionsAreHeldWithinTheirRange) {
    const Axis a{0, -5, 5};
    EXPECT_EQ(SliderPosition(-5, a), 0);
    EXPECT_EQ(SliderPosition(5, a), SlideSteps);
    EXPECT_EQ(SliderPosition(-9, a), 0);
    EXPECT_EQ(SliderPosition(9, a), SlideSteps);
    // One step is 10 / 10000 = 0.001 m, so 0.0009 lies 5000.9 steps up and is cut to 5000, not
    // rounded to 5001.
    EXPECT_EQ(SliderPosition(0.0009, a), 5000);
    // Converting NaN to an integer is undefined in C++, so it needs a result of its own, here the
    // lower end.
    EXPECT_EQ(SliderPosition(std::numeric_limits<double>::quiet_NaN(), a), 0);
}

TEST(ObjectPosition3DTest, RaisingAJunctionRaisesTheCableEndsOnIt) {
    Project p = MakeRoom();
    RefreshRealPositions(p);
    WriteCoordinate(p, Kind::Junction, {"", 0, 0}, 2, 1.25);
    EXPECT_EQ(p.ZoneList[0].Junctions[0].RealZ, 1.25);
    EXPECT_EQ(p.ZoneList[0].Cables[1].RoutePoints.back().RealZ, 1.25);
    EXPECT_EQ(p.ZoneList[0].Cables[1].RoutePoints.front().RealZ, 0.5); // on the unit
    // The next paint draws the raised end: 1.25 m is 25 units above the centre.
    OverviewShow show;
    show.Zones = show.Ports = show.FunctionUnits = false;
    const auto scene = BuildOverviewScene(p, show, 10, 400, 300);
    EXPECT_EQ(scene.Items.back().B.Y, 300 - 25);
}

TEST(ObjectPosition3DTest, MovingAUnitOrPortTakesItsCableEndsAlong) {
    Project p = MakeRoom();
    RefreshRealPositions(p);
    // Cable 0 runs from the zone port (front) to the unit (back), so the unit's move shows at the
    // back and the port's at the front.
    WriteCoordinate(p, Kind::FunctionUnit, {"", 0, 0}, 2, -1);
    EXPECT_EQ(p.ZoneList[0].Cables[0].RoutePoints.back().RealZ, -1);
    WriteCoordinate(p, Kind::ZonePort, {"", 0, 0}, 1, 1.5);
    EXPECT_EQ(p.ZoneList[0].Cables[0].RoutePoints.front().RealY, 1.5);
    // A cable node moves alone.
    const auto before = p.ZoneList[0].Cables[0].RoutePoints;
    WriteCoordinate(p, Kind::CableNode, {"", 0, 0, 1}, 0, 0.25);
    EXPECT_EQ(p.ZoneList[0].Cables[0].RoutePoints[1].RealX, 0.25);
    EXPECT_EQ(p.ZoneList[0].Cables[0].RoutePoints[2], before[2]);
}

TEST(ObjectPosition3DTest, AnEntryTheModelNoLongerHoldsFindsNothingAndWritesNothing) {
    Project p = MakeRoom();
    const Project before = p;
    for (const auto& [kind, entry] : std::vector<std::pair<Kind, Entry>>{
             {Kind::Zone, {"", 0}}, // the outermost zone is never placed
             {Kind::Zone, {"", 5}},
             {Kind::FunctionUnit, {"", 0, 3}},
             {Kind::CableNode, {"", 0, 0, 0}}, // an end, not an inner point
             {Kind::CableNode, {"", 0, 0, 3}},
             {Kind::Junction, {"", 2, 0}}}) {
        EXPECT_FALSE(FindPlace(p, kind, entry));
        // The write has to check the entry for itself: a caller that ignores the failed lookup
        // must not change the model either.
        WriteCoordinate(p, kind, entry, 0, 1.0);
    }
    EXPECT_EQ(p.ZoneList, before.ZoneList);
}

} // namespace
