// Line cables through the whole module in the time domain: the delayed wave
// sources against the bounce diagram of a mismatched line, and modes of
// different delays arriving on time.
#include "RunFixture.h"

#include <cmath>

namespace yrlapro::test {
namespace {

class CableLineTest : public RunFixture {};

// 1 V step at t = 0 behind 25 Ω into a 1 m cable of 50 Ω and 10 ns (L = 0.5 µH/m,
// C = 200 pF/m), loaded by 100 Ω; 1 ns steps.
const char* const kMismatched =
    "Diagnostik\r\n-1\r\ntid\r\n1E-7 101\r\nNästa nodnummer\r\n3\r\nAnslutningar\r\n"
    "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Room\r\n0 1 2\r\n5\r\n"
    "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 25 RS\r\nR 3 1 3 0 100 RL\r\n"
    "A 2 1 A1\r\nA 3 1 A2\r\n"
    "KO K1\r\n0 1 2\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n5e-07\r\n2e-10\r\n0\r\n0\r\n";

TEST_F(CableLineTest, MismatchedLineFollowsTheBounceDiagram) {
    ASSERT_EQ(Run(kMismatched), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), 101);
    ASSERT_EQ(Vt.cols(), 2);
    // Reflection factors at the source (−1/3) and the load (+1/3); the wave
    // entering is 2/3 V.
    const double gs = -1.0 / 3, gl = 1.0 / 3, v0 = 2.0 / 3;
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double tns = double(k);
        double load = 0, source = v0;
        for (int m = 0; 10 + 20 * m <= tns; ++m)
            load += v0 * (1 + gl) * std::pow(gl * gs, m);
        for (int m = 1; 20 * m <= tns; ++m)
            source += v0 * std::pow(gl, m) * std::pow(gs, m - 1) * (1 + gs);
        EXPECT_NEAR(std::fabs(Vt(k, 0)), source, 1e-9) << tns << " ns";
        EXPECT_NEAR(std::fabs(Vt(k, 1)), load, 1e-9) << tns << " ns";
    }
    // The values the bounce diagram gives by hand, and the DC value 0.8.
    struct Case {
        Eigen::Index row, col;
        double v;
    };
    for (const Case& c :
         {Case{0, 0, 0.6667}, Case{20, 0, 0.8148}, Case{40, 0, 0.7984}, Case{9, 1, 0.0},
          Case{10, 1, 0.8889}, Case{30, 1, 0.7901}, Case{50, 1, 0.8011}, Case{100, 1, 0.8}})
        EXPECT_NEAR(std::fabs(Vt(c.row, c.col)), c.v, 5e-4) << c.row << " ns";
}

// Two decoupled 50 Ω conductors of 10 and 20 ns, matched at both ends: each
// far end steps to 0.5 V exactly one delay after the source.
TEST_F(CableLineTest, ModesOfDifferentDelaysArriveOnTime) {
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n5E-8 51\r\nNästa nodnummer\r\n5\r\nAnslutningar\r\n"
        "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\n3 0 0\r\n4 0 0\r\nZ Room\r\n0 1 2 3 4\r\n10\r\n"
        "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 50 R1\r\n"
        "V 4 0 4 1 8 1 0 0 0 0 0 V2\r\nR 4 1 5 1 50 R2\r\n"
        "R 3 1 3 0 50 R3\r\nR 6 1 6 0 50 R4\r\n"
        "A 2 1 A1\r\nA 5 1 A2\r\nA 3 1 A3\r\nA 6 1 A4\r\n"
        "KO K1\r\n0 1 2 3 4\r\n1\r\n6\r\nMatrisdata\r\nLC\r\n5e-07 0\r\n0 1e-06\r\n"
        "2e-10 0\r\n0 4e-10\r\n0\r\n0\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.cols(), 4);
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double tns = double(k);
        EXPECT_NEAR(std::fabs(Vt(k, 0)), 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 1)), 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 2)), tns < 10 ? 0.0 : 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 3)), tns < 20 ? 0.0 : 0.5, 1e-9) << tns;
    }
}

} // namespace
} // namespace yrlapro::test
