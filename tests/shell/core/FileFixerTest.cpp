#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "shell/core/FileFixer.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Header, count line, then the groups; shield lines given by the caller.
std::vector<std::string> Block(const std::string& counts, std::vector<std::string> groups) {
    std::vector<std::string> lines = {"Cable", "  Geometridata ", "1 1 1e9 0", counts};
    lines.insert(lines.end(), groups.begin(), groups.end());
    lines.push_back("after");
    return lines;
}

const std::string kOld11 = "0 0 0.004 0.001 0.0002 2.3 2.1 1 5.8e7 1 S1";
const std::string kNew12 = "0 0 0.004 0.001 0.0002 2.3 0 2.1 1 5.8e7 1 S1";

TEST(FileFixer, ShieldLinesFollowTheFirstTwoGroups) {
    // Count line 2 1 3 0: the shields are lines r+6 … r+8 after two H and one V line.
    auto lines = Block("2 1 3 0", {"h1", "h2", "v1", kOld11, kOld11, kNew12});
    EXPECT_EQ(UpdateCrossSectionBlocks(lines), 2);
    EXPECT_EQ(lines[4], "h1");
    EXPECT_EQ(lines[6], "v1");
    EXPECT_EQ(lines[7], kNew12);
    EXPECT_EQ(lines[8], kNew12);
    EXPECT_EQ(lines[9], kNew12);
}

TEST(FileFixer, FieldCountsDecideTheInsertedZero) {
    struct Case {
        std::string line, result;
        int changes;
    } cases[] = {
        {kOld11, kNew12, 1},
        {"0 0 0.004 0.001 0.0002 2.3 2.1 1 5.8e7 2 0.1 30 16 8 S2",
         "0 0 0.004 0.001 0.0002 2.3 0 2.1 1 5.8e7 2 0.1 30 16 8 S2", 1},
        {kNew12, kNew12, 0},
        {"0 0 0.004 0.001 a b c d e f g h i S", "0 0 0.004 0.001 a b c d e f g h i S", 0},
        {"0 0 0.004 0.001 0.0002 2.3 0.5 2.1 1 5.8e7 2 0.1 30 16 8 S2",
         "0 0 0.004 0.001 0.0002 2.3 0.5 2.1 1 5.8e7 2 0.1 30 16 8 S2", 0},
    };
    for (const Case& c : cases) {
        auto lines = Block("0 0 1 0", {c.line});
        EXPECT_EQ(UpdateCrossSectionBlocks(lines), c.changes) << c.line;
        EXPECT_EQ(lines[4], c.result);
    }
}

TEST(FileFixer, AWallNotAboveZeroGetsAThinWall) {
    // Both repairs on one line: the zero inserted, then the wall 0.002 × ri.
    auto lines = Block("0 0 1 0", {"0 0 0.5 0 0.0002 2.3 2.1 1 5.8e7 1 S1"});
    EXPECT_EQ(UpdateCrossSectionBlocks(lines), 2);
    EXPECT_EQ(lines[4], "0 0 0.5 0.001 0.0002 2.3 0 2.1 1 5.8e7 1 S1");
    // A negative wall with a decimal comma.
    lines = Block("0 0 1 0", {"0 0 0,25 -0,1 0.0002 2.3 0 2.1 1 5.8e7 1 S1"});
    EXPECT_EQ(UpdateCrossSectionBlocks(lines), 1);
    EXPECT_EQ(lines[4], "0 0 0,25 0.0005 0.0002 2.3 0 2.1 1 5.8e7 1 S1");
}

TEST(FileFixer, MalformedBlocksAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        Block("2 x 1 0", {}),           // a count that is no integer
        Block("1e2x 0 1 0", {}),        // nor this
        Block("0 0 3 0", {kOld11}),     // cut short
        {"Geometridata", "1 1 1e9 0"},  // no count line
        Block("0 0 1 0", {"0 0 0.004 zz 0.0002 2.3 0 2.1 1 5.8e7 1 S1"}),
    };
    for (auto lines : bad)
        EXPECT_THROW(UpdateCrossSectionBlocks(lines), base::Exception) << lines.back();
}

TEST(FileFixer, FilesAreRewrittenOnlyWhenSomethingChanged) {
    TempDir scratch;
    const fs::path dir = scratch / "filfix";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "old.pro";
    std::string text;
    for (const std::string& line : Block("0 0 1 0", {kOld11}))
        text += line + "\r\n";
    ASSERT_EQ(base::WriteFileAtomic(file, text), "");
    EXPECT_EQ(UpdateProjectFormat(file), "old.pro - 1 ändringar utförda. Filen är nu uppdaterad");
    std::string after, error;
    ASSERT_TRUE(base::ReadFile(file, after, error));
    EXPECT_NE(after.find(kNew12 + "\r\n"), std::string::npos);

    // A second run changes nothing and keeps the file's date.
    const auto stamp = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, stamp);
    EXPECT_EQ(UpdateProjectFormat(file), "old.pro - Filen är redan uppdaterad, inga ändringar utförda");
    EXPECT_EQ(fs::last_write_time(file), stamp);

    EXPECT_EQ(UpdateProjectFormat(dir / "gone.pro"), "");

    // A broken block leaves the file as it was.
    const fs::path broken = dir / "broken.pro";
    const std::string brokenText = "Geometridata\n1 1 1e9 0\n0 0 2 0\n" + kOld11 + "\n";
    ASSERT_EQ(base::WriteFileAtomic(broken, brokenText), "");
    EXPECT_THROW(UpdateProjectFormat(broken), base::Exception);
    ASSERT_TRUE(base::ReadFile(broken, after, error));
    EXPECT_EQ(after, brokenText);
}

} // namespace
