/*
 * Changes small model projects case by case, lets NetworkWriter turn them into the network text
 * and compares the lines that follow a known heading or record. A refusal shows as a false return
 * from BuildNetwork with its reason last in Numbers.ErrorMemo, while the wire names are read from
 * Names. The project is set up before the writer is made from it, and each build gets a writer of
 * its own. The expected node numbers follow from the order in which zones, units, junctions, ports
 * and cables are numbered, so a change to a model shifts them. A few tests call the line copying
 * and the wire-solver check directly.
 */
#include "analysis/NetworkWriter.h"
#include "analysis/WireSolverCables.h"
#include "model/ConnectionEditor.h"
#include "tests/analysis/ContractChecker.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <functional>

namespace analysis::test {
namespace {

// Splits at CR LF and leaves the line ends out. An empty line stays as an empty string, and a line
// end that closes the text adds no further entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// The lines after the line `word` (count of them given).
std::vector<std::string> After(const std::string& text, const std::string& word, size_t count) {
    // The first line equal to the word counts, as a whole line and not as part of one. Fewer than
    // count lines come back when the text ends early, and none when the word is absent, so a
    // missing heading shows up as a failed comparison in the caller.
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == word)
            return {lines.begin() + long(i) + 1,
                    lines.begin() + long(std::min(lines.size(), i + 1 + count))};
    return {};
}

// Describes a run on one object, with -1 for an index that does not apply. A port with a unit is a
// unit port, a port without one is a zone port, and a junction index stands without a port. For a
// zone port, inside tells from which side its terminals are taken.
NetworkRun OneObject(int zone, int unit, int port, int junction, bool inside = true) {
    NetworkRun run;
    run.AnalysisLine = "flin";
    run.AnalysisData = "0 1000 11";
    run.PointZone = zone;
    run.PointUnit = unit;
    run.PointPort = port;
    run.PointJunction = junction;
    run.PointInside = inside;
    run.PointLabel = "L";
    run.PointName = "N";
    return run;
}

TEST(WriterRefusalsTest, ChosenObjectsThatDoNotFit) {
    struct Case {
        const char* what;
        NetworkRun run;
        std::string message;
    };
    // The indices name an existing unit port, so what is left to refuse is the mask, which has two
    // terminals and none of them chosen.
    NetworkRun noMask = OneObject(0, -1, -1, -1);
    noMask.MultiPointMode = true;
    noMask.Points.resize(1);
    noMask.Points[0].Zone = 0;
    noMask.Points[0].Unit = 0;
    noMask.Points[0].Port = 0;
    noMask.Points[0].AllTerminals = false;
    noMask.Points[0].Mask = {false, false};
    const Case cases[] = {
        {"zone", OneObject(4, -1, 0, -1),
         "Error in indexing zone when determining computation node"},
        {"zone port", OneObject(1, -1, 3, -1),
         "Error in indexing port on zone boundary when determining computation node"},
        {"outside of the outermost zone", OneObject(0, -1, 0, -1, false),
         "Error in indexing port on zone boundary when determining computation node"},
        {"unit", OneObject(0, 5, 0, -1),
         "Error in indexing functional unit when determining computation node"},
        {"unit port", OneObject(0, 0, 2, -1),
         "Error in indexing port on functional unit when determining computation node"},
        {"junction", OneObject(0, -1, -1, 2),
         "Error in indexing junction when determining computation node"},
        {"every mask empty", noMask, "Selected computation node is not defined correctly"},
    };
    for (const Case& c : cases) {
        Project p = ModelB();
        // With this port the outermost zone has a port 0, so the outside case is refused for the
        // side it asks for and not for an index out of range.
        p.ZoneList[0].Ports.push_back(Port("OuterPort"));
        NetworkWriter w(p);
        NetworkRun run = c.run;
        std::string text;
        EXPECT_FALSE(w.BuildNetwork(run, text)) << c.what;
        ASSERT_FALSE(w.Numbers.ErrorMemo.empty()) << c.what;
        EXPECT_EQ(w.Numbers.ErrorMemo.back(), c.message) << c.what;
        // With the empty mask the refusal must come before the heading of the computation nodes is
        // written.
        EXPECT_EQ(text.find("Beräkningsnoder"),
                  c.run.MultiPointMode ? std::string::npos : text.find("Beräkningsnoder"))
            << c.what;
    }
}

TEST(WriterRunsTest, OneZonePortFromOutsideAndInside) {
    // ZP of model (b): f = 4, inside 2 terminals, outside 1 + Ref.
    {
        Project p = ModelB();
        NetworkWriter w(p);
        NetworkRun run = OneObject(1, -1, 0, -1, true);
        std::string text;
        ASSERT_TRUE(w.BuildNetwork(run, text));
        // Node 4 is the port's reference and 5 its inside terminal A1; from outside the second row
        // is node 6, terminal B1. The numbers behind the node change with the side too, from 1 1
        // to 0 0. The zone record as third line shows that no more nodes were written.
        EXPECT_EQ(After(text, "Beräkningsnoder", 3),
                  (std::vector<std::string>{"4 1 1", "5 1 1", "Z Outer"}));
        EXPECT_EQ(w.Names.VeryShortWireNames, (std::vector<std::string>{"Ref.", "A1"}));
        // The short name joins the terminal with the run's PointName, here A1 and N.
        EXPECT_EQ(w.Names.ShortWireNames[1], "A1:N");
    }
    {
        Project p = ModelB();
        NetworkWriter w(p);
        NetworkRun run = OneObject(1, -1, 0, -1, false);
        std::string text;
        ASSERT_TRUE(w.BuildNetwork(run, text));
        EXPECT_EQ(After(text, "Beräkningsnoder", 3),
                  (std::vector<std::string>{"4 0 0", "6 0 0", "Z Outer"}));
        EXPECT_EQ(w.Names.VeryShortWireNames, (std::vector<std::string>{"Ref.", "B1"}));
    }
}

TEST(WriterRunsTest, MaskOfManyTerminalsWritesOneLinePerSetBit) {
    // A junction of 40 terminals; bits 0, 33 and 39 chosen.
    Project p;
    p.ZoneList = {Zone("Z", -1)};
    knut j;
    j.Name = "J";
    j.Connections = Table(1, 40, 0);
    p.ZoneList[0].Junctions.push_back(j);
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, -1, -1, -1);
    run.MultiPointMode = true;
    ComputationPoint pt;
    pt.Zone = 0;
    pt.Junction = 0;
    pt.AllTerminals = false;
    pt.Mask.assign(40, false);
    // Bits count from 0 and terminals from 1. The zone takes node 0 and the junction starts at
    // node 1, so bit 33 is terminal 34 and also node 34. Two of the bits lie beyond the first 32,
    // so the mask cannot be cut to a 32-bit word unnoticed.
    pt.Mask[0] = pt.Mask[33] = pt.Mask[39] = true;
    run.Points.push_back(pt);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    EXPECT_EQ(After(text, "Beräkningsnoder", 4),
              (std::vector<std::string>{"1 0 0", "34 0 0", "40 0 0", "Z Z"}));
    EXPECT_EQ(w.Names.VeryShortWireNames, (std::vector<std::string>{"1", "34", "40"}));
}

// The termination block of the shielded cable of model (b), varied.
std::vector<std::string> EndBlock(Project& p, std::string* error = nullptr) {
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, 0, 0, -1);
    std::string text;
    const bool ok = w.BuildNetwork(run, text);
    if (error)
        *error = ok ? "" : w.Numbers.ErrorMemo.back();
    if (!ok)
        return {};
    // The contract check runs on text that was written in full; a refused build has returned above
    // with its message.
    EXPECT_EQ(CheckContract(text), "");
    const std::vector<std::string> lines = Lines(text);
    // The two wanted lines stand 16 and 17 lines below the cable's heading: the row of end nodes
    // and the count after it. The cases that get this far replace cable rows in place and add
    // none, which keeps that distance.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "KO S1")
            return {lines.begin() + long(i) + 16, lines.begin() + long(i) + 18};
    return {};
}

TEST(WriterTerminationTest, LoadedShieldsFindTheirConductors) {
    struct Case {
        const char* what;
        std::function<void(Project&)> change;
        std::vector<std::string> nodesAndCount;
        std::string error;
    };
    // The node row reads zone, the shield's own node at end 1 and at end 2, then the outer nodes
    // it goes to. In the first case these are 11 and 13, led to 7, the reference of P1, and to 4,
    // the reference of ZP. An open end has 0 as its outer node.
    const Case cases[] = {
        {"shield with a pigtail, tied at both ends", [](Project&) {}, {"0 11 13 7 4", "8"}, ""},
        {"shield open at end 2",
         [](Project& p) { p.ZoneList[1].Ports[0].OuterConnections(1, 2, 1) = 0; },
         {"0 11 13 7 0", "8"},
         ""},
        {"editor's storage rule behind one flat conductor (T1 = 1)",
         [](Project& p) {
             // With a flat conductor in front, the shield moves from conductor 1 to conductor 2
             // and its own nodes from 11 and 13 to 12 and 14. The load values stay where they
             // were, and the writer still has to find the shield they belong to.
             senhet& s = p.ZoneList[0].Cables[0];
             s.ConductorCodes(1) = 0;
             s.CableData[9] = "1 1 1 3 0 F";
             s.CableData[10] = "2 1 2 3 0 S";
             s.CableData[11] = "4 1 2 3 0 S";
             // The shield is conductor 2 now: P1 and ZP take it at their references.
             for (i3Darray* t : {&p.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections,
                                 &p.ZoneList[1].Ports[0].OuterConnections}) {
                 // The first index is the conductor and the second the terminal, with the
                 // reference as last column; 0 means not tied. So conductor 1 goes to terminal 1
                 // and the shield, conductor 2, to the reference.
                 t->resize(2, 2, 1);
                 (*t)(1, 1, 1) = 1;
                 (*t)(2, 2, 1) = 3;
             }
         },
         {"0 12 14 7 4", "8"},
         ""},
        {"loaded index outside the conductors",
         [](Project& p) {
             // The cable has two conductors, so a load value stored at index 3 belongs to none of
             // them and the build is refused.
             senhet& s = p.ZoneList[0].Cables[0];
             s.setConductorCount(3);
             s.LoadR2(3) = 1;
         },
         {},
         "Error in determining connection of wire in cable (S1)"},
        {"loaded end meeting two terminals",
         [](Project& p) { p.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections(1, 1, 1) = 1; },
         {},
         "Error in determining connection of wire in cable (S1)"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model, so no change carries over to the next one.
        Project p = ModelB();
        c.change(p);
        std::string error;
        EXPECT_EQ(EndBlock(p, &error), c.nodesAndCount) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(WriterTerminationTest, SecondCoaxPairsShieldSetInTheEditorReachesItsConductor) {
    // S1 of model (b) becomes two coaxial pairs: screen S1 (1) around in1 (2),
    // screen S2 (3) around in2 (4). At P1: in1 and S2 on terminal 1, S1 and
    // in2 on "Ref."; at ZP: in1 on 1, S1 on "Ref.", S2 open.
    Project p = ModelB();
    senhet& s = p.ZoneList[0].Cables[0];
    // WireCount is one more than the number of conductors: 5 for the two screens and the two inner
    // conductors. The matrices below are therefore 4 by 4, and the topology starts with the count
    // 4.
    s.WireCount = 5;
    s.CableData = {"Matrisdata", "LC",
                   "5e-07 1e-07 0 0", "1e-07 5e-07 0 0", "0 0 5e-07 1e-07", "0 0 1e-07 5e-07",
                   "1e-10 -2e-11 0 0", "-2e-11 1e-10 0 0", "0 0 1e-10 -2e-11", "0 0 -2e-11 1e-10",
                   "Topologi", "4", "6 5",
                   "2 1 1 3 0 S1", "3 1 2 3 0 in1", "4 1 1 3 0 S1",
                   "2 1 3 3 0 S2", "3 1 4 3 0 in2", "4 1 3 3 0 S2"};
    s.setConductorCount(0);
    i3Darray& atP1 = p.ZoneList[0].FunctionUnits[0].Ports[0].OuterConnections;
    atP1 = Table(4, 2, 1);
    // Rows are conductors and columns terminals, with column 2 as the reference. Conductors 2 and
    // 3 are tied in column 1, conductors 1 and 4 in column 2.
    atP1(2, 1, 1) = 2, atP1(3, 1, 1) = 6, atP1(1, 2, 1) = 3, atP1(4, 2, 1) = 5;
    i3Darray& atZP = p.ZoneList[1].Ports[0].OuterConnections;
    atZP = Table(4, 2, 1);
    atZP(2, 1, 1) = 2, atZP(1, 2, 1) = 3;
    // The values go in through the connection editor at P1 (End1).
    const ConnectionOpening o = OpenUnitPortConnections(p, 0, 0, 0);
    ASSERT_EQ(o.Message, 0);
    ConnectionEditor e(p, o.Request);
    e.StoreAndLoadCable(-1);
    ASSERT_TRUE(e.ShownEndIsEnd1());
    // The screens are addressed by conductor number, so the second one is 3 and not 2. The two
    // values differ, so that a mix-up of the screens would show in the L rows checked at the end.
    e.SetShieldValues(1, {0, 1.25e-7, 0});
    e.SetShieldValues(3, {0, 2.5e-7, 0});
    ASSERT_EQ(e.ShieldValues(3), (std::array<double, 3>{0, 2.5e-7, 0}));

    NetworkWriter w(p);
    NetworkRun run = OneObject(0, 0, 0, -1);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    EXPECT_EQ(CheckContract(text), "");
    // The end block follows the topology's last row. Conductor ends: End1 at
    // NodeBase + c - 1, End2 at NodeBase + N + c - 2 (N = 5), for c = 1 and 3.
    const std::vector<std::string> block = After(text, "4 1 3 3 0 S2", 16);
    ASSERT_EQ(block.size(), 16u);
    const int b = p.ZoneList[0].Cables[0].NodeBase;
    ASSERT_GE(b, 1);
    const std::vector<std::string> nodes = Words(block[0]);
    ASSERT_EQ(nodes.size(), 9u);
    // With N = 5, screen 1 ends at b and b + 5 + 1 - 2 = b + 4, screen 3 at b + 2 and b + 5 + 3 -
    // 2 = b + 6. The row lists both screens at End1 first, then both at End2, and the four outer
    // nodes follow in the same order.
    const std::vector<std::string> own = {nodes.begin() + 1, nodes.begin() + 5};
    EXPECT_EQ(own, (std::vector<std::string>{std::to_string(b), std::to_string(b + 2),
                                             std::to_string(b + 4), std::to_string(b + 6)}));
    // Outer: S1 at P1's and ZP's references (as model (b)'s shield), S2 at
    // P1's terminal 1 and open at ZP.
    EXPECT_EQ(nodes[5], "7");
    // The second screen is tied at P1, but not to the reference node 7 that the first one uses.
    EXPECT_NE(nodes[6], "0");
    EXPECT_NE(nodes[6], "7");
    EXPECT_EQ(nodes[7], "4");
    EXPECT_EQ(nodes[8], "0");
    EXPECT_EQ(block[1], "16");
    // Each pigtail in the group of its own conductor, in the same order.
    EXPECT_EQ(block[11], "L 2 1 3 1 1.25E-7 0 L1");
    EXPECT_EQ(block[13], "L 2 3 3 3 2.5E-7 0 L2");
}

TEST(WriterRecordsTest, CopiedLinesFollowTheGeneralRule) {
    struct Case {
        const char* line;
        const char* written;
    };
    // Blanks and tabs shrink to one space, a decimal comma becomes a point and the leading letter
    // a capital. A quoted file name keeps its spaces and commas. Notes and blank lines give an
    // empty string.
    const Case cases[] = {
        {"  R 1   1\t2 1 4,7 R1 ", "R 1 1 2 1 4.7 R1"},
        {"* note", ""},
        {"   ", ""},
        {"a 1 1 A1", "A 1 1 A1"},
        {"j 1 1 -1 0 -1 J1", "J 1 1 -1 0 -1 J1"},
        {"G 1 1 2 1 0,5 'C:\\my data\\a,b.dat'", "G 1 1 2 1 0.5 'C:\\my data\\a,b.dat'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyCircuitLine(c.line), c.written) << c.line;
    // With false as second argument the comma in the last word stays.
    EXPECT_EQ(CopyCircuitLine("A 1 1 x,y", false), "A 1 1 x,y");
}

// A shield row in a geometry block that ends in 3 announces a file name. The next line that is
// neither empty nor a note is taken as that name: it loses its outer blanks, but keeps its commas
// and its small first letter. After it the general rule applies again, as the row ending in 1
// shows.
TEST(WriterRecordsTest, FileNameAfterAKindThreeShieldStaysAsItStands) {
    // One flat conductor, two shields (kind 3 with its file line, then kind 1),
    // one round conductor; a second block after the first.
    const TextList data = {
        "Geometridata",
        "0,5 1",
        "1 0 2 1",
        "0 0 0,001",
        "0 0 0,002 0 0 0 0 0 0 0 3",
        "  /data/a,b c.dat  ",
        "0 0 0,003 0 0 0 0 0 0 0 1",
        "b 0,1 0 0,004",
        "Geometridata",
        "1",
        "0 0 1 0",
        "0 0 0,005 0 0 0 0 0 0 0 3",
        "",
        "* the file",
        "att,x y.dat",
    };
    const std::vector<std::string> expected = {
        "Geometridata",
        "0.5 1",
        "1 0 2 1",
        "0 0 0.001",
        "0 0 0.002 0 0 0 0 0 0 0 3",
        "/data/a,b c.dat",
        "0 0 0.003 0 0 0 0 0 0 0 1",
        "B 0.1 0 0.004",
        "Geometridata",
        "1",
        "0 0 1 0",
        "0 0 0.005 0 0 0 0 0 0 0 3",
        "att,x y.dat",
    };
    // In the second block an empty line and a note stand between the shield row and the name; both
    // are dropped and the name is still recognised.
    EXPECT_EQ(CopyCableData(data), expected);
    // Outside a geometry block the general rule holds.
    EXPECT_EQ(CopyCableData({"0 0 0,002 0 0 0 0 0 0 0 3", "a,b.dat"}),
              (std::vector<std::string>{"0 0 0.002 0 0 0 0 0 0 0 3", "A.b.dat"}));
}

TEST(WriterRecordsTest, EquivalentRowNamesTheZoneNode) {
    // Zones created root, A, B (child of A), C: B is numbered 3 but listed 2.
    Project p;
    p.ZoneList = {Zone("root", -1), Zone("A", 0), Zone("B", 1), Zone("C", 0)};
    p.ZoneList[0].ChildZones = {1, 3};
    p.ZoneList[1].ChildZones = {2};
    eport e = Port("EP", {"E", "/work/eq,1.mat", "A 1 1 A1"});
    e.OuterConnections = Table(0, 2, 0);
    p.ZoneList[2].FunctionUnits.push_back(Unit("U", e));
    NetworkWriter w(p);
    NetworkRun run = OneObject(2, 0, 0, -1);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    // Zones are numbered level by level: root 0, A 1, C 2, B 3. The unit takes 4 and its port 5
    // and 6. The E row must end in B's node 3 and not in its list index 2, and the comma in the
    // file name below it must stay.
    EXPECT_EQ(After(text, "PP EP", 5),
              (std::vector<std::string>{"5 6", "3", "E 3", "/work/eq,1.mat", "A 1 1 A1"}));
}

TEST(WriterRecordsTest, GroundingRowsMeetTheirObjects) {
    // Unit port 0 has no circuit (no numbers), port 1 has; both grounded.
    Project p;
    p.ZoneList = {Zone("Z", -1)};
    // The zone takes node 0, the unit 1 and P1 the nodes 2 and 3, which leaves 4 as the next free
    // one. P0 then gets 2 * 4 + 100 = 108, a number above the nodes in use, and so comes after P1
    // in the unit's row although it is the first port.
    fenhet u = Unit("U", Port("P0"));
    u.Ports[0].OuterConnections = Table(0, 2, 0);
    u.Ports.push_back(Port("P1", {"A 1 1 A1"}));
    u.Ports[1].OuterConnections = Table(0, 2, 0);
    u.Notes = {"J 1 1 -1 -1 0 P0", "J 1 3 -1 -1 1 P1", "X 1 1 1 3 0"};
    p.ZoneList[0].FunctionUnits.push_back(u);
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, 0, 1, -1);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    // Next free node 4: the unnumbered port stands as 2 * 4 + 100; rows in sorted order.
    EXPECT_EQ(After(text, "F U", 5),
              (std::vector<std::string>{"1 2 108", "3", "X 1 1 1 3 0", "J 1 3 -1 -1 1 P1",
                                        "J 1 1 -1 -1 0 P0"}));
    EXPECT_EQ(CheckContract(text), "");
}

TEST(WriterRecordsTest, FieldRowsOnlyAfterCableRecordsThatCarryThem) {
    struct Case {
        const char* what;
        std::function<void(Project&, NetworkRun&)> change;
        std::string generator; // "" when the writing must fail
    };
    // A shielded generator row starts with 17, then carries the numbers of the unshielded row and
    // closes with the shield's. In the first case these are type 0, then 0.5, 0.002, 5.8e+07 and
    // 1: the thickness row of the description moves ahead of its second row.
    const Case cases[] = {
        {"homogeneous shield",
         [](Project& p, NetworkRun&) {
             p.ZoneList[1].ShieldData = {"2 0.5", "5,8e7 1", "0.002 0"};
             p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = 0;
         },
         "17 0 1 1e-09 1e-08 1e-09 0 1e+06 0 0.5 0.002 5.8e+07 1"},
        {"mesh shield, the wire's radius",
         [](Project& p, NetworkRun&) {
             // The note line is skipped. The last row gives 0.1 and 0.004, and the second of these
             // is written halved, as the radius 0.002.
             p.ZoneList[1].ShieldData = {"*copper", "1 3.75", "5.76e+07 1", "0.1 0.004"};
             p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = 1;
         },
         "17 0 1 1e-09 1e-08 1e-09 0 1e+06 1 3.75 0.1 0.002 5.76e+07 1"},
        {"truncated mesh shield",
         [](Project& p, NetworkRun&) {
             // The last row lacks its second number, so there is no wire radius to write and the
             // build must fail.
             p.ZoneList[1].ShieldData = {"1 3.75", "5.76e+07 1", "0.1"};
             p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = 1;
         },
         ""},
        {"no shield seen",
         [](Project& p, NetworkRun&) { p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = -1; },
         "0 1 1e-09 1e-08 1e-09 0 1e+06"},
        {"shield description too short",
         [](Project& p, NetworkRun&) {
             // The line starting with a star is a note and does not count, which leaves two rows
             // of data where three are needed.
             p.ZoneList[1].ShieldData = {"1 0.5", "* x", "5.8e7 1"};
         },
         ""},
        {"coupling unit in an FDTD run", [](Project&, NetworkRun& r) { r.FDTDMode = true; }, ""},
    };
    for (const Case& c : cases) {
        Project p = ModelB();
        NetworkRun run = OneObject(0, 0, 0, -1);
        c.change(p, run);
        NetworkWriter w(p);
        std::string text;
        const bool ok = w.BuildNetwork(run, text);
        EXPECT_EQ(ok, !c.generator.empty()) << c.what;
        if (ok) {
            // The generator row closes the text, so the last line is compared without looking for
            // a heading.
            const std::vector<std::string> lines = Lines(text);
            EXPECT_EQ(lines.back(), c.generator) << c.what;
            EXPECT_EQ(CheckContract(text), "") << c.what;
        }
    }
}

TEST(WriterRecordsTest, FrequencyPointShieldIsWrittenUndampedWithAWarning) {
    Project p = ModelB();
    p.ZoneList[1].ShieldData = {"3 1", "1e6 20", "1e8 40"};
    p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = 2;
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, 0, 0, -1);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    // This is the same row that a coupling unit without a shield gets, with neither the leading 17
    // nor any shield numbers.
    EXPECT_EQ(Lines(text).back(), "0 1 1e-09 1e-08 1e-09 0 1e+06");
    // The build succeeds and still leaves one entry, so ErrorMemo holds warnings as well; the
    // return value tells whether the text was written.
    ASSERT_EQ(w.Numbers.ErrorMemo.size(), 1u);
    EXPECT_NE(w.Numbers.ErrorMemo[0].find("frequency points is not taken into account"),
              std::string::npos);
    EXPECT_NE(w.Numbers.ErrorMemo[0].find("C1"), std::string::npos);
}

// A run on the wire solver's currents.
NetworkRun WireSolverRun() {
    NetworkRun run = OneObject(0, 0, 0, -1);
    run.MoMMode = true;
    run.MoMResultFile = "/tmp/copy.mat";
    run.MoMExcitationLine = "14 1 1000 1e+08 11 0 0";
    return run;
}

TEST(WriterRecordsTest, WireSolverResultsServeOneCableOnly) {
    Project p = ModelC();
    NetworkWriter w(p);
    NetworkRun run = WireSolverRun();
    std::string text;
    EXPECT_FALSE(w.BuildNetwork(run, text));
    EXPECT_NE(w.Numbers.ErrorMemo.back().find("(K2)"), std::string::npos);
    Project one = ModelA();
    NetworkWriter w1(one);
    ASSERT_TRUE(w1.BuildNetwork(run, text));
    // The file name and the excitation line follow the cable's first row exactly as the run gave
    // them.
    EXPECT_EQ(After(text, "KM K1", 3),
              (std::vector<std::string>{"0 7 8", "/tmp/copy.mat", "14 1 1000 1e+08 11 0 0"}));
    EXPECT_EQ(CheckContract(text), "");
}

// The solver's currents are those of one wire: they drive one cable of one
// conductor. What the road cannot carry is named before the solver runs, and
// the writer refuses it as well.
TEST(WriterRecordsTest, WireSolverRoadCarriesOneCableOfOneConductor) {
    // The check made ahead of the solver and the writer must give this same text, so both are
    // compared with the one string.
    const std::string conductors = "Cable \"K1\" has 2 conductors: the MoM computation takes a "
                                   "cable as one wire, and its currents can drive a cable of "
                                   "one conductor only";
    // The number of conductors is WireCount - 1: 3 gives the two named in the message, and 1 gives
    // none, which is no problem here. A cable in a locked zone is left out of the check unless it
    // has a coupling unit. With two cables the message names both.
    const struct {
        const char* what;
        std::function<void(Project&)> change;
        std::string problem;
    } cases[] = {
        {"one cable of one conductor", [](Project&) {}, ""},
        {"two conductors", [](Project& p) { p.ZoneList[0].Cables[0].WireCount = 3; }, conductors},
        {"no conductor: not numbered, not written",
         [](Project& p) { p.ZoneList[0].Cables[0].WireCount = 1; }, ""},
        {"two conductors in a tower zone: a tower cable",
         [](Project& p) {
             p.ZoneList[0].Locked = true;
             p.ZoneList[0].Cables[0].WireCount = 3;
         },
         ""},
        {"two conductors with a coupling unit in a tower zone",
         [](Project& p) {
             p.ZoneList[0].Locked = true;
             p.ZoneList[0].Cables[0].WireCount = 3;
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(kenhet{});
         },
         conductors},
        {"a second cable", [](Project& p) { p = ModelC(); },
         "Wire-solver results can be used for one cable only (K1, K2)"},
    };
    for (const auto& c : cases) {
        Project p = ModelA();
        c.change(p);
        EXPECT_EQ(WireSolverCableProblem(p), c.problem) << c.what;
    }
    // The cable data are replaced together with the count, so the same project can be written in
    // full once the solver mode is off.
    Project coax = ModelA();
    coax.ZoneList[0].Cables[0].WireCount = 3;
    coax.ZoneList[0].Cables[0].CableData = CoaxData();
    NetworkWriter w(coax);
    NetworkRun run = WireSolverRun();
    std::string text;
    EXPECT_FALSE(w.BuildNetwork(run, text));
    EXPECT_EQ(w.Numbers.ErrorMemo.back(), conductors);
    // Without the solver the same cable is an ordinary one.
    run.MoMMode = false;
    NetworkWriter plain(coax);
    EXPECT_TRUE(plain.BuildNetwork(run, text)) << ::testing::PrintToString(plain.Numbers.ErrorMemo);
}

TEST(WriterRecordsTest, ZeroAmplitudeIsReportedAndTheFileGoesOn) {
    Project p = ModelB();
    p.ZoneList[1].Cables[0].CouplingUnits[0].WaveParams[0] = 0;
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, 0, 0, -1);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text));
    // The zero amplitude is noted with the name of the coupling unit, while BuildNetwork still
    // returns true.
    EXPECT_EQ(w.Numbers.ErrorMemo.back(), "Amplitude for incident field is zero (C1)");
}

} // namespace
} // namespace analysis::test

namespace analysis::test {
namespace {

TEST(WriterRunsTest, DifferentialVoltages) {
    struct Case {
        const char* what;
        int zone, unit, port, junction;
        bool inside;
        DiffVoltDefinitions defs;
        std::vector<std::string> lines; // empty: refused with `message`
        std::string message;
    };
    // The first two lists hold the indices of the two points of each voltage, and a row gives
    // their nodes and the zone. At the unit port index 0 is A1, node 11, and index 1 the
    // reference, node 10, so 0 and 1 give 11 10 0. At the junction index i is node 4 + i: 0 and 2
    // give 4 6 1. A pair with -1 is left out.
    const Case cases[] = {
        // Numbers: zones 0, 1; units 2, 3; junction 4-6; ZP 7-9; P1 10-11; P2 12-13.
        {"unit port, second point the reference",
         0,
         0,
         0,
         -1,
         true,
         {{0, 0}, {1, 0}, {"A1 - Ref.", "A1 - A1"}, {"A1", "Ref."}},
         {"11 10 0", "11 11 0"},
         ""},
        {"junction, undefined points skipped",
         1,
         -1,
         -1,
         0,
         true,
         {{0, -1, 2}, {2, 1, 0}, {"1 - 3", "x", "3 - 1"}, {"1", "2", "3"}},
         {"4 6 1", "6 4 1"},
         ""},
        {"outside of the outermost zone",
         0,
         -1,
         0,
         -1,
         false,
         {{0}, {1}, {"a"}, {"1", "Ref."}},
         {},
         "Error in indexing port on zone boundary when determining computation node"},
        {"no definition",
         0,
         0,
         0,
         -1,
         true,
         {},
         {},
         "Selected computation node is not defined correctly"},
    };
    for (const Case& c : cases) {
        Project p = ModelB();
        p.ZoneList[0].Ports.push_back(Port("OuterPort"));
        knut j;
        j.Name = "J";
        j.Connections = Table(1, 3, 0);
        p.ZoneList[1].Junctions.push_back(j);
        NetworkWriter w(p);
        NetworkRun run = OneObject(c.zone, c.unit, c.port, c.junction, c.inside);
        run.DiffVoltMode = true;
        run.DiffVolts = c.defs;
        std::string text;
        const bool ok = w.BuildNetwork(run, text);
        EXPECT_EQ(ok, !c.lines.empty()) << c.what;
        if (ok) {
            std::vector<std::string> want = c.lines;
            // The zone record must follow directly, which shows that a skipped pair leaves no row
            // behind.
            want.push_back("Z Outer");
            EXPECT_EQ(After(text, "Beräkningsnoder", want.size()), want) << c.what;
            // In this mode the wire names are the names of the voltages and not those of single
            // terminals.
            EXPECT_EQ(w.Names.VeryShortWireNames.front(), c.defs.VoltageNames.front()) << c.what;
        } else {
            ASSERT_FALSE(w.Numbers.ErrorMemo.empty()) << c.what;
            EXPECT_EQ(w.Numbers.ErrorMemo.back(), c.message) << c.what;
        }
    }
}

} // namespace
} // namespace analysis::test

namespace analysis::test {
namespace {

TEST(WriterRecordsTest, ZonePortsRightAfterTheOnlyZoneRecord) {
    // One zone, two zone ports with one through conductor, a cable between them.
    Project p;
    p.ZoneList = {Zone("Z", -1)};
    for (const char* name : {"Z1", "Z2"}) {
        eport zp = Port(name);
        // The inside has one conductor and two columns, terminal 1 and the reference. The entry
        // set below ties the conductor to terminal 1 and leaves the reference column at 0.
        zp.InnerConnections = Table(1, 2, 1);
        zp.InnerConnections(1, 1, 1) = 1;
        zp.OuterConnections = Table(1, 2, 0);
        p.ZoneList[0].Ports.push_back(zp);
    }
    senhet k = Cable("K", 2, 1.0, LineData50());
    EndAtZonePort(k, 1, 0, 1);
    EndAtZonePort(k, 2, 0, 2);
    p.ZoneList[0].Cables.push_back(k);
    NetworkWriter w(p);
    NetworkRun run = OneObject(0, -1, 0, -1, true);
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    // Z 0; Z1 1-3; Z2 4-6; K 7-8.
    EXPECT_EQ(After(text, "Anslutningar", 3),
              (std::vector<std::string>{"2 7", "5 8", "Beräkningsnoder"}));
    // The zone's row holds its own node 0 and the first nodes of its ports, 1 and 4. The port
    // records must follow at once, as there is no further zone record between them.
    EXPECT_EQ(After(text, "Z Z", 8), (std::vector<std::string>{"0 1 4", "0", "PC Z1", "1 2 3", "0",
                                                               "PC Z2", "4 5 6", "0"}));
    EXPECT_EQ(CheckContract(text), "");
}

} // namespace
} // namespace analysis::test
