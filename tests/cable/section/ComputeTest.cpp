// The parameter computation: the solver gets the editor's conductors as the
// hand-built tables below, the rows are named by the topology, and the saved
// file gives the simulation core the same matrices.
#include "cable/section/Compute.h"
#include "cable/kabelgeo2ber/kabelgeo2ber.h"
#include "cable/section/GeoFile.h"
#include "core/yrlapro/LineModels.h"
#include "platform/base/Files.h"
#include "tests/cable/section/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace section;
using namespace sectiontest;
using Eigen::MatrixXd;

double RelDiff(const MatrixXd& a, const MatrixXd& b) {
    return (a - b).norm() / b.norm();
}

// Strips of two groups (0 left for none) and a loose one, a filled shield with
// two wires, an outer insulated wire; every list given out of group order.
CrossSection Mixed() {
    CrossSection cs;
    cs.RefPlaneY = 1;
    cs.HorList = {Hor(-12, 3, 4, 2), Hor(-20, 3, 3), Hor(20, 4, 6, 1)};
    cs.VertList = {Vert(-10, 2, 3, 2), Vert(23, 4, 3, 1)};
    skarmledare s = Shield(4, 10, 3, 0.2, 0.5);
    s.epsfyllre = 2, s.epsisol = 3;
    cs.ShieldList = {s};
    cs.CircList = {Circle(-6, 8, 0.6, 0.4, 2.5), Circle(3.5, 10.5, 0.5),
                   Circle(4.8, 9.5, 0.6, 0.3, 4)};
    const char* names[] = {"W1", "W2", "W3"};
    for (int i = 0; i < 3; ++i)
        cs.CircList[i].namn = names[i];
    cs.ShieldList[0].namn = "S";
    cs.HorList[0].namn = "Ha", cs.HorList[1].namn = "Hloose", cs.HorList[2].namn = "Hb";
    cs.VertList[0].namn = "Va", cs.VertList[1].namn = "Vb";
    return cs;
}

TEST(SectionCompute, SolverGetsTheHandBuiltTables) {
    for (bool soil : {false, true}) {
        CrossSection cs = Mixed();
        cs.GroundIsSoil = soil;
        cs.SoilSigma = 0.02, cs.SoilEps = 8, cs.SoilMy = 1;
        if (soil)
            cs.RefPlaneY = -1; // the strips must clear the ground line
        const ComputeOutcome out = ComputeParameters(cs);
        ASSERT_TRUE(out.ok()) << out.message << " " << out.error;
        const SolverInput in = BuildSolverInput(cs);
        EXPECT_EQ(in.sigma, soil ? 0.02 : 1e9);
        EXPECT_EQ(in.eps, 8);
        MatrixXd skrm(1, 8), cled(3, 5), plan(5, 5);
        skrm << 4, 10, 3, 0.2, 0.5, 2, 0, 3;
        cled << -6, 8, 0.6, 0.4, 2.5, 3.5, 10.5, 0.5, 0, 1, 4.8, 9.5, 0.6, 0.3, 4;
        // Crossing strips are regrouped from 1 in the order of their first
        // horizontal: group 1, group 2, then the loose strip.
        plan << -12, -8, 3, 3, 1, -10, -10, 2, 5, 1, 20, 26, 4, 4, 2, 23, 23, 4, 7, 2, -20, -17, 3,
            3, -1;
        EXPECT_EQ(in.skrm, skrm);
        EXPECT_EQ(in.cled, cled);
        EXPECT_EQ(in.plan, plan);
        EXPECT_EQ(in.refHeight, cs.RefPlaneY);
        const kabel::CableParameters p =
            kabel::kabelgeo2ber(skrm, cled, plan, cs.RefPlaneY, in.sigma, 8, 1);
        EXPECT_EQ(cs.Results.Ct, p.Ct);
        EXPECT_EQ(cs.Results.Lt, p.Lt);
        EXPECT_EQ(cs.Results.Zdel, p.Zdel);
        EXPECT_EQ(cs.Results.v, p.v);
        // The strips are left in group order: ungrouped first.
        EXPECT_EQ(cs.HorList[0].namn, "Hloose");
        EXPECT_EQ(cs.HorList[1].namn, "Ha");
    }
}

TEST(SectionCompute, RowsAreNamedByTheTopology) {
    CrossSection cs = Mixed();
    ASSERT_TRUE(ComputeParameters(cs).ok());
    const std::vector<std::string> names =
        cable::ResultRowNames(cs.TopologyMatrix, cs.TopologyRowNames(), cs.Results.Ct.rows());
    // Strips by group, then the loose one; the shield, the outer wire; then
    // the wires inside the shield.
    EXPECT_EQ(names, (std::vector<std::string>{"Ha", "Hb", "Hloose", "S", "W1", "W2", "W3"}));
    // The insulated wire outside couples to no wire inside the shield.
    EXPECT_EQ(cs.Results.Ct(4, 5), 0);
    EXPECT_EQ(cs.Results.Ct(4, 6), 0);
}

// Concentric wires in shields: each result row named after a wire must hold
// that wire's coaxial capacitance 2πε0/ln(b/a) and couple only to its shield.
TEST(SectionCompute, NamesFollowTheConductorsForNestedShields) {
    struct Coax {
        double x, y, a, b; // wire radius a in a shield of inner radius b
        const char* wire;
        const char* shield;
    };
    struct Layout {
        const char* what;
        std::vector<skarmledare> extra; // outer shields around some coaxes
        std::vector<Coax> coax;
    };
    auto named = [](skarmledare s, const char* n) {
        s.namn = n;
        return s;
    };
    const Layout layouts[] = {
        {"two shields each with a wire",
         {},
         {{0, 20, 0.5, 3, "a", "Sa"}, {20, 20, 1, 3, "b", "Sb"}}},
        {"two outer shields each with a shield",
         {named(Shield(0, 20, 6, 0.2), "O1"), named(Shield(30, 20, 6, 0.2), "O2")},
         {{30, 20, 0.5, 3, "in O2", "S in O2"}, {0, 20, 1, 3, "in O1", "S in O1"}}},
        {"three same-depth shields under two parents",
         {named(Shield(0, 30, 12, 0.2), "P1"), named(Shield(40, 30, 6, 0.2), "P2")},
         {{-5, 30, 0.4, 3, "w1", "s1"}, {40, 30, 0.8, 3, "w2", "s2"}, {5, 30, 1.2, 3, "w3", "s3"}}},
    };
    constexpr double kTwoPiEps0 = 2 * 3.141592653589793 * 8.8541878128e-12;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        CrossSection cs;
        cs.ShieldList = l.extra;
        for (const Coax& c : l.coax) {
            cs.ShieldList.push_back(named(Shield(c.x, c.y, c.b, 0.1), c.shield));
            cledare w = Circle(c.x, c.y, c.a);
            w.namn = c.wire;
            cs.CircList.push_back(w);
        }
        ASSERT_TRUE(ComputeParameters(cs).ok());
        const Eigen::MatrixXd& C = cs.Results.Ct;
        const std::vector<std::string> names =
            cable::ResultRowNames(cs.TopologyMatrix, cs.TopologyRowNames(), C.rows());
        ASSERT_EQ(Eigen::Index(names.size()), C.rows());
        auto row = [&](const char* n) {
            return Eigen::Index(std::find(names.begin(), names.end(), n) - names.begin());
        };
        for (const Coax& c : l.coax) {
            const Eigen::Index w = row(c.wire), s = row(c.shield);
            ASSERT_LT(w, C.rows()) << c.wire;
            ASSERT_LT(s, C.rows()) << c.shield;
            const double expected = kTwoPiEps0 / std::log(c.b / c.a);
            EXPECT_NEAR(C(w, w), expected, 1e-3 * expected) << c.wire;
            for (Eigen::Index j = 0; j < C.rows(); ++j)
                if (j != w && j != s) {
                    EXPECT_NEAR(C(w, j), 0, 1e-6 * expected) << c.wire << " and " << names[j];
                }
        }
    }
}

TEST(SectionCompute, StripOrderByGroupThenUngrouped) {
    CrossSection cs;
    cs.HorList = {Hor(0, 1, 1, -1), Hor(0, 2, 1, 2), Hor(0, 3, 1, 0)};
    cs.VertList = {Vert(5, 1, 1, 2), Vert(6, 1, 1, -1), Vert(7, 1, 1, 0)};
    const std::vector<std::pair<KindCode, int>> expected = {{kHorizontal, 2}, {kVertical, 2},
                                                            {kHorizontal, 1}, {kVertical, 0},
                                                            {kHorizontal, 0}, {kVertical, 1}};
    EXPECT_EQ(FlatOrder(cs), expected);
}

TEST(SectionCompute, FailuresLeaveNoResult) {
    CrossSection cs = Mixed();
    ASSERT_TRUE(ComputeParameters(cs).ok());
    cs.CircList.push_back(Circle(-6, 8, 0.5)); // on top of W1
    EXPECT_EQ(ComputeParameters(cs).message, 500);
    EXPECT_EQ(cs.Results.Ct.size(), 0);
    CrossSection none;
    const ComputeOutcome empty = ComputeParameters(none);
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(none.Results.Ct.size(), 0);
}

TEST(SectionCompute, SavedFileGivesTheCoreTheSameMatrices) {
    CrossSection cs = Mixed();
    cs.HorList[1].namn = "loose strip"; // names with blanks, and an empty one
    cs.CircList[1].namn = "";
    cs.ShieldList[0].namn = "";
    ASSERT_TRUE(ComputeParameters(cs).ok());
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("compute-" + std::to_string(::getpid()) + ".par");
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(p, text, error));
    std::filesystem::remove(p);
    std::vector<std::string> rows;
    bool inside = false;
    for (const std::string& line : base::SplitLines(text)) {
        if (line == "Topologi")
            break;
        if (inside)
            rows.push_back(line);
        inside = inside || line == "Geometridata";
    }
    std::vector<std::string> files;
    const yrlapro::SkrmcledResult r = yrlapro::skrmcled(yrlapro::laskabel(rows, files));
    ASSERT_EQ(r.strcYc.Ct.rows(), cs.Results.Ct.rows());
    EXPECT_LT(RelDiff(r.strcYc.Ct.real(), cs.Results.Ct), 1e-6);
    EXPECT_LT(RelDiff(r.strcYc.Lt.real(), cs.Results.Lt), 1e-6);
}

} // namespace
