#include "solver/project/InputGrids.h"

#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

using namespace quill;
using gridrows::Row;

// Numbers for the companion files: printf's %g at six digits wherever that
// reads back exactly (so such files stay as they were), more digits only where
// six would move the value.
TEST(FileNumber, FewestDigitsFromSixThatReadBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {300, "300"},          {0.0001, "0.0001"},       {0.00001, "1e-05"},
        {1000000, "1e+06"},    {0.25, "0.25"},           {1e-7, "1e-07"},
        {123.457, "123.457"},  {123.4567, "123.4567"},   {0.6666666, "0.6666666"},
        {0.333333333, "0.333333333"}, {1.0 / 3, "0.3333333333333333"},
        {0.10000002, "0.10000002"},   {-2.5e-7, "-2.5e-07"}, {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNumber(c.value), c.text) << c.value;
}

TEST(CellNumber, TakesEitherMarkAndTrims) {
    EXPECT_EQ(CellNumber(" 1,5 ", ','), 1.5);
    EXPECT_EQ(CellNumber("1.5", ','), 1.5);
    EXPECT_EQ(CellNumber("1,5", '.'), 1.5);
    EXPECT_EQ(CellNumber("1,5,0", '.'), std::nullopt);
    EXPECT_EQ(CellNumber("", '.'), std::nullopt);
    EXPECT_EQ(CellNumber("1k", '.'), std::nullopt);
    EXPECT_EQ(CellText(0.5, ','), "0,5");
    EXPECT_EQ(CellText(1.0 / 3, '.'), "0.333333333333333");
}

// Deleting wire 2 of 3 removes the sources on it and renumbers those above.
TEST(WireGrid, DeleteRowRenumbersSourcesAndLoads) {
    InputGrids g(5, 5, 5, 5);
    for (std::size_t r = 0; r < 3; ++r)
        Row(g.WireGrid, r, {"0", "0", std::to_string(r), "0", "0", std::to_string(r + 1), "1e-3", "3"}, 1);
    Row(g.VoltGrid, 0, {"1", "0.5", "1", "0"});
    Row(g.VoltGrid, 1, {"2", "0.5", "2", "0"});
    Row(g.VoltGrid, 2, {"3", "0.5", "3", "0"});
    Row(g.ImpGrid, 0, {"3", "0.5", "50", "0", "0"});
    Row(g.CurrSourceGrid, 0, {"x", "0.5", "1", "0"});

    DeleteWireRow(g, 1);

    EXPECT_EQ(g.WireGrid[1][3], "2");
    EXPECT_EQ(g.WireGrid[2][1], "");
    EXPECT_EQ(g.WireGrid[1][0], "2"); // ids stay the row numbers
    EXPECT_EQ(g.VoltGrid[0][0], "1");
    EXPECT_EQ(g.VoltGrid[1][0], "2");
    EXPECT_EQ(g.VoltGrid[1][2], "3");
    EXPECT_EQ(g.VoltGrid[2][0], "");
    EXPECT_EQ(g.ImpGrid[0][0], "2");
    EXPECT_EQ(g.CurrSourceGrid[0][0], "x"); // not an id: left alone
}

// Blank wire rows before a filled one go, so sources follow their wires.
TEST(WireGrid, CompactingKeepsSourcesOnTheirWires) {
    InputGrids g(6, 5, 5, 5);
    Row(g.WireGrid, 0, {"0", "0", "0", "0", "0", "1", "1e-3", "3", "a"}, 1);
    Row(g.WireGrid, 2, {"1", "0", "0", "1", "0", "1", "1e-3", "3", "b"}, 1);
    g.WireGrid[3][9] = "tag only"; // not filled: x1 is blank
    Row(g.WireGrid, 4, {"2", "0", "0", "2", "0", "1", "1e-3", "3", "c"}, 1);
    Row(g.VoltGrid, 0, {"3", "0.5", "1", "0"});
    Row(g.ImpGrid, 0, {"5", "0.5", "INF", "", ""});

    CompactWireGrid(g);

    EXPECT_EQ(g.WireGrid[0][9], "a");
    EXPECT_EQ(g.WireGrid[1][9], "b");
    EXPECT_EQ(g.WireGrid[2][9], "c");
    EXPECT_EQ(LastFilledRow(g.WireGrid, GridKind::Wire), 2);
    EXPECT_EQ(g.VoltGrid[0][0], "2");
    EXPECT_EQ(g.ImpGrid[0][0], "3");
}

TEST(WireGrid, UnitChangeScalesCoordinatesAndRadiusOnly) {
    InputGrids g(3, 1, 1, 1);
    Row(g.WireGrid, 0, {"0", "0", "0", "0", "0", "0,25", "0,001", "5", "t"}, 1);
    SetWireUnit(g, 1000, ',');
    EXPECT_EQ(g.WireGrid[0][6], "250");
    EXPECT_EQ(g.WireGrid[0][7], "1");
    EXPECT_EQ(g.WireGrid[0][8], "5");
    EXPECT_EQ(g.WireGridUnit, 1000);
    SetWireUnit(g, 100, ',');
    EXPECT_EQ(g.WireGrid[0][6], "25");
}
