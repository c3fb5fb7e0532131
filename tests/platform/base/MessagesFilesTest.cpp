#include "platform/base/Files.h"
#include "platform/base/MessageTable.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(Messages, TableIsSortedWithoutDuplicates) {
    const auto table = base::MessageTable();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].number, table[i].number) << "after " << table[i - 1].number;
}

TEST(Messages, LookupAndLanguage) {
    EXPECT_EQ(base::LoadStr(0), "Not defined");
    EXPECT_EQ(base::LoadStr(1), "Error !");
    EXPECT_EQ(base::LoadStr(9990), "Invalid floating point value");
    EXPECT_EQ(base::LoadStr(-5), "");
    EXPECT_FALSE(base::HasMessage(-5));

    base::SwedishUI = true;
    EXPECT_EQ(base::Msg(0), "Ej definierad");
    EXPECT_EQ(base::Msg(1), "Error !"); // no Swedish text: the English one
    base::SwedishUI = false;
    EXPECT_EQ(base::Msg(0), "Not defined");
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("yrla-base-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

using AtomicWrite = TempDir;

TEST_F(AtomicWrite, ReplacesContentsAndKeepsMode) {
    const fs::path file = dir / "a.txt";
    ASSERT_EQ(base::WriteFileAtomic(file, "first"), "");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(base::WriteFileAtomic(file, "second\r\n"), "");
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file, text, error));
    EXPECT_EQ(text, "second\r\n");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicWrite, FailureGivesReasonAndLeavesNothing) {
    // A target under a regular file fails for root too.
    const fs::path blocker = dir / "plain";
    std::ofstream(blocker) << "x";
    const std::string reason = base::WriteFileAtomic(blocker / "a.txt", "data");
    EXPECT_FALSE(reason.empty());
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(blocker, text, error));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(base::ReadFile(dir / "missing", text, error));
    EXPECT_FALSE(error.empty());
}

TEST(SplitLines, AcceptsLfAndCrLf) {
    using V = std::vector<std::string>;
    EXPECT_EQ(base::SplitLines(""), V{});
    EXPECT_EQ(base::SplitLines("a"), V{"a"});
    EXPECT_EQ(base::SplitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(base::SplitLines("a\n\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(base::SplitLines("\r\n"), V{""});
}

} // namespace
