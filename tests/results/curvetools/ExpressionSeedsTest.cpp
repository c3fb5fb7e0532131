// Replays the expression fuzz seeds (and the inputs the fuzzer found, once
// added there) through the fuzz target's own check.
#include "tests/results/curvetools/fuzz/ExpressionCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(CurveExpressionFuzzSeeds, EverySeedGivesAWholeCurveOrARefusal) {
    const auto files = fuzzseeds::Files("results/curvetools", "curve_expression");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzseeds::Bytes(file);
        EXPECT_TRUE(fuzzcheck::ExpressionGivesWholeCurve(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << file;
    }
}
