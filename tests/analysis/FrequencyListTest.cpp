/*
 * Runs one table of typed frequency lists through the cleaner, first in the current locale and
 * then in one with a decimal comma.
 */
#include "analysis/FrequencyList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace analysis::test {
namespace {

struct Case {
    const char* typed;
    const char* list;
    std::vector<std::string> dropped;
};

// Dropped words keep their unit, as in "-5 kHz". 1e400 exceeds a double by itself, 1e300 GHz only
// once multiplied by 1e9.
const Case kCases[] = {
    {"1e3; 2,5e3  1 kHz", "1e3 2.5e3 1000", {}},
    {"2.5MHz", "2500000", {}},
    {"3 GHz\n1k 1.1 kHz 20Hz 5 Hz", "3000000000 1000 1100 20 5", {}},
    {"10-20 abc", "", {"10-20", "abc"}},
    {"-5", "", {"-5"}},
    {"-5 kHz 7", "7", {"-5 kHz"}},
    {"5 MHz, 7", "5000000 7", {}}, // "," before a blank separates
    {"100\n200\t300\n", "100 200 300", {}},
    {"1..5 2++3 . k Hz", "", {"1..5", "2++3", ".", "k", "Hz"}},
    {"250 mHz 1 uHz 2 µHz", "0.25 0.000001 0.000002", {}},
    {"1 E 1e400 1e300 GHz", "1", {"E", "1e400", "1e300 GHz"}},
    {"0 +2", "0 +2", {}},
    {"", "", {}},
};

void ExpectCases() {
    for (const Case& c : kCases) {
        const CleanedFrequencies r = CleanFrequencyList({c.typed});
        EXPECT_EQ(r.List, c.list) << c.typed;
        EXPECT_EQ(r.Dropped, c.dropped) << c.typed;
    }
}

TEST(FrequencyListTest, PrefixedNumbersBecomeTheirValuesOtherWordsAreNamed) {
    ExpectCases();
}

TEST(FrequencyListTest, CommaDecimalLocaleCleansTheSame) {
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "sv_SE.UTF-8") && !std::setlocale(LC_ALL, "sv_SE.utf8"))
        GTEST_SKIP() << "no Swedish locale installed";
    ExpectCases();
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
} // namespace analysis::test
