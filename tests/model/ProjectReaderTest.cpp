/*
 * Pins down which project files are read, which values are adjusted on the way in, and what a
 * refused file leaves behind. Inputs are mostly made by formatting a small or fixture project that
 * was edited beforehand, or by replacing a piece of the formatted text, so that a case differs
 * from a readable file in one respect. EdgeCases hands bytes straight to ParseProjectFile, while
 * the failure tests go through Target, which saves them to disk, calls ReadProjectFile and
 * compares the project with its earlier state. The expected numbers tell refusals apart: 39 is an
 * unsupported version, 36 a reading error that ReadProjectFile extends with place and reason, and
 * -1 a refusal with nothing but the fixed text.
 */
#include "Fixture.h"

#include "platform/base/Files.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>

using namespace modeltest;
namespace fs = std::filesystem;

namespace {

// The whole text of a -1 refusal. Message 36 begins with the same words, but from ReadProjectFile
// it goes on with the path and the reason.
const char* const kFixed = "Error in reading file";

// Replaces the first match and no other, so callers include neighbouring lines in `from` to hit
// the right place. A missing `from` fails the test, since the unedited text would otherwise be
// tested under the case's name.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "missing: " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// One zone with two ports, a function unit with a port, a junction and a
// cable from the unit's port to the junction.
Project SmallProject() {
    Project p;
    zon z(p, 1, 0, 500, 500, 500, -1);
    z.Ports.emplace_back(p, 0, 1, 0, 300);
    z.Ports.emplace_back(p, 0, 2, 500, 300);
    fenhet f(p, 1, 100, 100, 400, 100, 0);
    f.Ports.emplace_back(p, 0, 3, 150, 300);
    // push_back stores a copy, so the unit needs its port before this line; the same holds for the
    // cable and the zone further down.
    z.FunctionUnits.push_back(f);
    z.Junctions.emplace_back(p, 0, 1, 300, 200);
    senhet s(p, 1, 0, 1, false);
    // End 2 sits on the zone's junction rather than on a port: Junction2 is index 0 in Junctions,
    // and Port2 stays -1. Cases that test a zone port at this end must first clear AtJunction2.
    s.Owner2 = 0;
    s.Port2 = -1;
    s.OnZone2 = true;
    s.AtJunction2 = true;
    s.Junction2 = 0;
    s.RoutePoints = {xypoint(150, 300), xypoint(300, 200)};
    // Sizes the load lists, so it has to come before values are stored in them. Their indexes
    // start at 1: with two conductors, LoadR1(1) is the first and LoadR2(2) the last.
    s.setConductorCount(2);
    s.LoadR1(1) = 50;
    s.LoadR2(2) = 75;
    s.CouplingUnits.emplace_back(p, 1, 200, 250, 0, 1, 0.25);
    z.Cables.push_back(s);
    p.ZoneList.push_back(z);
    return p;
}

// Coupling unit `k` of the small project's cable: a trapezoid of `params`.
void SetWave(Project& p, size_t k, const std::array<double, 6>& params) {
    // In `params`, index 0 is the amplitude, 1 the rise, 2 the value that messages call tb, and 4
    // the delay, as the cases below use them.
    kenhet& unit = p.ZoneList[0].Cables[0].CouplingUnits[k];
    unit.WaveformType = 0;
    unit.WaveParams = params;
}

// One edited copy of the small project.
template <typename Edit> std::string Edited(Edit edit) {
    // A new project for each call keeps one case's edit out of the next. The writer puts invalid
    // values in the text as they are, which is what lets these edits test the reader.
    Project p = SmallProject();
    edit(p);
    return FormatProjectFile(p);
}

// The same text in Windows-1252, as the old program wrote it (only Latin-1
// letters in it: two-byte sequences starting with 0xC3).
std::string AsWindows1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // The second byte plus 0x40 is the Latin-1 code: "å" is C3 A5 in UTF-8, and A5 + 40 gives
        // E5. The index moves on inside the expression, so both bytes are consumed.
        if (static_cast<unsigned char>(utf8[i]) == 0xC3)
            out.push_back(char(static_cast<unsigned char>(utf8[++i]) + 0x40));
        else
            out.push_back(utf8[i]);
    }
    return out;
}

TEST(ProjectReader, EdgeCases) {
    const std::string text = FormatProjectFile(SmallProject());
    // "%V" holds the place of the version line until version() fills it in. oldLayout also loses
    // the "0" after the zone's name, which is the lock line that 3 0 files don't have.
    const std::string withVersion = Replaced(text, "3 2\r\n", "%V\r\n");
    const std::string oldLayout = Replaced(withVersion, "Zone 1\r\n0\r\n", "Zone 1\r\n");
    const std::string locked = Edited([](Project& p) { p.ZoneList[0].Locked = true; });
    auto version = [](std::string t, const char* v) { return Replaced(t, "%V", v); };
    // 99998 note lines are the most the header takes; the refusal case puts one more in front. A
    // zone's own notes may number 99999.
    std::string notes98;
    for (int i = 0; i < 99998; ++i)
        notes98 += "*n\r\n";
    // inf - inf, as arithmetic on a huge size gives it, is a NaN with its sign set.
    const std::string negativeNan =
        Edited([](Project& p) { p.ZoneList[0].OffsetZ = std::copysign(std::nan(""), -1.0); });
    using Check = std::function<void(const Project&)>;
    // For files that need only be read without error, and for refused ones, whose check is not
    // run.
    const Check none = [](const Project&) {};
    const zon* z = nullptr;
    // Also stores the zone in z, so that later lines of a check can write z->. A check must call
    // zone(p) or cable(p) before using z, which otherwise still points into the previous case's
    // project, already destroyed.
    auto zone = [&](const Project& p) -> const zon& { return z = &p.ZoneList[0], *z; };
    auto cable = [&](const Project& p) -> const senhet& { return zone(p).Cables[0]; };

    struct Case {
        const char* what;
        std::string bytes;
        int message; // 0: read
        Check check;
    };
    const Case cases[] = {
        {"version 3 2", version(withVersion, "3 2"), 0, none},
        {"version 3 1", version(withVersion, "3 1"), 0, none},
        {"version 1 2", version(withVersion, "1 2"), 0, none},
        {"version 3 0: no lock line", version(oldLayout, "3 0"), 0, none},
        {"version 3 2 reads the lock line", locked, 0,
         [&](const Project& p) { EXPECT_TRUE(zone(p).Locked); }},
        {"version 2 0: no lock line, zones unlocked",
         Replaced(Replaced(locked, "Zone 1\r\n1\r\n", "Zone 1\r\n"), "3 2\r\n", "2 0\r\n"), 0,
         [&](const Project& p) { EXPECT_FALSE(zone(p).Locked); }},
        {"version 3 9 refused", version(withVersion, "3 9"), 39, none},
        {"version 4 0 refused", version(withVersion, "4 0"), 39, none},
        {"version 4 3 refused", version(withVersion, "4 3"), 39, none},
        {"version 2 5 refused", version(withVersion, "2 5"), 39, none},
        {"\"*\" note: empty line; blanks kept", "*\r\n*  two\r\n" + text, 0,
         [](const Project& p) {
             EXPECT_EQ(p.Header.Notes, (TextList{"", "  two"}));
         }},
        {"width 10 and height 20 read as 50", Edited([](Project& p) {
             // The file really holds 10 and 20; the reader raises them to 50 instead of refusing
             // them.
             p.ZoneList[0].Width = 10;
             p.ZoneList[0].FunctionUnits[0].Height = 20;
         }),
         0,
         [&](const Project& p) {
             EXPECT_EQ(zone(p).Width, 50);
             EXPECT_EQ(zone(p).FunctionUnits[0].Height, 50);
         }},
        {"ShieldType 3 and -2 read as -1, 0 and 2 (frequency points) kept", Edited([](Project& p) {
             // Further units are copies of unit 0 with another ShieldType, so the file holds 3,
             // -2, 0 and 2 in that order and the units differ in nothing else.
             p.ZoneList[0].Cables[0].CouplingUnits[0].ShieldType = 3;
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(
                 p.ZoneList[0].Cables[0].CouplingUnits[0]);
             p.ZoneList[0].Cables[0].CouplingUnits[1].ShieldType = -2;
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(
                 p.ZoneList[0].Cables[0].CouplingUnits[0]);
             p.ZoneList[0].Cables[0].CouplingUnits[2].ShieldType = 0;
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(
                 p.ZoneList[0].Cables[0].CouplingUnits[0]);
             p.ZoneList[0].Cables[0].CouplingUnits[3].ShieldType = 2;
         }),
         0,
         [&](const Project& p) {
             EXPECT_EQ(cable(p).CouplingUnits[0].ShieldType, -1);
             EXPECT_EQ(cable(p).CouplingUnits[1].ShieldType, -1);
             EXPECT_EQ(cable(p).CouplingUnits[2].ShieldType, 0);
             EXPECT_EQ(cable(p).CouplingUnits[3].ShieldType, 2);
         }},
        {"\"Ej definierad\" in file fields, not in names", Edited([](Project& p) {
             zon& w = p.ZoneList[0];
             w.Name = w.EmpFile = w.Ports[0].FilterFile = w.Junctions[0].Name = "Ej definierad";
             // A mixed list shows that entries are translated one by one: the first becomes "Not
             // defined" and "x.rad" stays.
             w.RadarFiles = {"Ej definierad", "x.rad"};
             w.Cables[0].CouplingUnits[0].ExtraText2 = "Ej definierad";
         }),
         0,
         [&](const Project& p) {
             EXPECT_EQ(zone(p).Name, "Ej definierad");
             EXPECT_EQ(z->EmpFile, "Not defined");
             EXPECT_EQ(z->RadarFiles, (TextList{"Not defined", "x.rad"}));
             EXPECT_EQ(z->Ports[0].FilterFile, "Not defined");
             EXPECT_EQ(z->Cables[0].CouplingUnits[0].ExtraText2, "Not defined");
             EXPECT_EQ(z->Junctions[0].Name, "Ej definierad");
         }},
        {"a coupling unit off its segment but placed in range read",
         Edited([](Project& p) { p.ZoneList[0].Cables[0].CouplingUnits[0].SegmentPos = -1.5; }), 0,
         [&](const Project& p) { EXPECT_EQ(cable(p).CouplingUnits[0].SegmentPos, -1.5); }},
        // The geometry would place them beyond any coordinate a file holds.
        {"a coupling unit's segment position of 1e9 refused",
         Edited([](Project& p) { p.ZoneList[0].Cables[0].CouplingUnits[0].SegmentPos = 1e9; }), -1,
         none},
        {"a coupling unit's segment position of nan refused", Edited([](Project& p) {
             p.ZoneList[0].Cables[0].CouplingUnits[0].SegmentPos = std::nan("");
         }),
         -1, none},
        // Ports and points shifted by one would overflow before their checks.
        {"a function-unit port of -2147483648 refused",
         Edited([](Project& p) { p.ZoneList[0].Cables[0].Port1 = INT_MIN; }), -1, none},
        {"a zone port of -2147483648 refused", Edited([](Project& p) {
             senhet& c = p.ZoneList[0].Cables[0];
             // With OnZone2 set and AtJunction2 cleared, end 2 is looked up among the zone's
             // ports. Left at the junction, Port2 would not be what the case tests.
             c.AtJunction2 = false;
             c.Port2 = INT_MIN;
         }),
         -1, none},
        {"a coupling unit after point 2147483647 refused", Edited([](Project& p) {
             kenhet& k = p.ZoneList[0].Cables[0].CouplingUnits[0];
             // The two points of a unit must be neighbours. 2147483647 + 1 would wrap to
             // -2147483648 on common hardware, so this pair could pass for neighbours if the sum
             // were taken before the range was checked.
             k.Point1 = INT_MAX;
             k.Point2 = INT_MIN;
         }),
         -1, none},
        {"a coupling unit's repeated trapezoid of a negative rise refused", Edited([](Project& p) {
             SetWave(p, 0, {2, -0.5, 0.25, 0.25, 0, 1000});
         }),
         36, none},
        {"a coupling unit's negative delay read, and a negative rise of no amplitude",
         Edited([](Project& p) {
             SetWave(p, 0, {2, 0.25, 0.25, 0.25, -3, 1000});
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(
                 p.ZoneList[0].Cables[0].CouplingUnits[0]);
             // The rise of -0.5 is refused in the case above with an amplitude of 2; here the
             // amplitude is 0, and the same rise is read and kept.
             SetWave(p, 1, {0, -0.5, 0.25, 0.25, 0, 1000});
         }),
         0,
         [&](const Project& p) {
             EXPECT_EQ(cable(p).CouplingUnits[0].WaveParams[4], -3);
             EXPECT_EQ(cable(p).CouplingUnits[1].WaveParams[1], -0.5);
         }},
        {"a NaN of either sign saves again as it reads", negativeNan, 0,
         [&](const Project& p) {
             // A NaN is unequal to itself, so the round trip is compared as text, which also shows
             // whether the sign survives.
             EXPECT_TRUE(std::isnan(zone(p).OffsetZ));
             EXPECT_EQ(FormatProjectFile(p), negativeNan);
         }},
        {"count 99 999 read", Edited([](Project& p) { p.ZoneList[0].Notes.assign(99999, "n"); }), 0,
         [&](const Project& p) { EXPECT_EQ(zone(p).Notes.size(), 99999u); }},
        {"count 100 000 refused",
         Edited([](Project& p) { p.ZoneList[0].Notes.assign(100000, "n"); }), 36, none},
        {"99 998 note lines read", notes98 + text, 0,
         [](const Project& p) { EXPECT_EQ(p.Header.Notes.size(), 99998u); }},
        {"99 999 note lines refused", "*n\r\n" + notes98 + text, 36, none},
        {"negative counts give empty lists",
         Replaced(Edited([](Project& p) {
                      // These two names make the block of count and lines easy to find. The
                      // replacement drops both lines along with the count of 2, so -3 has to be
                      // read as "no lines follow".
                      p.ZoneList[0].Notes = {"nA", "nB"};
                  }),
                  "\r\n2\r\nnA\r\nnB\r\n", "\r\n-3\r\n"),
         0, [&](const Project& p) { EXPECT_TRUE(zone(p).Notes.empty()); }},
        {"longer end-2 and code lists cut to the end-1 length", Edited([](Project& p) {
             senhet& c = p.ZoneList[0].Cables[0];
             for (d1Darray* a : {&c.LoadR2, &c.LoadL2, &c.LoadC2})
                 a->resize(4);
             // Stored again after the resize, so the check doesn't depend on resize keeping old
             // values. Index 2 is the last one that survives the cut from 4 to 2.
             c.LoadR2(2) = 75;
             c.ConductorCodes.resize(3);
         }),
         0,
         [&](const Project& p) {
             // The end-1 lists were left at two conductors, and that length decides: surplus end-2
             // values and codes are dropped, whereas the next two cases show that missing ones are
             // refused.
             EXPECT_EQ(cable(p).LoadR2.size(), 2);
             EXPECT_EQ(cable(p).LoadR2(2), 75);
             EXPECT_EQ(cable(p).ConductorCodes.size(), 2);
             EXPECT_EQ(cable(p).LoadR1(1), 50);
         }},
        {"shorter end-2 list refused", Edited([](Project& p) {
             senhet& c = p.ZoneList[0].Cables[0];
             for (d1Darray* a : {&c.LoadR2, &c.LoadL2, &c.LoadC2})
                 a->resize(1);
         }),
         -1, none},
        {"shorter code list refused",
         Edited([](Project& p) { p.ZoneList[0].Cables[0].ConductorCodes.resize(1); }), -1, none},
        {"node numbers dense in file order",
         Edited([](Project& p) { p.ZoneList[0].Ports[0].NodeNumber = 40; }), 0,
         [&](const Project& p) {
             // The 40 in the file is ignored and numbers are given out anew. A zone port takes
             // two, so the ports start at 1 and 3; the unit's port takes 5, the junction 6, and
             // NodeCounter is left at 7, the next free number.
             EXPECT_EQ(zone(p).Ports[0].NodeNumber, 1);
             EXPECT_EQ(z->Ports[1].NodeNumber, 3);
             EXPECT_EQ(z->FunctionUnits[0].Ports[0].NodeNumber, 5);
             EXPECT_EQ(z->Junctions[0].NodeNumber, 6);
             EXPECT_EQ(p.NodeCounter, 7);
         }},
        {"style lines match exactly",
         Replaced(text, "\r\n-\r\n-\r\n-\r\n", "\r\nfsbold\r\nfsItalic\r\n-\r\n"), 0,
         [](const Project& p) {
             // Case matters: "fsbold" sets nothing and is no error either, while "fsItalic" is
             // recognised.
             EXPECT_FALSE(p.Header.Font.Bold);
             EXPECT_TRUE(p.Header.Font.Italic);
             EXPECT_FALSE(p.Header.Font.Underline);
         }},
        {"drawing positions up to 100 000 000",
         Replaced(text, "0 500 500 500", "-100000000 500 100000000 500"), 0,
         [&](const Project& p) { EXPECT_EQ(zone(p).X, -100000000); }},
        {"old Windows-1252 file", AsWindows1252(Edited([](Project& p) {
             // The text may hold only letters that AsWindows1252 can convert: "Å" is C3 85 in
             // UTF-8 and becomes the single byte C5.
             p.Header.Notes = {"Åska över ön"};
             p.ZoneList[0].Name = "Kök";
         })),
         0,
         [&](const Project& p) {
             EXPECT_EQ(p.Header.Notes, TextList{"Åska över ön"});
             EXPECT_EQ(zone(p).Name, "Kök");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        const Result r = ParseProjectFile(c.bytes, p);
        if (c.message == 0) {
            ASSERT_TRUE(r.ok()) << r.Text;
            c.check(p);
        } else {
            // Bytes parsed from memory have no path, so message 36 has its bare text here. The
            // place and the reason are tested through ReadProjectFile further down.
            EXPECT_EQ(r.Number, c.message) << r.Text;
            EXPECT_EQ(r.Text, c.message == 39   ? "Project file couldn't be read since it was made "
                                                  "with a different version of YRLA"
                              : c.message == 36 ? "Error in reading file"
                                                : kFixed);
        }
    }
    // Zero-length objects: negative object counts give none.
    Project empty;
    // A zone without objects is written with its four counts as successive "0" lines, which gives
    // the replacement below something to match.
    empty.ZoneList.emplace_back(empty, 1, 0, 100, 100, 100, -1);
    Project p;
    ASSERT_TRUE(ParseProjectFile(Replaced(FormatProjectFile(empty), "\r\n0\r\n0\r\n0\r\n0\r\n",
                                          "\r\n-1\r\n-5\r\n0\r\n-2\r\n"),
                                 p)
                    .ok());
    // No records stand behind the changed counts, so the successful read also shows that -5 and -2
    // don't make the reader take following lines as objects.
    EXPECT_TRUE(p.ZoneList[0].Ports.empty());
}

// Bytes that are not valid UTF-8 are decoded as Windows-1252: 0x80 can't begin a UTF-8 sequence,
// so the first text takes that path. The second is C3 83 C2 A5, valid UTF-8 that merely looks like
// a wrongly decoded "å", and must not be decoded a second time.
TEST(ProjectReader, TextDecoding) {
    // Windows-1252's own letters above 0x7F: the euro sign and a curly quote.
    EXPECT_EQ(DecodeFileText("\x80\x93\xE5"), "€“å");
    // Valid UTF-8 is taken as it is.
    EXPECT_EQ(DecodeFileText("Ã¥"), "Ã¥");
}

// A project with a model, a caption, flags and undo copies; a failed read must
// leave all of it as it was.
struct Target {
    // Declared before the project, so the directory is created first and outlives it.
    TempDir dir;
    Project project;
    // The values are chosen to stand out: a counter of 42, a caption with a star and an unsaved
    // state would each show a reset or a half-finished load. BinFolder is set before the undo
    // paths are asked for.
    Target() {
        project = MakeFixture();
        project.BinFolder = dir.path();
        project.Caption = "YRLA System Simulator - /p/a.pro*";
        project.CurrentProjectFile = "/p/a.pro";
        project.ProjectSaved = false;
        project.ProjectUntitled = false;
        project.NodeCounter = 42;
        WriteBytes(project.UndoFile1(), "undo one");
        WriteBytes(project.UndoFile2(), "undo two");
    }
    // Zones and header are compared with a newly made fixture, the rest with the constants from
    // the constructor, so a value changed there has to be changed here too.
    void ExpectUnchanged() {
        const Project fixture = MakeFixture();
        EXPECT_TRUE(project.ZoneList == fixture.ZoneList);
        EXPECT_EQ(project.Header, fixture.Header);
        EXPECT_EQ(project.NodeCounter, 42);
        EXPECT_EQ(project.Caption, "YRLA System Simulator - /p/a.pro*");
        EXPECT_EQ(project.CurrentProjectFile, "/p/a.pro");
        EXPECT_FALSE(project.ProjectSaved);
        EXPECT_FALSE(project.ProjectUntitled);
        EXPECT_EQ(ReadBytes(project.UndoFile1()), "undo one");
        EXPECT_EQ(ReadBytes(project.UndoFile2()), "undo two");
    }
    // The same file name is used for each read and overwritten by the next; the expected messages
    // below rely on it being in.pro.
    Result Read(const std::string& bytes) {
        const fs::path path = dir / "in.pro";
        WriteBytes(path, bytes);
        return project.ReadProjectFile(path);
    }
};

TEST(ProjectReader, FailuresChangeNothing) {
    const std::string small = FormatProjectFile(SmallProject());
    Project parentless;
    // Three zones without parents, numbered 0 to 2, so parent 5 below names none of them. The
    // copies made afterwards replace that 5 with links of their own.
    for (int i = 0; i < 3; ++i)
        parentless.ZoneList.emplace_back(parentless, i, 0, 100, 100, 100, -1);
    parentless.ZoneList[1].ParentZone = 5;
    Project cycle = parentless;
    // Zone 1 has parent 2 and zone 2 has parent 1. Both indexes exist, so a plain range check
    // would pass them, and following the parents would never end.
    cycle.ZoneList[1].ParentZone = 2;
    cycle.ZoneList[2].ParentZone = 1;
    Project self = parentless;
    self.ZoneList[1].ParentZone = 1;
    Project deep;
    // Zone i has zone i - 1 as its parent, and the first has -1. The last of 1002 zones therefore
    // has 1001 ancestors, one too many; without it, the deepest has exactly 1000.
    for (int i = 0; i < 1002; ++i)
        deep.ZoneList.emplace_back(deep, i, 0, 100, 100, 100, i - 1);
    Project shallow = deep;
    shallow.ZoneList.pop_back();

    // The inner table of the zone's first port.
    auto Table = [&](const std::string& dims) {
        // An empty table is the single line "0 0 0". Matching two of them directly before "Port 2"
        // picks the first port's tables, and the first of the two gets the new dimensions.
        return Replaced(small, "0 0 0\r\n0 0 0\r\nPort 2", dims + "\r\n0 0 0\r\nPort 2");
    };
    auto cable = [](auto edit) {
        Project p = SmallProject();
        edit(p.ZoneList[0].Cables[0]);
        return FormatProjectFile(p);
    };
    // One note line more than the header accepts, so the reading stops before the project proper
    // is reached.
    std::string stars;
    for (int i = 0; i < 99999; ++i)
        stars += "*\r\n";

    struct Case {
        const char* what;
        std::string bytes;
        int number;
    };
    // Dimensions are also weighed against the size of the file. 99999 in all three directions
    // would mean about 10^15 values, to be refused before memory is set aside for them. "99999 0
    // 99999" holds no values at all, yet still asks for more rows than the file has lines.
    const Case cases[] = {
        {"all notes", stars + small, 36},
        {"version", Replaced(small, "3 2\r\n", "3 3\r\n"), 39},
        {"count 100 000",
         Replaced(small, "\r\n2\r\n1\r\n1\r\n1\r\n", "\r\n100000\r\n1\r\n1\r\n1\r\n"), 36},
        {"table dimension", Table("0 100000 0"), 36},
        {"negative table dimension", Table("0 -1 0"), -1},
        {"table larger than the file", Table("99999 99999 99999"), 36},
        {"rows larger than the file", Table("99999 0 99999"), 36},
        {"end 2 shorter", cable([](senhet& s) { s.LoadR2.resize(1); }), -1},
        {"negative load count", Replaced(small, "\r\n2\r\n50 0 0\r\n", "\r\n-2\r\n50 0 0\r\n"), -1},
        {"parent names no zone", FormatProjectFile(parentless), -1},
        {"parent cycle", FormatProjectFile(cycle), -1},
        {"own parent", FormatProjectFile(self), -1},
        {"deeper than 1000", FormatProjectFile(deep), -1},
        {"one route point", cable([](senhet& s) { s.RoutePoints.pop_back(); }), -1},
        {"unit owner missing", cable([](senhet& s) { s.Owner1 = 1; }), -1},
        {"unit port missing", cable([](senhet& s) { s.Port1 = 2; }), -1},
        {"zone owner missing", cable([](senhet& s) { s.OnZone1 = true, s.Owner1 = 3; }), -1},
        {"zone port missing", cable([](senhet& s) { s.OnZone1 = true, s.Port1 = 3; }), -1},
        {"junction missing", cable([](senhet& s) { s.Junction2 = 1; }), -1},
        {"coupling points apart", cable([](senhet& s) { s.CouplingUnits[0].Point2 = 0; }), -1},
        {"coupling points beyond the route",
         cable([](senhet& s) { s.CouplingUnits[0].Point1 = 1, s.CouplingUnits[0].Point2 = 2; }),
         -1},
        {"end of file", small.substr(0, small.size() - 9), 36},
        {"not a number", Replaced(small, "0 500 500 500", "0 500 x 500"), 36},
        {"boolean 2", Replaced(small, "Zone 1\r\n0\r\n", "Zone 1\r\n2\r\n"), 36},
        {"int overflow", Replaced(small, "0 500 500 500", "0 500 2147483648 500"), 36},
        {"double overflow", Replaced(small, "200 200 200", "200 1e999 200"), 36},
        {"coordinate beyond 100 000 000", Replaced(small, "0 500 500 500", "0 500 100000001 500"),
         36},
        {"exponent beyond any range",
         Replaced(small, "200 200 200", "200 1e-99999999999999999999 200"), 36},
        {"empty file", "", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new target for each case, so a change made by one failed read is reported under that
        // case and not under later ones.
        Target t;
        const Result r = t.Read(c.bytes);
        EXPECT_EQ(r.Number, c.number) << r.Text;
        // Message 36 is longer here, since it includes the path; its full text is compared in
        // ReadErrorNamesTheFileTheLineAndWhy.
        if (c.number == -1) {
            EXPECT_EQ(r.Text, kFixed);
        }
        t.ExpectUnchanged();
    }
    // A file that is not there: the message names it.
    Target t;
    const Result missing = t.project.ReadProjectFile(t.dir / "none.pro");
    EXPECT_EQ(missing.Number, 30);
    EXPECT_EQ(missing.Text, "The file couldn't be found: " + (t.dir / "none.pro").string());
    t.ExpectUnchanged();

    // The depth limit is 1000 ancestors: 1001 zones in a chain read.
    Project p;
    ASSERT_TRUE(ParseProjectFile(FormatProjectFile(shallow), p).ok());
}

TEST(ProjectReader, FixtureCutAtEveryLineFails) {
    const std::string text = FormatProjectFile(MakeFixture());
    // One target serves all the cuts. None of the reads may change it, so a single comparison at
    // the end covers them together.
    Target t;
    size_t cuts = 0;
    // Each piece keeps its line end, so the file stops between whole lines and no value is torn
    // apart. The last line end is left out because that piece would be the complete file, which
    // reads.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (at + 1 == text.size())
            break;
        SCOPED_TRACE(at);
        const Result r = t.Read(text.substr(0, at + 1));
        ASSERT_EQ(r.Number, 36) << r.Text;
        ++cuts;
    }
    // Shows that the loop really ran over a long file; with no line ends found it would pass
    // without a single read.
    EXPECT_GT(cuts, 250u);
    t.ExpectUnchanged();
}

// Message 36 names the file, the line at which reading stopped and what was
// wrong there.
TEST(ProjectReader, ReadErrorNamesTheFileTheLineAndWhy) {
    const std::string text = FormatProjectFile(MakeFixture());
    size_t at = 0;
    for (int line = 0; line < 40; ++line)
        at = text.find('\n', at) + 1;
    const std::string small = FormatProjectFile(SmallProject());
    const std::string bad = Replaced(small, "0 500 500 500", "0 500 x 500");
    // The line ends before the match plus one give the line's number, counted from 1. The other
    // expected lines are found in the same way, so they follow changes in the format.
    const int badLine = int(std::count(bad.begin(), bad.begin() + long(bad.find(" x ")), '\n')) + 1;
    const std::string far = Replaced(small, "0 500 500 500", "0 500 200000000 500");
    // An "x" and 45 two-byte letters make 91 bytes. The message quotes 39 of them, the "x" and 19
    // whole letters; a 40th byte would be half of the next "é".
    std::string word = "x";
    for (int k = 0; k < 45; ++k)
        word += "é";
    const std::string longWord = Replaced(small, "0 500 500 500", "0 500 " + word + " 500");
    const std::string cutWord = "\"" + word.substr(0, 39) + "...\" is not a whole number";
    const std::string wave = Edited([](Project& p) {
        // The -1 is at index 2, the value the message calls tb; the rise before it is valid, so it
        // isn't what gets reported.
        SetWave(p, 0, {2, 0.25, -1, 0.25, 0, 1000});
    });
    const int waveLine =
        int(std::count(wave.begin(), wave.begin() + long(wave.find("2 0.25 -1 0.25 0 1000")),
                       '\n')) +
        1;
    // Where a line of one number holds more, and what follows the last record.
    const std::string extra = Replaced(small, "\r\n0\r\n-1\r\n", "\r\n0 600 abc 380\r\n-1\r\n");
    // The line should hold one number. The 0 is taken as its value, and the message quotes just
    // what is left over, "600 abc 380".
    const int extraLine =
        int(std::count(extra.begin(), extra.begin() + long(extra.find("0 600 abc")), '\n')) + 1;
    // A table of 1 by 2 by 1 is written as one row of two values. The added 7 is the third, and
    // the message quotes it alone.
    const std::string longRow = Replaced(
        Edited([](Project& p) { p.ZoneList[0].Junctions[0].Connections = i3Darray(1, 2, 1); }),
        "\r\n1 2 1\r\n0 0 \r\n", "\r\n1 2 1\r\n0 0 7 \r\n");
    const int longRowLine =
        int(std::count(longRow.begin(), longRow.begin() + long(longRow.find("0 0 7")), '\n')) + 1;
    // The small file ends with a line end, so this is the number of the line that would follow.
    // The garbage case adds a blank line first and is therefore reported one line later, while the
    // NUL stands on this line itself.
    const int afterLast = int(std::count(small.begin(), small.end(), '\n')) + 1;
    // The font's name, read whole as a line.
    const int fontLine =
        int(std::count(small.begin(), small.begin() + long(small.find("\r\nArial\r\n")), '\n')) +
        2;
    // The length of 10 has to be given: built from the bare literal, the string would end at the
    // NUL and lose "al" and the line end.
    const std::string nulFont = Replaced(small, "\r\nArial\r\n", std::string("\r\nAri\0al\r\n", 10));
    // Of the three control characters, the message names the first, code 1.
    const std::string garbageFont = Replaced(small, "\r\nArial\r\n", "\r\nArial\x01\x1b\x7f\r\n");
    const struct {
        const char* what;
        std::string bytes;
        int line;
        const char* why;
    } cases[] = {
        {"more words on a line of one number", extra, extraLine,
         "the line holds more than its values: \"600 abc 380\""},
        {"a table row with a value too many", longRow, longRowLine,
         "the line holds more than its values: \"7\""},
        {"garbage after the last record", small + "\r\ngarbage \r\n", afterLast + 1,
         "the file goes on after its last record: \"garbage \""},
        {"a NUL after the last record", small + std::string(1, '\0'), afterLast,
         "the file goes on after its last record: a control character (code 0)"},
        {"a NUL in the font name", nulFont, fontLine,
         "the font name holds a control character (code 0)"},
        {"garbage in the font name", garbageFont, fontLine,
         "the font name holds a control character (code 1)"},
        {"cut at line 40", text.substr(0, at), 40, "the file ends here: it was cut short"},
        {"cut inside line 40", text.substr(0, at - 3), 40, "the file ends here: it was cut short"},
        {"not a number", bad, badLine, "\"x\" is not a whole number"},
        {"a position out of range", far, badLine, "a drawing position beyond 100000000"},
        {"a long word, cut at a character", longWord, badLine, cutWord.c_str()},
        {"empty file", "", 0, "the file is empty"},
        {"a coupling unit's waveform: the line of its values", wave, waveLine,
         "the waveform of coupling unit Excitation 1: tb must be larger or equal to zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Target t;
        const Result r = t.Read(c.bytes);
        EXPECT_EQ(r.Number, 36);
        EXPECT_EQ(r.Line, c.line);
        const std::string where =
            ": " + (t.dir / "in.pro").string() + (c.line ? ", line " + std::to_string(c.line) : "");
        EXPECT_EQ(r.Text, "Error in reading file" + where + ": " + c.why);
        t.ExpectUnchanged();
    }
    // Blank lines after the last record are no fault.
    Project blankEnd;
    // Spaces, tabs and both kinds of line end are accepted here, while a single other character
    // after the last record is refused above.
    EXPECT_TRUE(ParseProjectFile(small + "\r\n \t\r\n\n", blankEnd).ok());
    // Other messages stay as they are.
    Target t;
    // The version refusal keeps its fixed text even when read from disk: no path is added and Line
    // stays 0.
    const Result version = t.Read(Replaced(small, "3 2\r\n", "3 3\r\n"));
    EXPECT_EQ(version.Number, 39);
    EXPECT_EQ(version.Line, 0);
    EXPECT_EQ(version.Text.find("in.pro"), std::string::npos);
}

TEST(ProjectReader, ZoneBeforeItsParentAndLongLines) {
    Project p = MakeFixture();
    // Far longer than any ordinary line, to show that a name is read whole and not cut at some
    // buffer size.
    const std::string longName(100000, 'L');
    p.ZoneList[1].Name = longName;
    Project read;
    ASSERT_TRUE(ParseProjectFile(FormatProjectFile(p), read).ok());
    EXPECT_EQ(read.ZoneList[1].Name, longName);
    // Zone 2 comes before its parent, zone 3, in the file, so child lists can't be completed while
    // zones are still being read one after the other. Children are listed in ascending order.
    EXPECT_EQ(read.ZoneList[3].ChildZones, std::vector<int>{2});
    EXPECT_EQ(read.ZoneList[0].ChildZones, (std::vector<int>{1, 3}));
    // Lone LF line ends read the same.
    std::string lf = FormatProjectFile(MakeFixture());
    // The second read goes into the project filled above, so equal text also shows that nothing of
    // the first, such as the long name, is left over.
    std::erase(lf, '\r');
    ASSERT_TRUE(ParseProjectFile(lf, read).ok());
    EXPECT_EQ(FormatProjectFile(read), FormatProjectFile(MakeFixture()));
}

} // namespace
