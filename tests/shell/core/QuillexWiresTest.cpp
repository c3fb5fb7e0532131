/*
 * Checks how a zone's cables become a structure of straight wires, on small cables worked out by
 * hand. Cable and Zone build the model objects, BuildWires fills a WireStructure from them, and
 * CountUnknowns and GeometryFileText are tried on its wires or on hand-made ones. The zones are 2
 * m high with real z counted from the middle, so real z -0.5 is expected at 0.5 above the floor.
 * Wire numbers in text start at 1, while the index in junction1 starts at 0.
 */
#include "model/Objects.h"
#include "model/RealPosition.h"
#include "platform/base/Files.h"
#include "shell/core/QuillexWires.h"

#include <gtest/gtest.h>

namespace {

// A cable between two function-unit ports over the given real points.
senhet Cable(const char* name, std::vector<RealPoint> points, bool junctionStart = false,
             bool junctionEnd = false) {
    senhet c;
    c.Name = name;
    // A junction end sets both flags together. An end with neither is a port and is expected to
    // get a wire down to the ground.
    c.OnZone1 = c.AtJunction1 = junctionStart;
    c.OnZone2 = c.AtJunction2 = junctionEnd;
    for (const RealPoint& p : points) {
        xypoint x(0, 0);
        x.RealX = p.x;
        x.RealY = p.y;
        x.RealZ = p.z;
        c.RoutePoints.push_back(x);
    }
    return c;
}

// Only the height and the cables are set. The floor lies at real z -height / 2.
zon Zone(double height, std::vector<senhet> cables) {
    zon z;
    z.RealSizeZ = height;
    z.Cables = std::move(cables);
    return z;
}

struct Expected {
    double x1, y1, z1, x2, y2, z2;
    int basis;
};

// The basis counts fit ten per metre, cut to a whole number, plus one: 1 m gives 11, 0.5 m gives
// 6.
TEST(QuillexWires, HandExampleGivesFourWiresAndThirtyNineUnknowns) {
    const zon z = Zone(2, {Cable("K", {{0, 0, -0.5}, {1, 0, -0.5}, {1, 1, -0.5}})});
    WireStructure s;
    EXPECT_FALSE(BuildWires(z, 1.0, 10, 0.001, s));
    const Expected expected[] = {{0, 0, 0.5, 1, 0, 0.5, 11},
                                 {0, 0, 0.5, 0, 0, 0, 6},
                                 {1, 0, 0.5, 1, 1, 0.5, 11},
                                 {1, 1, 0.5, 1, 1, 0, 6}};
    ASSERT_EQ(s.Wires.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Twire& w = s.Wires[i];
        const Expected& e = expected[i];
        EXPECT_DOUBLE_EQ(w.x1, e.x1);
        EXPECT_DOUBLE_EQ(w.y1, e.y1);
        EXPECT_DOUBLE_EQ(w.z1, e.z1);
        EXPECT_DOUBLE_EQ(w.x2, e.x2);
        EXPECT_DOUBLE_EQ(w.y2, e.y2);
        EXPECT_DOUBLE_EQ(w.z2, e.z2);
        EXPECT_EQ(w.basisCount, e.basis) << "wire " << i + 1;
        EXPECT_EQ(w.tag, "K");
    }
    EXPECT_EQ(s.PortWireNumbers, "2 4 ");
    EXPECT_EQ(s.WireSaveList, (std::vector<std::string>{"K - 2", "K - 4"}));
    // 11 + 6 + 11 + 6 = 34 basis functions, three joins between wires and two ends on the ground
    // make 39.
    EXPECT_EQ(CountUnknowns(s.Wires), 39);
    // Wire 2 joins wire 1, wire 3 wire 1, wire 4 wire 3; the port wires touch ground.
    EXPECT_EQ(s.Wires[1].junction1, 0);
    EXPECT_EQ(s.Wires[2].junction1, 0);
    EXPECT_EQ(s.Wires[3].junction1, 2);
    EXPECT_EQ(s.Wires[1].groundCode, 2);
    EXPECT_EQ(s.Wires[3].groundCode, 2);
}

// The tag comes last on its line, so a name with a blank can stand there unquoted. 1.25 m gives
// 12.5, cut to 12, plus one: 13.
TEST(QuillexWires, GeometryFileHasGroundFlagAndOneLinePerWire) {
    const zon z = Zone(2, {Cable("K 1", {{0, 0, -0.5}, {1.25, 0, -0.5}})});
    WireStructure s;
    BuildWires(z, 1.0, 10, 0.001, s);
    const auto lines = base::SplitLines(GeometryFileText(s.Wires));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "0 0 0.5 1.25 0 0.5 13 0.001 K 1");
    EXPECT_EQ(lines[2], "0 0 0.5 0 0 0 6 0.001 K 1");
    EXPECT_EQ(lines[3], "1.25 0 0.5 1.25 0 0 6 0.001 K 1");
}

TEST(QuillexWires, PointsNearTheGroundAreRaised) {
    struct Case {
        double rz; // real z in a zone 2 m high
        bool raised;
        double z;
    } cases[] = {
        {-1.0, true, 0.002},      // on the floor
        {-1.0015, true, 0.002},   // just below it, |z| < 2r
        {-0.9985, true, 0.002},   // just above it
        {-1.5, false, -0.5},      // |z| is large: kept as it is
        {-0.998, false, 0.002},   // exactly 2r: not raised
    };
    for (const Case& c : cases) {
        // Junctions at both ends keep port wires out, so the one wire shows the height. Real z
        // -1.0015 becomes -0.0015, smaller in size than 2r = 0.002, and is raised to 0.002.
        const zon z = Zone(2, {Cable("K", {{0, 0, c.rz}, {1, 0, c.rz}}, true, true)});
        WireStructure s;
        EXPECT_EQ(BuildWires(z, 1.0, 10, 0.001, s), c.raised) << c.rz;
        ASSERT_EQ(s.Wires.size(), 1u);
        EXPECT_NEAR(s.Wires[0].z1, c.z, 1e-12) << c.rz;
    }
}

// The cable's own wire is number 1, so a single port wire is number 2 whichever end it hangs from.
TEST(QuillexWires, JunctionEndsGetNoPortWire) {
    struct Case {
        bool junctionStart, junctionEnd;
        size_t wires;
        std::string ports;
    } cases[] = {{false, true, 2, "2 "}, {true, false, 2, "2 "}, {true, true, 1, ""}};
    for (const Case& c : cases) {
        const zon z = Zone(2, {Cable("K", {{0, 0, 0}, {1, 0, 0}}, c.junctionStart, c.junctionEnd)});
        WireStructure s;
        BuildWires(z, 1.0, 10, 0.001, s);
        EXPECT_EQ(s.Wires.size(), c.wires);
        EXPECT_EQ(s.PortWireNumbers, c.ports);
    }
}

// B runs A's route backwards. Neither its cable wire nor its port wires are added, and the save
// list names A alone.
TEST(QuillexWires, ACableOnTheSameRouteAddsNothing) {
    const zon z = Zone(2, {Cable("A", {{0, 0, 0}, {1, 0, 0}}), Cable("B", {{1, 0, 0}, {0, 0, 0}})});
    WireStructure s;
    BuildWires(z, 1.0, 10, 0.001, s);
    EXPECT_EQ(s.Wires.size(), 3u);
    EXPECT_EQ(s.WireSaveList, (std::vector<std::string>{"A - 2", "A - 3"}));
}

// The first two points coincide. The wire between them is kept, with 10 * 0 + 1 = 1 basis
// function.
TEST(QuillexWires, ZeroLengthWireHasOneBasisFunction) {
    const zon z = Zone(2, {Cable("K", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, true, true)});
    WireStructure s;
    BuildWires(z, 1.0, 10, 0.001, s);
    ASSERT_EQ(s.Wires.size(), 2u);
    EXPECT_EQ(s.Wires[0].basisCount, 1);
}

// The limit is 0.001 * r = 1e-6, with one gap on each side of it. At z = 1 no end touches the
// ground, so what exceeds 3 + 3 comes from the join alone.
TEST(QuillexWires, EndsJoinOnlyCloserThanAThousandthOfTheRadius) {
    const double r = 0.001;
    for (auto [gap, joined] : {std::pair{0.0009 * r, true}, std::pair{0.0011 * r, false}}) {
        std::vector<Twire> w = {Twire(0, 0, 1, 1, 0, 1, r, 3, "a"),
                                Twire(1 + gap, 0, 1, 2, 0, 1, r, 3, "b")};
        EXPECT_EQ(CountUnknowns(w), 6 + (joined ? 1 : 0)) << gap;
    }
    // Three ends at one point count two joined ends.
    std::vector<Twire> star = {Twire(0, 0, 1, 1, 0, 1, r, 1, "a"), Twire(1, 0, 1, 2, 0, 1, r, 1, "b"),
                               Twire(1, 0, 1, 1, 1, 1, r, 1, "c")};
    EXPECT_EQ(CountUnknowns(star), 3 + 2);
}

// The child zone adds no wire, and the geometry text still has its ground flag line.
TEST(QuillexWires, OnlyTheZonesOwnCablesCount) {
    zon z = Zone(2, {});
    z.ChildZones = {1};
    WireStructure s;
    EXPECT_FALSE(BuildWires(z, 1.0, 10, 0.001, s));
    EXPECT_TRUE(s.Wires.empty());
    EXPECT_EQ(GeometryFileText(s.Wires), "1\n");
}

} // namespace
