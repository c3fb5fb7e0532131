// Replays the post-processing readers' fuzz seeds (and the inputs the fuzzer
// found, once added there) through the fuzz target's own check.
#include "tests/solver/postfield/fuzz/PostFieldFilesCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(PostFieldFuzzSeeds, EverySeedFits) {
    const auto files = fuzzseeds::Files("solver/postfield", "postfield_files");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(fuzzcheck::PostFieldFilesFit(fuzzseeds::Bytes(file)), "") << file;
}
