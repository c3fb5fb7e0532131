/*
 * Checks the rules the solver settings keep: clamping to the dialog ranges, the refusal of a row
 * count that would cut off filled rows, the order of the recent projects and the refusal of a
 * reference impedance. The tests share no state. A refusal comes back as a value, empty when the
 * setting is taken, so the tests compare its text or search it for the row or grid it has to name.
 */
#include "solver/project/SolverSettings.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(SolverSettings, ValuesFromTheStoreStayInTheDialogRanges) {
    SolverSettings s;
    s.FilePrecision = 40;
    s.WireGridRowCount = 5;
    s.ImpGridRowCount = 99999;
    s.Clamp();
    EXPECT_EQ(s.FilePrecision, 18);
    EXPECT_EQ(s.WireGridRowCount, 100);
    EXPECT_EQ(s.ImpGridRowCount, 30000);
    s.FilePrecision = -3;
    s.Clamp();
    EXPECT_EQ(s.FilePrecision, 4);
}

// Fewer rows than the last filled one would drop data: refused.
TEST(SolverSettings, RowCountBelowTheLastFilledRowIsRefused) {
    SolverSettings s;
    s.WireGridRowCount = 200;
    InputGrids g = GridsFor(s);
    ASSERT_EQ(g.WireGrid.size(), 200u);
    // Index 149 is row 150 as the messages count, so 149 rows are refused with "150" in the text
    // and 150 rows are taken.
    g.WireGrid[149][1] = "1";
    g.VoltGrid[99][0] = "1";
    s.WireGridRowCount = 149;
    EXPECT_NE(RowCountRefusal(g, s).find("150"), std::string::npos);
    s.WireGridRowCount = 150;
    EXPECT_EQ(RowCountRefusal(g, s), "");
    // The wire row count is back at 150, so this refusal can only come from the voltage source
    // grid, whose row 100 is filled.
    s.VoltGridRowCount = 99;
    EXPECT_NE(RowCountRefusal(g, s).find("voltage source grid"), std::string::npos);
}

TEST(SolverSettings, RecentProjectsMostRecentFirstWithoutRepeats) {
    SolverSettings s;
    for (const char* p : {"a", "b", "c", "d", "e", "f"})
        AddRecentProject(s, p);
    EXPECT_EQ(s.RecentProjects, (std::array<std::string, 5>{"f", "e", "d", "c", "b"}));
    // "d" is already listed, so it moves to the front and "b" keeps the last place.
    AddRecentProject(s, "d");
    EXPECT_EQ(s.RecentProjects, (std::array<std::string, 5>{"d", "f", "e", "c", "b"}));
    SolverSettings fresh;
    AddRecentProject(fresh, "x");
    EXPECT_EQ(fresh.RecentProjects, (std::array<std::string, 5>{"x", "", "", "", ""}));
}

TEST(SolverSettings, ReferenceImpedanceNeedsAResistanceOfZeroOrMoreAndAMagnitude) {
    const struct {
        double re, im;
        const char* message; // nullptr: taken
    } cases[] = {
        {50, 0, nullptr},
        {0, 50, nullptr},
        {0, -1e-9, nullptr},
        {0, 0, "Absolut value of reference impedance must be greater than zero"},
        {-1, 0, "Real-part (resistance) must be positive or zero"},
        {-1, 50, "Real-part (resistance) must be positive or zero"},
    };
    for (const auto& c : cases) {
        const auto refusal = ReferenceImpedanceRefusal(c.re, c.im);
        // Checked first, so that c.message is not null where the texts are compared below.
        ASSERT_EQ(refusal.has_value(), c.message != nullptr) << c.re << " " << c.im;
        if (refusal) {
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_EQ(refusal->field, "sre");
        }
    }
}

// Letter case counts: two spellings are two entries.
TEST(SolverSettings, RecentProjectsCompareWithCase) {
    SolverSettings s;
    AddRecentProject(s, "/w/Cab.wip");
    AddRecentProject(s, "/w/cab.wip");
    EXPECT_EQ(s.RecentProjects, (std::array<std::string, 5>{"/w/cab.wip", "/w/Cab.wip", "", "", ""}));
}
