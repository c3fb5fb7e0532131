// Replays the result-file reader's fuzz seeds (and the inputs the fuzzer
// found, once added there) through the fuzz target's own check.
#include "tests/solver/engine/fuzz/ResultReaderCheck.h"
#include "tests/support/ReplayFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

TEST(ResultReaderFuzzSeeds, EverySeedKeepsItsLayout) {
    const auto files = testsupport::FilesIn(std::filesystem::path(YRLA_SOURCE_DIR) /
                                            "tests/solver/engine/fuzz/seeds/result_reader");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(fuzzcheck::ResultReaderKeepsItsLayout(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << file;
    }
}
