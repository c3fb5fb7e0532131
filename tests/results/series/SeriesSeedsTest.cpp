// Replays the result-series fuzz seeds (and the inputs the fuzzer found, once
// added there) through the fuzz target's own check.
#include "tests/results/series/fuzz/SeriesCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(ResultSeriesFuzzSeeds, EverySeedGivesWholeCurves) {
    const auto files = fuzzseeds::Files("results/series", "result_series");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzseeds::Bytes(file);
        EXPECT_TRUE(fuzzcheck::SeriesCurvesAreWhole(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << file;
    }
}
