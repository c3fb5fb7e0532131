// The fuzz target's seeds and the inputs it found, replayed in the ordinary
// build through the same check the target makes.
#include "RunCircuit.h"
#include "tests/circuit/somnaber/fuzz/CircuitCheck.h"

#include <algorithm>

namespace somnaber::test {
namespace {

class FuzzSeeds : public CircuitRun {};

TEST_F(FuzzSeeds, ComputationFiles) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(YRLA_SOURCE_DIR) /
                                                    "tests/circuit/somnaber/fuzz/seeds/circuit"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const circuitcheck::Outcome o = circuitcheck::Run(Text(file), dir_);
        EXPECT_EQ(o.fault, "");
    }
}

} // namespace
} // namespace somnaber::test
