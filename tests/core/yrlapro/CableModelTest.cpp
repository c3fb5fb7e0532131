// Geometry-defined cables: the definition record from the rows, the
// per-metre matrices against closed forms and the cable parameter solver,
// and the modal data of the frequency and time domain.
#include "cable/kabelgeo2ber/kabelgeo2ber.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace yrlapro {
namespace {

constexpr double kPi = std::numbers::pi;
const double kTwoPiEps0 = 2 * kPi * kEps0Core;

tK Define(const std::vector<std::string>& rows) {
    std::vector<std::string> files;
    return laskabel(rows, files);
}

double RelDiff(const Eigen::MatrixXcd& a, const Eigen::MatrixXcd& b) {
    return (a - b).norm() / b.norm();
}

// ---- The definition record ----

TEST(CableDefinition, ReferencePlaneCases) {
    struct Case {
        const char* plane;
        int refL, Pjpl;
        double eps, shift;
    };
    for (const Case& c :
         {Case{"4 2 10 0.5 Ground", -1, 0, 4, 0.5}, Case{"4 2 1e8 0.5 Ground", -1, 1, 1, 0.5},
          Case{"4 2 99999999 0.5 Ground", -1, 0, 4, 0.5}, Case{"4 2 10 1e8 Ground", 1, 1, 1, 0}}) {
        const tK k = Define({c.plane, "0 0 0 1", "0.1 1 0.001 0 1 1 5.8e7 C1"});
        EXPECT_EQ(k.refL, c.refL) << c.plane;
        EXPECT_EQ(k.Pjpl, c.Pjpl) << c.plane;
        EXPECT_EQ(*k.kpar.epsGround, c.eps) << c.plane;
        EXPECT_EQ(*k.kpar.muGround, 2) << c.plane;
        EXPECT_DOUBLE_EQ(*k.kpar.sigmaGround * kEps0Core, lasradNum(c.plane)[2]) << c.plane;
        EXPECT_DOUBLE_EQ(k.cled(0, 1), 1 - c.shift) << c.plane;
        EXPECT_EQ(k.N.size(), 1);
        EXPECT_EQ(k.N(0), 0);
        EXPECT_TRUE(k.cnr.empty());
        EXPECT_EQ(k.psig.rows(), 0);
    }
}

TEST(CableDefinition, ShieldRowsAndTheirFiles) {
    std::vector<std::string> files = {"a.dat", "b.dat"};
    const tK k = laskabel({"1 1 1e9 0 G", "0 0 4 1", "0 1 0.004 0.0003 0.001 2.2 0.1 3 1 1e9 1 Hom",
                           "0 1 0.003 0 0 1 0 1 1 1e9 2 0.0001 30 16 8 Braid",
                           "0 1 0.002 0.0002 0 1 0 1 1 1e9 3 File1", "zt one.mat",
                           "0 1 0.001 0.0002 0 1 0 1 1 2e7 3 File2", "zt two.dat",
                           "0 1 0.0005 0 1 1 1e9 C1"},
                          files);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[2], "zt one.mat");
    EXPECT_EQ(files[3], "zt two.dat");
    ASSERT_EQ(k.skrm.rows(), 4);
    // Homogeneous: σ kept, wall in column 9, fill ε′ − jε″.
    EXPECT_EQ(k.skrm(0, 7), cd(1e9));
    EXPECT_EQ(k.skrm(0, 8), cd(0.0003));
    EXPECT_EQ(k.skrm(0, 4), cd(2.2, -0.1));
    EXPECT_EQ(k.skrm(0, 3), cd(0.001));
    EXPECT_EQ(k.skrm(0, 11), cd(0));
    // Braid: σ 5.8e7, 2·d, angle, carriers, wires per carrier.
    EXPECT_EQ(k.skrm(1, 7), cd(5.8e7));
    EXPECT_EQ(k.skrm(1, 8), cd(0.0002));
    EXPECT_EQ(k.skrm(1, 9), cd(30));
    EXPECT_EQ(k.skrm(1, 10), cd(16));
    EXPECT_EQ(k.skrm(1, 11), cd(8));
    // Data-file shields: −(position in the file list), the wall in column 9.
    EXPECT_EQ(k.skrm(2, 7), cd(5.8e7));
    EXPECT_EQ(k.skrm(2, 11), cd(-3));
    EXPECT_EQ(k.skrm(2, 8), cd(0.0002));
    EXPECT_EQ(k.skrm(3, 7), cd(2e7));
    EXPECT_EQ(k.skrm(3, 11), cd(-4));
    // The conductor comes after both file rows.
    ASSERT_EQ(k.cled.rows(), 1);
    EXPECT_EQ(k.cled(0, 2), 0.0005);
}

TEST(CableDefinition, StripsGroupsAndSegments) {
    // Marker 0 is dropped, −1 goes last; lengths 1 and 3 share 300 segments.
    const tK k = Define({"1 1 1e9 0 G", "2 1 0 0", "0 0.5 1 0 1 5.8e7 -1 Single",
                         "5 0.5 1 0 1 5.8e7 0 Unused", "2 0.1 3 0 1 3e7 4 Group"});
    ASSERT_EQ(k.x.rows(), 2);
    EXPECT_EQ(k.x(0, 0), 2);
    EXPECT_EQ(k.x(0, 1), 2);
    EXPECT_EQ(k.y(0, 1), 3.1);
    EXPECT_EQ(k.x(1, 1), 1);
    EXPECT_EQ(k.N(0), 227);
    EXPECT_EQ(k.N(1), 77);
    ASSERT_EQ(k.cnr.size(), 1u);
    EXPECT_EQ(k.cnr[0], std::vector<int>{1});
    ASSERT_EQ(k.psig.rows(), 2);
    EXPECT_EQ(k.psig(0, 0), 3e7);
    EXPECT_DOUBLE_EQ(k.psig(0, 3), 1.6);
    EXPECT_EQ(k.psig(1, 4), 0.5);
}

TEST(CableDefinition, ShortRowsAreErrors) {
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{"1 1 1e9"},
          {"1 1 1e9 0", "0 0 0 2", "0 1 0.001 0 1 1 1e9 C"},
          {"1 1 1e9 0", "0 0 0 1", "0 1 0.001 C"},
          {"1 1 1e9 0", "0 0 1 0", "0 1 0.002 0 0 1 0 1 1 1e9 7 S"}})
        EXPECT_THROW(Define(rows), matrix::ModuleError) << rows.back();
}

// ---- Per-metre matrices ----

// A coax 10 mm over a perfect plane: shield a = 2 mm, wall 0.2 mm; conductor 0.5 mm.
const std::vector<std::string> kCoax = {
    "1 1 1e9 0 G", "0 0 1 1", "0 0.01 0.002 0.0002 0 1 0 1 1 1e9 1 S", "0 0.01 0.0005 0 1 1 1e9 C"};

TEST(CableMatrices, CoaxOverAPlane) {
    const SkrmcledResult r = skrmcled(Define(kCoax));
    const double Co = kTwoPiEps0 / std::acosh(0.01 / 0.0022);
    const double Ci = kTwoPiEps0 / std::log(0.002 / 0.0005);
    Eigen::MatrixXcd expected(2, 2);
    expected << Co + Ci, -Ci, -Ci, Ci;
    EXPECT_LT(RelDiff(r.strcYc.Ct, expected), 1e-9);
    EXPECT_EQ(r.blkend, Eigen::Vector2d(1, 2));
    EXPECT_EQ(r.skrmdata(0, 0), cd(1));
    EXPECT_EQ(r.p, 0);
    EXPECT_EQ(r.idiel.col(0).sum(), 0);
    // No dielectric: Ct·Lt = I/c².
    EXPECT_LT(RelDiff(r.strcYc.Ct * r.strcYc.Lt, Eigen::MatrixXcd::Identity(2, 2) * kInvC2), 1e-12);
    EXPECT_EQ(r.A, Eigen::MatrixXd::Constant(1, 1, 0.01));
}

TEST(CableMatrices, NestedShieldIsItsOuterRadiusInsideItsParent) {
    // Triax: between the shields 2πε0/ln(a1/(a2 + t2)), or a2 + 4d for a braid.
    struct Case {
        const char* inner;
        double outerRadius;
    };
    for (const Case& c : {Case{"0 0.01 0.002 0.0002 0 1 0 1 1 1e9 1 S2", 0.0022},
                          Case{"0 0.01 0.002 0 0 1 0 1 1 1e9 2 0.0001 30 16 8 S2", 0.0024}}) {
        const SkrmcledResult r =
            skrmcled(Define({"1 1 1e9 0 G", "0 0 2 1", "0 0.01 0.004 0.0003 0 1 0 1 1 1e9 1 S1",
                             c.inner, "0 0.01 0.0005 0 1 1 1e9 C"}));
        EXPECT_NEAR(-r.strcYc.Ct(0, 1).real() / (kTwoPiEps0 / std::log(0.004 / c.outerRadius)), 1,
                    1e-9)
            << c.inner;
        EXPECT_EQ(r.blkend, Eigen::Vector3d(1, 2, 3));
    }
}

TEST(CableMatrices, ShieldNumberingFollowsTheNesting) {
    const std::vector<std::string> outerFirst = {
        "1 1 1e9 0 G", "0 0 2 1", "0 0.01 0.004 0.0003 0 1 0 1 1 1e9 1 S1",
        "0.0005 0.01 0.002 0.0002 0 1 0 1 1 1e9 1 S2", "0.0005 0.0105 0.0005 0 1 1 1e9 C"};
    std::vector<std::string> innerFirst = outerFirst;
    std::swap(innerFirst[2], innerFirst[3]);
    const SkrmcledResult a = skrmcled(Define(outerFirst));
    const SkrmcledResult b = skrmcled(Define(innerFirst));
    EXPECT_LT(RelDiff(a.strcYc.Ct, b.strcYc.Ct), 1e-12);
    EXPECT_LT(RelDiff(a.strcYc.Lt, b.strcYc.Lt), 1e-12);
    EXPECT_EQ(a.skrmdata(0, 0), b.skrmdata(1, 0));
    EXPECT_EQ(a.skrmdata(1, 0), b.skrmdata(0, 0));
}

TEST(CableMatrices, BuriedInsulatedConductorIsACoaxToTheEarth) {
    const SkrmcledResult r =
        skrmcled(Define({"10 1 0.01 0 G", "0 0 0 1", "0 -0.5 0.001 0.001 3 1 5.8e7 C"}));
    const double L = 2e-7 * std::log(2.0);
    EXPECT_NEAR(r.strcYc.Lt(0, 0).real() / L, 1, 1e-12);
    EXPECT_NEAR(r.strcYc.Ct(0, 0).real() / (3 / (8.987551787368176e16 * L)), 1, 1e-12);
    EXPECT_EQ(r.A, Eigen::MatrixXd::Constant(1, 1, 0.002));
    // Buried wires with wires above the ground: not settled, refused.
    EXPECT_THROW(skrmcled(Define({"10 1 0.01 0 G", "0 0 0 2", "0 -0.5 0.001 0.001 3 1 5.8e7 C",
                                  "0 0.5 0.001 0 1 1 5.8e7 D"})),
                 matrix::ModuleError);
}

TEST(CableMatrices, AgreesWithTheCableParameterSolver) {
    // Two insulated wires and a strip outside, a filled shield holding a bare
    // and an insulated wire, over a plane at y = 0.002.
    const tK k = Define(
        {"1 1 1e9 0.002 G", "1 0 1 4", "-0.01 0.004 0.006 0 1 5.8e7 -1 Strip",
         "0.004 0.01 0.003 0.0002 0.0005 2 0 3 1 1e9 1 S",
         "-0.006 0.008 0.0006 0.0004 2.5 1 1e9 W1", "-0.003 0.009 0.0005 0.0003 3.5 1 1e9 W2",
         "0.0035 0.0105 0.0005 0 1 1 1e9 W3", "0.0048 0.0095 0.0006 0.0003 4 1 1e9 W4"});
    const SkrmcledResult r = skrmcled(k);
    Eigen::MatrixXd skrm(1, 8), cled(4, 5), plan(1, 5);
    skrm << 0.004, 0.01, 0.003, 0.0002, 0.0005, 2, 0, 3;
    cled << -0.006, 0.008, 0.0006, 0.0004, 2.5, -0.003, 0.009, 0.0005, 0.0003, 3.5, 0.0035, 0.0105,
        0.0005, 0, 1, 0.0048, 0.0095, 0.0006, 0.0003, 4;
    plan << -0.01, -0.004, 0.004, 0.004, -1;
    const kabel::CableParameters p = kabel::kabelgeo2ber(skrm, cled, plan, 0.002);
    ASSERT_EQ(r.strcYc.Ct.rows(), p.Ct.rows());
    EXPECT_LT(RelDiff(r.strcYc.Ct, p.Ct.cast<cd>()), 1e-6);
    EXPECT_LT(RelDiff(r.strcYc.Lt, p.Lt.cast<cd>()), 1e-6);
}

TEST(CableMatrices, StripCablesAgreeWithTheCableParameterSolver) {
    // Two groups of two strips over a plane: a 2 × 2 outer block, first
    // group first. Without a plane the first strip is the reference.
    struct Case {
        const char* plane;
        std::vector<std::string> strips;
        Eigen::MatrixXd plan;
        double yjpl;
        Eigen::Index n;
    };
    Eigen::MatrixXd grouped(4, 5), single(3, 5);
    grouped << 0, 0.002, 0.001, 0.001, 1, 0.0025, 0.0045, 0.001, 0.001, 1, 0, 0.002, 0.004, 0.004,
        2, 0.0025, 0.0045, 0.004, 0.004, 2;
    single << 0, 0.002, 0.001, 0.001, -1, 0.003, 0.005, 0.001, 0.001, -1, 0.006, 0.008, 0.001,
        0.001, -1;
    for (const Case& c : {Case{"1 1 1e9 0 G",
                               {"0 0.001 0.002 0 1 1e9 1 A", "0.0025 0.001 0.002 0 1 1e9 1 B",
                                "0 0.004 0.002 0 1 1e9 2 C", "0.0025 0.004 0.002 0 1 1e9 2 D"},
                               grouped,
                               0,
                               2},
                          Case{"1 1 1e9 1e9 G",
                               {"0 0.001 0.002 0 1 1e9 -1 A", "0.003 0.001 0.002 0 1 1e9 -1 B",
                                "0.006 0.001 0.002 0 1 1e9 -1 C"},
                               single,
                               1e9,
                               2}}) {
        std::vector<std::string> rows = {c.plane, std::to_string(c.strips.size()) + " 0 0 0"};
        rows.insert(rows.end(), c.strips.begin(), c.strips.end());
        const SkrmcledResult r = skrmcled(Define(rows));
        EXPECT_EQ(r.p, 1);
        ASSERT_EQ(r.CtLt.Ct.rows(), c.n);
        EXPECT_EQ(r.sigwR.rows(), c.n);
        const kabel::CableParameters p =
            kabel::kabelgeo2ber(Eigen::MatrixXd(0, 8), Eigen::MatrixXd(0, 5), c.plan, c.yjpl);
        EXPECT_LT(RelDiff(r.CtLt.Ct, p.Ct.cast<cd>()), 1e-6) << c.plane;
        EXPECT_LT(RelDiff(r.CtLt.Lt, p.Lt.cast<cd>()), 1e-6) << c.plane;
    }
}

// ---- Parameter list and modal data ----

TEST(CableParameterList, LosslessCablesGetTheirModesOnce) {
    // Perfect conductors in air over a perfect plane: identity modes, vacuum delay.
    const Kpar a = geo2par(Define(kCoax));
    ASSERT_TRUE(a.full.has_value());
    EXPECT_EQ(a.full->Xv, Eigen::MatrixXcd::Identity(2, 2));
    EXPECT_EQ(a.full->d, Eigen::VectorXcd::Constant(2, kVacuumDelay));
    EXPECT_EQ(a.outer.d, Eigen::VectorXcd::Constant(1, kVacuumDelay));
    EXPECT_EQ(a.outer.Ct.size(), 0);
    // An insulated inner conductor: the complete system needs the modes of L·C,
    // the outer block (no dielectric) keeps the identity.
    std::vector<std::string> rows = kCoax;
    rows[3] = "0 0.01 0.0005 0.001 2.25 1 1e9 C";
    const Kpar b = geo2par(Define(rows));
    EXPECT_EQ(b.outer.Xv, Eigen::MatrixXcd::Identity(1, 1));
    EXPECT_NEAR(b.full->d(0).real() / kVacuumDelay, 1, 1e-6);
    EXPECT_GT(b.full->d(1).real(), 1.1 * kVacuumDelay);
    // A lossy inner conductor: the outer record stays lossless, the complete one not.
    rows[3] = "0 0.01 0.0005 0 1 1 5.8e7 C";
    const Kpar c = geo2par(Define(rows));
    EXPECT_GT(c.outer.Xv.size(), 0);
    EXPECT_EQ(c.full->Xv.size(), 0);
    // A lossy ground: no modes anywhere.
    rows = kCoax;
    rows[0] = "10 1 0.01 0 G";
    const Kpar d = geo2par(Define(rows));
    EXPECT_EQ(d.outer.Xv.size(), 0);
    EXPECT_EQ(d.full->Xv.size(), 0);
    // Strips over a perfect plane: scalar modes, no complete-system record.
    const Kpar e = geo2par(Define({"1 1 1e9 0 G", "2 0 0 0", "0 0.001 0.002 0 1 1e9 -1 A",
                                   "0.004 0.001 0.002 0 1 1e9 -1 B"}));
    EXPECT_EQ(e.outer.Xv.size(), 1);
    EXPECT_EQ(e.outer.d(0), cd(kVacuumDelay));
    EXPECT_FALSE(e.full.has_value());
    EXPECT_EQ(e.blkend, Eigen::VectorXd::Constant(1, 2));
    EXPECT_EQ(e.groundDistance, Eigen::Vector2d(0.001, 0.001).asDiagonal().toDenseMatrix());
}

TEST(CableMatrices, LossyFillingGivesTheCoaxItsConductance) {
    // The coax above, filled with ε′ = 2.2, tanδ = 0.02, its conductors
    // perfect: the line between conductor and shield has the admittance
    // Y = G + jωC = jω·2πε0/(ln(rd/r)/εi + ln(a/rd)/εf), εf = ε′(1 − j·tanδ),
    // the coating (εi, rd = r + its thickness) and the filling in series;
    // bare, G = ωC·tanδ. It reaches the two-port's shunt admittance.
    const double a = 0.002, r = 0.0005, eps1 = 2.2, tand = 0.02, f = 1e6, w = 2 * kPi * f;
    const cd ef(eps1, -eps1 * tand);
    struct Case {
        const char* name;
        const char* conductor;
        double rd, ei;
    };
    for (const Case& c : {Case{"bare", "0 0.01 0.0005 0 1 1 1e9 C", r, 1},
                          Case{"insulated", "0 0.01 0.0005 0.0003 2.5 1 1e9 C", 0.0008, 2.5}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = kCoax;
        rows[2] = "0 0.01 0.002 0.0002 0 2.2 0.044 1 1 1e9 1 S";
        rows[3] = c.conductor;
        const cd Y = cd(0, w) * kTwoPiEps0 / (std::log(c.rd / r) / c.ei + std::log(a / c.rd) / ef);
        const double G = Y.real(), C = Y.imag() / w;
        if (c.rd == r)
            EXPECT_NEAR(G / (w * C * tand), 1, 1e-12);
        const SkrmcledResult s = skrmcled(Define(rows));
        const cd Ci = s.strcYc.Ct(1, 1);
        EXPECT_NEAR((Ci.real() - C) / C, 0, 1e-12);
        EXPECT_NEAR((-w * Ci.imag() - G) / G, 0, 1e-12);
        // The two-port's shunt admittance y = Yc·z·Yc, z = jω·Lt of the
        // perfect conductors.
        const Kpar par = geo2par(Define(rows));
        ASSERT_TRUE(par.full.has_value());
        const ModalRecord m = pardata2Y(cd(0, w), par, {}, 1, 1);
        const Eigen::MatrixXcd y = m.Yc * (cd(0, w) * par.full->Lt) * m.Yc;
        EXPECT_LT(std::abs(y(1, 1) - Y) / std::abs(Y), 1e-9);
        EXPECT_LT(std::abs(y(1, 1).real() - G) / G, 1e-6);
    }
}

TEST(CableModalData, VelocitiesOfTheTimeDomain) {
    // No dielectric: light speed and Zc = c·Lt.
    const ModalData a = geo2Zc(Define(kCoax));
    EXPECT_EQ(a.v, Eigen::Vector2d::Constant(kLightSpeed));
    const SkrmcledResult r = skrmcled(Define(kCoax));
    EXPECT_LT((a.Zc - kLightSpeed * r.strcYc.Lt.real()).norm(), 1e-9 * a.Zc.norm());
    // Filled with εr = 4 (lossy filling dropped): the inner mode at half the speed.
    std::vector<std::string> rows = kCoax;
    rows[2] = "0 0.01 0.002 0.0002 0 4 0.3 1 1 1e9 1 S";
    const ModalData b = geo2Zc(Define(rows));
    EXPECT_NEAR(b.v(0) / kLightSpeed, 1, 1e-9);
    EXPECT_NEAR(b.v(1) / kLightSpeed, 0.5, 1e-9);
    // Coax impedance: 60·ln(a/r)/√εr between conductor and shield.
    const double zc = std::log(4.0) / (2 * kPi * kEps0Core * kLightSpeed) / 2;
    EXPECT_NEAR((b.Zc(1, 1) - b.Zc(1, 0)) / zc, 1, 1e-9);
    // Strips only: light speed, Zc = c·Lt of the strips.
    const ModalData c = geo2Zc(Define({"1 1 1e9 0 G", "1 0 0 0", "0 0.001 0.002 0 1 1e9 -1 A"}));
    EXPECT_EQ(c.v, Eigen::VectorXd::Constant(1, kLightSpeed));
}

} // namespace
} // namespace yrlapro
