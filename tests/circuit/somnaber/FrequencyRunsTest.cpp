// Frequency runs and the DC solution against nodal analysis done by hand.
#include "RunCircuit.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace somnaber::test {
namespace {

using cd = std::complex<double>;

class FrequencyRuns : public CircuitRun {};

// A 1 V source into R 10 Ω, L 1 mH, C 1 µF in series, the voltage across R.
const char* kSeriesRlc = "V 0 0 0 1 14 1 100 1E6 0 0 0 V1\n"
                         "L 0 1 1 1 0.001 0 L1\n"
                         "C 1 1 2 1 1E-6 0 C1\n"
                         "R 2 0 2 1 10 R1\n"
                         "v(R1)\n";

cd SeriesRlc(double f) {
    const cd jw(0, 2 * kPi * f);
    return 10.0 / (10.0 + jw * 1e-3 + 1.0 / (jw * 1e-6));
}

TEST_F(FrequencyRuns, SweptSineAcrossTheResistorOfASeriesRlc) {
    ASSERT_EQ(Run(std::string("EN\nflog 100 1E6 601\n") + kSeriesRlc), "");
    const Eigen::MatrixXd f = Real("f");
    const Eigen::MatrixXcd v = Cplx("VIf");
    ASSERT_EQ(f.rows(), 601);
    ASSERT_EQ(v.rows(), 601);
    EXPECT_NEAR(f(0, 0), 100, 1e-9);
    EXPECT_NEAR(f(600, 0), 1e6, 1e-3);
    EXPECT_NEAR(f(300, 0), 1e4, 1e-7); // the middle of four decades
    for (Index k = 0; k < 601; ++k)
        ASSERT_NEAR(std::abs(v(k, 0) - SeriesRlc(f(k, 0))), 0, 1e-9) << f(k, 0);
    EXPECT_EQ(Result().Get("Svep").ToScalar(), 1);
    EXPECT_TRUE(Python("freq 601 1"));
    // The text file: frequency, Re, Im in 13 characters each, no line end after the last row.
    const std::string text = Text(trans_);
    EXPECT_EQ(text.substr(0, 39), "   1.0000e+02" + std::string("   3.9508e-05") + "   6.2854e-03");
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 600);
}

TEST_F(FrequencyRuns, SweptSineBandTakesTheEndPointsItFallsBetween) {
    // 2 V from 10 to 30 Hz into a divider: the first and the last listed
    // frequency join the band when its edges fall between the two end points.
    const std::string circuit = "V 0 0 0 1 14 2 10 30 0 0 0 V1\nR 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n";
    ASSERT_EQ(Run("EN\nflist 5 15 25 35\n" + circuit), "");
    EXPECT_EQ(Cplx("VIf").real(), Eigen::MatrixXd::Ones(4, 1));
    ASSERT_EQ(Run("EN\nflist 5 15 25 35 45\n" + circuit), "");
    EXPECT_EQ(Cplx("VIf").real(), (Eigen::MatrixXd(5, 1) << 1, 1, 1, 0, 0).finished());
}

TEST_F(FrequencyRuns, TrapezoidWithoutRiseTime) {
    // 1 V, no rise, 200 µs flat, 100 µs fall, 50 µs delay, on a divider: the
    // area at 0 Hz, the transform of the step-and-ramp elsewhere.
    ASSERT_EQ(Run("EN\nflist 0 1000 3000\nV 0 0 0 1 0 1 0 2E-4 1E-4 5E-5 0 V1\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    ASSERT_EQ(v.rows(), 3);
    EXPECT_NEAR(std::abs(v(0, 0) - 0.5 * 2.5e-4), 0, 1e-15);
    const double td = 5e-5, tb = 2e-4, tc = 1e-4;
    for (Index k = 1; k < 3; ++k) {
        const cd s(0, 2 * kPi * 1000.0 * double(k == 1 ? 1 : 3));
        const cd flat = std::exp(-s * td) * (1.0 - std::exp(-s * tb)) / s;
        const cd fall = std::exp(-s * (td + tb)) * (1.0 / s - (1.0 - std::exp(-s * tc)) / (s * s * tc));
        EXPECT_NEAR(std::abs(v(k, 0) - 0.5 * (flat + fall)), 0, 1e-12) << k;
    }
}

TEST_F(FrequencyRuns, HalfPowerPointsOfTheSeriesRlc) {
    ASSERT_EQ(Run(std::string("EN\nflist 4299.67 5891.22\n") + kSeriesRlc), "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    ASSERT_EQ(v.rows(), 2);
    EXPECT_NEAR(std::abs(v(0, 0)), std::sqrt(0.5), 2e-6);
    EXPECT_NEAR(std::abs(v(1, 0)), std::sqrt(0.5), 2e-6);
    EXPECT_NEAR(std::arg(v(0, 0)), kPi / 4, 5e-6);
}

// 1 V behind Rs 1 Ω on L1 1 mH, coupled k 0.9 to L2 4 mH loaded with 100 Ω.
cd CoupledLoadVoltage(double f) {
    const cd jw(0, 2 * kPi * f);
    const double L1 = 1e-3, L2 = 4e-3, M = 0.9 * std::sqrt(L1 * L2), Rs = 1, RL = 100;
    // 1 = Rs·I1 + jωL1·I1 + jωM·I2 and 0 = jωM·I1 + (jωL2 + RL)·I2 (I2 into the dotted end).
    const cd a = Rs + jw * L1, b = jw * M, d = jw * L2 + RL;
    const cd I2 = -b / (a * d - b * b);
    return -RL * I2;
}

std::string Coupled(const std::string& source, bool reversed) {
    const std::string secondary = reversed ? "L 2 1 2 2 0.004 0 L2\nX 2 2 3 2 1\nX 3 0 3 2 2\n"
                                           : "L 2 0 2 1 0.004 0 L2\n";
    return source + "R 0 1 1 1 1 Rs\nL 1 0 1 1 0.001 0 L1\n" + secondary +
           "R 3 0 3 1 100 RL\nX 2 1 3 1 3\nM L1 L2 0.9 M1\nv(RL)\n";
}

TEST_F(FrequencyRuns, CoupledCoilsAtTenKilohertz) {
    const cd want = CoupledLoadVoltage(1e4);
    EXPECT_NEAR(std::abs(want), 1.581944, 1e-6);
    EXPECT_NEAR(std::arg(want) * 180 / kPi, -23.934, 1e-3);
    // A cosine source gives the steady state; a Dirac on a sweep the same at 10 kHz.
    ASSERT_EQ(Run("EN\nflist\n" + Coupled("V 0 0 0 1 9 1 10000 0 0 0 0 V1\n", false)), "");
    const Eigen::MatrixXcd s = Cplx("VIsinus");
    ASSERT_EQ(s.rows(), 1);
    EXPECT_NEAR(std::abs(s(0, 0) - want), 0, 1e-9);
    EXPECT_NEAR(Real("fsinus")(0, 0), 1e4, 0);
    EXPECT_TRUE(Python("steady 0 1 1"));
    ASSERT_EQ(Run("EN\nflin 0 100000 101\n" + Coupled("V 0 0 0 1 7 1 0 0 0 0 0 V1\n", false)), "");
    EXPECT_NEAR(std::abs(Cplx("VIf")(10, 0) - want), 0, 1e-9);
}

TEST_F(FrequencyRuns, FloatingSecondaryIsTiedAndGivesTheSameLoadVoltage) {
    // The secondary and its load touch no ground: a 1e-9 S tie makes the
    // system solvable and changes the load voltage by far less than 1e-6.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 9 1 10000 0 0 0 0 V1\nR 0 1 1 1 1 Rs\nL 1 0 1 1 0.001 0 L1\n"
                  "L 2 1 2 2 0.004 0 L2\nR 3 1 3 2 100 RL\nX 2 1 3 1 1\nX 2 2 3 2 2\nM L1 L2 0.9 M1\nv(RL)\n"),
              "");
    EXPECT_NEAR(std::abs(Cplx("VIsinus")(0, 0) - CoupledLoadVoltage(1e4)), 0, 1e-6);
}

TEST_F(FrequencyRuns, ShortedSecondaryLeavesLeakageInductance) {
    // L2 shorted by a lead, on ground or on a node of its own: the primary
    // sees jωL1·(1 − k²) and the secondary carries M/L2 of the primary current.
    const cd jw(0, 2 * kPi * 1e4);
    const cd I1 = 1.0 / (1.0 + jw * 1e-3 * (1 - 0.81));
    for (const char* secondary : {"L 2 0 2 1 0.004 0 L2\nX 2 0 2 1 1\n", "L 2 1 2 2 0.004 0 L2\nX 2 1 2 2 1\n"}) {
        SCOPED_TRACE(secondary);
        ASSERT_EQ(Run(std::string("EN\nflist\nV 0 0 0 1 9 1 10000 0 0 0 0 V1\nR 0 1 1 1 1 Rs\n"
                                  "L 1 0 1 1 0.001 0 L1\n") +
                          secondary + "M L1 L2 0.9 M1\ni(Rs)\ni(L2)\nv(L2)\n"),
                  "");
        const Eigen::MatrixXcd v = Cplx("VIsinus");
        EXPECT_NEAR(std::abs(v(0, 0) + I1), 0, 1e-12); // i(Rs) counts from its second end to its first
        EXPECT_NEAR(std::abs(v(0, 1)), 0.45 * std::abs(I1), 1e-12);
        EXPECT_EQ(v(0, 2), 0.0);
    }
}

TEST_F(FrequencyRuns, ShortedWindingWhosePartnerNoSourceReachesGoesWithIt) {
    // L1 and R3 form an island without a source; its coupling to the shorted
    // L2 goes with it, and L2 alone shorts nothing: the divider is left.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\n"
                  "L 3 0 3 1 0.001 0 L1\nR 4 0 4 1 10 R3\nX 3 1 4 1 1\n"
                  "L 5 1 5 2 0.004 0 L2\nX 5 1 5 2 2\nM L1 L2 0.9 M1\nv(R2)\n"),
              "");
    EXPECT_NEAR(Cplx("VIsinus")(0, 0).real(), 0.5, 1e-12);
}

TEST_F(FrequencyRuns, CouplingNamingAMissingInductorIsIgnored) {
    // "L9" does not exist: L1 and L2 stay plain, nothing reaches the load.
    std::string text = "EN\nflist\n" + Coupled("V 0 0 0 1 9 1 10000 0 0 0 0 V1\n", false);
    text.replace(text.find("M L1 L2"), 7, "M L1 L9");
    ASSERT_EQ(Run(text + "i(Rs)\n"), "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_EQ(v(0, 0), 0.0);
    EXPECT_NEAR(std::abs(v(0, 1)), std::abs(1.0 / (1.0 + cd(0, 2 * kPi * 1e4 * 1e-3))), 1e-12);
}

TEST_F(FrequencyRuns, ReversedWindingTurnsThePhase) {
    ASSERT_EQ(Run("EN\nflist\n" + Coupled("V 0 0 0 1 9 1 10000 0 0 0 0 V1\n", true)), "");
    // The load now hangs on the winding's second end: the same winding
    // voltage, seen from the other side.
    const cd want = -CoupledLoadVoltage(1e4);
    EXPECT_NEAR(std::abs(Cplx("VIsinus")(0, 0) - want), 0, 1e-9);
    EXPECT_NEAR(std::arg(want) * 180 / kPi, 180 - 23.934, 1e-3);
}

TEST_F(FrequencyRuns, TwoCouplingsSharingAWindingBeforeAPlainInductor) {
    // L1 coupled to L2 (k 0.5) and, by a second line naming it last, to L3;
    // the plain L4 in series with L1. The loaded secondaries reflect
    // ω²M²/(jωL + R) each into the primary loop.
    ASSERT_EQ(Run("EN\nflist\nL 1 1 2 1 0.001 0 L4\nV 0 0 0 1 9 1 10000 0 0 0 0 V1\n"
                  "R 0 1 1 1 1 Rs\nL 2 0 2 1 0.001 0 L1\n"
                  "L 3 0 3 1 0.004 0 L2\nR 4 0 4 1 100 R2\nX 3 1 4 1 1\n"
                  "L 5 0 5 1 0.002 0 L3\nR 6 0 6 1 50 R3\nX 5 1 6 1 2\n"
                  "M L1 L2 0.5 M1\nM L3 L1 0.5 M2\ni(L4)\ni(L2)\n"),
              "");
    const double w = 2 * kPi * 1e4, M12 = 0.5 * std::sqrt(1e-3 * 4e-3), M13 = 0.5 * std::sqrt(1e-3 * 2e-3);
    const cd jw(0, w);
    const cd Z = 1.0 + jw * 2e-3 + w * w * M12 * M12 / (jw * 4e-3 + 100.0) + w * w * M13 * M13 / (jw * 2e-3 + 50.0);
    const Eigen::MatrixXcd i = Cplx("VIsinus");
    ASSERT_EQ(i.rows(), 1);
    EXPECT_NEAR(std::abs(i(0, 0)), std::abs(1.0 / Z), 1e-12);
    EXPECT_NEAR(std::abs(i(0, 1)), w * M12 / std::abs(jw * 4e-3 + 100.0) / std::abs(Z), 1e-12);
}

TEST_F(FrequencyRuns, CurrentOfTheFirstOfTwoControlledSources) {
    // Y1 and Y2 copy 1 V across Rc with gains 1 and 2 onto 1 kΩ each: 1 mA
    // through Y1 whatever Y2 carries.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 1 0 1 1 1000 Rc\nX 0 1 1 1 1\n"
                  "Y 3 0 3 1 1 0 1 1 1 1 Y1\nR 4 0 4 1 1000 R3\nX 3 1 4 1 2\n"
                  "Y 5 0 5 1 1 0 1 1 1 2 Y2\nR 6 0 6 1 1000 R5\nX 5 1 6 1 3\ni(Y1)\nv(R5)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_NEAR(std::abs(v(0, 0)), 1e-3, 1e-15);
    EXPECT_NEAR(v(0, 1).real(), 2, 1e-12);
}

TEST_F(FrequencyRuns, InductorInitialCurrentOnALinearSweepFromZero) {
    ASSERT_EQ(Run("EN\nflin 0 10000 11\nR 0 0 0 1 10 R1\nX 0 1 1 1 1\nL 1 0 1 1 0.001 1 L1\n"
                  "i(L1)\n"),
              "");
    const Eigen::MatrixXd f = Real("f");
    const Eigen::MatrixXcd i = Cplx("VIf");
    EXPECT_EQ(f(0, 0), 0); // kept, while the solve used a small frequency
    for (Index k = 0; k < 11; ++k) {
        const double fk = k == 0 ? 1e-6 * 1000 : f(k, 0);
        const cd want = 1.0 / (10 / 1e-3 + cd(0, 2 * kPi * fk));
        ASSERT_NEAR(std::abs(i(k, 0) - want) / std::abs(want), 0, 1e-9) << k;
    }
    const std::string text = Text(trans_);
    EXPECT_EQ(text.substr(0, 13), "   1.0000e-03");
}

TEST_F(FrequencyRuns, CapacitorInitialVoltageWithoutSourcesOnASweepFromZero) {
    // v0 = 2 V on C discharging through R: V = v0·τ/(1 + jωτ).
    ASSERT_EQ(Run("EN\nflin 0 10000 11\nC 0 0 0 1 1E-6 2 C1\nR 1 0 1 1 1000 R1\nX 0 1 1 1 1\nv(C1)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    ASSERT_EQ(v.rows(), 11);
    for (Index k = 0; k < 11; ++k) {
        const double fk = k == 0 ? 1e-6 * 1000 : 1000.0 * double(k);
        const cd want = 2e-3 / (1.0 + cd(0, 2 * kPi * fk * 1e-3));
        ASSERT_NEAR(std::abs(v(k, 0) - want) / std::abs(want), 0, 1e-9) << k;
    }
    EXPECT_TRUE(fs::exists(trans_));
    EXPECT_FALSE(fs::exists(perm_));
    EXPECT_TRUE(Result().Get("VIsinus").IsEmpty());
}

TEST_F(FrequencyRuns, SourcesOfOneFrequencyShareARow) {
    // Node between R1 and R2 (1 kΩ each) fed by e through R1 and by a current
    // I: v = (e + I·R1)/2. DC: e = 1 V, I = 1 mA. At 1 kHz: e = 1 V, and
    // 1 mA delayed a quarter period, −j mA.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nV 0 1 0 2 9 1 1000 0 0 0 0 V2\n"
                  "R 0 2 1 2 1000 R1\nR 1 0 1 2 1000 R2\nI 1 0 1 2 13 0.001 0 0 0 0 0 I1\n"
                  "I 1 0 1 2 9 0.001 1000 0.00025 0 0 0 I2\nv(R2)\n"),
              "");
    EXPECT_EQ(Real("fsinus"), Eigen::Vector2d(0, 1000));
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    ASSERT_EQ(v.rows(), 2);
    EXPECT_NEAR(std::abs(v(0, 0) - 1.0), 0, 1e-8);
    EXPECT_NEAR(std::abs(v(1, 0) - cd(0.5, -0.5)), 0, 1e-12);
    // One header field, two rows, and no transient file.
    const std::string text = Text(perm_);
    EXPECT_EQ(text.substr(0, 14), "            2\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_FALSE(fs::exists(trans_));
}

TEST_F(FrequencyRuns, RepetitionNoFasterThanTheStepIsASingleTransient) {
    // A Dirac train of 1 µA·s repeated at 50 Hz on a 100 Hz step: one Dirac,
    // flat 1 µA·s into 1 kΩ.
    ASSERT_EQ(Run("EN\nflin 0 1000 11\nI 1 0 1 1 7 1E-6 0 0 0 0 50 I1\nR 2 0 2 1 1000 R1\n"
                  "X 1 1 2 1 1\nv(R1)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    ASSERT_EQ(v.rows(), 11);
    for (Index k = 0; k < 11; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - 1e-3), 0, 1e-15) << k;
    EXPECT_TRUE(Result().Get("fper").IsEmpty());
    EXPECT_FALSE(fs::exists(perm_));
}

TEST_F(FrequencyRuns, CoupledInductorInitialCurrentOnALinearSweepFromZero) {
    // L1 (1 mH, 1 A at t = 0) through 10 Ω, coupled k 0.5 to L2 (1 mH) through
    // 1 MΩ: (R1 + jωL1)·I1 + jωM·I2 = L1·i0 and jωM·I1 + (R2 + jωL2)·I2 = M·i0.
    ASSERT_EQ(Run("EN\nflin 0 10000 11\nR 0 0 0 1 10 R1\nX 0 1 1 1 1\nL 1 0 1 1 0.001 1 L1\n"
                  "L 2 0 2 1 0.001 0 L2\nR 3 0 3 1 1E6 R2\nX 2 1 3 1 2\nM L1 L2 0.5 M1\ni(L1)\n"),
              "");
    const Eigen::MatrixXcd i = Cplx("VIf");
    const double L = 1e-3, M = 0.5e-3;
    for (Index k = 0; k < 11; ++k) {
        const cd jw(0, 2 * kPi * (k == 0 ? 1e-6 * 1000 : 1000.0 * double(k)));
        const cd a = 10.0 + jw * L, b = jw * M, d = 1e6 + jw * L;
        const cd want = (L * d - b * M) / (a * d - b * b);
        ASSERT_NEAR(std::abs(i(k, 0) - want) / std::abs(want), 0, 1e-9) << k;
    }
}

struct DcCase {
    const char* name;
    std::string lines;
    std::vector<double> want;
};

class DcRuns : public CircuitRun, public ::testing::WithParamInterface<DcCase> {};

TEST_P(DcRuns, OperatingPoint) {
    ASSERT_EQ(Run("EN\nflist\n" + GetParam().lines), "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_EQ(Real("fsinus")(0, 0), 0);
    ASSERT_EQ(v.cols(), Index(GetParam().want.size()));
    for (size_t k = 0; k < GetParam().want.size(); ++k)
        EXPECT_NEAR(v(0, Index(k)).real(), GetParam().want[k], 1e-8) << k;
    // The periodic text file holds one header field and the DC row.
    const std::string text = Text(perm_);
    EXPECT_EQ(text.substr(0, 14), "            1\n");
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, DcRuns,
    ::testing::Values(
        // A capacitor is open at DC: the divider of the two resistors alone.
        DcCase{"CapacitorOpen",
               "V 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 1E6 R1\nR 1 0 1 1 1E6 R2\n"
               "X 1 1 2 1 1\nC 2 0 2 1 1E-6 0 C1\nv(C1)\n",
               {0.5}},
        // Without a resistive path the capacitors divide by their capacitances.
        DcCase{"SeriesCapacitors",
               "V 0 0 0 1 13 1 0 0 0 0 0 V1\nX 0 1 1 2 1\nC 1 1 1 2 1E-6 0 C1\n"
               "C 1 0 1 1 3E-6 0 C2\nv(C1)\nv(C2)\n",
               {0.75, 0.25}},
        // An inductor is a short; its current is the source's over the resistor.
        DcCase{"InductorShort",
               "V 0 0 0 1 9 2 0 0 0 0 0 V1\nR 0 1 1 1 100 R1\nL 1 0 1 1 0.001 0 L1\n"
               "i(L1)\ni(R1)\n",
               {0.02, -0.02}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace somnaber::test
