/*
 * Checks that the leading "*" lines of a filter file are read as notes and can be replaced without
 * touching the data. Each write case compares the whole file, so a lost or altered data line is
 * noticed.
 */
#include "analysis/FilterNotes.h"

#include "platform/base/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
    return text;
}

TEST(FilterNotes, ReadWithoutTheMark) {
    TempDir dir;
    ASSERT_EQ(
        base::WriteFileAtomic(dir / "f.trm", "* Filter A\r\n*b\r\n 1.0e+06 2.0e-02\r\n*late\r\n"),
        "");
    // The blank after the mark belongs to the note, the CR does not, and "*late" is no note
    // because it follows a data line.
    EXPECT_EQ(ReadFilterNotes(dir / "f.trm"), (std::vector<std::string>{" Filter A", "b"}));
    EXPECT_TRUE(ReadFilterNotes(dir / "missing.trm").empty());
}

TEST(FilterNotes, WrittenAtTheHeadEveryOtherLineKept) {
    const std::string data = " 1.0e+06 2.0e-02 0.0e+00\n 2.0e+06 3.0e-02 0.0e+00";
    // The data ends without a line feed; writing adds one.
    const struct {
        const char* what;
        std::string before;
        std::vector<std::string> notes;
        std::string after;
    } cases[] = {
        {"a line added",
         "* Filter A\n" + data,
         {" Filter A", "new"},
         "* Filter A\n*new\n" + data + "\n"},
        {"all cleared", "* Filter A\n*b\n" + data, {}, data + "\n"},
        {"notes where there were none", data, {"first"}, "*first\n" + data + "\n"},
        {"notes only", "*a\n*b\n", {"c"}, "*c\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(base::WriteFileAtomic(dir / "f.trm", c.before), "");
        EXPECT_EQ(WriteFilterNotes(dir / "f.trm", c.notes), "");
        EXPECT_EQ(Contents(dir / "f.trm"), c.after);
    }
    // Writing notes must fail on a missing file and not create it.
    EXPECT_NE(WriteFilterNotes(dir / "missing.trm", {"x"}), "");
    EXPECT_FALSE(fs::exists(dir / "missing.trm"));
}

} // namespace
} // namespace analysis::test
