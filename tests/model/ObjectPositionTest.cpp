// The position dialog's checks, and what it is handed and writes back.
#include "model/ObjectPosition.h"
#include "model/Project.h"

#include <gtest/gtest.h>

namespace {

using Triple = PositionEntry::Triple;

Triple P3(double x, double y, double z) {
    return {x, y, z};
}

// A nested zone: every group shown.
PositionEntry NestedZone(Triple size, Triple pos, RealPoint ownerSize, RealPoint ownerOrigin) {
    PositionEntry e;
    e.ShowSize = e.ShowPosition = e.ShowOrigin = true;
    e.Size = size;
    e.Position = pos;
    e.Origin = P3(0, 0, 0);
    e.OwnerSize = ownerSize;
    e.OwnerOrigin = ownerOrigin;
    return e;
}

PositionEntry UnitEntry(double pos, bool locked, RealPoint ownerSize, RealPoint ownerOrigin) {
    PositionEntry e;
    e.ShowPosition = true;
    e.Position = P3(pos, 0, 0);
    e.Locked = locked;
    e.OwnerSize = ownerSize;
    e.OwnerOrigin = ownerOrigin;
    return e;
}

TEST(ObjectPosition, ChecksOnOk) {
    const RealPoint four{4, 4, 4}, corner{-2, -2, -2}, centre{0, 0, 0};
    const std::optional<double> none;
    struct Case {
        const char* what;
        PositionEntry entry;
        int message, group, axis;
    } cases[] = {
        // 2 m zone in a 4 m owner whose origin is its lower left corner: centres 1..3.
        {"centre at 1", NestedZone(P3(2, 2, 2), P3(1, 1, 1), four, corner), 0, -1, -1},
        {"centre at 3", NestedZone(P3(2, 2, 2), P3(3, 3, 3), four, corner), 0, -1, -1},
        {"centre at 3.5", NestedZone(P3(2, 2, 2), P3(2, 3.5, 2), four, corner), 285, 1, 1},
        {"centre at 0.5", NestedZone(P3(2, 2, 2), P3(0.5, 2, 2), four, corner), 285, 1, 0},
        {"as large as its owner", NestedZone(P3(4, 4, 4), P3(2, 2, 2), four, corner), 0, -1, -1},
        {"larger than its owner", NestedZone(P3(4, 4, 4.5), P3(2, 2, 2), four, corner), 283, 0, 2},
        {"size 0", NestedZone(P3(2, 0, 2), P3(2, 2, 2), four, corner), 281, 0, 1},
        {"negative size", NestedZone(P3(-2, 2, 2), P3(2, 2, 2), four, corner), 281, 0, 0},
        // Numbers are tested before anything else.
        {"not a number after a zero size", NestedZone(P3(0, 2, 2), {2.0, 2.0, none}, four, corner),
         200, 1, 2},
        {"size not a number", NestedZone({none, 2.0, 2.0}, P3(2, 2, 2), four, corner), 200, 0, 0},
        // A locked unit at 5 in a 4 m owner with its origin at the centre.
        {"locked unit outside", UnitEntry(5, true, four, centre), 284, 1, 0},
        {"unlocked unit outside", UnitEntry(5, false, four, centre), 0, -1, -1},
        {"locked unit on the wall", UnitEntry(2, true, four, centre), 0, -1, -1},
        {"locked unit, owner origin at the corner", UnitEntry(5, true, four, corner), 284, 1, 0},
        {"locked unit, owner origin at the corner, inside", UnitEntry(3.5, true, four, corner), 0,
         -1, -1},
    };
    for (const Case& c : cases) {
        const PositionCheck r = CheckObjectPosition(c.entry);
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_EQ(r.Group, c.group) << c.what;
        EXPECT_EQ(r.Axis, c.axis) << c.what;
    }
}

TEST(ObjectPosition, OriginAndOutermostZone) {
    PositionEntry e = NestedZone(P3(2, 2, 2), P3(0, 0, 0), {-1, -1, -1}, {0, 0, 0});
    e.ShowPosition = false;
    e.Size = P3(50, 60, 70); // the outermost zone has no owner to fit in
    EXPECT_EQ(CheckObjectPosition(e).Message, 0);
    e.Special = true;
    e.Origin = P3(25, -30, 35); // on the walls: inside
    EXPECT_EQ(CheckObjectPosition(e).Message, 0);
    e.Origin = P3(25, -30.5, 0);
    EXPECT_EQ(CheckObjectPosition(e).Message, 282);
    // Only "Special" places the origin freely; the others are set by the dialog.
    e.Special = false;
    EXPECT_EQ(CheckObjectPosition(e).Message, 0);
    // A hidden origin group (a function unit) is not read at all.
    PositionEntry unit = UnitEntry(1, true, {4, 4, 4}, {0, 0, 0});
    unit.Origin = {std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(CheckObjectPosition(unit).Message, 0);
    const RealPoint corner = CornerOrigin({2, 3, 5});
    EXPECT_EQ(corner.x, -1);
    EXPECT_EQ(corner.y, -1.5);
    EXPECT_EQ(corner.z, -2.5);
}

// Outer zone 0..1000 (10 m), inner zone 1 at 100..700 × 800..200 (origin at
// its lower left corner), a unit in it.
Project PositionFixture() {
    Project p;
    p.ZoneList.push_back(zon(p, 0, 0, 1000, 1000, 1000, -1));
    p.ZoneList[0].Name = "Outer";
    p.ZoneList[0].RealSizeX = p.ZoneList[0].RealSizeY = p.ZoneList[0].RealSizeZ = 10;
    p.ZoneList[0].OriginX = p.ZoneList[0].OriginY = p.ZoneList[0].OriginZ = -5;
    p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
    p.ZoneList[0].ChildZones = {1};
    zon& z = p.ZoneList[1];
    z.Name = "Inner";
    z.RealSizeX = z.RealSizeY = z.RealSizeZ = 6;
    z.OriginX = z.OriginY = z.OriginZ = -3;
    z.OffsetX = -1, z.OffsetY = 0, z.OffsetZ = 0.5;
    z.addFenhet(p, 200, 100, 700, 100, 1);
    z.FunctionUnits[0].Name = "Rack";
    return p;
}

TEST(ObjectPosition, HandedAndWrittenBack) {
    Project p = PositionFixture();
    const PositionFields outer = ReadObjectPosition(p, 0, -1);
    EXPECT_EQ(outer.CaptionMessage, 620);
    EXPECT_FALSE(outer.ShowPosition);
    EXPECT_EQ(outer.OwnerSize.x, -1);
    const PositionFields inner = ReadObjectPosition(p, 1, -1);
    EXPECT_EQ(inner.CaptionMessage, 621);
    EXPECT_EQ(inner.OwnerName, "Outer");
    EXPECT_TRUE(inner.Zone && inner.ShowPosition);
    // Position = real offset − the owner's origin offset.
    EXPECT_EQ(inner.Position.x, 4);
    EXPECT_EQ(inner.Position.y, 5);
    EXPECT_EQ(inner.Position.z, 5.5);
    EXPECT_EQ(inner.Size.y, 6);

    PositionFields f = inner;
    f.Position = {2, 3, 4};
    f.Locked = true;
    f.Size = {3, 4, 5};
    f.Origin = {0, 0, 0};
    f.OriginMode = 1;
    ApplyObjectPosition(p, 1, -1, f);
    const zon& z = p.ZoneList[1];
    EXPECT_EQ(z.OffsetX, -3);
    EXPECT_EQ(z.OffsetY, -2);
    EXPECT_EQ(z.OffsetZ, -1);
    EXPECT_TRUE(z.PositionLocked);
    EXPECT_EQ(z.RealSizeZ, 5);
    EXPECT_EQ(z.OriginX, 0);
    EXPECT_EQ(z.Reserved, 1);

    // An unlocked unit: the typed x and y give way to the drawing's; z stays.
    PositionFields u = ReadObjectPosition(p, 1, 0);
    EXPECT_EQ(u.CaptionMessage, 631);
    EXPECT_EQ(u.OwnerName, "Inner");
    EXPECT_FALSE(u.Zone);
    u.Position = {9, 9, 1.25};
    u.Locked = false;
    ApplyObjectPosition(p, 1, 0, u);
    const fenhet& unit = p.ZoneList[1].FunctionUnits[0];
    // Unit centre 250 × 650 in the zone 100..700 × 800..200 (centre 400 × 500),
    // zone 3 m wide now over 600 units: (250 − 400) · 3 / 600 = −0.75, cut to
    // tenths toward zero: −0.7; (650 − 500) · 4 / 600 = 1.
    EXPECT_NEAR(unit.OffsetX, -0.7, 1e-9);
    EXPECT_NEAR(unit.OffsetY, 1.0, 1e-9);
    EXPECT_EQ(unit.OffsetZ, 1.25 + 0);
    EXPECT_FALSE(unit.PositionLocked);
    u.Locked = true;
    ApplyObjectPosition(p, 1, 0, u);
    EXPECT_EQ(p.ZoneList[1].FunctionUnits[0].OffsetX, 9 + 0.0);
}

} // namespace
