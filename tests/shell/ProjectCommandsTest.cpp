// The project commands through the real handlers, with the boxes and file
// dialogs answered by the script: model, caption, saved flag, files, recent
// list and undo.
#include "ShellFixture.h"

#include "platform/forms/Dialogs.h"
#include "platform/system/Registry.h"
#include "shell/Settings.h"
#include "shell/StartUp.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <optional>

using forms::mrCancel;
using forms::mrNo;
using forms::mrYes;

TEST_F(ShellTest, NewProjectIsUntitledSavedWithBlueOuterZone) {
    auto& f = Make();
    f.GridSize = 20;
    f.Nyttprojekt1Click();
    ASSERT_EQ(f.Model.ZoneList.size(), 1u);
    const zon& outer = f.Model.ZoneList[0];
    EXPECT_EQ(outer.Name, Msg(13));
    EXPECT_EQ(outer.LineColor, 0xFF0000);
    EXPECT_EQ(outer.ParentZone, -1);
    EXPECT_EQ(f.Model.CurrentGrid, 20);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(139));
    EXPECT_TRUE(f.Model.ProjectUntitled);
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_FALSE(f.Model.UndoAvailable());
}

TEST_F(ShellTest, SaveAsNamesTheProjectAndKeepsAnyCaseOfPro) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    for (const Case c : {Case{"a.txt", "a.pro"}, Case{"b.PRO", "b.PRO"}, Case{"c.pro", "c.pro"}}) {
        SCOPED_TRACE(c.chosen);
        auto& f = MakeWithProject();
        Change();
        Script().ExpectSaveFile().WithFilter("Project file (*.pro)|*.pro").Answer(Path(c.chosen));
        f.Sparasom1Click();
        const std::string saved = Path(c.saved);
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + saved);
        EXPECT_TRUE(f.Model.ProjectSaved);
        EXPECT_FALSE(f.Model.ProjectUntitled);
        EXPECT_EQ(f.RecentFiles[0], saved);
    }
}

// "Save as" onto a full disk: while its error box is open, and after, the
// title still names the project's old file, marked as changed.
TEST_F(ShellTest, SaveAsOnAFullDiskNeverShowsTheNewNameInTheTitle) {
    auto& f = MakeWithProject();
    const std::string good = WriteProject("good.pro");
    Script().ExpectOpenFile().Answer(good);
    Choose("Arkiv1", "ppnaprojekt1");
    Change();
    const std::string chosen = Path("new.pro");
    f.Model.Writer = [&](const fs::path& path, std::string_view text) {
        if (path == chosen)
            base::FailNthAtomicWrite(1);
        const std::string reason = base::WriteFileAtomic(path, text);
        base::FailNthAtomicWrite(0);
        return reason;
    };
    const std::string oldTitle = Msg(145) + good + "*";
    std::string titleWhileShown;
    Script().ExpectSaveFile().Answer(chosen);
    Script()
        .ExpectMessage()
        .WithCaption(Msg(1))
        .Containing("The project couldn't be saved: ")
        .WhileShown([&] { titleWhileShown = f.windowTitle().toStdString(); });
    Choose("Arkiv1", "Sparasom1");
    EXPECT_EQ(titleWhileShown, oldTitle);
    EXPECT_EQ(f.windowTitle().toStdString(), oldTitle);
    EXPECT_EQ(f.Model.CurrentProjectFile, good);
    EXPECT_FALSE(fs::exists(chosen));
}

TEST_F(ShellTest, NewProjectKeepsTheWorkWhenItsSaveIsCancelled) {
    auto& f = MakeWithProject();
    Change();
    Script().ExpectMessage().WithCaption(Msg(5)).WithText(Msg(10)).Answer(mrYes);
    Script().ExpectSaveFile().Cancel();
    f.Nyttprojekt1Click();
    EXPECT_TRUE(f.NewProjectCancelled);
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_FALSE(f.Model.ProjectSaved);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(146));

    // Open stops there too: nothing is read.
    const std::string other = WriteProject("other.pro", 3);
    Script().ExpectOpenFile().Answer(other);
    Script().ExpectMessage().WithCaption(Msg(5)).Answer(mrCancel);
    f.ppnaprojekt1Click();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
}

TEST_F(ShellTest, NewProjectSavesFirstWhenAnsweredYes) {
    auto& f = MakeWithProject();
    Change();
    Script().ExpectMessage().Answer(mrYes);
    Script().ExpectSaveFile().Answer(Path("kept.pro"));
    f.Nyttprojekt1Click();
    EXPECT_FALSE(f.NewProjectCancelled);
    EXPECT_TRUE(fs::exists(Path("kept.pro")));
    EXPECT_EQ(f.Model.ZoneList.size(), 1u);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(139));
}

TEST_F(ShellTest, OpenReadsTheProFileOfAnyChosenNameWithoutUndo) {
    auto& f = MakeWithProject();
    const std::string path = WriteProject("x.pro", 2);
    std::ofstream(Path("x.txt")) << "some text";
    Script()
        .ExpectOpenFile()
        .WithFilter("Project file (*.pro)|*.pro|All files (*.*)|*.*")
        .Answer(Path("x.txt"));
    f.ppnaprojekt1Click();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.Model.CurrentProjectFile, path);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + path);
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_EQ(f.RecentFiles[0], path);
    EXPECT_EQ(f.Model.Header.Notes, TextList{"note of x.pro"});
    f.Redigera1Click();
    EXPECT_FALSE(f.Action("ngrasenastendring1")->isEnabled());
}

// The open dialog previews the notes of the selected project (any extension
// is read as its ".pro"); a file that cannot be read hides the pane.
TEST_F(ShellTest, OpenDialogPreviewsTheSelectedProjectsNotes) {
    auto& f = Make();
    const std::string path = WriteProject("x.pro", 2);
    std::ofstream(Path("plain.pro"), std::ios::binary) << "3 2\r\n";
    Script()
        .ExpectOpenFile()
        .Previewing(QString::fromStdString(path), QString("note of x.pro"))
        .Previewing(QString::fromStdString(Path("x.mat")), QString("note of x.pro"))
        .Previewing(QString::fromStdString(Path("plain.pro")), QString())
        .Previewing(QString::fromStdString(Path("none.pro")), std::nullopt)
        .Previewing(QString::fromStdString(root.string()), std::nullopt)
        .Cancel();
    f.ppnaprojekt1Click();
}

// A project file that cannot be read, chosen in the File menu over an edited
// project: the save question comes where it was (answered No), the message
// names the file, and the edited project stays open as it was, undo included.
TEST_F(ShellTest, AProjectThatCannotBeReadLeavesTheOpenOneAsItWas) {
    const std::string whole = savefaults::Bytes(WriteProject("whole.pro", 4));
    struct Case {
        const char* what;
        const char* item; // chosen in the File menu
        const char* file; // in the temporary root; written unless bytes is null
        std::optional<std::string> bytes;
        std::function<std::string(const std::string&)> message;
    };
    const Case cases[] = {
        {"cut in half", "ppnaprojekt1", "cut.pro", whole.substr(0, whole.size() / 2),
         [](const std::string& p) { return Msg(36) + ": " + p + ", line "; }},
        {"empty", "ppnaprojekt1", "empty.pro", std::string(),
         [](const std::string& p) { return Msg(36) + ": " + p; }},
        {"recent entry gone", "mru2", "gone.pro", std::nullopt,
         [](const std::string& p) { return Msg(30) + ": " + p; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = Path(c.file);
        if (c.bytes)
            std::ofstream(bad, std::ios::binary) << *c.bytes;
        auto& f = MakeWithProject();
        const std::string open = WriteProject("open.pro", 2);
        Script().ExpectOpenFile().Answer(open);
        Choose("Arkiv1", "ppnaprojekt1");
        Change();
        f.RecentFiles = {open, bad, "", "", ""};
        if (std::string(c.item) == "ppnaprojekt1")
            Script().ExpectOpenFile().Answer(bad);
        Script().ExpectMessage().WithCaption(Msg(5)).Answer(mrNo);
        Script().ExpectMessage().WithCaption(Msg(1)).Containing(c.message(bad));
        Choose("Arkiv1", c.item);
        EXPECT_EQ(f.Model.ZoneList.size(), 3u);
        EXPECT_EQ(f.Model.CurrentProjectFile, open);
        EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + open + "*");
        EXPECT_FALSE(f.Model.ProjectSaved);
        EXPECT_FALSE(f.Model.ProjectUntitled);
        EXPECT_EQ(f.RecentFiles, (std::vector<std::string>{open, bad, "", "", ""}));
        EXPECT_TRUE(f.Model.UndoAvailable());
        fs::remove(bad);
    }
}

TEST_F(ShellTest, AFailedSaveSaysWhyAndKeepsTheMarkAndTheOldName) {
    auto& f = MakeWithProject();
    const std::string good = WriteProject("good.pro");
    Script().ExpectOpenFile().Answer(good);
    f.ppnaprojekt1Click();
    Change();
    // A target under a regular file cannot be written, even by root.
    std::ofstream(Path("plain")) << "x";
    const std::string impossible = Path("plain") + "/p.pro";
    Script().ExpectSaveFile().Answer(impossible);
    Script().ExpectMessage().WithCaption(Msg(1)).Containing("The project couldn't be saved: " +
                                                            impossible);
    f.Sparasom1Click();
    EXPECT_EQ(f.Model.CurrentProjectFile, good);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + good + "*");
    EXPECT_FALSE(f.Model.ProjectSaved);
    EXPECT_FALSE(f.Model.ProjectUntitled);
    EXPECT_EQ(f.RecentFiles[0], good);
    EXPECT_EQ(f.RecentFiles[1], "");

    // Plain Save to a file that became unwritable: same box, mark kept.
    fs::remove(good);
    fs::create_directory(good); // a folder where the file was
    Script().ExpectMessage().WithCaption(Msg(1)).Containing("The project couldn't be saved: ");
    f.Spara1Click();
    EXPECT_FALSE(f.Model.ProjectSaved);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + good + "*");
}

// A save over a project file that another copy of the program saved since
// this window read or wrote it asks first: No keeps that file and saves
// nothing (the mark stays), Yes saves over it; the window's own saves and a
// file saved with what it already holds ask nothing.
TEST_F(ShellTest, SaveAsksBeforeOverwritingAnotherCopysSave) {
    const std::string path = WriteProject("x.pro", 2);
    auto& f = MakeWithProject();
    Script().ExpectOpenFile().Answer(path);
    Choose("Arkiv1", "ppnaprojekt1");
    ASSERT_EQ(f.Model.CurrentProjectFile, path);
    Change();
    Choose("Arkiv1", "Spara1"); // nothing changed on disk: nothing asked
    ASSERT_TRUE(f.Model.ProjectSaved);
    Change();
    const std::string mine = savefaults::Bytes(path);
    const std::string theirs = WriteProject("x.pro", 4); // another copy's save
    const std::string other = savefaults::Bytes(theirs);
    const std::string question = base::Msg(992) + "x.pro" + base::Msg(993);

    Script().ExpectMessage().WithCaption(Msg(4)).WithText(question).Answer(mrNo);
    Choose("Arkiv1", "Spara1");
    EXPECT_EQ(savefaults::Bytes(path), other);
    EXPECT_FALSE(f.Model.ProjectSaved);
    EXPECT_EQ(f.windowTitle().toStdString().back(), '*');

    Script().ExpectMessage().WithText(question).Answer(mrYes);
    Choose("Arkiv1", "Spara1");
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_NE(savefaults::Bytes(path), other);
    EXPECT_NE(savefaults::Bytes(path), mine);
    Change();
    Choose("Arkiv1", "Spara1");
    EXPECT_TRUE(f.Model.ProjectSaved);

    // The same bytes put back by someone else lose nothing: no question.
    const std::string now = savefaults::Bytes(path);
    ASSERT_EQ(base::WriteFileAtomic(path, now), "");
    Change();
    Choose("Arkiv1", "Spara1");
    EXPECT_TRUE(f.Model.ProjectSaved);
}

TEST_F(ShellTest, CloseQuestionSavesOrKeepsTheWindowOpen) {
    struct Case {
        int answer;
        bool saveCancelled;
        bool mayClose;
    };
    for (const Case c : {Case{mrCancel, false, false}, Case{mrNo, false, true},
                         Case{mrYes, true, false}, Case{mrYes, false, true}}) {
        SCOPED_TRACE(c.answer * 10 + c.saveCancelled);
        auto& f = MakeWithProject();
        EXPECT_TRUE(f.FormCloseQuery()); // nothing to save: no question
        Change();
        Script().ExpectMessage().WithCaption(Msg(9)).WithText(Msg(10)).Answer(c.answer);
        if (c.answer == mrYes) {
            if (c.saveCancelled)
                Script().ExpectSaveFile().Cancel();
            else
                Script().ExpectSaveFile().Answer(Path("closing.pro"));
        }
        EXPECT_EQ(f.FormCloseQuery(), c.mayClose);
    }
}

TEST_F(ShellTest, ClosingTheRecoveryCopyAsksOnlyToSaveItElsewhere) {
    auto& f = MakeWithProject();
    const fs::path backup = f.Model.BackupFile();
    f.SaveBackupProject();
    ASSERT_TRUE(f.ReadProjectFile(backup.string()));
    f.Model.CurrentProjectFile = backup.string();
    Change();
    // Yes with the save-as dialog cancelled: the recovered work stays open.
    Script().ExpectMessage().WithCaption(Msg(9)).WithText(Msg(150)).Answer(mrYes);
    Script().ExpectSaveFile().Cancel();
    EXPECT_FALSE(f.FormCloseQuery());
    Script().ExpectMessage().WithText(Msg(150)).Answer(mrYes);
    Script().ExpectSaveFile().Answer(Path("rescued.pro"));
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_TRUE(fs::exists(Path("rescued.pro")));
    f.Model.CurrentProjectFile = backup.string();
    Script().ExpectMessage().WithText(Msg(150)).Answer(mrNo);
    EXPECT_TRUE(f.FormCloseQuery());
}

// After a crash the recovery copy is open under its working name, which the
// next orderly end deletes: Save, New and Open ask as closing does, never
// write into it, and drop it only when told to.
TEST_F(ShellTest, RecoveredWorkIsSavedElsewhereOrDroppedOnlyWhenAsked) {
    fs::create_directories(root / "Bin");
    {
        Project p;
        p.ZoneList.push_back(zon(p, 0, 10, 300, 300, 200, -1));
        p.ZoneList.push_back(zon(p, 1, 60, 80, 200, 80, 0));
        ASSERT_TRUE(p.WriteProjectFile(root / "Bin" / "backup.pro").ok());
    }
    auto& f = Make();
    f.CommandLine = {"yrla"};
    Script().ExpectMessage().WithText(Msg(330));
    f.FormActivate();
    const fs::path backup = f.Model.BackupFile();
    ASSERT_EQ(f.Model.CurrentProjectFile, backup.string());
    const std::string recovered = savefaults::Bytes(backup);
    Change();

    // Save answered No: nothing is written, the work stays open and changed.
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(150)).Answer(mrNo);
    Choose("Arkiv1", "Spara1");
    EXPECT_EQ(savefaults::Bytes(backup), recovered);
    EXPECT_EQ(f.Model.ZoneList.size(), 3u);
    EXPECT_FALSE(f.Model.ProjectSaved);

    // New answered Yes and its save-as dialog cancelled: the work stays open.
    Script().ExpectMessage().WithCaption(Msg(5)).WithText(Msg(150)).Answer(mrYes);
    Script().ExpectSaveFile().Cancel();
    Choose("Arkiv1", "Nyttprojekt1");
    EXPECT_EQ(f.Model.ZoneList.size(), 3u);
    EXPECT_EQ(f.Model.CurrentProjectFile, backup.string());

    // Open answered Yes: the work is saved under the chosen name, then the
    // chosen project opens.
    const std::string other = WriteProject("other.pro", 1);
    Script().ExpectOpenFile().Answer(other);
    Script().ExpectMessage().WithCaption(Msg(5)).WithText(Msg(150)).Answer(mrYes);
    Script().ExpectSaveFile().Answer(Path("rescued.pro"));
    Choose("Arkiv1", "ppnaprojekt1");
    Project rescued;
    ASSERT_TRUE(rescued.ReadProjectFile(Path("rescued.pro")).ok());
    EXPECT_EQ(rescued.ZoneList.size(), 3u);
    EXPECT_EQ(f.Model.CurrentProjectFile, other);
    EXPECT_EQ(f.Model.ZoneList.size(), 1u);
    EXPECT_EQ(savefaults::Bytes(backup), recovered);

    // Once another project is open, Save asks nothing of the kind.
    Change();
    Choose("Arkiv1", "Spara1");
    EXPECT_TRUE(f.Model.ProjectSaved);

    // New answered No on a recovery copy opened again: it goes, unsaved.
    ASSERT_TRUE(f.ReadProjectFile(backup.string()));
    f.Model.CurrentProjectFile = backup.string();
    Script().ExpectMessage().WithText(Msg(150)).Answer(mrNo);
    Choose("Arkiv1", "Nyttprojekt1");
    EXPECT_TRUE(f.Model.ProjectUntitled);
    EXPECT_EQ(f.Model.ZoneList.size(), 1u);
}

// Undo and recovery copies that cannot be written (a full disk: the atomic
// writer fails part-way) are told once a run of failures, not at every edit,
// and again once a failure follows a copy that was written.
TEST_F(ShellTest, CopiesThatCannotBeWrittenAreToldOnceARunOfFailures) {
    auto& f = MakeWithProject();
    bool full = true;
    f.Model.Writer = [&full](const fs::path& path, std::string_view text) {
        if (full)
            base::FailNthAtomicWrite(1);
        const std::string reason = base::WriteFileAtomic(path, text);
        base::FailNthAtomicWrite(0);
        return reason;
    };
    const std::string undoFailed = Msg(986) + f.Model.UndoFile1().string() + ": Input/output error";
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(undoFailed);
    Change();
    Change();
    Change();
    full = false;
    Change();
    full = true;
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(undoFailed);
    Change();
    Change();

    const std::string backupFailed =
        Msg(986) + f.Model.BackupFile().string() + ": Input/output error";
    Script().ExpectMessage().WithCaption(Msg(2)).WithText(backupFailed);
    f.SaveBackupProject();
    f.SaveBackupProject();
    EXPECT_FALSE(fs::exists(f.Model.BackupFile()));
}

TEST_F(ShellTest, DropOpensProFilesOfAnyCaseWithGridTen) {
    auto& f = MakeWithProject();
    f.GridSize = 25;
    const std::string mixed = WriteProject("x.Pro", 2);
    const std::string other = WriteProject("x.proj", 3);
    f.OpenDroppedFile(QString::fromStdString(other));
    EXPECT_EQ(f.Model.ZoneList.size(), 1u); // ignored, no message
    f.OpenDroppedFile(QString::fromStdString(mixed));
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.Model.CurrentGrid, 10);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + mixed);
    EXPECT_EQ(f.RecentFiles[0], mixed);
}

TEST_F(ShellTest, ADropWhoseSaveFailsEndsTheDrop) {
    auto& f = MakeWithProject();
    Change();
    const std::string dropped = WriteProject("drop.pro", 3);
    std::ofstream(Path("plain")) << "x";
    Script().ExpectMessage().WithCaption(Msg(5)).Answer(mrYes);
    Script().ExpectSaveFile().Answer(Path("plain") + "/a.pro");
    Script().ExpectMessage().WithCaption(Msg(1));
    f.OpenDroppedFile(QString::fromStdString(dropped));
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_FALSE(f.Model.ProjectSaved);
    EXPECT_TRUE(f.Model.CurrentProjectFile.empty());
    // Cancel at the question ends it too.
    Script().ExpectMessage().WithCaption(Msg(5)).Answer(mrCancel);
    f.OpenDroppedFile(QString::fromStdString(dropped));
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
}

TEST_F(ShellTest, RecentFilesKeepFiveEntriesAndMoveRepeatsFirst) {
    auto& f = Make();
    f.RecentFiles = {"a", "b", "c", "d", "e"};
    f.AddRecentFile("d");
    EXPECT_EQ(f.RecentFiles, (std::vector<std::string>{"d", "a", "b", "c", "e"}));
    f.AddRecentFile("A");
    EXPECT_EQ(f.RecentFiles, (std::vector<std::string>{"A", "d", "a", "b", "c"}));
    f.RecentFiles = {"", "", "", "", ""};
    f.AddRecentFile("p");
    EXPECT_EQ(f.RecentFiles, (std::vector<std::string>{"p", "", "", "", ""}));
}

TEST_F(ShellTest, FileMenuShowsFilledRecentItemsOnlyOnTheDrawingPage) {
    auto& f = Make();
    f.Arkiv1Click();
    EXPECT_FALSE(f.Action("mruseparator")->isVisible());
    EXPECT_FALSE(f.Action("mru1")->isVisible());
    f.RecentFiles = {"/p/one.pro", "", "/p/three.pro", "", ""};
    f.Arkiv1Click();
    EXPECT_TRUE(f.Action("mruseparator")->isVisible());
    EXPECT_EQ(f.Action("mru1")->text(), "&1 /p/one.pro");
    EXPECT_FALSE(f.Action("mru2")->isVisible());
    EXPECT_EQ(f.Action("mru3")->text(), "&3 /p/three.pro");
    f.Databas1Click();
    f.Arkiv1Click();
    EXPECT_FALSE(f.Action("mruseparator")->isVisible());
    EXPECT_FALSE(f.Action("mru1")->isVisible());
}

TEST_F(ShellTest, RecentItemOpensItsEntryAsStored) {
    auto& f = MakeWithProject();
    const std::string path = WriteProject("r.pro", 2);
    f.RecentFiles = {"", path, "", "", ""};
    f.TestGeneratorMode = true;
    f.Action("mru2")->trigger();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.ResultFile, Path("r.mat"));
    EXPECT_EQ(f.RecentFiles[0], path);
    EXPECT_EQ(f.RecentFiles[1], "");
}

// A long recent path is shortened in its middle, its file name whole, so that
// the File menu stays well narrower than the screen; chosen through the menu,
// the item opens the whole path.
TEST_F(ShellTest, FileMenuShortensALongRecentPathInItsMiddle) {
    auto& f = MakeWithProject();
    std::string folder = "projects";
    for (int i = 0; i < 20; ++i)
        folder += "/test campaign " + std::to_string(i);
    std::filesystem::create_directories(Path(folder));
    const std::string path = WriteProject(folder + "/Motor drive.pro", 2);
    f.RecentFiles = {path, "", "", "", ""};
    f.TestGeneratorMode = true;
    f.show();
    auto* bar = f.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu& file = forms::Find<QMenu>(f, "Arkiv1");
    testsupport::UserClick(*bar, bar->actionGeometry(file.menuAction()).center());
    ASSERT_TRUE(file.isVisible());
    const QString text = f.Action("mru1")->text();
    EXPECT_TRUE(text.startsWith("&1 " + forms::Q(path.substr(0, 4)))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/Motor drive.pro")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_LT(file.width(), f.screen()->availableGeometry().width() * 3 / 4);
    testsupport::UserClick(file, file.actionGeometry(f.Action("mru1")).center());
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.RecentFiles[0], path);
}

TEST_F(ShellTest, UndoRestoresTheLatestChangeOnceAndMarksChanged) {
    auto& f = MakeWithProject();
    const std::string path = WriteProject("u.pro", 1);
    Script().ExpectOpenFile().Answer(path);
    f.ppnaprojekt1Click();
    f.Redigera1Click();
    EXPECT_FALSE(f.Action("ngrasenastendring1")->isEnabled());
    Change();
    Change();
    f.Redigera1Click();
    EXPECT_TRUE(f.Action("ngrasenastendring1")->isEnabled());
    f.Action("ngrasenastendring1")->trigger();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u); // only the second change went
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + path + "*");
    EXPECT_FALSE(f.Model.ProjectSaved);
    f.Redigera1Click();
    EXPECT_FALSE(f.Action("ngrasenastendring1")->isEnabled());
    // The shortcut without the menu does nothing now.
    f.ngrasenastendring1Click();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
}

TEST_F(ShellTest, UndoAfterSaveReloadsTheSavedStateMarkedChanged) {
    auto& f = MakeWithProject();
    const std::string path = WriteProject("s.pro", 1);
    Script().ExpectOpenFile().Answer(path);
    f.ppnaprojekt1Click();
    Change();
    f.Spara1Click();
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + path);
    f.ngrasenastendring1Click();
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(145) + path + "*");
}

TEST_F(ShellTest, UndoInAnUntitledProjectKeepsItUntitled) {
    auto& f = MakeWithProject();
    Change();
    f.ngrasenastendring1Click();
    EXPECT_TRUE(f.Model.ProjectUntitled);
    Script().ExpectSaveFile().Cancel();
    f.Spara1Click();
}

// On this system "\" is a character of a file name: a project in a folder
// named "back\slash" opens and saves there, under the name as chosen.
TEST_F(ShellTest, APathWithABackslashIsTakenAsItStands) {
    fs::create_directories(root / "back\\slash");
    const std::string project = WriteProject("back\\slash/bs.pro", 2);
    auto& f = MakeWithProject();
    Script().ExpectOpenFile().Answer(project);
    Choose("Arkiv1", "ppnaprojekt1");
    EXPECT_EQ(f.Model.CurrentProjectFile, project);
    EXPECT_EQ(f.Model.ZoneList.size(), 2u);

    Change();
    const std::string copy = Path("back\\slash/copy.pro");
    Script().ExpectSaveFile().Answer(copy);
    Choose("Arkiv1", "Sparasom1");
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(f.Model.CurrentProjectFile, copy);
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_FALSE(fs::exists(root / "back"));
}

// A home folder whose name holds a "\": the data library and the folders the
// file dialogs start in lie under it, and nothing is made beside it.
TEST_F(ShellTest, ADataRootUnderAFolderWithABackslashStaysThere) {
    const fs::path home = root / "back\\slash";
    const fs::path data = home / ".local/share/YRLA";
    sys::WorkingFolders::UseRoot(data);
    fs::create_directories(root / "shipped" / "Projects");
    SeedDataLibrary(root / "shipped", data);
    EXPECT_TRUE(fs::is_directory(data / "Projects"));
    EXPECT_TRUE(fs::is_directory(data / "Data library" / "Cables" / "Parameters"));
    EXPECT_FALSE(fs::exists(root / "back"));

    auto& f = MakeWithProject();
    {
        sys::Registry store; // as the first activation reads them
        LoadPaths(store, f, f.DataRoot, f.ProgramFolder);
    }
    EXPECT_EQ(f.DataRoot, data);
    EXPECT_EQ(f.PathProject, (data / "Projects").string() + "/");
    Script().ExpectOpenFile().InFolder(QString::fromStdString(f.PathProject)).Cancel();
    Choose("Arkiv1", "ppnaprojekt1");
    EXPECT_FALSE(fs::exists(root / "back"));
}
