// The fuzz targets' seeds and the inputs they found, replayed in the ordinary
// build through the same checks the targets make.
#include "RunFixture.h"
#include "tests/core/yrlapro/fuzz/FdatFileCheck.h"
#include "tests/core/yrlapro/fuzz/GeometryCheck.h"
#include "tests/core/yrlapro/fuzz/LCFileCheck.h"
#include "tests/core/yrlapro/fuzz/NetlistCheck.h"
#include "tests/core/yrlapro/fuzz/TowerCheck.h"
#include "tests/core/yrlapro/fuzz/TransferImpedanceCheck.h"

#include <algorithm>

namespace yrlapro::test {
namespace {

// A directory that can't be opened sets ec and leaves the loop nothing to visit, so the result is
// empty rather than an exception. Callers must therefore assert a minimum count, or a wrong path
// would pass with nothing checked. Subdirectories are not searched.
std::vector<fs::path> Seeds(const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(
             fs::path(YRLA_SOURCE_DIR) / "tests/core/yrlapro/fuzz/seeds" / target, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting keeps the replay order the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// A failed read is recorded with EXPECT because ASSERT needs a void function, so the caller's
// check still runs on whatever text holds.
std::string Bytes(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
    return text;
}

class FuzzSeedsTest : public RunFixture {};

TEST_F(FuzzSeedsTest, ComputationFiles) {
    const auto files = Seeds("netlist");
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // This check also takes the fixture's directory and returns a result whose fault text is
        // empty on success; the other checks return that text directly.
        EXPECT_EQ(netlistcheck::Run(Bytes(file), dir_).fault, "");
    }
}

TEST_F(FuzzSeedsTest, CableGeometryRows) {
    const auto files = Seeds("cable_geometry");
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(geometrycheck::Check(Bytes(file)), "");
    }
}

TEST_F(FuzzSeedsTest, LCFiles) {
    const auto files = Seeds("lc_file");
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(lcfilecheck::Check(Bytes(file)), "");
    }
}

TEST_F(FuzzSeedsTest, FrequencyDataFiles) {
    const auto files = Seeds("fdat_file");
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // EXPECT lets the loop go on after a bad seed, so one run reports each failing file.
        EXPECT_EQ(fdatfilecheck::Check(Bytes(file)), "");
    }
}

TEST_F(FuzzSeedsTest, TransferImpedanceFiles) {
    const auto files = Seeds("transfer_impedance");
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(transferimpedancecheck::Check(Bytes(file)), "");
    }
}

TEST_F(FuzzSeedsTest, TowerFiles) {
    const auto files = Seeds("tower");
    // ASSERT ends the test here when seeds are missing; with 2 files, for example, none is
    // replayed.
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(towercheck::Check(Bytes(file)), "");
    }
}

} // namespace
} // namespace yrlapro::test
