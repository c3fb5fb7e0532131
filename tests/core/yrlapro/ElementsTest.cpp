// Time-domain elements and frequency-domain runs through the whole module,
// checked against closed forms.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

class ElementsTest : public RunFixture {};

// Series R, L, C behind a 1 V step; the capacitor voltage at node 1.
std::string SeriesRlcStep(double tmax, int nt) {
    return ComputationFile("tid", std::to_string(tmax) + " " + std::to_string(nt), 2, {"1 0 0"},
                           "0 1",
                           {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 10 R1", "L 2 1 3 1 0.001 0 L1",
                            "C 3 1 3 0 1e-06 0 C1", "A 3 1 A1"});
}

TEST_F(ElementsTest, SeriesRlcStepOvershootConverges) {
    // α = R/2L, ωd = √(1/LC − α²): peak 1 + e^(−απ/ωd) = 1.604679 at π/ωd = 100.61 µs.
    const double alpha = 5000, wd = std::sqrt(1e9 - alpha * alpha);
    const double peak = 1 + std::exp(-alpha * kPi / wd);
    EXPECT_NEAR(peak, 1.604679, 1e-6);
    double previous = 0;
    for (int nt : {7501, 15001}) { // dt = 20 ns, 10 ns
        ASSERT_EQ(Run(SeriesRlcStep(150e-6, nt)), "");
        const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
        Eigen::Index at = 0;
        const double got = Vt.col(0).maxCoeff(&at);
        const double err = std::fabs(got - peak);
        EXPECT_NEAR(double(at) * 150e-6 / (nt - 1), kPi / wd, 0.2e-6);
        if (nt == 15001) {
            EXPECT_LT(err, 4e-4);
            EXPECT_NEAR(previous / err, 2.0, 0.2);
        }
        previous = err;
    }
}

TEST_F(ElementsTest, DiodeConductsAboveItsForwardVoltage) {
    // A ramp 0 → 2 V over 1 ms into a diode (Uf 0.7 V, Rf 0.1 Ω, Rr 1 MΩ) and 1 kΩ.
    ASSERT_EQ(
        Run(ComputationFile("tid", "0.001 1001", 2, {"1 0 0"}, "0 1",
                            {"V 1 0 1 1 0 2 0.001 1 0 0 0 V1", "D 1 1 2 1 0.7 0 0.1 1e6 0 0 0 D1",
                             "R 2 1 2 0 1000 R1", "A 2 1 A1"})),
        "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double vin = 2.0 * double(k) / 1000.0;
        // Blocking: the 1 MΩ divider; forward: (vin − 0.7·(1 − Rf/Rr)) across 1000/(1000.1).
        const double blocking = vin * 1000 / (1e6 + 1000);
        const double forward = (vin - 0.7 * (1 - 0.1 / 1e6)) * 1000 / 1000.1;
        EXPECT_NEAR(Vt(k, 0), vin < 0.7 ? blocking : std::max(forward, blocking), 1e-9)
            << "vin " << vin;
    }
}

TEST_F(ElementsTest, TimeSwitchClosesAfterItsActionStep) {
    // 1 V behind 1 kΩ into 1 kΩ; a switch across the output closes at 2.5·dt:
    // its action step is 4 (t = 3·dt), so the solve of step 5 sees it closed.
    ASSERT_EQ(Run(ComputationFile("tid", "1e-05 11", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                   "R 2 1 2 0 1000 R2", "S 3 1 3 0 2.5e-06 0 0 1 0 0 S1",
                                   "X 2 1 3 1 W1", "A 2 1 A1"})),
              "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    for (Eigen::Index k = 0; k < 11; ++k)
        EXPECT_NEAR(Vt(k, 0), k < 4 ? 0.5 : 0.0, 1e-12) << "step " << k + 1;
}

// The capacitor rows are taken out of the factorised system; a diode or a
// switch that changes state makes it factorise again.
TEST_F(ElementsTest, CapacitorChargesThroughADiodeThatTurnsOn) {
    // 2 V from t = 0 through a diode (Uf 0.7 V, Rf 0.1 Ω, Rr 1 MΩ) and 1 kΩ into
    // 1 µF. Step 1 finds the diode blocking and solves again conducting; from
    // then on the source is 2 − U0 behind R + Rf, U0 = Uf·(1 − Rf/Rr), and
    // backward Euler gives v_k = (2 − U0)·(1 − q^k), q = 1/(1 + dt/τ).
    ASSERT_EQ(Run(ComputationFile("tid", "0.001 101", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 8 2 0 0 0 0 0 V1",
                                   "D 1 1 2 1 0.7 0 0.1 1e6 0 0 0 D1", "R 2 1 3 1 1000 R1",
                                   "C 3 1 3 0 1e-06 0 C1", "A 3 1 A1"})),
              "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), 101);
    const double dt = 1e-5, tau = 1000.1e-6, q = 1 / (1 + dt / tau);
    const double vinf = 2 - 0.7 * (1 - 0.1 / 1e6);
    for (int k = 1; k <= 101; ++k)
        ASSERT_NEAR(Vt(k - 1, 0), vinf * (1 - std::pow(q, k)), 1e-12) << "step " << k;
}

TEST_F(ElementsTest, CapacitorChargesOnceItsShortOpens) {
    // 1 V behind 1 kΩ into 1 µF, shorted by a closed switch that opens at
    // 2.5·dt: steps 1 to 4 read 0, the solve of step 5 is the first with the
    // switch open, so v_k = 1 − q^(k−4) from there.
    ASSERT_EQ(Run(ComputationFile("tid", "1e-05 21", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                   "C 2 1 2 0 1e-06 0 C1", "S 3 1 3 0 1.25e-06 0 0 1 1 0 S1",
                                   "X 2 1 3 1 W1", "A 2 1 A1"})),
              "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), 21);
    const double q = 1 / (1 + 5e-7 / 1e-3);
    for (int k = 1; k <= 21; ++k)
        EXPECT_NEAR(Vt(k - 1, 0), k <= 4 ? 0.0 : 1 - std::pow(q, k - 4), 1e-12) << "step " << k;
}

// 1 V behind Rs = 1 Ω into L1 = 1 mH; L2 = 4 mH loaded by 100 Ω; k = 0.9.
// Reversed: L2's first node is the loaded end, its second node is grounded.
std::vector<std::string> Transformer(const std::string& source, bool reversed) {
    std::vector<std::string> rows = {source,           "R 1 1 2 1 1 RS",   "L 2 0 2 1 0.001 0 L1",
                                     "R 3 1 4 1 0 W1", "R 4 1 4 0 100 RL", "M L1 L2 0.9",
                                     "A 4 1 A1"};
    if (reversed) {
        rows.push_back("L 3 1 3 2 0.004 0 L2");
        rows.push_back("X 3 2 5 0 W2");
    } else {
        rows.push_back("L 3 0 3 1 0.004 0 L2");
    }
    return rows;
}

// The closed form: V(RL) = RL·jωM·I1/(RL + jωL2), I1 = 1/(Rs + jωL1 + ω²M²/(RL + jωL2)).
cd TransformerVoltage(double f) {
    const double w = 2 * kPi * f, L1 = 1e-3, L2 = 4e-3, M = 0.9 * std::sqrt(L1 * L2);
    const cd s(0, w), zl = 100.0 + s * L2;
    const cd i1 = 1.0 / (1.0 + s * L1 - s * s * M * M / zl);
    return 100.0 * s * M * i1 / zl;
}

TEST_F(ElementsTest, CoupledInductorsMatchTheClosedForm) {
    const cd want = TransformerVoltage(1e4);
    EXPECT_NEAR(std::abs(want), 1.581944, 1e-6);
    EXPECT_NEAR(std::arg(want) * 180 / kPi, -23.934, 1e-3);
    const struct {
        const char* keyword;
        const char* axis;
        const char* source;
        const char* result;
        Eigen::Index row;
    } cases[] = {
        {"flist", "10000", "V 1 0 1 1 9 1 10000 0 0 0 0 V1", "Vsinus", 0},
        {"flin", "0 100000 101", "V 1 0 1 1 7 1 0 0 0 0 0 V1", "Vf", 10},
    };
    for (const auto& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.result) + (reversed ? " reversed" : ""));
            ASSERT_EQ(Run(ComputationFile(c.keyword, c.axis, 2, {"1 0 0"}, "0 1",
                                          Transformer(c.source, reversed))),
                      "");
            const cd got = Result().Get(c.result).ComplexValues()(c.row, 0);
            EXPECT_NEAR(std::abs(got - (reversed ? -want : want)), 0, 1e-9);
        }
    }
}

TEST_F(ElementsTest, SeriesRlcSweepEqualsTheTransferFunction) {
    // SSIN 1 V over the whole band, output across R.
    ASSERT_EQ(Run(ComputationFile("flog", "100 1e6 601", 3, {"1 2 0"}, "0 1 2",
                                  {"V 1 0 1 1 14 1 0 1e7 0 0 0 V1", "R 1 1 2 1 10 R1",
                                   "L 2 1 3 1 0.001 0 L1", "C 3 1 3 0 1e-06 0 C1", "A 1 1 A1",
                                   "A 2 1 A2"})),
              "");
    const matrix::MatVariables r = Result();
    EXPECT_EQ(r.Get("Svep").ToScalar(), 1);
    const Eigen::MatrixXd f = r.Get("f").Real();
    const Eigen::MatrixXcd Vf = r.Get("Vf").ComplexValues();
    ASSERT_EQ(f.rows(), 601);
    ASSERT_EQ(Vf.rows(), 601);
    double best = 0, fbest = 0;
    for (Eigen::Index k = 0; k < 601; ++k) {
        const cd s(0, 2 * kPi * f(k, 0));
        const cd want = 10.0 / (10.0 + s * 1e-3 + 1.0 / (s * 1e-6));
        EXPECT_NEAR(std::abs(Vf(k, 0) - want), 0, 1e-9) << f(k, 0);
        if (std::abs(Vf(k, 0)) > best) {
            best = std::abs(Vf(k, 0));
            fbest = f(k, 0);
        }
    }
    // f0 = 1/(2π√(LC)) = 5032.92 Hz lies within one step of the 601-point grid.
    EXPECT_NEAR(fbest / 5032.92, 1.0, 0.008);
    EXPECT_TRUE(Python("check_result_mat.py", "freq 601 1 0 1"));
    // The −3 dB points of the closed form: 4299.67 and 5891.22 Hz.
    for (double f3 : {4299.67, 5891.22}) {
        const cd s(0, 2 * kPi * f3);
        EXPECT_NEAR(std::abs(10.0 / (10.0 + s * 1e-3 + 1.0 / (s * 1e-6))), std::sqrt(0.5), 1e-5);
    }
}

} // namespace
} // namespace yrlapro::test
