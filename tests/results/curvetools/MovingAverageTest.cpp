/*
 * Checks the moving average over a window of a point and n neighbours on each side, 2n + 1 points
 * in all. Only full windows give a value, so N points shrink to N - 2n, each at the x of its
 * window's middle point. The result holds either the averaged curve or the refusal that explains
 * its absence. The two program variants differ in how they treat n = 0 and in the wording of their
 * messages.
 */
#include "results/curvetools/MovingAverage.h"

#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

using namespace curvetools;
using Refusal = AveragedCurve::Refusal;

namespace {
std::vector<double> Indices(std::size_t n) {
    std::vector<double> x(n);
    std::iota(x.begin(), x.end(), 0.0);
    return x;
}
} // namespace

// The mean of sin over five points spaced ω apart is sin times
// sin(5ω/2)/(5·sin(ω/2)).
TEST(MovingAverage, SineIsDampedByTheWindowsResponse) {
    // The sine has a period of 20 points, so the gain is sin(π/4)/(5·sin(π/20)) = 0.7071/0.7822,
    // about 0.904.
    const double w = 2 * std::numbers::pi / 20;
    std::vector<double> x = Indices(101), y(101);
    for (std::size_t i = 0; i < 101; ++i)
        y[i] = std::sin(w * double(i));
    AveragedCurve r = MovingAverage(x, y, 2, PlotVariant::Main);
    ASSERT_EQ(r.refusal, Refusal::None);
    ASSERT_EQ(r.y.size(), 97u);
    const double gain = std::sin(2.5 * w) / (5 * std::sin(w / 2));
    EXPECT_NEAR(gain, 0.9040294, 1e-7);
    for (std::size_t k = 0; k < 97; ++k) {
        // The first full window covers points 0 to 4, so result k belongs to point k + 2.
        EXPECT_EQ(r.x[k], double(k + 2));
        EXPECT_NEAR(r.y[k], gain * y[k + 2], 1e-12) << k;
    }
}

// A wide window on a long curve: each point is still the plain mean of its
// window (the sum slides along without drifting).
TEST(MovingAverage, WideWindowOnALongCurveMatchesDirectMeans) {
    const std::size_t n = 200001, half = 50000;
    std::vector<double> x = Indices(n), y(n);
    // Values up to 1e6 against a tolerance of 1e-9 leave little room for rounding errors to pile
    // up over 100,000 window steps.
    for (std::size_t i = 0; i < n; ++i)
        y[i] = 1e6 * std::sin(0.001 * double(i)) + double(i % 13);
    AveragedCurve r = MovingAverage(x, y, int(half), PlotVariant::Main);
    ASSERT_EQ(r.y.size(), n - 2 * half);
    // Four windows stand for all, since summing each of the 100,001 windows directly would take
    // about 10^10 additions.
    for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(77777), n - 2 * half - 1}) {
        double direct = 0;
        for (std::size_t j = k; j <= k + 2 * half; ++j)
            direct += y[j];
        EXPECT_NEAR(r.y[k], direct / double(2 * half + 1), 1e-9) << k;
    }
}

TEST(MovingAverage, StraightLineAndConstantReproduceThemselves) {
    std::vector<double> x{0, 0.5, 2, 2.5, 4, 7, 7.5}, line(7), flat(7, 3.25);
    // The line is straight in the index, not in the uneven x. It still comes back because the mean
    // weighs points equally whatever their distance: the middle value is 3·3 - 1 = 8.
    for (std::size_t i = 0; i < 7; ++i)
        line[i] = 3 * double(i) - 1;
    AveragedCurve r = MovingAverage(x, line, 3, PlotVariant::Main);
    ASSERT_EQ(r.y.size(), 1u);
    EXPECT_DOUBLE_EQ(r.y[0], line[3]);
    EXPECT_EQ(r.x[0], 2.5);
    r = MovingAverage(x, flat, 1, PlotVariant::Main);
    EXPECT_EQ(r.y, std::vector<double>(5, 3.25));
}

TEST(MovingAverage, EdgeCasesOfBothPrograms) {
    const std::vector<double> eleven = Indices(11), ten = Indices(10), three = Indices(3);
    // With n = 5 the window needs 11 points, so eleven give exactly one value, the mean of 0 to
    // 10, and ten are too short.
    AveragedCurve r = MovingAverage(eleven, eleven, 5, PlotVariant::Main);
    ASSERT_EQ(r.y.size(), 1u);
    EXPECT_EQ(r.x[0], 5);
    EXPECT_EQ(r.y[0], 5);
    EXPECT_EQ(MovingAverage(ten, ten, 5, PlotVariant::Main).refusal, Refusal::TooShort);
    EXPECT_EQ(MovingAverage(three, three, 1, PlotVariant::Main).y.size(), 1u);
    EXPECT_EQ(MovingAverage(three, three, 0, PlotVariant::Main).refusal, Refusal::HalfWidth);
    EXPECT_EQ(MovingAverage(three, three, -1, PlotVariant::Main).refusal, Refusal::HalfWidth);
    // The solver copies for n = 0 and refuses only a negative n.
    AveragedCurve copy = MovingAverage(three, std::vector<double>{4, 5, 6}, 0, PlotVariant::Solver);
    EXPECT_EQ(copy.x, three);
    EXPECT_EQ(copy.y, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(MovingAverage(three, three, -1, PlotVariant::Solver).refusal, Refusal::HalfWidth);
    EXPECT_EQ(MovingAverage({}, {}, 0, PlotVariant::Solver).y.size(), 0u);

    EXPECT_EQ(AverageTitle(5, "V1"), "Avg(5,V1)");
    EXPECT_EQ(AverageMessage(Refusal::HalfWidth, PlotVariant::Main), base::LoadStr(834));
    EXPECT_EQ(AverageMessage(Refusal::TooShort, PlotVariant::Main), base::LoadStr(835));
    EXPECT_EQ(AverageMessage(Refusal::HalfWidth, PlotVariant::Solver),
              "Number of points should be a positive integer");
    EXPECT_EQ(AverageMessage(Refusal::TooShort, PlotVariant::Solver),
              "Number of points in curve is less than window size");
}
