#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

namespace {

TEST(ParseDouble, AcceptsOnlyPlainDecimalNumbers) {
    struct Case {
        const char* text;
        char sep;
        std::optional<double> value;
    } cases[] = {
        {"1", '.', 1.0},
        {"-2.5", '.', -2.5},
        {"+.5", '.', 0.5},
        {"5.", '.', 5.0},
        {"1e3", '.', 1000.0},
        {"1.5E-3", '.', 1.5e-3},
        {"2,5", ',', 2.5},
        {"2,5", '.', std::nullopt}, // wrong separator
        {"2.5", ',', std::nullopt},
        {"1.5.5", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"e5", '.', std::nullopt},
        {" 1", '.', std::nullopt}, // callers trim
        {"1 ", '.', std::nullopt},
        {"1+1", '.', std::nullopt}, // never an expression
        {"pi", '.', std::nullopt},
        {"0x10", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"1e400", '.', std::nullopt}, // overflow
        {"1e-400", '.', 0.0},         // underflow reads as zero
        {"0.0000001e-400", '.', 0.0},
        {"1e99999999999999999999", '.', std::nullopt}, // exponent beyond long
        {"-1e99999999999999999999", '.', std::nullopt},
        {"1e-99999999999999999999", '.', 0.0},
        {"123456789012345678901234567890", '.', 1.2345678901234568e29},
        // Longer than any number written by hand: read all the same.
        {"1000000000000000000000000000000000000000000000000000000000000000000000.0", '.', 1e69},
        {"-0.000000000000000000000000000000000000000000000000000000000000000000001e2", '.', -1e-67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::ParseDouble(c.text, c.sep), c.value);
    }
}

TEST(ParseDouble, NonFiniteOnlyWhenAsked) {
    EXPECT_EQ(base::ParseDouble("Inf", '.', true), HUGE_VAL);
    EXPECT_EQ(base::ParseDouble("-inf", '.', true), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(*base::ParseDouble("NaN", '.', true)));
    EXPECT_FALSE(base::ParseDouble("Infinity", '.', true));
}

TEST(ParseInt, RangeAndGrammar) {
    EXPECT_EQ(base::ParseInt("42"), 42);
    EXPECT_EQ(base::ParseInt("-7"), -7);
    EXPECT_EQ(base::ParseInt("+7"), 7);
    EXPECT_EQ(base::ParseInt("2147483647"), 2147483647);
    EXPECT_FALSE(base::ParseInt("2147483648"));
    EXPECT_FALSE(base::ParseInt("1.0"));
    EXPECT_FALSE(base::ParseInt(""));
    EXPECT_FALSE(base::ParseInt("-"));
}

TEST(FormatNumbers, IgnoresTheProcessLocale) {
    // A locale with "," as decimal mark (installed by the setup script) must not
    // leak into file numbers; printf under it would write "0,5".
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "sv_SE.UTF-8"));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    const std::string printfText = probe;
    const std::string g = base::FormatG(0.5, 6);
    const std::string shortest = base::FormatShortest(0.1);
    const auto parsed = base::ParseDouble("0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(printfText, "0,5"); // the locale is really in force
    EXPECT_EQ(g, "0.5");
    EXPECT_EQ(shortest, "0.1");
    EXPECT_EQ(parsed, 0.25);
}

TEST(FormatG, MatchesPrintfG) {
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {200, 6, "200"},
        {0.1, 6, "0.1"},
        {1e9, 6, "1e+09"},
        {123.4567, 6, "123.457"},
        {1.0 / 3.0, 17, "0.33333333333333331"},
        {-0.5, 6, "-0.5"},
        {1e-300, 6, "1e-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::FormatG(c.value, c.precision), c.text);
}

TEST(FloatToStr, GeneralFormWithFifteenDigits) {
    struct Case {
        double value;
        char sep;
        const char* text;
    } cases[] = {
        {0, '.', "0"},
        {1000, '.', "1000"},
        {-1000, '.', "-1000"},
        {1.5, ',', "1,5"},
        {0.1, '.', "0.1"},
        {1.0 / 3.0, '.', "0.333333333333333"},
        {1e38, '.', "1E38"},
        {-1e38, '.', "-1E38"},
        {1e-5, '.', "0.00001"},
        {1.5e-7, '.', "1.5E-7"},
        {123456789012345.0, '.', "123456789012345"},
        {1234567890123456.0, '.', "1.23456789012346E15"},
        {250, '.', "250"},
        {0.1 + 0.2, '.', "0.3"}, // rounded to 15 digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::FloatToStr(c.value, c.sep), c.text) << c.value;
}

} // namespace
