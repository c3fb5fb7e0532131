/*
 * Holds the number readers and writers to fixed texts and values. The readers refuse by an empty
 * optional or a false return, so the tables carry refused texts beside the taken ones.
 * ReadPlainNumber is measured against ParseDouble, and what the writers give near the top of the
 * double range is fed back to ParseDouble, which makes that reader the reference for both. One
 * test switches the process locale and puts it back before it compares anything.
 */
#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// A mantissa needs a digit on at least one side of the separator, and an exponent needs one after
// its e: "+.5" and "5." read, while ".", "-" and "1e" give nothing.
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
        // Empty equals only empty, so a refused text cannot pass for a zero; two values must be
        // equal with no tolerance.
        EXPECT_EQ(base::ParseDouble(c.text, c.sep), c.value);
    }
}

// The quick reader takes the common forms, gives what ParseDouble gives to
// the bit, and leaves every other text (nothing read) to the slow way; it
// stops at a blank or a tab.
TEST(ReadPlainNumber, TheCommonFormsAsParseDoubleReadsThem) {
    // Whole numbers of 15 digits lie below 2^53 and powers of ten up to 1e22 are exact doubles, so
    // one multiplication or division rounds correctly: 1.234567e-05 is 1234567 divided by 1e11.
    // Past either limit the text is left to ParseDouble, except that a zero is taken with a large
    // exponent too (0e999).
    struct Case {
        const char* text;
        bool read;
    } const cases[] = {
        {"1.234567e-05", true},
        {"-9.999999e+20", true},
        {"0.000000e+00", true},
        {"-0.000000e+00", true},
        {"0.1", true},
        {"5.", true},
        {".5", true},
        {"123456789012345", true},   // 15 figures
        {"1234567890123456", false}, // 16
        {"0.000000000000000000000001", false},
        {"1e22", true},
        {"1e23", false}, // no exact power of ten
        {"1e-22", true},
        {"1e-23", false},
        {"0e999", true},
        {"1e99999", false},
        {"+1", false},
        {"1,5", false},
        {"1e", false},
        {"-", false},
        {".", false},
        {"1.5x", false},
        {"inf", false},
        {"nan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text(c.text);
        const char* p = text.data();
        double v = 0;
        // p is passed by reference: it moves behind the number when one is read and stays at the
        // start when not.
        ASSERT_EQ(base::ReadPlainNumber(p, text.data() + text.size(), v), c.read);
        if (!c.read) {
            EXPECT_EQ(p, text.data());
            continue;
        }
        EXPECT_EQ(p, text.data() + text.size());
        const std::optional<double> slow = base::ParseDouble(text);
        ASSERT_TRUE(slow);
        // -0.0 equals 0.0, so the sign of a zero needs a check of its own.
        EXPECT_EQ(std::signbit(v), std::signbit(*slow));
        EXPECT_EQ(v, *slow);
    }
    const std::string_view fields = "2.5e-3\t7 8";
    const char* p = fields.data();
    double v = 0;
    ASSERT_TRUE(base::ReadPlainNumber(p, fields.data() + fields.size(), v));
    EXPECT_EQ(v, 2.5e-3);
    EXPECT_EQ(*p, '\t');
}

TEST(ParseDouble, NonFiniteOnlyWhenAsked) {
    EXPECT_EQ(base::ParseDouble("Inf", '.', true), HUGE_VAL);
    EXPECT_EQ(base::ParseDouble("-inf", '.', true), -HUGE_VAL);
    // A NaN equals nothing, itself included, so EXPECT_EQ could not confirm it.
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
    // When the locale is not installed, setlocale returns null and changes nothing, so leaving the
    // test here needs no restore.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "sv_SE.UTF-8"));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    const std::string printfText = probe;
    const std::string g = base::FormatG(0.5, 6);
    const std::string shortest = base::FormatShortest(0.1);
    const auto parsed = base::ParseDouble("0.25");
    // Restored before the checks, so that these and later tests run under the old locale. saved is
    // a string of its own because a later setlocale call may overwrite the text the first one
    // returned.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(printfText, "0,5"); // the locale is really in force
    EXPECT_EQ(g, "0.5");
    EXPECT_EQ(shortest, "0.1");
    EXPECT_EQ(parsed, 0.25);
}

// Precision counts significant digits, trailing zeros are dropped, and the exponent form starts
// once the exponent reaches the precision: 1e9 at 6 digits becomes "1e+09", while 200 stays plain.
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

// Unlike in FormatG, the exponent has neither plus sign nor padding, and 1e-5 is still written
// out. A whole number of 15 digits stays plain; with 16, 1234567890123456 is rounded to
// 1.23456789012346E15.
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

// The largest double (1.7976931348623157e308) and its neighbours, written
// with few digits, round toward zero where rounding to the nearest would
// write a number past it that no reader takes.
TEST(Formatting, TheLargestDoubleAndItsNeighboursReadBack) {
    const double max = std::numeric_limits<double>::max();
    // To 5 digits the nearest to the maximum would be 1.7977e+308, which is past it, so
    // 1.7976e+308 is written. To 6 digits the nearest, 1.79769e+308, lies below it and needs no
    // change. 1.79e308 to 2 digits would be 1.8e+308 and becomes 1.7e+308.
    const struct {
        const char* what;
        std::string text, expected;
    } exact[] = {
        {"5 digits", base::FormatG(max, 5), "1.7976e+308"},
        {"1 digit", base::FormatG(max, 1), "1e+308"},
        {"10 digits", base::FormatG(max, 10), "1.797693134e+308"},
        {"16 digits, negative", base::FormatG(-max, 16), "-1.797693134862315e+308"},
        {"6 digits round down anyway", base::FormatG(max, 6), "1.79769e+308"},
        {"17 digits are exact", base::FormatG(max, 17), "1.7976931348623157e+308"},
        {"general form, 5 digits", base::FloatToStrGeneral(max, 5), "1.7976E+308"},
        {"general form, 4 digits", base::FloatToStrGeneral(-max, 4), "-1.797E+308"},
        {"messages' 15 digits", base::FloatToStr(max), "1.79769313486231E308"},
        {"the double below, 5 digits", base::FormatG(std::nextafter(max, 0.0), 5), "1.7976e+308"},
        {"rounding down, untouched", base::FormatG(1.79e308, 3), "1.79e+308"},
        {"1.79e308 to 2 digits", base::FormatG(1.79e308, 2), "1.7e+308"},
    };
    for (const auto& c : exact)
        EXPECT_EQ(c.text, c.expected) << c.what;
    // Every digit count reads back, within one unit of its last digit.
    for (const double v : {max, -max, std::nextafter(max, 0.0), 1.79765e308, 1e308}) {
        for (int digits = 1; digits <= 17; ++digits) {
            for (const std::string& text :
                 {base::FormatG(v, digits), base::FloatToStrGeneral(v, digits)}) {
                const std::optional<double> back = base::ParseDouble(text);
                ASSERT_TRUE(back) << v << " " << digits << ": " << text;
                // One unit of the last digit is at most this bound: for the maximum at 5 digits
                // the unit is 1e304 and the bound about 1.8e304. Cutting toward zero loses less
                // than a unit.
                EXPECT_LE(std::abs(*back - v), std::abs(v) * std::pow(10.0, 1 - digits)) << text;
            }
        }
    }
    // The value is cut only where rounding would pass the range: 1.5 to 1 digit comes back
    // unchanged, although it would round to 2, and infinity stays infinite.
    EXPECT_DOUBLE_EQ(base::WithinRangeWhenRounded(max, 5), 1.7976e308);
    EXPECT_EQ(base::WithinRangeWhenRounded(1.5, 1), 1.5);
    EXPECT_TRUE(std::isinf(base::WithinRangeWhenRounded(INFINITY, 3)));
}

} // namespace
