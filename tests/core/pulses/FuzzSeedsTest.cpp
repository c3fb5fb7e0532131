// The fuzz target's seeds and the inputs it found, replayed in the ordinary
// build through the same check the target makes.
#include "tests/core/pulses/fuzz/PulseDataCheck.h"

#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace pulses {
namespace {

TEST(PulseDataSeeds, EveryDataFileEndsInDataOrAReason) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(YRLA_SOURCE_DIR) /
                                                    "tests/core/pulses/fuzz/seeds/pulse_data"))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(file, text, error)) << error;
        EXPECT_EQ(pulsedatacheck::Check(text), "") << file.filename();
    }
}

} // namespace
} // namespace pulses
