// The fuzz target's seeds and the inputs it found, replayed in the ordinary
// build through the same check the target makes.
#include "tests/circuit/spice/fuzz/Convert2spiceCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

TEST(Convert2spiceFuzzSeeds, EveryCircuitFileGivesADeckOrAMessage) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(YRLA_SOURCE_DIR) /
                                                    "tests/circuit/spice/fuzz/seeds/convert2spice"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(file, text, error)) << error;
        EXPECT_EQ(convert2spicecheck::Check(text), "");
    }
}

} // namespace
