// The editors' checks as tables (message and focus), and the grid rules.
#include "environment/envfiles/Checks.h"

#include <gtest/gtest.h>

namespace {

using namespace envfiles;
// A blank field is an empty optional and not zero; the checks tell them apart, as the receiver's
// 260 for a blank and 214 for 0.0 show.
constexpr Value X = std::nullopt;

// The focus is the index of the field to return to, or -1 for none. Equal frequencies are refused
// at the first field, while a negative fourth value passes.
TEST(Checks, Receiver) {
    struct Case {
        std::array<Value, 4> v;
        int message, focus;
    };
    const Case cases[] = {
        {{1e6, X, 1e4, 20}, 260, -1},  {{0.0, 3e7, 1e4, 20}, 214, 0},
        {{1e6, -1.0, 1e4, 20}, 214, 1}, {{1e6, 1e6, 1e4, 20}, 237, 0},
        {{1e6, 3e7, 0.0, 20}, 210, 2},  {{1e6, 3e7, 1e4, -10}, 0, -1},
    };
    for (const Case& c : cases) {
        const CheckResult r = CheckReceiver(c.v);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
}

// The six values are two groups of three, so a fault in the second group gives the same focus plus
// 3. A rise time of 2e-6 against a half width of 1e-6 is refused at the rise time, index 1 or 4.
TEST(Checks, Lightning) {
    struct Case {
        std::array<Value, 6> v;
        int message, focus;
        size_t notices;
    };
    const Case cases[] = {
        {{X, 1, 1, 1, 1, 1}, 200, -1, 0},
        {{0.0, 1e-6, 5e-5, 1, 1e-6, 5e-5}, 496, 0, 0},
        {{1, 1e-6, 5e-5, 0.0, 1e-6, 5e-5}, 496, 3, 0},
        {{1, 0.0, 5e-5, 1, 1e-6, 5e-5}, 266, 1, 0},
        {{1, 1e-6, 5e-5, 1, 0.0, 5e-5}, 266, 4, 0},
        {{1, 1e-6, 0.0, 1, 1e-6, 5e-5}, 249, 2, 0},
        {{1, 1e-6, 5e-5, 1, 1e-6, 0.0}, 265, 5, 0},
        {{1, 2e-6, 1e-6, 1, 1e-6, 5e-5}, 250, 1, 0},
        {{1, 1e-6, 5e-5, 1, 2e-6, 1e-6}, 250, 4, 0},
        // Rise time equal to half width: passes, quotient 1 gives the notice.
        {{1, 1e-6, 1e-6, 1, 1.2e-6, 5e-5}, 0, -1, 1},
        {{1, 1.2e-6, 5e-5, 1, 1.2e-6, 5e-5}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const CheckResult r = CheckLightning(c.v);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        if (r)
            EXPECT_EQ(LightningNotices(c.v).size(), c.notices);
    }
}

TEST(Checks, Radar) {
    EXPECT_EQ(CheckRadar({3e9, X, 1e-6, 1}, false).message, 200);
    EXPECT_EQ(CheckRadar({0.0, 1e3, 1e-6, 1}, false).message, 270);
    EXPECT_EQ(CheckRadar({3e9, 0.0, 1e-6, 1}, false).message, 271);
    EXPECT_EQ(CheckRadar({1e3, 1e3, 1e-6, 1}, false).message, 272);
    // At 1000 pulses a second the period is 0.001 s, and a pulse that long is already refused; the
    // extra text carries that limit.
    const CheckResult tau = CheckRadar({3e9, 1e3, 0.001, 1}, false);
    EXPECT_EQ(tau.message, 273);
    EXPECT_EQ(tau.extra, "0.001 s");
    // With the flag true the third value is a percentage of the period, so 100 fills it and is
    // refused, while 0.5 passes.
    EXPECT_EQ(CheckRadar({3e9, 1e3, 100, 1}, true).message, 274);
    EXPECT_EQ(CheckRadar({3e9, 1e3, 0.5, 1}, true).message, 0);
    EXPECT_EQ(CheckRadar({3e9, 1e3, 1e-6, 0.0}, false).message, 275);
}

TEST(Checks, Background) {
    EXPECT_EQ(CheckBackground({80, X, 1e6, 1e8}).message, 200);
    EXPECT_EQ(CheckBackground({80, 30, 1e6, 1e6}).message, 237);
    EXPECT_EQ(CheckBackground({80, 30, -1e6, 1e8}).message, 214);
    EXPECT_EQ(CheckBackground({80, 30, 1e6, 1e8}).message, 0);
}

TEST(GridRows, DeleteSortAndCount) {
    Rows rows{{"3", "1"}, {"1", "2"}, {"x", "1"}, {"2", "3"}};
    DeleteRow(rows, 1, '.');
    // The grid keeps its height: the rows below move up and the last one is blanked.
    EXPECT_EQ(rows, (Rows{{"3", "1"}, {"x", "1"}, {"2", "3"}, {"", ""}}));
    // A last row without a point stays as it was.
    Rows notLast{{"1", "1"}, {"2", "2"}, {"y", ""}};
    DeleteRow(notLast, 0, '.');
    EXPECT_EQ(notLast, (Rows{{"2", "2"}, {"y", ""}, {"y", ""}}));
    SortRows(rows, '.');
    // Sorting orders by the first number, drops the row with "x" since it is no point, and fills
    // up with empty rows to the old height.
    EXPECT_EQ(rows, (Rows{{"2", "3"}, {"3", "1"}, {"", ""}, {"", ""}}));
    // Deleting the only point leaves an empty row.
    Rows one{{"1,5", "2"}};
    DeleteRow(one, 0, ',');
    EXPECT_EQ(one, (Rows{{"", ""}}));
    EXPECT_EQ(PointCount("0"), 0);
    // An empty result means refused, which differs from the valid count 0 above, so callers must
    // test for a value and not for zero.
    EXPECT_FALSE(PointCount("2.5"));
    EXPECT_FALSE(PointCount("100001"));
    SetRowCount(one, 0, 2);
    // A grid never goes below one row, even when asked for 0.
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(CellText(123.4567, ','), "123,4567");
    // A row with a blank cell gives no point, so the second row is left out.
    EXPECT_EQ(RowPoints({{"1,5", "2"}, {"", "1"}}, ','), (std::vector<std::vector<double>>{{1.5, 2}}));
}

} // namespace
