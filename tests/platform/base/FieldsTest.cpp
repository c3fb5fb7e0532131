/*
 * Checks how a line of text is cut into fields and how a single field is fetched and turned into a
 * number. Whole lines are cut under different separator and trimming rules, then fields are picked
 * by number, and finally they are read as numbers, where a failure must throw with the exact
 * message. The cases share no state, so their order does not matter.
 */
#include "platform/base/Fields.h"
#include "platform/base/Exception.h"

#include <gtest/gtest.h>

namespace base {
namespace {

using S = FieldRules::Separators;
using T = FieldRules::Trim;
using B = FieldRules::Beyond;

TEST(Fields, EachRuleCutsTheLineItsWay) {
    struct Case {
        const char* what;
        std::string_view line;
        FieldRules rules;
        std::vector<std::string_view> fields;
    };
    // Runs of separators give no empty fields. Trimming reaches each field, not just the line: cut
    // at blanks, "a\t" becomes "a", while the tabs inside "b\t\tc" stay.
    const Case cases[] = {
        {"blanks and tabs", " a\tb  c\t", {}, {"a", "b", "c"}},
        {"empty line", "", {}, {}},
        {"only separators", " \t ", {}, {}},
        {"blanks only: a tab is text", " a\tb  c ", {.separators = S::Blanks}, {"a\tb", "c"}},
        {"blanks only, tabs trimmed",
         "\ta\t b\t\tc \t ",
         {.separators = S::Blanks, .trim = T::BlanksAndTabs},
         {"a", "b\t\tc"}},
        {"control characters trimmed",
         "\r1 \t2\r",
         {.separators = S::Blanks, .trim = T::Controls},
         {"1", "2"}},
        {"whitespace", "J\r1\v2\f3\n4", {.separators = S::Whitespace}, {"J", "1", "2", "3", "4"}},
        {"a carriage return is text between blanks", "a\rb c", {}, {"a\rb", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFields(c.line, c.rules), c.fields) << c.what;
}

TEST(Fields, NumberingBeyondTheLastAndDecimalComma) {
    struct Case {
        std::string_view line;
        int k;
        FieldRules rules;
        std::string field;
    };
    // Fields count from 1. This rule answers a number past the end with the last field, but number
    // 0 and an empty line still give an empty text.
    const FieldRules last{.beyond = B::LastField};
    const Case cases[] = {
        {"a b c", 2, {}, "b"},     {"a b c", 4, {}, ""},
        {"a b c", 4, last, "c"},   {"a b c", 3, last, "c"},
        {"a b c", 1, last, "a"},   {"a b c", 0, {}, ""},
        {"a b c", 0, last, ""},    {"", 2, last, ""},
        {"1,5 2,5", 2, {}, "2,5"}, {"1,5 2,5", 2, {.decimalComma = true}, "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.line, c.k, c.rules), c.field) << c.line << " / " << c.k;
    EXPECT_EQ(BlankSeparatedField(" x\ty ", 2), "y");
    EXPECT_EQ(BlankSeparatedField(" x\ty ", 3), "");
}

TEST(Fields, NumbersOrAClearMessage) {
    EXPECT_EQ(RealField("R 1,5e3", 2, {.decimalComma = true}), 1500.0);
    EXPECT_EQ(IntegerField("J 7 -3", 3), -3);
    struct Case {
        std::string_view line;
        int k;
        bool real;
        std::string message;
    };
    // These calls use the default rules, so a decimal comma is refused. A missing field is quoted
    // as an empty text.
    const Case cases[] = {
        {"R 1,5", 2, true, "'1,5' is not a valid floating point value"},
        {"R", 2, true, "'' is not a valid floating point value"},
        {"J 2.0", 2, false, "'2.0' is not a valid integer value"},
        {"J 99999999999", 2, false, "'99999999999' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        try {
            if (c.real)
                RealField(c.line, c.k);
            else
                IntegerField(c.line, c.k);
            // Reached only when nothing was thrown; without it, a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << c.line << " gave a number";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

} // namespace
} // namespace base
