// Repeated sources in frequency runs: their lines at the harmonics of the
// repetition frequency against closed-form pulse spectra.
#include "RunCircuit.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace somnaber::test {
namespace {

using cd = std::complex<double>;

class PeriodicRuns : public CircuitRun {};

double Sinc(double x) {
    return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
}

// The trapezoid 100/200/100 µs, 1 V, repeated at 1 kHz: its transform at f,
// centred at 200 µs.
cd Trapezoid(double f) {
    const double ta = 100e-6, tb = 200e-6;
    return (ta + tb) * Sinc(f * (ta + tb)) * Sinc(f * ta) * std::exp(cd(0, -2 * kPi * f * 200e-6));
}

TEST_F(PeriodicRuns, TrapezoidTrainThroughAnRcLowPass) {
    // A step of 995 Hz on 101 points gives 101 harmonics, 200 samples per period.
    ASSERT_EQ(Run("EN\nflin 0 99500 101\nV 0 0 0 1 0 1 1E-4 2E-4 1E-4 0 1000 V1\n"
                  "R 0 1 1 1 1000 R1\nC 1 0 1 1 1E-6 0 C1\nv(C1)\n"),
              "");
    EXPECT_EQ(Real("fper"), Eigen::MatrixXd::Constant(1, 1, 1000.0));
    const matrix::MatValue cells = Result().Get("VIper");
    ASSERT_EQ(cells.Items().size(), 1u);
    const Eigen::MatrixXcd v = cells.Item(0).AsComplex();
    ASSERT_EQ(v.rows(), 101);
    ASSERT_EQ(v.cols(), 1);
    auto H = [](double f) { return 1.0 / (1.0 + cd(0, 2 * kPi * f * 1e-3)); };
    // The DC line is the pulse's area (the open capacitor leaks 1e-9 of R1's
    // conductance at DC).
    EXPECT_NEAR(std::abs(v(0, 0) - 3e-4), 0, 1e-12);
    for (auto [k, z] : {std::pair{1, 2.53303e-4}, {2, 1.41601e-4}, {3, 2.8145e-5}, {5, 4.0529e-5}}) {
        const cd want = H(1000.0 * k) * Trapezoid(1000.0 * k);
        EXPECT_NEAR(std::abs(Trapezoid(1000.0 * k)), z, 1e-4 * z) << k;
        EXPECT_NEAR(std::abs(v(k, 0) - want), 0, 3e-3 * std::abs(want)) << k;
    }
    EXPECT_TRUE(Result().Get("VIf").IsEmpty());
    EXPECT_FALSE(fs::exists(trans_));
    EXPECT_TRUE(Python("periodic 101 1 0 101"));
    // Header: no steady-state rows, 101 harmonics; then rows at 0, 1 kHz, …
    const std::string text = Text(perm_);
    EXPECT_EQ(text.substr(0, 27), "            0          101\n");
    EXPECT_EQ(text.substr(27 + 40, 13), "   1.0000e+03");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
    EXPECT_NE(text.back(), '\n');
}

TEST_F(PeriodicRuns, NegativeDelayShiftsTheTrainBack) {
    // The trapezoid train 0.5 ms early, a delay on a sample: its lines are
    // those of the undelayed train times e^(+jω·0.5 ms).
    ASSERT_EQ(Run("EN\nflin 0 99500 101\nV 0 0 0 1 0 1 1E-4 2E-4 1E-4 -5E-4 1000 V1\n"
                  "R 0 1 1 1 1000 R1\nC 1 0 1 1 1E-6 0 C1\nv(C1)\n"),
              "");
    const Eigen::MatrixXcd v = Result().Get("VIper").Item(0).AsComplex();
    ASSERT_EQ(v.rows(), 101);
    auto H = [](double f) { return 1.0 / (1.0 + cd(0, 2 * kPi * f * 1e-3)); };
    EXPECT_NEAR(std::abs(v(0, 0) - 3e-4), 0, 1e-12);
    for (int k : {1, 2, 3, 5, 20}) {
        const double f = 1000.0 * k;
        const cd want = H(f) * Trapezoid(f) * std::exp(cd(0, 2 * kPi * f * 5e-4));
        EXPECT_NEAR(std::abs(v(k, 0) - want), 0, 3e-3 * std::abs(Trapezoid(1000))) << k;
    }
}

TEST_F(PeriodicRuns, TwoRepetitionFrequenciesAndTheSteadyState) {
    // 1 V DC through 1 kΩ into 1 kΩ, and impulse trains of 1 µA·s at 2 kHz
    // and 3 µA·s at 1 kHz into the middle: every line is the area times 500 Ω.
    ASSERT_EQ(Run("EN\nflin 0 500 11\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\n"
                  "R 1 1 1 0 1000 R2\nI 1 0 1 1 7 1E-6 0 0 0 0 2000 I1\n"
                  "I 1 0 1 1 7 3E-6 0 0 0 0 1000 I2\nv(R2)\n"),
              "");
    EXPECT_EQ(Real("fper"), Eigen::Vector2d(1000, 2000));
    const matrix::MatValue cells = Result().Get("VIper");
    ASSERT_EQ(cells.Items().size(), 2u);
    for (auto [i, area] : {std::pair{0, 3e-6}, {1, 1e-6}}) {
        const Eigen::MatrixXcd v = cells.Item(i).AsComplex();
        ASSERT_EQ(v.rows(), 2) << i;
        for (Index k = 0; k < 2; ++k) {
            EXPECT_NEAR(std::abs(v(k, 0)), 500 * area, 1e-12) << i << " " << k;
            EXPECT_NEAR(v(k, 0).imag(), 0, 1e-12) << i << " " << k;
        }
    }
    EXPECT_NEAR(std::abs(Cplx("VIsinus")(0, 0) - 0.5), 0, 1e-12);
    EXPECT_TRUE(Python("periodic 11 1 1 2,2"));
    // Steady-state rows, then the 1 kHz block, then the 2 kHz block.
    const std::string text = Text(perm_);
    EXPECT_EQ(text.substr(0, 40), "            1            2            2\n");
    std::vector<std::string> first;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        first.push_back(text.substr(at + 1, 13));
    EXPECT_EQ(first, (std::vector<std::string>{"   0.0000e+00", "   0.0000e+00", "   1.0000e+03",
                                               "   0.0000e+00", "   2.0000e+03"}));
}

TEST_F(PeriodicRuns, SourcesOfOneRepetitionFrequencyShareABlock) {
    // Impulse trains of 1 and 3 µA·s, both at 1 kHz, into 1 kΩ: one block
    // whose lines are the summed areas times 1 kΩ.
    ASSERT_EQ(Run("EN\nflin 0 500 11\nI 1 0 1 1 7 1E-6 0 0 0 0 1000 I1\nI 1 0 1 1 7 3E-6 0 0 0 0 1000 I2\n"
                  "R 2 0 2 1 1000 R1\nX 1 1 2 1 1\nv(R1)\n"),
              "");
    EXPECT_EQ(Real("fper"), Eigen::MatrixXd::Constant(1, 1, 1000.0));
    const matrix::MatValue cells = Result().Get("VIper");
    ASSERT_EQ(cells.Items().size(), 1u);
    const Eigen::MatrixXcd v = cells.Item(0).AsComplex();
    ASSERT_EQ(v.rows(), 2);
    for (Index k = 0; k < 2; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - 4e-3), 0, 1e-15) << k;
    EXPECT_EQ(Text(perm_).substr(0, 27), "            0            2\n");
}

} // namespace
} // namespace somnaber::test
