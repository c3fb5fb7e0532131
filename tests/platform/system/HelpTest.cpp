#include "platform/system/Help.h"
#include "platform/base/Files.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder whose name has blanks and a PATH of one empty temporary
// folder; the test main's script answers (and records) the boxes.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("yrla help " + std::to_string(::getpid()) + " " +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "path");
        sys::WorkingFolders::UseRoot(root);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (root / "path").c_str(), 1);
        oldCwd = fs::current_path();
    }
    void TearDown() override {
        EXPECT_EQ(fs::current_path(), oldCwd);
        ::setenv("PATH", oldPath.c_str(), 1);
        sys::WorkingFolders::UseRoot({});
        fs::remove_all(root);
    }

    void PlaceHelpFile(const std::string& name = "YRLA.CHM") {
        std::ofstream(root / name) << "help";
    }

    // A viewer on PATH that writes its arguments, one a line, to `record`.
    void PlaceViewer(const std::string& name, const std::string& body) {
        const fs::path file = root / "path" / name;
        std::ofstream(file) << body;
        fs::permissions(file, fs::perms::owner_all);
    }
    void PlaceRecordingViewer(const std::string& name) {
        // PATH holds only our folder: the script names its tools in full.
        PlaceViewer(name, "#!/bin/sh\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              record.string() +
                              ".part'\n"
                              "/bin/mv '" +
                              record.string() + ".part' '" + record.string() + "'\n");
    }

    // The recorded arguments, once the detached viewer has put them in place
    // and ended (a viewer still running would keep the next call from
    // starting one).
    std::string RecordedArguments() {
        testsupport::Eventually([&] { return fs::exists(record); });
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(record, text, error)) << "the viewer did not run: " << error;
        EXPECT_TRUE(testsupport::Eventually([] { return !sys::HelpViewerRunning(); }));
        return text;
    }

    std::string HelpPath(const std::string& name = "YRLA.CHM") const {
        return (root / name).string();
    }

    fs::path root;
    fs::path record =
        fs::temp_directory_path() / ("yrla-help-args-" + std::to_string(::getpid()) + ".txt");
    std::string oldPath;
    fs::path oldCwd;
    // The test main's script, fresh for each test.
    forms::Script& script = forms::CurrentScript();
};

TEST_F(HelpTest, MissingFileSaysNoneIsInstalledAndWhereItWouldBe) {
    // Present, but must not be started: started, it would still run below.
    PlaceViewer("xchm", "#!/bin/sh\nexec /bin/sleep 60\n");
    script.ExpectMessage()
        .WithCaption("Warning !")
        .WithIcon(forms::Icon::Warning)
        .WithText(QString::fromStdString("No help file is installed for this program. Help would "
                                         "be looked for in the file \"" +
                                         HelpPath() + "\"."));
    EXPECT_FALSE(sys::ShowHelp(113));

    script.ExpectMessage()
        .WithCaption("Warning !")
        .Containing(QString::fromStdString(HelpPath("QUILLEX.CHM")));
    EXPECT_FALSE(sys::ShowHelp(5, "QUILLEX.CHM"));
    EXPECT_FALSE(sys::HelpViewerRunning());
}

TEST_F(HelpTest, NoViewerSaysWhichWereLookedFor) {
    PlaceHelpFile();
    script.ExpectMessage().WithCaption("Warning !").Containing("xchm").Containing("kchmviewer");
    EXPECT_FALSE(sys::ShowHelp(113));
}

TEST_F(HelpTest, ViewerGetsTheFileAndTheContextItUnderstands) {
    struct Case {
        const char* viewers; // placed on PATH; the first records
        int context;
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"xchm", 113, "YRLA.CHM", "-c\n113\n" + HelpPath() + "\n"},
        {"xchm kchmviewer", 2, "YRLA.CHM", "-c\n2\n" + HelpPath() + "\n"},
        {"xchm", 0, "YRLA.CHM", HelpPath() + "\n"},
        {"kchmviewer", 113, "YRLA.CHM", HelpPath() + "\n"},
        {"xchm", 7, "Quillex help.chm", "-c\n7\n" + HelpPath("Quillex help.chm") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewers) + " " + std::to_string(c.context));
        fs::remove_all(root / "path");
        fs::create_directories(root / "path");
        fs::remove(record);
        PlaceHelpFile(c.file);
        const std::string viewers = c.viewers;
        const std::string first = viewers.substr(0, viewers.find(' '));
        PlaceRecordingViewer(first);
        if (first != viewers)
            PlaceViewer(viewers.substr(first.size() + 1), "#!/bin/sh\nexit 0\n");
        EXPECT_TRUE(sys::ShowHelp(c.context, c.file));
        EXPECT_EQ(RecordedArguments(), c.expected);
    }
    EXPECT_TRUE(script.Log().empty());
    fs::remove(record);
}

// A viewer that has ended but that nothing has reaped yet (an init reaps its
// orphans late, or never) runs no more: the next help call opens it again.
// This process, the viewer's reaper here, keeps it unreaped meanwhile.
TEST_F(HelpTest, AnEndedViewerNotYetReapedRunsNoMore) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    PlaceHelpFile();
    PlaceRecordingViewer("xchm");
    EXPECT_TRUE(sys::ShowHelp(113));
    // Until the viewer has ended; it stays as it is, ended and unreaped.
    siginfo_t ended{};
    ASSERT_EQ(::waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(sys::HelpViewerRunning());
    ::waitpid(ended.si_pid, nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    fs::remove(record);
}

TEST_F(HelpTest, ViewerThatCannotStartIsTold) {
    PlaceHelpFile();
    PlaceViewer("xchm", "#!/nonexistent/interpreter\n");
    script.ExpectMessage().WithCaption("Warning !").Containing("could not be started");
    EXPECT_FALSE(sys::ShowHelp(113));
}

} // namespace
