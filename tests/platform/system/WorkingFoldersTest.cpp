/*
 * Checks which folders the program works in and how stored paths with backslashes become paths of
 * this system. The fixture points WorkingFolders at a fresh temporary root, and its tests ask for
 * folders and then inspect the disk. The root comes from UseRoot or from an environment variable,
 * both shared by the whole process, so each test has to leave them cleared. The path conversions
 * at the end compare values only and need no fixture.
 */
#include "platform/system/WorkingFolders.h"
#include "platform/base/Exception.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link would show its own mode and not its target's. The mask keeps the
// sticky and set-id bits, so 01700 is not mistaken for 0700.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class WorkingFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("yrla-folders-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        sys::WorkingFolders::UseRoot(root);
    }
    // The variable is cleared here too, because a failed ASSERT leaves a test before its own
    // unsetenv.
    void TearDown() override {
        ::unsetenv(sys::kRootVariable);
        sys::WorkingFolders::UseRoot({});
        fs::remove_all(root);
    }

    // The Bin folder's refusal message, or "" when it was accepted.
    std::string BinRefusal() {
        try {
            sys::WorkingFolders::BinFolder();
            return {};
        } catch (const base::Exception& e) {
            return e.Message();
        }
    }

    fs::path root;
};

TEST_F(WorkingFoldersTest, CallAndVariablePointEveryFolderAtOneRoot) {
    const fs::path viaCall = root / "call";
    const fs::path viaVariable = root / "variable";
    auto expectAllUnder = [](const fs::path& r) {
        EXPECT_EQ(sys::WorkingFolders::ProgramFolder(), r);
        EXPECT_EQ(sys::WorkingFolders::DataRoot(), r);
        EXPECT_EQ(sys::WorkingFolders::ConfigFolder(), r / "config");
        EXPECT_EQ(sys::WorkingFolders::BinFolder(), r / "Bin");
        EXPECT_TRUE(fs::is_directory(r / "Bin"));
        EXPECT_EQ(sys::Registry().FilePath(), (r / "config" / "YRLA" / "YRLA.ini").string());
    };

    sys::WorkingFolders::UseRoot(viaCall);
    expectAllUnder(viaCall);
    // Qt's own user-scope lookup must land under the same root, not just the path Registry
    // reports.
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "YRLA", "x").fileName(),
              QString::fromStdString((viaCall / "config" / "YRLA" / "x.ini").string()));

    ::setenv(sys::kRootVariable, viaVariable.c_str(), 1);
    expectAllUnder(viaCall); // the call wins

    // An empty root withdraws the call, and the variable, still set, takes over.
    sys::WorkingFolders::UseRoot({});
    expectAllUnder(viaVariable);

    ::unsetenv(sys::kRootVariable);
    // BinFolder is not asked for while no root is set: it creates its folder, which would then lie
    // outside the test's root.
    EXPECT_NE(sys::WorkingFolders::DataRoot(), viaVariable);
    EXPECT_EQ(sys::WorkingFolders::DataRoot().filename(), "YRLA");

    // A relative variable would follow the current folder: it is ignored.
    ::setenv(sys::kRootVariable, "relative/root", 1);
    EXPECT_EQ(sys::WorkingFolders::DataRoot().filename(), "YRLA");
    EXPECT_EQ(sys::WorkingFolders::ConfigFolder().string().find("relative"), std::string::npos);
    ::unsetenv(sys::kRootVariable);
}

TEST_F(WorkingFoldersTest, BinIsCreatedPrivateAndTightened) {
    // Under this umask a plain mkdir with 0777 would give 0755, so 0700 can't come from the
    // caller's umask by luck.
    const mode_t old = ::umask(022);
    const fs::path bin = sys::WorkingFolders::BinFolder();
    ::umask(old);
    EXPECT_EQ(bin, root / "Bin");
    EXPECT_EQ(ModeOf(bin), 0700u);

    std::ofstream(bin / "stsp.pkt") << "kept";
    // 01777 shows that the sticky bit goes too: clearing only the group and other bits would leave
    // 01700.
    for (mode_t loose : {0755, 0777, 0711, 01777}) {
        ASSERT_EQ(::chmod(bin.c_str(), loose), 0);
        EXPECT_EQ(sys::WorkingFolders::BinFolder(), bin);
        EXPECT_EQ(ModeOf(bin), 0700u) << std::oct << loose;
    }
    EXPECT_TRUE(fs::exists(bin / "stsp.pkt"));

    // A missing data root is made on the way.
    sys::WorkingFolders::UseRoot(root / "fresh" / "deep");
    EXPECT_EQ(ModeOf(sys::WorkingFolders::BinFolder()), 0700u);
}

TEST_F(WorkingFoldersTest, BinThatIsNoFolderOfOursIsRefused) {
    const fs::path bin = root / "Bin";
    std::ofstream(bin) << "user data";
    std::string why = BinRefusal();
    EXPECT_NE(why.find(bin.string()), std::string::npos) << why;
    EXPECT_NE(why.find("not a folder"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_regular_file(bin)); // left as it was

    fs::remove(bin);
    fs::create_directory(root / "elsewhere");
    // The link leads to a real folder, so a check that followed links would wrongly accept it.
    fs::create_directory_symlink(root / "elsewhere", bin);
    why = BinRefusal();
    EXPECT_NE(why.find("not a folder"), std::string::npos) << why;

    // The skip leaves the test here, after the checks above have already run.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    fs::remove(bin);
    fs::create_directory(bin);
    ASSERT_EQ(::chown(bin.c_str(), 65534, 65534), 0);
    why = BinRefusal();
    EXPECT_NE(why.find("another user"), std::string::npos) << why;
}

TEST(WindowsPaths, OnlyTheSeparatorChanges) {
    struct Case {
        const char* stored;
        const char* linux;
    };
    // Backslashes change only where the text has no forward slash; one that has any comes back as
    // it was.
    const Case cases[] = {
        {"\\Bin\\stsp.pkt", "/Bin/stsp.pkt"},
        {"C:\\x\\y.par", "C:/x/y.par"},
        {"sub\\file.geo", "sub/file.geo"},
        {"\\Data library\\Radiated emission\\Measured data\\",
         "/Data library/Radiated emission/Measured data/"},
        {"already/linux", "already/linux"},
        {"", ""},
        // A path of this system, where "\\" is part of a name.
        {"/home/back\\slash/bs.pro", "/home/back\\slash/bs.pro"},
        {"back\\slash/bs.pro", "back\\slash/bs.pro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::FromWindowsPath(c.stored), c.linux) << c.stored;
}

TEST(WindowsPaths, SubPathStaysUnderTheFolder) {
    const fs::path folder = "/opt/yrla";
    struct Case {
        const char* sub;
        fs::path expected;
    };
    // Leading separators must go before joining, since "/opt/yrla" / "/YRLA.CHM" would give just
    // "/YRLA.CHM". A trailing one stays after a name, and path comparison tells "EMP/" from "EMP".
    const Case cases[] = {
        {"\\YRLA.CHM", "/opt/yrla/YRLA.CHM"},
        {"\\Data library\\EMP\\", "/opt/yrla/Data library/EMP/"},
        {"\\\\Tools\\Quillex\\", "/opt/yrla/Tools/Quillex/"},
        {"Projects", "/opt/yrla/Projects"},
        {"\\", "/opt/yrla"},
        {"", "/opt/yrla"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::SubPath(folder, c.sub), c.expected) << c.sub;
}

} // namespace
