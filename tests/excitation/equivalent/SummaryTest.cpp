// The summary tables: the cell reader, the rows of an equivalent, the checks
// on OK in their order, and the way back unchanged.
#include "excitation/equivalent/Summary.h"
#include "excitation/equivalent/EkvFile.h"

#include <gtest/gtest.h>

namespace excitation {
namespace {

// Refused text and an empty cell both come out as an empty string, so a caller cannot tell them
// apart. The case of a prefix counts: 10m is 0.01 but 1M is 1000000.
TEST(SummaryCells, NormaliseLikeANumericField) {
    const std::pair<const char*, const char*> reals[] = {
        {"4,7k", "4700"}, {"2.2u", "2.2E-6"}, {"10m", "0.01"},  {"3da", "30"},
        {"5a", "5"},      {" -1 ", "-1"},     {"1e-9", "1E-9"}, {"1M", "1000000"},
        {"", ""},         {"abc", ""},        {"1kk", ""},      {"2.5.1", ""},
    };
    for (const auto& [in, out] : reals)
        EXPECT_EQ(NormaliseReal(in, '.'), out) << in;
    // The second argument sets the decimal sign of the result only; the input may use a point or a
    // comma under either setting.
    EXPECT_EQ(NormaliseReal("4.7k", ','), "4700");
    EXPECT_EQ(NormaliseReal("0.5", ','), "0,5");
    const std::pair<const char*, const char*> ints[] = {
        {"7", "7"}, {" 2 ", "2"}, {"2.5", ""}, {"", ""}, {"x", ""}, {"-1", "-1"},
    };
    // A fraction is refused, not rounded: 2.5 becomes an empty string.
    for (const auto& [in, out] : ints)
        EXPECT_EQ(NormaliseInt(in, '.'), out) << in;
}

// Two wires plus earth as node 3. Six generator lines (nodes, type, five parameters) come first,
// then six impedance lines (nodes, R, L, C), each set covering the pairs 1 1 to 3 3.
Equivalent TwoWires() {
    const EkvRead r = ReadEkvText("*Test\n3\n1\n1 1 1 100 1e-09 5e-08 2e-08 0\n"
                                  "1 2 2 50 1e-08 5e-07 1e-06 0\n1 3 1 0 0 0 0 0\n"
                                  "2 2 1 0 0 0 0 0\n2 3 1 0 0 0 0 0\n3 3 1 0 0 0 0 0\n"
                                  "1 1 50 -1 1e-10\n1 2 -1 -1 2e-11\n1 3 -1 -1 0\n"
                                  "2 2 150 1e-06 0\n2 3 -1 -1 0\n3 3 0.1 1e-07 0\n",
                                  "t.ekv");
    return *r.equivalent;
}

TEST(Summary, RowsOfTheKinds) {
    Equivalent e = TwoWires();
    SummaryTables t = SummaryOf(e, '.');
    // Two wires give the generator rows 1 1, 1 2 and 2 2; the pairs with node 3 get none. The
    // impedance table has the same three pairs and a last row, Jord, taken from 3 3.
    ASSERT_EQ(t.Generators.size(), 3u);
    EXPECT_EQ(t.Generators[1],
              (std::vector<std::string>{"1", "2", "2", "50", "1E-8", "5E-7", "1E-6", "0"}));
    ASSERT_EQ(t.Impedances.size(), 4u);
    EXPECT_EQ(t.Impedances[3], (std::vector<std::string>{"Jord", "", "0.1", "1E-7", "0"}));
    EXPECT_EQ(t.Impedances[0], (std::vector<std::string>{"1", "1", "50", "-1", "1E-10"}));

    Equivalent one;
    t = SummaryOf(one, '.');
    EXPECT_EQ(t.Generators.size(), 1u);
    EXPECT_EQ(t.Impedances.size(), 2u);

    Equivalent three;
    three.N = 3;
    three.Thevenin = false;
    // The arrays need one node more than there are wires, for the earth: 4 for N = 3.
    three.ResizeArrays(4);
    t = SummaryOf(three, '.');
    // Without Thevenin only the wires' own pairs have generators, so the third row is 3 3. The
    // impedances still cover all six wire pairs and the earth, 7 rows.
    ASSERT_EQ(t.Generators.size(), 3u);
    EXPECT_EQ(t.Generators[2][0] + t.Generators[2][1], "33");
    EXPECT_EQ(t.Impedances.size(), 7u);

    e.Passive = true;
    t = SummaryOf(e, '.');
    EXPECT_FALSE(t.GeneratorsShown);
    EXPECT_TRUE(t.Generators.empty());
}

TEST(Summary, AllOpenShowsInfiniteEverywhere) {
    Equivalent e = TwoWires();
    e.SetAllOpen();
    // An infinite R or L is shown as -1, while an open capacitance is 0. The first two cells name
    // the nodes and are skipped; the earth row is opened too.
    for (const auto& row : SummaryOf(e, '.').Impedances)
        EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.end()),
                  (std::vector<std::string>{"-1", "-1", "0"}))
            << row[0];
    e.SetAllShort();
    EXPECT_EQ(SummaryOf(e, '.').Impedances.back()[2], "0");
}

TEST(Summary, UnchangedOkLeavesArraysAndFile) {
    Equivalent e = TwoWires();
    const Equivalent before = e;
    SummaryTables t = SummaryOf(e, '.');
    // The check comes before ApplySummary because it also rewrites the cells into their normal
    // form, as 4,7k to 4700 further down.
    ASSERT_EQ(CheckSummary(t, '.'), 0);
    ApplySummary(t, e, '.');
    EXPECT_EQ(e, before);
    EXPECT_EQ(EkvText(e), EkvText(before));
}

TEST(Summary, ChecksInTheirOrder) {
    struct Case {
        const char* name;
        bool generators; // generator table (else impedance table) cell
        size_t row, column;
        const char* text;
        int message;
    };
    // A type of 2.5 is no integer and gives 607, while 7 and -1 are integers outside the accepted
    // types and give 609. R may be -1, meaning infinite, but a C of -1 is refused with 279, for
    // the earth as well.
    const Case cases[] = {
        {"type 2.5", true, 0, 2, "2.5", 607},      {"type 7", true, 1, 2, "7", 609},
        {"type -1", true, 1, 2, "-1", 609},        {"empty parameter", true, 2, 5, "", 608},
        {"impedance word", false, 1, 3, "x", 610}, {"R -1 passes", false, 0, 2, "-1", 0},
        {"C -1", false, 2, 4, "-1", 279},          {"earth C -1", false, 3, 4, "-1", 279},
        {"4,7k", false, 0, 2, "4,7k", 0},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, since both the bad cell and the check itself change them.
        SummaryTables t = SummaryOf(TwoWires(), '.');
        (c.generators ? t.Generators : t.Impedances)[c.row][c.column] = c.text;
        EXPECT_EQ(CheckSummary(t, '.'), c.message) << c.name;
    }
    // A passive equivalent checks the impedances only.
    Equivalent e = TwoWires();
    // SummaryOf leaves the generator table empty here, and the check must accept that.
    e.Passive = true;
    SummaryTables t = SummaryOf(e, '.');
    t.Impedances[0][2] = "4,7k";
    EXPECT_EQ(CheckSummary(t, '.'), 0);
    EXPECT_EQ(t.Impedances[0][2], "4700");
    ApplySummary(t, e, '.');
    EXPECT_EQ(e.ImpR(1, 1), 4700);
    // A negative R of a branch is stored as -1; the earth's as it is.
    t.Impedances[1][2] = "-5";
    // No second check runs before these cells are applied, so they are given in normal form
    // already. Row 1 goes back to the pair (1, 2) and row 3, the earth, to (3, 3).
    t.Impedances[3][2] = "-5";
    ApplySummary(t, e, '.');
    EXPECT_EQ(e.ImpR(1, 2), -1);
    EXPECT_EQ(e.ImpR(3, 3), -5);
}

} // namespace
} // namespace excitation
