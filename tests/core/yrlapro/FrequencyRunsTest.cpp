// DC, sinusoidal and measured-filter runs through the whole module, and a pair
// of wires over a lossy ground.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Reader.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;

class FrequencyRunsTest : public RunFixture {};

TEST_F(FrequencyRunsTest, DcFromEitherGeneratorForm) {
    for (const char* source : {"V 1 0 1 1 13 5 0 0 0 0 0 V1", "V 1 0 1 1 9 5 0 0 0 0 0 V1"}) {
        SCOPED_TRACE(source);
        ASSERT_EQ(Run(ComputationFile("flist", "1000", 2, {"1 0 0"}, "0 1",
                                      {source, "R 1 1 2 1 1000 R1", "R 2 1 2 0 1000 R2",
                                       "C 2 1 3 0 1e-6 0 C1", "A 2 1 A1"})),
                  "");
        const matrix::MatVariables r = Result();
        // The capacitor conducts C/100 = 1e-8 S beside the 1 kΩ divider.
        const double g = 1e-3 + 1e-8;
        EXPECT_NEAR(r.Get("V_DC").ToScalar(), 5 * 1e-3 / (1e-3 + g), 1e-12);
        EXPECT_TRUE(r.Get("fsinus").IsEmpty());
        EXPECT_TRUE(r.Get("Vf").IsEmpty());
        EXPECT_TRUE(r.Get("f").IsEmpty());
    }
}

TEST_F(FrequencyRunsTest, DelayedPulseOnEveryFrequencyAxis) {
    // A Dirac of 1 V·s delayed 0.1 ms, halved by a divider: 0.5·e^(−jωτ). Axes
    // without a time end keep it; "flin" from 0 Hz ends at (n − 1.5)/f2.
    struct Case {
        const char* keyword;
        const char* axis;
    };
    for (const Case& c : {Case{"flog", "10 1000 3"}, Case{"flist", "100 250"},
                          Case{"flin", "10 1000 3"}, Case{"flin", "0 1000 11"}}) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.axis);
        ASSERT_EQ(Run(ComputationFile(c.keyword, c.axis, 2, {"1 0 0"}, "0 1",
                                      {"V 1 0 1 1 7 1 1e-4 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                       "R 2 1 2 0 1000 R2", "A 2 1 A1"})),
                  "");
        const matrix::MatVariables r = Result();
        const Eigen::MatrixXd f = r.Get("f").Real();
        const Eigen::MatrixXcd v = r.Get("Vf").ComplexValues();
        ASSERT_GT(f.size(), 1);
        ASSERT_EQ(v.rows(), f.size());
        for (Eigen::Index k = 0; k < f.size(); ++k) {
            if (f(k) == 0)
                continue; // the module evaluates 0 Hz a little above it
            const cd expected = 0.5 * std::exp(cd(0, -2 * std::numbers::pi * f(k) * 1e-4));
            EXPECT_LT(std::abs(v(k, 0) - expected), 1e-12) << f(k) << " Hz";
        }
    }
}

TEST_F(FrequencyRunsTest, SinusoidalRowsOfOneFrequencyAreSummed) {
    // 1 V and 2 V at 50 Hz and 1 V at 60 Hz in series, halved by a divider.
    ASSERT_EQ(Run(ComputationFile("flist", "50", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 9 1 50 0 0 0 0 V1", "V 1 1 1 2 9 2 50 0 0 0 0 V2",
                                   "V 1 2 1 3 9 1 60 0 0 0 0 V3", "R 1 3 2 3 1000 R1",
                                   "R 2 3 2 0 1000 R2", "A 2 3 A1"})),
              "");
    const matrix::MatVariables r = Result();
    const Eigen::MatrixXd f = r.Get("fsinus").Real();
    const Eigen::MatrixXcd v = r.Get("Vsinus").ComplexValues();
    ASSERT_EQ(f.rows(), 2);
    EXPECT_EQ(f(0, 0), 50);
    EXPECT_EQ(f(1, 0), 60);
    EXPECT_NEAR(std::abs(v(0, 0) - 1.5), 0, 1e-12);
    EXPECT_NEAR(std::abs(v(1, 0) - 0.5), 0, 1e-12);
}

TEST_F(FrequencyRunsTest, MeasuredFilterWithItsFirstNodeOnGroundKeepsTheOthers) {
    // Nodes 0, 1, 2, 3 measured as 100 Ω from 1 to 2 and from 2 to 3, nothing
    // on the first: node 3, loaded by 100 Ω, is reached through the filter
    // alone and sees a third of the 1 V on node 1.
    Write("chain.trm", "* Y00 Y01 Y02 Y03 Y11 Y12 Y13 Y22 Y23 Y33\n"
                       "10 0 0 0 0 0 0 0 0 0.01 0 -0.01 0 0 0 0.02 0 -0.01 0 0.01 0\n"
                       "1e6 0 0 0 0 0 0 0 0 0.01 0 -0.01 0 0 0 0.02 0 -0.01 0 0.01 0\n");
    ASSERT_EQ(Run(ComputationFile("flin", "10 1000 3", 4, {"3 0 0"}, "0 1 3",
                                  {"V 1 0 1 1 14 1 0 1e9 0 0 0 V1", "A 1 1 A1", "R 2 1 2 0 100 R1",
                                   "A 2 1 A2"}) +
                  "PF F1\r\n0 0 1 2 3\r\nchain.trm\r\n"),
              "");
    const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(v.rows(), 3);
    ASSERT_EQ(v.cols(), 1);
    for (Eigen::Index k = 0; k < 3; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - 1.0 / 3), 0, 1e-12) << v(k, 0);
}

TEST_F(FrequencyRunsTest, MeasuredFilterActsAsItsAdmittances) {
    // A two-terminal filter measured as a 100 Ω series resistor, into 100 Ω.
    Write("filter.trm", "* Y11 Y12 Y22\n10 0.01 0 -0.01 0 0.01 0\n1e6 0.01 0 -0.01 0 0.01 0\n");
    const std::string base = ComputationFile(
        "flin", "10 1000 3", 3, {"2 0 0"}, "0 1 2",
        {"V 1 0 1 1 14 1 0 1e9 0 0 0 V1", "A 1 1 A1", "R 2 1 2 0 100 R1", "A 2 1 A2"});
    ASSERT_EQ(Run(base + "PF F1\r\n0 1 2\r\nfilter.trm\r\n"), "");
    const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(v.rows(), 3);
    for (Eigen::Index k = 0; k < 3; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - 0.5), 0, 1e-12);
    // Data that do not cover the analysis, or hold nothing.
    Write("narrow.trm", "100 0.01 0 -0.01 0 0.01 0\n1e6 0.01 0 -0.01 0 0.01 0\n");
    EXPECT_EQ(Run(base + "PF F1\r\n0 1 2\r\nnarrow.trm\r\n"),
              "Frequency for computation is outside frequency range of measured data (*.trm)");
    Write("notes.trm", "* nothing\n");
    EXPECT_EQ(Run(base + "PF F1\r\n0 1 2\r\nnotes.trm\r\n"), "Filter data file contains no data");
    // A device never ends: refused before anything is read.
    EXPECT_EQ(Run(base + "PF F1\r\n0 1 2\r\n/dev/zero\r\n"),
              "The file /dev/zero could not be opened (it is not a regular file), execution "
              "interrupted");
}

// A pair of wires 1 cm apart, 0.5 m over the ground, 10 m long, driven
// between its wires at 1 MHz behind 50 Ω into 100 Ω (1 MΩ to the ground
// beside each end): the difference current returns through the other wire,
// so the ground's conductivity leaves the transfer as over a perfect plane
// within 1e-4 (Carson: the difference sees 2·(Zg11 − Zg12), 1.3e-4 Ω/m here,
// against 1.81 + 5.17j Ω/m with its mutual term left out).
TEST_F(FrequencyRunsTest, PairDrivenBetweenItsWiresIgnoresALossyGround) {
    auto transfer = [&](const std::string& ground) {
        const std::string file =
            ComputationFile("flist", "1e6", 5, {"1 3 0", "2 4 0"}, "0 1 2 3 4",
                            {"V 1 2 1 1 9 1 1e6 0 0 0 0 V1", "R 1 1 2 1 50 RS", "A 2 1 A1",
                             "A 3 1 A2", "A 1 2 A3", "A 3 2 A4", "R 3 1 3 2 100 RL",
                             "R 1 2 1 0 1e6 RG1", "R 3 2 3 0 1e6 RG2"}) +
            "KO K1\r\n0 1 3 2 4\r\n10\r\n7\r\nGeometridata\r\n" + ground +
            "\r\n0 0 0 2\r\n0 0.5 0.001 0 1 1 1e9 W1\r\n0.01 0.5 0.001 0 1 1 1e9 W2\r\n"
            "Topologi\r\n1\r\n0\r\n0\r\n";
        EXPECT_EQ(Run(file), "");
        const Eigen::MatrixXcd v = Result().Get("Vsinus").ComplexValues();
        EXPECT_EQ(v.size(), 2);
        return v.size() == 2 ? v(0, 1) / v(0, 0) : cd(NAN);
    };
    const cd perfect = transfer("1 1 1e9 0 Ground"), lossy = transfer("10 1 0.01 0 Ground");
    EXPECT_GT(std::abs(perfect), 0.5);
    EXPECT_LT(std::abs(lossy / perfect - 1.0), 1e-4) << lossy << " vs " << perfect;
}

TEST_F(FrequencyRunsTest, AxisFromTheHeader) {
    const struct {
        const char* keyword;
        const char* axis;
        std::vector<double> f;
        double tmax;
        bool df;
    } cases[] = {
        {"flin",
         "0 1000 11",
         {1e-4, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
         0.0095,
         true},
        {"flin", "10 1000 100", {}, 0, false},
        {"flist", "300 100 200", {100, 200, 300}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        const RunState s = ReadComputationFile(
            Write("stsp.pkt",
                  ComputationFile(c.keyword, c.axis, 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 14 1 0 1e9 0 0 0 V1", "R 1 1 1 0 1 R", "A 1 1 A1"})));
        EXPECT_NEAR(*s.tmax, c.tmax, 1e-15);
        EXPECT_EQ(s.df.has_value(), c.df);
        for (size_t k = 0; k < c.f.size(); ++k)
            EXPECT_NEAR(s.jw(Eigen::Index(k)).imag() / (2 * std::numbers::pi), c.f[k], 1e-9);
    }
}

} // namespace
} // namespace yrlapro::test
