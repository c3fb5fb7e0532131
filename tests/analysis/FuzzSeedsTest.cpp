// The time data fuzz target's seeds and found inputs, replayed through the
// same check in the ordinary build.
#include "tests/analysis/fuzz/FilterFilesCheck.h"
#include "tests/analysis/fuzz/TimeDataCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzSeeds, TimeDataFiles) {
    const auto files = fuzzseeds::Files("analysis", "time_data");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(timedatacheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

TEST(FuzzSeeds, FilterFiles) {
    const auto files = fuzzseeds::Files("analysis", "filter_files");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(filterfilescheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

} // namespace
