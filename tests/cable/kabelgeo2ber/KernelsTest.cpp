// Segment integrals and the matrix functions of the cross-section kernels.
#include "cable/kabelgeo2ber/Kernels.h"

#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>

using Eigen::ArrayXXd;
using Eigen::MatrixXd;
using namespace kabel;

namespace {

// The point lies na along and h across from the centre of a segment of length a, which reaches a/2
// to either side; expected is the integral of ln(1/r) over it.
struct SegmentCase {
    double na, h, a, expected;
};

TEST(Logx2y2, ClosedValues) {
    // For na = 2 and a = 2 the distance runs from 1 to 3, and the integral of -ln r between them
    // is 2 - 3 ln 3.
    const double l3 = std::log(3.0);
    const SegmentCase cases[] = {
        {0, 0, 2, 2},           // centre: a(1 − ln(a/2))
        {0, 0, -2, -2},         // odd in a
        {2, 0, 2, 2 - 3 * l3},  // on the line outside the segment
        {-2, 0, 2, 2 - 3 * l3}, // symmetric in na
    };
    for (const auto& c : cases)
        EXPECT_NEAR(logx2y2(c.na, c.h, c.a), c.expected, 1e-14) << c.na << " " << c.h << " " << c.a;
}

TEST(Logx2y2, FarPointActsAsLineCharge) {
    // The distance is 500 by the 3-4-5 triangle, so a short segment acts as its length times
    // ln(1/500).
    const double a = 0.1, na = 300, h = 400;
    EXPECT_NEAR(logx2y2(na, h, a), -a * std::log(500.0), 1e-9);
}

TEST(Logx2y2, MixedHeightsTakeGeneralFormWithTheSameValues) {
    ArrayXXd na(1, 2), h(1, 2);
    // One point on the segment's line and one off it go in a single array; the first must still
    // match the value for h = 0.
    na << 2, 0.3;
    h << 0, 1;
    const ArrayXXd v = logx2y2(na, h, 2);
    EXPECT_NEAR(v(0, 0), 2 - 3 * std::log(3.0), 1e-13);
    // Quadrature of ln(1/r) along the segment.
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // Midpoint rule over -1 to 1; half the log of r squared saves the square root.
        const double t = -1 + (i + 0.5) * 2.0 / n;
        sum -= 0.5 * std::log((0.3 - t) * (0.3 - t) + 1) * 2.0 / n;
    }
    EXPECT_NEAR(v(0, 1), sum, 1e-8);
}

TEST(Dfltcirk, ClosedValues) {
    const double y = 0.7, a = 1.5;
    // Seen from height y the segment fills an angle of 2 atan(a / 2y), and the field is that angle
    // over 2π.
    EXPECT_NEAR(dfltcirk(0, y, a, 0, 1), std::atan(a / (2 * y)) / M_PI, 1e-14);
    EXPECT_NEAR(dfltcirk(0, 1e-9, a, 0, 1), 0.5, 1e-8); // charged-sheet jump
    // The segment's ends are 3 and 5 away. SI = 1 points the direction towards negative x, against
    // the field, hence the minus sign; the mirrored point below flips it.
    EXPECT_NEAR(dfltcirk(4, 0, 2, 1, 0), -std::log(5.0 / 3) / (2 * M_PI), 1e-14);
    EXPECT_NEAR(dfltcirk(-4, 0, 2, 1, 0), std::log(5.0 / 3) / (2 * M_PI), 1e-14);
}

TEST(Dfltcirk, IsMinusTheGradientOfThePotential) {
    // ε0·E = −(1/2π)·∇ of logx2y2 (the potential without its 1/(2π ε0)).
    const double na = 1.3, y = 0.7, a = 0.9, d = 1e-6;
    // A central difference: the potential is taken d to either side and divided by 2d.
    const double ex = -(logx2y2(na + d, y, a) - logx2y2(na - d, y, a)) / (2 * d) / (2 * M_PI);
    const double ey = -(logx2y2(na, y + d, a) - logx2y2(na, y - d, a)) / (2 * d) / (2 * M_PI);
    // Direction (−SI, CO): SI = −1, CO = 0 gives x; SI = 0, CO = 1 gives y.
    EXPECT_NEAR(dfltcirk(na, y, a, -1, 0), ex, 1e-8);
    EXPECT_NEAR(dfltcirk(na, y, a, 0, 1), ey, 1e-8);
}

MatrixXd fourConductors() {
    MatrixXd C(4, 4);
    // Symmetric, with six different couplings and four different row sums, so a mixed-up index
    // changes the result.
    C << 50, -10, -5, -8, //
        -10, 40, -6, -3,  //
        -5, -6, 45, -9,   //
        -8, -3, -9, 60;
    return C;
}

TEST(Creduce, SingleEntryLeavesTheMatrix) {
    const MatrixXd C = fourConductors();
    EXPECT_TRUE(Creduce({3}, C).isApprox(C));
}

TEST(Creduce, JoinedConductorsShareOnePotential) {
    // Joining 2 and 4: charges of a system whose V4 = V2.
    const MatrixXd C = fourConductors();
    MatrixXd T = MatrixXd::Zero(4, 3);
    // Conductors 2 and 4 both take the second potential, and the transpose adds their charges. The
    // joined diagonal is 40 + 60 - 2 · 3 = 94, and it keeps place 2 although the list names 4
    // first.
    T(0, 0) = T(1, 1) = T(2, 2) = T(3, 1) = 1;
    const MatrixXd expected = T.transpose() * C * T;
    EXPECT_TRUE(Creduce({4, 2}, C).isApprox(expected, 1e-14));
}

TEST(Creduce, ZeroGroundsTheMembers) {
    const MatrixXd C = fourConductors();
    // A 0 in the list means zero potential, so row and column 4 drop out.
    EXPECT_TRUE(Creduce({0, 4}, C).isApprox(C.topLeftCorner(3, 3), 1e-14));
}

TEST(PartialForm, IsItsOwnInverse) {
    const MatrixXd C = fourConductors();
    const MatrixXd P = partialForm(C);
    EXPECT_DOUBLE_EQ(P(0, 1), 10);
    // The diagonal becomes the row sum, 27, and the couplings change sign. Doing it again gives 27
    // + 10 + 5 + 8 = 50, the original entry.
    EXPECT_DOUBLE_EQ(P(0, 0), 50 - 10 - 5 - 8);
    EXPECT_TRUE(partialForm(P).isApprox(C));
}

TEST(MatrixFunctions, MsubfillDiagindCmatsum) {
    MatrixXd a(2, 2);
    a << 1, 2, 3, 4;
    MatrixXd b(4, 6);
    b << 1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 3, 3, 3, 4, 4, 4;
    EXPECT_EQ(msubfill(a, 2, 3), b);

    // Positions are 0-based: the run time's [1 10; 2 11; 3 12] and [1 3 6 8].
    Eigen::Matrix<Eigen::Index, 3, 2> d1;
    // Column-major positions of the diagonal blocks: two 3 by 1 blocks in a 6 by 2 matrix, where
    // the second starts at 6 + 3 = 9.
    d1 << 0, 9, 1, 10, 2, 11;
    EXPECT_EQ(diagind(2, 3), d1);
    Eigen::Matrix<Eigen::Index, 1, 4> d2;
    d2 << 0, 2, 5, 7;
    EXPECT_EQ(diagind(2, 1, 2), d2);
    EXPECT_EQ(diagind(2, 3, 0).size(), 0);

    const MatrixXd B = MatrixXd::Random(26, 26);
    EXPECT_EQ(cmatsum(B, 1), B);
    const MatrixXd C = cmatsum(B, 13);
    ASSERT_EQ(C.rows(), 2);
    // Only the first row of each 13 by 13 block is summed, here row 13 over columns 0 to 12.
    EXPECT_NEAR(C(1, 0), B.row(13).head(13).sum(), 1e-15);
    EXPECT_THROW(cmatsum(MatrixXd::Zero(5, 4), 2), matrix::ModuleError);
}

} // namespace
