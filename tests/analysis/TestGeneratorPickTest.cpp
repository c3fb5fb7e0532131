/*
 * Checks what the user meets when connecting a test generator: terminal names read from its file,
 * nodes drawn in two columns, and mouse clicks that join them. ConnectionLayout places the nodes
 * and finds the one under a click; ConnectionPicker remembers the first node of a pair between
 * clicks and toggles the entry in a table that the caller owns. The last test runs stored fuzz
 * inputs through the check for generator files.
 */
#include "analysis/TestGenerator.h"
#include "platform/base/Files.h"
#include "tests/analysis/fuzz/GeneratorFileCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

TEST(TestGeneratorTerminals, LinesOfEitherCaseAfterBlanksCutAt511) {
    const fs::path file = fs::temp_directory_path() / "yrla-testgen-terminals.ckt";
    // The long line's name lies beyond character 511 and is cut away with it.
    const std::string longLine = "B 1 2 " + std::string(505, 'x') + " lost";
    // Lines starting with a or B give names; the R and C lines are components, although the C line
    // also ends in a word. In the long line "B 1 2 " takes 6 characters and the x's 505, which
    // makes 511, so the x's become the name.
    ASSERT_EQ(base::WriteFileAtomic(file, "* A note is no terminal\n"
                                          "   a 1 1 first\r\n"
                                          "\n"
                                          "R 1 0 1 1 50 R1\n"
                                          "C 1 1 1 2 1e-9 bee\n" +
                                              longLine + "\n\tB 3 3 last\n"),
              "");
    std::vector<std::string> names;
    ASSERT_TRUE(GeneratorTerminalNames(file.string(), names));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "first");
    EXPECT_EQ(names[1], std::string(505, 'x'));
    EXPECT_EQ(names[2], "last");
    fs::remove(file);
    EXPECT_FALSE(GeneratorTerminalNames(file.string(), names));
    // The list still held three names from the first call, so a failed read has to empty it.
    EXPECT_TRUE(names.empty());
}

TEST(TestGeneratorConnections, NodeColumnsAndHits) {
    // 3 port nodes on a picture 178 high sit at 44, 88 and 132.
    const ConnectionLayout l{400, 178, 2, 3};
    EXPECT_EQ(l.PortY(1), 44);
    EXPECT_EQ(l.PortY(2), 88);
    EXPECT_EQ(l.PortY(3), 132);
    EXPECT_EQ(l.GeneratorX(), 80);
    EXPECT_EQ(l.PortX(), 320);
    // The height is divided in whole numbers before multiplying: 178 / 3 = 59 puts generator node
    // 2 at 118. For the ports 178 / 4 = 44 puts node 2 at 88, not 89.
    EXPECT_EQ(l.GeneratorY(2), 118);
    // Nodes count from 1, and -1 means no node. Around the node at (80, 59) x = 75 and x = 85
    // still hit; downwards y = 64 hits, but upwards y = 54 misses. Both columns are asked for each
    // point, so a hit on one side must not show up on the other.
    struct Case {
        int x, y, generator, port;
    } cases[] = {
        {80, 59, 1, -1},    {75, 64, 1, -1},   {85, 55, 1, -1},
        {74, 59, -1, -1},   {80, 54, -1, -1}, // the top edge belongs to no node
        {80, 123, 2, -1},   {320, 88, -1, 2},  {325, 137, -1, 3},
        {320, 140, -1, -1}, {200, 88, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l.GeneratorNodeAt(c.x, c.y), c.generator) << c.x << "," << c.y;
        EXPECT_EQ(l.PortNodeAt(c.x, c.y), c.port) << c.x << "," << c.y;
    }
}

TEST(TestGeneratorConnections, ClicksToggleOnlyPairsOfBothSides) {
    const ConnectionLayout l{400, 178, 3, 3}; // generator rows at 44, 88, 132 too
    const int gx = l.GeneratorX(), px = l.PortX();
    struct Click {
        int x, y;
        bool right = false;
    };
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        std::vector<std::pair<int, int>> connected;
        bool dragging;
    };
    // A row ends with dragging true when its last click starts a new pick. In the same-side case
    // generator 1 is picked, generator 2 ends that pick without connecting, and port 2 starts
    // another.
    const Case cases[] = {
        {"generator 1 then port 2", {{gx, 44}, {px, 88}}, {{1, 2}}, false},
        {"and back, port first", {{gx, 44}, {px, 88}, {px, 88}, {gx, 44}}, {}, false},
        {"references join like any pair", {{gx, 132}, {px, 132}}, {{3, 3}}, false},
        {"one generator node to two port nodes",
         {{gx, 44}, {px, 44}, {px, 132}, {gx, 44}},
         {{1, 1}, {1, 3}},
         false},
        {"same side only ends the pick", {{gx, 44}, {gx, 88}, {px, 88}}, {}, true},
        {"a click between nodes keeps the pick", {{gx, 44}, {200, 100}, {px, 44}}, {{1, 1}}, false},
        {"right click drops the pick", {{gx, 44}, {px, 44, true}, {px, 88}}, {}, true},
    };
    for (const Case& c : cases) {
        i2Darray table;
        table.resize(3, 3);
        ConnectionPicker picker;
        for (const Click& k : c.clicks)
            picker.MouseDown(l, table, k.x, k.y, k.right);
        i2Darray expected;
        expected.resize(3, 3);
        for (const auto& [i, j] : c.connected)
            expected(i, j) = 1;
        // Comparing whole tables also catches an entry set in the wrong place.
        EXPECT_EQ(table, expected) << c.what;
        EXPECT_EQ(picker.Dragging, c.dragging) << c.what;
    }
}

TEST(TestGeneratorConnections, PickOutsideTheTableTogglesNothing) {
    // The picture may show more nodes than the table holds.
    const ConnectionLayout l{400, 178, 3, 3};
    i2Darray table;
    table.resize(2, 2);
    ConnectionPicker picker;
    // y = 132 is generator node 3, but the table has only 2 rows. The second click completes the
    // pair (3, 1), which must not be written; MouseDown still returns true for it.
    picker.MouseDown(l, table, l.GeneratorX(), 132, false);
    EXPECT_TRUE(picker.MouseDown(l, table, l.PortX(), 44, false));
    EXPECT_FALSE(HasConnections(table));
}

} // namespace
} // namespace analysis::test

namespace {

// The generator file fuzz target's seeds and found inputs.
TEST(FuzzSeeds, GeneratorFiles) {
    const auto files = fuzzseeds::Files("analysis", "generator_file");
    // With no files the loop would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(generatorfilecheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

} // namespace
