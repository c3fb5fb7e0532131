// Start-up: the splash and its gauge on a fake clock, the minimum wait, the
// order of the last steps; then the first activation's choice of the project.
#include "ShellFixture.h"

#include "common/BrowseFolder.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "shell/AboutBox.h"
#include "shell/CompInProgress.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/Notes.h"
#include "shell/SetPaths.h"
#include "shell/SetStartUpValues.h"
#include "shell/StartUp.h"
#include "shell/Welcome.h"
#include "tests/support/Eventually.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {

// The forms start-up made, deleted again so the next test starts clean.
void DeleteStartUpForms() {
    delete MainForm;
    MainForm = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    delete Welcome;
    Welcome = nullptr;
    delete CompInProgress;
    CompInProgress = nullptr;
    delete Notes;
    Notes = nullptr;
    delete ListFiles;
    ListFiles = nullptr;
    delete SetStartUpValues;
    SetStartUpValues = nullptr;
    delete ListFEZonPort;
    ListFEZonPort = nullptr;
    delete SetPaths;
    SetPaths = nullptr;
    delete ManageDefaultFiles;
    ManageDefaultFiles = nullptr;
    delete BrowseFolder;
    BrowseFolder = nullptr;
}

struct ClockCase {
    int elapsedMs; // the clock at the wait, from the splash's show
    int wait;      // expected final wait, 0 for none
};

class SplashClock : public ShellTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    void TearDown() override {
        DeleteStartUpForms();
        ShellTest::TearDown();
    }
};

} // namespace

TEST_P(SplashClock, GaugeFillsThenTheRestOfThreeSecondsIsWaited) {
    StartingUp = true;
    AddShellForms();
    const int forms = int(StartUpForms().size());
    const QDateTime t0 = QDateTime::currentDateTime();
    bool shown = false;
    StartUpEnvironment env;
    env.Now = [&] { return shown ? t0.addMSecs(GetParam().elapsedMs) : (shown = true, t0); };
    std::vector<int> sleeps;
    int maximum = -1, value = -1;
    bool gaugeHidden = false;
    env.Sleep = [&](int ms) {
        sleeps.push_back(ms);
        maximum = Splash->Gauge->maximum();
        value = Splash->Gauge->value();
        gaugeHidden = Splash->Gauge->isHidden();
    };
    bool startingAtLoop = true, mainShown = false, splashGone = false;
    env.RunLoop = [&] {
        startingAtLoop = StartingUp;
        mainShown = MainForm && MainForm->isVisible();
        splashGone = Splash == nullptr;
        return 0;
    };
    EXPECT_EQ(RunStartUp(env), 0);
    EXPECT_EQ(maximum, forms + 1);
    const int steps = int(std::count(sleeps.begin(), sleeps.end(), 10));
    if (GetParam().wait) {
        ASSERT_EQ(int(sleeps.size()), forms + 2);
        EXPECT_EQ(sleeps.back(), GetParam().wait);
        EXPECT_TRUE(gaugeHidden);
        EXPECT_EQ(value, forms + 1);
    } else {
        EXPECT_EQ(int(sleeps.size()), forms + 1);
    }
    EXPECT_GE(steps, forms + 1);
    EXPECT_FALSE(startingAtLoop);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(splashGone);
    EXPECT_TRUE(FirstActivationPending); // runs inside the loop
}

INSTANTIATE_TEST_SUITE_P(Clock, SplashClock,
                         ::testing::Values(ClockCase{1234, 1766}, ClockCase{0, 3000},
                                           ClockCase{-5000, 3000}, ClockCase{3000, 0},
                                           ClockCase{4500, 0}));

TEST_F(ShellTest, FormTableHoldsTheMainWindowFirstAndKeepsCreationOrder) {
    AddShellForms();
    AddStartUpForms({{14, "TOKRightDlgStandIn", [] { return nullptr; }}});
    const auto forms = StartUpForms();
    ASSERT_FALSE(forms.empty());
    EXPECT_STREQ(forms.front().Name, "TMainForm");
    for (size_t i = 1; i < forms.size(); ++i)
        EXPECT_LT(forms[i - 1].Order, forms[i].Order);
    AddShellForms(); // adding twice adds nothing
    EXPECT_EQ(StartUpForms().size(), forms.size());
}

// ---- the first activation

TEST_F(ShellTest, RecoveryCopyIsReadFirstWithItsWarning) {
    const std::string arg = WriteProject("arg.pro", 3);
    {
        Project p;
        p.ZoneList.push_back(zon(p, 0, 10, 300, 300, 200, -1));
        p.ZoneList.push_back(zon(p, 1, 60, 80, 200, 80, 0));
        fs::create_directories(root / "Bin");
        ASSERT_TRUE(p.WriteProjectFile(root / "Bin" / "backup.pro").ok());
    }
    auto& f = Make();
    f.CommandLine = {"yrla", QString::fromStdString(arg)};
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(330));
    f.FormActivate();
    const std::string backup = (root / "Bin" / "backup.pro").string();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.Model.CurrentProjectFile, backup);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + backup);
    // A second activation does nothing again.
    f.FormActivate();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
}

TEST_F(ShellTest, UndoCopyOfAnEndedRunIsKeptAndRecovered) {
    fs::create_directories(root / "Bin");
    {
        Project p;
        for (int i = 0; i < 4; ++i)
            p.ZoneList.push_back(zon(p, i, 10 + 60 * i, 50, 300, 50, i ? 0 : -1));
        ASSERT_TRUE(p.WriteProjectFile(root / "Bin" / "undo.~1").ok());
    }
    auto& f = Make();
    EXPECT_TRUE(fs::exists(root / "Bin" / "undo.~1"));
    f.CommandLine = {"yrla"};
    Script().ExpectMessage().WithText(Msg(330));
    f.FormActivate();
    EXPECT_EQ(f.Model.ZoneList.size(), 4u);
}

TEST_F(ShellTest, ArgumentInCapitalsIsReadUnderItsOwnName) {
    const std::string arg = WriteProject("CAPS.PRO", 2);
    auto& f = Make();
    f.CommandLine = {"yrla", QString::fromStdString(arg)};
    f.FormActivate();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.Model.CurrentProjectFile, arg);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + arg);
}

TEST_F(ShellTest, FailedStartReadsGiveANewProject) {
    const std::string bad = Path("bad.pro");
    std::ofstream(bad) << "garbage";
    auto& f = Make();
    f.CommandLine = {"yrla", QString::fromStdString(bad)};
    Script().ExpectMessage().WithCaption(Msg(1));
    f.FormActivate();
    ASSERT_EQ(f.Model.ZoneList.size(), 1u);
    EXPECT_EQ(f.Model.ZoneList[0].Name, Msg(13));

    // A recovery copy that cannot be read: the same.
    form.reset();
    FirstActivationPending = true;
    std::ofstream((root / "Bin" / "backup.pro").string()) << "garbage";
    auto& g = Make();
    g.CommandLine = {"yrla"};
    Script().ExpectMessage().WithText(Msg(330));
    Script().ExpectMessage().WithCaption(Msg(1));
    // The first window's last undo copy is what reads, and the box says so.
    Script().ExpectMessage().WithCaption(Msg(2)).Containing(Msg(961) +
                                                            (root / "Bin" / "undo.~1").string());
    g.FormActivate();
    EXPECT_EQ(g.Model.ZoneList.size(), 1u);
}

// A recovery copy that cannot be read after a kill: the newest undo copy
// that can is recovered instead, before anything overwrites it.
TEST_F(ShellTest, AnUnreadableRecoveryCopyGivesTheNewestUndoCopyThatReads) {
    struct Case {
        const char* what;
        bool undo1Readable;
        size_t zones; // of the project recovered
    } const cases[] = {{"undo.~1", true, 4}, {"undo.~2", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        FirstActivationPending = true;
        const fs::path bin = root / "Bin";
        fs::create_directories(bin);
        const auto now = fs::file_time_type::clock::now();
        const auto write = [&](const char* name, int zones, int age) {
            if (zones) {
                Project p;
                for (int i = 0; i < zones; ++i)
                    p.ZoneList.push_back(zon(p, i, 10 + 60 * i, 50, 300, 50, i ? 0 : -1));
                ASSERT_TRUE(p.WriteProjectFile(bin / name).ok());
            } else {
                std::ofstream((bin / name).string()) << "garbage";
            }
            fs::last_write_time(bin / name, now - std::chrono::seconds(age));
        };
        write("undo.~2", 2, 30);
        write("undo.~1", c.undo1Readable ? 4 : 0, 20);
        write("backup.pro", 0, 10); // the newest
        std::string recovered, why;
        ASSERT_TRUE(base::ReadFile(bin / c.what, recovered, why));
        auto& f = Make();
        f.CommandLine = {"yrla"};
        Script().ExpectMessage().WithText(Msg(330));
        Script().ExpectMessage().WithCaption(Msg(1)).Containing((bin / "backup.pro").string());
        if (!c.undo1Readable)
            Script().ExpectMessage().WithCaption(Msg(1)).Containing((bin / "undo.~1").string());
        // Which copy was opened, since the newest work is not in it, and when
        // it was written (20 or 30 s before the start); while the box shows,
        // the copy is as it was.
        const std::string written = QFileInfo(QString::fromStdString((bin / c.what).string()))
                                        .lastModified()
                                        .toString("yyyy-MM-dd hh:mm:ss")
                                        .toStdString();
        Script()
            .ExpectMessage()
            .WithCaption(Msg(2))
            .Containing(Msg(961) + (bin / c.what).string() + " (" + written + ")")
            .WhileShown([&] {
                std::string now;
                EXPECT_TRUE(base::ReadFile(bin / c.what, now, why));
                EXPECT_EQ(now, recovered);
            });
        f.FormActivate();
        EXPECT_EQ(Script().Pending(), 0);
        EXPECT_EQ(f.Model.ZoneList.size(), c.zones);
        // It is the recovery copy now, which closing asks to save elsewhere.
        EXPECT_EQ(f.Model.CurrentProjectFile, (bin / "backup.pro").string());
        std::string kept;
        ASSERT_TRUE(base::ReadFile(bin / "backup.pro", kept, why));
        EXPECT_EQ(kept, recovered);
        Project again;
        ASSERT_TRUE(again.ReadProjectFile(bin / "undo.~1").ok());
        EXPECT_EQ(again.ZoneList.size(), c.zones);
    }
}

// The user's settings file under the test's root, holding `text`.
fs::path PutSettings(const fs::path& root, const std::string& text) {
    const fs::path ini = root / "config" / "YRLA" / "YRLA.ini";
    fs::create_directories(ini.parent_path());
    EXPECT_EQ(base::WriteFileAtomic(ini, text), "");
    return ini;
}

// Settings that cannot be opened at start (a full disk): the
// program runs on its defaults, says so when its window first shows, and its
// save on closing leaves the user's file as it was.
TEST_F(ShellTest, SettingsThatCannotBeOpenedAreToldAndNeverReplaced) {
    const std::string user = "[Settings]\nShowGrid=0\nGridSize=25\n";
    const fs::path ini = PutSettings(root, user);
    base::FailNthAtomicWrite(1); // the settings' working copy
    auto& f = Make();
    base::FailNthAtomicWrite(0);
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    // The message names the folder the working copy is written in.
    const std::string unopened = Msg(972) + ini.string() +
                                 ": its working copy couldn't be written in its folder " +
                                 ini.parent_path().string() + ": Input/output error";
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(unopened);
    f.FormActivate();
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(
        "The settings file \"" + ini.string() + "\" could not be written" +
        unopened.substr(unopened.find(": its working copy")));
    f.FormClose();
    EXPECT_EQ(savefaults::Bytes(ini), user);
}

// A disk that fills while the program runs: the settings of its exit could
// not be written, which its box says (not that they could not be opened).
TEST_F(ShellTest, SettingsThatCannotBeWrittenAtExitSaySo) {
    const std::string user = "[Settings]\nShowGrid=0\nGridSize=25\n";
    const fs::path ini = PutSettings(root, user);
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    f.FormActivate();
    f.GridSize = 30;
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(
        "The settings file \"" + ini.string() +
        "\" could not be written: its working copy couldn't be written in its folder " +
        ini.parent_path().string() + ": Input/output error");
    base::FailNthAtomicWrite(1); // the working copy of the exit's settings
    f.FormClose();
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(savefaults::Bytes(ini), user);
}

// A settings file that cannot be parsed: its copy is kept and the program,
// on what it could read and the defaults, says so once, naming the copy.
TEST_F(ShellTest, ADamagedSettingsFileIsToldOnceNamingItsKeptCopy) {
    const fs::path ini = root / "config" / "YRLA" / "YRLA.ini";
    fs::create_directories(ini.parent_path());
    const std::string damaged = "[Settings\nGridSize=25\n\x01\xff\xfe\n";
    ASSERT_EQ(base::WriteFileAtomic(ini, damaged), "");
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    const std::string kept = ini.string() + ".damaged";
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(987) + kept);
    f.FormActivate();
    EXPECT_EQ(savefaults::Bytes(kept), damaged);
    // Said once: the next window of the run says nothing.
    form.reset();
    fs::remove_all(root / "Bin"); // as an orderly close leaves it
    FirstActivationPending = true;
    auto& g = Make();
    g.CommandLine = {"yrla"};
    g.ShowWelcome = false;
    g.FormActivate();
}

// "Exit" on the welcome window closes the main window from inside the
// welcome window's modal loop; the program must end there, or it would keep
// running without a window and hold its one-copy lock.
TEST_F(ShellTest, WelcomeExitEndsTheProgram) {
    auto& f = Make();
    f.CommandLine = {"yrla"};
    Script().ExpectForm("Welcome", [](forms::Form& w) {
        testsupport::UserClick(forms::Find<QToolButton>(w, "SpeedButton6"));
    });
    QTimer::singleShot(0, &f, [&f] { f.show(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(int(testsupport::kPatience.count())); // a guard: the loop ends long before
    EXPECT_EQ(QApplication::exec(), 0) << "the program went on after Exit";
    EXPECT_TRUE(f.Closing);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(Welcome->isVisible());
    delete Welcome;
    Welcome = nullptr;
}

TEST_F(ShellTest, WithoutWelcomeANewProjectStartsWithoutAnyWindow) {
    auto& f = Make();
    f.CommandLine = {"yrla", "notes.txt"};
    f.ShowWelcome = false;
    f.FormActivate();
    EXPECT_EQ(f.Model.ZoneList.size(), 1u);
    EXPECT_TRUE(Script().Log().empty());
    EXPECT_TRUE(f.isMaximized() || (f.windowState() & Qt::WindowMaximized));
}

TEST_F(ShellTest, WelcomeEntriesEndInAProject) {
    struct Case {
        const char* what;
        std::function<void(forms::Form&)> work;
        bool openDialog;
    };
    const Case cases[] = {
        {"Esc", [](forms::Form& w) { forms::PressKey(w, Qt::Key_Escape); }, false},
        {"open cancelled", [](forms::Form& w) { forms::Click(w, "SpeedButton2"); }, true},
        {"last project, none", [](forms::Form& w) { forms::Click(w, "SpeedButton1"); }, true},
        {"new", [](forms::Form& w) { forms::Click(w, "SpeedButton3"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        fs::remove_all(root / "Bin"); // as an orderly close leaves it
        delete Welcome;
        Welcome = nullptr;
        FirstActivationPending = true;
        auto& f = Make();
        f.CommandLine = {"yrla"};
        Script().ExpectForm("Welcome", c.work);
        if (c.openDialog)
            Script().ExpectOpenFile().Cancel();
        f.FormActivate();
        ASSERT_EQ(f.Model.ZoneList.size(), 1u);
        EXPECT_EQ(f.Model.ZoneList[0].Name, Msg(13));
    }
    delete Welcome;
    Welcome = nullptr;
}

TEST_F(ShellTest, WelcomeOpensTheLastProjectAndCanSwitchItselfOff) {
    const std::string last = WriteProject("last.pro", 2);
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.RecentFiles = {last, "", "", "", ""};
    Script().ExpectForm("Welcome", [](forms::Form& w) {
        forms::Click(w, "notshow");
        forms::Click(w, "SpeedButton1");
    });
    f.FormActivate();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + last);
    EXPECT_FALSE(f.ShowWelcome);
    delete Welcome;
    Welcome = nullptr;
}

TEST_F(ShellTest, StoredRectanglePlacesTheWindow) {
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    f.MainLeft = 20;
    f.MainTop = 30;
    f.MainWidth = 800;
    f.MainHeight = 600;
    f.FormActivate();
    EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f.width(), 800);
}

TEST_F(ShellTest, OrderlyCloseRemovesTheWorkingCopies) {
    auto& f = MakeWithProject();
    Change();
    f.SaveBackupProject();
    std::ofstream((root / "Bin" / "stsp.pkt").string()) << "x";
    std::ofstream((root / "Bin" / "keep.dat").string()) << "x";
    f.Deletefiles = false;
    f.FormClose();
    EXPECT_FALSE(fs::exists(root / "Bin" / "backup.pro"));
    EXPECT_FALSE(fs::exists(root / "Bin" / "undo.~1"));
    EXPECT_FALSE(fs::exists(root / "Bin" / "undo.~2"));
    EXPECT_TRUE(fs::exists(root / "Bin" / "stsp.pkt"));
    EXPECT_TRUE(fs::exists(root / "Bin" / "keep.dat"));
    f.Deletefiles = true;
    f.FormClose();
    EXPECT_FALSE(fs::exists(root / "Bin" / "stsp.pkt"));
    EXPECT_FALSE(fs::exists(root / "Bin" / "keep.dat"));
}

TEST_F(ShellTest, SeedCopiesWhatIsMissingAndNeverOverwrites) {
    const fs::path shipped = root / "shipped";
    fs::create_directories(shipped / "Data library" / "Cables" / "Parameters");
    std::ofstream((shipped / "Data library" / "Cables" / "Parameters" / "a.par").string()) << "new";
    std::ofstream((shipped / "Projects" / ".keep").string());
    const fs::path user = root / "user";
    fs::create_directories(user / "Data library" / "Cables" / "Parameters");
    std::ofstream((user / "Data library" / "Cables" / "Parameters" / "a.par").string()) << "mine";
    std::ofstream((shipped / "Data library" / "b.txt").string()) << "b";
    SeedDataLibrary(shipped, user);
    std::ifstream in((user / "Data library" / "Cables" / "Parameters" / "a.par").string());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_TRUE(fs::exists(user / "Data library" / "b.txt"));
    int folders = 0;
    for (const auto& e : DataFolderTable())
        folders += fs::is_directory(e.SubPathMessage ? fs::path(DefaultFolder(e, user, user))
                                                     : user / "Tools" / "Quillex");
    EXPECT_EQ(folders, 23);
    EXPECT_FALSE(fs::exists(user / "Projects" / ".keep"));
}

// A first start cut short while copying (a full disk) leaves the file out
// rather than half written, so the next start copies it whole; it tells
// which files it left out, and why.
TEST_F(ShellTest, SeedCutShortLeavesNoHalfFileAndNamesIt) {
    const fs::path shipped = root / "shipped";
    fs::create_directories(shipped / "Data library");
    const std::string data(100000, 'd');
    std::ofstream((shipped / "Data library" / "big.dat").string()) << data;
    const fs::path user = root / "user";
    base::FailNthAtomicWrite(1);
    const std::vector<std::string> missed = SeedDataLibrary(shipped, user);
    base::FailNthAtomicWrite(0);
    const std::string big = (user / "Data library" / "big.dat").string();
    EXPECT_EQ(missed, std::vector<std::string>{big + ": Input/output error"});
    EXPECT_EQ(SeedFailureText(missed), Msg(967) + "\n" + big + ": Input/output error");
    for (const std::string& name : savefaults::Names(user / "Data library"))
        EXPECT_NE(name.rfind("big.dat", 0), 0u) << name; // neither the file nor a temporary
    EXPECT_EQ(SeedDataLibrary(shipped, user), std::vector<std::string>{});
    EXPECT_EQ(savefaults::Bytes(user / "Data library" / "big.dat"), data);
}
