// The topology section of a cable's parameter text: rows, names, conductor
// numbers, shields paired from the bottom up, nested shields, and the sections
// that cannot be read.
#include "cable/CableData.h"
#include "tests/cable/fuzz/TopologyCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

using namespace cable;

CableTopology Read(const std::vector<std::string>& lines) {
    const TopologyRead read = ReadTopology(lines);
    EXPECT_TRUE(read.Found);
    EXPECT_EQ(read.Error, "");
    return read.Topology.value_or(CableTopology{});
}

TEST(CableTopology, MatrixCableHasOneShieldedConductorPerRow) {
    const CableTopology t = Read({"*note", "Matrisdata", "LC", "2.5e-07", "1e-10", "Topologi", "2",
                                  "2 5", "3 1 1 3 0 L1", "3 2 2 3 1 L2"});
    EXPECT_EQ(t.Count, 2);
    EXPECT_EQ(t.Columns, 5);
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Row(2).Type, ShieldedConductor);
    EXPECT_EQ(t.Row(2).Conductor, 2);
    EXPECT_EQ(t.Row(2).Name, "L2");
    EXPECT_EQ(t.Row(2).Values[4], 1.0);
    EXPECT_TRUE(t.Shields.empty());
    EXPECT_EQ(t.PlainConductorCount(), 0);
}

TEST(CableTopology, ShieldsPairFromTheBottomAndClosingRowsTakeTheOpeningNumber) {
    // An outer shield (rows 1..6) around an inner one (rows 2..4), and a free
    // wire; the rows' names keep their inner blanks; numbers with decimals
    // are truncated.
    const CableTopology t = Read({"Topologi", "5", "7 5", "2 1 5 3 0 Outer shield",
                                  "2 1 4.7 3 0 Inner", "3 1 1 3 0 W 1", "4 1 9 3 0 Inner",
                                  "3 1 2 3 0 W2", "4 1 9 3 0 Outer shield", "1 1 3 3 0  Free  "});
    ASSERT_EQ(t.Shields.size(), 2u);
    // Shield 1 closes lowest.
    EXPECT_EQ(t.Shields[0].Opening, 1);
    EXPECT_EQ(t.Shields[0].Closing, 6);
    EXPECT_EQ(t.Shields[1].Opening, 2);
    EXPECT_EQ(t.Shields[1].Closing, 4);
    EXPECT_EQ(t.Row(6).Conductor, 5);
    EXPECT_EQ(t.Row(4).Conductor, 4);
    EXPECT_EQ(t.Row(3).Name, "W 1");
    EXPECT_EQ(t.Row(7).Name, "Free");
    EXPECT_EQ(t.ShieldClosedAt(4), 2);
    EXPECT_EQ(t.ShieldClosedAt(3), 0);
    EXPECT_FALSE(t.IsNested(1));
    EXPECT_TRUE(t.IsNested(2));
    EXPECT_TRUE(t.InsideShield(3));
    EXPECT_FALSE(t.InsideShield(1));
    EXPECT_FALSE(t.InsideShield(7));
    // One type-1 row: the shields' values sit at conductor - 1.
    EXPECT_EQ(t.PlainConductorCount(), 1);
    EXPECT_EQ(t.ShieldIndex(5), 4);
}

TEST(CableTopology, SizeMayRunAcrossLinesAndCrLfIsAccepted) {
    const TopologyRead read = ReadTopologyText("Topologi\r\n1 1\r\n5\r\n1 0 1 0 0 A\r\n");
    ASSERT_TRUE(read.Topology);
    EXPECT_EQ(read.Topology->Row(1).Name, "A");
    EXPECT_EQ(read.Topology->Columns, 5);
}

TEST(CableTopology, WithoutTopologyNothingIsFoundAndNothingIsWrong) {
    const TopologyRead read = ReadTopology({"Geometridata", "0 0 5.8e7"});
    EXPECT_FALSE(read.Found);
    EXPECT_FALSE(read.Topology);
    EXPECT_EQ(read.Error, "");
    EXPECT_FALSE(ReadCableData({}).Topology);
}

TEST(CableTopology, UnreadableSectionsAreRefusedWithAReason) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"size missing", {"Topologi", "1", "1"}},
        {"size not a number", {"Topologi", "1", "1 x5"}},
        {"four columns", {"Topologi", "1", "1 4", "1 1 1 3 A"}},
        {"more rows than lines", {"Topologi", "1", "3 5", "1 1 1 3 0 A"}},
        {"negative rows", {"Topologi", "1", "-1 5"}},
        {"row with four numbers", {"Topologi", "1", "1 5", "1 1 1 3 A"}},
        {"conductor beyond int", {"Topologi", "1", "1 5", "1 1 1e12 3 0 A"}},
        {"closing row above its opening row",
         {"Topologi", "1", "2 5", "4 1 1 3 0 S", "2 1 1 3 0 S"}},
        {"closing row alone", {"Topologi", "1", "2 5", "1 1 1 3 0 A", "4 1 2 3 0 S"}},
        {"opening row alone", {"Topologi", "1", "2 5", "2 1 2 3 0 S", "1 1 1 3 0 A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TopologyRead read = ReadTopology(c.lines);
        EXPECT_TRUE(read.Found);
        EXPECT_FALSE(read.Topology);
        EXPECT_NE(read.Error, "");
    }
}

TEST(CableTopology, FuzzSeedsPassTheirCheck) {
    const auto files = fuzzseeds::Files("cable", "cable_topology");
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(topologycheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

} // namespace
