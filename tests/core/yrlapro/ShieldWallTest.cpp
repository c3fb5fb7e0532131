// The series impedance of shielded lines against textbook references: the
// coax's loop resistance (DC, and exact Bessel plus the tube's inner-surface
// impedance at 1 MHz), nested shields, crosstalk in a shielded pair through
// the wall's common impedance against a chain-parameter solution written in
// the inner and outer circuits' own variables, and passivity of the two-port.
#include "RunFixture.h"
#include "ShieldReferences.h"

#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/TransferImpedance.h"

#include <Eigen/Dense>
#include <Eigen/SparseLU>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace yrlapro::test::shield_wall_test {
namespace {

using namespace shield_reference;

// A cable from its geometry rows over a perfect plane, every end on a node of
// its own; its transfer impedances at jw, negated as the runs pass them.
struct GeometryCable {
    kabeldata k;
    Eigen::RowVectorXcd Zt;
};
GeometryCable FromRows(const std::vector<std::string>& rows, cd jw) {
    std::vector<std::string> files;
    GeometryCable c;
    c.k.name = "K1";
    c.k.length = 1;
    c.k.par = geo2par(laskabel(rows, files));
    const Eigen::Index n = c.k.par->conductors.rows();
    for (Eigen::Index i = 1; i <= 2 * n; ++i)
        c.k.tradnr.push_back(Node(i));
    const Eigen::MatrixXcd Zt = CableTransferImpedances(c.k, Eigen::VectorXcd::Constant(1, jw), {});
    c.Zt = -Zt.row(0);
    return c;
}

// The per-metre series impedance the two-port is built on, z = Xv·Γ·iXv·Yc⁻¹.
Eigen::MatrixXcd SeriesImpedance(const ModalRecord& r) {
    const Eigen::MatrixXcd G = r.Xv * r.gam.asDiagonal() * r.iXv;
    return G * r.Yc.inverse();
}

// Loop impedance per metre between conductors a and b (0-based).
cd Loop(const Eigen::MatrixXcd& z, Eigen::Index a, Eigen::Index b) {
    return z(a, a) - z(a, b) - z(b, a) + z(b, b);
}

// The model's own wall terms, for the checks of how the two-port assembles
// them (their values are checked against the exact tube below).
WallTerms ModelWall(double w, double R0, double wg, double a, double b) {
    const WallImpedances z = ShieldWallImpedances(w, R0, wg, a, b);
    return {z.inner, z.outer, TubeTransferImpedance(w, R0, wg)};
}

TEST(ShieldWall, SurfaceImpedancesMeetSchelkunoffsTubeFromDcToThickWalls) {
    // From DC through the corner (skin depth = wall) to walls 100 skin depths
    // thick. With its radii the wall meets the exact tube within 1e-3 where
    // d/a ≤ 0.05, at DC to the annulus' (d/a)²/8 from R0; the flat form R0·τ·coth τ
    // does for a foil (d/a = 1e-3) and is off by d/(2a) at high frequency.
    struct Case {
        double sigma, a, d;
        bool radii;
        double tol;
    };
    const Case cases[] = {
        {5.8e7, 10e-3, 0.1e-3, true, 1e-4}, {5.8e7, 3e-3, 0.1e-3, true, 2e-4},
        {1e6, 5e-3, 0.25e-3, true, 1e-3},   {5.8e7, 100e-3, 0.1e-3, false, 1e-3},
        // The coaxes of the runs, d/a = 1/6 and 1/10: the DC part (d/a)²/8.
        {5.8e7, kCoaxA, kCoaxWall, true, 3.5e-3}, {5.8e7, 2e-3, 0.2e-3, true, 1.5e-3},
    };
    const double ratios[] = {0, 0.01, 0.3, 1, 2, 3, 10, 100, 1e4};
    for (const Case& c : cases) {
        const ThinWall t = Wall(c.sigma, c.a, c.d);
        std::vector<double> freqs;
        for (double r : ratios)
            freqs.push_back(r * t.wg / (2 * std::numbers::pi));
        const std::vector<ExactLine> exact =
            ExactTubeAndWire(c.sigma, c.a, c.a + c.d, 1, 1, freqs);
        ASSERT_EQ(exact.size(), freqs.size());
        for (size_t k = 0; k < freqs.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "a " << c.a << ", d " << c.d << ", ω/ωg " << ratios[k]);
            const WallImpedances z = ShieldWallImpedances(2 * std::numbers::pi * freqs[k], t.R0, t.wg,
                                                          c.radii ? c.a : 0, c.radii ? c.a + c.d : 0);
            EXPECT_LT(std::abs(z.inner / exact[k].wall.Zii - 1.0), c.tol) << z.inner;
            EXPECT_LT(std::abs(z.outer / exact[k].wall.Zoo - 1.0), c.tol) << z.outer;
        }
    }
}

TEST(ShieldWall, CoaxLoopResistanceIsInnerPlusShield) {
    // At 1 Hz both conductors carry their DC resistance: the loop is the sum.
    // The shield's reference is the thin tube of geometric-mean radius (its
    // transfer resistance); the annulus resistance differs from it by the
    // wall's curvature, a few parts in 10⁴.
    const cd jw(0, 2 * std::numbers::pi * 1);
    const GeometryCable c = FromRows(CoaxRows(5.8e7), jw);
    const Eigen::MatrixXcd z = SeriesImpedance(pardata2Y(jw, *c.k.par, c.Zt, 10, 1));
    const double inner = WireDcResistance(kCoaxInner, 5.8e7);
    const double wall = Wall(5.8e7, kCoaxA, kCoaxWall).R0;
    const double annulus = 1 / (std::numbers::pi * 5.8e7 * (std::pow(kCoaxA + kCoaxWall, 2) - kCoaxA * kCoaxA));
    const double loop = Loop(z, 1, 0).real();
    EXPECT_NEAR(loop / (inner + wall), 1, 1e-4) << loop;
    EXPECT_NEAR(loop / (inner + annulus), 1, 1e-3) << loop;
    // Loop inductance: the coax's μ0/2π·ln(b/a), the inner wire's μ0/8π and
    // the wall's own, the exact tube's Im Zaa/ω (a twentieth of the loop's).
    const std::vector<ExactLine> tube =
        ExactTubeAndWire(5.8e7, kCoaxA, kCoaxA + kCoaxWall, 5.8e7, kCoaxInner, {1.0});
    ASSERT_EQ(tube.size(), 1u);
    const double L = kMu0 / (2 * std::numbers::pi) * std::log(kCoaxA / kCoaxInner) +
                     kMu0 / (8 * std::numbers::pi) + tube[0].wall.Zii.imag() / jw.imag();
    EXPECT_NEAR(Loop(z, 1, 0).imag() / jw.imag() / L, 1, 1e-3);
}

TEST(ShieldWall, CoaxLoopAtOneMegahertzIsBesselPlusTheTubesInnerSurface) {
    const double f = 1e6, w = 2 * std::numbers::pi * f;
    const cd jw(0, w);
    const GeometryCable c = FromRows(CoaxRows(5.8e7), jw);
    const Eigen::MatrixXcd z = SeriesImpedance(pardata2Y(jw, *c.k.par, c.Zt, 10, 1));
    const std::vector<ExactLine> exact =
        ExactTubeAndWire(5.8e7, kCoaxA, kCoaxA + kCoaxWall, 5.8e7, kCoaxInner, {f});
    ASSERT_EQ(exact.size(), 1u);
    const cd want = exact[0].Zwire + exact[0].wall.Zii;
    EXPECT_NEAR(std::abs(TubeInnerSurfaceImpedance(w, 5.8e7, kCoaxA, kCoaxA + kCoaxWall) /
                         exact[0].wall.Zii - 1.0), 0, 2e-3);
    // The references themselves against the skin-depth limits: a wire many
    // skin depths thick, R_dc·(a/2δ + 1/4); a tube's inner surface at 100 MHz,
    // the flat surface resistance over its circumference.
    const double delta = std::sqrt(2 / (w * kMu0 * 5.8e7));
    EXPECT_NEAR(WireInternalImpedance(w, 5.8e7, kCoaxInner).real() /
                    (WireDcResistance(kCoaxInner, 5.8e7) * (kCoaxInner / (2 * delta) + 0.25)),
                1, 0.01);
    const double wHigh = 2 * std::numbers::pi * 1e8, rs = std::sqrt(wHigh * kMu0 / (2 * 5.8e7));
    EXPECT_NEAR(TubeInnerSurfaceImpedance(wHigh, 5.8e7, kCoaxA, kCoaxA + kCoaxWall).real() /
                    (rs / (2 * std::numbers::pi * kCoaxA)),
                1, 5e-3);
    // The whole loop impedance, its inductance included, to the exact tube's.
    const cd Lc(0, w * (kMu0 / (2 * std::numbers::pi) * std::log(kCoaxA / kCoaxInner)));
    EXPECT_NEAR(std::abs((Loop(z, 1, 0) - Lc) / want - 1.0), 0, 1e-3) << Loop(z, 1, 0);
}

// Three conductors, each the shield of the next: the outer wall S1, an
// inner wall S2 and the wire C1 inside S2, all tube walls of 0.1 mm.
std::vector<std::string> NestedRows() {
    return {"1 1 1e9 0 G", "0 0 2 1", "0 0.01 0.003 0.0001 0 2.25 0 1 1 5.8e7 1 S1",
            "0 0.01 0.0015 0.0001 0 2.25 0 1 1 1e7 1 S2", "0 0.01 0.0005 0 1 1 1e9 C1"};
}

TEST(ShieldWall, NestedShieldsEachCloseTheirOwnLoop) {
    // Numbering: S1, then S1's block (S2), then S2's block (C1). The loop of
    // C1 against S2 is S2's inner surface alone (C1 is perfect), whatever S1
    // does; that of S2 against S1 is S2's outer and S1's inner surface. At
    // 100 kHz S1's wall (corner 437 kHz) begins to keep its current on its
    // inner surface; at 10 MHz both walls are many skin depths thick.
    for (double f : {1.0, 1e5, 1e7}) {
        SCOPED_TRACE(f);
        const double w = 2 * std::numbers::pi * f;
        const cd jw(0, w);
        const GeometryCable c = FromRows(NestedRows(), jw);
        ASSERT_EQ(c.Zt.size(), 2);
        const Eigen::MatrixXcd z = SeriesImpedance(pardata2Y(jw, *c.k.par, c.Zt, 5, 1));
        // The exact tubes' surfaces: S2's inner one, S2's outer and S1's inner.
        const std::vector<ExactLine> s1 = ExactTubeAndWire(5.8e7, 0.003, 0.0031, 1, 1, {f});
        const std::vector<ExactLine> s2 = ExactTubeAndWire(1e7, 0.0015, 0.0016, 1, 1, {f});
        ASSERT_EQ(s1.size() + s2.size(), 2u);
        const cd R2 = s2[0].wall.Zii, Router = s2[0].wall.Zoo + s1[0].wall.Zii;
        const double L21 = kMu0 / (2 * std::numbers::pi) * std::log(0.003 / 0.0016);
        const double L12 = kMu0 / (2 * std::numbers::pi) * std::log(0.0015 / 0.0005);
        const cd inner = Loop(z, 2, 1), outer = Loop(z, 1, 0);
        EXPECT_NEAR(inner.real() / R2.real(), 1, 1e-3) << inner;
        EXPECT_NEAR(inner.imag() / (w * L12 + R2.imag()), 1, 1e-3) << inner;
        EXPECT_NEAR(outer.real() / Router.real(), 1, 1e-3) << outer;
        EXPECT_NEAR(outer.imag() / (w * L21 + Router.imag()), 1, 1e-3) << outer;
    }
}

// The shielded pair of the crosstalk checks: wires 1 and 2 (perfect) in a
// copper tube of 2 mm, 0.2 mm wall, over a perfect plane, in the circuits'
// own variables: the outer circuit (the shield against the plane) and the
// inner circuit (the wires against the shield).
struct PairCircuits {
    double Lo = 0.6e-6, Co = 18.6e-12;
    Eigen::Matrix2d Li, Ci;
    double R0 = 0, wg = 0;
    PairCircuits() {
        Li << 0.45e-6, 0.12e-6, 0.12e-6, 0.45e-6;
        Ci = 2.25 / (kLight * kLight) * Li.inverse();
        const ThinWall wall = Wall(5.8e7, 2e-3, 0.2e-3);
        R0 = wall.R0;
        wg = wall.wg;
    }
    // The complete system in conductor voltages referred to the plane (what
    // the cross-section gives): shield, wire 1, wire 2.
    Kpar Record() const {
        const Eigen::Matrix3d T = ToGround(2);
        Eigen::Matrix3d Lc = Eigen::Matrix3d::Zero(), Cc = Eigen::Matrix3d::Zero();
        Lc(0, 0) = Lo;
        Lc.bottomRightCorner(2, 2) = Li;
        Cc(0, 0) = Co;
        Cc.bottomRightCorner(2, 2) = Ci;
        Kpar p;
        p.outer.Ct = Eigen::MatrixXcd::Constant(1, 1, Co);
        p.outer.Lt = Eigen::MatrixXcd::Constant(1, 1, Lo);
        LineParams full;
        full.Lt = (T * Lc * T.transpose()).cast<cd>();
        full.Ct = (T.transpose().inverse() * Cc * T.inverse()).cast<cd>();
        p.full = full;
        p.blkend = Eigen::Vector2d(1, 3);
        p.conductors = Eigen::MatrixXd(3, 3);
        p.conductors << 5.8e7, 1, 2e-3, 1e9, 1, 3e-4, 1e9, 1, 3e-4;
        p.shields = Eigen::MatrixXd(2, 3);
        p.shields << 1, 0, wg, 4, 0, R0;
        p.wallRadii = Eigen::RowVector2d(2e-3, 2.2e-3);
        p.epsGround = 1;
        p.muGround = 1;
        p.sigmaGround = 1e21;
        return p;
    }
    Circuits At(double w) const {
        Circuits c;
        c.Zo = cd(0, w * Lo);
        c.Yo = cd(0, w * Co);
        c.Zi = cd(0, w) * Li.cast<cd>();
        c.Yi = cd(0, w) * Ci.cast<cd>();
        c.wall = ModelWall(w, R0, wg, 2e-3, 2.2e-3);
        return c;
    }
};

// 1 V behind 50 Ω on wire 1 at end 1, 50 Ω at its end 2 and at both ends of
// wire 2, the shield grounded at both ends: near- and far-end voltage of wire 2.
std::array<cd, 2> PairCrosstalkOfTheModel(const Kpar& p, const Eigen::RowVectorXcd& Zt, double f,
                                          double len) {
    kabeldata k;
    k.name = "P";
    k.length = len;
    k.tradnr = {1, 2, 3, 4};
    k.par = p;
    CableStampData d;
    d.kablar = {{1, 0}};
    d.tradonoll = {{false, true, true, false, true, true}};
    d.Zt = {Eigen::MatrixXcd(Zt)}; // the table as read: the stamp negates it
    d.ZtF = Eigen::VectorXd::Constant(1, f);
    Eigen::SparseMatrix<cd> Y(4, 4);
    for (int i = 0; i < 4; ++i)
        Y.coeffRef(i, i) = 1.0 / 50;
    Eigen::VectorXcd I = Eigen::VectorXcd::Zero(4);
    I(0) = 1.0 / 50;
    inkabel(cd(0, 2 * std::numbers::pi * f), Y, I, {k}, d, 0);
    Y.makeCompressed();
    Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Y);
    const Eigen::VectorXcd V = lu.solve(I);
    return {V(1), V(3)};
}

TEST(ShieldWall, PairCrosstalkThroughALossyShieldMeetsTheChainSolution) {
    const PairCircuits pair;
    const double len = 2;
    for (double f : {1e3, 1e5, 1e6, 3e7}) {
        SCOPED_TRACE(f);
        const double w = 2 * std::numbers::pi * f;
        const Circuits c = pair.At(w);
        const std::array<cd, 2> want = PairCrosstalk(c, len, 50);
        const std::array<cd, 2> got =
            PairCrosstalkOfTheModel(pair.Record(), Eigen::RowVectorXcd::Constant(1, c.wall.Zt), f, len);
        for (int e = 0; e < 2; ++e)
            EXPECT_LT(std::abs(got[size_t(e)] - want[size_t(e)]), 1e-6 * std::abs(want[size_t(e)]))
                << (e ? "far end " : "near end ") << got[size_t(e)] << " against "
                << want[size_t(e)];
    }
}

// A random cable of one shield around 1 to 3 wires: positive-definite
// inductance and capacitance matrices of each circuit, wires of copper or
// perfect, a tube or braid wall of random thickness and conductivity.
struct RandomCable {
    Kpar par;
    Eigen::MatrixXcd Zt; // per frequency, negated as the runs pass them
    double length = 1;
};
RandomCable Random(std::mt19937& rng, const Eigen::VectorXd& f) {
    std::uniform_real_distribution<double> u(0, 1);
    const int m = 1 + int(rng() % 3), n = m + 1;
    auto spd = [&](int size, double scale) {
        Eigen::MatrixXd A = Eigen::MatrixXd::NullaryExpr(size, size, [&] { return u(rng) - 0.5; });
        return Eigen::MatrixXd(scale *
                               (A * A.transpose() + 0.3 * Eigen::MatrixXd::Identity(size, size)));
    };
    Eigen::MatrixXd Lc = Eigen::MatrixXd::Zero(n, n), Cc = Eigen::MatrixXd::Zero(n, n);
    Lc(0, 0) = (0.4 + u(rng)) * 1e-6;
    Cc(0, 0) = (10 + 30 * u(rng)) * 1e-12;
    Lc.bottomRightCorner(m, m) = spd(m, 0.5e-6);
    Cc.bottomRightCorner(m, m) = spd(m, 80e-12);
    const Eigen::MatrixXd T = ToGround(m);
    RandomCable r;
    Kpar& p = r.par;
    p.outer.Ct = Eigen::MatrixXcd::Constant(1, 1, Cc(0, 0));
    p.outer.Lt = Eigen::MatrixXcd::Constant(1, 1, Lc(0, 0));
    LineParams full;
    full.Lt = (T * Lc * T.transpose()).cast<cd>();
    full.Ct = (T.transpose().inverse() * Cc * T.inverse()).cast<cd>();
    p.full = full;
    p.blkend = Eigen::Vector2d(1, n);
    p.conductors = Eigen::MatrixXd(n, 3);
    const double a = (1 + 4 * u(rng)) * 1e-3;
    p.conductors.row(0) << 5.8e7, 1, a;
    for (int i = 1; i < n; ++i)
        p.conductors.row(i) << (u(rng) < 0.5 ? 5.8e7 : 1e9), 1, (0.1 + 0.4 * u(rng)) * 1e-3;
    // A shield row: μr, σ, wall or wire, angle, carriers, wires per carrier.
    Eigen::MatrixXd S = Eigen::MatrixXd::Zero(8, 1);
    const bool braid = u(rng) < 0.5;
    S(2, 0) = 1;
    S(3, 0) = std::pow(10, 5 + 3 * u(rng));
    S(4, 0) = braid ? 1e-4 : (0.05 + 0.5 * u(rng)) * 1e-3;
    if (braid) {
        S(5, 0) = 20 + 40 * u(rng);
        S(6, 0) = 16;
        S(7, 0) = 8;
    }
    const ShieldModelResult model =
        Zthomflat(cd(0, 2 * std::numbers::pi) * f.cast<cd>(), Eigen::RowVectorXd::Constant(1, a), S);
    p.shields = Eigen::MatrixXd(2, 3);
    p.shields << 1, 0, model.wg(0), n + 1, 0, model.R0(0);
    p.epsGround = 1;
    p.muGround = 1;
    p.sigmaGround = 1e21;
    r.Zt = -model.Zt;
    r.length = 0.5 + 20 * u(rng);
    return r;
}

TEST(ShieldWall, RandomShieldedCablesArePassiveAtEveryFrequency) {
    // (Y + Yᴴ)/2 of a passive two-port is positive semi-definite: the line
    // absorbs power for every set of end voltages.
    std::mt19937 rng(20240611);
    Eigen::VectorXd f(25);
    for (Eigen::Index i = 0; i < f.size(); ++i)
        f(i) = std::pow(10, 0.33 * double(i)); // 1 Hz to 100 MHz
    for (int trial = 0; trial < 12; ++trial) {
        const RandomCable c = Random(rng, f);
        for (Eigen::Index i = 0; i < f.size(); ++i) {
            const Eigen::MatrixXcd Y0 =
                pardata2Y(cd(0, 2 * std::numbers::pi * f(i)), c.par, c.Zt.row(i), c.length, 1).Y0;
            const Eigen::MatrixXcd H = (Y0 + Y0.adjoint()) / 2.0;
            const double lowest =
                Eigen::SelfAdjointEigenSolver<Eigen::MatrixXcd>(H).eigenvalues()(0);
            EXPECT_GT(lowest, -1e-8 * Y0.norm()) << "cable " << trial << " at " << f(i) << " Hz";
        }
    }
}

// A 10 m coax with a resistive shield 1 cm over a perfect plane, lit at
// normal incidence by 1 V/m along it: the shield's ends 50 Ω from the plane,
// the wire's ends 50 Ω from the shield. The field drives the shield's outer
// circuit, and the current there drives the inner circuit through the
// transfer impedance. The reference solves both circuits together
// (Agrawal's equations for the outer one, 2·jk·h·E per metre over the plane).
TEST(ShieldWall, PlaneWaveOnACoaxDrivesItsInnerCircuitThroughTheShield) {
    const double len = 10, h = 0.01, Rg = 50, R = 50, sigma = 1e6;
    for (double f : {1e4, 1e5, 1e6, 5e6}) {
        SCOPED_TRACE(f);
        const double w = 2 * std::numbers::pi * f;
        const cd jw(0, w);
        GeometryCable c = FromRows(CoaxRows(sigma), jw);
        kabeldata& k = c.k;
        k.length = len;
        k.falt = std::array<double, 9>{1, 1, 0, 0, 0, 0, 0, 1, 1};
        CableStampData d;
        d.kablar = {{1, 1}};
        d.generatorColumn = true;
        d.Kgen = Eigen::MatrixXcd::Ones(1, 1);
        d.falttrad = {{1, 3}}; // the shield's ends
        d.faltonoll = {{true, true}};
        d.tradonoll = {{true, true, true, true}};
        d.Zt = {Eigen::MatrixXcd(-c.Zt)}; // the table as read: the stamp negates it
        d.ZtF = Eigen::VectorXd::Constant(1, f);
        // Nodes: shield and wire at end 1, then at end 2.
        Eigen::MatrixXcd G = Eigen::MatrixXcd::Zero(4, 4);
        for (int e : {0, 2}) {
            G(e, e) += 1 / Rg;
            G(e, e) += 1 / R;
            G(e + 1, e + 1) += 1 / R;
            G(e, e + 1) -= 1 / R;
            G(e + 1, e) -= 1 / R;
        }
        Eigen::SparseMatrix<cd> Y = G.sparseView();
        Eigen::VectorXcd I = Eigen::VectorXcd::Zero(4);
        inkabel(jw, Y, I, {k}, d, 0);
        Y.makeCompressed();
        Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Y);
        const Eigen::VectorXcd V = lu.solve(I);
        const std::array<cd, 4> got = {V(0), V(2), V(1) - V(0), V(3) - V(2)};

        // The circuits from the cross-section's L and C, with the wire's Bessel
        // impedance and the wall's terms.
        const ThinWall t = Wall(sigma, kCoaxA, kCoaxWall);
        const Circuits cc =
            CircuitsOf(*k.par->full, w, WireInternalImpedance(w, 5.8e7, kCoaxInner),
                       ModelWall(w, t.R0, t.wg, kCoaxA, kCoaxA + kCoaxWall));
        const std::array<cd, 4> want = LitCoax(cc, len, 2.0 * cd(0, w / kLight) * h, Rg, R);
        const char* what[4] = {"shield, end 1", "shield, end 2", "inner, end 1", "inner, end 2"};
        for (size_t e = 0; e < 4; ++e)
            EXPECT_LT(std::abs(got[e] - want[e]), 1e-5 * std::abs(want[e]))
                << what[e] << ": " << got[e] << " against " << want[e];
    }
}

} // namespace
} // namespace yrlapro::test::shield_wall_test
