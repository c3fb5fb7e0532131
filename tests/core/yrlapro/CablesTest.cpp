// Cables given by their per-metre matrices: short cables as one coupled
// section, the reader's cable grammar, and the contract's forms.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/CableModels.h"
#include "core/yrlapro/Reader.h"

#include <cmath>

namespace yrlapro::test {
namespace {

class CablesTest : public RunFixture {};

// 1 V behind 1 kΩ into conductor 1 (node 1); conductor 2 (node 2) loaded by 100 Ω.
std::string Sources(const std::string& points, int next) {
    return "Diagnostik\r\n-1\r\ntid\r\n2e-06 201\r\nNästa nodnummer\r\n" + std::to_string(next) +
           "\r\nAnslutningar\r\nBeräkningsnoder\r\n" + points +
           "Z Room\r\n0 1 2\r\n6\r\nV 1 0 1 1 13 1 0 0 0 0 0 V1\r\nR 1 1 2 1 1000 R1\r\n"
           "A 2 1 A1\r\nR 3 1 3 0 100 RL\r\nA 3 1 A2\r\nX 2 1 2 1 W\r\n";
}

TEST_F(CablesTest, ShortCableIsOneCoupledSection) {
    // A 1 m two-conductor cable is shorter than 1.5 time steps of light travel
    // (10 ns: 4.5 m). It must act exactly as its hand-made lumped section:
    // half the capacitances at each end, the inductances coupled with k = 0.5.
    const std::string points = "3 0 0\r\n4 0 0\r\n";
    const std::string cable = Sources(points, 5) +
                              "KO K1\r\n0 1 2 3 4\r\n1\r\n6\r\nMatrisdata\r\nLC\r\n"
                              "2e-07 1e-07\r\n1e-07 2e-07\r\n5e-11 -1e-11\r\n-1e-11 5e-11\r\n"
                              "0\r\n0\r\n";
    const std::string hand = Sources(points, 5) +
                             "F Hand\r\n0 1 2 3 4\r\n13\r\n"
                             "A 1 1 A1\r\nA 1 2 A2\r\nA 2 1 A3\r\nA 2 2 A4\r\n"
                             "C 1 1 1 2 5e-12 0 C12a\r\nC 2 1 2 2 5e-12 0 C12b\r\n"
                             "C 1 1 7 0 2e-11 0 C1a\r\nC 2 1 7 0 2e-11 0 C1b\r\n"
                             "C 1 2 7 0 2e-11 0 C2a\r\nC 2 2 7 0 2e-11 0 C2b\r\n"
                             "L 1 1 2 1 2e-07 0 L1\r\nL 1 2 2 2 2e-07 0 L2\r\nM L1 L2 0.5\r\n";
    ASSERT_EQ(Run(cable), "");
    const Eigen::MatrixXd a = Result().Get("Vt").Real();
    ASSERT_EQ(Run(hand), "");
    const Eigen::MatrixXd b = Result().Get("Vt").Real();
    ASSERT_EQ(a.cols(), 2);
    EXPECT_LT((a - b).cwiseAbs().maxCoeff(), 1e-12);
    // Not trivially zero: the driven conductor reaches the source, the other
    // sees crosstalk that dies away.
    EXPECT_NEAR(a(200, 0), 1.0, 1e-6);
    EXPECT_GT(a.col(1).cwiseAbs().maxCoeff(), 1e-4);
}

TEST_F(CablesTest, ReaderKeepsEveryCableAndItsEndBlock) {
    // Time step 10 ns: the 4 m cable is short, the 5 m one a line. The short
    // cable's end block holds a load, which must reach the network, and the
    // cable after it must not be lost.
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n1e-06 101\r\nNästa nodnummer\r\n9\r\nAnslutningar\r\n"
        "Beräkningsnoder\r\n1 0 0\r\nZ Room\r\n0 1\r\n3\r\nV 1 0 1 1 13 1 0 0 0 0 0 V1\r\n"
        "R 1 1 2 1 50 R1\r\nA 2 1 A1\r\n"
        "KO K1\r\n0 1 2\r\n4\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n"
        "0 2 5\r\n2\r\nA 1 1 A1\r\nR 1 1 1 0 75 RLOAD\r\n"
        "KO K2\r\n0 2 3\r\n5\r\n4\r\nMatrisdata\r\nLe\r\n1\r\n2.5e-07\r\n"
        "0\r\n0\r\n";
    const fs::path in = Write("stsp.pkt", file);
    const RunState s = ReadComputationFile(in);
    ASSERT_EQ(s.cables.size(), 1u);
    EXPECT_EQ(s.cables[0].name, "K2");
    EXPECT_EQ(s.cables[0].tradnr, (std::vector<Node>{2, 3}));
    // Le: C = εr·L⁻¹/c0².
    EXPECT_NEAR((*s.tempKabelstrct[0].LC)[1](0, 0), 1 / (2.5e-7 * 8.987551787368176e16), 1e-20);
    int loads = 0, shortRows = 0;
    for (size_t r = 0; r < s.Ystr.Rows(); ++r) {
        if (s.Ystr.ctyp[r] == 'R' && s.Ystr.val[r][0] == 75)
            ++loads;
        if (s.Ystr.ctyp[r] == 'L' && std::fabs(s.Ystr.val[r][0] - 1e-6) < 1e-18)
            ++shortRows;
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(shortRows, 1);
    // The whole file then runs with the line model.
    EXPECT_EQ(RunFile(in), "");
}

TEST_F(CablesTest, PortRowsAfterTheFirstBlockAndFieldRows) {
    // One zone, two zone ports right after it, then a field-coupled cable of
    // length 0 with a shielded generator line of 14 numbers.
    const std::string file =
        "Diagnostik\r\n-1\r\nflist\r\n1000\r\nNästa nodnummer\r\n9\r\nAnslutningar\r\n"
        "3 5\r\nBeräkningsnoder\r\n3 0 0\r\n5 0 0\r\nZ Room\r\n0\r\n0\r\n"
        "PC P1\r\n0 3 4\r\n2\r\nR 1 1 1 0 50 R1\r\nA 1 1 A1\r\n"
        "PC P2\r\n0 5 6\r\n2\r\nV 1 0 1 1 9 1 1000 0 0 0 0 V1\r\nA 1 1 A1\r\n"
        "KF K1\r\n0 3 5\r\n0\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n0\r\n0\r\n"
        "10 20 30\r\n17 0 1 1e-9 1e-8 0 0 0 1 0.01 0.001 0.0001 5.8e7 1\r\n";
    const RunState s = ReadComputationFile(Write("stsp.pkt", file));
    std::string types(s.Ystr.ctyp.begin(), s.Ystr.ctyp.end());
    EXPECT_EQ(types, "RV");
    EXPECT_EQ(s.nollkablar, (std::vector<NodePair>{{3, 5}}));
    EXPECT_TRUE(s.cables.empty());
    // A 7-number line after "KF" is the plain form; 13 or 14 only after 17.
    std::string bad = file;
    bad.replace(bad.find("17 0 1"), 2, "10");
    EXPECT_NE(RunFile(Write("bad.pkt", bad)).find("has 14 numbers, 7 expected"), std::string::npos);
}

TEST(CableModelTest, EqualModalDelaysFromMatrices) {
    // L·C = (εr/c0²)·I: every mode travels at c0/√εr, Zc = √(L/C) for one conductor.
    kabeldata k;
    k.name = "K";
    k.length = 3;
    std::vector<kabeldata> cables = {k};
    const double L = 2.5e-7, C = 1e-10;
    std::vector<tK> defs = {
        tK::FromLC(Eigen::MatrixXd::Constant(1, 1, L), Eigen::MatrixXd::Constant(1, 1, C))};
    CableModels(cables, defs, true, 1e-9);
    EXPECT_NEAR(cables[0].v(0), 1 / std::sqrt(L * C), 1e-3);
    EXPECT_NEAR(cables[0].Zc(0, 0), 50, 1e-9);
    EXPECT_EQ(cables[0].langd(0), 15); // 3 m at 2e8 m/s in 1 ns steps
    cables[0].par.reset();
    CableModels(cables, defs, false, 0);
    ASSERT_TRUE(cables[0].par);
    EXPECT_NEAR(std::abs(cables[0].par->outer.Yc(0, 0)), 0.02, 1e-12);
    EXPECT_EQ(cables[0].par->sigmaGround, 1);
}

} // namespace
} // namespace yrlapro::test
