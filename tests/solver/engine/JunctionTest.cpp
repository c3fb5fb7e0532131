// Joins, contacts and junction basis functions; the junction fill checked
// against the same wire without a joint.
#include "Support.h"

#include "solver/engine/ConCur.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;
using engine::WireRow;

const engine::ConCur& Junction(int j) {
    return *Engine().JunctionList[j];
}

TEST(WireGeometry, PointsAndSegments) {
    engine::Wire w(0, 0, 0, 0, 0, 3, 1e-3, 2, 5);
    EXPECT_DOUBLE_EQ(w.SegmentLength, 1.0);
    EXPECT_DOUBLE_EQ(w.PointAt(0).z, 0.0);
    EXPECT_DOUBLE_EQ(w.PointAt(3).z, 3.0);
    EXPECT_DOUBLE_EQ(w.ChargePointBefore(1).z, 0.5);
    EXPECT_DOUBLE_EQ(w.ChargePointAfter(2).z, 2.5);
    EXPECT_EQ(w.SaveCurrent, 1);
    EXPECT_EQ(w.StartJoin, -1);
}

TEST(Joins, ThreeWiresAtOnePointJoinTheLowestIndex) {
    engine::ClearLists();
    engine::BuildWires(
        {{0, 0, 0, 1, 0, 0, 1e-3, 3}, {1, 0, 0, 1, 1, 0, 1e-3, 3}, {1, 0, 0, 2, 0, 0, 1e-3, 3}});
    engine::PrepareRun(false, false);
    auto& w = Engine().WireList;
    EXPECT_EQ(w[1]->StartJoin, 0);
    EXPECT_EQ(w[1]->StartJoinsStart, 0);
    EXPECT_EQ(w[2]->StartJoin, 0);
    ASSERT_EQ(Engine().JunctionList.size(), 2u);
    // Wire 0's end meets the later wire's start: current runs along both.
    EXPECT_EQ(Junction(0).Orientation, 1);
    EXPECT_EQ(Junction(0).MatrixIndex, 9);
    EXPECT_NEAR(Junction(0).Start.x, 0.875, 1e-15);
    EXPECT_NEAR(Junction(0).End.y, 0.125, 1e-15);
}

TEST(Joins, ToleranceIsTakenFromTheEarlierWire) {
    // 0.001 radius of the earlier wire (1e-6 m), not of the later (5e-6 m).
    for (auto [gap, joined] : {std::pair{2e-6, false}, std::pair{0.9e-6, true}}) {
        engine::ClearLists();
        engine::BuildWires({{0, 0, 0, 1, 0, 0, 1e-3, 2}, {1 + gap, 0, 0, 2, 0, 0, 5e-3, 2}});
        engine::PrepareRun(false, false);
        EXPECT_EQ(Engine().WireList[1]->StartJoin != -1, joined) << gap;
    }
}

TEST(Joins, StartToStartAndMixedRadii) {
    engine::ClearLists();
    engine::BuildWires({{0, 0, 0, -1, 0, 0, 1e-3, 3}, {0, 0, 0, 1, 0, 0, 3e-3, 3}});
    engine::PrepareRun(false, false);
    ASSERT_EQ(Engine().JunctionList.size(), 1u);
    const engine::ConCur& j = Junction(0);
    EXPECT_EQ(j.Orientation, -1);
    EXPECT_EQ(j.AtWireStart, 1);
    EXPECT_EQ(j.AtOtherStart, 1);
    EXPECT_NEAR(j.Start.x, -0.125, 1e-15); // on the other wire's first segment
    EXPECT_NEAR(j.End.x, 0.125, 1e-15);
    EXPECT_DOUBLE_EQ(j.StartRadius, 1e-3);
    EXPECT_DOUBLE_EQ(j.EndRadius, 3e-3);
    EXPECT_DOUBLE_EQ(j.Radius, 2e-3);
}

TEST(Contacts, GroundJunctionOnlyWithThePecPlane) {
    const std::vector<WireRow> mono{{0, 0, 0, 0, 0, 1, 1e-3, 3}};
    engine::ClearLists();
    engine::BuildWires(mono);
    engine::PrepareRun(true, false);
    ASSERT_EQ(Engine().JunctionList.size(), 1u);
    const engine::ConCur& j = Junction(0);
    EXPECT_EQ(j.IsTerminal, 1);
    EXPECT_DOUBLE_EQ(j.Start.z, -0.125);
    EXPECT_DOUBLE_EQ(j.Length, 0.25);
    // No contact search over a magnetic wall or in free space.
    for (bool pmc : {false, true}) {
        engine::ClearLists();
        engine::BuildWires(mono);
        engine::PrepareRun(false, pmc);
        EXPECT_TRUE(Engine().JunctionList.empty());
    }
}

TEST(Contacts, BothEndsOnThePlaneKeepMarkTwo) {
    engine::ClearLists();
    engine::BuildWires({{0, 0, 0, 1, 0, 0, 1e-3, 3}, {1, 0, 0, 1, 0, 1, 1e-3, 3}});
    engine::PrepareRun(true, false);
    const auto& w = Engine().WireList;
    EXPECT_EQ(w[0]->GroundContact, 2);
    EXPECT_EQ(w[1]->GroundContact, 1);
    EXPECT_EQ(w[1]->StartJoin, -1); // the plane replaces the join
}

// A straight wire cut in two at its centre basis function and joined by a
// junction is the same discretisation as the uncut wire: same matrix, same
// currents. With the first half reversed the junction runs start to start.
TEST(JunctionFill, JoinedHalvesEqualTheUncutWire) {
    const double len = 0.5, a = 1e-3;
    const int half = 10, n = 2 * half + 1;
    StartRun({Dipole(len, a, n)}, F1m);
    SolveWith({{half, 1.0}});
    const engine::CVector whole = Engine().CurrentVector;

    for (bool reversed : {false, true}) {
        const WireRow first = reversed ? WireRow{0, 0, 0, 0, 0, -len / 2, a, half}
                                       : WireRow{0, 0, -len / 2, 0, 0, 0, a, half};
        StartRun({first, {0, 0, 0, 0, 0, len / 2, a, half}}, F1m);
        ASSERT_EQ(Engine().JunctionList.size(), 1u);
        SolveWith({{2 * half, 1.0}});
        const engine::CVector& cut = Engine().CurrentVector;
        const double scale = std::abs(whole[half]);
        EXPECT_LT(std::abs(cut[2 * half] - whole[half]), 1e-10 * scale);
        for (int i = 0; i < half; ++i) {
            const Complex firstHalf = reversed ? -cut[half - 1 - i] : cut[i];
            EXPECT_LT(std::abs(firstHalf - whole[i]), 1e-10 * scale) << i;
            EXPECT_LT(std::abs(cut[half + i] - whole[half + 1 + i]), 1e-10 * scale) << i;
        }
        // The current at the joint read back from either wire's end.
        const Complex atJoint = engine::JunctionCurrentAt(1, true);
        EXPECT_EQ(atJoint, cut[2 * half]);
        EXPECT_EQ(engine::JunctionCurrentAt(0, reversed), reversed ? -atJoint : atJoint);
    }
}

// A bent dipole (two arms at 90 degrees joined at the feed): the power sent
// equals the power radiated.
TEST(JunctionFill, BentDipolePowerBalance) {
    const double arm = 0.25, a = 1e-3;
    const int n = 15; // k*delta = 2*pi*0.25/16, about 0.1
    StartRun({{0, 0, arm, 0, 0, 0, a, n}, {0, 0, 0, arm, 0, 0, a, n}}, F1m);
    SolveWith({{2 * n, 1.0}});
    const double pin = InputPower();
    EXPECT_NEAR(RadiatedPower(false), pin, 0.01 * pin);
}

} // namespace
} // namespace enginetest
