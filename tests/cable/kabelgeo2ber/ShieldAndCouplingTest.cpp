// Strip ↔ circle couplings and conductors inside a tubular shield.
#include "cable/kabelgeo2ber/Moment.h"

#include "platform/matrix/Module.h"
#include "tests/cable/kabelgeo2ber/TestGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using Eigen::MatrixXd;
using Eigen::VectorXd;
using namespace kabel;
using namespace kabeltest;

namespace {

const double kPi = M_PI;

TEST(BQplirk, HorizontalStripMidpointsAndSizes) {
    const double w = 8, h = 3;
    const MatrixXd yzr = rows({{20, 1, 0.5}});
    StripCircleBlocks b =
        BQplirk(rows({{0, w}}), rows({{h, h}}), vec({4}), yzr, vec({0}), vec({1}), 2);
    ASSERT_EQ(b.JSA.rows(), 4);
    ASSERT_EQ(b.JSA.cols(), 5);
    ASSERT_EQ(b.AJS.cols(), 4);
    EXPECT_EQ(b.JSD.size(), 0);
    EXPECT_EQ(b.DJS.size(), 0);
    // Constant column: −(r/ε0)·ln R from the midpoints w/8, 3w/8, …
    for (int s = 0; s < 4; ++s) {
        const double mx = (2 * s + 1) * w / 8;
        EXPECT_NEAR(b.JSA(s, 0), -(0.5 / kEps0Kernel) * std::log(std::hypot(mx - 20, h - 1)), 1e-3);
    }
    // nfm = 0: one point per circle, on its +y side.
    StripCircleBlocks z =
        BQplirk(rows({{0, w}}), rows({{h, h}}), vec({4}), yzr, vec({0}), vec({1}), 0);
    EXPECT_EQ(z.JSA.cols(), 1);
    EXPECT_NEAR(z.AJS(0, 0), logx2y2(20.5 - w / 8, 1 - h, 2) / (2 * kPi * kEps0Kernel), 1e-3);
}

TEST(BQplirk, VerticalStripSameEntriesAlongAxesOrTurned) {
    const MatrixXd yzr = rows({{3, 1, 0.4}, {-2, 0.5, 0.3}});
    const VectorXd td = vec({0.2, 0.1}), er = vec({2, 5});
    StripCircleBlocks alone =
        BQplirk(rows({{0, 0}}), rows({{0, 2}}), vec({6}), yzr, td, er, 3); // all vertical
    StripCircleBlocks mixed = BQplirk(rows({{0, 0}, {5, 7}}), rows({{0, 2}, {4, 4}}), vec({6, 3}),
                                      yzr, td, er, 3); // turned frame
    const double scale = alone.AJS.cwiseAbs().maxCoeff();
    EXPECT_LT((alone.AJS - mixed.AJS.leftCols(6)).cwiseAbs().maxCoeff(), 1e-12 * scale);
    EXPECT_LT((alone.DJS - mixed.DJS.leftCols(6)).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((alone.JSA - mixed.JSA.topRows(6)).cwiseAbs().maxCoeff(), 1e-12 * scale);
    // Insulation factors εr − 1: 1 for the first conductor, 4 for the second.
    StripCircleBlocks unit =
        BQplirk(rows({{0, 0}}), rows({{0, 2}}), vec({6}), yzr, td, vec({2, 2}), 3);
    EXPECT_TRUE(alone.DJS.topRows(7).isApprox(unit.DJS.topRows(7)));
    EXPECT_TRUE(alone.DJS.bottomRows(7).isApprox(4 * unit.DJS.bottomRows(7)));
    // Permittivity at or below 1 is no insulation here.
    StripCircleBlocks none =
        BQplirk(rows({{0, 0}}), rows({{0, 2}}), vec({6}), yzr, td, vec({1, 0.5}), 3);
    EXPECT_EQ(none.DJS.size(), 0);
}

// Closed forms in the shield use ε0 = 8.8541853e-12.
const double kTwoPiEps0 = 2 * kPi * kEps0Closed;

TEST(LjCtubmom, ClosedFormsForOneConductor) {
    const double R = 5, r = 1;
    Capacitances centred = ljCtubmom(R, 300, rows({{0, 0, r}}), vec({0}), vec({1}), 8, 1);
    EXPECT_NEAR(centred.c0t(0, 0), kTwoPiEps0 / std::log(R / r), 1e-22);
    EXPECT_EQ(centred.idiel, 0);
    Capacitances filled = ljCtubmom(R, 300, rows({{0, 0, r}}), vec({0}), vec({3}), 8, 2.25);
    EXPECT_NEAR(filled.ct(0, 0), 2.25 * kTwoPiEps0 / std::log(R / r), 1e-22);
    EXPECT_EQ(filled.idiel, 1);

    const double d = 2;
    Capacitances off = ljCtubmom(R, 300, rows({{d, -0.5, r}}), vec({0}), vec({1}), 8, 1);
    const double dd = d * d + 0.25;
    EXPECT_NEAR(off.c0t(0, 0), kTwoPiEps0 / std::acosh((R * R + r * r - dd) / (2 * R * r)), 1e-22);

    const double td = 1, er = 3;
    Capacitances coated = ljCtubmom(R, 300, rows({{0, 0, r}}), vec({td}), vec({er}), 8, 1.5);
    const double ci = er * kTwoPiEps0 / std::log((r + td) / r);
    const double cy = 1.5 * kTwoPiEps0 / std::log(R / (r + td));
    EXPECT_NEAR(coated.ct(0, 0), ci * cy / (ci + cy), 1e-22);
    EXPECT_NEAR(coated.c0t(0, 0), kTwoPiEps0 / std::log(R / r), 1e-22);
    EXPECT_EQ(coated.idiel, 1);
}

TEST(LjCtubmom, RefusesConductorOnTheWall) {
    EXPECT_THROW(ljCtubmom(5, 300, rows({{4, 0, 1}}), vec({0}), vec({1}), 8, 1),
                 matrix::ModuleError);
    EXPECT_THROW(ljCtubmom(5, 300, rows({{-3, -3, 1}}), vec({0}), vec({1}), 8, 1),
                 matrix::ModuleError);
    EXPECT_THROW(ljCtubmom(5, 300, MatrixXd(0, 3), VectorXd(0), VectorXd(0), 8, 1),
                 matrix::ModuleError);
}

TEST(LjCtubmom, MomentMethodMeetsTheClosedForms) {
    const double R = 5, r = 1;
    // Off-centre bare conductor; the wall polygon's error falls as Nj².
    const double arg = (R * R + r * r - 1) / (2 * R * r);
    const double want = 2 * kPi * kEps0Kernel / std::acosh(arg);
    Capacitances off = ljCtubmomMoment(R, 300, rows({{0.6, 0.8, r}}), vec({0}), vec({1}), 8, 1);
    EXPECT_LT(rel(off.c0t(0, 0), want), 1e-6);
    EXPECT_EQ(off.ct, off.c0t);
    Capacitances coarse = ljCtubmomMoment(R, 150, rows({{0.6, 0.8, r}}), vec({0}), vec({1}), 8, 1);
    EXPECT_GT(rel(coarse.c0t(0, 0), want), 3 * rel(off.c0t(0, 0), want));
    // Centred coated conductor: layer and filling in series, in air and in
    // a filling of its own.
    const double td = 1, er = 3;
    for (double epsir : {1.0, 2.5}) {
        Capacitances coated =
            ljCtubmomMoment(R, 300, rows({{0, 0, r}}), vec({td}), vec({er}), 8, epsir);
        const double ci = er * 2 * kPi * kEps0Kernel / std::log((r + td) / r);
        const double cy = epsir * 2 * kPi * kEps0Kernel / std::log(R / (r + td));
        EXPECT_LT(rel(coated.ct(0, 0), ci * cy / (ci + cy)), 1e-6) << epsir;
        EXPECT_LT(rel(coated.c0t(0, 0), 2 * kPi * kEps0Kernel / std::log(R / r)), 1e-6);
        EXPECT_EQ(coated.idiel, 1);
    }
}

// A lossy filling ε′(1 − j·tanδ): the admittance jω·ct of each conductor
// carries the filling's conductance.
TEST(LjCtubmom, LossyFillingMeetsTheLayeredCoax) {
    // Centred coated conductor, by the moment method: coating and lossy
    // filling in series, 1/ct = (ln(rd/r)/εi + ln(R/rd)/εf)/(2π·ε0), εf complex.
    const double R = 5, r = 1, td = 1, ei = 3;
    const std::complex<double> ef(2.2, -2.2 * 0.02);
    const LossyCapacitances c =
        ljCtubmomMoment(R, 300, rows({{0, 0, r}}), vec({td}), vec({ei}), 8, ef, kCoreKernels);
    const std::complex<double> want =
        2 * kPi * kEps0Closed / (std::log((r + td) / r) / ei + std::log(R / (r + td)) / ef);
    EXPECT_LT(std::abs(c.ct(0, 0) - want) / std::abs(want), 1e-6);
    EXPECT_LT(std::abs(c.ct(0, 0).imag() - want.imag()) / std::abs(want.imag()), 1e-5);
    EXPECT_EQ(c.idiel, 1);
}

TEST(LjCtubmom, LossyFillingContinuesTheRealOne) {
    // Two coated conductors off the centre and a bare one: a small loss tanδ
    // gives ct(ε′(1 − j·tanδ)) = ct(ε′) − j·tanδ·ε′·dct/dε′ to first order,
    // the derivative taken from the real filling by a central difference.
    const MatrixXd yzr = rows({{1.5, 0, 0.6}, {-1.5, 0.4, 0.5}, {0, -2.5, 0.4}});
    const VectorXd td = vec({0.3, 0.4, 0}), er = vec({2, 4, 1});
    const double e1 = 2.5, tand = 1e-4, h = 1e-3;
    const Capacitances lo = ljCtubmom(5, 120, yzr, td, er, 6, e1 * (1 - h), kCoreKernels);
    const Capacitances mid = ljCtubmom(5, 120, yzr, td, er, 6, e1, kCoreKernels);
    const Capacitances hi = ljCtubmom(5, 120, yzr, td, er, 6, e1 * (1 + h), kCoreKernels);
    const LossyCapacitances lossy =
        ljCtubmom(5, 120, yzr, td, er, 6, std::complex<double>(e1, -e1 * tand), kCoreKernels);
    const MatrixXd slope = (hi.ct - lo.ct) / (2 * h); // ε′·dct/dε′
    EXPECT_LT((lossy.ct.real() - mid.ct).norm() / mid.ct.norm(), 1e-7);
    EXPECT_LT((lossy.ct.imag() + tand * slope).norm() / (tand * slope.norm()), 1e-4);
    EXPECT_LT((lossy.c0t - mid.c0t).norm() / mid.c0t.norm(), 1e-12);
    EXPECT_EQ(lossy.ct, lossy.ct.transpose());
    // Without loss the complex kernel is the real one.
    const LossyCapacitances none =
        ljCtubmom(5, 120, yzr, td, er, 6, std::complex<double>(e1, 0), kCoreKernels);
    EXPECT_LT((none.ct.real() - mid.ct).norm() / mid.ct.norm(), 1e-13);
    EXPECT_EQ(none.ct.imag(), MatrixXd::Zero(3, 3));
}

TEST(LjCtubmom, HomogeneousFillingScalesEveryCapacitance) {
    // Bare conductors in a filling of 2.25, and conductors whose insulation
    // equals the filling: C = εr·C0 exactly, as in any homogeneous medium.
    const MatrixXd yzr = rows({{1.5, 0, 0.6}, {-1, 1.2, 0.4}});
    Capacitances bare = ljCtubmom(5, 120, yzr, vec({0, 0}), vec({1, 1}), 5, 2.25);
    EXPECT_EQ(bare.idiel, 2);
    EXPECT_LT((bare.ct - 2.25 * bare.c0t).norm() / bare.ct.norm(), 1e-6);
    Capacitances same = ljCtubmom(5, 120, yzr, vec({0.2, 0.3}), vec({2.25, 2.25}), 5, 2.25);
    EXPECT_EQ(same.idiel, 0);
    EXPECT_LT((same.ct - 2.25 * same.c0t).norm() / same.ct.norm(), 1e-12);
    EXPECT_LT((same.c0t - bare.c0t).norm() / bare.c0t.norm(), 1e-12);
}

TEST(LjCtubmom, TwoConductorsAreSymmetricWithVacuumMatchingFreeCharges) {
    const MatrixXd yzr = rows({{1.5, 0, 0.6}, {-1.5, 0, 0.6}});
    Capacitances c = ljCtubmom(5, 120, yzr, vec({0.3, 0.3}), vec({2, 4}), 6, 1);
    EXPECT_EQ(c.idiel, 2);
    EXPECT_EQ(c.ct, c.ct.transpose());
    // Mirror symmetry of the bare geometry.
    EXPECT_LT(rel(c.c0t(0, 0), c.c0t(1, 1)), 1e-9);
    // A coating raises each conductor's capacitance, the larger εr more.
    EXPECT_GT(c.ct(0, 0), c.c0t(0, 0));
    EXPECT_GT(c.ct(1, 1), c.ct(0, 0));
}

} // namespace
