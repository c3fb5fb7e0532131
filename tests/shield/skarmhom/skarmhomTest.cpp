// The homogeneous shell against its static and thin-wall closed forms and
// Kaden's thin-shell formula.
#include "shield/skarmhom/skarmhom.h"

#include "platform/matrix/Module.h"
#include "shield/shellfactor/ShellFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using C = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 1.2566370614359173e-6;

// Counts both ends: −3 to 9 at 4 per decade gives 12 · 4 + 1 = 49 frequencies from 1 mHz to 1 GHz.
// Rounding keeps a product just under a whole number from losing a point.
Eigen::VectorXd Decades(double from, double to, int perDecade) {
    const int n = int(std::lround((to - from) * perDecade)) + 1;
    return Eigen::VectorXd::LinSpaced(n, from, to).unaryExpr([](double e) {
        return std::pow(10.0, e);
    });
}

// Kaden: |cosh kd + (ka/μr + 2μr/ka)·sinh kd / 3| in dB, thick walls by e^kd/2.
double KadenDb(double f, double a, double t, double sig, double mur) {
    const double delta = 1 / std::sqrt(kPi * f * kMu0 * mur * sig);
    const C k = C(1, 1) / delta;
    const C kd = k * t, ka = k * a;
    const C m = (ka / mur + 2.0 * mur / ka) / 3.0;
    // cosh overflows a double near 710, so well before that both cosh and sinh are replaced by
    // e^kd/2. The factor becomes e^kd/2 · (1 + m), whose logarithm needs only the real part of kd.
    if (kd.real() < 300)
        return 20 * std::log10(std::abs(std::cosh(kd) + m * std::sinh(kd)));
    return 20 * (kd.real() * std::log10(std::exp(1.0)) - std::log10(2.0) +
                 std::log10(std::abs(1.0 + m)));
}

TEST(skarmhom, StaticAndThinWallLimits) {
    const double a = 5, b = 4.999, mu = 1000;
    Eigen::VectorXd f(1);
    // At 1 µHz the skin depth in this iron is about 5 m against a 1 mm wall, so eddy currents add
    // next to nothing and only the static magnetic factor is left.
    f << 1e-6;
    const double ba3 = std::pow(b / a, 3);
    const double stat = ((2 * mu + 1) * (mu + 2) - 2 * (mu - 1) * (mu - 1) * ba3) / (9 * mu);
    EXPECT_NEAR(stat, 1.13304, 1e-5);
    EXPECT_NEAR(std::abs(shield::skarmhom(f, a, b, 1.03e7, mu)[0]), stat, 1e-5);
    // Non-magnetic, thin against the skin depth: |1 + jωμ0σa(a−b)/3|.
    const struct { double f, expected; } thin[] = {{1, 1.2547}, {100, 75.79}};
    // At 1 Hz the imaginary part is about 0.758, and |1 + 0.758j| is about 1.255. At 100 Hz it is
    // a hundred times larger and outweighs the 1, while the skin depth of 6.6 mm still exceeds the
    // wall.
    for (const auto& c : thin) {
        f << c.f;
        const double sh = std::abs(shield::skarmhom(f, a, b, 5.76e7, 1)[0]);
        const double closed = std::abs(C(1, 2 * kPi * c.f * kMu0 * 5.76e7 * a * (a - b) / 3));
        EXPECT_NEAR(sh, c.expected, 1e-4 * c.expected) << c.f;
        EXPECT_NEAR(sh / closed, 1, 3e-4) << c.f;
    }
}

TEST(skarmhom, FollowsKadenOverTheWholeBand) {
    const Eigen::VectorXd f = Decades(-3, 9, 4);
    const struct { double sig, mur; } metals[] = {{5.76e7, 1}, {1.03e7, 1000}};
    for (const auto& m : metals) {
        // Compared in decibels because the factor itself would not fit a double: at 1 GHz the iron
        // wall is about 6400 skin depths thick.
        const Eigen::VectorXd dB = shield::skarmhomDb(f, 5, 4.999, m.sig, m.mur);
        for (Eigen::Index i = 0; i < f.size(); ++i)
            EXPECT_NEAR(dB[i], KadenDb(f[i], 5, 1e-3, m.sig, m.mur), 0.01) << m.mur << " " << f[i];
    }
    Eigen::VectorXd two(2);
    two << 1e6, 1e9;
    const Eigen::VectorXd dB = shield::skarmhomDb(two, 5, 4.999, 5.76e7, 1);
    EXPECT_NEAR(dB[0], 215.97, 0.01);
    EXPECT_NEAR(dB[1], 4256.95, 0.01);
}

TEST(skarmhom, ThickWallJoinsAndComplexIsRefused) {
    // 1 mm of copper (5.8e7) around 0.5 m: 500 skin depths at 1.0918 GHz.
    const double a = 0.5, b = 0.499, sig = 5.8e7;
    // The skin depth formula solved for f, with δ = 1 mm / 500 and so δ² = 1e-6 / 250000.
    const double f500 = 1 / (kPi * kMu0 * sig * 1e-6 / 250000);
    EXPECT_NEAR(f500, 1.0918e9, 0.0001e9);
    const struct { double f, transmission; } cases[] = {{1, 0.997}, {1e3, 0.0131}, {1e6, 1.5e-10}};
    for (const auto& c : cases) {
        Eigen::VectorXd f(1);
        f << c.f;
        EXPECT_NEAR(1 / std::abs(shield::skarmhom(f, a, b, sig, 1)[0]), c.transmission,
                    0.01 * c.transmission)
            << c.f;
    }
    // At the switch both forms give the same decibels.
    const double delta = 1e-3 / 500;
    // The same wall of 500 skin depths twice: a limit of 499 sends it to the thick-wall form, 501
    // to the full one.
    EXPECT_NEAR(shield::HomogeneousShellFactorDb(a, b, delta, 1, 499),
                shield::HomogeneousShellFactorDb(a, b, delta, 1, 501), 1e-6);
    Eigen::VectorXd edge(2);
    edge << f500 * 0.99, f500;
    const Eigen::VectorXd dB = shield::skarmhomDb(edge, a, b, sig, 1);
    EXPECT_TRUE(std::isfinite(dB[1]));
    EXPECT_GT(dB[1], dB[0]);
    // The complex factor of such a wall overflows: refused, not given in dB.
    EXPECT_THROW(shield::skarmhom(edge, a, b, sig, 1), matrix::ModuleError);
    // No frequencies is valid input and gives an empty result.
    EXPECT_EQ(shield::skarmhomDb(Eigen::VectorXd(), a, b, sig, 1).size(), 0);
}

} // namespace
