// Shield damping of a generator behind a closed spherical shield, against the
// thin-wall and static-shell closed forms.
#include "core/yrlapro/Generators.h"
#include "platform/matrix/Module.h"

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

} // namespace
} // namespace yrlapro
