// The parts of the shell terms that only the zone shield plots use: the
// thick-wall decibel form and the dialog's Bessel switch.
#include "shield/shellfactor/ShellFactor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ShellFactor, ThickWallFormJoinsTheFullForm) {
    // 1 mm of copper around 5 m: 500 skin depths at δ = 2 µm.
    const double a = 5, b = 5 - 1e-3;
    const double below = 1e-3 / 499.999, above = 1e-3 / 500.001;
    ASSERT_TRUE(shield::HomogeneousShellFactor(a, b, below, 1));
    ASSERT_FALSE(shield::HomogeneousShellFactor(a, b, above, 1));
    const double full = shield::HomogeneousShellFactorDb(a, b, below, 1);
    const double thick = shield::HomogeneousShellFactorDb(a, b, above, 1);
    // 0.002 skin depths more: 0.002 · 20·log10(e) dB more, and the coefficients
    // grow with 1/δ (the leading term of P is kb/3).
    EXPECT_NEAR(thick - full,
                0.002 * 20 * std::log10(std::exp(1.0)) + 20 * std::log10(500.001 / 499.999), 1e-8);
    EXPECT_GT(full, 4000);
    // Far beyond, the form stays finite where cosh would overflow.
    EXPECT_TRUE(std::isfinite(shield::HomogeneousShellFactorDb(a, b, 1e-3 / 5000, 1)));
}

TEST(ShellFactor, BothMeshSwitchesAgree) {
    // Zone of 3.75 m equivalent radius, 0.1 m mesh of 2 mm radius copper wire.
    for (double e = 0; e <= 9; e += 0.25) {
        const double f = std::pow(10.0, e);
        const double dialog = 20 * std::log10(std::abs(shield::MeshShellFactor(
                                       f, 3.75, 0.1, 0.002, 5.76e7, 1, shield::kMeshDialogSwitch)));
        const double exposure = 20 * std::log10(std::abs(shield::MeshShellFactor(
                                         f, 3.75, 0.1, 0.002, 5.76e7, 1, shield::kFieldExposureSwitch)));
        EXPECT_NEAR(dialog, exposure, 0.05) << f;
    }
    // At low frequency the wires' impedance is their resistance per square.
    const std::complex<double> z =
        shield::MeshWireImpedance(1e-3, 0.1, 0.002, 5.76e7, 1, shield::kFieldExposureSwitch);
    EXPECT_NEAR(z.real() / (0.1 / (kPi * 0.002 * 0.002 * 5.76e7)), 1, 1e-6);
}

} // namespace
