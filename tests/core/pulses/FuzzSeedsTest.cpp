// The fuzz target's seeds and the inputs it found, replayed in the ordinary
// build through the same check the target makes.
#include "tests/core/pulses/fuzz/PulseDataCheck.h"

#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pulses {
namespace {

TEST(PulseDataSeeds, EveryDataFileEndsInDataOrAReason) {
    const auto files = fuzzseeds::Files("core/pulses", "pulse_data");
    ASSERT_GE(files.size(), 8u);
    for (const std::filesystem::path& file : files)
        EXPECT_EQ(pulsedatacheck::Check(fuzzseeds::Bytes(file)), "") << file.filename();
}

} // namespace
} // namespace pulses
