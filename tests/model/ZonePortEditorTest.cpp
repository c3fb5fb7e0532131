// The zone port editor without its form: the filter state and the terminal
// counts of both sides, reading filters, the cable ends it counts, copying
// another port's filter, the connection editor's opening for either side, and
// Cancel back to the port as it was opened.
#include "model/ZonePortEditor.h"
#include "model/Project.h"
#include "platform/base/Files.h"
#include "tests/model/FilterRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

using filterrows::Row;

// Both ends start out on ports of the same zone. Port numbers count from 1, so 1 is "In" at
// Ports[0] and 2 is "Out". Callers that need an end elsewhere change that end afterwards.
senhet OnPort(const char* name, int wires, int zone, int port1, int port2) {
    senhet c;
    c.Name = name;
    c.WireCount = wires;
    c.OnZone1 = c.OnZone2 = true;
    c.Owner1 = c.Owner2 = zone;
    c.Port1 = port1;
    c.Port2 = port2;
    return c;
}

// "Hall" holds "Room" (zone 1) with zone ports "In" and "Out". Inside the room
// cable "r" runs from "In" to "Out"; in the hall "h" has one end on "In",
// "loop" both ends, and "j" ends at a junction of the hall (never counted).
class ZonePortEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("zoneport-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        p.ZoneList.resize(2);
        p.ZoneList[0].Name = "Hall";
        p.ZoneList[1].Name = "Room";
        p.ZoneList[1].ParentZone = 0;
        p.ZoneList[0].ChildZones = {1};
        for (const char* name : {"In", "Out"}) {
            eport e;
            e.Name = name;
            e.FilterFile = "Not defined";
            // The sizes are conductors, terminals and cable ends. Two terminals mean one through
            // conductor plus the reference. The outer table starts with room for two ends although
            // three are counted outside, so opening the connections there has to resize it.
            e.InnerConnections.resize(2, 2, 1);
            e.OuterConnections.resize(2, 2, 2);
            p.ZoneList[1].Ports.push_back(e);
        }
        p.ZoneList[1].Cables.push_back(OnPort("r", 3, 1, 1, 2));
        p.ZoneList[0].Cables.push_back(OnPort("h", 2, 1, 1, 0));
        // With end 2 off the zone, its port number 0 plays no part and only end 1 can match a
        // port.
        p.ZoneList[0].Cables[0].OnZone2 = false;
        p.ZoneList[0].Cables.push_back(OnPort("loop", 4, 1, 1, 1));
        senhet j = OnPort("j", 9, 1, 1, -1);
        // This flag has to outweigh an end that otherwise matches "In" by zone and port number.
        // With 9 wires the cable would also widen the connection table if it were counted.
        j.AtJunction1 = true;
        p.ZoneList[0].Cables.push_back(j);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // An empty string reports success. ASSERT_EQ cannot stand here, because it returns without
        // a value and this helper returns a path.
        EXPECT_EQ(base::WriteFileAtomic(path, text), "");
        return path.string();
    }
    // The editor changes this very port in the project, not a copy, so the tests read the result
    // of each step here without any saving.
    eport& In() { return p.ZoneList[1].Ports[0]; }
    // Terminals inside first, then outside, with the reference included in both counts.
    static std::pair<int, int> Sides(const eport& e) {
        return {e.InnerConnections.sizeY(), e.OuterConnections.sizeY()};
    }

    fs::path dir;
    Project p;
};

TEST_F(ZonePortEditorTest, OpeningSetsTheStateFromWhatThePortHolds) {
    const std::string trm = Write("four.trm", "* measured\n" + Row(4) + "\n" + Row(4) + "\n");
    struct Case {
        const char* what;
        std::string file;
        TextList circuit;
        bool aInside;
        bool filter;
        std::string fileAfter;
        std::pair<int, int> sides;
        bool directionEnabled;
        bool aInsideAfter;
    };
    // Node lines count whatever their case or leading blanks: "A", "a" and " A" make 3, "B" and
    // "b" make 2, and the R line adds none. With the reference that gives {4, 3}, and because the
    // sides differ the direction is locked with A inside. One A and one B line give {2, 2}, and
    // the port keeps its own direction.
    const Case cases[] = {
        {"plain, two through wires",
         "Not defined",
         {},
         false,
         false,
         "Not defined",
         {3, 3},
         true,
         false},
        {"filter file gone from disk",
         (dir / "gone.trm").string(),
         {},
         true,
         false,
         "Not defined",
         {3, 3},
         true,
         true},
        {"measured filter of 4 connections", trm, {}, true, true, trm, {3, 3}, true, true},
        {"3 A and 2 B lines fix A inside",
         "Not defined",
         {"A 1 1 a1", "a 1 2 a2", " A 1 3 a3", "B 2 1 b1", "b 2 2 b2", "R 1 1 2 1 50 R"},
         false,
         true,
         "Not defined",
         {4, 3},
         false,
         true},
        {"equal sides keep their direction",
         "Not defined",
         {"A 1 1 x", "B 2 1 y"},
         false,
         true,
         "Not defined",
         {2, 2},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        In().FilterFile = c.file;
        In().FilterCircuit = c.circuit;
        In().AInside = c.aInside;
        // The inside still has 2 terminals and the outside now has 3. Opening takes 3 - 1 = 2
        // through conductors, and without a circuit both sides come out at 3.
        In().OuterConnections.resize(2, 3, 2);
        ZonePortEditor e(p, 1, 0);
        e.Open();
        EXPECT_EQ(e.State.Filter, c.filter);
        EXPECT_FALSE(e.State.UseDefault);
        EXPECT_EQ(e.State.Through, 2);
        EXPECT_EQ(In().FilterFile, c.fileAfter);
        EXPECT_EQ(Sides(In()), c.sides);
        EXPECT_EQ(e.State.DirectionEnabled, c.directionEnabled);
        EXPECT_EQ(In().AInside, c.aInsideAfter);
        // The opening copy is verbatim: Cancel gives back even a missing file.
        e.Cancel();
        EXPECT_EQ(In().FilterFile, c.file);
        EXPECT_EQ(In().FilterCircuit, c.circuit);
        // The uneven table sizes come back too, which also gives the next case the same start.
        EXPECT_EQ(Sides(In()), std::make_pair(2, 3));
    }
}

TEST_F(ZonePortEditorTest, ReadingFiltersFromFiles) {
    const std::string trm4 = Write("four.trm", "* a\n* b\n" + Row(4) + "\n" + Row(4) + "\n");
    struct Case {
        const char* what;
        std::string file;
        int message;
        TextList circuit;
        std::string filterFile; // "" for the file itself
        int through;
        std::pair<int, int> sides;
    };
    // A measured file with 4 connections means 4 / 2 = 2 through conductors and 3 terminals a
    // side; 6 connections mean 3 and 4. A circuit leaves the through count alone: one A and two B
    // lines give {2, 3} while the count stays 5. After a refused circuit there is still no filter
    // here, so just the reference remains on each side.
    const Case cases[] = {
        {"4 connections: counter 2, 3 terminals a side", trm4, 0, {}, "", 2, {3, 3}},
        {"one data row gives its count",
         Write("one.trm", "* a\n" + Row(4) + "\n"),
         0,
         {},
         "",
         2,
         {3, 3}},
        {"upper-case extension", Write("SIX.TRM", Row(6) + "\r\n"), 0, {}, "", 3, {4, 4}},
        {"notes only: no filter", Write("empty.trm", "* a\n"), 0, {}, "Not defined", 1, {1, 1}},
        {"circuit with both sides",
         Write("f.ckt", "* lp\nA 1 1 i1\nB 2 1 o1\nB 2 2 o2\n"),
         0,
         {"* lp", "A 1 1 i1", "B 2 1 o1", "B 2 2 o2", ""},
         "Not defined",
         5,
         {2, 3}},
        {"circuit without nodes",
         Write("r.CKT", "R 1 1 2 1 50 R\n"),
         723,
         {},
         "Not defined",
         5,
         {1, 1}},
        {"circuit with one side",
         Write("a.ckt", "A 1 1 i1\nA 1 2 i2\n"),
         756,
         {},
         "Not defined",
         5,
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZonePortEditor e(p, 1, 0);
        e.Open();
        e.FilterCheck(true);
        // The count 5 and the ticked default serve as marks. The 5 survives where the file does
        // not set the count, while the tick must be gone after each read, even a refused one.
        e.SetThrough(5);
        e.State.UseDefault = true;
        EXPECT_EQ(e.ReadFile(c.file), c.message);
        EXPECT_FALSE(e.State.UseDefault);
        EXPECT_EQ(In().FilterCircuit, c.circuit);
        EXPECT_EQ(In().FilterFile, c.filterFile.empty() ? c.file : c.filterFile);
        EXPECT_EQ(e.State.Through, c.through);
        EXPECT_EQ(Sides(In()), c.sides);
        e.Cancel();
    }
    // Neither a circuit nor a measured filter: the port stays as it was.
    In().FilterCircuit = {"A 1 1 x", "B 1 2 y"};
    ZonePortEditor e(p, 1, 0);
    e.Open();
    // Copied after Open, because opening can itself alter a port, as it does with a missing filter
    // file. The comparisons below then show only what ReadFile does.
    const eport before = In();
    // The same row is accepted in a .trm file further down, so it is the extension that makes this
    // one no filter.
    EXPECT_EQ(e.ReadFile(Write("f.dat", Row(2))), 50);
    EXPECT_EQ(In(), before);
    // Nor a circuit with a generator time its panel refuses: 35, and where.
    const std::string bad =
        Write("neg.ckt", "A 1 1 i\nB 2 1 o\nV 1 0 1 1 0 1 -1e-9 1e-8 1e-9 0 0 V1\n");
    std::string fault;
    EXPECT_EQ(e.ReadFile(bad, &fault), 35);
    EXPECT_EQ(fault, bad + ", line 3: V1: ta must be larger or equal to zero");
    EXPECT_EQ(In(), before);
}

TEST_F(ZonePortEditorTest, TickingFilterAndDefaultBringBackTheOpeningFilter) {
    const std::string trm = Write("two.trm", Row(2) + "\n" + Row(2) + "\n");
    const std::string other = Write("four.trm", Row(4) + "\n");
    In().FilterFile = trm;
    ZonePortEditor e(p, 1, 0);
    e.Open();
    // Two connections make 2 / 2 = 1 through conductor. Without a circuit the terminals are named
    // by number, with the reference last.
    EXPECT_EQ(e.TerminalNames(true), (Names{"1", "Ref."}));
    e.FilterCheck(false);
    EXPECT_EQ(In().FilterFile, "Not defined");
    e.SetThrough(2);
    EXPECT_EQ(e.TerminalNames(false), (Names{"1", "2", "Ref."}));
    // Unticking took the file name out of the port, so ticking can bring it back only from what
    // the editor kept at the opening.
    e.FilterCheck(true);
    EXPECT_EQ(In().FilterFile, trm);

    // The default file replaces it; unticking gives it back.
    EXPECT_TRUE(e.DefaultCheck(true, other));
    EXPECT_EQ(In().FilterFile, other);
    EXPECT_EQ(Sides(In()), std::make_pair(3, 3));
    EXPECT_TRUE(e.DefaultCheck(false, other));
    EXPECT_EQ(In().FilterFile, trm);
    // A default that is missing replaces nothing: a filter read since the
    // opening stays.
    EXPECT_EQ(e.ReadFile(other), 0);
    // The current filter now differs from the opening one, so a wrong restore would show up as the
    // two-connection file. The text "Not defined" must be refused like a path that does not exist.
    for (const std::string& missing : {(dir / "none.trm").string(), std::string("Not defined")}) {
        EXPECT_FALSE(e.DefaultCheck(true, missing)) << missing;
        EXPECT_FALSE(e.State.UseDefault);
        EXPECT_EQ(In().FilterFile, other);
        EXPECT_EQ(Sides(In()), std::make_pair(3, 3));
    }

    // A circuit comes back the same way, and its names follow the direction.
    In().FilterFile = "Not defined";
    In().FilterCircuit = {"A 1 1 a1", "B 2 1 b1", "a 3 1 a2", "b 4 1 b2"};
    In().AInside = false;
    // A second editor on the same port takes the circuit just set as its own opening filter.
    ZonePortEditor c(p, 1, 0);
    c.Open();
    c.FilterCheck(false);
    EXPECT_TRUE(In().FilterCircuit.empty());
    c.FilterCheck(true);
    EXPECT_EQ(In().FilterCircuit.size(), 4u);
    // With A outside, the inside shows the last field of the B lines in the circuit's order. Two
    // nodes on each side leave the direction free, so SetDirection below can swap the lists.
    EXPECT_EQ(c.TerminalNames(true), (Names{"b1", "b2", "Ref."}));
    c.SetDirection(true);
    EXPECT_EQ(c.TerminalNames(true), (Names{"a1", "a2", "Ref."}));
    EXPECT_EQ(c.TerminalNames(false), (Names{"b1", "b2", "Ref."}));
}

// A new filter circuit or another count of through conductors leaves each
// connection on its terminal, the reference's on the reference.
TEST_F(ZonePortEditorTest, ConnectionsStayOnTheirTerminalsWhenTheFilterChanges) {
    // Each side grows from one node to two, so the reference moves from terminal 2 to terminal 3.
    const std::string wider =
        Write("wider.ckt", "A 1 1 a1\nA 3 1 a2\nB 2 1 b1\nB 4 1 b2\nR 1 1 2 1 50 R1\n");
    In().FilterCircuit = {"A 1 1 a1", "B 2 1 b1", "R 1 1 2 1 50 R1"};
    In().AInside = true;
    // Conductor 1 on a1 (b1 outside), conductor 2 on the reference, each side.
    for (i3Darray* t : {&In().InnerConnections, &In().OuterConnections}) {
        *t = i3Darray(2, 2, t->sizeZ());
        (*t)(1, 1, 1) = 1;
        (*t)(2, 2, 1) = 2;
    }
    // Writes one character per terminal for the first cable end: the conductor joined to it, or
    // "-" for none. "1-2" reads as conductor 1 on terminal 1, nothing on terminal 2 and conductor
    // 2 on terminal 3, the reference. If several conductors shared a terminal, the highest would
    // show.
    const auto joined = [](const i3Darray& t) {
        std::string out;
        for (int j = 1; j <= t.sizeY(); ++j) {
            std::string on = "-";
            for (int n = 1; n <= t.sizeX(); ++n)
                if (t(n, j, 1))
                    on = std::to_string(n);
            out += on;
        }
        return out;
    };
    ZonePortEditor e(p, 1, 0);
    e.Open();
    ASSERT_EQ(joined(In().InnerConnections), "12");
    ASSERT_EQ(e.ReadFile(wider), 0);
    EXPECT_EQ(e.TerminalNames(true), (Names{"a1", "a2", "Ref."}));
    EXPECT_EQ(joined(In().InnerConnections), "1-2");
    EXPECT_EQ(joined(In().OuterConnections), "1-2");
    // Without the filter: one through conductor, then three.
    e.FilterCheck(false);
    // Reading the circuit left the through count at the 1 taken on opening, so dropping the filter
    // shrinks the tables to 1 + 1 = 2 terminals. Three through conductors then stretch them to 4,
    // and conductor 2 must move with the reference each time.
    EXPECT_EQ(joined(In().InnerConnections), "12");
    e.SetThrough(3);
    EXPECT_EQ(joined(In().InnerConnections), "1--2");
    EXPECT_EQ(joined(In().OuterConnections), "1--2");
}

TEST_F(ZonePortEditorTest, CableEndsInsideAndOutsideAndTheConnectionOpenings) {
    ZonePortEditor e(p, 1, 0);
    e.Open();
    // "r" in the room; "h" once and "loop" twice in the hall; "j" at a junction.
    EXPECT_EQ(e.CableEnds(true), 1);
    EXPECT_EQ(e.CableEnds(false), 3);
    EXPECT_EQ(e.InfoLines(),
              (Names{"Belongs to zone: Room", "Number of connected cables on inside: 1",
                     "Number of connected cables on outside: 3", "Filter: Not defined"}));
    const ConnectionOpening outside = e.OpenConnections(false);
    EXPECT_EQ(outside.Message, 0);
    EXPECT_TRUE(outside.Resized);
    const CableConnectionRequest& r = outside.Request;
    // SelCable, CableEnd and CableZonId run in parallel with one entry per cable end, which is why
    // "loop" appears twice.
    EXPECT_EQ(r.SelCable, (Names{"h", "loop", "loop"}));
    EXPECT_EQ(r.CableEnd, (Names{"End1", "End1", "End2"}));
    EXPECT_EQ(r.CableZonId, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(r.TerminalNames, (Names{"1", "Ref."}));
    EXPECT_FALSE(r.UseInsideTable);
    EXPECT_EQ(r.PortZone, 1);
    EXPECT_EQ(r.CableZone, 0);
    // The -1 here and in JunctionIndex says that the request concerns neither a unit nor a
    // junction.
    EXPECT_EQ(r.UnitIndex, -1);
    EXPECT_EQ(r.PortIndex, 0);
    EXPECT_EQ(r.JunctionIndex, -1);
    // The widest cable of the hall has 4 wires: 3 slots, 2 terminals, 3 ends.
    EXPECT_EQ(In().OuterConnections.sizeX(), 3);
    EXPECT_EQ(In().OuterConnections.sizeY(), 2);
    EXPECT_EQ(In().OuterConnections.sizeZ(), 3);

    // The cables now come from the room itself, and "r" with 3 wires needs 3 - 1 = 2 slots.
    const ConnectionOpening inside = e.OpenConnections(true);
    EXPECT_EQ(inside.Message, 0);
    EXPECT_FALSE(inside.Resized); // (2, 2, 1) already
    EXPECT_TRUE(inside.Request.UseInsideTable);
    EXPECT_EQ(inside.Request.CableZone, 1);
    EXPECT_EQ(inside.Request.SelCable, (Names{"r"}));

    // Port "Out" has nothing outside; a one-wire cable has nothing to join.
    ZonePortEditor out(p, 1, 1);
    out.Open();
    EXPECT_EQ(out.OpenConnections(false).Message, 173);
    // "r" also ends on "Out", so there is a cable inside. With one wire it leaves 1 - 1 = 0 slots,
    // which has its own message instead of the 173 for no cable at all.
    p.ZoneList[1].Cables[0].WireCount = 1;
    EXPECT_EQ(out.OpenConnections(true).Message, 757);
}

TEST_F(ZonePortEditorTest, CopyingAnotherPortsFilter) {
    ZonePortEditor e(p, 1, 0);
    e.Open();
    e.FilterCheck(true);
    EXPECT_FALSE(e.CanCopyFromOther()); // no other port has one
    eport hallPort;
    hallPort.Name = "Door";
    hallPort.FilterFile = "/lib/door.trm";
    // Adding to the hall's ports leaves the room's ports in place; growing the room's own list
    // could move them and leave references to them dangling.
    p.ZoneList[0].Ports.push_back(hallPort);
    p.ZoneList[1].Ports[1].FilterCircuit = {"A 1 1 x", "B 2 1 y", "B 2 2 z"};
    EXPECT_TRUE(e.CanCopyFromOther());
    EXPECT_EQ(e.OtherFilterEntries(),
              (Names{"Door on Hall (filter file)", "Out on Room (circuit)"}));
    // OtherFilters runs in the same order as the shown entries, so index 1 is "Out on Room".
    e.CopyFrom(e.OtherFilters()[1]);
    EXPECT_EQ(In().FilterCircuit, p.ZoneList[1].Ports[1].FilterCircuit);
    EXPECT_EQ(Sides(In()), std::make_pair(2, 3));
    EXPECT_EQ(e.InfoLines()[3], "Filter: Defined");
    e.FilterCheck(false);
    // Both other ports still hold a filter; unticking this port's filter is enough to turn copying
    // off.
    EXPECT_FALSE(e.CanCopyFromOther());
}

TEST_F(ZonePortEditorTest, CancelGivesBackThePortButShieldValuesStayAndAreSeen) {
    In().FilterCircuit = {"A 1 1 x", "B 2 1 y"};
    In().InnerConnections(1, 1, 1) = 3;
    In().FontSize = 9;
    const eport before = In();
    ZonePortEditor e(p, 1, 0);
    e.Open();
    In().Name = "Renamed";
    e.FilterCheck(false);
    // Seven through conductors plus the reference resize the tables to 8 terminals, so Cancel has
    // to bring back their sizes as well as their values.
    e.SetThrough(7);
    In().OuterConnections(1, 1, 1) = 5;
    // The cable belongs to the hall, not to the port, so putting the port back does not undo edits
    // made to it.
    senhet& h = p.ZoneList[0].Cables[0];
    h.setConductorCount(1);
    h.LoadL1(1) = 1e-8;
    EXPECT_TRUE(e.ShieldValuesChanged());
    e.Cancel();
    EXPECT_EQ(In(), before);
    EXPECT_EQ(h.LoadL1(1), 1e-8);
    // The value stays in the project after Cancel, so the change must still be reported.
    EXPECT_TRUE(e.ShieldValuesChanged());
}

TEST_F(ZonePortEditorTest, FilterNotesAreTheLeadingStarLinesOfATrmFile) {
    // The data row ends the notes, so "* late" is left out. The star and the line ending go but
    // blanks after the star stay: "* 10 kHz" gives " 10 kHz", and a lone star gives an empty note.
    const std::string text = "*Filter A\r\n* 10 kHz\n*\n" + Row(1) + "\n* late\n";
    EXPECT_EQ(ReadFilterNotes(Write("f.trm", text)), (Names{"Filter A", " 10 kHz", ""}));
    // Another extension or an absent file gives an empty list, not an error.
    EXPECT_TRUE(ReadFilterNotes(Write("f.txt", text)).empty());
    EXPECT_TRUE(ReadFilterNotes(dir / "none.trm").empty());
}

} // namespace
