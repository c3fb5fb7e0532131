#include "solver/project/ColumnWidths.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace quill;

// Worked by hand from the rule: d = (W - margin - sum) / columns sharing it,
// truncated toward zero, lowered by one while margin + sum + k*d >= W.
TEST(ColumnWidths, OneCommonAmountKeepsTheColumnsInsideTheGrid) {
    const std::vector<int> wire = {44, 50, 50, 50, 50, 50, 50, 60, 54, 44}; // sum 502
    const struct {
        const char* name;
        std::vector<int> widths;
        int gridWidth;
        ColumnFill fill;
        std::vector<int> minimum;
        std::vector<int> expected;
    } cases[] = {
        // 268 / 9 = 29, total 793 < 800.
        {"wire grid widened", wire, 800, kWireGridFill, {},
         {44, 79, 79, 79, 79, 79, 79, 89, 83, 73}},
        // 20 / 2 = 10 would reach the width exactly: one less.
        {"exact fit steps back", {10, 10}, 66, kOtherGridFill, {}, {19, 19}},
        // -6 / 2 = -3 (toward zero), total 40 not inside: -4.
        {"narrowed", {10, 10}, 40, kOtherGridFill, {}, {6, 6}},
        {"narrowed to the minimum", {10, 10}, 40, kOtherGridFill, {8, 8}, {8, 8}},
        // -24 / 2 = -12, total 150 not inside: -13; the id column keeps 44.
        {"wire grid narrowed", {44, 50, 50}, 150, kWireGridFill, {}, {44, 37, 37}},
        {"only the kept column", {44}, 300, kWireGridFill, {}, {44}},
    };
    for (const auto& c : cases) {
        const std::vector<int> got = FillColumnWidths(c.widths, c.gridWidth, c.fill, c.minimum);
        EXPECT_EQ(got, c.expected) << c.name;
        if (c.minimum.empty() && c.widths.size() > 1) {
            EXPECT_LT(c.fill.margin + std::accumulate(got.begin(), got.end(), 0), c.gridWidth) << c.name;
        }
    }
}

// Widening by any amount moves every sharing column by the same number of
// pixels, and applying the rule again to its own result changes nothing.
TEST(ColumnWidths, WideningIsEvenAndTheRuleIsSettled) {
    const std::vector<int> grid = {106, 146, 126, 126, 126, 126};
    const std::vector<int> at900 = FillColumnWidths(grid, 900, kOtherGridFill);
    EXPECT_EQ(FillColumnWidths(at900, 900, kOtherGridFill), at900);
    for (int extra : {1, 6, 7, 250}) {
        const std::vector<int> wider = FillColumnWidths(at900, 900 + extra, kOtherGridFill);
        const int step = wider[0] - at900[0];
        EXPECT_GE(step, 0) << extra;
        for (std::size_t j = 0; j < grid.size(); ++j)
            EXPECT_EQ(wider[j] - at900[j], step) << extra << " column " << j;
        EXPECT_LT(26 + std::accumulate(wider.begin(), wider.end(), 0), 900 + extra);
    }
}
