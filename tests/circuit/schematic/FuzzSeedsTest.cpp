// The ".ckt" fuzz target's seeds and the inputs it found, replayed in the
// ordinary build through the same check.
#include "tests/support/FuzzSeeds.h"
#include "tests/circuit/schematic/fuzz/CircuitFileCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(CktFuzzSeeds, Replay) {
    const auto files = fuzzseeds::Files("circuit/schematic", "ckt");
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files)
        EXPECT_EQ(cktcheck::Check(fuzzseeds::Bytes(file)), "") << file;
}

} // namespace
