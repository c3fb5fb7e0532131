// The frequency-domain cable models on hand-built records and small nodal
// matrices: the two-port against the textbook line, skin-effect impedance,
// the ground and shield terms, the zone stamp and the plane-wave coupling.
#include "core/yrlapro/LineModels.h"

#include <Eigen/Dense>
#include <Eigen/SparseLU>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace yrlapro::two_port_test {
namespace {

constexpr double kPi = std::numbers::pi;

cd Jw(double f) {
    return cd(0, 2 * kPi * f);
}

// A one-conductor line given by its per-metre matrices only (lossy path) or
// with its stored lossless modal data.
Kpar SingleLine(double L, double C, bool stored, double sigma = 1e9, double radius = 1e-3) {
    Kpar p;
    p.outer.Ct = Eigen::MatrixXcd::Constant(1, 1, C);
    p.outer.Lt = Eigen::MatrixXcd::Constant(1, 1, L);
    if (stored) {
        p.outer.Xv = p.outer.iXv = Eigen::MatrixXcd::Ones(1, 1);
        p.outer.d = Eigen::VectorXcd::Constant(1, std::sqrt(L * C));
        p.outer.Yc = Eigen::MatrixXcd::Constant(1, 1, std::sqrt(C / L));
    }
    p.blkend = Eigen::VectorXd::Constant(1, 1);
    p.conductors = Eigen::MatrixXd(1, 3);
    p.conductors << sigma, 1, radius;
    p.epsGround = 1;
    p.muGround = 1;
    p.sigmaGround = 1e21;
    p.groundDistance = Eigen::MatrixXd::Constant(1, 1, 0.01);
    p.full = p.outer;
    return p;
}

Eigen::VectorXcd Solve(Eigen::SparseMatrix<cd> Y, const Eigen::VectorXcd& I) {
    Y.makeCompressed();
    Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Y);
    return lu.solve(I);
}

// 1 V behind 25 Ω into a 50 Ω line of 10 ns, 100 Ω load: the load voltage
// against the textbook input impedance and voltage transfer of the line.
TEST(CableTwoPort, MismatchedLineMeetsTheTextbookTransfer) {
    const double L = 5e-7, C = 2e-10; // 50 Ω, 1e8 m/s, 1 m
    for (bool stored : {true, false}) {
        kabeldata k;
        k.name = "K1";
        k.length = 1;
        k.tradnr = {1, 2};
        k.par = SingleLine(L, C, stored);
        CableStampData d;
        d.kablar = {{1, 0}};
        d.tradonoll = {{true, true}};
        for (const auto& [f, expected] : {std::pair{25e6, 1.0}, std::pair{50e6, 0.8},
                                          std::pair{10e6, -1.0}, std::pair{37e6, -1.0}}) {
            Eigen::SparseMatrix<cd> Y(2, 2);
            Y.coeffRef(0, 0) = 1.0 / 25;
            Y.coeffRef(1, 1) = 1.0 / 100;
            Eigen::VectorXcd I(2);
            I << 1.0 / 25, 0;
            inkabel(Jw(f), Y, I, {k}, d, 0);
            const cd VL = Solve(Y, I)(1);
            const double bl = 2 * kPi * f * 1e-8;
            const cd Zin =
                50.0 * (100.0 + cd(0, 50) * std::tan(bl)) / (50.0 + cd(0, 100) * std::tan(bl));
            const cd Vin = Zin / (Zin + 25.0);
            const cd ref = Vin / (std::cos(bl) + cd(0, 0.5) * std::sin(bl));
            EXPECT_NEAR(std::abs(VL - ref), 0, 1e-9) << f << (stored ? " stored" : " lossy path");
            if (expected > 0) {
                EXPECT_NEAR(std::abs(VL), expected, 1e-9) << f;
            }
        }
    }
}

TEST(CableTwoPort, TwoPortBlocksAreEqualAndSymmetric) {
    Kpar p = SingleLine(5e-7, 2e-10, false, 5.8e7);
    const Eigen::MatrixXcd Y0 = pardata2Y(Jw(3e6), p, {}, 2.5, 1).Y0;
    EXPECT_NEAR((Y0.topLeftCorner(1, 1) - Y0.bottomRightCorner(1, 1)).norm(), 0, 1e-15);
    EXPECT_NEAR((Y0.topRightCorner(1, 1) - Y0.bottomLeftCorner(1, 1)).norm(), 0, 1e-15);
}

// Series impedance of the modelled line from its modal data: γ/Yc for one conductor.
cd SeriesImpedance(const Kpar& p, double f) {
    const ModalRecord r = pardata2Y(Jw(f), p, {}, 1, 1);
    return r.gam(0) / r.Yc(0, 0);
}

TEST(CableTwoPort, SkinEffectImpedanceOfACopperWire) {
    // a = 1 mm, σ = 5.8e7: the DC resistance 1/(πa²σ) with μ0/8π of internal
    // inductance at 1 Hz, and the exact Bessel ratio at 10 MHz.
    const Kpar p = SingleLine(0, 1e-11, false, 5.8e7, 1e-3);
    const cd z1 = SeriesImpedance(p, 1);
    EXPECT_NEAR(z1.real(), 5.4881e-3, 1e-7);
    EXPECT_NEAR(z1.imag() / (2 * kPi), 50e-9, 1e-12);
    const cd z10 = SeriesImpedance(p, 10e6);
    EXPECT_NEAR(z10.real(), 0.132689, 1e-6);
    EXPECT_NEAR(z10.imag(), 0.131295, 1e-6);
    // At 1 GHz (|ka| far above 100) the scaled asymptotic ratio: the
    // surface impedance (1 + j)/(2πaσδ) of a thin skin.
    const double f = 1e9, delta = 1 / std::sqrt(kPi * f * kMu0 * 5.8e7);
    const cd zs = cd(1, 1) / (2 * kPi * 1e-3 * 5.8e7 * delta);
    EXPECT_NEAR(std::abs(SeriesImpedance(p, f) / zs - 1.0), 0, 2e-3);
    // Perfect conductors and strips (radius 0) have none.
    for (const auto& [sigma, radius] : {std::pair{1e8, 1e-3}, std::pair{5.8e7, 0.0}}) {
        const Kpar q = SingleLine(1e-7, 1e-11, false, sigma, radius);
        EXPECT_NEAR(std::abs(SeriesImpedance(q, 1e6) - Jw(1e6) * 1e-7), 0, 1e-12);
    }
}

TEST(CableTwoPort, LossyGroundOnlyUnderAPlane) {
    // A lossy wire 1 cm over σ = 10 S/m ground, and the same with no plane: no
    // earth return, exactly as over a perfect ground.
    Kpar lossy = SingleLine(0.59864e-6, 18.586e-12, false, 5.8e7);
    lossy.sigmaGround = 10 / kEps0Core;
    lossy.epsGround = 10;
    Kpar perfect = lossy;
    perfect.sigmaGround = 1e9 / kEps0Core;
    Kpar noPlane = lossy;
    noPlane.groundPlane = false;
    const cd jw = Jw(1e6);
    const Eigen::MatrixXcd Yp = pardata2Y(jw, perfect, {}, 10, 1).Y0;
    EXPECT_EQ(pardata2Y(jw, noPlane, {}, 10, 1).Y0, Yp);
    EXPECT_GT((pardata2Y(jw, lossy, {}, 10, 1).Y0 - Yp).norm(), 1e-3 * Yp.norm());
}

// Carson's earth-return impedance between two wires at heights hi and hj, x
// apart, over a ground of γ² = jωμ0(σ + jωε): jωμ0/π·∫ e^{−(hi + hj)λ}·cos(xλ)
// / (λ + √(λ² + γ²)) dλ, summed on a logarithmic grid in u = (hi + hj)·λ.
cd CarsonIntegral(double f, double sigma, double er, double hi, double hj, double x) {
    const double w = 2 * kPi * f, H = hi + hj;
    const cd c = H * std::sqrt(cd(0, w * kMu0) * cd(sigma, w * er * kEps0Core));
    const int n = 6000;
    const double s0 = std::log(1e-14), s1 = std::log(60.0), ds = (s1 - s0) / n;
    cd sum = 0;
    for (int k = 0; k <= n; ++k) {
        const double u = std::exp(s0 + k * ds);
        const cd v = u * std::exp(-u) * std::cos(x * u / H) / (u + std::sqrt(u * u + c * c));
        sum += (k == 0 || k == n ? 0.5 : 1.0) * v;
    }
    return cd(0, w * kMu0 / kPi) * sum * ds;
}

// The same in Sunde's closed form, the ground replaced by a perfect plane a
// complex depth p = 1/γ down: jωμ0/2π·ln(|(hi + hj + 2p, x)| / |(hi + hj, x)|).
cd SundeEarthReturn(double f, double sigma, double er, double hi, double hj, double x) {
    const double w = 2 * kPi * f, H = hi + hj;
    const cd p = 1.0 / std::sqrt(cd(0, w * kMu0) * cd(sigma, w * er * kEps0Core));
    return cd(0, w * kMu0 / (2 * kPi)) * 0.5 *
           std::log(((H + 2.0 * p) * (H + 2.0 * p) + x * x) / (H * H + x * x));
}

// Series impedance and shunt admittance matrices of a modelled line from its
// modal data: z = Xv·Γ·Xv⁻¹·Yc⁻¹, y = Yc·Xv·Γ·Xv⁻¹.
std::pair<Eigen::MatrixXcd, Eigen::MatrixXcd> LineMatrices(const ModalRecord& r) {
    const Eigen::MatrixXcd g = r.Xv * r.gam.asDiagonal() * r.iXv;
    return {g * r.Yc.inverse(), r.Yc * g};
}

// Perfect wires (no internal impedance) over a lossy ground, given by their
// heights and horizontal places and their per-metre matrices over a perfect
// plane: the earth return is z − jω·L.
Kpar WiresOverGround(const std::vector<std::array<double, 2>>& xy, double sigma, double er) {
    const Eigen::Index n = Eigen::Index(xy.size());
    const double r = 1e-3;
    Kpar p;
    p.outer.Lt = Eigen::MatrixXcd(n, n);
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index j = 0; j < n; ++j) {
            const double dx = xy[size_t(i)][0] - xy[size_t(j)][0];
            const double hs = xy[size_t(i)][1] + xy[size_t(j)][1];
            const double dy = xy[size_t(i)][1] - xy[size_t(j)][1];
            const double d = i == j ? r : std::hypot(dx, dy);
            p.outer.Lt(i, j) = 2e-7 * std::log(std::hypot(dx, hs) / d);
        }
    p.outer.Ct = p.outer.Lt.inverse() * kInvC2;
    p.full = p.outer;
    p.blkend = Eigen::VectorXd::Constant(1, double(n));
    p.conductors = Eigen::MatrixXd(n, 5);
    p.groundDistance = Eigen::MatrixXd::Zero(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        p.conductors.row(i) << 1e9, 1, r, xy[size_t(i)][1], xy[size_t(i)][0];
        p.groundDistance(i, i) = xy[size_t(i)][1];
    }
    p.epsGround = er;
    p.muGround = 1;
    p.sigmaGround = sigma / kEps0Core;
    return p;
}

TEST(CableTwoPort, EarthReturnOfAWireIsCarsonsOverLossyGround) {
    // Sunde's closed form holds Carson's integral within about 3 % (the most
    // where the height is near a fifth of the complex depth).
    struct Case {
        double sigma, er, h, f;
    };
    const Case cases[] = {{1e-2, 10, 1, 1e3}, {1e-2, 10, 1, 1e5}, {1e-2, 10, 10, 1e6},
                          {1, 10, 0.1, 1e6},  {10, 1, 0.01, 1e4}, {1e-3, 5, 0.5, 1e2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sigma << " S/m, " << c.h << " m, " << c.f << " Hz");
        const Kpar p = WiresOverGround({{0, c.h}}, c.sigma, c.er);
        const auto [z, y] = LineMatrices(pardata2Y(Jw(c.f), p, {}, 1, 1));
        const cd zg = z(0, 0) - Jw(c.f) * p.outer.Lt(0, 0);
        const cd carson = CarsonIntegral(c.f, c.sigma, c.er, c.h, c.h, 0);
        EXPECT_LT(std::abs(zg / SundeEarthReturn(c.f, c.sigma, c.er, c.h, c.h, 0) - 1.0), 1e-9);
        EXPECT_LT(std::abs(zg / carson - 1.0), 0.03) << zg << " vs " << carson;
        // The ground's admittance in series with the wire's capacitance:
        // 1/y = 1/(jωC) + Zg/γ².
        const cd g2 = cd(0, 2 * kPi * c.f * kMu0) * cd(c.sigma, 2 * kPi * c.f * c.er * kEps0Core);
        const cd yWant = 1.0 / (1.0 / (Jw(c.f) * p.outer.Ct(0, 0)) + carson / g2);
        EXPECT_LT(std::abs(y(0, 0) / yWant - 1.0), 0.03) << y(0, 0) << " vs " << yWant;
    }
}

TEST(CableTwoPort, WiresOverLossyGroundShareTheirEarthReturn) {
    // Wires over the ground share Carson's mutual earth return, nearly their
    // own when they lie close: without it a pair's difference current would
    // see the ground's resistance and its common current half of it.
    struct Case {
        std::vector<std::array<double, 2>> xy;
        double sigma, f;
    };
    const Case cases[] = {{{{0, 1}, {0.3, 1.2}}, 1e-2, 1e5},
                          {{{0, 0.5}, {0.01, 0.5}}, 1e-2, 1e6},
                          {{{0, 2}, {1, 2}, {0, 3}}, 0.1, 1e4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.xy.size() << " wires, " << c.f << " Hz");
        const Kpar p = WiresOverGround(c.xy, c.sigma, 10);
        const auto [z, y] = LineMatrices(pardata2Y(Jw(c.f), p, {}, 1, 1));
        const Eigen::MatrixXcd zg = z - Jw(c.f) * p.outer.Lt;
        EXPECT_LT((zg - zg.transpose()).norm(), 1e-12 * zg.norm());
        for (size_t i = 0; i < c.xy.size(); ++i)
            for (size_t j = 0; j < c.xy.size(); ++j) {
                const double hi = c.xy[i][1], hj = c.xy[j][1], x = c.xy[i][0] - c.xy[j][0];
                const cd want = SundeEarthReturn(c.f, c.sigma, 10, hi, hj, x);
                const cd carson = CarsonIntegral(c.f, c.sigma, 10, hi, hj, x);
                const cd got = zg(Eigen::Index(i), Eigen::Index(j));
                EXPECT_LT(std::abs(got / want - 1.0), 1e-9)
                    << i << j << ": " << got << " vs " << want;
                EXPECT_LT(std::abs(got / carson - 1.0), 0.03)
                    << i << j << ": " << got << " vs " << carson;
            }
    }
    // The same for a pair drawn as a cross-section: its conductor table gives
    // the wires' places.
    std::vector<std::string> files;
    const Kpar drawn = geo2par(laskabel(
        {"10 1 0.01 0 G", "0 0 0 2", "0 0.5 0.001 0 1 1 1e9 W1", "0.01 0.5 0.001 0 1 1 1e9 W2"},
        files));
    const auto [z, y] = LineMatrices(pardata2Y(Jw(1e6), drawn, {}, 1, 1));
    const Eigen::MatrixXcd zg = z - Jw(1e6) * drawn.outer.Lt;
    EXPECT_LT(std::abs(zg(0, 1) / SundeEarthReturn(1e6, 0.01, 10, 0.5, 0.5, 0.01) - 1.0), 1e-9)
        << zg;
}

// Two wires of 1 mm given by the upper triangles of C and L (11, 12, 22).
Kpar TwoWires(std::array<double, 3> c, std::array<double, 3> l, double sigma) {
    Kpar p;
    p.outer.Ct = Eigen::MatrixXcd(2, 2);
    p.outer.Ct << c[0], c[1], c[1], c[2];
    p.outer.Lt = Eigen::MatrixXcd(2, 2);
    p.outer.Lt << l[0], l[1], l[1], l[2];
    p.full = p.outer;
    p.blkend = Eigen::VectorXd::Constant(1, 2);
    p.conductors = Eigen::MatrixXd(2, 3);
    p.conductors << sigma, 1, 1e-3, sigma, 1, 1e-3;
    return p;
}

TEST(CableTwoPort, GoodGroundApproachesThePerfectPlane) {
    // Two lossy wires at 10 and 15 mm: as the ground conductivity nears the
    // perfect limit the earth return and ground admittance fade out, and the
    // two-port stays reciprocal.
    Kpar p = TwoWires({20e-12, -6e-12, 18e-12}, {0.6e-6, 0.25e-6, 0.68e-6}, 5.8e7);
    p.groundDistance = Eigen::Vector2d(0.01, 0.015).asDiagonal();
    p.epsGround = 10;
    p.muGround = 1;
    Kpar perfect = p;
    perfect.sigmaGround = 1e21;
    const cd jw = Jw(1e6);
    const Eigen::MatrixXcd Yp = pardata2Y(jw, perfect, {}, 5, 1).Y0;
    double last = 1e9;
    for (double sigma : {1e-2, 1.0, 1e2, 9e7}) {
        p.sigmaGround = sigma / kEps0Core;
        const Eigen::MatrixXcd Y0 = pardata2Y(jw, p, {}, 5, 1).Y0;
        ASSERT_TRUE(Y0.allFinite()) << sigma;
        EXPECT_LT((Y0 - Y0.transpose()).norm(), 1e-9 * Y0.norm()) << sigma;
        const double diff = (Y0 - Yp).norm() / Yp.norm();
        EXPECT_LT(diff, last) << sigma;
        last = diff;
    }
    EXPECT_LT(last, 1e-2);
}

// A coax over a perfect ground: shield (conductor 1) with a transfer-impedance
// model, the inner conductor (2) in the shield's block.
Kpar ShieldedLine() {
    Kpar p;
    const double Co = 18.6e-12, Ci = 55.6e-12;
    p.outer.Ct = Eigen::MatrixXcd::Constant(1, 1, Co);
    p.outer.Lt = Eigen::MatrixXcd::Constant(1, 1, 0.6e-6);
    LineParams full;
    full.Ct = Eigen::MatrixXcd(2, 2);
    full.Ct << Co + Ci, -Ci, -Ci, Ci;
    full.Lt = Eigen::MatrixXcd(2, 2);
    full.Lt << 0.6e-6, 0.6e-6, 0.6e-6, 0.8e-6;
    p.full = full;
    p.blkend = Eigen::Vector2d(1, 2);
    p.conductors = Eigen::MatrixXd(2, 3);
    p.conductors << 5.8e7, 1, 2e-3, 5.8e7, 1, 0.5e-3;
    p.shields = Eigen::MatrixXd(2, 3);
    p.shields << 1, 0, 1e5, 3, 0, 0.01; // wg, then R0
    p.epsGround = 1;
    p.muGround = 1;
    p.sigmaGround = 1e21;
    return p;
}

TEST(CableTwoPort, TransferImpedanceKeepsTheLineReciprocal) {
    const Kpar p = ShieldedLine();
    Eigen::RowVectorXcd Zt(1);
    Zt << cd(0.02, 0.005);
    for (double f : {1e3, 1e6, 30e6}) {
        const Eigen::MatrixXcd Y0 = pardata2Y(Jw(f), p, Zt, 3, 1).Y0;
        EXPECT_LT((Y0 - Y0.transpose()).norm(), 1e-9 * Y0.norm()) << f;
    }
    // The outer-conductor model does not see the shield terms.
    EXPECT_EQ(pardata2Y(Jw(1e6), p, Zt, 3, 2).Y0, pardata2Y(Jw(1e6), p, {}, 3, 2).Y0);
}

TEST(CableTwoPort, ShortShieldedLineShowsZtTimesLengthTimesCurrentInside) {
    // End 1 of shield and conductor on ground; 1 A into the shield at end 2,
    // the conductor open there: between conductor and shield Zt·ℓ·I.
    const Kpar p = ShieldedLine();
    const double len = 1e-3;
    Eigen::RowVectorXcd Zt(1);
    Zt << cd(0.02, 0.005);
    const Eigen::MatrixXcd Y0 = pardata2Y(Jw(1e5), p, Zt, len, 1).Y0;
    const Eigen::MatrixXcd Y22 = Y0.bottomRightCorner(2, 2);
    const Eigen::VectorXcd V = Y22.lu().solve(Eigen::VectorXcd::Unit(2, 0));
    EXPECT_NEAR(std::abs(V(1) - V(0)) / (std::abs(Zt(0)) * len), 1, 1e-4);
}

TEST(CableTwoPort, MergedEndsAddRowsAndColumns) {
    Eigen::MatrixXcd Y(3, 3);
    Y << 1, 2, 3, 4, 5, 6, 7, 8, 9;
    const Eigen::MatrixXcd M = Ykdsum(Y, {{1, 3}, {2, 3}});
    ASSERT_EQ(M.rows(), 1);
    EXPECT_EQ(M(0, 0), cd(45, 0));
    const Eigen::MatrixXcd M2 = Ykdsum(Y, {{1, 2}});
    Eigen::MatrixXcd expected(2, 2);
    expected << 12, 9, 15, 9;
    EXPECT_EQ(M2, expected);
}

TEST(CableTwoPort, FloatingZoneNodeConservesCurrent) {
    // Two conductors, zone node 5; one end on the zone node itself. Every row
    // and column of the cable's stamp sums to zero: what enters the free ends
    // leaves through the zone node.
    Kpar p = TwoWires({30e-12, -10e-12, 25e-12}, {0.5e-6, 0.2e-6, 0.6e-6}, 1e9);
    p.sigmaGround = 1e21;
    kabeldata k;
    k.name = "K";
    k.length = 2;
    k.zon = 5;
    k.tradnr = {1, 2, 3};
    k.par = p;
    CableStampData d;
    d.kablar = {{1, 0}};
    d.tradonoll = {{true, true, true, false}};
    Eigen::SparseMatrix<cd> Y(5, 5);
    Eigen::VectorXcd I = Eigen::VectorXcd::Zero(5);
    inkabel(Jw(20e6), Y, I, {k}, d, 0);
    const Eigen::MatrixXcd D(Y);
    const double scale = D.norm();
    EXPECT_LT(D.colwise().sum().norm(), 1e-12 * scale);
    EXPECT_LT(D.rowwise().sum().norm(), 1e-12 * scale);
    // With the zone on ground the stamp is the two-port of the free ends.
    k.zon = 0;
    Eigen::SparseMatrix<cd> Y2(5, 5);
    inkabel(Jw(20e6), Y2, I, {k}, d, 0);
    const Eigen::MatrixXcd Y0 = pardata2Y(Jw(20e6), p, {}, 2, 1).Y0;
    EXPECT_LT((Eigen::MatrixXcd(Y2).topLeftCorner(3, 3) - Y0.topLeftCorner(3, 3)).norm(),
              1e-12 * scale);
    EXPECT_EQ(Eigen::MatrixXcd(Y2).bottomRows(2).norm(), 0);
}

// A 1 m wire of a = 1 mm, 10 mm over a perfect plane, 50 Ω at each end; a
// plane wave at normal incidence with E = 1 V/m along the wire.
kabeldata IlluminatedWire(double groundCase) {
    const double h = 0.01, a = 1e-3;
    const double C = 2 * kPi * kEps0Core / std::acosh(h / a);
    const double L = kMu0 / (2 * kPi) * std::acosh(h / a);
    kabeldata k;
    k.name = "W";
    k.length = 1;
    k.tradnr = {1, 2};
    k.par = SingleLine(L, C, true);
    k.par->groundDistance = Eigen::MatrixXd::Constant(1, 1, h);
    // θ = 0, α = 0, φ = 0: cos θ, cos α cos θ cos φ, sin α sin φ, sin θ,
    // sin θ cos α, sin² θ, sin θ sin φ, ground case, cos φ.
    k.falt = std::array<double, 9>{1, 1, 0, 0, 0, 0, 0, groundCase, 1};
    return k;
}

TEST(CableTwoPort, PlaneWaveOverPerfectGroundDrivesTheLoopCurrent) {
    const kabeldata k = IlluminatedWire(1);
    CableStampData d;
    d.kablar = {{1, 1}};
    d.generatorColumn = true;
    d.Kgen = Eigen::MatrixXcd::Ones(1, 1);
    d.falttrad = {{1, 2}};
    d.faltonoll = {{true, true}};
    d.tradonoll = {{true, true}};
    Eigen::SparseMatrix<cd> Y(2, 2);
    Y.coeffRef(0, 0) = 1.0 / 50;
    Y.coeffRef(1, 1) = 1.0 / 50;
    Eigen::VectorXcd I = Eigen::VectorXcd::Zero(2);
    const double f = 1e6;
    inkabel(Jw(f), Y, I, {k}, d, 0);
    const Eigen::VectorXcd V = Solve(Y, I);
    // 2·k·h·ℓ·E0 around a loop of 100 Ω.
    const double expected = 2 * (2 * kPi * f / kFieldLightSpeed) * 0.01 * 1 * 1 / 100;
    EXPECT_NEAR(std::abs(V(0) / 50.0) / expected, 1, 5e-3);
    EXPECT_NEAR(std::abs(V(1) / 50.0) / expected, 1, 5e-3);
    EXPECT_NEAR(expected, 4.19e-6, 0.005e-6);
}

TEST(CableTwoPort, EndsOnOneNodeAddTheirCurrentsAndAdmittances) {
    // Two illuminated wires whose end-1 ends share node 1.
    kabeldata k = IlluminatedWire(1);
    Kpar& p = *k.par;
    const double L = p.outer.Lt(0, 0).real(), C = p.outer.Ct(0, 0).real();
    p.outer.Lt = Eigen::MatrixXcd(Eigen::Vector2cd(L, L).asDiagonal());
    p.outer.Ct = Eigen::MatrixXcd(Eigen::Vector2cd(C, C).asDiagonal());
    p.outer.Xv = p.outer.iXv = Eigen::MatrixXcd::Identity(2, 2);
    p.outer.d = Eigen::Vector2cd::Constant(std::sqrt(L * C));
    p.outer.Yc = Eigen::MatrixXcd::Identity(2, 2) * std::sqrt(C / L);
    p.full = p.outer;
    p.blkend = Eigen::VectorXd::Constant(1, 2);
    p.groundDistance = Eigen::Vector2d(0.01, 0.02).asDiagonal();
    k.tradnr = {1, 2, 3};
    k.trkort = {{2, 1}};
    CableStampData d;
    d.kablar = {{1, 1}};
    d.generatorColumn = true;
    d.Kgen = Eigen::MatrixXcd::Ones(1, 1);
    d.falttrad = {{1, 1, 2, 3}};
    d.faltonoll = {{true, true, true, true}};
    d.tradonoll = {{true, true, true, true}};
    const cd jw = Jw(3e6);
    Eigen::SparseMatrix<cd> Y(3, 3);
    Eigen::VectorXcd I = Eigen::VectorXcd::Zero(3);
    inkabel(jw, Y, I, {k}, d, 0);
    const Eigen::VectorXcd Iflt = falt2Yiekv(jw, k, {}, 1.0, 1e-9);
    EXPECT_EQ(I(0), Iflt(0) + Iflt(1));
    EXPECT_EQ(I(1), Iflt(2));
    const Eigen::MatrixXcd Y0 = pardata2Y(jw, p, {}, 1, 1).Y0;
    EXPECT_NEAR(std::abs(Eigen::MatrixXcd(Y)(0, 0) - Y0.topLeftCorner(2, 2).sum()), 0, 1e-12);
    EXPECT_NEAR(std::abs(Eigen::MatrixXcd(Y)(0, 2) - Y0(0, 3) - Y0(1, 3)), 0, 1e-12);
}

TEST(CableTwoPort, PerfectGroundDoublesTheFieldOfNoReflection) {
    const cd jw = Jw(5e6);
    const Eigen::VectorXcd pec = falt2Yiekv(jw, IlluminatedWire(1), {}, 1.0, 1e-9);
    const Eigen::VectorXcd none = falt2Yiekv(jw, IlluminatedWire(-1), {}, 1.0, 1e-9);
    EXPECT_LT((pec - 2.0 * none).norm(), 1e-12 * pec.norm());
    // The lossy-ground Fresnel form tends to the perfect plane for a very good ground.
    kabeldata good = IlluminatedWire(0);
    good.par->epsGround = 1;
    good.par->sigmaGround = 1e12 / kEps0Core;
    EXPECT_LT((falt2Yiekv(jw, good, {}, 1.0, 1e-9) - pec).norm(), 1e-3 * pec.norm());
}

// One conductor, end 2 on the zone node, no delay: the history of end 2 is
// end 1's V + Zc·I, that of end 1 only Zc·I of end 2 (no voltage of its own).
TEST(CableLineDelays, EndOnTheReferenceGivesOnlyItsCurrentTerm) {
    kabeldata k;
    k.Zc = Eigen::Matrix2d(Eigen::Vector2d(50, 50).asDiagonal());
    k.M = 1;
    LineStepData d;
    d.tradrader = {{1, 1}, {2, 2}};
    d.ntrad = {{1, 2}};
    d.Ukabeltradar = {{1, 2, 3}};
    d.Ikabeltradar = {{2, 1}};
    d.tradonoll = {{true, false}};
    std::vector<kabeldata> cables = {k};
    const Eigen::VectorXd V = LineDelays(5, cables, Eigen::Vector3d(2, 0.01, -0.03), d);
    EXPECT_DOUBLE_EQ(V(1), 2 + 50 * 0.01);
    EXPECT_DOUBLE_EQ(V(0), 50 * -0.03);
}

} // namespace
} // namespace yrlapro::two_port_test
