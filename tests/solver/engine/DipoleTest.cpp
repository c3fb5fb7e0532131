// Centre-fed straight dipole against the moment-method reference, King's
// values and the resonance of a half-wave dipole.
#include "Support.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

// Input impedance of a centre-fed dipole (odd basis count, 1 V delta gap).
Complex DipoleImpedance(double length, double radius, int n, double frequency) {
    StartRun({Dipole(length, radius, n)}, frequency);
    SolveWith({{n / 2, 1.0}});
    return 1.0 / engine::Engine().CurrentVector[n / 2];
}

TEST(Dipole, HalfWaveConvergesToTheReference) {
    const Complex z21 = DipoleImpedance(0.5, 1e-3, 21, F1m);
    const Complex z41 = DipoleImpedance(0.5, 1e-3, 41, F1m);
    const Complex z81 = DipoleImpedance(0.5, 1e-3, 81, F1m);
    // The change of R shrinks as the mesh is refined.
    EXPECT_LT(std::abs(z81.real() - z41.real()), std::abs(z41.real() - z21.real()));
    EXPECT_NEAR(z81.real(), HalfWaveDipoleReference.real(), 0.02 * HalfWaveDipoleReference.real());
    EXPECT_NEAR(z81.imag(), HalfWaveDipoleReference.imag(), 5.0);
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

TEST(Dipole, ResonantLengthAndResistance) {
    // Secant search for X = 0 on the length.
    double l0 = 0.47, l1 = 0.48;
    double x0 = DipoleImpedance(l0, 1e-3, 81, F1m).imag();
    double x1 = DipoleImpedance(l1, 1e-3, 81, F1m).imag();
    for (int it = 0; it < 20 && std::abs(x1) > 1e-6; ++it) {
        const double l2 = l1 - x1 * (l1 - l0) / (x1 - x0);
        l0 = l1;
        x0 = x1;
        l1 = l2;
        x1 = DipoleImpedance(l1, 1e-3, 81, F1m).imag();
    }
    const Complex z = DipoleImpedance(l1, 1e-3, 81, F1m);
    EXPECT_NEAR(l1, 0.474, 0.01 * 0.474);
    EXPECT_NEAR(z.real(), 72.0, 0.02 * 72.0);
}

TEST(Dipole, BroadsideGainAndPowerBalance) {
    DipoleImpedance(0.5, 1e-3, 81, F1m);
    const double pin = InputPower();
    const auto [et, ep] = engine::FarField(90, 0);
    const double u = (std::norm(et) + std::norm(ep)) / (2 * Eta0());
    const double gainDb = 10 * std::log10(4 * M_PI * u / pin);
    EXPECT_NEAR(gainDb, 2.18, 0.05);
    EXPECT_NEAR(RadiatedPower(false), pin, 0.01 * pin);
}

} // namespace
} // namespace enginetest
