// Coefficient blocks of circles and strips and the outer-region solver,
// against closed forms of two-dimensional electrostatics.
#include "cable/kabelgeo2ber/Moment.h"

#include "platform/matrix/Module.h"
#include "tests/cable/kabelgeo2ber/TestGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using Eigen::MatrixXd;
using Eigen::VectorXd;
using namespace kabel;
using namespace kabeltest;

namespace {

const double kPi = M_PI;
const MatrixXd kNoStrips = MatrixXd::Zero(1, 2);
const VectorXd kNoSegments = VectorXd::Zero(1);

TEST(BDQband, SingleSegmentAndToeplitzStrip) {
    const double kappa = 1 / (2 * kPi * kEps0Kernel);
    StripBlock one = BDQband(rows({{0, 3}}), rows({{1, 1}}), vec({1}));
    EXPECT_NEAR(one.AA(0, 0) / kappa, 3 * (1 - std::log(1.5)), 1e-13);

    StripBlock four = BDQband(rows({{0, 4}}), rows({{2, 2}}), vec({4}));
    EXPECT_DOUBLE_EQ(four.a(0), 1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double want = i == j ? 1 + std::log(2.0) : logx2y2(std::abs(i - j), 0, 1);
            EXPECT_NEAR(four.AA(i, j) / kappa, want, 1e-13);
        }
}

TEST(BDQband, ReversedHorizontalStripFlipsItsColumns) {
    StripBlock fwd = BDQband(rows({{0, 4}, {0, 4}}), rows({{0, 0}, {1, 1}}), vec({4, 2}));
    StripBlock rev = BDQband(rows({{4, 0}, {0, 4}}), rows({{0, 0}, {1, 1}}), vec({4, 2}));
    EXPECT_DOUBLE_EQ(rev.a(0), -1);
    // Strip 1 reversed: its segments run backwards and its columns change sign.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(rev.AA(i, j), -fwd.AA(3 - i, 3 - j), 1e-6 * std::abs(fwd.AA(0, 0)));
    EXPECT_NEAR(rev.AA(4, 0), -fwd.AA(4, 3), 1e-6 * std::abs(fwd.AA(0, 0)));
}

TEST(BQcirk, SelfAndMutualEntriesWithoutHarmonics) {
    // nfm = 0: one point on the +y side of each circle, on its own surface.
    const MatrixXd yzr = rows({{0, 0, 1}, {4, 0, 2}});
    CircleBlocks b = BQcirk(yzr, vec({0, 0}), vec({1, 1}), 0);
    const double eps = kEps0Kernel;
    EXPECT_NEAR(b.AA(0, 0), -(1 / eps) * std::log(1.0), 1e-3);
    EXPECT_NEAR(b.AA(1, 1), -(2 / eps) * std::log(2.0), 1e-3);
    // Circle 1's point (1, 0) seen from circle 2's centre: distance 3.
    EXPECT_NEAR(b.AA(0, 1), -(2 / eps) * std::log(3.0), 1e-3);
    // Circle 2's point (6, 0) seen from circle 1: distance 6.
    EXPECT_NEAR(b.AA(1, 0), -(1 / eps) * std::log(6.0), 1e-3);
    EXPECT_EQ(b.AD.size(), 0);
    EXPECT_EQ(b.DD.size(), 0);
}

TEST(BQcirk, MediumScalesPotentialsNotFluxes) {
    const MatrixXd yzr = rows({{0, 0, 1}, {5, 1, 0.5}});
    const VectorXd td = vec({0.4, 0.2}), er = vec({3, 2});
    CircleBlocks one = BQcirk(yzr, td, er, 2);
    CircleBlocks four = BQcirk(yzr, td, er, 2, 4.0);
    EXPECT_TRUE((four.AA * 4).isApprox(one.AA));
    EXPECT_TRUE((four.AD * 4).isApprox(one.AD));
    EXPECT_EQ(four.DA, one.DA);
    EXPECT_EQ(four.DD, one.DD);
}

TEST(BQcirk, InsulationSelfFluxTerms) {
    CircleBlocks b = BQcirk(rows({{0, 0, 1}}), vec({0.5}), vec({4}), 2);
    const int nf = 5;
    for (int k = 0; k < nf; ++k) {
        const double phi = 2 * kPi * k / nf;
        EXPECT_EQ(b.DD(k, 0), -1);
        EXPECT_NEAR(b.DD(k, 1), -2.5 * std::cos(phi), 1e-14);
        EXPECT_NEAR(b.DD(k, 2), -2.5 * std::cos(2 * phi), 1e-14);
        EXPECT_NEAR(b.DD(k, 3), -2.5 * std::sin(phi), 1e-14);
        // The conductor's own ring seen from the insulation surface.
        EXPECT_NEAR(b.DA(k, 0), 3 * (1 / 1.5), 1e-14);
    }
}

TEST(BQcirk, RefusesTablesWithoutThreeColumns) {
    for (const MatrixXd& bad :
         {MatrixXd(MatrixXd::Zero(1, 2)), MatrixXd(MatrixXd::Zero(1, 4)), MatrixXd(0, 0)}) {
        try {
            BQcirk(bad, VectorXd::Zero(bad.rows()), VectorXd::Ones(bad.rows()), 1);
            FAIL();
        } catch (const matrix::ModuleError& e) {
            EXPECT_STREQ(e.what(), "indata ska bestå av tre kolumner med y, z och rw");
        }
    }
}

// Two-dimensional closed forms, all with the kernels' permittivity.
const double kTwoPiEps = 2 * kPi * kEps0Kernel;

TEST(CEcirkmom, BareWireOverPlaneIsClosedForm) {
    Capacitances c =
        CEcirkmom(-1, rows({{0, 10, 1}}), vec({0}), vec({1}), 6, kNoStrips, kNoStrips, kNoSegments);
    EXPECT_NEAR(c.ct(0, 0), 2 * kPi * kEps0Closed / std::acosh(10.0), 1e-20);
    EXPECT_NEAR(c.ct(0, 0) * 1e12, 18.586, 5e-4);
    EXPECT_EQ(c.c0t, c.ct);
    EXPECT_EQ(c.idiel, 0);
}

TEST(CEcirkmom, RefusesWireTouchingThePlane) {
    for (double h : {1.0, 0.5, -3.0})
        EXPECT_THROW(CEcirkmom(-1, rows({{0, h, 1}}), vec({0}), vec({1}), 6, kNoStrips, kNoStrips,
                               kNoSegments),
                     matrix::ModuleError);
    EXPECT_THROW(CEcirkmom(-1, rows({{0, 1, 1}}), vec({0.2}), vec({3}), 6, kNoStrips, kNoStrips,
                           kNoSegments),
                 matrix::ModuleError);
}

TEST(CEcirkmom, CoatedWireOverPlaneKeepsVacuumCapacitance) {
    Capacitances c = CEcirkmom(-1, rows({{0, 10, 1}}), vec({0.5}), vec({3}), 6, kNoStrips,
                               kNoStrips, kNoSegments);
    EXPECT_LT(rel(c.c0t(0, 0), kTwoPiEps / std::acosh(10.0)), 1e-7);
    EXPECT_EQ(c.idiel, 2);
    // Coaxial layer in series with the wire-over-plane from the coating's surface.
    const double layer = 3 * kTwoPiEps / std::log(1.5);
    const double outside = kTwoPiEps / std::acosh(10 / 1.5);
    EXPECT_LT(rel(c.ct(0, 0), layer * outside / (layer + outside)), 2e-3);
}

struct TwoWireCase {
    double r1, r2, d;
};

TEST(CEcirkmom, TwoWiresInFreeSpace) {
    const TwoWireCase cases[] = {
        {0.5, 0.5, 5},                 // two-wire line 12.134 pF/m
        {1, 2, 4},                     // unequal radii, acosh(2.75)
        {0.5, 0.5, 1.866815326443866}, // logarithmic capacity of one length unit
        {0.5e-3, 0.5e-3, 5e-3},        // metres
    };
    for (const auto& c : cases) {
        const double arg = (c.d * c.d - c.r1 * c.r1 - c.r2 * c.r2) / (2 * c.r1 * c.r2);
        const double want = kTwoPiEps / std::acosh(arg);
        Capacitances got = CEcirkmom(1, rows({{0, 0, c.r1}, {c.d, 0, c.r2}}), vec({0, 0}),
                                     vec({1, 1}), 6, kNoStrips, kNoStrips, kNoSegments);
        ASSERT_EQ(got.ct.rows(), 1);
        const double tol = c.r1 == c.r2 ? 1e-4 : 1e-3;
        EXPECT_LT(rel(got.ct(0, 0), want), tol) << c.r1 << " " << c.r2 << " " << c.d;
    }
    Capacitances line = CEcirkmom(1, rows({{0, 0, 0.5}, {5, 0, 0.5}}), vec({0, 0}), vec({1, 1}), 6,
                                  kNoStrips, kNoStrips, kNoSegments);
    EXPECT_NEAR(line.ct(0, 0) * 1e12, 12.134, 1e-3);
}

TEST(CEcirkmom, ReferenceNamingNoConductorKeepsZeroChargeMatrix) {
    Capacitances c = CEcirkmom(0, rows({{0, 0, 1}, {5, 0, 1}, {2, 4, 0.5}}), vec({0, 0, 0}),
                               vec({1, 1, 1}), 4, kNoStrips, kNoStrips, kNoSegments);
    ASSERT_EQ(c.ct.rows(), 3);
    EXPECT_LT(c.ct.rowwise().sum().cwiseAbs().maxCoeff(), 1e-6 * c.ct(0, 0));
}

TEST(CEcirkmom, NarrowStripActsAsWireOfQuarterWidth) {
    // A strip of width w has the logarithmic capacity of a wire of radius w/4.
    const double h = 50, w = 1;
    Capacitances overPlane = CEcirkmom(-1, MatrixXd(0, 3), VectorXd(0), VectorXd(0), 6,
                                       rows({{-w / 2, w / 2}}), rows({{h, h}}), vec({200}));
    EXPECT_LT(rel(overPlane.ct(0, 0), kTwoPiEps / std::acosh(h / (w / 4))), 1e-3);

    // Strip and wire in free space: two wires of radii w/4 and r.
    const double r = 1, d = 50;
    Capacitances pair = CEcirkmom(1, rows({{d, 0, r}}), vec({0}), vec({1}), 6,
                                  rows({{-w / 2, w / 2}}), rows({{0, 0}}), vec({100}));
    const double arg = (d * d - r * r - w * w / 16) / (2 * r * w / 4);
    EXPECT_LT(rel(pair.ct(0, 0), kTwoPiEps / std::acosh(arg)), 1e-3);
}

TEST(CEcirkmom, VerticalStripIsTheSameConductorEitherWayAndTurned) {
    // Coated wire beside a vertical strip, strip given upwards, downwards,
    // and the whole picture mirrored in the diagonal (a horizontal strip).
    const MatrixXd wire = rows({{3, 0.5, 0.3}});
    const VectorXd td = vec({0.2}), er = vec({4});
    Capacitances up = CEcirkmom(1, wire, td, er, 6, rows({{0, 0}}), rows({{0, 1}}), vec({60}));
    Capacitances down = CEcirkmom(1, wire, td, er, 6, rows({{0, 0}}), rows({{1, 0}}), vec({60}));
    Capacitances turned =
        CEcirkmom(1, rows({{0.5, 3, 0.3}}), td, er, 6, rows({{0, 1}}), rows({{0, 0}}), vec({60}));
    EXPECT_LT(rel(down.ct(0, 0), up.ct(0, 0)), 1e-9);
    EXPECT_LT(rel(turned.ct(0, 0), up.ct(0, 0)), 1e-9);
    EXPECT_LT(rel(down.c0t(0, 0), up.c0t(0, 0)), 1e-9);
    // Over a plane the image of an upward strip runs downwards.
    const MatrixXd high = rows({{3, 2.5, 0.3}});
    Capacitances p1 = CEcirkmom(-1, high, td, er, 6, rows({{0, 0}}), rows({{2, 3}}), vec({40}));
    Capacitances p2 = CEcirkmom(-1, high, td, er, 6, rows({{0, 0}}), rows({{3, 2}}), vec({40}));
    Capacitances p3 = CEcirkmom(-1, high, td, er, 6, rows({{0, 1e-9}}), rows({{2, 3}}), vec({40}));
    EXPECT_LT((p1.ct - p2.ct).norm() / p1.ct.norm(), 1e-9);
    EXPECT_LT((p1.ct - p3.ct).norm() / p1.ct.norm(), 1e-6);
}

TEST(CEcirkmom, PlaneStripsAndCircleOrderAndCoatingCount) {
    Capacitances c = CEcirkmom(-1, rows({{0, 5, 0.5}}), vec({0}), vec({1}), 6,
                               rows({{-3, -1}, {1, 3}}), rows({{2, 2}, {2, 2}}), vec({20, 20}));
    ASSERT_EQ(c.ct.rows(), 3);
    // Mirror-symmetric strips: equal self terms and equal coupling to the wire.
    EXPECT_LT(rel(c.ct(0, 0), c.ct(1, 1)), 1e-9);
    EXPECT_LT(rel(c.ct(0, 2), c.ct(1, 2)), 1e-9);
    EXPECT_GT(c.ct(2, 2), 0);
    EXPECT_LT(c.ct(0, 1), 0);

    Capacitances two = CEcirkmom(-1, rows({{0, 5, 0.5}, {3, 5, 0.5}}), vec({0.2, 0.2}), vec({3, 3}),
                                 4, kNoStrips, kNoStrips, kNoSegments);
    EXPECT_EQ(two.idiel, 4);
    // A coating of zero thickness is bare.
    Capacitances thin = CEcirkmom(-1, rows({{0, 5, 0.5}, {3, 5, 0.5}}), vec({0, 0}), vec({3, 3}), 4,
                                  kNoStrips, kNoStrips, kNoSegments);
    EXPECT_EQ(thin.idiel, 0);
    EXPECT_EQ(thin.ct, thin.c0t);
    // A zero among the segment counts leaves every strip out.
    Capacitances none = CEcirkmom(-1, rows({{0, 5, 0.5}, {3, 5, 0.5}}), vec({0, 0}), vec({1, 1}), 4,
                                  rows({{-3, -1}, {1, 3}}), rows({{2, 2}, {2, 2}}), vec({20, 0}));
    EXPECT_EQ(none.ct.rows(), 2);
}

TEST(CEcirkmom, PlaneActsAsImagesAtOppositePotential) {
    // The same system in free space with the images drawn in: conductor
    // i at 1 V and its image at −1 V.
    const MatrixXd yzr = rows({{0, 5, 0.5}, {3, 4, 0.4}});
    const VectorXd td = vec({0.2, 0}), er = vec({3, 1});
    const MatrixXd x = rows({{-4, -2}}), y = rows({{1, 2}});
    Capacitances plane = CEcirkmom(-1, yzr, td, er, 4, x, y, vec({30}));
    const MatrixXd yzr2 = rows({{0, 5, 0.5}, {3, 4, 0.4}, {0, -5, 0.5}, {3, -4, 0.4}});
    Capacitances free =
        CEcirkmom(0, yzr2, vec({0.2, 0, 0.2, 0}), vec({3, 1, 3, 1}), 4, rows({{-4, -2}, {-4, -2}}),
                  rows({{1, 2}, {-1, -2}}), vec({30, 30}));
    // Conductor order: strip, image strip, wire 1, wire 2, their images.
    const int given[] = {0, 2, 3}, image[] = {1, 4, 5};
    for (const auto* pair : {&plane.ct, &plane.c0t}) {
        const MatrixXd& full = pair == &plane.ct ? free.ct : free.c0t;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR((*pair)(i, j), full(given[i], given[j]) - full(given[i], image[j]),
                            1e-8 * std::abs((*pair)(i, i)));
    }
    EXPECT_EQ(plane.idiel, free.idiel);
}

TEST(CEcirkmom, OverlappingWiresAreASingularSystem) {
    EXPECT_THROW(CEcirkmom(1, rows({{0, 0, 1}, {0, 0, 1}}), vec({0, 0}), vec({1, 1}), 3, kNoStrips,
                           kNoStrips, kNoSegments),
                 matrix::ModuleError);
}

} // namespace
