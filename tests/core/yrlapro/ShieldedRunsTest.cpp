// Shielded cables through the frequency run of the whole module, against
// textbook references: a coax's loop resistance from its open and shorted
// input impedances, a coax with a resistive shield grounded at both ends as a
// divider (its shield's end on the ground itself or tied to it, in the time
// run too) that runs smoothly through its wall's corner, and a coax's input,
// a shielded pair's crosstalk and a lit coax against the exact tube.
#include "LineRuns.h"
#include "NetworkFiles.h"
#include "RunFixture.h"
#include "ShieldReferences.h"

#include "core/yrlapro/LineModels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yrlapro::test {
namespace {

using namespace shield_reference;

class ShieldedRunsTest : public RunFixture {
protected:
    // The run's point voltages divided by the step generator's spectrum: the
    // response to a unit source, one row per frequency.
    Eigen::MatrixXcd Transfer(Eigen::VectorXd& f) const {
        const matrix::MatVariables r = Result();
        f = r.Get("f").Real().col(0);
        Eigen::MatrixXcd V = r.Get("Vf").ComplexValues();
        for (Eigen::Index k = 0; k < f.size(); ++k)
            V.row(k) /= Step(cd(0, 2 * std::numbers::pi * f(k)));
        return V;
    }
};

// The cable block of a computation file: zone 0, the end nodes, length, rows.
std::string CableBlock(const std::string& ends, double length,
                       const std::vector<std::string>& rows) {
    std::string s = "KO K1\r\n0 " + ends + "\r\n" + Number(length) + "\r\n" +
                    std::to_string(rows.size() + 1) + "\r\nGeometridata\r\n";
    for (const std::string& r : rows)
        s += r + "\r\n";
    return s + "0\r\n0\r\n";
}

// A shield end "on ground" lies on a node of its own (the last), 1 nΩ from
// ground, unless a run says otherwise: the grounded coax runs both ways.
constexpr const char* kToGround = " 1e-09 RG";

// A unit step current into the coax's inner conductor at end 1 (node 1), the
// shield grounded there (node 4); at end 2 the inner conductor open (node 3)
// or on the shield (node 2), both held to ground by 1 TΩ only.
std::string CoaxInput(bool shorted, const std::string& axis, double load = 0) {
    std::vector<std::string> rows = {"I 1 0 1 1 8 1 1e-08 0 0 0 0 I1",
                                           "A 1 1 A1",
                                           "A 2 1 A2",
                                           "R 2 1 2 0 1e12 RO2",
                                           "A 3 1 A3",
                                           "R 3 1 3 0 1e12 RO3",
                                           "A 4 1 A4",
                                           std::string("R 4 1 4 0") + kToGround};
    if (load > 0) // the open end loaded: its wire on the shield through `load`
        rows.push_back("R 3 1 2 1 " + Number(load) + " RM");
    return ComputationFile("flist", axis, 5, {"1 0 0"}, "0 1 2 3 4", rows) +
           CableBlock(shorted ? "4 1 2 2" : "4 1 2 3", 10, CoaxRows(5.8e7));
}

TEST_F(ShieldedRunsTest, CoaxLoopResistanceFromItsOpenAndShortedRuns) {
    // Z0 = sqrt(Zsc·Zoc), tanh γℓ = sqrt(Zsc/Zoc): the loop's series impedance
    // γ·Z0 per metre. At 1 kHz the wire and the wall carry their DC
    // resistance; at 1 MHz the wire's exact Bessel impedance and the tube's
    // inner-surface impedance.
    const std::vector<double> freqs = {1e3, 1e6};
    Eigen::VectorXd f;
    ASSERT_EQ(Run(CoaxInput(false, FrequencyList(freqs))), "");
    const Eigen::MatrixXcd open = Transfer(f);
    ASSERT_EQ(Run(CoaxInput(true, FrequencyList(freqs))), "");
    const Eigen::MatrixXcd shorted = Transfer(f);
    ASSERT_EQ(f.size(), 2);
    const double dc = WireDcResistance(kCoaxInner, 5.8e7) + Wall(5.8e7, kCoaxA, kCoaxWall).R0;
    const std::vector<ExactLine> exact =
        ExactTubeAndWire(5.8e7, kCoaxA, kCoaxA + kCoaxWall, 5.8e7, kCoaxInner, {1e6});
    ASSERT_EQ(exact.size(), 1u);
    const double skin = (exact[0].Zwire + exact[0].wall.Zii).real();
    const double want[2] = {dc, skin}, tolerance[2] = {1e-3, 2e-3};
    for (Eigen::Index k = 0; k < 2; ++k) {
        const cd Zsc = shorted(k, 0), Zoc = open(k, 0);
        const cd Z0 = std::sqrt(Zsc * Zoc);
        const cd gl = std::atanh(std::sqrt(Zsc / Zoc));
        const double R = (gl / 10.0 * Z0).real();
        EXPECT_NEAR(R / want[k], 1, tolerance[k]) << f(k) << " Hz: " << R << " ohm/m";
    }
}

// Frequencies from 1 kHz to 30 MHz, four a decade, and both sides of the
// copper wall's corner (69.9 kHz) and of |ka| = 8 of the coax's wire (690 kHz).
std::vector<double> SweepToThirtyMegahertz() {
    std::vector<double> f;
    for (double e = 3; e <= 7.48; e += 0.25)
        f.push_back(std::round(std::pow(10, e)));
    for (double x : {69e3, 70e3, 689e3, 691e3, 3e7})
        f.push_back(x);
    std::sort(f.begin(), f.end());
    return f;
}

TEST_F(ShieldedRunsTest, CoaxShortedAndMatchedMeetTheExactTubeFromOneKilohertzToThirtyMegahertz) {
    // The reference: the cross-section's L and C with the exact tube's surface
    // and transfer impedances and the wire's exact Bessel impedance, in the
    // chain solution of both circuits. 1 A into the wire: its voltage at end 1.
    const std::vector<double> freqs = SweepToThirtyMegahertz();
    const std::vector<ExactLine> exact =
        ExactTubeAndWire(5.8e7, kCoaxA, kCoaxA + kCoaxWall, 5.8e7, kCoaxInner, freqs);
    ASSERT_EQ(exact.size(), freqs.size());
    std::vector<std::string> files;
    const Kpar par = geo2par(laskabel(CoaxRows(5.8e7), files));
    const double Z0 = 60 / 1.5 * std::log(kCoaxA / kCoaxInner);
    for (const double load : {0.0, Z0}) {
        SCOPED_TRACE(load == 0 ? "shorted" : "matched");
        ASSERT_EQ(Run(CoaxInput(load == 0, FrequencyList(freqs), load)), "");
        Eigen::VectorXd f;
        const Eigen::MatrixXcd V = Transfer(f);
        ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
        for (Eigen::Index k = 0; k < f.size(); ++k) {
            const double w = 2 * std::numbers::pi * f(k);
            const ExactLine& e = exact[size_t(k)];
            const cd want = CoaxInputVoltage(CircuitsOf(*par.full, w, e.Zwire, e.wall), 10, load);
            EXPECT_LT(std::abs(V(k, 0) / want - 1.0), 0.01)
                << f(k) << " Hz: " << V(k, 0) << " against " << want;
        }
    }
}

// A 50 Ω step source into the inner conductor (node 1), R_L at its far end
// (node 2), the resistive shield grounded at both ends: at end 2 on the ground
// itself, at end 1 on it too or on node 3, 1 nΩ from it.
std::string GroundedCoax(double RL, const std::string& keyword, const std::string& axis,
                         bool tied) {
    std::vector<std::string> rows = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 50 RS",
                                     "A 2 1 A1", "A 3 1 A2", "R 3 1 3 0 " + Number(RL) + " RL"};
    if (tied) {
        rows.push_back("A 4 1 A3");
        rows.push_back(std::string("R 4 1 4 0") + kToGround);
    }
    return ComputationFile(keyword, axis, tied ? 4 : 3, {"1 0 0", "2 0 0"},
                           tied ? "0 1 2 3" : "0 1 2", rows) +
           CableBlock(tied ? "3 1 0 2" : "0 1 0 2", 10, CoaxRows(1e6));
}

// R_L as the coax's own Z0.
const double kGroundedCoaxLoad = 60 / 1.5 * std::log(kCoaxA / kCoaxInner);

TEST_F(ShieldedRunsTest, GroundedCoaxDividesAsItsInnerConductorAndNeverGains) {
    // Near DC the plane beside the shield carries the whole return: the load
    // sees R_L/(R_L + R_inner·ℓ) of the input, and no frequency brings more.
    const double RL = kGroundedCoaxLoad;
    const std::vector<double> freqs = {1, 10, 100, 1e3, 1e4, 3e4, 1e5};
    const double dc = RL / (RL + WireDcResistance(kCoaxInner, 5.8e7) * 10);
    for (const bool tied : {true, false}) {
        SCOPED_TRACE(tied ? "shield end on node 3" : "shield end on ground");
        ASSERT_EQ(Run(GroundedCoax(RL, "flist", FrequencyList(freqs), tied)), "");
        Eigen::VectorXd f;
        const Eigen::MatrixXcd V = Transfer(f);
        ASSERT_EQ(V.cols(), 2);
        EXPECT_NEAR(std::abs(V(0, 1) / V(0, 0)) / dc, 1, 3e-3) << std::abs(V(0, 1) / V(0, 0));
        for (Eigen::Index k = 0; k < f.size(); ++k)
            EXPECT_LE(std::abs(V(k, 1) / V(k, 0)), 1) << f(k) << " Hz";
    }
}

TEST_F(ShieldedRunsTest, GroundedCoaxRunsSmoothlyThroughTheWallsCornerAndTheWiresSkin) {
    // 1 kHz steps across the resistive wall's corner (4.05 MHz), the copper
    // wall's (69.9 kHz), a braid's (its wires' equivalent 0.2 mm wall,
    // 109.2 kHz) and |ka| = 8 of the wire (690 kHz): the load voltage's second
    // difference stays at the curve's own, below 1e-5 of its value.
    std::vector<std::string> braid = CoaxRows(5.8e7);
    braid[2] = "0 0.01 0.0015 0.00025 0 2.25 0 1 1 5.8e7 2 0.0001 30 16 8 S";
    struct Sweep {
        const char* name;
        std::vector<std::string> rows;
        double centre;
    };
    const Sweep sweeps[] = {{"1e6 S/m wall", CoaxRows(1e6), 4.0525e6},
                            {"copper wall", CoaxRows(5.8e7), 69.5e3},
                            {"braid", braid, 109.5e3},
                            {"copper wall, wire's |ka| = 8", CoaxRows(5.8e7), 690e3}};
    for (const Sweep& sw : sweeps) {
        SCOPED_TRACE(sw.name);
        std::vector<double> freqs;
        for (int i = -10; i <= 10; ++i)
            freqs.push_back(sw.centre + 1e3 * i);
        std::string input = GroundedCoax(kGroundedCoaxLoad, "flist", FrequencyList(freqs), true);
        const std::string from = CableBlock("3 1 0 2", 10, CoaxRows(1e6));
        ASSERT_NE(input.find(from), std::string::npos);
        input.replace(input.find(from), from.size(), CableBlock("3 1 0 2", 10, sw.rows));
        ASSERT_EQ(Run(input), "");
        Eigen::VectorXd f;
        const Eigen::MatrixXcd V = Transfer(f);
        ASSERT_EQ(f.size(), 21);
        for (Eigen::Index k = 1; k + 1 < f.size(); ++k)
            EXPECT_LT(std::abs(V(k + 1, 1) - 2.0 * V(k, 1) + V(k - 1, 1)), 1e-5 * std::abs(V(k, 1)))
                << f(k) << " Hz";
    }
}

TEST_F(ShieldedRunsTest, ShieldEndOnGroundRunsAsOneTiedToGround) {
    // 1 nΩ beside the shield's few ohms moves nothing a run shows, in either
    // domain: both points of both runs, at every frequency and every step. The
    // time run's line is lossless and matched by R_L: both points settle at
    // R_L/(R_L + 50 Ω) of the 1 V step.
    struct Case {
        const char *keyword, *axis, *quantity;
        bool settles;
    };
    for (const Case& c :
         {Case{"flist", "1 1e3 1e5 1e6 1e7", "Vf", false}, Case{"tid", "4e-7 401", "Vt", true}}) {
        SCOPED_TRACE(c.keyword);
        ASSERT_EQ(Run(GroundedCoax(kGroundedCoaxLoad, c.keyword, c.axis, true)), "");
        const Eigen::MatrixXcd tied = Result().Get(c.quantity).AsComplex();
        ASSERT_EQ(Run(GroundedCoax(kGroundedCoaxLoad, c.keyword, c.axis, false)), "");
        const Eigen::MatrixXcd grounded = Result().Get(c.quantity).AsComplex();
        ASSERT_EQ(tied.cols(), 2);
        ASSERT_EQ(grounded.rows(), tied.rows());
        ASSERT_EQ(grounded.cols(), 2);
        for (Eigen::Index e = 0; e < 2; ++e) {
            // The time run's rows before the step are zero.
            const double floor = 1e-12 * tied.col(e).cwiseAbs().maxCoeff();
            ASSERT_GT(floor, 0);
            for (Eigen::Index k = 0; k < tied.rows(); ++k)
                EXPECT_LE(std::abs(grounded(k, e) - tied(k, e)),
                          1e-6 * std::abs(tied(k, e)) + floor)
                    << "point " << e + 1 << " row " << k << ": " << grounded(k, e) << " against "
                    << tied(k, e);
        }
        const double settled = kGroundedCoaxLoad / (kGroundedCoaxLoad + 50);
        for (Eigen::Index e = 0; c.settles && e < 2; ++e)
            EXPECT_NEAR(grounded(grounded.rows() - 1, e).real(), settled, 1e-6)
                << "point " << e + 1;
    }
}

// Two copper wires of 0.3 mm in a copper tube of 2 mm, 0.2 mm wall, 2 m long.
std::vector<std::string> PairRows() {
    return {"1 1 1e9 0 Ground", "0 0 1 2", "0 0.01 0.002 0.0002 0 2.25 0 1 1 5.8e7 1 S",
            "-0.0008 0.01 0.0003 0 1 1 5.8e7 C1", "0.0008 0.01 0.0003 0 1 1 5.8e7 C2"};
}

// 1 V behind 50 Ω on wire 1 (node 1), 50 Ω at its far end (node 3) and at
// both ends of wire 2 (nodes 2, 4), the shield grounded at both ends (node 5
// and ground).
std::string PairRun(const std::string& axis) {
    return ComputationFile("flist", axis, 6, {"2 0 0", "4 0 0"}, "0 1 2 3 4 5",
                           {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 50 RS", "A 2 1 A1",
                            "A 3 1 A2", "R 3 1 3 0 50 R2", "A 4 1 A3", "R 4 1 4 0 50 R3",
                            "A 5 1 A4", "R 5 1 5 0 50 R4", "A 6 1 A5",
                            std::string("R 6 1 6 0") + kToGround}) +
           CableBlock("5 1 2 0 3 4", 2, PairRows());
}

TEST_F(ShieldedRunsTest, ShieldedPairCrosstalkMeetsTheExactTubeFromOneKilohertzToThirtyMegahertz) {
    // The reference takes the cross-section's L and C (the lossless line),
    // split into the outer and inner circuits, and adds the exact losses: the
    // wires' Bessel impedance, the tube's inner surface in the inner circuit's
    // loops, its outer surface in the outer one's, its transfer impedance
    // between them (Schelkunoff).
    std::vector<std::string> files;
    const Kpar par = geo2par(laskabel(PairRows(), files));
    ASSERT_TRUE(par.full.has_value());
    const auto [L, C] = SplitIntoCircuits(*par.full);
    // The circuits do not share inductance or capacitance.
    ASSERT_LT(L.block(0, 1, 1, 2).norm(), 1e-9 * L.norm());
    ASSERT_LT(C.block(0, 1, 1, 2).norm(), 1e-9 * C.norm());

    std::vector<double> freqs = SweepToThirtyMegahertz();
    for (double x : {108e3, 110e3}) // both sides of this wall's corner, 109.2 kHz
        freqs.push_back(x);
    std::sort(freqs.begin(), freqs.end());
    const std::vector<ExactLine> exact = ExactTubeAndWire(5.8e7, 2e-3, 2.2e-3, 5.8e7, 0.3e-3, freqs);
    ASSERT_EQ(exact.size(), freqs.size());
    ASSERT_EQ(Run(PairRun(FrequencyList(freqs))), "");
    Eigen::VectorXd f;
    const Eigen::MatrixXcd V = Transfer(f);
    ASSERT_EQ(V.cols(), 2);
    ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
    for (Eigen::Index k = 0; k < f.size(); ++k) {
        SCOPED_TRACE(f(k));
        const double w = 2 * std::numbers::pi * f(k);
        const ExactLine& e = exact[size_t(k)];
        const std::array<cd, 2> want = PairCrosstalk(CircuitsOf(*par.full, w, e.Zwire, e.wall), 2, 50);
        for (Eigen::Index e2 = 0; e2 < 2; ++e2)
            EXPECT_LT(std::abs(V(k, e2) / want[size_t(e2)] - 1.0), 0.01)
                << (e2 ? "far end " : "near end ") << V(k, e2) << " against " << want[size_t(e2)];
    }
}

// The 10 m coax with its resistive shield lit by a unit step field along it
// (normal incidence, E in the plane of incidence along the cable): the
// shield's ends 50 Ω from ground (nodes 1, 3), the wire's ends 50 Ω from the
// shield (nodes 2, 4).
std::string LitCoaxRun(const std::string& axis) {
    std::string s =
        ComputationFile("flist", axis, 5, {"1 0 0", "3 0 0", "2 1 0", "4 3 0"}, "0 1 2 3 4",
                        {"A 1 1 A1", "R 1 1 1 0 50 RG1", "A 2 1 A2", "R 1 1 2 1 50 RI1", "A 3 1 A3",
                         "R 3 1 3 0 50 RG2", "A 4 1 A4", "R 3 1 4 1 50 RI2"}) +
        "KF K1\r\n0 1 2 3 4\r\n10\r\n7\r\nGeometridata\r\n";
    for (const std::string& r : CoaxRows(1e6))
        s += r + "\r\n";
    return s + "Topologi\r\n1\r\n0\r\n0\r\n0 180 0\r\n8 1 1e-08 0 0 0 0\r\n";
}

TEST_F(ShieldedRunsTest, PlaneWaveOnACoaxMeetsAgrawalsEquationsWithTheExactTube) {
    // The reference solves the outer circuit (Agrawal's equations, the field
    // 2·jk·h per metre over the plane) and the inner circuit together, coupled
    // through the exact tube's wall; L and C are the cross-section's. Below
    // and above the wall's corner (4.05 MHz).
    const std::vector<double> freqs = {1e4, 1e5, 1e6, 3e6, 4.0e6, 4.1e6, 5e6, 1e7};
    ASSERT_EQ(Run(LitCoaxRun(FrequencyList(freqs))), "");
    Eigen::VectorXd f;
    const Eigen::MatrixXcd V = Transfer(f);
    ASSERT_EQ(V.cols(), 4);
    ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
    const std::vector<ExactLine> exact =
        ExactTubeAndWire(1e6, kCoaxA, kCoaxA + kCoaxWall, 5.8e7, kCoaxInner, freqs);
    ASSERT_EQ(exact.size(), freqs.size());
    std::vector<std::string> files;
    const Kpar par = geo2par(laskabel(CoaxRows(1e6), files));
    for (Eigen::Index k = 0; k < f.size(); ++k) {
        SCOPED_TRACE(f(k));
        const double w = 2 * std::numbers::pi * f(k);
        const ExactLine& e = exact[size_t(k)];
        const Circuits c = CircuitsOf(*par.full, w, e.Zwire, e.wall);
        const std::array<cd, 4> want = LitCoax(c, 10, 2.0 * cd(0, w / kLight) * 0.01, 50, 50);
        // Points: shield at end 1 and 2, wire against shield at end 1 and 2.
        for (Eigen::Index p = 0; p < 4; ++p)
            EXPECT_LT(std::abs(V(k, p) / want[size_t(p)] - 1.0), 0.01)
                << "point " << p + 1 << ": " << V(k, p) << " against " << want[size_t(p)];
    }
}

} // namespace
} // namespace yrlapro::test
