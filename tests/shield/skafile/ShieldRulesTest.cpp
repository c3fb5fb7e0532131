// The zone shield dialog's rules: which check refuses first, the point order
// with a selection, and the fitted chart range.
#include "shield/skafile/ShieldRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace shield {
namespace {

TEST(ShieldRules, FirstBrokenRuleNamesMessageAndField) {
    using R = std::optional<Refusal>;
    EXPECT_EQ(CheckDimensions(std::array{10.0, 10.0, 5.0}), R());
    EXPECT_EQ(CheckDimensions(std::array{10.0, 0.0, -1.0}), R({229, 1}));
    EXPECT_EQ(CheckDimensions(std::array{10.0, 10.0, std::nan("")}), R({230, 2}));
    struct Case {
        double a, d, sigma, mur;
        R refusal;
    } mesh[] = {
        {0.1, 0.004, 5.76e7, 1, R()},
        {0, 0, 0, 0, R({231, 0})},
        {0.1, 0, 0, 0, R({232, 1})},
        {0.004, 0.004, 5.76e7, 1, R({233, 0})}, // the mesh no wider than its wire
        {0.1, 0.004, 0, 1, R({234, 2})},
        {0.1, 0.004, 5.76e7, 0.99, R({235, 3})},
    };
    for (const Case& c : mesh)
        EXPECT_EQ(CheckMesh(c.a, c.d, c.sigma, c.mur), c.refusal) << c.a << " " << c.d;
    EXPECT_EQ(CheckHomogeneous(1e-3, 5.76e7, 1), R());
    EXPECT_EQ(CheckHomogeneous(0, 0, 0), R({203, 0}));
    EXPECT_EQ(CheckHomogeneous(1e-3, -1, 1), R({234, 1}));
    EXPECT_EQ(CheckHomogeneous(1e-3, 1, 0.5), R({235, 2}));
}

TEST(ShieldRules, DimensionTakesEitherDecimalMark) {
    EXPECT_EQ(ParseDimension("2,5"), 2.5);
    EXPECT_EQ(ParseDimension("2.5"), 2.5);
    EXPECT_FALSE(ParseDimension("2,5m"));
    EXPECT_FALSE(ParseDimension(""));
}

TEST(ShieldRules, SortKeepsTheSelectionOnItsPoint) {
    std::vector<AttenuationPoint> p = {{300, 1}, {100, 2}, {200, 3}, {100, 4}};
    EXPECT_EQ(SortByFrequency(p, 3), 1); // after the earlier point at 100 Hz
    EXPECT_EQ(p, (std::vector<AttenuationPoint>{{100, 2}, {100, 4}, {200, 3}, {300, 1}}));
    EXPECT_EQ(SortByFrequency(p, -1), -1);
    EXPECT_TRUE(FrequencyTaken(p, 0, 100));
    EXPECT_FALSE(FrequencyTaken(p, 2, 200));
    EXPECT_FALSE(FrequencyTaken(p, -1, 150));
}

TEST(ShieldRules, FittedRangeShowsEveryPoint) {
    const std::vector<AttenuationPoint> p = {{1e3, 20}, {1e6, 60}};
    const PointRange log = FitRange(p, true);
    EXPECT_DOUBLE_EQ(log.fLow, 500);
    EXPECT_DOUBLE_EQ(log.fHigh, 2e6);
    EXPECT_EQ(log.aLow, 0);
    EXPECT_EQ(log.aHigh, 65);
    // Linear: 10 % of the span beyond each end, but never from zero or below.
    const PointRange lin = FitRange(p, false);
    EXPECT_DOUBLE_EQ(lin.fHigh, 1e6 + 0.1 * (1e6 - 1e3));
    EXPECT_EQ(lin.fLow, 1);
    const PointRange narrow = FitRange({{1000, 5}, {1100, 5}}, false);
    EXPECT_DOUBLE_EQ(narrow.fLow, 990);
}

} // namespace
} // namespace shield
