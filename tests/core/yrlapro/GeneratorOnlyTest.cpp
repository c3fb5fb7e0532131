// Time-domain networks of generators alone, through the whole module.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/GeneratorOnly.h"

namespace yrlapro::test {
namespace {

class GeneratorOnlyTest : public RunFixture {};

// A chain of n DC voltage generators up from the reference, generator k of k
// volts; `reversed` ones are drawn top-down with −k volts, the same rise.
std::vector<std::string> Chain(int n, const std::vector<int>& reversed) {
    std::vector<std::string> rows;
    for (int k = 1; k <= n; ++k) {
        const bool rev = std::find(reversed.begin(), reversed.end(), k) != reversed.end();
        const int lo = k - 1, hi = k;
        const std::string from = "1 " + std::to_string(rev ? hi : lo);
        const std::string to = "1 " + std::to_string(rev ? lo : hi);
        rows.push_back("V " + from + " " + to + " 13 " + std::to_string(rev ? -k : k) +
                       " 0 0 0 0 0 V" + std::to_string(k));
    }
    return rows;
}

// The full solver, given one resistor more (which draws current but changes
// no voltage an ideal source sets), is the reference.
TEST_F(GeneratorOnlyTest, VoltagesAddUpAlongAnyChain) {
    const std::vector<std::string> points = {"1 0 0", "2 1 0", "0 1 0", "2 2 0"};
    const struct {
        int n;
        std::vector<int> reversed;
    } cases[] = {{2, {}}, {2, {2}}, {5, {1, 3}}, {30, {}}, {30, {2, 17, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " levels, " << c.reversed.size() << " reversed");
        // 30 levels: more than the 20 passes a fixed cap would allow.
        std::vector<std::string> rows = Chain(c.n, c.reversed);
        rows.push_back("A 1 " + std::to_string(c.n) + " Top");
        rows.push_back("A 1 1 First");
        ASSERT_EQ(Run(ComputationFile("tid", "1e-6 11", 3, points, "0 1 2", rows)), "");
        const matrix::MatVariables r = Result();
        const Eigen::MatrixXd V = r.Get("Vt").Real();
        // Columns: top, first minus top, minus top; the zero point has none.
        ASSERT_EQ(V.rows(), 11);
        ASSERT_EQ(V.cols(), 3);
        EXPECT_EQ(r.Get("It").Cols(), 0);
        EXPECT_EQ(r.Get("Svep").ToScalar(), 0);
        if (c.reversed.empty()) {
            EXPECT_DOUBLE_EQ(V(10, 0), c.n * (c.n + 1) / 2.0);
        }
        rows.push_back("R 1 " + std::to_string(c.n) + " 2 0 1000 R");
        ASSERT_EQ(Run(ComputationFile("tid", "1e-6 11", 3, points, "0 1 2", rows)), "");
        EXPECT_LT((Result().Get("Vt").Real() - V).cwiseAbs().maxCoeff(), 1e-9);
    }
}

TEST_F(GeneratorOnlyTest, NodesNoPathReachesStayAtZero) {
    // 1 V on its own between two nodes that nothing ties to the reference.
    ASSERT_EQ(Run(ComputationFile("tid", "1e-6 5", 3, {"1 0 0", "2 0 0"}, "0 1 2",
                                  {"V 1 1 1 2 13 1 0 0 0 0 0 V1", "A 1 1 A1", "A 1 2 A2"})),
              "");
    EXPECT_EQ(Result().Get("Vt").Real(), Eigen::MatrixXd::Zero(5, 2));
}

// A current point from node 1 to node 3 among current generators alone.
TEST(CurrentGeneratorsOnly, PointCarriesTheCurrentThatMustPassIt) {
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(4, 0, 1e-6);
    const std::vector<PointRow> points = {{1, 0, 3}, {2, 2, 0}, {2, 0, 0}};
    const std::vector<bool> currents = {true, false, false};
    const PointMasks masks = PointMasks::From(points);
    const struct {
        std::vector<NodePair> nodes; // each generator 2 A, from its first node into its second
        double current;
    } cases[] = {
        {{{0, 3}}, 2},          {{{1, 0}}, 2},           {{{0, 1}}, -2},
        {{{3, 0}}, -2},         {{{0, 2}}, 0},           {{{0, 3}, {1, 0}}, 2}, // one loop, once
        {{{0, 3}, {0, 3}}, 4},  {{{0, 3}, {3, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodes.size() << " generators, first (" << c.nodes[0][0]
                                        << ", " << c.nodes[0][1] << ")");
        Ystrct Y;
        Y.inods = c.nodes;
        Y.Idata.assign(c.nodes.size(), GenRow{13, 2, 0, 0, 0, 0, 0});
        const TimeResult r = endIgen(t, Y, points, currents, masks, {}, -1);
        // Voltages: one column per point that has one (8.111's rule), all 0.
        EXPECT_EQ(r.Uut, Eigen::MatrixXd::Zero(4, 2));
        EXPECT_EQ(r.Iut, Eigen::MatrixXd::Constant(4, 1, c.current));
    }
}

// The module no longer stops on such a network, whatever its points.
TEST_F(GeneratorOnlyTest, CurrentGeneratorsAloneAreSaved) {
    ASSERT_EQ(Run(ComputationFile("tid", "1e-6 5", 2, {"1 0 0", "1 1 0"}, "0 1",
                                  {"I 1 0 1 1 13 2 0 0 0 0 0 I1", "A 1 1 A1"})),
              "");
    const matrix::MatVariables r = Result();
    EXPECT_EQ(r.Get("It").Describe(), "5x0 double");
    EXPECT_EQ(r.Get("t").Rows(), 5);
    EXPECT_EQ(r.Get("Vt").Rows(), 5);
}

} // namespace
} // namespace yrlapro::test
