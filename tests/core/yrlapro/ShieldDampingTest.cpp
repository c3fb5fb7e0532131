// Shield damping of a generator behind a closed spherical shield, against the
// thin-wall, static-shell and exact eddy-current solutions.
#include "core/yrlapro/Generators.h"
#include "platform/matrix/Module.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace yrlapro {
namespace {

constexpr double kPiShield = std::numbers::pi, kMu0Shield = 4e-7 * std::numbers::pi;

Eigen::RowVectorXcd JwOf(std::initializer_list<double> f) {
    Eigen::RowVectorXcd jw(Eigen::Index(f.size()));
    Eigen::Index k = 0;
    for (double v : f)
        jw(k++) = cd(0, 2 * kPiShield * v);
    return jw;
}

TEST(ShieldDamping, CopperShellIsTheThinWallFormBelowTheSkinDepth) {
    // a 0.5 m, d 1 mm, 5.8e7 S/m: 1/|1 + jωμ0σad/3| = 0.99711 at 1 Hz, 0.013112 at 1 kHz.
    Eigen::VectorXd pd(4);
    pd << 0.5, 1e-3, 5.8e7, 1;
    const Eigen::RowVectorXcd k = damphom(JwOf({1, 1e3}), pd);
    const double want[] = {0.99711, 0.013112};
    for (int i = 0; i < 2; ++i) {
        const double w = 2 * kPiShield * (i == 0 ? 1 : 1e3);
        const double thin = 1 / std::abs(cd(1, w * kMu0Shield * 5.8e7 * 0.5 * 1e-3 / 3));
        EXPECT_NEAR(std::abs(k(i)) / thin, 1, 2e-3) << i;
        EXPECT_NEAR(std::abs(k(i)) / want[i], 1, 2e-3) << i;
    }
}

TEST(ShieldDamping, MagneticShellKeepsItsStaticFactor) {
    // μr 100 at 1 mHz: 9μr / ((2μr + 1)(μr + 2) − 2(b/a)³(μr − 1)²) = 0.88463.
    Eigen::VectorXd pd(4);
    pd << 0.5, 1e-3, 5.8e7, 100;
    const double mu = 100, ba3 = std::pow(0.499 / 0.5, 3);
    const double stat = 9 * mu / ((2 * mu + 1) * (mu + 2) - 2 * ba3 * (mu - 1) * (mu - 1));
    EXPECT_NEAR(stat, 0.88463, 1e-5);
    EXPECT_NEAR(std::abs(damphom(JwOf({1e-3}), pd)(0)) / stat, 1, 1e-3);
}

TEST(ShieldDamping, WallsOfManySkinDepthsPassNothing) {
    // 10 GHz: the wall is about 1500 skin depths; 100 MHz about 150.
    Eigen::VectorXd pd(4);
    pd << 0.5, 1e-3, 5.8e7, 1;
    const Eigen::RowVectorXcd k = damphom(JwOf({1e8, 1e10}), pd);
    EXPECT_TRUE(std::isfinite(std::abs(k(0))));
    EXPECT_GT(std::abs(k(0)), 0);
    EXPECT_EQ(k(1), cd(0));
}

TEST(ShieldDamping, MeshShieldPassesLowFrequencies) {
    // 1 Hz through a 5 mm copper mesh of 0.1 mm wires: the induced current is
    // limited by the wires' DC resistance, so nearly all of the field passes.
    Eigen::VectorXd pd(5);
    pd << 0.5, 5e-3, 1e-4, 5.8e7, 1;
    const Eigen::RowVectorXcd k = dampnat(JwOf({1, 1e6}), pd);
    EXPECT_NEAR(std::abs(k(0)), 1, 1e-3);
    EXPECT_LT(std::abs(k(1)), 0.5);
}

TEST(ShieldDamping, ShieldedGeneratorIsItsInnerSpectrumDamped) {
    // A Dirac of 2 V·s behind the copper shell: 2·kvar at every frequency.
    const GenRow row = {17, 7, 2, 0, 0, 0, 0, 0, 0, 0.5, 1e-3, 5.8e7, 1};
    Eigen::VectorXd pd(4);
    pd << 0.5, 1e-3, 5.8e7, 1;
    const Eigen::RowVectorXcd jw = JwOf({1, 1e3, 1e10});
    const Spectrum s = fgenerator(jw, row, {});
    const Eigen::RowVectorXcd k = damphom(jw, pd);
    for (Eigen::Index i = 0; i < jw.size(); ++i)
        EXPECT_LT(std::abs(s.z(i) - 2.0 * k(i)), 1e-15) << i;
    EXPECT_THROW(fgenerator(jw, GenRow{17, 7, 2, 0}, {}), matrix::ModuleError);
}

// The exact quasi-static field inside a spherical shell (radii b < a, wave
// number k = √(jωμσ) in the wall) in a uniform field outside: A_φ = F(r)·sinθ
// with F = B0·r/2 + m/r² outside, Bi·r/2 inside and, in the wall, the order-1
// modified spherical Bessel functions e^{±x}(x ∓ 1)/x², here scaled by
// e^{∓k·a} and e^{±k·b} so that thick walls stay finite. F and (r·F)'/μ are
// continuous at both surfaces.
cd ExactShellRatio(double f, double a, double thick, double sig, double mur) {
    const double b = a - thick;
    const cd k = std::sqrt(cd(0, 2 * kPiShield * f * kMu0Shield * mur * sig));
    struct Wave {
        cd F, dF; // F and r·dF/dr
    };
    auto rising = [&](double r) {
        const cd x = k * r, e = std::exp(k * (r - a));
        return Wave{e * (x - 1.0) / (x * x), e * (x * x - 2.0 * x + 2.0) / (x * x)};
    };
    auto falling = [&](double r) {
        const cd x = k * r, e = std::exp(-k * (r - b));
        return Wave{e * (x + 1.0) / (x * x), -e * (x * x + 2.0 * x + 2.0) / (x * x)};
    };
    // Outside: (r·F)'/μ + F = 3·B0·a/2 with B0 = 1; inside: (r·F)'/μ − 2·F = 0.
    const Wave pa = rising(a), ma = falling(a), pb = rising(b), mb = falling(b);
    Eigen::Matrix2cd M;
    M << (pa.F + pa.dF) / mur + pa.F, (ma.F + ma.dF) / mur + ma.F,
        (pb.F + pb.dF) / mur - 2.0 * pb.F, (mb.F + mb.dF) / mur - 2.0 * mb.F;
    const Eigen::Vector2cd cdv = M.partialPivLu().solve(Eigen::Vector2cd(1.5 * a, 0));
    return 2.0 * (cdv(0) * pb.F + cdv(1) * mb.F) / b;
}

TEST(ShieldDamping, HomogeneousShellIsTheExactEddyCurrentSolution) {
    // From walls far thinner than the skin depth to walls of a hundred skin
    // depths, non-magnetic and magnetic.
    struct Shell {
        double a, thick, sig, mur;
    };
    const Shell shells[] = {{0.5, 1e-3, 5.8e7, 1},
                            {0.5, 1e-3, 5.8e7, 100},
                            {0.05, 2e-3, 1e7, 1000},
                            {0.2, 5e-4, 3.5e7, 1}};
    const double fs[] = {0.1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
    for (const Shell& s : shells)
        for (double f : fs) {
            const cd want = ExactShellRatio(f, s.a, s.thick, s.sig, s.mur);
            if (std::abs(want) < 1e-200)
                continue;
            Eigen::VectorXd pd(4);
            pd << s.a, s.thick, s.sig, s.mur;
            const cd got = damphom(JwOf({f}), pd)(0);
            EXPECT_LT(std::abs(got / want - 1.0), 1e-9) << "a " << s.a << " μr " << s.mur << " at "
                                                        << f << " Hz: " << got << " vs " << want;
        }
}

TEST(ShieldDamping, MeshShieldIsTheThinShellOfItsSheetImpedance) {
    // A 0.5 m sphere of 1 mm copper wires every 10 mm: 1/(1 + jωμ0·a/(3·Zs))
    // with Zs = s·Zi + jω·Ls, Casey's mesh inductance Ls = μ0·s/(2π)·
    // ln(1/(1 − e^{−2π·r/s})) and the wire's internal impedance Zi from its
    // expansions: R_DC + jωμ0/(8π) where the wire is thin against the skin
    // depth, (1 + j)/(2π·r·σ·δ) + R_DC/4 where it is thick.
    const double a = 0.5, s = 1e-2, r = 1e-3, sig = 5.8e7;
    const double Ls =
        kMu0Shield * s / (2 * kPiShield) * std::log(1 / (1 - std::exp(-2 * kPiShield * r / s)));
    const double Rdc = 1 / (kPiShield * r * r * sig);
    Eigen::VectorXd pd(5);
    pd << a, s, r, sig, 1;
    struct Point {
        double f;
        bool thick;
        double tolerance;
    };
    for (const Point& p : {Point{1, false, 1e-6}, Point{10, false, 1e-6}, Point{1e5, true, 3e-3},
                           Point{3e5, true, 3e-3}}) {
        const double w = 2 * kPiShield * p.f,
                     delta = 1 / std::sqrt(kPiShield * p.f * kMu0Shield * sig);
        const cd Zi = p.thick ? cd(1, 1) / (2 * kPiShield * r * sig * delta) + Rdc / 4
                              : cd(Rdc, w * kMu0Shield / (8 * kPiShield));
        const cd Zs = s * Zi + cd(0, w * Ls);
        const cd want = 1.0 / (1.0 + cd(0, w * kMu0Shield * a) / (3.0 * Zs));
        const cd got = dampnat(JwOf({p.f}), pd)(0);
        EXPECT_LT(std::abs(got / want - 1.0), p.tolerance)
            << p.f << " Hz: " << got << " vs " << want;
    }
}

} // namespace
} // namespace yrlapro
