// The geometry-file fuzz target's seeds and the inputs it found, replayed in
// the ordinary build through the check the target makes.
#include "platform/base/Files.h"
#include "tests/cable/section/fuzz/GeoCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(GeoFuzzSeeds, EverySeedPasses) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(
             fs::path(YRLA_SOURCE_DIR) / "tests/cable/section/fuzz/seeds/geo_file", ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(file, text, error)) << error;
        EXPECT_EQ(geocheck::Check(text), "");
    }
}

} // namespace
