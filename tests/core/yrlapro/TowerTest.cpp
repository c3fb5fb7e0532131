// Lattice towers: the tower file's geometry, its faults, the partial
// inductances of a section against Neumann's integral in closed form (Grover),
// and tower cables expanded into line sections of the network.
#include "core/yrlapro/Tower.h"
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/LineModels.h"

#include <cmath>
#include <numbers>

namespace yrlapro::test {
namespace {

// A tower file: height, sections, then per section its items.
struct SectionText {
    std::string height = "10", legs = "4", diag = "0.02";
    std::vector<std::string> legRows = {"1 1 0.05", "-1 1 0.05", "-1 -1 0.05", "1 -1 0.05"};
    std::string panel = "4 2";
    std::vector<std::string> others, cables = {"0 0 0.01"};
};

std::string TowerText(const std::vector<SectionText>& sections, const std::string& height = "10",
                      const std::string& gap = "") {
    std::string s = "* Tower height\n" + gap + height + "\n* Sections\n" +
                    std::to_string(sections.size()) + "\n";
    auto list = [&](const std::string& what, const std::vector<std::string>& rows) {
        s += "* " + what + "\n" + gap;
        for (const std::string& r : rows)
            s += r + "\n";
    };
    for (const SectionText& c : sections) {
        s += "* Section height\n" + gap + c.height + "\n* Legs\n" + c.legs + "\n";
        s += "* Diagonal radius\n" + c.diag + "\n";
        list("Leg rows x y r", c.legRows);
        s += "* Panel\n" + c.panel + "\n* Other conductors\n" + std::to_string(c.others.size()) +
             "\n";
        if (!c.others.empty())
            list("Other conductors", c.others);
        s += "* Cables\n" + std::to_string(c.cables.size()) + "\n";
        if (!c.cables.empty())
            list("Cables", c.cables);
    }
    return s;
}

TEST(TowerFile, OneSectionIsBuiltWholePanelsHigh) {
    // Height 10, panels of 4 (first diagonal 2 down): m = 5, two panels, 8 m.
    const Tower t = TowerFromText(TowerText({SectionText{}}), "t");
    ASSERT_EQ(t.sections.size(), 1u);
    EXPECT_EQ(t.Nb, 4);
    EXPECT_EQ(t.Na, 0);
    EXPECT_EQ(t.Nk, 1);
    const TowerSection& s = t.sections[0];
    EXPECT_EQ(s.m, 5);
    EXPECT_EQ(s.built, 8);
    ASSERT_EQ(s.conductors.size(), 9u);
    // Diagonal 1 zigzags between leg 1 (1, 1) and leg 4 (1, −1), 2 m per step.
    const TowerConductor& d = s.conductors[0];
    ASSERT_EQ(d.points.size(), 5u);
    for (size_t j = 0; j < 5; ++j) {
        EXPECT_EQ(d.points[j].z(), 10 - 2.0 * double(j));
        EXPECT_EQ(d.points[j].x(), 1);
        EXPECT_EQ(d.points[j].y(), j % 2 == 0 ? 1 : -1);
    }
    EXPECT_EQ(d.radius, 0.02);
    // Legs and the cable run straight from 10 m down to 2 m.
    for (size_t c = 4; c < 9; ++c) {
        ASSERT_EQ(s.conductors[c].points.size(), 2u);
        EXPECT_EQ(s.conductors[c].points[0].z(), 10);
        EXPECT_EQ(s.conductors[c].points[1].z(), 2);
    }
    EXPECT_EQ(s.conductors[8].radius, 0.01);
}

TEST(TowerFile, SectionsFollowWhereTheLastEndedAndKeepPlaces) {
    SectionText lower;
    lower.height = "3"; // m = 2: one panel of 2
    lower.panel = "2 1";
    lower.cables = {"0.5 0 0.01", "-0.5 0 0.01"};
    SectionText upper; // one cable of the two
    const Tower t = TowerFromText(TowerText({upper, lower}, "20"), "t");
    ASSERT_EQ(t.sections.size(), 2u);
    EXPECT_EQ(t.Nk, 2);
    const TowerConductor& cable2 = t.sections[0].conductors[9];
    EXPECT_FALSE(cable2.present);
    EXPECT_TRUE(t.sections[1].conductors[9].present);
    // Section 2 starts at 20 − 8, not 20 − 10.
    EXPECT_EQ(t.sections[1].conductors[4].points[0].z(), 12);
    EXPECT_EQ(t.sections[1].conductors[4].points[1].z(), 10);
    // The absent cable's inductance row: 1 on the diagonal, 0 elsewhere.
    const Eigen::MatrixXd L = TowerInductances(t)[0];
    EXPECT_EQ(L(9, 9), 1);
    EXPECT_EQ(L.row(9).sum(), 1);
    EXPECT_EQ(L.col(9).sum(), 1);
}

TEST(TowerFile, BlankLinesShiftNoItem) {
    const Tower plain = TowerFromText(TowerText({SectionText{}}), "t");
    const Tower gaps = TowerFromText(TowerText({SectionText{}}, "10", "\n  \n"), "t");
    ASSERT_EQ(gaps.sections.size(), 1u);
    EXPECT_EQ(gaps.sections[0].m, plain.sections[0].m);
    ASSERT_EQ(gaps.sections[0].conductors.size(), plain.sections[0].conductors.size());
    for (size_t c = 0; c < plain.sections[0].conductors.size(); ++c)
        EXPECT_EQ(gaps.sections[0].conductors[c].points, plain.sections[0].conductors[c].points);
}

TEST(TowerFile, FaultsNameTheItemAndLine) {
    struct Bad {
        const char* name;
        std::string text;
        const char* says;
    };
    SectionText fiveLegs;
    fiveLegs.legs = "5";
    SectionText shortRow;
    shortRow.legRows[2] = "-1 -1";
    SectionText threeLegs;
    threeLegs.legs = "3";
    threeLegs.legRows.pop_back();
    SectionText word;
    word.panel = "4 x";
    SectionText missing;
    missing.legRows.pop_back();
    SectionText tooLow;
    tooLow.height = "1";
    const std::string full = TowerText({SectionText{}});
    const Bad cases[] = {
        {"legs not 3 or 4", TowerText({fiveLegs}),
         "t, line 8: section 1: the number of legs must be a whole number from 3 to 4"},
        {"a short leg row", TowerText({shortRow}),
         "t, line 14: section 1: the legs, row 3 needs 3 numbers, the line has 2"},
        {"legs differing", TowerText({SectionText{}, threeLegs}, "30"),
         "section 2: the number of legs differs from the first section's"},
        {"a word", TowerText({word}), "section 1: the panel: \"x\" is no number"},
        {"the file ends early", full.substr(0, full.find("* Cables")),
         "t: section 1: the number of cables is missing at the end of the file"},
        {"a leg row missing", TowerText({missing}),
         "t, line 15: section 1: the legs, row 4 is missing"},
        {"lower than a panel", TowerText({tooLow}), "section 1 is lower than one panel"},
        {"below the ground", TowerText({SectionText{}}, "5"), "the sections reach below the ground"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        const std::string e = ModuleErrorOf([&] { TowerFromText(b.text, "t"); });
        EXPECT_NE(e.find(b.says), std::string::npos) << e;
    }
    EXPECT_NE(ModuleErrorOf([] { lasTorndata("/nonexistent/tower.txt"); })
                  .find("Tower file /nonexistent/tower.txt cannot be read"),
              std::string::npos);
}

// Neumann's integral of two parallel filaments at distance d over [a1, b1]
// and [a2, b2] (Grover): H(b1 − a2) − H(b1 − b2) − H(a1 − a2) + H(a1 − b2),
// H(u) = u·asinh(u/d) − √(u² + d²).
double Parallel(double d, double a1, double b1, double a2, double b2) {
    auto H = [d](double u) { return u * std::asinh(u / d) - std::hypot(u, d); };
    return H(b1 - a2) - H(b1 - b2) - H(a1 - a2) + H(a1 - b2);
}

// Per metre of a vertical conductor from 10 m to 2 m with its image from −10 to −2.
double VerticalPerMetre(double d) {
    return 1e-7 * (Parallel(d, 2, 10, 2, 10) + Parallel(d, 2, 10, -10, -2)) / 8;
}

TEST(TowerInductance, CableAndLegsAgainstClosedForms) {
    const Tower t = TowerFromText(TowerText({SectionText{}}), "t");
    // Grover: 10.2064 µH self and 0.5822 µH of the coaxial image over 8 m.
    const double cable = VerticalPerMetre(0.01);
    EXPECT_NEAR(cable, 1.34858e-6, 1e-11);
    const double legs = VerticalPerMetre(2);
    EXPECT_NEAR(legs, 0.33398e-6, 1e-11);
    const Eigen::MatrixXd coarse = TowerInductances(t)[0];
    EXPECT_NEAR(coarse(8, 8), cable, 0.005 * cable);
    EXPECT_NEAR(coarse(4, 5), legs, 0.005 * legs); // legs 1 and 2, 2 m apart
    const Eigen::MatrixXd fine = TowerInductances(t, 200)[0]; // 1000 points
    EXPECT_NEAR(fine(8, 8), cable, 1e-5 * cable);
    EXPECT_NEAR(fine(4, 5), legs, 1e-5 * legs);
    EXPECT_NEAR(fine(5, 4), legs, 1e-5 * legs);
    // Legs across the diagonal of the square, 2√2 apart.
    EXPECT_NEAR(fine(4, 6), VerticalPerMetre(2 * std::sqrt(2.0)), 1e-5 * legs);
}

class TowerCableTest : public RunFixture {};

// A 1 kHz current of 1 A into one end of a tower's cable whose far end is
// grounded: a short line, V = jω·L·ℓ with ℓ the built height (1 MΩ beside it
// draws nothing measurable).
TEST_F(TowerCableTest, ACableUpATowerIsItsInductanceOverTheBuiltHeight) {
    Write("tower.txt", TowerText({SectionText{}}));
    const std::string file =
        ComputationFile("flist", "1000", 2, {"1 0 0"}, "0 1",
                        {"I 1 0 1 1 9 1 1000 0 0 0 0 I1", "R 1 1 1 0 1e6 RP", "A 1 1 A1"}) +
        "KT T1\r\n0 1 0\r\ntower.txt\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXcd v = Result().Get("Vsinus").ComplexValues();
    ASSERT_EQ(v.size(), 1);
    const double want = 2 * std::numbers::pi * 1000 * VerticalPerMetre(0.01) * 8;
    EXPECT_NEAR(std::abs(v(0, 0)), want, 0.005 * want);
}

TEST_F(TowerCableTest, SectionsChainThroughNewNodes) {
    SectionText s;
    s.cables = {"0.5 0 0.01", "-0.5 0 0.01"};
    Write("tower.txt", TowerText({s, s, s}, "30"));
    const fs::path in =
        Write("stsp.pkt", ComputationFile("flist", "1000", 100, {"1 0 0"}, "0 1 2 3 4",
                                          {"I 1 0 1 1 9 1 1000 0 0 0 0 I1", "A 1 1 A1",
                                           "A 2 1 A2", "A 3 1 A3", "A 4 1 A4"}) +
                              "KT T1\r\n0 1 2 3 4\r\ntower.txt\r\n");
    const RunState r = ReadComputationFile(in);
    ASSERT_EQ(r.cables.size(), 3u);
    EXPECT_EQ(r.cables[0].tradnr, (std::vector<Node>{1, 2, 100, 101}));
    EXPECT_EQ(r.cables[1].tradnr, (std::vector<Node>{100, 101, 102, 103}));
    EXPECT_EQ(r.cables[2].tradnr, (std::vector<Node>{102, 103, 3, 4}));
    EXPECT_EQ(r.nnodnr, 104);
    for (const kabeldata& c : r.cables)
        EXPECT_EQ(c.length, 8);
    // Each section's L is the cables' block of its inductances, C = L⁻¹/c².
    const Eigen::MatrixXd L = TowerInductances(TowerFromText(TowerText({s, s, s}, "30"), "t"))[1];
    ASSERT_TRUE(r.tempKabelstrct[1].LC.has_value());
    const auto& LC = *r.tempKabelstrct[1].LC;
    EXPECT_LT((LC[0] - L.bottomRightCorner(2, 2)).norm(), 1e-15);
    EXPECT_LT((LC[0] * LC[1] - Eigen::Matrix2d::Identity() * kInvC2).norm(), 1e-25);
}

// The line constants of the sections of a tower standing on the ground: a
// cable from the ground up to h of radius r is a vertical conductor with its
// image, L = μ0/(2π)·(ln(4h/r) − 1) and, travelling at c, C = 2πε0/(ln(4h/r) − 1):
// a surge impedance of 60 Ω·(ln(4h/r) − 1) (the revised form of Jordan's
// tower formula, thin against its height). Two cables d apart have the
// mutual μ0/(2π)·(ln(4h/d) − 1) as long as d ≪ h, and C = L⁻¹/c² as a pair.
TEST_F(TowerCableTest, SectionsOnTheGroundHaveTheLineConstantsOfVerticalConductors) {
    const double h = 16, r = 0.01, d = 0.2, mu0 = 4e-7 * std::numbers::pi;
    const double eps0 = 1 / (mu0 * 299792458.0 * 299792458.0);
    SectionText one;
    one.height = "16"; // four whole panels of 4 m: from 16 m to the ground
    SectionText two = one;
    two.cables = {"0.1 0 0.01", "-0.1 0 0.01"};
    struct Case {
        const SectionText& section;
        std::string nodes;
    };
    for (const Case& c : {Case{one, "0 1 2"}, Case{two, "0 1 2 3 4"}}) {
        const Eigen::Index K = Eigen::Index(c.section.cables.size());
        SCOPED_TRACE(K);
        Write("tower.txt", TowerText({c.section}, "16"));
        const fs::path in = Write(
            "stsp.pkt", ComputationFile("flist", "1000", 100, {"1 0 0"}, c.nodes,
                                        {"I 1 0 1 1 9 1 1000 0 0 0 0 I1", "A 1 1 A1", "A 2 1 A2"}) +
                            "KT T1\r\n" + c.nodes + "\r\ntower.txt\r\n");
        const RunState s = ReadComputationFile(in);
        ASSERT_EQ(s.cables.size(), 1u);
        EXPECT_EQ(s.cables[0].length, h);
        ASSERT_TRUE(s.tempKabelstrct[0].LC.has_value());
        const auto& [L, C] = *s.tempKabelstrct[0].LC;
        ASSERT_EQ(L.rows(), K);
        Eigen::MatrixXd Lwant(K, K), Cwant(K, K);
        const double self = std::log(4 * h / r) - 1, mutual = std::log(4 * h / d) - 1;
        if (K == 1) {
            Lwant << self;
            Cwant << 1 / self;
        } else {
            Lwant << self, mutual, mutual, self;
            Cwant << self, -mutual, -mutual, self;
            Cwant /= self * self - mutual * mutual;
        }
        Lwant *= mu0 / (2 * std::numbers::pi);
        Cwant *= 2 * std::numbers::pi * eps0;
        for (Eigen::Index i = 0; i < K; ++i)
            for (Eigen::Index j = 0; j < K; ++j) {
                EXPECT_NEAR(L(i, j) / Lwant(i, j), 1, 0.003) << i << j;
                EXPECT_NEAR(C(i, j) / Cwant(i, j), 1, 0.004) << i << j;
            }
        if (K == 1)
            EXPECT_NEAR(std::sqrt(L(0, 0) / C(0, 0)), 60 * self, 0.002 * 60 * self);
    }
}

TEST_F(TowerCableTest, CablesTheFileDoesNotCarryStopTheRunNamingTheFile) {
    SectionText two;
    two.cables = {"0.5 0 0.01", "-0.5 0 0.01"};
    const std::string tower = (dir_ / "tower.txt").string();
    struct Case {
        std::vector<SectionText> sections;
        std::string says;
    };
    const Case cases[] = {
        {{SectionText{}}, "Cable T1: the tower file " + tower + " holds 1 cables, the node line 2"},
        {{two, SectionText{}},
         "Cable T1: the tower file " + tower + " has no cable 2 in section 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Write("tower.txt", TowerText(c.sections, "30"));
        const std::string e =
            Run(ComputationFile("flist", "1000", 3, {"1 0 0"}, "0 1 2",
                                {"I 1 0 1 1 9 1 1000 0 0 0 0 I1", "R 1 1 1 0 1e6 RP", "A 1 1 A1",
                                 "A 2 1 A2"}) +
                "KT T1\r\n0 1 2 0 0\r\ntower.txt\r\n");
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
    }
}

} // namespace
} // namespace yrlapro::test
