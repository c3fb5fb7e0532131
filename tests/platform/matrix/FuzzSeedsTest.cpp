// The MAT-file fuzz target's seeds and found inputs, replayed through the same
// check in the ordinary build.
#include "tests/platform/matrix/fuzz/MatFileCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzSeeds, MatFiles) {
    const auto files = fuzzseeds::Files("platform/matrix", "mat_file");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(matfilecheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

} // namespace
