// Replays the result-file reader's fuzz seeds (and the inputs the fuzzer
// found, once added there) through the fuzz target's own check.
#include "tests/solver/engine/fuzz/ResultReaderCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(ResultReaderFuzzSeeds, EverySeedKeepsItsLayout) {
    const auto files = fuzzseeds::Files("solver/engine", "result_reader");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzseeds::Bytes(file);
        EXPECT_TRUE(fuzzcheck::ResultReaderKeepsItsLayout(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << file;
    }
}
