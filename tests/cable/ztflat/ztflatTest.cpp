// Transfer impedance of cable shields against the closed forms of their
// direct-current resistance, hole inductance and thick-wall diffusion.
#include "cable/ztflat/ztflat.h"

#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 1.2566370614359173e-6;

// The calculator's braid: 10 mm, 1 mm copper wires, 90 % coverage, 30°, 7 carriers.
kabel::ShieldSpec Braid() {
    return {0.01, 5.76e7, 1, 0.001, 7, -1, 0.9, 30};
}
kabel::ShieldSpec Tube() {
    return {0.01, 5.76e7, 1, 0.001, 0, -1, 0, 0};
}

Eigen::VectorXd At(double f) {
    Eigen::VectorXd v(1);
    v << f;
    return v;
}

TEST(ztflat, BraidFromResistanceToHoleInductance) {
    const kabel::ShieldSpec s = Braid();
    const kabel::BraidGeometry g = kabel::DeriveBraid(s);
    EXPECT_NEAR(g.F, 1 - std::sqrt(0.1), 1e-15);
    EXPECT_NEAR(g.Nc, 5.3153, 1e-4); // not rounded to whole wires
    const double cosPsi = std::cos(kPi / 6);
    const double R0 = 4 / (kPi * 1e-6 * g.Nc * 7 * 5.76e7 * cosPsi);
    EXPECT_NEAR(kabel::ztflat(At(100), s)[0], R0, 1e-3 * R0);
    EXPECT_NEAR(kabel::ztflat(At(100), s)[0], 0.6860e-3, 0.0001e-3);
    // Leakage: ωM with M = π·μ0/(6C)·h·(1−F)³, h the hole factor of e² = 1 − tan²ψ.
    const double M = kabel::BraidHoleInductance(s);
    EXPECT_NEAR(M, 3.388e-9, 0.001e-9);
    EXPECT_NEAR(kabel::ztflat(At(1e9), s)[0], 2 * kPi * 1e9 * M, 1e-3 * 2 * kPi * 1e9 * M);
    EXPECT_NEAR(kabel::ztflat(At(1e9), s)[0], 21.29, 0.01);
}

TEST(ztflat, HoleFactorAtAndAroundSquareHoles) {
    kabel::ShieldSpec s = Braid();
    s.psi = 45;
    const double square = kabel::BraidHoleInductance(s);
    const double open = std::pow(1 - kabel::DeriveBraid(s).F, 3);
    EXPECT_NEAR(square, kPi * kMu0 / (6 * 7) * (4 / kPi) * open, 1e-20);
    for (double psi : {44.999, 45.001}) {
        s.psi = psi;
        EXPECT_NEAR(kabel::BraidHoleInductance(s) / square, 1, 1e-3) << psi;
    }
}

TEST(ztflat, EachBraidCountDerivesFromTheOthers) {
    const kabel::ShieldSpec s = Braid();
    const kabel::BraidGeometry g = kabel::DeriveBraid(s);
    kabel::ShieldSpec byCount = s;
    byCount.Nc = g.Nc;
    byCount.K = -1;
    EXPECT_NEAR(kabel::DeriveBraid(byCount).F, g.F, 1e-14);
    kabel::ShieldSpec byCarriers = s;
    byCarriers.Nc = g.Nc;
    byCarriers.car = -1;
    EXPECT_NEAR(kabel::DeriveBraid(byCarriers).car, 7, 1e-12);
    kabel::ShieldSpec none = s;
    none.Nc = 5;
    EXPECT_THROW(kabel::DeriveBraid(none), matrix::ModuleError);
}

TEST(ztflat, TubeDiffusion) {
    const kabel::ShieldSpec s = Tube();
    const double R0 = 1 / (kPi * 5.76e7 * 0.001 * std::sqrt(0.01 * 0.008));
    EXPECT_NEAR(R0, 0.61784e-3, 0.00001e-3);
    EXPECT_NEAR(kabel::ztflat(At(100), s)[0], R0, 1e-4 * R0);
    // Many skin depths thick: R0·2√2·(t/δ)·e^(−t/δ).
    const double f = 1e8, delta = 1 / std::sqrt(kPi * f * kMu0 * 5.76e7), u = 0.001 / delta;
    EXPECT_NEAR(kabel::ztflat(At(f), s)[0] / (R0 * 2 * std::sqrt(2.0) * u * std::exp(-u)), 1, 1e-9);
    const Eigen::VectorXd rising =
        Eigen::VectorXd::LinSpaced(20, 2, 9).unaryExpr([](double e) { return std::pow(10.0, e); });
    const Eigen::VectorXd zt = kabel::ztflat(rising, s);
    for (Eigen::Index i = 1; i < zt.size(); ++i)
        EXPECT_LT(zt[i], zt[i - 1]);
}

// Within 1e-4 rad of 90° the elliptic integral K takes its limit form
// ln(4·tan ψ). On both sides of that switch the hole factor must match the
// closed form of nearly flat holes, e²·tan ψ / (ln(4·tan ψ) − 1) (E → 1).
TEST(ztflat, SteepWeaveNearNinetyDegrees) {
    kabel::ShieldSpec s = Braid(); // coverage given: the counts fit any angle
    for (double off : {0.5e-4, 2e-4}) {
        s.psi = 90 - off * 180 / kPi;
        const double tanPsi = std::tan(s.psi * kPi / 180);
        const double e2 = 1 - 1 / (tanPsi * tanPsi);
        const double factor = e2 * tanPsi / (std::log(4 * tanPsi) - 1);
        const double open = std::pow(1 - kabel::DeriveBraid(s).F, 3);
        const double M = kabel::BraidHoleInductance(s);
        EXPECT_NEAR(M / (kPi * kMu0 / (6 * 7) * open * factor), 1, 1e-6) << off;
    }
}

// A published braid: 16 carriers of 7 wires of 0.127 mm at 30°, copper, on a
// 2.95 mm core (D = 2.95 mm + two wire diameters). Its resistance, hole
// inductance and |Zt| at four frequencies are the model's closed-form values
// (the published table gives 0.293 nH/m, 18.9 and 184 mΩ/m to its digits).
kabel::ShieldSpec PublishedBraid() {
    return {3.204e-3, 5.8e7, 1, 0.127e-3, 16, 7, -1, 30};
}

TEST(ztflat, PublishedBraid) {
    const kabel::ShieldSpec s = PublishedBraid();
    EXPECT_NEAR(kabel::DeriveBraid(s).F, 0.8159, 0.0001);
    EXPECT_NEAR(kabel::ShieldResistance(s), 14.03e-3, 0.001 * 14.03e-3);
    EXPECT_NEAR(kabel::BraidHoleInductance(s), 0.2926e-9, 0.001 * 0.2926e-9);
    struct Case {
        double f, zt;
    };
    const Case cases[] = {{1e3, 14.03e-3}, {1e6, 9.359e-3}, {1e7, 18.85e-3}, {1e8, 183.9e-3}};
    Eigen::VectorXd f(4);
    for (int i = 0; i < 4; ++i)
        f[i] = cases[i].f;
    const Eigen::VectorXd zt = kabel::ztflat(f, s);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(zt[i], cases[i].zt, 0.001 * cases[i].zt) << cases[i].f;
    // At 45° the holes are square and the hole factor is 4/π.
    kabel::ShieldSpec square = s;
    square.psi = 45;
    const double open = std::pow(1 - kabel::DeriveBraid(square).F, 3);
    EXPECT_NEAR(kabel::BraidHoleInductance(square) / (kPi * kMu0 / (6 * 16) * open), 4 / kPi,
                1e-12);
}

// The same braid on a smaller core covers more than the whole shield; the
// module refuses it rather than return a negative hole inductance.
TEST(ztflat, OverfilledBraidIsRefused) {
    struct Case {
        double D;
        bool overfilled;
    };
    for (const Case c : {Case{2.6e-3, true}, Case{2.7e-3, false}, Case{3.204e-3, false}}) {
        kabel::ShieldSpec s = PublishedBraid();
        s.diam = c.D;
        EXPECT_EQ(kabel::BraidOverfilled(s), c.overfilled) << c.D;
        if (c.overfilled)
            EXPECT_THROW(kabel::ztflat(At(1e6), s), matrix::ModuleError) << c.D;
        else
            EXPECT_GT(kabel::ztflat(At(1e6), s)[0], 0) << c.D;
    }
    EXPECT_FALSE(kabel::BraidOverfilled(Tube()));
}

} // namespace
