// PEC and PMC planes z = 0 against the explicit image in free space.
#include "Support.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;

// Largest difference between two current sets relative to the largest current.
double MaxRelDiff(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    double top = 0, diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        top = std::max(top, std::abs(b[i]));
        diff = std::max(diff, std::abs(a[i] - b[i]));
    }
    return diff / top;
}

// Quarter-wave monopole on the PEC plane, fed on basis function 1 just above
// the ground junction, against its free-space image dipole fed on both
// neighbours of the centre.
TEST(GroundPlane, MonopoleEqualsItsImageDipole) {
    const double h = 0.25, a = 1e-3;
    const int n = 20;
    StartRun({{0, 0, 0, 0, 0, h, a, n}}, F1m, true);
    ASSERT_EQ(Engine().JunctionList.size(), 1u);
    SolveWith({{0, 1.0}});
    std::vector<Complex> mono(Engine().CurrentVector.data(), Engine().CurrentVector.data() + n);
    mono.push_back(Engine().CurrentVector[n]); // ground junction
    const Complex zMono = 1.0 / mono[0];
    const double pin = InputPower();
    EXPECT_NEAR(RadiatedPower(true), pin, 0.01 * pin);

    StartRun({{0, 0, -h, 0, 0, h, a, 2 * n + 1}}, F1m);
    SolveWith({{n - 1, 1.0}, {n + 1, 1.0}});
    const engine::CVector& dip = Engine().CurrentVector;
    std::vector<Complex> image;
    for (int i = 0; i < n; ++i)
        image.push_back(dip[n + 1 + i]);
    image.push_back(dip[n]);
    EXPECT_LT(MaxRelDiff(mono, image), 1e-9);
    EXPECT_LT(RelDiff(zMono, 1.0 / dip[n + 1]), 1e-9);
    // Lower half mirrors the upper half.
    for (int i = 0; i < n; ++i)
        EXPECT_LT(std::abs(dip[n - 1 - i] - dip[n + 1 + i]), 1e-9 * std::abs(dip[n]));

    // Half the centre-fed dipole's impedance.
    StartRun({{0, 0, -h, 0, 0, h, a, 2 * n + 1}}, F1m);
    SolveWith({{n, 1.0}});
    const Complex zDipole = 1.0 / Engine().CurrentVector[n];
    EXPECT_LT(RelDiff(zMono, zDipole / 2.0), 0.02);
}

// Horizontal half-wave dipole at lambda/8 over the plane against the pair
// with its image wire fed -1 V (PEC) or +1 V (PMC): the charge image keeps
// its sign under a magnetic wall.
TEST(GroundPlane, HorizontalDipoleEqualsExplicitImage) {
    const double h = 0.125, a = 1e-3, len = 0.5;
    const int n = 81;
    struct Case {
        bool pmc;
        double imageVolts;
        Complex reference;
    };
    for (const Case c : {Case{false, -1.0, {39.70, 85.98}}, Case{true, 1.0, {124.92, 9.02}}}) {
        StartRun({{-len / 2, 0, h, len / 2, 0, h, a, n}}, F1m, !c.pmc, c.pmc);
        SolveWith({{n / 2, 1.0}});
        const std::vector<Complex> plane(Engine().CurrentVector.data(),
                                         Engine().CurrentVector.data() + n);
        const Complex z = 1.0 / plane[n / 2];
        const double pin = InputPower();
        EXPECT_NEAR(RadiatedPower(true), pin, 0.01 * pin) << c.pmc;

        StartRun({{-len / 2, 0, h, len / 2, 0, h, a, n}, {-len / 2, 0, -h, len / 2, 0, -h, a, n}},
                 F1m);
        SolveWith({{n / 2, 1.0}, {n + n / 2, c.imageVolts}});
        const std::vector<Complex> pair(Engine().CurrentVector.data(),
                                        Engine().CurrentVector.data() + n);
        EXPECT_LT(MaxRelDiff(plane, pair), 1e-9) << c.pmc;
        // Near the reference; delta-gap models differ in X by a few ohms, as
        // for the dipole in free space (40.73 + j84.41, 124.35 + j3.89 here).
        EXPECT_NEAR(z.real(), c.reference.real(), 0.03 * c.reference.real()) << c.pmc;
        EXPECT_NEAR(z.imag(), c.reference.imag(), 6.0) << c.pmc;
    }
}

} // namespace
} // namespace enginetest
