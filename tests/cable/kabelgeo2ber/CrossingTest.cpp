// Cutting crossing strips of one flat conductor.
#include "cable/kabelgeo2ber/Crossing.h"

#include "platform/matrix/Module.h"
#include "tests/cable/kabelgeo2ber/TestGeometry.h"

#include <gtest/gtest.h>

using Eigen::MatrixXd;
using namespace kabel;
using namespace kabeltest;

namespace {

// Proper or touching intersection of two closed segments.
bool touches(const Eigen::RowVectorXd& a, const Eigen::RowVectorXd& b) {
    // Gives the side of the line a-b on which c lies: 1 for left, -1 for right and 0 for exactly
    // on it. There is no tolerance, so even the tiny gaps left by a cut count as apart.
    auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (v > 0) - (v < 0);
    };
    // A bounding box test, which proves that c is on the segment only once orient has returned 0
    // for the same points.
    auto onSeg = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy &&
               cy <= std::max(ay, by);
    };
    // A strip row holds x1, x2, y1, y2, not two points one after the other.
    const double p1x = a(0), p2x = a(1), p1y = a(2), p2y = a(3);
    const double q1x = b(0), q2x = b(1), q1y = b(2), q2y = b(3);
    const int o1 = orient(p1x, p1y, p2x, p2y, q1x, q1y), o2 = orient(p1x, p1y, p2x, p2y, q2x, q2y);
    const int o3 = orient(q1x, q1y, q2x, q2y, p1x, p1y), o4 = orient(q1x, q1y, q2x, q2y, p2x, p2y);
    // Each segment's ends differ in side as seen from the other segment. What is left after this
    // is an end on the other's line, or segments along one line.
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && onSeg(p1x, p1y, p2x, p2y, q1x, q1y)) ||
           (o2 == 0 && onSeg(p1x, p1y, p2x, p2y, q2x, q2y)) ||
           (o3 == 0 && onSeg(q1x, q1y, q2x, q2y, p1x, p1y)) ||
           (o4 == 0 && onSeg(q1x, q1y, q2x, q2y, p2x, p2y));
}

void expectNoTouching(const MatrixXd& k) {
    for (Eigen::Index i = 0; i < k.rows(); ++i)
        for (Eigen::Index j = i + 1; j < k.rows(); ++j)
            EXPECT_FALSE(touches(k.row(i), k.row(j))) << "rows " << i << " and " << j;
}

TEST(Linjekors, CrossingAndParallelLines) {
    Eigen::Matrix2d x, y;
    // Each column is a line and each row an end point.
    x << 0, 1, 2, 1; // line 1 from (0,0) to (2,2); line 2 vertical x = 1
    y << 0, -5, 2, 5;
    const Eigen::RowVector2d p = linjekors(x, y);
    EXPECT_NEAR(p(0), 1, 1e-15);
    EXPECT_NEAR(p(1), 1, 1e-15);
    // Two level lines at y = 0 and y = 1 have no common point; the answer is a non-finite value,
    // not an exception.
    x << 0, 0, 4, 4;
    y << 0, 1, 0, 1;
    EXPECT_FALSE(linjekors(x, y).allFinite());
}

TEST(Plankorsning2, CrossCutsTheEarlierStripOnly) {
    const MatrixXd in = rows({{0, 4, 2, 2, 3}, {2, 2, 0, 4, 3}});
    const MatrixXd out = plankorsning2(in);
    ASSERT_EQ(out.rows(), 3);
    // Pieces on top, each stopping 1/10000 of its length short of (2, 2).
    EXPECT_DOUBLE_EQ(out(0, 0), 0);
    // The left piece is 2 long, so it gives up 0.0002 and ends at 1.9998.
    EXPECT_DOUBLE_EQ(out(0, 1), 2 - 2.0 / 10000);
    EXPECT_DOUBLE_EQ(out(1, 0), 2 + 2.0 / 10000);
    EXPECT_DOUBLE_EQ(out(1, 1), 4);
    EXPECT_EQ(out(0, 2), 2);
    EXPECT_EQ(out(1, 3), 2);
    EXPECT_EQ(out.row(2), in.row(1));
    expectNoTouching(out);
}

TEST(Plankorsning2, CornerShortensTheFirstStrip) {
    // The strips meet at (4, 0), the end of the first. Nothing lies beyond that point, so the
    // first is shortened to 3.9996 and no second piece appears.
    const MatrixXd out = plankorsning2(rows({{0, 4, 0, 0, 1}, {4, 4, 0, 3, 1}}));
    ASSERT_EQ(out.rows(), 2);
    EXPECT_DOUBLE_EQ(out(0, 1), 4 - 4.0 / 10000);
    EXPECT_EQ(out.row(1), rows({{4, 4, 0, 3, 1}}));
    expectNoTouching(out);
}

TEST(Plankorsning2, TeeWithTheStemFirstLiftsTheStem) {
    const MatrixXd out = plankorsning2(rows({{2, 2, 0, 3, 5}, {0, 4, 0, 0, 5}}));
    ASSERT_EQ(out.rows(), 2);
    // The stem is 3 long and starts on the bar, so its lower end rises from 0 to 0.0003 while the
    // bar stays whole.
    EXPECT_DOUBLE_EQ(out(0, 2), 3.0 / 10000);
    expectNoTouching(out);
}

TEST(Plankorsning2, UntouchedTables) {
    const MatrixXd one = rows({{0, 1, 0, 0, 2}});
    EXPECT_EQ(plankorsning2(one), one);
    // The second strip lies along the first, yet parallel strips yield no crossing point and come
    // back unchanged. That is why expectNoTouching is not called here.
    const MatrixXd parallel = rows({{0, 4, 0, 0, 2}, {1, 3, 0, 0, 2}, {0, 4, 1, 1, 2}});
    EXPECT_EQ(plankorsning2(parallel), parallel);
}

TEST(Plankorsning2, PiecesTakeTheFirstRowsGroup) {
    const MatrixXd out = plankorsning2(rows({{0, 0, 0, 1, 7}, {0, 4, 2, 2, 7}, {2, 2, 0, 4, 9}}));
    // The last row is left out because it is the uncut strip of group 9.
    for (Eigen::Index i = 0; i < out.rows() - 1; ++i)
        EXPECT_EQ(out(i, 4), 7);
    expectNoTouching(out);
}

TEST(Plankorsning2, StripDroppingOutLeavesNoIndexPastTheEnd) {
    // The short stem is cut into two pieces that both fall under 1 % of the
    // drawing, so the table shrinks during the pass.
    const MatrixXd out =
        plankorsning2(rows({{5, 5, -0.01, 0.01, 1}, {0, 10, 0, 0, 1}, {0, 10, 5, 5, 1}}));
    // Only the two long strips remain; the stem was 0.02 long in a drawing 10 wide.
    ASSERT_EQ(out.rows(), 2);
    expectNoTouching(out);
}

TEST(Plankorsning2, CombOfTwelveCrossingsEndsWithNoneLeft) {
    MatrixXd comb(13, 5);
    comb.row(0) << 0, 13, 1, 1, 4;
    for (int t = 1; t <= 12; ++t)
        comb.row(t) << t, t, 0, 3, 4;
    const MatrixXd out = plankorsning2(comb);
    // Twelve teeth cut the bar into 13 pieces, and with the 12 whole teeth that makes 25 rows.
    EXPECT_EQ(out.rows(), 25);
    expectNoTouching(out);
    // Strip order does not matter: the bar last cuts every tooth instead.
    MatrixXd reversed(13, 5);
    reversed.topRows(12) = comb.bottomRows(12);
    reversed.row(12) = comb.row(0);
    const MatrixXd out2 = plankorsning2(reversed);
    // Now each tooth comes before the bar and is cut in two: 24 pieces and one bar, again 25.
    EXPECT_EQ(out2.rows(), 25);
    expectNoTouching(out2);
}

TEST(SplitCrossingStrips, CutRowAttributesGoWithThePieces) {
    const MatrixXd in =
        rows({{0, 0, 0, 1, 1, 2, 3, 8}, {0, 4, 2, 2, 5, 6, 7, 8}, {2, 2, 0, 4, 9, 9, 9, 8}});
    const MatrixXd out = splitCrossingStrips(in, PieceAttributes::CutRow);
    ASSERT_EQ(out.rows(), 4);
    // The pieces come out on top and carry 5, 6, 7, 8 from the cut strip, not the 1, 2, 3, 8 of
    // the table's first row.
    EXPECT_EQ(out.row(0).tail(4), in.row(1).tail(4));
    EXPECT_EQ(out.row(1).tail(4), in.row(1).tail(4));
    expectNoTouching(out);
}

} // namespace
