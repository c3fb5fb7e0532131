// The sound part of a settings file: the fuzz target's seeds and found inputs
// replayed through its check (the store's own tests show the damage kinds).
#include "tests/platform/base/fuzz/SettingsTextCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsText, FuzzSeedsPassTheirCheck) {
    const auto files = fuzzseeds::Files("platform/base", "settings_text");
    EXPECT_GE(files.size(), 5u);
    for (const auto& file : files)
        EXPECT_EQ(settingstextcheck::Check(fuzzseeds::Bytes(file)), "") << file;
}

} // namespace
