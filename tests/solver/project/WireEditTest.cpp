/*
 * Runs the wire operations on small grids and compares the cells they leave, as exact text where
 * the writing matters and as numbers where only the geometry does. GridOf turns lines of words
 * into wire rows, an operation edits the grid in place, and WiresOf turns the rows back into
 * lines, so that one expected list serves both decimal marks. Other tests hold rotations against
 * Eigen's matrices, follow sources and loads through deletions, and compare the duplicate search
 * with a plain pairwise one. A grid's unit is set before the operation runs, because moves are
 * given in metres and converted with it.
 */
#include "solver/project/WireEdit.h"

#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace quill;

namespace {

// Replaces each "." in the text, so with ',' the word "0.001" becomes the cell "0,001"; with '.'
// the text comes back as it was.
std::string WithMark(std::string s, char mark) {
    std::replace(s.begin(), s.end(), '.', mark);
    return s;
}

// A grid of wires given as "x1 y1 z1 x2 y2 z2 r n tag" lines.
InputGrids GridOf(const std::vector<std::string>& wires, char mark, int rows = 20) {
    // The first size is the number of wire rows, which the tests on full grids rely on; the other
    // three grids get ten rows each.
    InputGrids g(rows, 10, 10, 10);
    for (std::size_t r = 0; r < wires.size(); ++r) {
        std::vector<std::string> cells;
        std::string cell;
        // The added blank closes the last word, which would otherwise stay in `cell` and be lost
        // from the row.
        for (char c : wires[r] + " ") {
            if (c == ' ') {
                cells.push_back(WithMark(cell, mark));
                cell.clear();
            } else {
                cell += c;
            }
        }
        // Words go in from column 1 on: columns 1 to 3 hold the first end, 4 to 6 the second, then
        // radius, basis functions and tag. A line of eight words therefore leaves the tag cell
        // empty.
        gridrows::Row(g.WireGrid, r, cells, 1);
    }
    return g;
}

// The wire rows as lines again, with "." for the mark.
std::vector<std::string> WiresOf(const InputGrids& g) {
    std::vector<std::string> out;
    // WireCount decides how many rows come back, so a wire too many or too few shows as a list of
    // another length.
    for (int r = 0; r < WireCount(g.WireGrid); ++r) {
        std::string line;
        for (std::size_t c = 1; c <= 9; ++c) {
            std::string cell = g.WireGrid[static_cast<std::size_t>(r)][c];
            std::replace(cell.begin(), cell.end(), ',', '.');
            // Empty cells add no word and no blank, so an untagged wire reads back as the same
            // eight words it was given as.
            if (!cell.empty())
                line += (line.empty() ? "" : " ") + cell;
        }
        out.push_back(line);
    }
    return out;
}

// Ten distinct wires "k": (k, 0, 0)-(k, 1, 0), radius 0.001, 1 basis function, tag "t".
std::vector<std::string> TenWires() {
    // With x equal to the wire's number, a row that moved, vanished or was shifted can be told
    // from its text alone.
    std::vector<std::string> w;
    for (int k = 1; k <= 10; ++k)
        w.push_back(std::to_string(k) + " 0 0 " + std::to_string(k) + " 1 0 0.001 1 t");
    return w;
}

// Rebuilds rows `first` to `last`, counted from 1, as TenWires would write them for k + by.
// Shifted(ten, 8, 10, 10) gives wires at x = 18, 19 and 20 and leaves rows 1 to 7 alone; it fits
// only rows that came from TenWires.
std::vector<std::string> Shifted(std::vector<std::string> rows, int first, int last, int by) {
    for (int k = first; k <= last; ++k) {
        const std::string x = std::to_string(k + by);
        rows[static_cast<std::size_t>(k - 1)] = x + " 0 0 " + x + " 1 0 0.001 1 t";
    }
    return rows;
}

} // namespace

// The edge cases of the wire operations, with the texts they write, under
// both decimal marks.
TEST(WireEdit, EdgeCasesWriteTheseCells) {
    const std::vector<std::string> ten = TenWires();
    struct Case {
        const char* name;
        std::vector<std::string> before;
        // The operation gets the mark as well, because it both parses and writes cell texts.
        std::function<void(InputGrids&, char)> op;
        std::vector<std::string> after;
        // Grid units per metre: 1000 stands for millimetres, so a move by 0.01 m adds 10 to a
        // coordinate.
        double unit = 1;
    };
    // Rows 5 and 9 share only their end points with row 2; row 9 even has another radius, basis
    // count and tag. Both must go, since the end points alone make a duplicate.
    std::vector<std::string> dup = ten;
    dup[4] = "2 1 0 2 0 0 0.001 1 t"; // row 5: row 2 reversed
    dup[8] = "2 0 0 2 1 0 0.002 3 x"; // row 9: row 2 again
    std::vector<std::string> dupAfter = ten;
    // The higher index goes first. Erasing index 4 first would bring row 9 down to index 7, and
    // the second erase would then hit row 10.
    dupAfter.erase(dupAfter.begin() + 8);
    dupAfter.erase(dupAfter.begin() + 4);
    // Only rows with both z values at 0 lie in the plane: the first and the third. The second
    // starts at z = 0 but ends at 0.001 and has to stay.
    std::vector<std::string> plane = {"0 0 0 1 0 0 0.001 1", "0 0 0 0 0 0.001 0.001 1",
                                      "1 1 0 2 2 0 0.001 1"};
    // Rows 1 and 3 have no ninth word, so the empty tag selects them and "a" selects row 2 alone.
    std::vector<std::string> tagged = {"0 0 0 1 0 0 0.001 1", "0 0 1 1 0 1 0.001 1 a",
                                       "0 0 2 1 0 2 0.001 1"};
    // Indices 2 to 4 are left out, which are wires 3 to 5: a range given as 5..3 means the same as
    // 3..5.
    std::vector<std::string> rangeAfter = {ten[0], ten[1], ten[5], ten[6], ten[7], ten[8], ten[9]};
    // Copy n is displaced by n times dx, and the whole first copy precedes the second: wire 1
    // gives x = 1 to 2, then 2 to 3. The radius text "1e-3" is carried over as typed, and the
    // copies lose their tags.
    std::vector<std::string> threeCopies = {"0 0 0 1 0 0 1e-3 2 a", "1 0 0 1 1 0 0.002 3 b",
                                            "1 1 0 0 1 0 0.003 4 c"};
    // Texts are compared exactly, so a quarter turn may leave no rounding residue. For 450 degrees
    // about x and -90 about z, (1, 0, 0) first goes to (0, -1, 0) by the turn about z and then to
    // (0, 0, -1) by the one about x, while (0, 2, 0) goes to (2, 0, 0) and stays there. A rotation
    // rewrites only coordinates: in the turn by nothing "1e-3" becomes "0.001" as a coordinate but
    // remains "1e-3" as a radius.
    const Case cases[] = {
        {"duplicates of row 2 go, row 10 becomes 8", dup,
         [](InputGrids& g, char m) { DeleteDuplicateWires(g, m); }, dupAfter},
        {"ground plane rows go, z2 = 0.001 stays",
         plane,
         [](InputGrids& g, char m) { DeleteWiresInGroundPlane(g, m); },
         {"0 0 0 0 0 0.001 0.001 1"}},
        {"range 5..3 deletes 3 to 5", ten,
         [](InputGrids& g, char m) { DeleteWiresByNumber(g, 5, 3, m); }, rangeAfter},
        {"range 0..4 does nothing", ten,
         [](InputGrids& g, char m) { DeleteWiresByNumber(g, 0, 4, m); }, ten},
        {"empty tag deletes the untagged",
         tagged,
         [](InputGrids& g, char m) { DeleteWiresByTag(g, "", m); },
         {"0 0 1 1 0 1 0.001 1 a"}},
        {"tag matches exactly", tagged, [](InputGrids& g, char m) { DeleteWiresByTag(g, "A", m); },
         tagged},
        {"mm: dx = 0.01 m adds 10",
         {"0 0 0 1 0 0 0.5 1"},
         [](InputGrids& g, char m) { MoveWiresByNumber(g, 1, 1, 0.01, 0, 0, m); },
         {"10 0 0 11 0 0 0.5 1"},
         1000},
        {"moving 8..20 of 10 stops at 10", ten,
         [](InputGrids& g, char m) { MoveWiresByNumber(g, 8, 20, 10, 0, 0, m); },
         Shifted(ten, 8, 10, 10)},
        {"move by tag",
         tagged,
         [](InputGrids& g, char m) { MoveWiresByTag(g, "a", 0, 0, 1e-5, m); },
         {tagged[0], "0 0 1.00001 1 0 1.00001 0.001 1 a", tagged[2]}},
        {"two copies of 1..3 by dx = 1",
         threeCopies,
         [](InputGrids& g, char m) { EXPECT_FALSE(CopyWiresByNumber(g, 2, 1, 3, 1, 0, 0, m)); },
         {threeCopies[0], threeCopies[1], threeCopies[2], "1 0 0 2 0 0 1e-3 2",
          "2 0 0 2 1 0 0.002 3", "2 1 0 1 1 0 0.003 4", "2 0 0 3 0 0 1e-3 2", "3 0 0 3 1 0 0.002 3",
          "3 1 0 2 1 0 0.003 4"}},
        {"copies by tag have no tag",
         tagged,
         [](InputGrids& g, char m) { EXPECT_FALSE(CopyWiresByTag(g, 1, "a", 0, 0, 0.5, m)); },
         {tagged[0], tagged[1], tagged[2], "0 0 1.5 1 0 1.5 0.001 1"}},
        {"no copies below 1", tagged,
         [](InputGrids& g, char m) { EXPECT_FALSE(CopyWiresByNumber(g, 0, 1, 3, 1, 0, 0, m)); },
         tagged},
        {"90 degrees about z",
         {"1 0 0 2 0 0 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0, 0, 0, 90, m); },
         {"0 1 0 0 2 0 0.001 1"}},
        {"90 degrees about y",
         {"1 0 0 0 0 0 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0, 0, 90, 0, m); },
         {"0 0 -1 0 0 0 0.001 1"}},
        {"90 degrees about x",
         {"0 1 0 0 0 0 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByTag(g, "", 0, 0, 0, 90, 0, 0, m); },
         {"0 0 1 0 0 0 0.001 1"}},
        {"the centre is in the grid's unit",
         {"2 0 0 3 0 0 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 1, 0, 0, 0, 0, 180, m); },
         {"0 0 0 -1 0 0 0.001 1"},
         100},
        {"a wire along z turned 90 degrees about y lies along x",
         {"0 0 0 0 0 1.5 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0, 0, 90, 0, m); },
         {"0 0 0 1.5 0 0 0.001 1"}},
        {"-90 and 450 degrees are quarter turns too",
         {"1 0 0 0 2 0 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0, 450, 0, -90, m); },
         {"0 0 -1 2 0 0 0.001 1"}},
        {"a point near the axis keeps its distance from it and its z",
         {"1e-9 0 0.123456789012345 0 0 -2.5 0.001 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0.1, 0, 0, 90, m); },
         {"0 1E-9 0.123456789012345 0 0 -2.5 0.001 1"}},
        {"a turn by nothing rewrites the cells",
         {"1e-3 0 0 1e-05 0 0 1e-3 1"},
         [](InputGrids& g, char m) { RotateWiresByNumber(g, 1, 1, 0, 0, 0, 0, 0, 0, m); },
         {"0.001 0 0 1E-5 0 0 1e-3 1"}},
    };
    for (char mark : {'.', ','})
        for (const Case& c : cases) {
            // Each case starts from a new grid, since the operation changes it in place.
            InputGrids g = GridOf(c.before, mark);
            g.WireGridUnit = c.unit;
            c.op(g, mark);
            EXPECT_EQ(WiresOf(g), c.after) << c.name << " with '" << mark << "'";
        }
}

// Rotations equal P0 + Rx(ax)·Ry(ay)·Rz(az)·(p − P0); the operations take the
// centre in the grid's unit.
TEST(WireEdit, RotationIsTheProductOfTheThreeTurns) {
    // The points include one on the z axis and one with coordinates of very different size, so
    // that the tolerance below is tried at small and large distances.
    const Eigen::Vector3d points[] = {
        {1, 0, 0}, {0.3, -2, 5}, {-1, -1, -1}, {0, 0, 7}, {1e-3, 2e3, -4}};
    const Eigen::Vector3d centres[] = {{0, 0, 0}, {1, 2, 3}, {-0.5, 0, 100}};
    const Eigen::Vector3d turns[] = {
        {0, 0, 90}, {30, 0, 0}, {0, -75, 0}, {10, 20, 30}, {-170, 95, 359}};
    for (double unit : {1.0, 100.0}) {
        for (const auto& p : points)
            for (const auto& c : centres)
                for (const auto& a : turns) {
                    // One wire carries both things to check: its first end is the point p, its
                    // second end the centre c, which no rotation may move.
                    InputGrids g(2, 1, 1, 1);
                    g.WireGridUnit = unit;
                    for (int k = 0; k < 3; ++k) {
                        g.WireGrid[0][static_cast<std::size_t>(k) + 1] = CellText(p[k], '.');
                        g.WireGrid[0][static_cast<std::size_t>(k) + 4] = CellText(c[k], '.');
                    }
                    // The centre is passed as it stands in the cells for unit 1 and unit 100
                    // alike. If it were converted as a move is, the runs with unit 100 would miss
                    // the expected points.
                    RotateWiresByNumber(g, 1, 1, c[0], c[1], c[2], a[0], a[1], a[2], '.');
                    const double deg = M_PI / 180;
                    // The rightmost factor acts first, so the order is z, y, x. Order matters: (1,
                    // 0, 0) turned -90 degrees about z and then 90 about x ends at (0, 0, -1), but
                    // about x first and then z it ends at (0, -1, 0).
                    const Eigen::Matrix3d turn =
                        (Eigen::AngleAxisd(a[0] * deg, Eigen::Vector3d::UnitX()) *
                         Eigen::AngleAxisd(a[1] * deg, Eigen::Vector3d::UnitY()) *
                         Eigen::AngleAxisd(a[2] * deg, Eigen::Vector3d::UnitZ()))
                            .toRotationMatrix();
                    const Eigen::Vector3d expected = c + turn * (p - c);
                    for (int k = 0; k < 3; ++k) {
                        const double got =
                            *CellNumber(g.WireGrid[0][static_cast<std::size_t>(k) + 1], '.');
                        // The allowed error grows with the distance from the centre, as rounding
                        // does: about 2e-9 for the point 2000 away from the origin, and not below
                        // 1e-12 for near ones.
                        EXPECT_NEAR(got, expected[k], 1e-12 * std::max(1.0, (p - c).norm()))
                            << "p " << p.transpose() << " c " << c.transpose() << " a "
                            << a.transpose();
                        // The centre itself stays where it is.
                        EXPECT_EQ(*CellNumber(g.WireGrid[0][static_cast<std::size_t>(k) + 4], '.'),
                                  c[k]);
                    }
                }
    }
    // Moves are in metres, unlike the centre of a rotation: with unit 100, 0.25 m turns x1 = 1
    // into 26, y2 = 5 into -20 and z2 = 6 into 31. These sums are exact in binary, so equality is
    // asked for.
    for (const auto& [unit, added] : {std::pair{1.0, 0.25}, {100.0, 25.0}, {1000.0, 250.0}}) {
        InputGrids g = GridOf({"1 2 3 4 5 6 0.001 1"}, '.');
        g.WireGridUnit = unit;
        MoveWiresByNumber(g, 1, 1, 0.25, -0.25, 0.25, '.');
        EXPECT_EQ(*CellNumber(g.WireGrid[0][1], '.'), 1 + added);
        EXPECT_EQ(*CellNumber(g.WireGrid[0][5], '.'), 5 - added);
        EXPECT_EQ(*CellNumber(g.WireGrid[0][6], '.'), 6 + added);
    }
}

namespace {

// Wires k = 1..12 at (k, 0, z)-(k, 1, z), z = 0 for wires 4 and 5 (in the ground
// plane), tag "A" on 3 and 5; wire 9 is wire 3 reversed, wire 11 wire 10 again.
InputGrids SourcesFixture() {
    std::vector<std::string> w;
    for (int k = 1; k <= 12; ++k) {
        const std::string x = std::to_string(k), z = k == 4 || k == 5 ? "0" : "1";
        const std::string tag = k == 3 || k == 5 ? "A" : "B";
        w.push_back(x + " 0 " + z + " " + x + " 1 " + z + " 0.001 3 " + tag);
    }
    w[8] = "3 1 1 3 0 1 0.001 3 B";
    w[10] = "10 0 1 10 1 1 0.001 3 B";
    InputGrids g = GridOf(w, '.');
    int r = 0;
    // Wire 3 is tagged, wire 5 is tagged and in the ground plane, wire 9 is a reversed duplicate,
    // and wire 10 is the one kept of its pair. Between them they meet each deletion both as a wire
    // that goes and as one that is renumbered.
    for (const char* wire : {"3", "5", "9", "10"}) {
        const std::string label = std::string("w") + wire;
        gridrows::Row(g.VoltGrid, static_cast<std::size_t>(r), {wire, "0.25", "1", "0", "", label});
        // Current sources get no label here, so the third cell holds the original wire number and
        // identifies the row instead.
        gridrows::Row(g.CurrSourceGrid, static_cast<std::size_t>(r), {wire, "0.25", wire, "0"});
        // The load on wire 10 has position -1 instead of a fraction; the test expects that value
        // back unchanged.
        gridrows::Row(g.ImpGrid, static_cast<std::size_t>(r),
                      {wire, r == 3 ? "-1" : "0.25", "50", "0", "0", "", label});
        ++r;
    }
    return g;
}

// The end points of a wire as an unordered pair of texts, and whether they
// are in the other order than `ref`.
std::pair<std::string, std::string> EndsText(const InputGrids& g, int wire) {
    // `wire` counts from 1. The pair keeps the order of the ends, so a wire and its reversed twin
    // compare unequal; that is how the test below recognises a reversal.
    const auto& row = g.WireGrid[static_cast<std::size_t>(wire - 1)];
    return {row[1] + " " + row[2] + " " + row[3], row[4] + " " + row[5] + " " + row[6]};
}

} // namespace

// Every deletion keeps each source and load on the wire it stood on: by its
// end points, mirrored on a reversed twin; rows on deleted wires go.
TEST(WireEdit, SourcesAndLoadsStayOnTheirWires) {
    const struct {
        const char* name;
        std::function<void(InputGrids&)> op;
        std::vector<int> gone;     // wires deleted without a twin
        std::map<int, int> twinOf; // duplicates and the wire they join
    } paths[] = {
        {"range", [](InputGrids& g) { DeleteWiresByNumber(g, 4, 5, '.'); }, {4, 5}, {}},
        {"tag", [](InputGrids& g) { DeleteWiresByTag(g, "A", '.'); }, {3, 5}, {}},
        {"duplicates", [](InputGrids& g) { DeleteDuplicateWires(g, '.'); }, {}, {{9, 3}, {11, 10}}},
        {"ground plane", [](InputGrids& g) { DeleteWiresInGroundPlane(g, '.'); }, {4, 5}, {}},
    };
    for (const auto& path : paths) {
        InputGrids g = SourcesFixture();
        // Taken before the operation, this copy supplies the old wire numbers, end points and
        // positions.
        const InputGrids before = g;
        path.op(g);
        for (GridKind kind : {GridKind::Volt, GridKind::CurrSource, GridKind::Imp}) {
            const CellTable& was = before.Grid(kind);
            const CellTable& now = g.Grid(kind);
            // The column that identifies a row: the original wire number for current sources, the
            // label for voltage sources and loads.
            const std::size_t label = kind == GridKind::CurrSource ? 2
                                      : kind == GridKind::Volt     ? 5
                                                                   : 6;
            for (std::size_t r = 0; r < 4; ++r) {
                const int wire = *CellInteger(was[r][0]);
                // Rows are found by their label, because a deletion may change both their place in
                // the grid and their wire number.
                const auto found = std::find_if(now.begin(), now.end(), [&](const auto& row) {
                    return row[label] == was[r][label];
                });
                const bool gone = std::count(path.gone.begin(), path.gone.end(), wire) > 0;
                // A row must be missing exactly when its wire was deleted without a twin. A source
                // on duplicate wire 9 is not gone: it has to turn up on wire 3.
                ASSERT_EQ(found == now.end(), gone) << path.name << " wire " << wire;
                if (gone)
                    continue;
                const int twin = path.twinOf.count(wire) ? path.twinOf.at(wire) : wire;
                const auto oldEnds = EndsText(before, twin);
                // The new number is looked up in the edited grid. After wires 4 and 5 go, the
                // source of wire 10 should name wire 8, whose ends are still those of the old wire
                // 10.
                const auto newEnds = EndsText(g, *CellInteger((*found)[0]));
                EXPECT_EQ(newEnds, oldEnds) << path.name << " wire " << wire;
                // Wire 9 runs against wire 3, so a source at 0.25 along it stands at 1 - 0.25 =
                // 0.75 along wire 3.
                const bool reversed = EndsText(before, wire) != oldEnds;
                const std::string position = was[r][1] == "-1" ? "-1" : reversed ? "0.75" : "0.25";
                EXPECT_EQ((*found)[1], position) << path.name << " wire " << wire;
            }
        }
    }
}

// A copy that would run past the grid, or onto rows below a gap, writes nothing.
TEST(WireEdit, CopiesThatDoNotFitAreRefused) {
    InputGrids g = GridOf(TenWires(), '.', 20);
    const CellTable was = g.WireGrid;
    // Two copies of six wires need 12 rows and only 10 are free. The unchanged grid shows that the
    // first copy, which would fit, is not written either.
    EXPECT_EQ(CopyWiresByNumber(g, 2, 1, 6, 1, 0, 0, '.'),
              "Not enough rows in wire grid, increase the number of rows in Settings");
    EXPECT_EQ(g.WireGrid, was);
    EXPECT_FALSE(CopyWiresByNumber(g, 1, 1, 10, 1, 0, 0, '.')); // exactly fills the grid
    EXPECT_EQ(WireCount(g.WireGrid), 20);

    InputGrids gap = GridOf(TenWires(), '.', 30);
    // Clearing x1 is enough for row 5 to count as empty although its other cells are filled. The
    // grid has 30 rows, so lack of room is not the reason for the refusal.
    gap.WireGrid[4][1].clear();
    const CellTable gapWas = gap.WireGrid;
    EXPECT_EQ(CopyWiresByTag(gap, 1, "t", 0, 1, 0, '.'), "Error: Empty row 5 in wiregrid");
    EXPECT_EQ(gap.WireGrid, gapWas);
}

// The surface of a wire of radius 0.001 and length 1 is 2π·0.001.
TEST(WireEdit, SurfaceIsTheMantle) {
    InputGrids g = GridOf({"0 0 0 0 0 1 0.001 1", "0 0 0 3 4 0 0.5 1", "x 0 0 1 0 0 1 1"}, '.');
    EXPECT_NEAR(WireSurface(g.WireGrid, {0}, '.'), 0.006283185307179587, 1e-18);
    // The second wire is 5 long, from a 3-4-5 triangle, with radius 0.5, giving 2.5. The third has
    // "x" for a coordinate and adds nothing.
    EXPECT_NEAR(WireSurface(g.WireGrid, {0, 1, 2}, '.'), 2 * M_PI * (0.001 + 2.5), 1e-12);
}

// The hashed duplicate search finds what comparing every pair finds, with
// -0 equal to 0 and texts such as "1" and "1.0" equal as numbers.
TEST(WireEdit, DuplicateSearchMatchesThePairwiseRule) {
    std::vector<std::string> wires;
    // Six texts for only four numbers, so that 400 random wires contain many repeats, some of them
    // written differently.
    const char* values[] = {"0", "-0", "1", "1.0", "0.5", "2"};
    unsigned seed = 7;
    // The fixed seed gives the same wires in each run. Unsigned arithmetic wraps by definition,
    // and the shift drops the low bits, which vary least in such a generator.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int k = 0; k < 400; ++k) {
        std::string line;
        for (int c = 0; c < 6; ++c)
            line += std::string(values[next() % 6]) + (c < 5 ? " " : "");
        wires.push_back(line + " 0.001 1");
    }
    InputGrids g = GridOf(wires, '.', 500);
    std::vector<std::size_t> pairwise;
    const auto num = [&g](std::size_t r, std::size_t c) {
        return *CellNumber(g.WireGrid[r][c], '.');
    };
    for (std::size_t r = 1; r < wires.size(); ++r)
        for (std::size_t q = 0; q < r; ++q) {
            bool same = true, swapped = true;
            for (std::size_t c = 1; c <= 6; ++c) {
                same = same && num(r, c) == num(q, c);
                // Columns 1 to 3 are held against 4 to 6 and the reverse, which is the test for
                // the same wire drawn the other way.
                swapped = swapped && num(r, c) == num(q, c > 3 ? c - 3 : c + 3);
            }
            if (same || swapped) {
                pairwise.push_back(r);
                // One earlier match is enough; without the break a row with several would be
                // listed more than once.
                break;
            }
        }
    std::vector<std::size_t> hashed;
    for (const WireRemoval& w : FindDuplicateWires(g.WireGrid, '.'))
        hashed.push_back(w.row);
    // Without a single duplicate the comparison below would hold for two empty lists and prove
    // nothing.
    EXPECT_FALSE(pairwise.empty());
    // The lists must agree in order too: ascending rows counted from 0, each once.
    EXPECT_EQ(hashed, pairwise);
}
