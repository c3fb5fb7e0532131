/*
 * Checks saving and opening a project as a set of six files that share a base name. BuiltProject
 * fills a project in memory, WriteProject puts it in a temporary folder of the test's own, and
 * ReadProject loads it into another project, or into one holding other data so that a reset shows.
 * The first tests cover the text itself, older headers and refused input. The later ones make a
 * save fail or stop at a chosen step and check that the folder still gives one whole version. The
 * switches for failing and stopping a save outlive the call they are meant for, so they are set
 * back to 0 straight after it.
 */
#include "solver/project/CompanionFiles.h"
#include "solver/project/ProjectFile.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "tests/support/InterruptedSave.h"
#include "tests/support/TempFolder.h"

#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace quill;
using gridrows::Row;

namespace {

// A read that fails is recorded as a test failure but does not end the test; the caller goes on
// with whatever text holds.
std::string Slurp(const std::filesystem::path& p) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
    return text;
}

// Binary mode keeps the line ends as given. The stream is a temporary, so the file is closed at
// the end of the statement and whole before the next line reads it.
void Put(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A project as the user builds it in the grids, with a comma locale.
SolverProject BuiltProject() {
    // The tests that compare whole grids open into grids of these same sizes; with other sizes the
    // row counts would differ and the comparison would fail.
    SolverProject p(InputGrids(12, 6, 6, 6));
    InputGrids& g = p.grids;
    // Wire cells are typed in thousandths of a metre, so the "300" below stands for 0.3 m.
    g.WireGridUnit = 1000;
    g.groundplane = false;
    Row(g.WireGrid, 0, {"0", "0", "0", "0", "0", "300", "1", "4", "arm a"}, 1);
    // 300,00002 becomes 0.30000002 in metres. Six digits would turn that into 0.3, so this cell
    // shows that wire values are written with as many digits as they need.
    Row(g.WireGrid, 1, {"0", "0", "300,00002", "0", "0", "600", "1", "4", "arm b"}, 1);
    Row(g.VoltGrid, 0, {"1", "0,6666666", "1", "0", "", "feed"});
    Row(g.VoltGrid, 1, {"2", "0,5", "0", "0", "gen.dat", ""});
    Row(g.CurrSourceGrid, 0, {"2", "0,25", "0,001", "-0,002"});
    Row(g.ImpGrid, 0, {"1", "0,1", "INF", "0", "0", "", "open"});
    Row(g.ImpGrid, 1, {"2", "0,9", "0", "0", "0", "z.dat", ""});
    ProjectOptions& o = p.options;
    // Seven digits, one more than the project file keeps for a frequency: it comes back as
    // 123,457.
    o.startfreq = "123,4567";
    o.stopfreq = "200";
    o.nofreq = "11";
    o.compnearfield = o.compspar = true;
    o.nearUnit = 3;
    o.nearfieldpointfile = "points file.txt";
    o.Greens.GreenFreeSpace = false;
    o.Greens.CavityLx = 1;
    o.Greens.CavityLy = 2;
    o.Greens.CavityLz = 0.5;
    o.Greens.CavityConstantQ = false;
    o.Greens.CavitySigma = 5.8e7;
    p.notes = {"first line", "", "  third line"};
    return p;
}

} // namespace

// Saved and reopened, the project is the same; saved again, byte for byte.
TEST(ProjectFile, RoundTripKeepsEveryCellOptionAndNote) {
    TempDir dir;
    SolverProject p = BuiltProject();
    // The comparisons below use this copy, so a change that the save made to p itself could not
    // hide a difference.
    const SolverProject before = p;
    const auto name = dir / "with blank" / "proj.wip";
    std::filesystem::create_directories(name.parent_path());
    ASSERT_FALSE(WriteProject(name, p, ',', "17.12.2026"));

    // ReadProject gets a project with empty grids, so what is found in it afterwards came from the
    // files.
    SolverProject back(InputGrids(12, 6, 6, 6));
    const ReadReport report = ReadProject(name, back, ',');
    ASSERT_TRUE(report.projectRead);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();

    // Wires come back in metres, each value exactly the typed one over 1000.
    EXPECT_EQ(back.grids.WireGridUnit, 1);
    // Columns 1 to 7 are the six coordinates and the radius, the cells that follow the unit. Exact
    // equality is meant: "300" must give the same double as 300 / 1000, not one close to it.
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 1; c <= 7; ++c)
            EXPECT_EQ(*CellNumber(back.grids.WireGrid[r][c], ','),
                      *CellNumber(before.grids.WireGrid[r][c], ',') / 1000)
                << r << "," << c;
    EXPECT_EQ(back.grids.WireGrid[1][9], "arm b");
    // Whole grids are compared as text, blank rows included, so 0,6666666 has to return with its
    // seven digits and its comma.
    EXPECT_EQ(back.grids.VoltGrid, before.grids.VoltGrid);
    EXPECT_EQ(back.grids.CurrSourceGrid, before.grids.CurrSourceGrid);
    EXPECT_EQ(back.grids.ImpGrid, before.grids.ImpGrid);
    EXPECT_EQ(back.notes, before.notes);
    EXPECT_EQ(back.options.startfreq, "123,457"); // the file's six digits
    EXPECT_EQ(back.options.nofreq, "11");
    EXPECT_EQ(back.options.nearUnit, 3);
    EXPECT_EQ(back.options.nearfieldpointfile, "points file.txt");
    EXPECT_TRUE(back.options.compspar);
    EXPECT_FALSE(back.options.Greens.GreenFreeSpace);
    EXPECT_EQ(back.options.Greens.CavityLy, 2);
    EXPECT_EQ(back.options.Greens.CavitySigma, 5.8e7);
    EXPECT_FALSE(back.options.Greens.CavityConstantQ);

    // The texts of the first save, keyed by extension, for the comparison with the second save.
    std::map<std::string, std::string> first;
    for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
        first[ext] = Slurp(CompanionPath(name, ext));
    // This save starts from other cells than the first: the unit is now 1 and the start frequency
    // already has six digits. The bytes must still match, which also needs the same date string,
    // as the date is written into the project file.
    ASSERT_FALSE(WriteProject(name, back, ',', "17.12.2026"));
    for (const auto& [ext, text] : first)
        EXPECT_EQ(Slurp(CompanionPath(name, ext.c_str())), text) << ext;
    // Each note ends in CR LF; an empty note stays as an empty line, and leading blanks are kept.
    EXPECT_EQ(first[".txt"], "first line\r\n\r\n  third line\r\n");
}

// Pins the exact bytes for default options. Line two is the date text as passed in, 123.4567 is
// cut to 123.457, and the last, empty line is the unset near-field point file. No cavity lines
// follow.
TEST(ProjectFile, WritesVersionTwoLines) {
    ProjectOptions o;
    o.stopfreq = "123.4567";
    SaveProblem problem;
    const auto text = ProjectText(o, "d", PlainFieldReader('.'), problem);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Quillex project file v2\r\nd\r\n300 123.457 1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                     "0 90 3\r\n0 360 3\r\n45 0 90\r\n0 1 1\r\n0 1 1\r\n0 1 1\r\n1\r\n\r\n");
}

// Older versions and the edge cases of the header and cavity lines.
TEST(ProjectFile, ReadsEveryVersion) {
    // The lines common to all cases; the last check in the loop takes stopfreq "200" from here for
    // each of them.
    const std::string body = "100 200 5\n0\n1\n1\n";
    const std::string angles = "0 90 3\n0 360 3\n45 0 90\n0 1 1\n0 1 1\n0 1 1\n2\n";
    // The word cavity counts in small or capital letters, but only with a line of values after it:
    // " Cavity" with nothing below it stays free space. The line of eight values gives sigma 3 and
    // constantQ false; the line of six has neither, so they become 1e-4 and true. In the
    // free-space rows sigma and constantQ are not checked.
    const struct {
        std::string text;
        bool freeSpace;
        double sigma;
        bool constantQ;
        bool spar;
        const char* pointFile;
    } cases[] = {
        {"Quillex project file v2\nd\n" + body + "1\n1\n1\n" + angles + "pts\n", true, 1e-4, true,
         true, "pts"},
        {"Quillex project file v2\nd\n" + body + "1\n1\n0\n" + angles + "pts\ncavity\n"
         "1 2 0.5 1000 3 1 0 1e-3\n", false, 3, false, true, "pts"},
        {"Quillex project file v2\nd\n" + body + "1\n1\n0\n" + angles + "pts\n Cavity\n", true,
         1e-4, true, true, "pts"},
        {"Something else\nd\n" + body + "1\n0\n0\n" + angles + "pts\nCAVITY\n1 2 0.5 1000 1 1e-3\n",
         false, 1e-4, true, false, "pts"},
        {"Something else\nBy Tovar Brisk, Nolde\n" + body + "0\n" + angles, true, 1e-4, true, false,
         "kept"},
    };
    for (const auto& c : cases) {
        ProjectOptions o;
        // These three values are set beforehand to show what reading replaces. Sigma 7 must not
        // survive in a cavity case, compspar must turn false in the last two cases, and "kept"
        // stays only where the text ends before the point file line.
        o.nearfieldpointfile = "kept";
        o.compspar = true;
        o.Greens.CavitySigma = 7;
        std::string error;
        ASSERT_TRUE(ReadProjectText(c.text, o, '.', error)) << error << "\n" << c.text;
        EXPECT_EQ(o.Greens.GreenFreeSpace, c.freeSpace) << c.text;
        if (!c.freeSpace) {
            EXPECT_EQ(o.Greens.CavitySigma, c.sigma) << c.text;
            EXPECT_EQ(o.Greens.CavityConstantQ, c.constantQ) << c.text;
            EXPECT_EQ(o.Greens.CavityLz, 0.5);
            EXPECT_FALSE(o.compfarfield); // no far field in a cavity
        } else {
            EXPECT_TRUE(o.compfarfield) << c.text;
        }
        EXPECT_EQ(o.compspar, c.spar) << c.text;
        EXPECT_EQ(o.nearfieldpointfile, c.pointFile) << c.text;
        // nearUnit comes from the last line of angles, which all the cases share.
        EXPECT_EQ(o.nearUnit, 2);
        EXPECT_EQ(o.stopfreq, "200");
        EXPECT_FALSE(o.linfreq);
    }
}

// A truncated or missing project file: the project becomes a new one and no
// half-read value reaches it.
TEST(ProjectFile, UnreadableFileGivesAnEmptyProject) {
    TempDir dir;
    SolverProject full = BuiltProject();
    ASSERT_FALSE(WriteProject(dir / "p.wip", full, ',', "d"));
    const std::string text = Slurp(dir / "p.wip");
    // With the date "d", the first two lines take 25 and 3 bytes, so a cut at 30 leaves "12" of
    // the start frequency 123.457. That is a valid number but a wrong one, and it must not reach
    // the project.
    for (std::size_t cut : {text.size() / 2, std::size_t(30), std::size_t(0)}) {
        Put(dir / "p.wip", text.substr(0, cut));
        // The project handed in is full, so the blank grid and the "300" checked below can only
        // come from the reset. The companion files are still whole on disk, yet nothing of them
        // may show up.
        SolverProject p = BuiltProject();
        p.options.startfreq = "1";
        const ReadReport report = ReadProject(dir / "p.wip", p, ',');
        EXPECT_FALSE(report.projectRead) << cut;
        // Only the project file is reported; the companions add no messages of their own.
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_NE(report.problems[0].find("p.wip"), std::string::npos);
        EXPECT_EQ(p.options.startfreq, "300") << cut;
        EXPECT_EQ(p.grids.VoltGrid[0][0], "") << cut;
        EXPECT_TRUE(p.notes.empty());
    }
}

// A ".geo" name reads the ".wip" of the same base; a ".txt" name gets the notes.
TEST(ProjectFile, AnyCompanionNameNamesTheProject) {
    TempDir dir;
    SolverProject p = BuiltProject();
    p.notes = {};
    ASSERT_FALSE(WriteProject(dir / "a.txt", p, ',', "d"));
    // The names come in the order in which a save writes the files.
    EXPECT_EQ(ExistingProjectFiles(dir / "a.wip"),
              (std::vector<std::string>{"a.wip", "a.geo", "a.exc", "a.cxc", "a.imp", "a.txt"}));
    EXPECT_EQ(Slurp(dir / "a.txt"), ""); // empty notes, still a file
    SolverProject back(InputGrids(12, 6, 6, 6));
    EXPECT_TRUE(ReadProject(dir / "a.geo", back, ',').projectRead);
    EXPECT_EQ(back.grids.VoltGrid[0][1], "0,6666666");

    // Only files that exist are listed, and the rest keep their order.
    std::filesystem::remove(dir / "a.geo");
    std::filesystem::remove(dir / "a.exc");
    std::filesystem::remove(dir / "a.cxc");
    std::filesystem::remove(dir / "a.imp");
    EXPECT_EQ(ExistingProjectFiles(dir / "a.wip"), (std::vector<std::string>{"a.wip", "a.txt"}));
}

// A field that is not a number refuses the save, naming the field.
TEST(ProjectFile, BadFieldRefusesTheSave) {
    TempDir dir;
    SolverProject p = BuiltProject();
    p.options.thetainc = "abc";
    const auto problem = WriteProject(dir / "p.wip", p, ',', "d");
    ASSERT_TRUE(problem);
    // field holds the name of the option, while the message uses the wording meant for the user.
    EXPECT_EQ(problem->field, "thetainc");
    EXPECT_EQ(problem->message, "Error in Theta inc. (far-field): Invalid floating point value");
    p.options.thetainc = "3";
    // With a comma locale 2,5 is a valid number, but this field takes whole numbers only.
    p.options.nofreq = "2,5";
    EXPECT_EQ(WriteProject(dir / "p.wip", p, ',', "d")->message,
              "Error in number of frequencies: Invalid integer value");
    // Neither refused save left a file behind, not even those whose contents were valid.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A write that cannot happen names the file and leaves the old files intact.
TEST(ProjectFile, FailedWriteKeepsTheOldFiles) {
    TempDir dir;
    SolverProject p = BuiltProject();
    ASSERT_FALSE(WriteProject(dir / "p.wip", p, ',', "d"));
    const std::string oldGeo = Slurp(dir / "p.geo");
    // "file" is an ordinary file, so no path below it can be created and the save has to fail.
    Put(dir / "file", "x");
    const auto problem = WriteProject(dir / "file" / "p.wip", p, ',', "d");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->message.find("p.wip"), std::string::npos) << problem->message;

    // The wire is changed so that a new ".geo" would differ from the old one; otherwise the last
    // check would pass whatever the save did.
    p.grids.WireGrid[0][6] = "1";
    base::FailNthAtomicWrite(2); // the ".geo"
    const auto second = WriteProject(dir / "p.wip", p, ',', "d");
    // Zero switches the failure off; left on, it could hit a save in a later test.
    base::FailNthAtomicWrite(0);
    ASSERT_TRUE(second);
    EXPECT_NE(second->message.find("p.geo"), std::string::npos) << second->message;
    EXPECT_EQ(Slurp(dir / "p.geo"), oldGeo);
}

// A save that fails at any of its six files (a full disk, say) leaves every
// old file of the project as it was, and no temporary file: never a new
// ".wip" over old companions. It says which file failed and that nothing was
// saved.
TEST(ProjectFile, FailedSaveLeavesEveryOldFile) {
    TempDir dir;
    SolverProject p = BuiltProject();
    ASSERT_FALSE(WriteProject(dir / "p.wip", p, ',', "old date"));
    // The order in which a save writes its files. The loop below relies on it: when write nth
    // fails, order[nth - 1] is the file that the message must name.
    const char* const order[] = {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"};
    std::map<std::string, std::string> old;
    for (const char* ext : order)
        old[ext] = Slurp(CompanionPath(dir / "p.wip", ext));
    SolverProject changed = BuiltProject();
    // One change for each of the six files, in the order above. A file replaced by a failed save
    // would therefore differ from its old text.
    changed.options.nofreq = "31";
    changed.grids.WireGrid[0][8] = "7";
    changed.grids.VoltGrid[0][2] = "2";
    changed.grids.CurrSourceGrid[0][2] = "0,5";
    changed.grids.ImpGrid[0][3] = "1";
    changed.notes = {"new notes"};
    for (int nth = 1; nth <= 6; ++nth) {
        SolverProject attempt = changed;
        base::FailNthAtomicWrite(nth);
        const auto problem = WriteProject(dir / "p.wip", attempt, ',', "new date");
        base::FailNthAtomicWrite(0);
        ASSERT_TRUE(problem) << nth;
        const std::string failed = std::string("p") + order[nth - 1];
        EXPECT_NE(problem->message.find("Error writing file " + (dir / failed).string()),
                  std::string::npos)
            << problem->message;
        EXPECT_NE(problem->message.find("The project was not saved"), std::string::npos)
            << problem->message;
        for (const char* ext : order)
            EXPECT_EQ(Slurp(CompanionPath(dir / "p.wip", ext)), old[ext]) << nth << " " << ext;
        // Six entries are just the project's files, so no temporary is left.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  6)
            << nth;
    }
    // The counterpart to the loop: the same changes, saved without a failure, alter all six files.
    // This shows that the comparisons above could have caught a replaced file.
    ASSERT_FALSE(WriteProject(dir / "p.wip", changed, ',', "new date"));
    for (const char* ext : order)
        EXPECT_NE(Slurp(CompanionPath(dir / "p.wip", ext)), old[ext]) << ext;
}

// A save killed between any two of its renames: the next Open reads one
// whole version (the new one from the moment the save's list of renames was
// in place, with a new source position and a new frequency count together),
// and what the kill left is gone after that Open or the next save.
TEST(ProjectFile, SaveKilledBetweenRenamesReadsAsOneVersion) {
    TempDir dir;
    SolverProject old = BuiltProject();
    SolverProject changed = BuiltProject();
    changed.options.nofreq = "31";
    changed.grids.VoltGrid[0][1] = "0,25";
    // Projects are compared by the text a save would write, since their cells differ: one holds
    // 300 in thousandths, the one read back 0,3 in metres. The result is used unchecked, so each
    // number in the project must convert.
    const auto texts = [](const SolverProject& p) {
        SaveProblem problem;
        return *ProjectFileTexts(p, ',', "d", PlainFieldReader(','), problem);
    };
    const auto names = [&] {
        std::set<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            n.insert(e.path().filename().string());
        return n;
    };
    const std::set<std::string> six{"p.cxc", "p.exc", "p.geo", "p.imp", "p.txt", "p.wip"};
    // Step 1 stops before the list of renames is in place, so the old version must be read. Steps
    // 2 to 8 stop after that, and the next Open must give the new version.
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        SolverProject before = old;
        // Puts the old version back first, as the step before may have left the new one in the
        // folder.
        ASSERT_FALSE(WriteProject(dir / "p.wip", before, ',', "d"));
        SolverProject attempt = changed;
        base::StopNextGroupWriteAt(step);
        ASSERT_TRUE(WriteProject(dir / "p.wip", attempt, ',', "d"));
        base::StopNextGroupWriteAt(0);
        SolverProject read(InputGrids(12, 6, 6, 6));
        const ReadReport report = ReadProject(dir / "p.wip", read, ',');
        EXPECT_TRUE(report.Complete()) << report.problems.front();
        EXPECT_EQ(texts(read), texts(step == 1 ? old : changed));
        // With no list to follow, the Open leaves the temporaries of step 1 where they are, and
        // the next save has to remove them. All files are dated five minutes back first, so that
        // the leftovers are not fresh when that save runs.
        if (step == 1) {
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                std::filesystem::last_write_time(e.path(),
                                                 std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::minutes(5));
            ASSERT_FALSE(WriteProject(dir / "p.wip", attempt, ',', "d"));
        }
        EXPECT_EQ(names(), six);
    }

    // A list of renames that cannot be followed is said, naming it; the
    // project does not read as whole.
    Put(dir / "p.wip.renames", "p.wip.tmpAbc123");
    SolverProject read(InputGrids(12, 6, 6, 6));
    const ReadReport report = ReadProject(dir / "p.wip", read, ',');
    EXPECT_FALSE(report.Complete());
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], base::Msg(991) + (dir / "p.wip.renames").string() +
                                      ": not a list of renames of this program");
}

// A save killed after its first rename whose list of renames was then cut,
// or names a temporary file that is gone: the project is not read (message
// 991 naming the list or the file), and its files, the list and the
// temporaries stay as they were, for the next Open too.
TEST(ProjectFile, DamagedListOfRenamesIsNotRead) {
    using interruptedsave::Damage;
    const struct {
        Damage damage;
        const char* why; // after the path of the list, or of the missing temporary
    } cases[] = {
        {Damage::CutAtLineEnd, ": not a list of renames of this program"},
        {Damage::CutInsideName, ": not a list of renames of this program"},
        {Damage::MissingTemporary, ": the list of renames names it, but it is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.damage));
        TempDir dir;
        SolverProject old = BuiltProject();
        ASSERT_FALSE(WriteProject(dir / "p.wip", old, ',', "d"));
        SolverProject changed = BuiltProject();
        changed.options.nofreq = "31";
        changed.notes = {"new notes"};
        std::filesystem::path missing;
        // The path of the temporary is noted inside the callback, while the file still exists; in
        // the MissingTemporary case it is gone once this call returns. The ASSERT_TRUE in the
        // callback leaves only the callback, not the test.
        const std::filesystem::path list = interruptedsave::KilledAfterFirstRename(
            dir / "p.wip",
            [&] {
                ASSERT_TRUE(WriteProject(dir / "p.wip", changed, ',', "d"));
                for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                    if (e.path().filename().string().starts_with("p.wip.tmp"))
                        missing = e.path();
            },
            c.damage);
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            files[e.path().filename().string()] = Slurp(e.path());
        // This makes 12 entries, or 11 when a temporary was removed, as the comparison counts as
        // 1.
        ASSERT_EQ(files.size(), 6u + 1 + 5 - (c.damage == Damage::MissingTemporary))
            << "six files, the list, the five temporaries not in place";
        // The second round shows that the first Open neither repaired nor removed anything: it
        // must give the same message and find the same files with the same contents.
        for (int twice = 0; twice < 2; ++twice) {
            SolverProject read(InputGrids(12, 6, 6, 6));
            const ReadReport report = ReadProject(dir / "p.wip", read, ',');
            EXPECT_FALSE(report.projectRead);
            ASSERT_EQ(report.problems.size(), 1u);
            const std::filesystem::path named =
                c.damage == Damage::MissingTemporary ? missing : list;
            EXPECT_EQ(report.problems[0], base::Msg(991) + named.string() + c.why);
            std::map<std::string, std::string> now;
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                now[e.path().filename().string()] = Slurp(e.path());
            EXPECT_EQ(now, files);
        }
    }
}

// Blank wire rows: saving removes them and the sources keep their wires.
TEST(ProjectFile, BlankWireRowsAreCompactedOnSave) {
    TempDir dir;
    SolverProject p(InputGrids(8, 4, 4, 4));
    Row(p.grids.WireGrid, 0, {"0", "0", "0", "0", "0", "1", "0.001", "3", "first"}, 1);
    Row(p.grids.WireGrid, 3, {"1", "0", "0", "1", "0", "1", "0.001", "3", "second"}, 1);
    Row(p.grids.VoltGrid, 0, {"4", "0.5", "1", "0"});
    ASSERT_FALSE(WriteProject(dir / "p.wip", p, '.', "d"));
    // Wire 4 has moved up to row 2, and its source with it, so the file says 2. The blank before
    // the line end belongs to the line.
    EXPECT_EQ(Slurp(dir / "p.exc"), "2 0.5 1 0 \r\n");
    SolverProject back(InputGrids(8, 4, 4, 4));
    ASSERT_TRUE(ReadProject(dir / "p.wip", back, '.').projectRead);
    EXPECT_EQ(back.grids.WireGrid[1][9], "second");
    EXPECT_EQ(back.grids.VoltGrid[0][0], "2");
}

// A cavity project keeps its cavity; it has no ground plane.
TEST(ProjectFile, CavityProjectHasNoGroundPlane) {
    TempDir dir;
    SolverProject p = BuiltProject();
    ASSERT_FALSE(WriteProject(dir / "p.wip", p, ',', "d"));
    // BuiltProject has no ground plane, so its own ".geo" could not show the rule. This one starts
    // with 1 and must still give groundplane false, because the project file describes a cavity.
    Put(dir / "p.geo", "1\n0 0 0 0 0 1 3 0.001\n");
    SolverProject back(InputGrids(12, 6, 6, 6));
    ASSERT_TRUE(ReadProject(dir / "p.wip", back, ',').projectRead);
    EXPECT_FALSE(back.options.Greens.GreenFreeSpace);
    EXPECT_FALSE(back.grids.groundplane);
}

// BuiltProject sets the cavity and the point file to other than their defaults, so finding them
// after the reset means they were kept. The other options, the grids and the notes start afresh.
TEST(ProjectFile, NewKeepsGreensFunctionAndPointFile) {
    SolverProject p = BuiltProject();
    ResetToNew(p);
    EXPECT_EQ(p.options.startfreq, "300");
    EXPECT_EQ(p.options.phistop, "360");
    EXPECT_EQ(p.options.nearUnit, 1);
    EXPECT_FALSE(p.options.compspar);
    EXPECT_FALSE(p.options.Greens.GreenFreeSpace);
    EXPECT_EQ(p.options.nearfieldpointfile, "points file.txt");
    EXPECT_EQ(p.grids.WireGrid[0][1], "");
    // The grid is cleared but not left bare: column 0 holds the row numbers again.
    EXPECT_EQ(p.grids.WireGrid[0][0], "1");
    EXPECT_EQ(p.grids.WireGridUnit, 1);
    EXPECT_TRUE(p.notes.empty());
}
