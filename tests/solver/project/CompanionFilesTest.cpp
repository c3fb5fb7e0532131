#include "solver/project/CompanionFiles.h"

#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quill;
using gridrows::Row;

namespace {

InputGrids Small() {
    return InputGrids(6, 4, 4, 4);
}

std::string Written(const InputGrids& g, GridKind kind, char mark = '.') {
    std::string text, error;
    const bool ok = kind == GridKind::Wire ? GeometryText(g, mark, text, error)
                                           : SourceText(g, kind, mark, text, error);
    EXPECT_TRUE(ok) << error;
    return text;
}

} // namespace

// One source or load row and the line written for it.
TEST(SourceFiles, LinesAsWritten) {
    const struct {
        GridKind kind;
        std::vector<std::string> cells;
        const char* line;
    } cases[] = {
        {GridKind::Volt, {"2", "0.5", "1", "0"}, "2 0.5 1 0 \r\n"},
        {GridKind::Volt, {"2", "0.5", "5", "", "vf.dat"}, "2 0.5 0 0 vf.dat \r\n"},
        {GridKind::Volt, {"1", "0.5", "1", "0", "", " my tag "}, "1 0.5 1 0 *my tag\r\n"},
        {GridKind::Volt, {"1", "1e-7", "0.333333333", "0"}, "1 1e-07 0.333333333 0 \r\n"},
        {GridKind::Imp, {"1", "0.5", "inf", "0", "0"}, "1 0.5 -1 0 0 \r\n"},
        {GridKind::Imp, {"1", "0.5", "50", "x", "y", "z.dat"}, "1 0.5 0 0 0 z.dat \r\n"},
        {GridKind::Imp, {"1", "0.5", "Inf", "x", "y", "z.dat", "t"}, "1 0.5 -1 0 0 z.dat *t\r\n"},
        {GridKind::Imp, {"3", "0.1", "50", "1e-9", "1e-12"}, "3 0.1 50 1e-09 1e-12 \r\n"},
        {GridKind::CurrSource, {"1", "0.5", "1", "-2"}, "1 0.5 1 -2\r\n"},
    };
    for (const auto& c : cases) {
        InputGrids g = Small();
        Row(g.Grid(c.kind), 0, c.cells);
        EXPECT_EQ(Written(g, c.kind), c.line);
    }
}

TEST(SourceFiles, CellsThatDoNotConvertStopTheWrite) {
    InputGrids g = Small();
    Row(g.CurrSourceGrid, 0, {"1", "0.5", "1", ""});
    std::string text, error;
    EXPECT_FALSE(SourceText(g, GridKind::CurrSource, '.', text, error));
    EXPECT_NE(error.find("Row 1"), std::string::npos) << error;
    EXPECT_EQ(WriteErrorText(GridKind::CurrSource), "Error writing current source excitation file");
    InputGrids h = Small();
    Row(h.ImpGrid, 0, {"1", "0.5", "inf", "", ""});
    EXPECT_FALSE(SourceText(h, GridKind::Imp, '.', text, error));
}

TEST(SourceFiles, RowsWithoutWireIdAreSkipped) {
    InputGrids g = Small();
    Row(g.VoltGrid, 0, {" ", "0.5", "1", "0", "", "t"});
    Row(g.VoltGrid, 1, {"3", "0.5", "1", "0"});
    EXPECT_EQ(Written(g, GridKind::Volt), "3 0.5 1 0 \r\n");
}

TEST(SourceFiles, ReadBack) {
    InputGrids g = Small();
    std::string error;
    ASSERT_TRUE(ReadSourceText("* made by hand\n 2 0.5 0 0 vf.dat *tag x\n1 0,5", GridKind::Volt,
                               g, ',', error) == false);
    // The rows before the bad line stay.
    EXPECT_EQ(g.VoltGrid[0][4], "vf.dat");
    EXPECT_EQ(g.VoltGrid[0][5], "tag x");
    EXPECT_EQ(g.VoltGrid[0][1], "0,5");
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(ReadSourceText("1 0.5 -5 0 0\r\n2 0.25 -1 0 0 *t\r\n3 0.5 10 0 0 z.dat",
                               GridKind::Imp, g, '.', error))
        << error;
    EXPECT_EQ(g.ImpGrid[0][2], "INF");
    EXPECT_EQ(g.ImpGrid[1][2], "INF");
    EXPECT_EQ(g.ImpGrid[1][6], "t");
    EXPECT_EQ(g.ImpGrid[2][5], "z.dat");

    ASSERT_TRUE(ReadSourceText("1 1 2 3\n", GridKind::CurrSource, g, '.', error));
    EXPECT_FALSE(ReadSourceText("1 1 2 3 4\n", GridKind::CurrSource, g, '.', error));
    // More elements than the grid has rows: refused, not dropped unseen.
    EXPECT_FALSE(ReadSourceText("1 0 0 0\n1 0 0 0\n1 0 0 0\n1 0 0 0\n1 0 0 0\n",
                                GridKind::CurrSource, g, '.', error));
    EXPECT_NE(error.find("more rows"), std::string::npos) << error;
}

TEST(GeometryFile, WrittenInMetresWithTheGroundFlag) {
    InputGrids g = Small();
    g.groundplane = true;
    Row(g.WireGrid, 0, {"0", "0", "0", "0", "0", "1", "0.001", "5", "dipole"}, 1);
    EXPECT_EQ(Written(g, GridKind::Wire), "1\r\n0 0 0 0 0 1 5 0.001 dipole\r\n");

    InputGrids mm = Small();
    mm.WireGridUnit = 1000;
    mm.pmcplane = true;
    Row(mm.WireGrid, 1, {"0", "0", "0", "0", "0", "250", "1", "3"}, 1);
    EXPECT_EQ(Written(mm, GridKind::Wire), "2\r\n0 0 0 0 0 0.25 3 0.001 \r\n");
}

TEST(GeometryFile, ReadReplacingOrAdding) {
    InputGrids g = Small();
    Row(g.VoltGrid, 0, {"1", "0.5", "1", "0"});
    g.WireGridUnit = 100;
    std::string error;
    const char* text = "  * comment\n*another\n2\n0 0 0 0 0 1 5 0.001  tag  \n"
                       "0 0 1 0 0 2 3 1e-05\n";
    ASSERT_TRUE(ReadGeometryText(text, g, true, '.', error)) << error;
    EXPECT_TRUE(g.pmcplane);
    EXPECT_FALSE(g.groundplane);
    EXPECT_EQ(g.WireGridUnit, 1);
    EXPECT_EQ(g.VoltGrid[0][0], ""); // replacing empties the source grids
    EXPECT_EQ(g.WireGrid[0][7], "0.001");
    EXPECT_EQ(g.WireGrid[0][8], "5");
    EXPECT_EQ(g.WireGrid[0][9], "tag");
    EXPECT_EQ(g.WireGrid[1][9], "");

    // Adding: below the first empty row; the flag is not taken.
    ASSERT_TRUE(ReadGeometryText("0\n1 1 1 2 2 2 4 0.5\n", g, false, '.', error));
    EXPECT_TRUE(g.pmcplane);
    EXPECT_EQ(g.WireGrid[2][1], "1");
    EXPECT_EQ(g.WireGrid[2][8], "4");
    // A blank row above the last wire: the added wire goes below that wire
    // and overwrites nothing.
    ClearGrid(g.WireGrid, GridKind::Wire);
    Row(g.WireGrid, 0, {"0", "0", "0", "0", "0", "1", "0.001", "5"}, 1);
    Row(g.WireGrid, 2, {"7", "0", "0", "7", "0", "1", "0.001", "5"}, 1);
    ASSERT_TRUE(
        ReadGeometryText("0\n1 1 1 2 2 2 4 0.5\n3 3 3 4 4 4 4 0.5\n", g, false, '.', error));
    EXPECT_EQ(g.WireGrid[1][1], "");
    EXPECT_EQ(g.WireGrid[2][1], "7");
    EXPECT_EQ(g.WireGrid[3][1], "1");
    EXPECT_EQ(g.WireGrid[4][1], "3");

    // A "*" line below the comment block is no comment.
    InputGrids h = Small();
    EXPECT_FALSE(ReadGeometryText("* c\n0\n* not a comment\n", h, true, '.', error));
    EXPECT_FALSE(ReadGeometryText("0\n0 0 0 0 0\n", h, true, '.', error));
    EXPECT_FALSE(error.empty());
}

// A file that ends early or holds a word names the line where it happens,
// whatever line ends it has and however many empty lines follow.
TEST(GeometryFile, ErrorsNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0\n0 0 0 0 0\n", "Line 2: the file ends where a number was expected"},
        {"0\r\n0 0 0 0 0\r\n\r\n\r\n", "Line 2: the file ends where a number was expected"},
        {"0\n0 0 0 0 0 1 5", "Line 2: the file ends where a number was expected"},
        {"* c\n0\n0 0 0\n0 0 1 4 0.001\n1 1 1 2 2 2 x 0.5\n", "Line 5: \"x\" is not an integer"},
        {"* c\n", ""},
    };
    for (const auto& c : cases) {
        InputGrids g = Small();
        std::string error;
        EXPECT_EQ(ReadGeometryText(c.text, g, true, '.', error), *c.error == 0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The ends of two wires 2e-8 m apart stay apart through a save, also in mm.
TEST(GeometryFile, NearbyEndsStayApart) {
    InputGrids g = Small();
    g.WireGridUnit = 1000;
    Row(g.WireGrid, 0, {"0", "0", "0", "100", "0", "0", "1", "4"}, 1);
    Row(g.WireGrid, 1, {"100,00002", "0", "0", "200", "0", "0", "1", "4"}, 1);
    const std::string text = Written(g, GridKind::Wire, ',');
    InputGrids back = Small();
    std::string error;
    ASSERT_TRUE(ReadGeometryText(text, back, true, '.', error)) << error;
    const double end1 = *CellNumber(back.WireGrid[0][4], '.');
    const double start2 = *CellNumber(back.WireGrid[1][1], '.');
    EXPECT_EQ(end1, 100.0 / 1000);
    EXPECT_EQ(start2, 100.00002 / 1000);
    EXPECT_NEAR(start2 - end1, 2e-8, 1e-15);
}

// The same structure is what the same four files hold: the wire unit, blank
// rows between wires and the grids' sizes change nothing; any written
// number, the ground plane, a source or a load does.
TEST(CompanionFiles, SameStructure) {
    const auto dipole = [] {
        InputGrids g = Small();
        Row(g.WireGrid, 0, {"0", "0", "-0.25", "0", "0", "0.25", "0.001", "9"}, 1);
        Row(g.VoltGrid, 0, {"1", "0.5", "1", "0"});
        return g;
    };
    const struct {
        const char* change;
        bool same;
        std::function<void(InputGrids&)> apply;
    } cases[] = {
        {"nothing", true, [](InputGrids&) {}},
        {"wire unit", true, [](InputGrids& g) { SetWireUnit(g, 1000, '.'); }},
        {"blank row before the wire", true,
         [](InputGrids& g) {
             std::swap(g.WireGrid[0], g.WireGrid[2]);
             g.WireGrid[0][0] = "1";
             g.WireGrid[2][0] = "3";
             g.VoltGrid[0][0] = "3";
         }},
        {"more rows", true, [](InputGrids& g) { SetRowCount(g.WireGrid, GridKind::Wire, 9); }},
        {"radius", false, [](InputGrids& g) { g.WireGrid[0][7] = "0.002"; }},
        {"basis functions", false, [](InputGrids& g) { g.WireGrid[0][8] = "11"; }},
        {"ground plane", false, [](InputGrids& g) { g.groundplane = true; }},
        {"source voltage", false, [](InputGrids& g) { g.VoltGrid[0][2] = "2"; }},
        {"a load", false,
         [](InputGrids& g) {
             Row(g.ImpGrid, 0, {"1", "0.5", "50", "0", "0"});
         }},
        {"a cell that does not convert", false, [](InputGrids& g) { g.WireGrid[0][1] = "x"; }},
    };
    for (const auto& c : cases) {
        InputGrids changed = dipole();
        c.apply(changed);
        EXPECT_EQ(SameStructure(dipole(), changed, '.'), c.same) << c.change;
    }
    InputGrids typing = dipole();
    typing.WireGrid[0][1] = "x";
    EXPECT_TRUE(SameStructure(typing, typing, '.'));
}
