#include "solver/project/ProjectSession.h"

#include "platform/base/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

using namespace quill;

namespace {

// A session whose questions are answered from the fields below.
struct ScriptedSession {
    SolverSettings settings;
    Answer saveAnswer = Answer::Yes;
    std::optional<std::string> saveName;
    bool overwrite = true;
    std::vector<std::string> asked, failures;
    ProjectSession session;

    ScriptedSession()
        : session(SmallSettings(settings),
                  SessionUi{[this](const std::string& q) {
                                asked.push_back(q);
                                return saveAnswer;
                            },
                            [this] { return saveName; },
                            [this](const std::string& q) {
                                asked.push_back(q);
                                return overwrite;
                            },
                            [this](const SaveProblem& p) { failures.push_back(p.message); },
                            [this](const std::vector<std::string>& p) {
                                failures.insert(failures.end(), p.begin(), p.end());
                            },
                            [] { return std::string("17.12.2026"); }},
                  '.') {}

    static SolverSettings& SmallSettings(SolverSettings& s) {
        s.WireGridRowCount = s.VoltGridRowCount = s.CurrGridRowCount = s.ImpGridRowCount = 100;
        return s;
    }
    void Change() {
        auto& row = session.project.grids.WireGrid[0];
        row = {"1", "0", "0", "0", "0", "0", "1", "0.001", "3", ""};
        session.Modified = true;
    }
};

} // namespace

// "Yes" to the save question goes on only when the project was saved.
TEST(ProjectSession, SaveQuestionBeforeNew) {
    TempDir dir;
    {
        std::ofstream(dir / "file") << "x";
    }
    const struct {
        const char* name;
        Answer answer;
        std::optional<std::string> saveName;
        bool goesOn;
        bool modifiedAfter;
    } cases[] = {
        {"yes, saved", Answer::Yes, (dir / "p.wip").string(), true, false},
        {"yes, save dialog cancelled", Answer::Yes, std::nullopt, false, true},
        {"yes, write failed", Answer::Yes, (dir / "file" / "p.wip").string(), false, true},
        {"no", Answer::No, std::nullopt, true, false},
        {"cancel", Answer::Cancel, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        ScriptedSession s;
        s.Change();
        s.saveAnswer = c.answer;
        s.saveName = c.saveName;
        s.overwrite = true;
        EXPECT_EQ(s.session.New(), c.goesOn) << c.name;
        EXPECT_EQ(s.session.Modified, c.modifiedAfter) << c.name;
        // Work that was not saved is still there.
        EXPECT_EQ(s.session.project.grids.WireGrid[0][6] == "1", !c.goesOn) << c.name;
        ASSERT_FALSE(s.asked.empty());
        EXPECT_EQ(s.asked.front(), "Project has been changed, save changes?");
        if (std::string(c.name) == "yes, write failed") {
            ASSERT_EQ(s.failures.size(), 1u);
            EXPECT_NE(s.failures[0].find("p.wip"), std::string::npos) << s.failures[0];
            EXPECT_EQ(s.session.ProjectFile, kNotDefined);
            EXPECT_EQ(s.settings.RecentProjects[0], "");
        }
        std::filesystem::remove(dir / "p.wip");
    }
}

TEST(ProjectSession, OpenAndSaveAs) {
    TempDir dir;
    ScriptedSession s;
    s.Change();
    s.saveName = (dir / "a.wip").string();
    ASSERT_TRUE(s.session.SaveAs());
    EXPECT_EQ(s.session.Caption(), "Quillex - " + (dir / "a.wip").string());
    EXPECT_EQ(s.settings.RecentProjects[0], (dir / "a.wip").string());
    EXPECT_EQ(s.session.Results().currentfile, (dir / "a.current.dat").string());

    // Saving as the same name asks, naming the files that exist.
    s.overwrite = false;
    EXPECT_FALSE(s.session.SaveAs());
    EXPECT_EQ(s.asked.back(), "The following file(s) already exist, a.wip, a.geo, a.exc, a.cxc, "
                              "a.imp, a.txt, overwrite?");

    ScriptedSession other;
    ASSERT_TRUE(other.session.Open((dir / "a.geo").string()));
    EXPECT_EQ(other.session.ProjectFile, (dir / "a.wip").string());
    EXPECT_EQ(other.session.project.grids.WireGrid[0][6], "1");
    EXPECT_FALSE(other.session.Modified);
}

// A project whose base name is as long as a ".wip" name may be (251
// characters, and 242, the first that left no room for ".tmp" and six) is
// saved, saved again and read back whole, with nothing left beside it.
TEST(ProjectSession, LongestNameIsSavedAndReopened) {
    for (const std::size_t length : {242u, 251u}) {
        SCOPED_TRACE(length);
        TempDir dir;
        const std::string stem(length, 'q');
        ScriptedSession s;
        s.Change();
        s.session.project.notes = {"a note"};
        s.saveName = (dir / (stem + ".wip")).string();
        ASSERT_TRUE(s.session.SaveAs()) << (s.failures.empty() ? "" : s.failures.front());
        s.session.project.grids.WireGrid[0][8] = "5";
        s.session.Modified = true;
        ASSERT_TRUE(s.session.Save()) << (s.failures.empty() ? "" : s.failures.front());
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.insert(e.path().filename().string());
        std::set<std::string> expected;
        for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
            expected.insert(stem + ext);
        EXPECT_EQ(names, expected);

        ScriptedSession other;
        ASSERT_TRUE(other.session.Open((dir / (stem + ".geo")).string()));
        EXPECT_EQ(other.session.ProjectFile, (dir / (stem + ".wip")).string());
        EXPECT_EQ(other.session.project.grids.WireGrid[0][8], "5");
        EXPECT_EQ(other.session.project.notes, std::vector<std::string>{"a note"});
        EXPECT_TRUE(other.failures.empty()) << other.failures.front();
    }
}

// An unreadable project leaves a new, unnamed one: the next save asks for a
// name instead of overwriting the original with what was half read.
TEST(ProjectSession, UnreadableProjectIsNotOverwritten) {
    TempDir dir;
    {
        std::ofstream(dir / "b.wip") << "Quillex project file v2\nd\n300 x";
    }
    ScriptedSession s;
    EXPECT_FALSE(s.session.Open((dir / "b.wip").string()));
    ASSERT_EQ(s.failures.size(), 1u);
    EXPECT_EQ(s.session.ProjectFile, kNotDefined);
    EXPECT_EQ(s.session.Caption(), "Quillex");
    s.saveName = std::nullopt;
    EXPECT_FALSE(s.session.Save()); // asks for a name; cancelled
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(dir / "b.wip", text, error));
    EXPECT_EQ(text, "Quillex project file v2\nd\n300 x");
}

// With a project open, a project file that cannot be read leaves the session
// as it was: its project, its name and its modified mark ("No" to the save
// question keeps the changes).
TEST(ProjectSession, UnreadableProjectKeepsTheOpenOne) {
    TempDir dir;
    { std::ofstream(dir / "b.wip") << "Quillex project file v2\nd\n300 x"; }
    ScriptedSession s;
    s.Change();
    s.saveName = (dir / "a.wip").string();
    ASSERT_TRUE(s.session.SaveAs());
    s.session.project.notes = {"typed"};
    s.session.Modified = true;
    s.saveAnswer = Answer::No;
    EXPECT_FALSE(s.session.Open((dir / "b.wip").string()));
    EXPECT_EQ(s.failures.size(), 1u);
    EXPECT_EQ(s.session.ProjectFile, (dir / "a.wip").string());
    EXPECT_TRUE(s.session.Modified);
    EXPECT_EQ(s.session.project.notes, std::vector<std::string>{"typed"});
    EXPECT_EQ(s.session.project.grids.WireGrid[0][7], "0.001");
    EXPECT_EQ(s.settings.RecentProjects[0], (dir / "a.wip").string());
}

// A project whose ".wip" is whole but one of whose other files cannot be
// read is not opened: the open project stays, with its name and mark.
TEST(ProjectSession, DamagedCompanionKeepsTheOpenOne) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"b.geo", "0\r\n0 0 -0.25 0 0"},
                 {"b.exc", "1 0.5"},
                 {"b.cxc", "1 0.5 1"},
                 {"b.imp", "1 0.5 50"},
                 {"b.txt", nullptr}}; // a folder in its place: unreadable
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        ScriptedSession s;
        s.Change();
        s.saveName = (dir / "b.wip").string();
        ASSERT_TRUE(s.session.SaveAs());
        s.saveName = (dir / "a.wip").string();
        ASSERT_TRUE(s.session.SaveAs());
        if (c.text) {
            std::ofstream(dir / c.file, std::ios::binary) << c.text;
        } else {
            std::filesystem::remove(dir / c.file);
            std::filesystem::create_directory(dir / c.file);
        }
        s.session.project.notes = {"typed"};
        s.session.Modified = true;
        s.saveAnswer = Answer::No;
        EXPECT_FALSE(s.session.Open((dir / "b.wip").string()));
        ASSERT_EQ(s.failures.size(), 1u);
        EXPECT_NE(s.failures[0].find(c.file), std::string::npos) << s.failures[0];
        EXPECT_EQ(s.session.ProjectFile, (dir / "a.wip").string());
        EXPECT_TRUE(s.session.Modified);
        EXPECT_EQ(s.session.project.notes, std::vector<std::string>{"typed"});
        EXPECT_EQ(s.session.project.grids.WireGrid[0][7], "0.001");
        EXPECT_EQ(s.settings.RecentProjects[0], (dir / "a.wip").string());
    }
}

// Modified is what a save would write against the project last read, saved
// or made new: a change typed back is none; a cell that does not convert
// always counts.
TEST(ProjectSession, ModifiedComparesWhatASaveWrites) {
    TempDir dir;
    ScriptedSession s;
    s.Change();
    s.saveName = (dir / "a.wip").string();
    ASSERT_TRUE(s.session.SaveAs());
    const struct {
        const char* change;
        std::function<void(SolverProject&)> apply;
        bool modified;
    } cases[] = {
        {"nothing", [](SolverProject&) {}, false},
        {"notes", [](SolverProject& p) { p.notes.push_back("x"); }, true},
        {"blank row above the wire",
         [](SolverProject& p) {
             std::swap(p.grids.WireGrid[0], p.grids.WireGrid[2]);
             p.grids.WireGrid[0][0] = "1";
             p.grids.WireGrid[2][0] = "3";
         },
         false},
        {"same number written otherwise", [](SolverProject& p) { p.grids.WireGrid[0][7] = "1e-3"; },
         false},
        {"radius", [](SolverProject& p) { p.grids.WireGrid[0][7] = "0.002"; }, true},
        {"start frequency", [](SolverProject& p) { p.options.startfreq = "301"; }, true},
        {"cell not a number", [](SolverProject& p) { p.grids.WireGrid[0][2] = "x"; }, true},
    };
    for (const auto& c : cases) {
        const SolverProject saved = s.session.project;
        c.apply(s.session.project);
        s.session.NoteChange();
        EXPECT_EQ(s.session.Modified, c.modified) << c.change;
        s.session.project = saved;
        s.session.NoteChange();
        EXPECT_FALSE(s.session.Modified) << c.change << ", put back";
    }
}
