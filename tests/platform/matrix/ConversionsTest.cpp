/*
 * Checks the functions that turn text into numbers and numbers into text, mostly with tables of
 * input and expected result. A refused line is expected as an empty row and a refused single
 * number as NaN, so the tests need no separate error channel. Numbers that are written out must
 * read back as the same double, and none of this may depend on the locale of the process.
 */
#include "platform/matrix/Conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The copy to a std::vector lets one comparison cover length and values together; a row of size 0
// becomes an empty vector, the table's mark for a refused line.
std::vector<double> Row(const Eigen::RowVectorXd& row) {
    return std::vector<double>(row.data(), row.data() + row.size());
}

TEST(StrToNumRow, ReadsOnlyPlainNumberRows) {
    struct Case {
        const char* line;
        bool comma;
        std::vector<double> row; // empty: not a row of numbers
    } cases[] = {
        {"1 2 3", false, {1, 2, 3}},
        {"  -1.5\t2e3   .25  ", false, {-1.5, 2000, 0.25}},
        {"1e-3\t\t+4", false, {0.001, 4}},
        {"Inf -inf", false, {kInf, -kInf}},
        {"7", false, {7}},
        {"1.5 2\r", false, {1.5, 2}}, // a CR left over from a CR LF line
        {"", false, {}},
        {"   \t ", false, {}},
        {"1+1", false, {}}, // never evaluated
        {"system('x')", false, {}},
        {"[1 2]", false, {}},
        {"1 2 x", false, {}}, // one bad field spoils the row
        {"pi", false, {}},
        {"1;2", false, {}},
        {"1,5 2", false, {}}, // "," only when the caller accepts it
        {"1,5 2", true, {1.5, 2}},
        {"1.5 2,25", true, {1.5, 2.25}},
        {"1,5,5", true, {}},
        {"1e400", false, {}}, // out of range is not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Row(matrix::StrToNumRow(c.line, c.comma)), c.row);
    }
}

TEST(StrToNumRow, NotANumberIsKept) {
    const auto row = matrix::StrToNumRow("1 NaN 3");
    ASSERT_EQ(row.size(), 3);
    EXPECT_TRUE(std::isnan(row(1)));
}

TEST(StrToDouble, OneNumberOrNaN) {
    struct Case {
        const char* text;
        double value; // NaN: not a number
    } cases[] = {
        {"3.25", 3.25},  {"  -7e2 ", -700}, {"\t+0.5\t", 0.5}, {"Inf", kInf},
        {"-inf", -kInf}, {" INF ", kInf},   {"1 2", NAN},      {"1,5", NAN},
        {"", NAN},       {"   ", NAN},      {"1+1", NAN},      {"0x10", NAN},
        {"2i", NAN},     {"e3", NAN},       {"Infinity", NAN}, {"1e5x", NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double v = matrix::StrToDouble(c.text);
        // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct refusal; these
        // cases ask isnan instead.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << v;
        else
            EXPECT_EQ(v, c.value);
    }
    // The text NaN is a valid number whose result looks the same as a refusal, so it is kept out
    // of the table above.
    EXPECT_TRUE(std::isnan(matrix::StrToDouble("NaN")));
    EXPECT_TRUE(std::isnan(matrix::StrToDouble(" nan ")));
}

TEST(NumToStr, IntegersPlainOthersShortest) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {3, "3"},
        {-12, "-12"},
        {100, "100"},
        {1000000, "1000000"},
        {9007199254740992.0, "9007199254740992"}, // 2^53
        {0.1, "0.1"},
        {1.5, "1.5"},
        {-2.75, "-2.75"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e-7, "1e-07"},
        {1e20, "1e+20"},
        {kInf, "Inf"},
        {-kInf, "-Inf"},
        {NAN, "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matrix::NumToStr(c.value), c.text);
    }
}

TEST(NumToStr, NonIntegersReadBackExactly) {
    // The comparison has no tolerance: 2.0 / 3.0 must be written with enough digits to give the
    // identical double, not just a near one.
    for (double v : {0.1, 2.0 / 3.0, 123456.789, -1e-300, 6.02214076e23, 299792458.5}) {
        const std::string text = matrix::NumToStr(v);
        EXPECT_EQ(matrix::StrToDouble(text), v) << text;
    }
}

TEST(Conversions, IgnoreTheProcessLocale) {
    // A later setlocale call may overwrite the string it returned, hence the copy.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Swedish has a decimal comma, so code that follows the locale would write 0,5 and stop
    // reading "1.5" at the point. The test fails where this locale is not installed.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "sv_SE.UTF-8"));
    const std::string text = matrix::NumToStr(0.5);
    const double parsed = matrix::StrToDouble("0.5");
    const auto row = matrix::StrToNumRow("1.5 2.5");
    // Restored before the checks, so that nothing after this line runs with the decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "0.5");
    EXPECT_EQ(parsed, 0.5);
    EXPECT_EQ(Row(row), (std::vector<double>{1.5, 2.5}));
}

} // namespace
