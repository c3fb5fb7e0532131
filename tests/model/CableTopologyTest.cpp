// What the cable editor reads from line data: wire and shield counts, the
// kind, and the topology comparison that decides whether end wiring is cleared.
#include "model/CableTopology.h"

#include "Fixture.h"

#include <gtest/gtest.h>

namespace {

// Geometry data with `wires` conductors (reference excluded) and `shields` shields.
TextList Geometry(int wires, int shields) {
    return {"* two-wire cable",
            "*  measured 2019",
            "Geometridata",
            "0.001 2 1e9",
            "0 0 " + std::to_string(shields) + " 2",
            "1 0 0 0.002 1 2 3 4 5 6 7 8",
            "Topologi",
            std::to_string(wires),
            "1 1",
            "0 1"};
}

TEST(CableLineData, WireCountByKind) {
    struct Case {
        const char* what;
        TextList lines;
        int wires;
    };
    const Case cases[] = {
        {"geometry, Topologi 3", Geometry(3, 1), 4},
        {"matrix data, count on the same line as more numbers",
         {"*n", "Matrisdata", "Le", "2", "1 2", "Topologi", "2 9 9"},
         3},
        {"keyword with blanks around it", {"  Matrisdata ", "Topologi  ", "", "  5"}, 6},
        {"six old matrix rows", {"* old", "1 2", "3 4", "5 6", "7 8", "9 10", "11 12"}, 4},
        {"seven old rows drop the odd one", {"1", "2", "3", "4", "5", "6", "7"}, 4},
        {"empty data", {}, 1},
        {"no Topologi line", {"Geometridata", "1", "0 0 0 1"}, 0},
        {"Topologi without a number", {"Matrisdata", "Topologi", "abc 3"}, 0},
        {"negative count", {"Matrisdata", "Topologi", "-4"}, 0},
        {"absurd count", {"Matrisdata", "Topologi", "2000000000"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadWireCount(c.lines), c.wires) << c.what;
}

TEST(CableLineData, WireCountOfAFileMatchesItsLines) {
    modeltest::TempDir dir;
    modeltest::WriteBytes(dir / "old.par",
                          "* old\r\n1 2\r\n3 4\r\n5 6\r\n7 8\r\n9 10\r\n11 12\r\n");
    EXPECT_EQ(ReadWireCount(dir / "old.par"), 4);
    EXPECT_EQ(ReadWireCount(dir / "missing.par"), 0);
    EXPECT_EQ(ReadWireCount(dir.path()), 0); // a folder is no file
}

TEST(CableLineData, ShieldCountOnlyFromGeometry) {
    EXPECT_EQ(ReadShieldCount(Geometry(3, 2)), 2);
    EXPECT_EQ(ReadShieldCount(Geometry(3, 0)), 0);
    // Counts spread over lines are read as one stream.
    EXPECT_EQ(ReadShieldCount({"Geometridata", "g", "1 0", "5 1"}), 5);
    EXPECT_EQ(ReadShieldCount({"*n", "Matrisdata", "Le", "1 0 2 0"}), -1);
    EXPECT_EQ(ReadShieldCount({"1 2", "3 4"}), -1);
    EXPECT_EQ(ReadShieldCount({"Geometridata", "g", "1 0 x 0"}), -1);
    EXPECT_EQ(ReadShieldCount({"Geometridata", "g", "1 0 -2 0"}), -1);
    EXPECT_EQ(ReadShieldCount({"Geometridata"}), -1);
}

TEST(CableLineData, KindIsTheLastKeywordLine) {
    EXPECT_EQ(LineDataKind(Geometry(1, 0)), "Geometridata");
    EXPECT_EQ(LineDataKind({"Geometridata", " Matrisdata "}), "Matrisdata");
    EXPECT_EQ(LineDataKind({"1 2", "3 4"}), "");
}

TEST(CableLineData, TopologyChange) {
    const TextList before = Geometry(3, 1);
    // The same data as "Read file" stores it (trimmed, empty lines dropped)
    // and as the default file gives it (blanks and empty lines kept).
    TextList padded;
    for (const std::string& l : before) {
        padded.push_back("  " + l + " \t");
        padded.emplace_back("");
    }
    TextList geometryChanged = before;
    geometryChanged[5] = "1 0 0 0.003 1 2 3 4 5 6 7 8";
    TextList topologyChanged = before;
    topologyChanged[8] = "1 0";
    struct Case {
        const char* what;
        TextList now;
        bool changed;
    };
    const Case cases[] = {
        {"identical", before, false},
        {"another route, same data", padded, false},
        {"normalised copy", NormalizedLineData(padded), false},
        {"a line before Topologi only", geometryChanged, false},
        {"a line after Topologi", topologyChanged, true},
        {"one line more",
         [&] {
             auto l = before;
             l.push_back("0 0");
             return l;
         }(),
         true},
        {"emptied", {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopologyChanged(before, c.now), c.changed) << c.what;
    // Without a Topologi line every line counts.
    EXPECT_TRUE(TopologyChanged({"1 2", "3 4"}, {"1 2", "3 5"}));
    EXPECT_FALSE(TopologyChanged({}, {"", "  "}));
}

} // namespace
