// Repeated pulses through the whole module: line spectra of the periodic
// steady state, one cell per repetition frequency.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Generators.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cdr = std::complex<double>;

class RepetitiveRunTest : public RunFixture {
protected:
    // 1 V source through 1 kΩ into 1 µF; the point is the capacitor.
    std::string Rc(const std::string& keyword, const std::string& axis, const std::string& gen) {
        return ComputationFile(keyword, axis, 2, {"1 0 0"}, "0 1",
                               {"V 1 0 1 1 " + gen + " V1", "R 1 1 2 1 1000 R1",
                                "C 2 1 3 0 1e-6 0 C1", "A 2 1 A1"});
    }
    static cdr H(double f) { return 1.0 / cdr(1, 2 * std::numbers::pi * f * 1e-3); }
};

TEST_F(RepetitiveRunTest, TrapezoidTrainThroughRcIsTheLowPassTimesItsLines) {
    // 0 … 100 kHz in 100 Hz steps: harmonics of 1 kHz up to 101 kHz, 202
    // samples per period.
    const std::string gen = "0 1 100e-6 200e-6 100e-6 0 1000";
    ASSERT_EQ(Run(Rc("flin", "0 100000 1001", gen)), "");
    const matrix::MatVariables r = Result();
    EXPECT_EQ(r.Get("fper").ToScalar(), 1000);
    const std::vector<matrix::MatValue>& cells = r.Get("Vper").Items();
    ASSERT_EQ(cells.size(), 1u);
    const Eigen::MatrixXcd v = cells[0].ComplexValues();
    ASSERT_EQ(v.rows(), 102);
    ASSERT_EQ(v.cols(), 1);
    const Eigen::RowVectorXcd z =
        reppulsgenerator(1000, 202, {0, 1, 100e-6, 200e-6, 100e-6, 0, 1000}, {});
    for (Eigen::Index k = 0; k < 102; ++k) {
        const double f = k == 0 ? 1e-3 : 1000.0 * double(k);
        EXPECT_LT(std::abs(v(k, 0) - H(f) * z(k)), 1e-12 * std::abs(z(0))) << k;
    }
    // The lines themselves: A(ta+tb)|sinc(k fr (ta+tb))·sinc(k fr ta)| at k = 1.
    EXPECT_NEAR(std::abs(v(1, 0) / H(1000)) / 2.53303e-4, 1, 1e-2);
    // Nothing is left for the transient run.
    EXPECT_TRUE(r.Get("Vf").IsEmpty());
}

TEST_F(RepetitiveRunTest, DiracTrainLinesAreFlat) {
    // 2 mV·s every 0.2 ms, half a period (11 of 22 samples) late:
    // line k = 2e-3·e^(−jω·100 µs)·H. A negative delay is the same train: one
    // of half a period or of one and a half periods early.
    for (const char* delay : {"100e-6", "-100e-6", "-300e-6"}) {
        ASSERT_EQ(Run(Rc("flin", "0 50000 501", std::string("7 2e-3 ") + delay + " 0 0 0 5000")),
                  "")
            << delay;
        const Eigen::MatrixXcd v = Result().Get("Vper").Items()[0].ComplexValues();
        for (Eigen::Index k = 1; k < v.rows(); ++k) {
            const double f = 5000.0 * double(k);
            const cdr want = 2e-3 * std::polar(1.0, -2 * std::numbers::pi * f * 100e-6) * H(f);
            EXPECT_LT(std::abs(v(k, 0) - want), 1e-12 * 2e-3) << delay << " line " << k;
        }
    }
}

TEST_F(RepetitiveRunTest, SlowRepetitionIsASinglePulseAndTimeRunsRepeatThemselves) {
    const std::string gen = "7 1 0 0 0 0 1000";
    // A repetition no faster than the frequency step is a single pulse.
    ASSERT_EQ(Run(Rc("flin", "0 10000 11", gen)), "");
    EXPECT_TRUE(Result().Get("Vper").IsEmpty());
    EXPECT_FALSE(Result().Get("Vf").IsEmpty());
    // In a time run the waveform repeats itself.
    ASSERT_EQ(Run(Rc("tid", "1e-2 1001", gen)), "");
    EXPECT_FALSE(Result().Get("Vt").IsEmpty());
}

TEST_F(RepetitiveRunTest, TimeDataTrainNeedsALinearSweepFromZero) {
    // A triangle from a data file repeated at 1 kHz: its lines through the
    // low-pass on a sweep from 0 Hz; any other axis has no harmonics to give.
    Write("tri.tdat", "* triangle\n0 0\n1e-4 1\n3e-4 0\n");
    const auto file = [&](const std::string& keyword, const std::string& axis) {
        return ComputationFile(keyword, axis, 2, {"1 0 0"}, "0 1",
                               {"V 1 0 1 1 15 1 0 0 0 1 1000 V1 'tri.tdat'", "R 1 1 2 1 1000 R1",
                                "C 2 1 3 0 1e-6 0 C1", "A 2 1 A1"});
    };
    for (const char* keyword : {"flog", "flin"})
        EXPECT_EQ(Run(file(keyword, "10 100000 50")),
                  "Repetitive generators need a linear frequency list from 0 Hz")
            << keyword;
    ASSERT_EQ(Run(file("flin", "0 20000 201")), "");
    const Eigen::MatrixXcd v = Result().Get("Vper").Items()[0].ComplexValues();
    ASSERT_EQ(v.rows(), 22);
    // Line 0: the mean over a period (0.15 V) times 1 ms, through H ≈ 1, within
    // the resampling's area error on 42 samples per period.
    EXPECT_NEAR(v(0, 0).real() / 1.5e-4, 1, 2e-3);
    // The triangle's lines: 1.5e-4·sinc²-like closed form at 1 kHz within the
    // resampling onto 42 samples per period.
    const double f = 1000, a = 1e-4, b = 2e-4;
    const cdr s(0, 2 * std::numbers::pi * f);
    // ∫ of the triangle (rise a, fall b) times e^(−st): closed form.
    const cdr X = (1.0 / a) * (1.0 - std::exp(-s * a) * (1.0 + s * a)) / (s * s) +
                  std::exp(-s * a) * ((1.0 / b) * (std::exp(-s * b) - 1.0 + s * b) / (s * s));
    EXPECT_LT(std::abs(v(1, 0) - H(f) * X), 0.02 * std::abs(X));
}

} // namespace
} // namespace yrlapro::test
