/*
 * Replays each stored seed through currentcheck::Check, where an empty string is a pass; finding
 * no seeds fails too.
 */
#include "tests/shell/extractmomdata/fuzz/CurrentFileCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(ExtractmomdataFuzzSeeds, EverySeedPassesItsCheck) {
    const auto files = fuzzseeds::Files("shell/extractmomdata", "current_file");
    EXPECT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(currentcheck::Check(fuzzseeds::Bytes(file)), "") << file;
}
