// Looking up generator codes: by number in the core, by their text elsewhere.
#include "core/kinds/GeneratorKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kinds {
namespace {

TEST(GeneratorKinds, EveryCodeOnceInOrder) {
    int expected = 0;
    for (const GeneratorKind& g : Generators()) {
        EXPECT_EQ(g.code, expected++);
        EXPECT_EQ(FindGenerator(double(g.code)), &g);
        EXPECT_EQ(FindGenerator(std::to_string(g.code)), &g);
        EXPECT_FALSE(g.description.empty()) << g.code;
    }
    EXPECT_EQ(expected, 17);
}

TEST(GeneratorKinds, OnlyWholeCodesAndTheirExactText) {
    for (const double code : {-1.0, 17.0, 1.5, 0.5}) {
        EXPECT_EQ(FindGenerator(code), nullptr) << code;
    }
    for (const char* text : {"", "01", "+1", "1.0", " 1", "17", "-0"}) {
        EXPECT_EQ(FindGenerator(std::string_view(text)), nullptr) << text;
    }
    EXPECT_EQ(FindGenerator(-0.0)->code, 0);
}

TEST(GeneratorKinds, PulsesCarryTheirDelayAndRepetition) {
    // The pulse codes 0-7 start after a delay and may repeat; the others do neither.
    for (const GeneratorKind& g : Generators()) {
        const bool pulse = g.code <= 7;
        EXPECT_EQ(g.delayField > 7, pulse) << g.code;
        EXPECT_EQ(g.repetitionField == 12, pulse) << g.code;
    }
}

TEST(GeneratorKinds, FileRowsMeetThePanelsChecksExceptTheDelay) {
    // {code, amplitude, p2 … p6}: the message number of the first refusal.
    const struct {
        std::vector<double> row;
        int message;
    } cases[] = {
        {{0, 1, 1e-4, 2e-4, 1e-4, 0, 1000}, 0},
        {{0, 1, -1e-4, 2e-4, 1e-4, 0, 1000}, 692},
        {{0, 1, 1e-4, NAN, 1e-4, 0, 1000}, 693},
        {{0, 1, 0, 0, 0, 0, 0}, 695},
        // A negative delay is a repeated pulse's remainder in its period.
        {{0, 1, 1e-4, 2e-4, 1e-4, -5e-4, 1000}, 0},
        {{1, 1, 1e-6, 5e-5, -1e-3, 0, 1000}, 0},
        {{5, 1, 1e-6, -1e-3, 0, 0, 1000}, 0},
        {{7, 1, -1e-3, 0, 0, 0, 1000}, 0},
        {{8, 1, -1e-3, 0, 0, 0, 0}, 0},
        {{9, 1, 1e6, -1e-3, 0, 0, 0}, 0},
        // Nor a frequency: a damped cosine of negative frequency still runs.
        {{4, 1, -1e6, 5, 0, 0, 0}, 0},
        {{14, 1, 2e6, 1e6, 0, 0, 0}, 0},
        {{1, 1, 0, 5e-5, 0, 0, 0}, 248},
        {{2, 1, 1e-6, 1e-6, 0, 0, 0}, 250},
        {{4, 1, 1e6, 0, 0, 0, 0}, 267},
        {{6, 1, 0, 0, 0, 0, 0}, 728},
        {{7, 1, 0, 0, 0, 0, -1}, 725},
        // The time-function file's repetition, which its panel does not check.
        {{15, 1, 0, 0, 0, 1, -1000}, 725},
        {{15, 1, 0, 0, 0, 1, 1000}, 0},
        // No amplitude: the generator never acts, whatever its times.
        {{0, 0, -1, -1, -1, 0, -1}, 0},
        {{13, 2, 0, 0, 0, 0, 0}, 0},
        {{99, 1, -1, -1, -1, -1, -1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileRowFault(c.row), c.message) << c.row[0] << " " << c.row[2];
}

TEST(GeneratorKinds, RepeatedPulsesStartAtTheirDelaysRemainder) {
    const GeneratorKind& trapezoid = *FindGenerator(0.0);
    const GeneratorKind& dirac = *FindGenerator(7.0);
    const std::vector<double> single = {0, 1, 1e-4, 2e-4, 1e-4, -5e-4, 0};
    EXPECT_EQ(StartDelay(trapezoid, single), -5e-4);
    for (const double td : {-5e-4, 5e-4, 3.5e-3, -2.5e-3}) {
        const std::vector<double> repeated = {0, 1, 1e-4, 2e-4, 1e-4, td, 1000};
        EXPECT_NEAR(StartDelay(trapezoid, repeated), 5e-4, 1e-15) << td;
    }
    EXPECT_NEAR(StartDelay(dirac, std::vector<double>{7, 1, -0.25, 0, 0, 0, 1}), 0.75, 1e-15);
    EXPECT_EQ(DelayInPeriod(-1e-20, 1), 0);
    EXPECT_EQ(DelayInPeriod(2, 1), 0);
    EXPECT_EQ(DelayInPeriod(0.25, 1), 0.25);
}

} // namespace
} // namespace kinds
