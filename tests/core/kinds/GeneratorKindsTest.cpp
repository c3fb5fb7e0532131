// Looking up generator codes: by number in the core, by their text elsewhere.
#include "core/kinds/GeneratorKinds.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kinds
