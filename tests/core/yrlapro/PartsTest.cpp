// The module's small routines against the cases worked out by hand.
#include "core/yrlapro/Cable.h"
#include "core/yrlapro/Matrices.h"
#include "core/yrlapro/Netlist.h"
#include "core/yrlapro/Nodes.h"
#include "core/yrlapro/Reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yrlapro {
namespace {

TEST(PartsTest, LasradSplitsOnBlanksOnly) {
    const std::vector<std::string> words = lasrad("  12  3.5 x ");
    EXPECT_EQ(words, (std::vector<std::string>{"12", "3.5", "x"}));
    // A word that is no number becomes NaN and keeps its place, so later columns don't shift.
    const std::vector<double> n = lasradNum("  12  3.5 x ");
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0], 12);
    EXPECT_EQ(n[1], 3.5);
    EXPECT_TRUE(std::isnan(n[2]));
    EXPECT_TRUE(lasrad("   ").empty());
    EXPECT_EQ(lasrad("a\tb").size(), 1u);
    // Inside single quotes, blanks and commas belong to the word, and the quotes themselves are
    // dropped.
    EXPECT_EQ(SplitCircuitRow("R 1 1 2 1 -1 R1 'my data, 1.dat'").back(), "my data, 1.dat");
}

// Both routines give 1-based positions, not values. In the first case 2 and 5 occur once, at
// positions 3 and 7. A zero yields no result but still counts as a position, so {0, 1} gives 2.
TEST(PartsTest, EnkeltestAndDubbsum) {
    EXPECT_EQ(enkeltest({1, 1, 2, 3, 3, 3, 5}), (std::vector<int>{3, 7}));
    EXPECT_EQ(enkeltest({1, 2}), (std::vector<int>{1, 2}));
    EXPECT_EQ(enkeltest({0, 1}), (std::vector<int>{2}));
    EXPECT_TRUE(enkeltest({0}).empty());
    EXPECT_EQ(enkeltest({5}), (std::vector<int>{1}));
    using P = std::vector<std::array<int, 2>>;
    // Each pair is a repeat's position followed by that of the value's first occurrence, in
    // ascending order of value: 3 stands at 2 and 5, 5 at 1, 3 and 6.
    EXPECT_EQ(dubbsum({5, 3, 5, 0, 3, 5}), (P{{5, 2}, {3, 1}, {6, 1}}));
    EXPECT_TRUE(dubbsum({0, 0, 4}).empty());
}

// An index counts 1-based down the columns of the 2×2 matrix, so 3 is row 1, column 2, and 2 is
// the same branch seen from the other side. Values on one branch add up (1 + 2 = 3) and enter both
// diagonals; a diagonal index such as 1 is a branch to ground and touches only its own entry.
TEST(PartsTest, FyllYFoldsBranches) {
    const struct {
        std::vector<Eigen::Index> yind;
        std::vector<double> val;
        double y11, y12, y22;
    } cases[] = {
        {{}, {}, 0, 0, 0},       {{3}, {1}, 1, -1, 1},       {{3, 2}, {1, 2}, 3, -3, 3},
        {{1}, {0.5}, 0.5, 0, 0}, {{3, 3}, {1, 1}, 2, -2, 2},
    };
    for (const auto& c : cases) {
        const Eigen::MatrixXd Y = fyllY(2, c.yind, c.val);
        EXPECT_EQ(Y(0, 0), c.y11);
        EXPECT_EQ(Y(0, 1), c.y12);
        EXPECT_EQ(Y(1, 0), c.y12);
        EXPECT_EQ(Y(1, 1), c.y22);
    }
    Eigen::MatrixXd y(2, 2);
    y << 2, 1, 1, 1;
    // The determinant is 1, so element (1, 2) of the inverse, counted from 1, is −1.
    EXPECT_NEAR(cofinv(y, 1, 2), -1, 1e-15);
}

TEST(PartsTest, GroundAndContact) {
    // Grounding spreads through the pairs: 0 grounds 5, 5 grounds 7 and 7 grounds 9.
    const GroundResult g = hittajordade({{5, 0}, {5, 7}, {7, 9}, {3, 4}});
    EXPECT_EQ(g.jordade, (std::vector<Node>{5, 7, 9}));
    EXPECT_EQ(g.anslutna, (std::vector<NodePair>{{3, 4}}));
    // A chain far longer than any fixed step limit keeps its contact.
    std::vector<NodePair> chain;
    for (Node k = 1; k <= 5000; ++k)
        chain.push_back({k, k + 1});
    chain.push_back({0, 0});
    chain.push_back({7000, 7001});
    // Contact starts at the chain's far end, so it must pass through all 5000 pairs to reach row
    // 0.
    const ContactResult c = ojordkontakt(chain, {5001});
    ASSERT_EQ(c.kvarrader.size(), chain.size());
    EXPECT_TRUE(c.kvarrader[0]);
    EXPECT_FALSE(c.kvarrader[5000]);
    EXPECT_FALSE(c.kvarrader[5001]);
    // The rejected {0, 0} row adds no scrap node.
    EXPECT_EQ(c.skrotnoder, (std::vector<Node>{7000, 7001}));
    // With every row in contact the list comes back empty, so empty means that nothing is dropped,
    // and it must not be indexed.
    EXPECT_TRUE(ojordkontakt({{1, 2}}, {2}).kvarrader.empty());
}

TEST(PartsTest, ControlCurrentRows) {
    const std::array<Eigen::Index, 6> ncds{10, 20, 30, 40, 50, 3};
    const std::vector<char> ctyp = {'R', 'C', 'V', 'C', 'L', 'C', 'V'};
    Ysource y;
    y.ctyp = 'C';
    y.nodsrad = 6; // the third capacitor
    // Row 6 of ctyp, counted from 1, is the third C: offset 10 + 3.
    EXPECT_EQ(stromrad(y, ncds, ctyp, {}), 13);
    y.ctyp = 'V';
    y.nodsrad = 7; // the second voltage source, whatever its nodes
    EXPECT_EQ(stromrad(y, ncds, ctyp, {}), 5);
    Kpair a, b;
    a.names = {"La", "Lb"};
    b.names = {"Lc", "Ld"};
    y.ctyp = 'M';
    y.styrnamn = "Ld";
    // Coupled inductors count through the pairs in order, so Ld is the fourth: 40 + 4.
    EXPECT_EQ(stromrad(y, ncds, ctyp, {a, b}), 44);
}

TEST(PartsTest, CableExpansions) {
    Eigen::MatrixXd L(2, 2), C(2, 2);
    L << 2e-7, 1e-7, 1e-7, 2e-7;
    C << 5e-11, -1e-11, -1e-11, 5e-11;
    const LumpedRows two = fyllkabelLC({{3, 7}, {0, 17}}, L, C, 4, 2, 9);
    EXPECT_EQ(std::string(two.ctyp.begin(), two.ctyp.end()), "CCCCCCMMK");
    EXPECT_EQ(two.nods.back(), (NodePair{7, 17}));
    ASSERT_EQ(two.Kdata.size(), 1u);
    EXPECT_EQ(two.Kdata[0].num, (std::array<int, 2>{5, 6}));
    EXPECT_DOUBLE_EQ(two.Kdata[0].M, 2e-7);
    // Per-length C times the length 2, halved between the two ends: 1e-11 · 2 / 2.
    EXPECT_DOUBLE_EQ(two.val[0][0], 1e-11); // between the conductors
    EXPECT_DOUBLE_EQ(two.val[2][0], 4e-11); // conductor 1 to the zone: column sum
    const LumpedRows one =
        fyllkabelLC({{3, 7}}, L.topLeftCorner(1, 1), C.topLeftCorner(1, 1), 0, 2, 0);
    // A single conductor has nothing to couple to, so a plain L replaces the M and K rows.
    EXPECT_EQ(std::string(one.ctyp.begin(), one.ctyp.end()), "CCL");
    EXPECT_TRUE(one.Kdata.empty());
    const LumpedRows chain = Nelbel({1, 2}, 99, 0.1, 1e-6, 1e-9, 10);
    // Three rows for each of the 10 sections and two that close the chain at node 2; the resistors
    // at both ends hold half of 0.1.
    ASSERT_EQ(chain.ctyp.size(), 32u);
    EXPECT_EQ(chain.ctyp[0], 'R');
    EXPECT_DOUBLE_EQ(chain.val[0][0], 0.05);
    EXPECT_DOUBLE_EQ(chain.val[30][0], 0.05);
    EXPECT_EQ(chain.nods.back(), (NodePair{120, 2}));
    // pigtail: the point at outer node 40 moves to a new node; the connection
    // into inner node 11 goes to pkn.
    std::vector<Node> nynods = {0, 11, 12, 40, 0};
    std::vector<PointRow> points = {{40, 0, 5}};
    std::vector<NodePair> anslut = {{30, 11}, {31, 12}, {32, 33}};
    Node next = 100;
    std::vector<Node> pkn;
    // All arguments but the 5 are updated in place, and the connections collected in pkn leave
    // anslut.
    pigtail(nynods, points, 5, anslut, next, pkn);
    EXPECT_EQ(nynods, (std::vector<Node>{0, 11, 12, 100, 0}));
    EXPECT_EQ(points[0][2], 100);
    EXPECT_EQ(next, 101);
    EXPECT_EQ(pkn, (std::vector<Node>{30, 31}));
    EXPECT_EQ(anslut, (std::vector<NodePair>{{32, 33}}));
}

} // namespace
} // namespace yrlapro
