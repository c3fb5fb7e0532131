// The fuzz target's seeds and the inputs it found, replayed in the ordinary build.
#include "tests/environment/fuzz/FradCheck.h"
#include "tests/support/ReplayFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::FilesIn;

// Binary mode keeps CR LF and other bytes as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Replay, SeedsAreReadAndComputed) {
    const fs::path seeds = fs::path(YRLA_SOURCE_DIR) / "tests/environment/fuzz/seeds/frad";
    const auto files = FilesIn(seeds);
    // Without a minimum count, an empty seed folder would let the loop pass with nothing tested.
    ASSERT_GE(files.size(), 7u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(fradcheck::Check(bytes), "");
        // Each seed is a valid file of its kind, so the fuzzer starts inside the readers.
        const std::string ext = file.extension().string();
        // The extension picks the reader. A definition is parsed and computed in full, while an
        // environment file goes through its own parser only.
        if (ext == ".xxx") {
            EXPECT_NO_THROW(yrlarad::Compute(
                yrlarad::ParseDefinition(bytes, "frad.xxx", "/", fradcheck::Environment)));
        } else {
            // The same Environment function that serves the definition parser must also accept a
            // path with this seed's extension, here as x.sre or x.rad.
            EXPECT_NO_THROW(fradcheck::Environment(fs::path("x") += ext));
            if (ext == ".sre") {
                EXPECT_NO_THROW(yrlarad::ParseTransmitter(bytes, "x"));
            } else if (ext == ".rad") {
                EXPECT_NO_THROW(yrlarad::ParseRadar(bytes, "x"));
            } else if (ext == ".ref") {
                EXPECT_NO_THROW(yrlarad::ParseEmission(bytes, "x", 1));
            } else {
                // Any extension not named above is read as a background file.
                EXPECT_NO_THROW(yrlarad::ParseBackground(bytes, "x"));
            }
        }
    }
}

TEST(Replay, FoundInputs) {
    for (const fs::path& file : FilesIn(YRLA_TEST_DATA_DIR)) {
        SCOPED_TRACE(file.filename().string());
        // Unlike the seeds, these inputs need not be valid; only the check has to come back empty.
        EXPECT_EQ(fradcheck::Check(ReadBytes(file)), "");
    }
}

} // namespace
