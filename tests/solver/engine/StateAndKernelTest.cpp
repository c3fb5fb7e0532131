// Medium of a frequency step and the scalar kernels.
#include "Support.h"

#include "solver/engine/Cavity.h"
#include "solver/engine/ConCur.h"
#include "solver/engine/Kernels.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;

class Medium : public ::testing::Test {
protected:
    // Earlier tests may leave a lossless cavity setting or the library loaded.
    void SetUp() override {
        Engine().CavityLossy = 1;
        Engine().CavityUseQ = 1;
    }
    void TearDown() override {
        Engine().UseFreeSpace = 1;
        Engine().CavityLossy = 1;
        Engine().CavityUseQ = 1;
    }
};

TEST_F(Medium, FreeSpaceAndCavities) {
    engine::EngineState& s = Engine();
    const double f = 1e9, w = 2 * M_PI * f;
    const double k0 = w * std::sqrt(engine::Eps0 * engine::Mu0);
    s.UseFreeSpace = 1;
    engine::SetMedium(f);
    EXPECT_DOUBLE_EQ(s.Omega, w);
    EXPECT_EQ(s.WaveNumber, Complex(k0, 0)); // exactly real
    EXPECT_EQ(s.Epsilon, Complex(engine::Eps0, 0));
    // Lossy cavity with Q = 1000: eps0 (1 - 0.001j), Im k < 0.
    s.UseFreeSpace = 0;
    s.CavityQ = 1000;
    engine::SetMedium(f);
    EXPECT_LT(RelDiff(s.Epsilon, engine::Eps0 * Complex(1, -0.001)), 1e-15);
    EXPECT_LT(RelDiff(s.WaveNumber, k0 * std::sqrt(Complex(1, -0.001))), 1e-14);
    EXPECT_LT(s.WaveNumber.imag(), 0);
    // Losses by conductivity.
    s.CavityUseQ = 0;
    s.CavitySigma = 1e-4;
    engine::SetMedium(f);
    EXPECT_LT(RelDiff(s.Epsilon, Complex(engine::Eps0, -1e-4 / w)), 1e-15);
    // A lossless cavity keeps the free-space values.
    s.CavityLossy = 0;
    engine::SetMedium(f);
    EXPECT_EQ(s.WaveNumber, Complex(k0, 0));
}

TEST_F(Medium, CavityFillIsRefusedClearly) {
    engine::UnloadGreensLibrary();
    engine::ClearLists();
    engine::BuildWires({Dipole(0.5, 1e-3, 5, 0.5)});
    engine::PrepareRun(false, false);
    Engine().UseFreeSpace = 0;
    engine::SetMedium(F1m);
    EXPECT_THROW(engine::FillMatrix(), base::Exception);
    EXPECT_THROW(engine::NearField(0.1, 0.1, 0.1), base::Exception);
}

TEST_F(Medium, ClearListsEmptiesTheRunState) {
    StartRun({Dipole(0.5, 1e-3, 5), {0, 0, 0.25, 0.2, 0, 0.25, 1e-3, 3}}, F1m);
    engine::ClearLists();
    const engine::EngineState& s = Engine();
    EXPECT_EQ(s.ZMatrix.rows(), 0);
    EXPECT_EQ(s.ZMatrix.cols(), 0);
    EXPECT_EQ(s.ExcitationVector.size(), 0);
    EXPECT_EQ(s.CurrentVector.size(), 0);
    EXPECT_TRUE(s.LoadR.empty() && s.LoadL.empty() && s.LoadC.empty() && s.PivotVector.empty());
    EXPECT_TRUE(s.WireList.empty() && s.JunctionList.empty());
}

// In a cavity run an end on the floor is a wall contact: only the wall
// junction is built, with no charge segment on the wall side.
TEST_F(Medium, CavityWallJunctions) {
    engine::EngineState& s = Engine();
    engine::ClearLists();
    s.UseFreeSpace = 0;
    s.CavityLx = s.CavityLy = s.CavityLz = 1;
    engine::BuildWires(
        {{0.5, 0.5, 0, 0.5, 0.5, 0.4, 1e-3, 3}, {0.5, 0.5, 0.4, 0.5, 0.5, 1, 1e-3, 5}});
    engine::PrepareRun(false, false);
    ASSERT_EQ(s.JunctionList.size(), 3u); // floor, joint, ceiling
    const engine::ConCur& floor = *s.JunctionList[0];
    EXPECT_EQ(floor.IsTerminal, 1);
    EXPECT_EQ(floor.StartSegmentLength, 0.0);
    EXPECT_DOUBLE_EQ(floor.Length, 0.05); // half a segment
    EXPECT_EQ(s.WireList[0]->GroundContact, 1);
    EXPECT_EQ(s.JunctionList[2]->EndSegmentLength, 0.0);
    engine::ClearLists();
}

TEST(Kernels, ClosedFormsAndLimits) {
    engine::EngineState& s = Engine();
    s.UseFreeSpace = 1;
    const double delta = 0.01, a = 1e-3;
    // Static limit of the segment integral.
    s.WaveNumber = 0;
    const double staticIntegral =
        2 * std::log((delta / 2 + std::sqrt(delta * delta / 4 + a * a)) / a);
    EXPECT_NEAR(engine::KernelSegmentIntegral(-delta / 2, delta / 2, a).real(), staticIntegral,
                1e-12);
    engine::SetMedium(F1m);
    const Complex k = s.WaveNumber;
    EXPECT_LT(
        RelDiff(engine::SameWireKernel(2, 3, delta, a), std::exp(-engine::ImagUnit * k * delta)),
        1e-15);
    EXPECT_EQ(engine::SameWireKernel(1.5, 1.5, delta, a),
              engine::KernelSegmentIntegral(-delta / 2, delta / 2, a));
    // The expansion against a direct quadrature of exp(-jkR)/R over the segment.
    Complex quad = 0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        const double z = -delta / 2 + (i + 0.5) * delta / steps;
        const double r = std::hypot(z, a);
        quad += std::exp(-engine::ImagUnit * k * r) / r * (delta / steps);
    }
    EXPECT_LT(RelDiff(engine::KernelSegmentIntegral(-delta / 2, delta / 2, a), quad), 1e-6);
    // Image of a wire parallel to the plane at height h: delta G(2h).
    const engine::Wire w(0, 0, 0.3, 1, 0, 0.3, a, 9, 0);
    EXPECT_LT(RelDiff(engine::SameWireImageKernel(w, 4, 4, w.SegmentLength),
                      w.SegmentLength * engine::FreeSpaceKernel(0.6)),
              1e-15);
}

TEST(FarField, NoRadiationAlongTheWireAxis) {
    StartRun({Dipole(0.5, 1e-3, 11)}, F1m);
    SolveWith({{5, 1.0}});
    const auto [et, ep] = engine::FarField(0, 30);
    EXPECT_EQ(std::abs(et), 0.0);
    EXPECT_EQ(std::abs(ep), 0.0);
}

} // namespace
} // namespace enginetest
