#include "solver/shell/SolverSettingsStore.h"

#include "platform/base/Files.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class SolverSettingsStore : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { sys::WorkingFolders::UseRoot(dir.path()); }
    void TearDown() override { sys::WorkingFolders::UseRoot({}); }
    std::filesystem::path Ini() const { return dir / "config" / "Quillex" / "Quillex.ini"; }
};

} // namespace

// First start: the section is written with the defaults; the project folder
// is the user's own, not the program's, and is made.
TEST_F(SolverSettingsStore, FirstStartWritesTheDefaults) {
    {
        sys::Registry store(sys::kSolverKey);
        const quill::SolverSettings s = LoadSolverSettings(store);
        EXPECT_EQ(s.FilePrecision, 6);
        EXPECT_TRUE(s.Showsummary);
        EXPECT_FALSE(s.Showtoolbox);
        EXPECT_FALSE(s.ShowKavloMeny);
        EXPECT_EQ(s.WireGridRowCount, 10000);
        EXPECT_EQ(s.Projectfolder.rfind(dir.path().string(), 0), 0u) << s.Projectfolder;
        // There at once: a file box opened in it offers no file name.
        EXPECT_TRUE(std::filesystem::is_directory(s.Projectfolder)) << s.Projectfolder;
        EXPECT_EQ(store.Sync(), "");
    }
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(Ini(), text, error)) << error;
    EXPECT_NE(text.find("WireGridRowCount=10000"), std::string::npos) << text;
}

// Values are read back, clamped to the dialog's ranges; the recent list lives
// in "LastProject" whatever the letter case of its name in the file.
TEST_F(SolverSettingsStore, ValuesRoundTripAndAreClamped) {
    {
        sys::Registry store(sys::kSolverKey);
        quill::SolverSettings s = LoadSolverSettings(store);
        s.FilePrecision = 12;
        s.Showtime = false;
        s.VoltGridRowCount = 300;
        s.RecentProjects[0] = "/p/a b.wip";
        EXPECT_EQ(SaveSolverSettings(store, s), "");
    }
    {
        sys::Registry store(sys::kSolverKey);
        const quill::SolverSettings s = LoadSolverSettings(store);
        EXPECT_EQ(s.FilePrecision, 12);
        EXPECT_FALSE(s.Showtime);
        EXPECT_EQ(s.VoltGridRowCount, 300);
        EXPECT_EQ(s.RecentProjects[0], "/p/a b.wip");
        store.WriteInteger("Settings", "FilePrecision", 99);
        store.WriteInteger("Settings", "WireGridRowCount", 7);
        store.WriteString("Lastproject", "mru2", "/p/c.wip");
        store.Sync();
    }
    sys::Registry store(sys::kSolverKey);
    const quill::SolverSettings s = LoadSolverSettings(store);
    EXPECT_EQ(s.FilePrecision, 18);
    EXPECT_EQ(s.WireGridRowCount, 100);
    EXPECT_EQ(s.RecentProjects[1], "/p/c.wip");
}

// A full disk when the solver opens its store: it runs on the
// defaults, says why when it saves, and the user's file stays as it was.
TEST_F(SolverSettingsStore, FailedWorkingCopyKeepsTheUsersFile) {
    const std::string user = "[Settings]\nFilePrecision=12\nShowtime=0\n[LastProject]\n"
                             "mru1=/p/a.wip\n";
    std::filesystem::create_directories(Ini().parent_path());
    ASSERT_EQ(base::WriteFileAtomic(Ini(), user), "");
    {
        base::FailNthAtomicWrite(1);
        sys::Registry store(sys::kSolverKey);
        base::FailNthAtomicWrite(0);
        quill::SolverSettings s = LoadSolverSettings(store);
        EXPECT_EQ(s.FilePrecision, 6);
        s.RecentProjects[0] = "/p/b.wip";
        const std::string reason = SaveSolverSettings(store, s);
        EXPECT_NE(reason.find(Ini().string()), std::string::npos) << reason;
        EXPECT_NE(reason.find("Input/output error"), std::string::npos) << reason;
    }
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(Ini(), text, error)) << error;
    EXPECT_EQ(text, user);
}
