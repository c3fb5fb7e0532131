/*
 * Runs a project through opening, editing, saving and undoing in a temporary folder and checks the
 * copies this leaves there. A change mark moves undo.~1 to undo.~2 and writes the current model as
 * the new undo.~1; undo then reads undo.~2, so it goes back one step. The tests therefore depend
 * on the order of edits and SetModified calls. Writes are counted or made to fail through the
 * project's Writer, and the last test covers how a recovery copy is chosen from the files left
 * behind.
 */
#include "Fixture.h"

#include <functional>

using namespace modeltest;
namespace fs = std::filesystem;

namespace {

// A project whose undo copies live in a folder of the test, opened from a file.
struct Session {
    // Declared before the project, so the folder is destroyed after it.
    TempDir dir;
    Project project;
    int overviewRefreshes = 0;
    int refills = 0;
    int fits = 0;

    // The hooks capture this, so a Session must stay where it was built: the hooks of a copy would
    // still count in the first one. BinFolder is set here because the undo copies go there from
    // the first read on.
    Session() {
        project.BinFolder = dir.path();
        project.Hooks.RefreshOverview = [this] { ++overviewRefreshes; };
        project.Hooks.RefillLists = [this] { ++refills; };
        project.Hooks.FitView = [this] { ++fits; };
    }
    // The content is written by its own Project, so the session's copies stay untouched until the
    // read. The caption and CurrentProjectFile are set here by hand, as the surroundings of the
    // model would do.
    void Open(const Project& content) {
        const fs::path path = dir / "a.pro";
        EXPECT_TRUE(content.WriteProjectFile(path).ok());
        project.Caption = "YRLA System Simulator - " + path.string();
        EXPECT_TRUE(project.ReadProjectFile(path).ok());
        project.CurrentProjectFile = path.string();
    }
    // An edit followed by the change mark, as every editor does it.
    void Change(const std::string& zoneName) {
        project.ZoneList[0].Name = zoneName;
        project.SetModified(true, true);
    }
    std::string Zone0() const { return project.ZoneList[0].Name; }
};

TEST(Undo, CopiesFollowEveryChange) {
    Session s;
    s.Open(MakeFixture());
    // Right after opening: one copy equal to what was read, no undo.
    EXPECT_FALSE(s.project.UndoAvailable());
    // Opening has already written undo.~1, so the first change has a state to go back to.
    EXPECT_EQ(ReadBytes(s.project.UndoFile1()), FormatProjectFile(MakeFixture()));
    EXPECT_TRUE(s.project.ProjectSaved);
    EXPECT_FALSE(s.project.ProjectUntitled);
    EXPECT_EQ(s.fits, 1);

    // Open, change, undo: the opened state returns, marked changed, undo gone.
    s.Change("B");
    EXPECT_TRUE(s.project.UndoAvailable());
    EXPECT_EQ(s.project.Caption.back(), '*');
    EXPECT_FALSE(s.project.ProjectSaved);
    ASSERT_TRUE(s.project.UndoLatestChange().ok());
    EXPECT_EQ(s.Zone0(), "Outer zone");
    EXPECT_EQ(s.project.Caption.back(), '*');
    EXPECT_FALSE(s.project.ProjectSaved);
    EXPECT_FALSE(s.project.UndoAvailable());
    // Undo reads a file in the undo folder, but the project must still belong to the file it was
    // opened from.
    EXPECT_EQ(s.project.CurrentProjectFile, (s.dir / "a.pro").string());

    // Two changes, then undo: only the second is taken back.
    s.Change("C");
    s.Change("D");
    // The copies are now undo.~1 = D and undo.~2 = C, so C comes back.
    ASSERT_TRUE(s.project.UndoLatestChange().ok());
    EXPECT_EQ(s.Zone0(), "C");

    // Change, save, undo: the saved state comes back unchanged, marked changed.
    s.Change("E");
    ASSERT_TRUE(s.project.WriteProjectFile(s.project.CurrentProjectFile).ok());
    // Clearing the mark rotates the copies too: both now hold E, which is why the undo below gives
    // E and not C.
    s.project.SetModified(false, false);
    EXPECT_EQ(s.project.Caption.back(), 'o'); // "...a.pro"
    EXPECT_TRUE(s.project.UndoAvailable());
    ASSERT_TRUE(s.project.UndoLatestChange().ok());
    EXPECT_EQ(s.Zone0(), "E");
    EXPECT_EQ(s.project.Caption.back(), '*');
}

TEST(Undo, SetModifiedMarksCaptionAndCallsTheShell) {
    Session s;
    s.project.Caption = "YRLA System Simulator";
    s.project.ZoneList.emplace_back(s.project, 1, 0, 100, 100, 100, -1);
    struct Step {
        bool modified, refresh;
        const char* caption;
        int refreshes, refills;
    };
    // The counts add up over the steps. The overview follows the second argument, the lists are
    // refilled when the first is true, and a caption that is already marked gets no second star.
    const Step steps[] = {
        {false, false, "YRLA System Simulator", 0, 0},
        {true, false, "YRLA System Simulator*", 0, 1},
        {true, true, "YRLA System Simulator*", 1, 2},
        {false, true, "YRLA System Simulator", 2, 2},
    };
    for (const Step& step : steps) {
        s.project.SetModified(step.modified, step.refresh);
        EXPECT_EQ(s.project.Caption, step.caption);
        EXPECT_EQ(s.project.ProjectSaved, !step.modified);
        EXPECT_EQ(s.overviewRefreshes, step.refreshes);
        EXPECT_EQ(s.refills, step.refills);
    }
    // Clearing the mark on a caption without it still rotates the copies.
    EXPECT_TRUE(s.project.UndoAvailable());
}

TEST(Undo, UntitledStaysUntitledAndUndoOneItselfKeepsTheCopies) {
    Session s;
    s.project.ZoneList.emplace_back(s.project, 1, 0, 100, 100, 100, -1);
    s.project.Caption = "YRLA System Simulator";
    // Writes the first undo copy; without it the change below would have no earlier state to move
    // to undo.~2.
    s.project.SetModified(false, true);
    s.Change("changed");
    ASSERT_TRUE(s.project.UndoLatestChange().ok());
    EXPECT_TRUE(s.project.ProjectUntitled);
    EXPECT_EQ(s.project.Caption, "YRLA System Simulator*");

    // Reading undo.~1 itself: the copies are as SetModified left them.
    s.Change("again");
    const std::string one = ReadBytes(s.project.UndoFile1());
    ASSERT_TRUE(s.project.ReadProjectFile(s.project.UndoFile1()).ok());
    EXPECT_TRUE(s.project.UndoAvailable());
    // The read moved the copy it came from to undo.~2 and wrote undo.~1 anew, so undo stays
    // available but both hold the same state.
    EXPECT_EQ(ReadBytes(s.project.UndoFile2()), one);
}

// Each read writes the model's undo copy once, and the copies end as before:
// reading any other file, undo.~2 included, leaves the one copy of the model.
TEST(Undo, EachReadWritesTheUndoCopyOnce) {
    Session s;
    s.Open(MakeFixture());
    int writes = 0;
    // Counts the writes to undo.~1 but still carries them out, since the copies are read back
    // below. An empty return text means success.
    s.project.Writer = [&](const fs::path& path, std::string_view data) -> std::string {
        writes += path.filename() == "undo.~1";
        WriteBytes(path, std::string(data));
        return {};
    };
    const fs::path other = s.dir / "b.pro";
    ASSERT_TRUE(MakeFixture().WriteProjectFile(other).ok());
    struct Case {
        const char* what;
        std::function<Result()> read;
        bool undoAfter;
    };
    const Case cases[] = {
        {"open", [&] { return s.project.ReadProjectFile(other); }, false},
        {"undo", [&] { return s.project.UndoLatestChange(); }, false},
        {"undo.~1 itself", [&] { return s.project.ReadProjectFile(s.project.UndoFile1()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the project two copies before each read, so that a missing undo afterwards is the
        // work of the read. It writes undo.~1 itself, hence the reset of the count after it.
        s.Change(c.what);
        writes = 0;
        ASSERT_TRUE(c.read().ok());
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(ReadBytes(s.project.UndoFile1()), FormatProjectFile(s.project));
        EXPECT_EQ(s.project.UndoAvailable(), c.undoAfter);
    }
    // Reading undo.~1 gives back the state of the last change, so its zone name is still there.
    EXPECT_EQ(s.Zone0(), "undo.~1 itself");
}

TEST(Undo, UnreadableCopyChangesNothing) {
    Session s;
    s.Open(MakeFixture());
    s.Change("B");
    WriteBytes(s.project.UndoFile2(), "3 2\r\n1\r\n"); // cut short
    // Kept for comparison: a refused undo must leave the model, the caption and both copies as
    // they were.
    const std::string one = ReadBytes(s.project.UndoFile1());
    const std::string caption = s.project.Caption;
    const Result r = s.project.UndoLatestChange();
    EXPECT_EQ(r.Number, 36);
    EXPECT_EQ(s.Zone0(), "B");
    EXPECT_EQ(s.project.ZoneList.size(), 4u);
    EXPECT_EQ(s.project.Caption, caption);
    EXPECT_FALSE(s.project.ProjectSaved);
    // The damaged copy still counts as available; whether it can be read shows when undo is tried.
    EXPECT_TRUE(s.project.UndoAvailable());
    EXPECT_EQ(ReadBytes(s.project.UndoFile1()), one);
    EXPECT_EQ(ReadBytes(s.project.UndoFile2()), "3 2\r\n1\r\n");
}

TEST(Undo, FailedCopyWriteDropsTheStaleOlderCopy) {
    Session s;
    s.Open(MakeFixture()); // undo.~1 = A
    bool failUndo = true;
    // Fails for undo.~1 alone, and while failUndo is set; it is captured by reference so the test
    // can let later writes through.
    s.project.Writer = [&](const fs::path& path, std::string_view data) -> std::string {
        if (failUndo && path.filename() == "undo.~1")
            return "No space left on device";
        WriteBytes(path, std::string(data));
        return {};
    };
    // Edited directly and not through Change, because Change drops the Result that is checked
    // here.
    s.project.ZoneList[0].Name = "B";
    const Result failed = s.project.SetModified(true, false);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.Text.find("No space left on device"), std::string::npos);
    // The copy of A must not stay under this name, or the next change would move it to undo.~2 as
    // if it were the state just before.
    EXPECT_FALSE(fs::exists(s.project.UndoFile1()));
    failUndo = false;
    s.Change("C");
    // Undo must not skip back over B to A.
    EXPECT_FALSE(s.project.UndoAvailable());
    EXPECT_EQ(ReadBytes(s.project.UndoFile1()).find("\r\nOuter zone\r\n"), std::string::npos);
}

TEST(Undo, BackupAndRecoveryCopy) {
    Session s;
    s.Open(MakeFixture());
    ASSERT_TRUE(s.project.SaveBackupProject().ok());
    EXPECT_EQ(ReadBytes(s.project.BackupFile()), FormatProjectFile(MakeFixture()));

    // Taken once for the whole table, so equal ages give exactly equal file times, as the "as new"
    // case needs; the backup then comes first.
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        const char* what;
        int backupAge, undoAge, undo2Age; // seconds in the past, -1 none
        const char* order;                // the candidates, newest first
    };
    const Case cases[] = {
        {"neither", -1, -1, -1, ""},
        {"backup only", 10, -1, -1, "backup.pro"},
        {"undo only", -1, 10, -1, "undo.~1"},
        {"undo newer", 10, 5, -1, "undo.~1 backup.pro"},
        {"backup newer", 5, 10, -1, "backup.pro undo.~1"},
        {"as new", 5, 5, -1, "backup.pro undo.~1"},
        {"all three", 5, 10, 20, "backup.pro undo.~1 undo.~2"},
        {"undo.~2 newest", 10, 20, 5, "undo.~2 backup.pro undo.~1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case, since keeping a recovery copy leaves a backup.pro behind.
        TempDir bin;
        for (const auto& [name, age] :
             {std::pair{"backup.pro", c.backupAge}, std::pair{"undo.~1", c.undoAge},
              std::pair{"undo.~2", c.undo2Age}})
            if (age >= 0) {
                // The content is the file's own name, so the check at the end can tell which file
                // was kept. The time is set after writing, because writing would change it.
                WriteBytes(bin / name, name);
                fs::last_write_time(bin / name, now - std::chrono::seconds(age));
            }
        const std::vector<fs::path> found = RecoveryCandidates(bin.path());
        std::string order;
        for (const fs::path& p : found)
            order += (order.empty() ? "" : " ") + p.filename().string();
        EXPECT_EQ(order, c.order);
        if (found.empty())
            continue;
        // The one taken becomes the recovery copy.
        EXPECT_EQ(KeepAsRecoveryCopy(bin.path(), found.front()), bin / "backup.pro");
        // Also holds when the newest candidate is backup.pro itself, which must survive being kept
        // under its own name.
        EXPECT_EQ(ReadBytes(bin / "backup.pro"), found.front().filename().string());
    }
}

} // namespace
