// The cavity fill and near field through a stand-in Green's function that
// returns exp(-jkR)/R: they must reproduce free space.
#include "CavitySupport.h"

#include "solver/engine/ConCur.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

class CavityPlumbing : public CavityTest {};

// Two joined wires at an angle (one junction) and a separate wire, well
// inside a 10 m box.
std::vector<engine::WireRow> JoinedStructure() {
    return {{5, 5, 4.6, 5, 5, 5.0, 1e-3, 4},
            {5, 5, 5.0, 5.3, 5.1, 5.2, 1e-3, 3},
            {5.2, 4.8, 4.7, 5.2, 4.8, 5.3, 2e-3, 5}};
}

TEST_F(CavityPlumbing, StandInFillEqualsFreeSpaceFill) {
    SetCavity(10, 10, 10, 50, 1e-4, true);
    const int n = PrepareCavityRun(JoinedStructure(), 3e8);
    ASSERT_EQ(engine::Engine().JunctionList.size(), 1u);
    engine::FillMatrixCavity(1);
    const engine::CMatrix cavity = engine::Engine().ZMatrix;
    // The same medium (complex k and eps), free-space kernels.
    engine::Engine().UseFreeSpace = 1;
    engine::Engine().ZMatrix.setZero(n, n);
    engine::FillMatrix();
    const engine::CMatrix& free = engine::Engine().ZMatrix;
    const double scale = free.cwiseAbs().maxCoeff();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_LE(std::abs(cavity(r, c) - free(r, c)), 1e-10 * scale) << r << ", " << c;
}

TEST_F(CavityPlumbing, ThreadedFillIsBitwiseSerial) {
    SetCavity(10, 10, 10, 50, 1e-4, true);
    PrepareCavityRun(JoinedStructure(), 3e8);
    engine::FillMatrixCavity(1);
    const engine::CMatrix serial = engine::Engine().ZMatrix;
    engine::Engine().ZMatrix.setZero();
    engine::FillMatrixCavity(4);
    EXPECT_TRUE(engine::Engine().ZMatrix == serial);
}

// A run only allocates its matrix: the fill must write every cell, of the
// wall junction's row and column too.
TEST_F(CavityPlumbing, FillWritesEveryCell) {
    SetCavity(10, 10, 10, 50, 1e-4, true);
    std::vector<engine::WireRow> wires = JoinedStructure();
    wires.push_back({5, 5, 0, 5, 5, 0.1, 1e-3, 2}); // a probe on the floor
    PrepareCavityRun(wires, 3e8);
    ASSERT_EQ(engine::Engine().JunctionList.size(), 2u);
    for (int threads : {1, 3}) {
        engine::Engine().ZMatrix.fill(Complex(std::nan(""), 0));
        engine::FillMatrixCavity(threads);
        EXPECT_FALSE(engine::Engine().ZMatrix.hasNaN()) << threads << " threads";
    }
}

TEST_F(CavityPlumbing, LibraryCallsPerFill) {
    enum Routine { Self, Cross, Whole };
    // A probe on the floor (wall junction, its Start on the wall) and a free wire.
    const std::vector<engine::WireRow> probe = {{5, 5, 0, 5, 5, 0.1, 1e-3, 2},
                                                {6, 5, 1, 6, 5, 1.2, 1e-3, 3}};
    struct Case {
        const char* name;
        std::vector<engine::WireRow> wires;
        Routine routine;
        long calls;
    };
    const Case cases[] = {
        {"one basis function", {{5, 5, 4.9, 5, 5, 5.1, 1e-3, 1}}, Self, 8},
        // 8 per diagonal entry, 3 per further entry of the upper triangle
        {"three basis functions", {{5, 5, 4.9, 5, 5, 5.1, 1e-3, 3}}, Self, 8 * 3 + 3 * 3},
        // per row: 5 for n = 1, 3 for each further n
        {"cross 2 x 3",
         {{5, 5, 4.9, 5, 5, 5.1, 1e-3, 2}, {5.1, 5, 4.9, 5.1, 5, 5.1, 1e-3, 3}},
         Cross,
         2 * (5 + 3 + 3)},
        // self blocks 8 * 2 + 3 and 8 * 3 + 3 * 3, cross 2 * (5 + 3 + 3); the
        // junction's row alone, its column written from it (reciprocity):
        // its test points (wall, first charge point) against the 7 charges,
        // 7 + 6, no wall charge; its current element against the 5 wire
        // ones 5 and itself 2; where its charge point meets a test point
        // (its own entry, its entry of the first wire function) 2 each, 2 * 2
        {"whole fill with a wall junction", probe, Whole,
         (19 + 33 + 22) + (7 + 6) + (5 + 2) + 2 * 2},
    };
    for (const Case& c : cases) {
        SetCavity(10, 10, 10, 0, 1e-4, true);
        const int n = PrepareCavityRun(c.wires, 3e8);
        const int nw = engine::WireUnknowns();
        StandInCalls = 0;
        const engine::EngineState& s = engine::Engine();
        switch (c.routine) {
        case Self:
            engine::FillWireSelfCavity(*s.WireList[0]);
            break;
        case Cross:
            engine::FillWireCrossCavity(*s.WireList[0], 0);
            break;
        case Whole:
            ASSERT_EQ(n - nw, 1);
            engine::FillMatrixCavity(1);
            break;
        }
        EXPECT_EQ(StandInCalls.load(), c.calls) << c.name;
    }
}

// Solves a centre-fed dipole (9 basis functions) in the 10 m box.
void SolveDipoleInBox() {
    SetCavity(10, 10, 10, 0, 1e-4, true);
    PrepareCavityRun({{5, 5, 4.75, 5, 5, 5.25, 1e-3, 9}}, F1m);
    ASSERT_TRUE(engine::Engine().JunctionList.empty());
    engine::FillMatrixCavity(1);
    SolveWith({{4, 1.0}});
}

TEST_F(CavityPlumbing, NearFieldMatchesFreeSpaceTenSegmentsAway) {
    SolveDipoleInBox();
    const engine::Vec3 points[] = {{5.6, 5, 5}, {5, 5.5, 5.6}, {5.4, 5.4, 5.3}, {5, 5, 5.8}};
    for (const engine::Vec3& p : points) {
        engine::Engine().UseFreeSpace = 0;
        StandInCalls = 0;
        const auto cavity = engine::NearField(p.x, p.y, p.z);
        EXPECT_EQ(StandInCalls.load(), 13 * 9);
        for (int i = 3; i < 6; ++i)
            EXPECT_EQ(cavity[i], Complex(0));
        engine::Engine().UseFreeSpace = 1;
        const auto free = engine::NearField(p.x, p.y, p.z);
        const double e = std::sqrt(std::norm(free[0]) + std::norm(free[1]) + std::norm(free[2]));
        const double d = std::sqrt(std::norm(cavity[0] - free[0]) + std::norm(cavity[1] - free[1]) +
                                   std::norm(cavity[2] - free[2]));
        EXPECT_LT(d, 0.01 * e) << p.x << ' ' << p.y << ' ' << p.z;
    }
}

// A point 1.5 radii from one peak of a long wire keeps the field of the
// wire's other basis functions; only that one is left out.
TEST_F(CavityPlumbing, PointNextToOnePeakKeepsTheRestOfTheWire) {
    SolveDipoleInBox();
    const engine::Wire& w = *engine::Engine().WireList[0];
    const engine::Vec3 peak = w.PointAt(5);
    const double x = peak.x + 1.5 * w.Radius, y = peak.y, z = peak.z;
    StandInCalls = 0;
    const auto near = engine::NearField(x, y, z);
    EXPECT_EQ(StandInCalls.load(), 13 * 8);
    EXPECT_GT(std::abs(near[2]), 0.0);
    // Exactly the field without that basis function's current.
    engine::Engine().CurrentVector[4] = 0;
    const auto without = engine::NearField(x, y, z);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(near[i], without[i]);
}

TEST_F(CavityPlumbing, JunctionNearFieldCallsAndProximity) {
    SetCavity(10, 10, 10, 0, 1e-4, true);
    PrepareCavityRun(JoinedStructure(), 3e8);
    engine::FillMatrixCavity(1);
    SolveWith({{4, 1.0}});
    const engine::ConCur& j = *engine::Engine().JunctionList[0];
    Complex f[6] = {};
    StandInCalls = 0;
    j.AddCavityNearField(f[0], f[1], f[2], f[3], f[4], f[5], 6, 6, 6);
    EXPECT_EQ(StandInCalls.load(), 13);
    EXPECT_NE(f[0], Complex(0));
    const engine::Vec3 m = j.GetMidpoint();
    Complex g[6] = {};
    StandInCalls = 0;
    j.AddCavityNearField(g[0], g[1], g[2], g[3], g[4], g[5], m.x + 1.5 * j.Radius, m.y, m.z);
    EXPECT_EQ(StandInCalls.load(), 0);
    for (Complex v : g)
        EXPECT_EQ(v, Complex(0));
}

} // namespace
