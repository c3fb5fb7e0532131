// What the cable editor reads from line data: wire and shield counts, the
// kind, and the topology rows whose end wiring a change of the data keeps.
#include "model/CableTopology.h"

#include "Fixture.h"

#include <gtest/gtest.h>

#include <functional>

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

// Geometry data of three round conductors and their topology rows.
TextList ThreeRows() {
    return {"* three-wire cable",
            "Geometridata",
            "0.001 2 1e9",
            "0 0 0 3",
            "0 0.01 0.001 0 1 1 0 L1",
            "0.01 0.01 0.001 0 1 1 0 L2",
            "0.02 0.01 0.001 0 1 1 0 L3",
            "Topologi",
            "3",
            "3 5",
            "1 1 1 3 0 L1",
            "1 2 2 3 1 L2",
            "1 3 3 3 2 L3"};
}

TEST(CableLineData, KeptTopologyRows) {
    const TextList before = ThreeRows();
    const auto edited = [&](const std::function<void(TextList&)>& edit) {
        TextList l = before;
        edit(l);
        return l;
    };
    // The same data as "Read file" stores it (trimmed, empty lines dropped)
    // and as the default file gives it (blanks and empty lines kept).
    TextList padded;
    for (const std::string& l : before) {
        padded.push_back("  " + l + " \t");
        padded.emplace_back("");
    }
    // Conductor `gone` (1-based) taken out of the drawing: the later ones
    // move up a row, a conductor number and a place among the circles.
    const auto without = [&](int gone) {
        TextList l = before;
        l[3] = "0 0 0 2";
        l[8] = "2";
        l[9] = "2 5";
        l.erase(l.begin() + 3 + gone);
        l.erase(l.begin() + 8 + gone);
        for (int r = 0; r < 2; ++r) {
            const std::string name = l[size_t(9 + r)].substr(l[size_t(9 + r)].size() - 2);
            const std::string n = std::to_string(r + 1);
            l[size_t(9 + r)] = "1 " + n + " " + n + " 3 " + std::to_string(r) + " " + name;
        }
        return l;
    };
    struct Case {
        const char* what;
        TextList now;
        // Per row of `before`: the row it became and that row's conductor
        // ("32": row 3, conductor 2), "-" gone; "*" all where they were.
        std::vector<const char*> to;
    };
    const Case cases[] = {
        {"identical", before, {"*"}},
        {"another route, same data", padded, {"*"}},
        {"a note line more", edited([](TextList& l) { l.insert(l.begin(), "* note"); }), {"*"}},
        {"a conductor moved", edited([](TextList& l) { l[5] = "0.01 0.02 0.001 0 1 1 0 L2"; }),
         {"*"}},
        {"a line after the rows", edited([](TextList& l) { l.push_back("0 0"); }), {"*"}},
        {"a conductor added after the others", edited([](TextList& l) {
             l[8] = "4";
             l[9] = "4 5";
             l.push_back("1 4 4 3 3 L4");
         }),
         {"11", "22", "33"}},
        {"the last conductor gone", without(3), {"11", "22", "-"}},
        {"the middle conductor gone: the last follows it", without(2), {"11", "-", "22"}},
        {"the first conductor gone", without(1), {"-", "11", "22"}},
        // The third circle replaced by a strip drawn first: the circles keep
        // their conductors in the rows below it.
        {"a conductor of another kind in its place", edited([](TextList& l) {
             l[9] = "3 5";
             l[10] = "1 1 1 1 0 L3";
             l[11] = "1 2 2 3 0 L1";
             l[12] = "1 3 3 3 1 L2";
         }),
         {"22", "33", "-"}},
        {"drawn inside a new shield, still the conductor",
         edited([](TextList& l) { l[10] = "3 1 1 3 0 L1"; }), {"*"}},
        {"a row renamed", edited([](TextList& l) { l[11] = "1 2 2 3 1 Signal"; }),
         {"11", "-", "33"}},
        {"a row of another conductor number", edited([](TextList& l) { l[11] = "1 2 5 3 1 L2"; }),
         {"11", "25", "33"}},
        // Two circles of one name: which is which cannot be told, so each
        // stays only as the same row where it was.
        {"a name twice", edited([](TextList& l) {
             l[11] = "1 2 2 3 1 L1";
             l[12] = "1 3 3 3 2 L1";
         }),
         {"11", "-", "-"}},
        {"emptied", {}, {"-", "-", "-"}},
        {"a topology that cannot be read", edited([](TextList& l) { l[9] = "3 4"; }),
         {"-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptRows kept = KeptTopologyRows(before, c.now);
        const bool all = std::string(c.to[0]) == "*";
        EXPECT_EQ(kept.All, all);
        for (int r = 1; r <= 3; ++r) {
            const std::string want = all ? std::to_string(r) + std::to_string(r) : c.to[size_t(r - 1)];
            const KeptRows::Place to = kept.Moved(r, r);
            EXPECT_EQ(to.Row ? std::to_string(to.Row) + std::to_string(to.Conductor) : "-", want)
                << "row " << r;
            EXPECT_EQ(kept.Kept(r), want != "-") << "row " << r;
        }
        EXPECT_EQ(kept.Kept(4), all);
    }
    // Without a topology on either side the lines themselves decide.
    EXPECT_TRUE(KeptTopologyRows({"1 2", "3 4"}, {" 1 2", "", "3 4"}).All);
    EXPECT_FALSE(KeptTopologyRows({"1 2", "3 4"}, {"1 2", "3 5"}).Kept(1));
    EXPECT_TRUE(KeptTopologyRows({}, {"", "  "}).All);
}

} // namespace
