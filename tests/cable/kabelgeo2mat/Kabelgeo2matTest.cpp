// Topology of cross-sections: duplicate removal, the listing rows, and that
// column 3 numbers each conductor as kabelgeo2ber's matrices do (checked on
// concentric shields and wires, whose capacitances have a closed form).
#include "cable/kabelgeo2mat/kabelgeo2mat.h"
#include "cable/kabelgeo2ber/Nesting.h"
#include "cable/kabelgeo2ber/kabelgeo2ber.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Eigen::MatrixXd;
using kabel::kabelgeo2mat;

constexpr double kEps0 = 8.8541878128e-12;

MatrixXd Rows(std::initializer_list<std::initializer_list<double>> rows) {
    if (rows.size() == 0)
        return MatrixXd(0, 0);
    MatrixXd m(Eigen::Index(rows.size()), Eigen::Index(rows.begin()->size()));
    Eigen::Index r = 0;
    for (const auto& row : rows) {
        Eigen::Index c = 0;
        for (double v : row)
            m(r, c++) = v;
        ++r;
    }
    return m;
}

TEST(Odubbl, FirstOccurrencesInOrder) {
    const kabel::Odubbl d = kabel::odubbl({3, 1, 3, 2, 1});
    EXPECT_EQ(d.aod, (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(d.eind, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(kabel::odubbl({}).aod.empty());
    EXPECT_TRUE(kabel::odubbl({}).eind.empty());
}

TEST(Kabelgeo2mat, ListingRowsOfSimpleCrossSections) {
    // No shields: the circular conductors, then the strips.
    EXPECT_EQ(kabelgeo2mat(MatrixXd(), Rows({{0, 5, 3, 1}, {4, 5, 3, 0}}), Rows({{-1, -1, 0}})),
              Rows({{3, 1, 2, 3, 1}, {3, 2, 3, 3, 0}, {1, 3, 1, -1, 0}}));
    // One shield with two conductors.
    EXPECT_EQ(
        kabelgeo2mat(Rows({{0, 5, 3, 2, 0}}), Rows({{-1, 5, 3, 0}, {1, 5, 3, 1}}), MatrixXd()),
        Rows({{2, 1, 1, 2, 0}, {3, 2, 2, 3, 0}, {3, 3, 3, 3, 1}, {4, 0, 0, 0, 0}}));
    // A centre exactly on the inner radius lies outside.
    EXPECT_EQ(kabelgeo2mat(Rows({{0, 5, 3, 2, 0}}), Rows({{3, 5, 3, 0}, {0, 5, 3, 1}}), MatrixXd()),
              Rows({{3, 2, 2, 3, 0}, {2, 1, 1, 2, 0}, {3, 3, 3, 3, 1}, {4, 0, 0, 0, 0}}));
    // Equal inner radii about one centre do not contain each other.
    const MatrixXd twin =
        kabelgeo2mat(Rows({{0, 5, 3, 2, 0}, {0, 5, 3, 2, 1}}), MatrixXd(), MatrixXd());
    EXPECT_EQ(twin, Rows({{2, 1, 1, 2, 0}, {4, 0, 0, 0, 0}, {2, 2, 2, 2, 1}, {4, 0, 0, 0, 0}}));
}

TEST(Kabelgeo2mat, StripGroupsOneConductorEachAndGroupZeroLeftOut) {
    const struct {
        MatrixXd plan;
        MatrixXd rows;
    } cases[] = {
        // Two strips of group 1 are one conductor; the ungrouped one follows.
        {Rows({{1, 1, 0}, {1, -1, 0}, {-1, 1, 1}}), Rows({{1, 1, 1, 1, 0}, {1, 2, 2, 1, 1}})},
        // Group 0 is ignored by the solver, and so here.
        {Rows({{0, 1, 0}, {0, -1, 0}, {-1, 1, 1}}), Rows({{1, 1, 1, 1, 1}})},
        {Rows({{0, 1, 0}, {2, 1, 1}, {5, -1, 0}, {5, 1, 2}}),
         Rows({{1, 1, 1, 1, 1}, {1, 2, 2, -1, 0}})},
    };
    for (const auto& k : cases)
        EXPECT_EQ(kabelgeo2mat(MatrixXd(), MatrixXd(), k.plan), k.rows) << k.plan;
}

TEST(Kabelgeo2mat, OverlappingShieldsAreAnError) {
    // The middle shield lies in both others, which do not contain each other.
    const MatrixXd skrm = Rows({{0, 0, 5, 2, 0}, {1, 0, 2, 2, 1}, {2, 0, 5, 2, 2}});
    EXPECT_THROW(kabelgeo2mat(skrm, MatrixXd(), MatrixXd()), matrix::ModuleError);
    EXPECT_THROW(kabelgeo2mat(Rows({{0, 0, 5}}), MatrixXd(), MatrixXd()), matrix::ModuleError);
}

// A shield or wire of the solver's input and of the topology input at once.
struct Ring {
    double x, y, ri, t;
};
struct Wire {
    double x, y, r;
};

struct Checked {
    MatrixXd topo;
    MatrixXd Ct;
};

Checked Solve(const std::vector<Ring>& rings, const std::vector<Wire>& wires) {
    MatrixXd s(rings.size(), 5), sb(rings.size(), 8), c(wires.size(), 4), cb(wires.size(), 5);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const Ring& g = rings[i];
        s.row(i) << g.x, g.y, g.ri, 2, double(i);
        sb.row(i) << g.x, g.y, g.ri, g.t, 0, 1, 0, 1;
    }
    for (std::size_t i = 0; i < wires.size(); ++i) {
        const Wire& w = wires[i];
        c.row(i) << w.x, w.y, 3, double(i);
        cb.row(i) << w.x, w.y, w.r, 0, 1;
    }
    return {kabelgeo2mat(s, c, MatrixXd()), kabel::kabelgeo2ber(sb, cb, MatrixXd(), 0).Ct};
}

// Column 3 of the row of the object of `kind` at `index`.
int NumberOf(const MatrixXd& topo, int kind, int index) {
    for (Eigen::Index r = 0; r < topo.rows(); ++r)
        if (topo(r, 3) == kind && topo(r, 4) == index)
            return int(topo(r, 2));
    return 0;
}

// Each conductor listed once, each shield opened once and closed once, and
// column 3 a permutation of 1..n.
void ExpectWellFormed(const MatrixXd& topo, int n) {
    std::vector<int> numbers;
    int open = 0, depth = 0;
    for (Eigen::Index r = 0; r < topo.rows(); ++r) {
        if (topo(r, 0) == 4) {
            --depth;
            EXPECT_GE(depth, 0) << "row " << r + 1;
            continue;
        }
        numbers.push_back(int(topo(r, 2)));
        if (topo(r, 0) == 2)
            ++open, ++depth;
    }
    EXPECT_EQ(depth, 0);
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i)
        expected[i] = i + 1;
    EXPECT_EQ(numbers, expected) << topo;
}

// A centred wire of radius a in a shield of inner radius b: 2πε0 / ln(b/a),
// and it couples to nothing but that shield.
void ExpectCoax(const Checked& k, int wire, double a, int shield, double b) {
    const int w = NumberOf(k.topo, 3, wire), s = NumberOf(k.topo, 2, shield);
    ASSERT_GT(w, 0);
    ASSERT_GT(s, 0);
    const double C = 2 * std::numbers::pi * kEps0 / std::log(b / a);
    EXPECT_NEAR(k.Ct(w - 1, w - 1), C, 1e-3 * C) << "wire " << wire;
    EXPECT_NEAR(k.Ct(w - 1, s - 1), -C, 1e-3 * C) << "wire " << wire;
    for (Eigen::Index j = 0; j < k.Ct.cols(); ++j)
        if (j != w - 1 && j != s - 1) {
            EXPECT_NEAR(k.Ct(w - 1, j), 0, 1e-6 * C) << "wire " << wire << " col " << j + 1;
        }
}

TEST(Kabelgeo2mat, TwoOuterShieldsEachHoldingAShield) {
    // Shield 0 holds shield 2, shield 1 holds shield 3: the chains start
    // with shield 1, yet every number is the solver's.
    const std::vector<Ring> rings = {
        {0, 20, 6, 0.2}, {30, 20, 6, 0.2}, {0, 20, 3, 0.1}, {30, 20, 3, 0.1}};
    // Wire 2 lies in shield 0 beside shield 2.
    const std::vector<Wire> wires = {{30, 20, 0.5}, {0, 20, 1.0}, {0, 24.5, 0.5}};
    const Checked k = Solve(rings, wires);
    ExpectWellFormed(k.topo, 7);
    EXPECT_EQ(NumberOf(k.topo, 2, 0), 1);
    EXPECT_EQ(NumberOf(k.topo, 2, 1), 2);
    ExpectCoax(k, 0, 0.5, 3, 3);
    ExpectCoax(k, 1, 1.0, 2, 3);
    // A wire couples only to what shares its shield's inside.
    const int w = NumberOf(k.topo, 3, 2);
    for (int other : {NumberOf(k.topo, 2, 1), NumberOf(k.topo, 2, 3), NumberOf(k.topo, 3, 0),
                      NumberOf(k.topo, 3, 1)})
        EXPECT_NEAR(k.Ct(w - 1, other - 1), 0, 1e-6 * k.Ct(w - 1, w - 1)) << other;
    EXPECT_LT(k.Ct(w - 1, NumberOf(k.topo, 2, 2) - 1), -1e-3 * k.Ct(w - 1, w - 1));
    // The inner shields: coaxial with their outer shield.
    for (auto [inner, outer] : {std::pair{2, 0}, std::pair{3, 1}}) {
        const int i = NumberOf(k.topo, 2, inner), o = NumberOf(k.topo, 2, outer);
        const double C = 2 * std::numbers::pi * kEps0 / std::log(6 / 3.1);
        if (outer == 1) {
            EXPECT_NEAR(k.Ct(i - 1, o - 1), -C, 1e-3 * C);
        } else {
            EXPECT_LT(k.Ct(i - 1, o - 1), -0.5 * C);
        }
    }
}

TEST(Kabelgeo2mat, ThreeSameDepthShieldsUnderTwoParents) {
    // Shields 2 and 4 lie in shield 0, shield 3 in shield 1; each holds a
    // centred wire of its own radius.
    const std::vector<Ring> rings = {
        {0, 30, 12, 0.2}, {40, 30, 6, 0.2}, {-5, 30, 3, 0.1}, {40, 30, 3, 0.1}, {5, 30, 3, 0.1}};
    const std::vector<Wire> wires = {{-5, 30, 0.4}, {40, 30, 0.8}, {5, 30, 1.2}};
    const Checked k = Solve(rings, wires);
    ExpectWellFormed(k.topo, 8);
    ExpectCoax(k, 0, 0.4, 2, 3);
    ExpectCoax(k, 1, 0.8, 3, 3);
    ExpectCoax(k, 2, 1.2, 4, 3);
    // Shield 0 opens once and holds both of its shields before it closes.
    std::vector<int> opened;
    for (Eigen::Index r = 0; r < k.topo.rows(); ++r)
        if (k.topo(r, 0) == 2)
            opened.push_back(int(k.topo(r, 4)));
    EXPECT_EQ(std::count(opened.begin(), opened.end(), 0), 1);
    EXPECT_EQ(opened.size(), 5u);
}

TEST(Kabelgeo2mat, TwoShieldsEachWithAWireAndAnOuterWire) {
    const std::vector<Ring> rings = {{0, 20, 4, 0.2}, {20, 20, 4, 0.2}};
    const std::vector<Wire> wires = {{20, 20, 1}, {40, 20, 1}, {0, 20, 0.5}};
    const Checked k = Solve(rings, wires);
    ExpectWellFormed(k.topo, 5);
    // The unshielded wire comes first in the listing.
    EXPECT_EQ(k.topo(0, 0), 3);
    EXPECT_EQ(k.topo(0, 4), 1);
    ExpectCoax(k, 0, 1, 1, 4);
    ExpectCoax(k, 2, 0.5, 0, 4);
}

TEST(Kabelgeo2mat, ThreeLevelsListedOutOfOrder) {
    // One outer shield holds two shields, each holding a shield with a
    // centred wire; a third wire lies beside the left inner shield. The list
    // order mixes the depths.
    const std::vector<Ring> rings = {{8.5, 30, 3, 0.1},  {-8.5, 30, 7, 0.2}, {0, 30, 20, 0.2},
                                     {-8.5, 30, 3, 0.1}, {8.5, 30, 7, 0.2}};
    const std::vector<Wire> wires = {{-8.5, 30, 0.5}, {8.5, 30, 1}, {-8.5, 35, 0.5}};
    const Checked k = Solve(rings, wires);
    ExpectWellFormed(k.topo, 8);
    ExpectCoax(k, 0, 0.5, 3, 3);
    ExpectCoax(k, 1, 1, 0, 3);
    // The wire beside the inner shield couples to it and its own shield only.
    const int w = NumberOf(k.topo, 3, 2);
    for (int other : {NumberOf(k.topo, 2, 0), NumberOf(k.topo, 2, 2), NumberOf(k.topo, 2, 4),
                      NumberOf(k.topo, 3, 0), NumberOf(k.topo, 3, 1)})
        EXPECT_NEAR(k.Ct(w - 1, other - 1), 0, 1e-6 * k.Ct(w - 1, w - 1)) << other;
    EXPECT_LT(k.Ct(w - 1, NumberOf(k.topo, 2, 1) - 1), -1e-3 * k.Ct(w - 1, w - 1));
    EXPECT_LT(k.Ct(w - 1, NumberOf(k.topo, 2, 3) - 1), -1e-3 * k.Ct(w - 1, w - 1));
}

} // namespace
