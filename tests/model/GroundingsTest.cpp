// The grounding symbols: the line conventions, the column rule, bringing a list
// up to date and the renumbering when objects go.
#include "model/Groundings.h"
#include "model/Deletion.h"

#include <gtest/gtest.h>

namespace {

zon Zone(const Project& p, int parent) {
    return zon(p, 0, 0, 400, 400, 400, parent);
}

fenhet Unit(const char* name, int ports = 0) {
    // Built without the project, so the name is exactly the one given, even an empty one, and the
    // ports are left unnamed.
    fenhet f;
    f.Name = name;
    f.Ports.resize(size_t(ports));
    return f;
}

TEST(Groundings, TwoUnitsOnAnEmptyListGetSymbolsAndLeads) {
    Project p;
    p.ZoneList.push_back(Zone(p, -1));
    p.ZoneList[0].FunctionUnits = {Unit("U 1"), Unit("")};
    // Each object gets a J line and an X line for its lead. The J fields are column, row, child
    // zone, unit, port and name, with -1 where a field does not apply. Blanks in a name become
    // "_", and an empty name becomes a single "_", so the line keeps its number of fields.
    SyncGroundingList(p.ZoneList[0].Notes, ZoneGroundedObjects(p, 0));
    EXPECT_EQ(p.ZoneList[0].Notes,
              (TextList{"J 1 1 -1 0 -1 U_1", "X 1 0 1 1 0", "J 3 1 -1 1 -1 _", "X 3 0 3 1 0"}));
}

TEST(Groundings, ColumnsOfALine) {
    struct Case {
        const char* line;
        std::vector<int> columns;
    } const cases[] = {
        {"R 3 1 7 1 50 R1", {3, 7}},
        {"  J 5 1 -1 0 -1 U", {5}},
        {"A 4 2 A1", {4}},
        {"B 6 2", {6}},
        {"X 1 0 1 1 0", {1, 1}},
        {"M 99 99 99", {}},
        {"R 3 1 x 1 50", {}}, // a field that is no integer: no columns
        {"C 2.5 1 4 1", {}},  // nor a fraction
        {"R 3", {}},          // too few fields
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLineColumns(c.line), c.columns) << c.line;
}

TEST(Groundings, ColumnRule) {
    struct Case {
        TextList list;
        int first;
    } const cases[] = {
        {{}, 1},
        {{"M 20 30 40", "M 1"}, 1},
        {{"R 3 1 7 1 50 R1", "A 2 2"}, 9},
        {{"R -4 1 -2 1 1"}, 1}, // no column above 0
        {{"J 11 1 0 -1 -1 Z", "R 3 q 1 1"}, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFreeColumn(c.list), c.first) << testing::PrintToString(c.list);

    // Further symbols of one run follow two apart.
    TextList list{"R 3 1 7 1 50 R1"};
    // The entries are child zone, unit, port and name, so these are two ports of the box itself.
    SyncGroundingList(list, {{-1, -1, 0, "P"}, {-1, -1, 1, "Q"}});
    EXPECT_EQ(list[1], "J 9 1 -1 -1 0 P");
    EXPECT_EQ(list[3], "J 11 1 -1 -1 1 Q");
    EXPECT_EQ(list[4], "X 11 0 11 1 0");
}

TEST(Groundings, NamesOfLines) {
    EXPECT_EQ(GetLineName("J 1 1 -1 0 -1 U_1"), "U_1");
    EXPECT_EQ(GetLineName(" X 1 0 1 1 0"), "");
    EXPECT_EQ(GetLineName("R 1 1 3 1 50 R7  "), "R7");
    // Two blanks count as an empty name and give one "_", while a blank in front of text is kept
    // as "_".
    EXPECT_EQ(SymbolName("  "), "_");
    EXPECT_EQ(SymbolName(" a b"), "_a_b");
}

TEST(Groundings, SyncRenamesOnlyTheNameFieldAndKeepsOtherLines) {
    Project p;
    p.ZoneList.push_back(Zone(p, -1));
    p.ZoneList.push_back(Zone(p, 0));
    zon& z = p.ZoneList[0];
    z.ChildZones = {1};
    p.ZoneList[1].Name = "Inner";
    z.FunctionUnits = {Unit("Old name")};
    z.Ports.resize(1);
    z.Ports[0].Name = "P1";
    // The existing symbol has its own place, column 7 and row 3, to show that an update keeps
    // both. The last line lacks fields, so it matches no object, but it must survive.
    z.Notes = {"J 7 3 -1 0 -1 Old_name", "R 7 0 7 3 50 R1", "J 1 1 -1 0"};
    z.FunctionUnits[0].Name = "New name";
    // The symbol is found through unit index 0, since the names no longer agree. New symbols start
    // at column 9, two beyond the 7 in use. Inner is zone 1 in ZoneList, but its symbol carries 0,
    // its position in ChildZones.
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, 0));
    // Child zones first, then units, then own ports; the unit's symbol exists.
    EXPECT_EQ(z.Notes, (TextList{"J 7 3 -1 0 -1 New_name", "R 7 0 7 3 50 R1", "J 1 1 -1 0",
                                 "J 9 1 0 -1 -1 Inner", "X 9 0 9 1 0", "J 11 1 -1 -1 0 P1",
                                 "X 11 0 11 1 0"}));
    // A second run changes nothing.
    const TextList before = z.Notes;
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, 0));
    EXPECT_EQ(z.Notes, before);
}

TEST(Groundings, DeletingAUnitRenumbersLaterSymbolsAndKeepsLeads) {
    Project p;
    p.ZoneList.push_back(Zone(p, -1));
    zon& z = p.ZoneList[0];
    z.FunctionUnits = {Unit("A"), Unit("B"), Unit("C")};
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, 0));
    // B's symbol goes, but its lead in column 3 stays. C's unit index drops from 2 to 1 while its
    // column remains 5.
    DeleteFunctionUnit(p, 0, 1);
    EXPECT_EQ(z.Notes, (TextList{"J 1 1 -1 0 -1 A", "X 1 0 1 1 0", "X 3 0 3 1 0", "J 5 1 -1 1 -1 C",
                                 "X 5 0 5 1 0"}));
}

TEST(Groundings, DeletingAUnitPortTouchesOnlyTheUnitsList) {
    Project p;
    p.ZoneList.push_back(Zone(p, -1));
    zon& z = p.ZoneList[0];
    z.Ports.resize(2);
    z.FunctionUnits = {Unit("U", 2)};
    fenhet& u = z.FunctionUnits[0];
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, 0));
    SyncGroundingList(u.Notes, UnitGroundedObjects(u));
    const TextList zoneList = z.Notes;
    // The port is given by number from 1, so the unit's first port goes and the second one's index
    // becomes 0. The zone's list also has symbols for ports 0 and 1 of its own, which must not be
    // mistaken for the unit's.
    DeleteFunitPort(p, 0, 0, 1);
    EXPECT_EQ(z.Notes, zoneList);
    EXPECT_EQ(u.Notes, (TextList{"X 1 0 1 1 0", "J 3 1 -1 -1 0 _", "X 3 0 3 1 0"}));
}

} // namespace
