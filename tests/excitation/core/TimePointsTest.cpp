// The time-function editor's point operations.
#include "excitation/core/TimePoints.h"

#include <gtest/gtest.h>

namespace excitation {
namespace {

// Exercises a time-ordered list of points under adding, editing, removing and autoscaling, with
// kView as a plotted range of 3 ms by 2 units. An edit keeps the list sorted, so SetTime returns
// the moved point's new index, and Remove returns the index to select next. Edits can also widen
// the limits passed in, which is why the edit test works on a copy of kView.
constexpr PlotLimits kView{0, 3e-3, -1, 1};

TEST(TimePoints, AddRefusesNegativeTimesAndNearNeighbours) {
    TimePoints p;
    EXPECT_TRUE(p.Add(2e-3, 0.5, kView));
    EXPECT_TRUE(p.Add(1e-3, -0.5, kView));
    EXPECT_FALSE(p.Add(-1e-6, 0, kView));
    // Within 1 % of both spans (30 µs, 0.02) of a point: ignored.
    EXPECT_FALSE(p.Add(1.02e-3, -0.49, kView));
    // Near in time only: added.
    EXPECT_TRUE(p.Add(1.02e-3, 0.5, kView));
    ASSERT_EQ(p.points.size(), 3u);
    EXPECT_EQ(p.points[0].t, 1e-3);
    EXPECT_EQ(p.points[1].t, 1.02e-3);
}

TEST(TimePoints, TimeEditReordersAndTheSelectionFollowsItsPoint) {
    TimePoints p;
    p.points = {{0, 0}, {1e-3, 0.1}, {2e-3, 0.2}};
    PlotLimits lim = kView;
    // The first point moves past those at 1e-3 and 2e-3, so its index goes from 0 to 2.
    EXPECT_EQ(p.SetTime(0, 2.5e-3, lim), 2);
    EXPECT_EQ(p.points[2].y, 0);
    // Equal times keep their order.
    EXPECT_EQ(p.SetTime(2, 1e-3, lim), 1);
    EXPECT_EQ(p.points[0].y, 0.1);
    EXPECT_EQ(p.points[1].y, 0);
    // Outside the axis: the limit moves out; a negative time changes nothing.
    EXPECT_EQ(p.SetTime(0, 5e-3, lim), 2);
    EXPECT_EQ(lim.xmax, 5e-3);
    EXPECT_FALSE(p.SetTime(0, -1, lim));
    EXPECT_TRUE(p.SetValue(0, -4, lim));
    EXPECT_EQ(lim.ymin, -4);
    EXPECT_FALSE(p.OutsideView(lim));
}

TEST(TimePoints, RemoveKeepsThePositionOrTakesTheNewLast) {
    TimePoints p;
    p.points = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(p.Remove(1), 1);
    // Two points are left and the last one goes, so index 1 no longer exists and 0 is returned. An
    // emptied list gives -1.
    EXPECT_EQ(p.Remove(1), 0);
    EXPECT_EQ(p.Remove(0), -1);
    EXPECT_EQ(p.Remove(0), -1);
}

TEST(TimePoints, AutoScaleAddsTenPercentFromZeroOn) {
    TimePoints p;
    EXPECT_FALSE(p.AutoScale());
    p.points = {{1, -1}, {2, 1}};
    const PlotLimits lim = *p.AutoScale();
    // The x span is 1, so 0.1 is added at both ends; the y span is 2, so 0.2 is added there.
    EXPECT_DOUBLE_EQ(lim.xmin, 0.9);
    EXPECT_DOUBLE_EQ(lim.xmax, 2.1);
    EXPECT_DOUBLE_EQ(lim.ymin, -1.2);
    EXPECT_DOUBLE_EQ(lim.ymax, 1.2);
    p.points = {{0, 5}, {1e-3, 5}};
    const PlotLimits flat = *p.AutoScale();
    // A tenth of the span below 0 would be -1e-4, but the lower time limit stops at 0. Equal y
    // values have no span, yet the limits must still open around 5.
    EXPECT_EQ(flat.xmin, 0);
    EXPECT_LT(flat.ymin, 5);
    EXPECT_GT(flat.ymax, 5);
    EXPECT_TRUE(p.OutsideView(kView));
}

} // namespace
} // namespace excitation
