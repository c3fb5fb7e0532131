// The whole cross-section solver against closed forms and textbook values.
#include "cable/kabelgeo2ber/kabelgeo2ber.h"

#include "cable/kabelgeo2ber/Kernels.h"
#include "cable/kabelgeo2ber/Moment.h"
#include "platform/matrix/Module.h"
#include "tests/cable/kabelgeo2ber/TestGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Eigen::MatrixXd;
using Eigen::VectorXd;
using namespace kabel;
using namespace kabeltest;

namespace {

const double kPi = M_PI;
const double kNoPlane = 1e8;
const MatrixXd kNone(0, 0);
// Closed forms take the path's permittivity.
const double kClosed = 2 * kPi * kEps0Closed;
const double kMoment = 2 * kPi * kEps0Kernel;

MatrixXd shield(double x, double y, double r, double wall, double jacket = 0, double fill = 1,
                double jacketEps = 1) {
    return rows({{x, y, r, wall, jacket, fill, 0, jacketEps}});
}

MatrixXd stackRows(const MatrixXd& a, const MatrixXd& b) {
    MatrixXd out(a.rows() + b.rows(), a.cols());
    out << a, b;
    return out;
}

TEST(Kabelgeo2ber, CoaxInAirAndFilled) {
    const double e = std::exp(1.0);
    const MatrixXd wire = rows({{0, 0, 1, 0, 1}});
    CableParameters air = kabelgeo2ber(shield(0, 0, e, 0.2), wire, kNone, kNoPlane);
    ASSERT_EQ(air.Ct.rows(), 1);
    EXPECT_NEAR(air.Ct(0, 0) * 1e12, 55.63, 5e-3);
    EXPECT_NEAR(air.Ct(0, 0), kClosed, 1e-22);
    EXPECT_NEAR(air.Lt(0, 0) * 1e6, 0.2, 1e-6);
    EXPECT_NEAR(air.Z(0, 0), 59.96, 5e-3);
    EXPECT_DOUBLE_EQ(air.v(0), kLightSpeed);

    CableParameters filled = kabelgeo2ber(shield(0, 0, e, 0.2, 0, 2.25), wire, kNone, kNoPlane);
    EXPECT_NEAR(filled.v(0), kLightSpeed / 1.5, 1e-6 * kLightSpeed);
    EXPECT_NEAR(filled.Z(0, 0), 39.97, 5e-3);
    EXPECT_NEAR(filled.Lt(0, 0), air.Lt(0, 0), 1e-15);
}

TEST(Kabelgeo2ber, TwoWireLinesInFreeSpace) {
    CableParameters line =
        kabelgeo2ber(kNone, rows({{0, 0, 0.5, 0, 1}, {5, 0, 0.5, 0, 1}}), kNone, kNoPlane);
    ASSERT_EQ(line.Ct.rows(), 1);
    EXPECT_NEAR(line.Ct(0, 0) * 1e12, 12.134, 1e-3);
    EXPECT_NEAR(line.Lt(0, 0) * 1e6, 0.91697, 1e-5);

    struct Case {
        double r1, r2, d, tol;
    };
    const Case cases[] = {{1, 2, 4, 1e-3}, {0.5, 0.5, 1.866815326443866, 1e-4}};
    for (const auto& c : cases) {
        CableParameters p =
            kabelgeo2ber(kNone, rows({{0, 0, c.r1, 0, 1}, {c.d, 0, c.r2, 0, 1}}), kNone, kNoPlane);
        const double arg = (c.d * c.d - c.r1 * c.r1 - c.r2 * c.r2) / (2 * c.r1 * c.r2);
        EXPECT_LT(rel(p.Ct(0, 0), kMoment / std::acosh(arg)), c.tol) << c.r1 << " " << c.r2;
    }
    EXPECT_NEAR(kMoment / std::acosh(2.75) * 1e12, 33.31, 5e-3);
}

TEST(Kabelgeo2ber, WireOverGround) {
    const double yjpl = -2; // heights count from the plane
    CableParameters bare = kabelgeo2ber(kNone, rows({{0, 8, 1, 0, 1}}), kNone, yjpl);
    EXPECT_NEAR(bare.Ct(0, 0) * 1e12, 18.586, 1e-3);
    EXPECT_NEAR(bare.Lt(0, 0) * 1e6, 0.59864, 1e-5);
    EXPECT_DOUBLE_EQ(bare.Ct(0, 0), kClosed / std::acosh(10.0));
    EXPECT_DOUBLE_EQ(bare.Z(0, 0), 376.730367 * std::acosh(10.0) / (2 * kPi));
    EXPECT_EQ(bare.Cdel, bare.Ct);
    EXPECT_EQ(bare.Zdel, bare.Z);
    // Insulation of εr 1, or of no thickness, keeps the closed form.
    for (const MatrixXd& w : {rows({{0, 8, 1, 0.5, 1}}), rows({{0, 8, 1, 0, 4}})})
        EXPECT_EQ(kabelgeo2ber(kNone, w, kNone, yjpl).Ct, bare.Ct);
    // Coated: moment method, the same inductance.
    CableParameters coated = kabelgeo2ber(kNone, rows({{0, 8, 1, 0.5, 3}}), kNone, yjpl);
    EXPECT_LT(rel(coated.Lt(0, 0), bare.Lt(0, 0)), 1e-6);
    EXPECT_GT(coated.Ct(0, 0), bare.Ct(0, 0));
    EXPECT_LT(coated.v(0), kLightSpeed);
}

TEST(Kabelgeo2ber, PlaneLimitAndWiresOnIt) {
    // 1e8 means no plane, just below it a plane.
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 1e8 + 10, 1, 0, 1}}), kNone, 1e8),
                 matrix::ModuleError);
    CableParameters high =
        kabelgeo2ber(kNone, rows({{0, 99999999.9 + 10, 1, 0, 1}}), kNone, 99999999.9);
    EXPECT_LT(rel(high.Ct(0, 0), kClosed / std::acosh(10.0)), 1e-7);
    for (double h : {1.0, 0.3})
        EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, h, 1, 0, 1}}), kNone, 0), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 1, 1, 0.2, 3}, {5, 3, 1, 0, 1}}), kNone, 0),
                 matrix::ModuleError);
}

TEST(Kabelgeo2ber, PaulsRibbonCable) {
    // Paul, Analysis of Multiconductor Transmission Lines: three wires of
    // 0.1905 mm radius in 0.254 mm of εr 3.5 at 1.27 mm pitch, an outer wire
    // as the reference.
    const MatrixXd wires = rows(
        {{0, 0, 0.1905, 0.254, 3.5}, {1.27, 0, 0.1905, 0.254, 3.5}, {2.54, 0, 0.1905, 0.254, 3.5}});
    MatrixXd L(2, 2), C(2, 2);
    L << 0.7485, 0.5077, 0.5077, 1.0154;
    C << 37.432, -18.716, -18.716, 24.982;
    auto solve = [&](int nfm) {
        Kabelgeo2berOptions o;
        o.nfm = nfm;
        return kabelgeo2ber(kNone, wires, kNone, kNoPlane, 0, 1, 1, o);
    };
    CableParameters p = solve(6);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_LT(rel(p.Lt(i, j) * 1e6, L(i, j)), 0.01) << i << j;
            EXPECT_LT(rel(p.Ct(i, j) * 1e12, C(i, j)), 0.01) << i << j;
        }
    // Modes: fastest first, all slower than light.
    EXPECT_GE(p.v(0), p.v(1));
    EXPECT_LT(p.v(0), kLightSpeed);
    // Converging as the number of harmonics rises.
    const MatrixXd c2 = solve(2).Ct, c4 = solve(4).Ct, c8 = solve(8).Ct;
    EXPECT_GT((c4 - c2).norm(), (p.Ct - c4).norm());
    EXPECT_GT((p.Ct - c4).norm(), (c8 - p.Ct).norm());
}

TEST(Kabelgeo2ber, WithoutDielectricCtLtIsTheLightSpeedIdentity) {
    const MatrixXd skrm = stackRows(shield(0, 10, 4, 0.3), shield(12, 6, 3, 0.2));
    const MatrixXd cled =
        rows({{-1.5, 10, 0.8, 0, 1}, {1.5, 10.5, 0.6, 0, 1}, {12, 6, 1, 0, 1}, {6, 3, 0.5, 0, 1}});
    const MatrixXd plan = rows({{-4, 4, 2, 2, 1}, {0, 0, 2, 5, 1}, {16, 18, 2, 2, -1}});
    Kabelgeo2berOptions o;
    o.Nj = 90;
    o.stripSegments = 80;
    CableParameters p = kabelgeo2ber(skrm, cled, plan, 0, 0, 1, 1, o);
    const Eigen::Index n = p.Ct.rows();
    ASSERT_EQ(n, 2 + 2 + 1 + 2 + 1);
    const MatrixXd I = p.Ct * p.Lt / kInvLightSpeed2;
    EXPECT_LT((I - MatrixXd::Identity(n, n)).cwiseAbs().maxCoeff(), 1e-9);
    for (Eigen::Index i = 0; i < n; ++i)
        EXPECT_NEAR(p.v(i), kLightSpeed, 1e-6 * kLightSpeed);
    EXPECT_LT((p.Ct - p.Ct.transpose()).norm(), 1e-12 * p.Ct.norm());
}

TEST(Kabelgeo2ber, CoaxOverPlaneHangsTheInnerOnTheShield) {
    const double e = std::exp(1.0), h = 20, outer = e + 0.3;
    CableParameters p = kabelgeo2ber(shield(0, h, e, 0.3), rows({{0, h, 1, 0, 1}}), kNone, 0);
    ASSERT_EQ(p.Ct.rows(), 2);
    const double Ci = kClosed; // ln(b/a) = 1
    const double Co = kClosed / std::acosh(h / outer);
    MatrixXd want(2, 2);
    want << Co + Ci, -Ci, -Ci, Ci;
    EXPECT_LT((p.Ct - want).cwiseAbs().maxCoeff(), 1e-6 * Ci);
    // Partial form: the shield's capacitance to the plane and the coax's own.
    EXPECT_LT(rel(p.Cdel(0, 0), Co), 1e-6);
    EXPECT_LT(rel(p.Cdel(0, 1), Ci), 1e-9);
    EXPECT_NEAR(p.Cdel(1, 1), 0, 1e-6 * Ci);
}

TEST(Kabelgeo2ber, TriaxBetweenTheShields) {
    const double a1 = 6, a2 = 4, t2 = 0.5, r = 1;
    const MatrixXd skrm = stackRows(shield(0, 0, a1, 0.4), shield(0, 0, a2, t2));
    CableParameters p = kabelgeo2ber(skrm, rows({{0, 0, r, 0, 1}}), kNone, kNoPlane);
    ASSERT_EQ(p.Ct.rows(), 2); // inner shield, wire; the outer shield is the reference
    EXPECT_LT(rel(p.Cdel(0, 0), kClosed / std::log(a1 / (a2 + t2))), 1e-12);
    EXPECT_LT(rel(p.Cdel(0, 1), kClosed / std::log(a2 / r)), 1e-12);
    // Listed the other way round the nesting is the same.
    CableParameters q =
        kabelgeo2ber(stackRows(skrm.row(1), skrm.row(0)), rows({{0, 0, r, 0, 1}}), kNone, kNoPlane);
    EXPECT_TRUE(q.Ct.isApprox(p.Ct, 1e-12));
}

TEST(Kabelgeo2ber, WireInTwoNestedShieldsBelongsToTheInner) {
    const MatrixXd skrm = stackRows(shield(0, 10, 6, 0.4), shield(0, 10, 3, 0.3));
    CableParameters p = kabelgeo2ber(skrm, rows({{0.5, 10, 1, 0, 1}}), kNone, 0);
    ASSERT_EQ(p.Ct.rows(), 3); // outer shield, inner shield, wire
    EXPECT_EQ(p.Ct(0, 2), 0);
    EXPECT_LT(p.Ct(1, 2), 0);
}

TEST(Kabelgeo2ber, SideBySideShieldsEachHoldTheirOwnWire) {
    const MatrixXd skrm = stackRows(shield(0, 10, 3, 0.3), shield(10, 10, 3, 0.3));
    const MatrixXd cled = rows({{10, 10, 1, 0, 1}, {0.5, 10, 1, 0, 1}});
    CableParameters p = kabelgeo2ber(skrm, cled, kNone, 0);
    ASSERT_EQ(p.Ct.rows(), 4); // shield 1, shield 2, wire in 1, wire in 2
    EXPECT_LT(p.Ct(2, 0), 0);
    EXPECT_EQ(p.Ct(2, 1), 0);
    EXPECT_EQ(p.Ct(2, 3), 0);
    EXPECT_LT(p.Ct(3, 1), 0);
    EXPECT_EQ(p.Ct(3, 0), 0);
    // The centred wire of shield 2 has the coaxial capacitance.
    EXPECT_LT(rel(p.Cdel(1, 3), kClosed / std::log(3.0)), 1e-12);
    // No coupling between the wires: an infinite (or, after rounding, vast)
    // partial impedance.
    EXPECT_GT(std::abs(p.Zdel(2, 3)), 1e9 * std::abs(p.Zdel(2, 0)));
}

TEST(Kabelgeo2ber, EmptyShieldIsAConductorWithNoInterior) {
    // Two bare round objects over the plane, one of them an empty shield.
    CableParameters p = kabelgeo2ber(shield(0, 10, 2, 0.5), rows({{8, 10, 1, 0, 1}}), kNone, 0);
    ASSERT_EQ(p.Ct.rows(), 2);
    const Capacitances same =
        CEcirkmom(-1, rows({{0, 10, 2.5}, {8, 10, 1}}), vec({0, 0}), vec({1, 1}), 6,
                  MatrixXd::Zero(1, 2), MatrixXd::Zero(1, 2), VectorXd::Zero(1));
    EXPECT_TRUE(p.Ct.isApprox(same.ct, 1e-14));
}

TEST(Kabelgeo2ber, StripGroupsAndSingles) {
    Kabelgeo2berOptions o;
    o.stripSegments = 60;
    // Two groups of two strips over the plane; group 0 is left out.
    const MatrixXd plan = rows(
        {{0, 2, 1, 1, 1}, {0, 2, 2, 2, 1}, {5, 7, 1, 1, 2}, {5, 7, 2, 2, 2}, {20, 22, 1, 1, 0}});
    CableParameters p = kabelgeo2ber(kNone, kNone, plan, 0, 0, 1, 1, o);
    ASSERT_EQ(p.Ct.rows(), 2);
    EXPECT_LT(rel(p.Ct(0, 0), p.Ct(1, 1)), 1e-9); // mirror images
    // Group −1: each strip a conductor of its own.
    CableParameters singles =
        kabelgeo2ber(kNone, kNone, rows({{0, 2, 1, 1, -1}, {0, 2, 2, 2, -1}}), 0, 0, 1, 1, o);
    ASSERT_EQ(singles.Ct.rows(), 2);
    // Shields with no round conductor are ignored: only the strips count.
    CableParameters withShield = kabelgeo2ber(shield(50, 50, 3, 0.2), kNone, plan, 0, 0, 1, 1, o);
    EXPECT_TRUE(withShield.Ct.isApprox(p.Ct, 1e-14));
}

TEST(Kabelgeo2ber, StripGroupHoldingTheReferenceWithoutPlane) {
    // No plane: the first strip is the reference, and its group with it.
    const MatrixXd plan = rows({{0, 2, 0, 0, 1}, {0, 2, 1, 1, 1}, {4, 6, 0, 0, -1}});
    CableParameters p = kabelgeo2ber(kNone, kNone, plan, kNoPlane);
    ASSERT_EQ(p.Ct.rows(), 1);
    // The same from the zero-charge matrix of all three strips.
    const Capacitances all = CEcirkmom(
        0, MatrixXd(0, 3), VectorXd(0), VectorXd(0), 0, plan.leftCols(2), plan.middleCols(2, 2),
        vec({std::round(2 / 6.0 * 300) + 2, std::round(2 / 6.0 * 300) + 2,
             std::round(2 / 6.0 * 300) + 2}));
    const MatrixXd joined = Creduce({1, 2}, all.ct);
    EXPECT_LT(rel(p.Ct(0, 0), joined(1, 1)), 1e-9);
}

double stripConductorC(const MatrixXd& plan) {
    Kabelgeo2berOptions o;
    o.stripSegments = 80;
    return kabelgeo2ber(kNone, kNone, plan, -5, 0, 1, 1, o).Ct(0, 0);
}

TEST(Kabelgeo2ber, CrossingStripsFormOneConductorWhateverTheirOrder) {
    struct Case {
        const char* name;
        MatrixXd plan;
        double tol; // the pieces of a cut strip share the segment budget
    };
    MatrixXd comb(13, 5);
    comb.row(0) << 0, 13, 1, 1, 4;
    for (int t = 1; t <= 12; ++t)
        comb.row(t) << t, t, 0, 3, 4;
    const Case cases[] = {
        {"cross", rows({{0, 4, 2, 2, 1}, {2, 2, 0, 4, 1}}), 1e-4},
        {"L", rows({{0, 4, 0, 0, 1}, {4, 4, 0, 3, 1}}), 1e-5},
        {"T", rows({{0, 4, 3, 3, 1}, {2, 2, 0, 3, 1}}), 2e-4},
        {"comb", comb, 5e-3},
    };
    for (const auto& c : cases) {
        const double forward = stripConductorC(c.plan);
        const double backward = stripConductorC(c.plan.colwise().reverse());
        EXPECT_GT(forward, 0) << c.name;
        EXPECT_LT(rel(backward, forward), c.tol) << c.name;
    }
}

TEST(Kabelgeo2ber, BadCrossSectionsAreClearErrors) {
    // A single wire with nothing to return through.
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 0, 1, 0, 1}}), kNone, kNoPlane),
                 matrix::ModuleError);
    // Coincident wires: a singular system, never a result of NaN.
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 5, 1, 0, 1}, {0, 5, 1, 0, 1}}), kNone, 0),
                 matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, kNone, kNone, 0), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 5, 1, 0}}), kNone, 0), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, 5, -1, 0, 1}}), kNone, 0), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, rows({{0, NAN, 1, 0, 1}}), kNone, 0), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2ber(kNone, kNone, rows({{1, 1, 2, 2, -1}}), 0), matrix::ModuleError);
}

TEST(Kabelgeo2ber, InsulatedWiresInAShieldOverThePlane) {
    Kabelgeo2berOptions o;
    o.Nj = 120;
    o.nfmShield = 5;
    const MatrixXd cled =
        rows({{-1.5, 10, 0.5, 0.3, 3}, {1.5, 10, 0.5, 0.3, 3}, {0, 11.5, 0.5, 0.3, 3}});
    CableParameters p =
        kabelgeo2ber(shield(0, 10, 4, 0.3, 0.5, 1, 2.5), cled, kNone, 0, 0, 1, 1, o);
    ASSERT_EQ(p.Ct.rows(), 4);
    std::vector<double> v(p.v.data(), p.v.data() + 4);
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    for (double x : v)
        EXPECT_LE(x, kLightSpeed);
    // Lossless line: Z·Y = Z·(jωC)·… real and symmetric up to rounding.
    EXPECT_LT((p.Z - p.Z.transpose()).norm(), 1e-6 * p.Z.norm());
}

} // namespace
