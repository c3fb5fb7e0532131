// Load elements on the diagonal: typed R-L-C, open elements, distributed
// loading and the file form used when Z(f) files are present.
#include "Support.h"

#include "solver/engine/Loads.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::LoadEntry;
using engine::LoadImpedance;

TEST(LoadImpedance, TypedElements) {
    const double w = 2 * M_PI * 1e6;
    struct Case {
        LoadEntry load;
        double omega;
        Complex expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 0}, w, {0, 0}, "no load"},
        {{10, 1e-6, 0}, w, {10, w * 1e-6}, "series R-L"},
        {{0, 0, 1e-9}, w, {0, 0}, "short in parallel with C"},
        {{50, 0, 1e-9}, w, 50.0 / Complex(1, w * 50 * 1e-9), "R parallel C"},
        // Exact parallel resonance: R taken as 1e-9, about L/(1e-9 C).
        {{0, 1, 1}, 1.0, Complex(1e-9, 1) / Complex(0, 1e-9), "resonance"},
        {{-1, 0, 1e-12}, w, {0, -1 / (w * 1e-12)}, "INF with C"},
        {{-1, 5e-6, 0}, w, {0, -1e15}, "INF without C is open"},
    };
    for (const Case& c : cases) {
        const Complex z = LoadImpedance(c.load, c.omega, 0.1, 1e-3);
        // The bound scales with the expected value, so the cases expecting zero must match
        // exactly; hence LE and not LT.
        EXPECT_LE(std::abs(z - c.expected), 1e-12 * std::abs(c.expected)) << c.what;
        EXPECT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag())) << c.what;
    }
}

TEST(LoadImpedance, DistributedLoadingSwitchesToSkinEffect) {
    const double sigma = 5.8e7, a = 1e-3, len = 0.1;
    // The skin depth sqrt(2 / (w0 mu0 sigma)) is a/2 here, so the skin-effect resistance len / (2
    // pi a depth sigma) equals the DC value, about 5.5e-4 ohm.
    const double w0 = 8 / (engine::Mu0 * sigma * a * a); // radius = two skin depths
    const double dc = len / (sigma * M_PI * a * a);
    // L = -1 marks distributed loading, and R then carries the conductivity instead of ohms.
    const LoadEntry copper{sigma, -1, 0};
    // Both formulas meet at the switch; far above it R grows as sqrt(omega).
    EXPECT_NEAR(LoadImpedance(copper, w0 * (1 - 1e-9), len, a).real(), dc, 1e-6 * dc);
    EXPECT_NEAR(LoadImpedance(copper, w0 * (1 + 1e-9), len, a).real(), dc, 1e-6 * dc);
    // At 100 w0 the skin depth is a/20, a tenth of that at the switch, hence ten times the DC
    // resistance.
    EXPECT_NEAR(LoadImpedance(copper, 100 * w0, len, a).real(), 10 * dc, 1e-9 * dc);
    EXPECT_EQ(LoadImpedance(copper, 100 * w0, len, a).imag(), 0.0);
    // A conductivity of 0 or -1 gives no load: beside L = -1, R = -1 does not mean INF as in a
    // typed element.
    EXPECT_EQ(LoadImpedance({0, -1, 0}, w0, len, a), Complex(0, 0));
    EXPECT_EQ(LoadImpedance({-1, -1, 0}, w0, len, a), Complex(0, 0));
}

// Dipole with a load on unknown 3; returns that diagonal entry.
Complex LoadedDiagonal(const LoadEntry& load, bool fromFiles, double f) {
    engine::EngineState& s = engine::Engine();
    // StartRun would fill the matrix at once; the loads have to be set between PrepareRun and
    // FillMatrix.
    engine::ClearLists();
    engine::BuildWires({Dipole(0.5, 1e-3, 11)});
    engine::PrepareRun(false, false);
    s.LoadR[3] = load.R;
    s.LoadL[3] = load.L;
    s.LoadC[3] = load.C;
    s.LoadsFromFiles = fromFiles ? 1 : 0;
    engine::SetMedium(f);
    engine::FillMatrix();
    // The engine state is shared, so a flag left set would change how later runs read their loads.
    s.LoadsFromFiles = 0;
    return s.ZMatrix(3, 3);
}

TEST(LoadFill, TypedAndFileFormGiveTheSameDiagonal) {
    const double f = 1e6;
    const LoadEntry typed{10, 1e-6, 0};
    // Eleven unknowns make 12 segments. The file form keeps the reactance in L: 2 pi 1e6 * 1e-6 =
    // 6.283185 ohm.
    const LoadEntry file = engine::LoadFileForm(typed, engine::TwoPi * f, 0.5 / 12, 1e-3);
    EXPECT_DOUBLE_EQ(file.R, 10.0);
    EXPECT_NEAR(file.L, 6.283185, 1e-6);
    EXPECT_EQ(file.C, 0.0);
    const Complex bare = LoadedDiagonal({0, 0, 0}, false, f);
    const Complex withTyped = LoadedDiagonal(typed, false, f);
    EXPECT_EQ(withTyped, LoadedDiagonal(file, true, f));
    // The load is added to the diagonal unscaled; 12 is roughly its magnitude, |10 + j6.28| =
    // 11.8.
    EXPECT_NEAR(std::abs(withTyped - bare - Complex(10, 6.283185307179586)), 0.0, 1e-9 * 12);
}

TEST(LoadFill, OpenElementCutsTheCurrentAndKeepsItFinite) {
    StartRun({Dipole(0.5, 1e-3, 21)}, F1m);
    SolveWith({{10, 1.0}});
    // Copied by value, since the second solve overwrites CurrentVector.
    const Complex unloaded = engine::Engine().CurrentVector[4];

    engine::EngineState& s = engine::Engine();
    engine::ClearLists();
    engine::BuildWires({Dipole(0.5, 1e-3, 21)});
    engine::PrepareRun(false, false);
    s.LoadR[4] = -1; // "INF", no capacitance
    engine::SetMedium(F1m);
    engine::FillMatrix();
    SolveWith({{10, 1.0}});
    for (Eigen::Index k = 0; k < s.CurrentVector.size(); ++k)
        ASSERT_TRUE(std::isfinite(s.CurrentVector[k].real()) &&
                    std::isfinite(s.CurrentVector[k].imag()));
    EXPECT_LT(std::abs(s.CurrentVector[4]), 1e-9 * std::abs(unloaded));
}

} // namespace
} // namespace enginetest
