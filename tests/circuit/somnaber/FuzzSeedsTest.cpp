// The fuzz target's seeds and the inputs it found, replayed in the ordinary
// build through the same check the target makes.
#include "RunCircuit.h"
#include "tests/circuit/somnaber/fuzz/CircuitCheck.h"
#include "tests/circuit/somnaber/fuzz/FrequencyDataCheck.h"

#include <algorithm>

namespace somnaber::test {
namespace {

// The fixture serves only for Text() and the temporary folder dir_; neither test calls its Run().
class FuzzSeeds : public CircuitRun {};

// Lists the folder without descending into subfolders; a missing folder throws from
// directory_iterator instead of giving an empty list.
std::vector<fs::path> Seeds(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(YRLA_SOURCE_DIR) /
                                                    "tests/circuit/somnaber/fuzz/seeds" / target))
        files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the replay order the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(FuzzSeeds, ComputationFiles) {
    const std::vector<fs::path> files = Seeds("circuit");
    // Without a minimum count, an emptied folder would pass with the loop checking nothing.
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const circuitcheck::Outcome o = circuitcheck::Run(Text(file), dir_);
        // EXPECT, not ASSERT, so one failing seed doesn't keep the later ones from being replayed.
        EXPECT_EQ(o.fault, "");
    }
}

TEST_F(FuzzSeeds, FrequencyDataFiles) {
    const std::vector<fs::path> files = Seeds("frequency_data");
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(frequencydatacheck::Check(Text(file)), "");
    }
}

} // namespace
} // namespace somnaber::test
