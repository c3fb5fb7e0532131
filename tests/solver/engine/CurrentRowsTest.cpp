// Current rows of the current result file: layout, junction currents at the
// wire ends and point numbering.
#include "Support.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace enginetest {
namespace {

using engine::Engine;

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : base::SplitLines(text)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; in >> f;)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

double Num(const std::string& s) {
    const auto v = base::ParseDouble(s);
    EXPECT_TRUE(v.has_value()) << s;
    return v.value_or(0);
}

class CurrentRows : public ::testing::Test {};

TEST_F(CurrentRows, JoinedWiresShareTheJointCurrent) {
    // Wire 1 ends where wire 2 starts; a free start and a free end.
    StartRun({{0, 0, -0.25, 0, 0, 0, 1e-3, 4}, {0, 0, 0, 0, 0, 0.25, 1e-3, 5}}, F1m);
    SolveWith({{8, 1.0}});
    const auto& w = Engine().WireList;
    const auto rows = Rows(w[0]->CurrentRows(1, 0, 8) + w[1]->CurrentRows(2, 6, 8));
    ASSERT_EQ(rows.size(), 6u + 7u);
    for (const auto& r : rows)
        ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(rows[0][0], "0");
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[12][0], "12");
    // Free ends: current 0 and phase 0.
    for (int i : {0, 12})
        for (int f = 5; f < 9; ++f)
            EXPECT_EQ(rows[i][f], "0") << i;
    // The joint, as wire 1's end and as wire 2's start.
    for (int f = 2; f < 9; ++f)
        EXPECT_EQ(rows[5][f], rows[6][f]) << f;
    const Complex joint = Engine().CurrentVector[9];
    EXPECT_NEAR(Num(rows[5][5]), joint.real(), 1e-7 * std::abs(joint));
    EXPECT_NEAR(Num(rows[5][6]), joint.imag(), 1e-7 * std::abs(joint));
    EXPECT_NEAR(Num(rows[5][7]), std::abs(joint), 1e-7 * std::abs(joint));
    // Peak of basis function 2 of wire 1.
    EXPECT_NEAR(Num(rows[2][4]), -0.15, 1e-12);
}

TEST_F(CurrentRows, PhasesAndPrecision) {
    engine::ClearLists();
    engine::BuildWires({{0, 0, 0, 1, 0, 0, 1e-3, 4}});
    engine::PrepareRun(false, false);
    auto& s = Engine();
    s.CurrentVector << Complex(1, 0), Complex(0, 1), Complex(-1, 0), Complex(0, -1.0 / 3);
    const auto rows = Rows(s.WireList[0]->CurrentRows(1, 0, 4));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1][8], "0");
    EXPECT_EQ(rows[2][8], "90");
    EXPECT_EQ(rows[3][8], "180");
    EXPECT_EQ(rows[4][8], "-90");
    EXPECT_EQ(rows[4][6], "-0.3333");
    EXPECT_EQ(rows[2][2], "0.4");
}

} // namespace
} // namespace enginetest
