/*
 * Checks the matrix numerics functions against hand-worked values, algebraic identities and
 * residuals, moving from spacing, sorting and interpolation through shaping and block building to
 * linear algebra and elliptic integrals. Results that must be exact, such as end points, positions
 * and shapes, are compared with equality; rounded results get a small tolerance, often scaled by
 * the size of the data. Small helpers build vectors and seeded random matrices, check the text of
 * a ModuleError and verify an eigendecomposition. The tests share no changing state, so they can
 * run in any order.
 */
#include "platform/matrix/Numerics.h"

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Eigen::Index;
using Eigen::MatrixXcd;
using Eigen::MatrixXd;
using Eigen::VectorXd;
using matrix::Complex;
using matrix::ModuleError;

// NaN is unequal even to itself, so results that may hold it are checked entry by entry with
// std::isnan instead of being compared whole.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Makes a column vector from listed entries. vec({7}) is one entry of value 7, whereas VectorXd(7)
// would be a vector of seven entries.
VectorXd vec(std::initializer_list<double> values) {
    VectorXd v(Index(values.size()));
    Index i = 0;
    for (double x : values)
        v[i++] = x;
    return v;
}

// The same for index vectors; the positions in these tests count from 0.
matrix::IndexVector positions(std::initializer_list<Index> values) {
    matrix::IndexVector v(Index(values.size()));
    Index i = 0;
    for (Index x : values)
        v[i++] = x;
    return v;
}

// Expects `call` to throw a ModuleError whose text contains `fragment`.
template <typename Call> void expectModuleError(Call call, const std::string& fragment) {
    try {
        call();
        // ADD_FAILURE records the failure and carries on, so one missing error does not hide the
        // checks after it. An exception of another type is not caught here and leaves the helper.
        ADD_FAILURE() << "no error; expected one mentioning \"" << fragment << "\"";
    } catch (const ModuleError& e) {
        // Looks for a fragment only, so the rest of the wording may change without breaking the
        // tests.
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

// The fixed seed repeats the same matrix on every run. The standard does not fix the algorithm of
// uniform_real_distribution, so another standard library may give other entries; tests should
// check properties of the result, not its numbers.
MatrixXd randomMatrix(Index rows, Index cols, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    MatrixXd m(rows, cols);
    for (Index i = 0; i < m.size(); ++i)
        m(i) = dist(gen);
    return m;
}

// ---- linspace / logspace -------------------------------------------------

struct SpacingCase {
    // The requested count `n` is a double because fractional and negative counts are legal input;
    // `count` is the number of points expected from it.
    double a, b, n;
    Index count;
};

TEST(Linspace, CountsAndExactEnds) {
    // A fractional count is cut down to a whole number, 2.7 to 2 and 0.99 to 0, and a negative one
    // gives no points. A single point is the upper end: linspace(1, 9, 1) is 9, not 1.
    const SpacingCase cases[] = {
        {0, 1, 11, 11},  {0.1, 0.7, 7, 7}, {-3.3, 8.9, 1000, 1000},
        {5, -5, 4, 4},   {2, 2, 3, 3},     {1, 9, 2, 2},
        {1, 9, 2.7, 2},  {1, 9, 1, 1},     {1, 9, 1.99, 1},
        {1, 9, 0.99, 0}, {1, 9, 0, 0},     {1, 9, -4, 0},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE("linspace(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ", " +
                     std::to_string(c.n) + ")");
        const VectorXd x = matrix::linspace(c.a, c.b, c.n);
        ASSERT_EQ(x.size(), c.count);
        // An empty result has no last point; the check below would read index -1.
        if (c.count == 0)
            continue;
        EXPECT_EQ(x[c.count - 1], c.b); // exactly, also for a single point
        if (c.count >= 2) {
            EXPECT_EQ(x[0], c.a);
        }
        // The ends were compared exactly above, so just the interior is left. For linspace(5, -5,
        // 4), point 1 is 5 - 10 * 1 / 3, about 1.667. The tolerance follows the larger end in
        // magnitude, since that sets the rounding error.
        for (Index i = 1; i + 1 < c.count; ++i)
            EXPECT_NEAR(x[i], c.a + (c.b - c.a) * double(i) / double(c.count - 1),
                        4e-16 * std::max(std::abs(c.a), std::abs(c.b)))
                << "point " << i;
    }
}

TEST(Linspace, InteriorPointsAreTheNearestDoubles) {
    // 0.3 is not 3 * 0.1 in doubles; the points must be the decimal values.
    const VectorXd x = matrix::linspace(0, 1, 11);
    // The division rounds once and so gives the double nearest to the decimal value: 3 / 10 is
    // 0.3, while 3 * 0.1 is 0.30000000000000004.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(x[i], double(i) / 10) << i;
    const VectorXd y = matrix::linspace(0, 100, 101);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(y[i], double(i)) << i;
}

TEST(Linspace, EndsNearTheLargestDoubleDoNotOverflow) {
    // The distance between the ends is twice the largest double, so computing b - a directly would
    // give infinity and spoil the interior points.
    const double big = std::numeric_limits<double>::max();
    const VectorXd x = matrix::linspace(-big, big, 5);
    ASSERT_EQ(x.size(), 5);
    EXPECT_TRUE(x.allFinite());
    EXPECT_EQ(x[0], -big);
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(x[4], big);
}

TEST(Linspace, NonFiniteCountIsAnError) {
    // Neither NaN nor infinity can be cut to a whole number of points, so these are refused,
    // unlike a negative count.
    expectModuleError([] { matrix::linspace(0, 1, nan); }, "linspace");
    expectModuleError([] { matrix::linspace(0, 1, inf); }, "linspace");
    expectModuleError([] { matrix::logspace(0, 1, nan); }, "logspace");
}

TEST(Logspace, DecadesAndExactEnds) {
    const VectorXd x = matrix::logspace(0, 3, 4);
    ASSERT_EQ(x.size(), 4);
    EXPECT_EQ(x, vec({1, 10, 100, 1000}));

    // 36 points over 7 decades make 35 steps of 0.2 in the exponent, so neighbours differ by the
    // factor 10^0.2, about 1.585.
    const VectorXd y = matrix::logspace(-2, 5, 36);
    ASSERT_EQ(y.size(), 36);
    EXPECT_EQ(y[0], 0.01);
    EXPECT_EQ(y[35], 1e5);
    for (Index i = 1; i < y.size(); ++i)
        EXPECT_NEAR(y[i] / y[i - 1], std::pow(10.0, 0.2), 1e-14) << i; // constant ratio

    // As with linspace, a single point is the upper end, here 10^2 = 100.
    EXPECT_EQ(matrix::logspace(-1, 2, 1), vec({100}));
    EXPECT_EQ(matrix::logspace(-1, 2, 0.5).size(), 0);
}

// ---- sort ---------------------------------------------------------------

struct SortCase {
    const char* name;
    VectorXd x;
    VectorXd values;
    // order[k] is the position in x of the k-th sorted value. For x = 3, 1, 2 the smallest value
    // sits at position 1, the next at 2 and the largest at 0, which gives 1, 2, 0.
    matrix::IndexVector order;
};

TEST(Sort, ValuesAndPermutation) {
    const SortCase cases[] = {
        {"distinct", vec({3, 1, 2}), vec({1, 2, 3}), positions({1, 2, 0})},
        {"equal keys keep their order", vec({2, 1, 2, 1, 2}), vec({1, 1, 2, 2, 2}),
         positions({1, 3, 0, 2, 4})},
        {"NaN last in input order", vec({nan, 1, nan, -inf, 0}), vec({-inf, 0, 1, nan, nan}),
         positions({3, 4, 1, 0, 2})},
        {"signed zeros are equal", vec({0.0, -0.0, -1}), vec({-1, 0, -0.0}), positions({2, 0, 1})},
        {"already sorted", vec({-1, 0, 5}), vec({-1, 0, 5}), positions({0, 1, 2})},
        {"single", vec({7}), vec({7}), positions({0})},
        {"empty", VectorXd(0), VectorXd(0), matrix::IndexVector(0)},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        const matrix::SortResult r = matrix::sort(c.x);
        EXPECT_EQ(r.order, c.order);
        ASSERT_EQ(r.values.size(), c.values.size());
        // 0.0 == -0.0 holds, so this loop cannot tell the two zeros apart; the comparison of
        // `order` above is what shows that they kept their input order.
        for (Index i = 0; i < c.values.size(); ++i) {
            if (std::isnan(c.values[i]))
                EXPECT_TRUE(std::isnan(r.values[i])) << i;
            else
                EXPECT_EQ(r.values[i], c.values[i]) << i;
        }
    }
}

TEST(Sort, ManyDuplicatesStayStable) {
    // Keys 0..4 repeated in a scrambled order: within each key the positions
    // must come out increasing, and values[k] must be x[order[k]].
    std::mt19937 gen(7);
    // 500 entries share five keys, so long runs of equal values are certain and an unstable sort
    // would very likely be noticed.
    VectorXd x(500);
    for (Index i = 0; i < x.size(); ++i)
        x[i] = double(gen() % 5);
    const matrix::SortResult r = matrix::sort(x);
    // Marks the positions already used. 500 valid positions without a repeat must cover the whole
    // input, so `order` is then a true permutation.
    std::vector<bool> seen(size_t(x.size()), false);
    for (Index k = 0; k < x.size(); ++k) {
        ASSERT_FALSE(seen[size_t(r.order[k])]) << "position used twice";
        seen[size_t(r.order[k])] = true;
        EXPECT_EQ(r.values[k], x[r.order[k]]);
        if (k > 0) {
            EXPECT_LE(r.values[k - 1], r.values[k]);
            if (r.values[k - 1] == r.values[k]) {
                EXPECT_LT(r.order[k - 1], r.order[k]);
            }
        }
    }
}

// ---- find ---------------------------------------------------------------

TEST(Find, ColumnMajorZeroBasedPositions) {
    // Read down the columns the entries are 0, NaN, 5, 0, 0, -1, so the nonzero ones are at 1, 2
    // and 5.
    MatrixXd m(2, 3);
    m << 0, 5, 0, //
        nan, 0, -1;
    EXPECT_EQ(matrix::find(m), positions({1, 2, 5})); // NaN is not zero
    // A comparison with NaN is false, so position 1 drops out here although find on the matrix
    // itself reports it.
    EXPECT_EQ(matrix::find(m.array() < 0), positions({5}));
    EXPECT_EQ(matrix::find(MatrixXd::Zero(3, 3)).size(), 0);
    Eigen::Array<bool, 3, 1> flags(true, false, true);
    EXPECT_EQ(matrix::find(flags), positions({0, 2}));
}

// ---- interp1 ------------------------------------------------------------

TEST(Interp1, HandValuesAndNaNOutside) {
    // y = 0, 10, 40 at x = 0, 1, 2: slopes 10 and 30.
    const VectorXd xi = vec({0, 0.5, 1, 1.5, 2, 0.25, -0.1, 2.1, nan, -inf, inf});
    // 1.5 lies halfway along the second piece: 10 + 30 * 0.5 = 25. The end points 0 and 2 belong
    // to the range; just outside it, at -0.1 and 2.1, the result is NaN, not an extrapolated
    // value.
    const VectorXd expected = vec({0, 5, 10, 25, 40, 2.5, nan, nan, nan, nan, nan});
    struct Case {
        const char* name;
        VectorXd x, y;
    } cases[] = {
        {"increasing", vec({0, 1, 2}), vec({0, 10, 40})},
        {"decreasing", vec({2, 1, 0}), vec({40, 10, 0})},
    };
    // Both cases list the same three points, once in reverse, so the same expected values serve
    // for either direction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VectorXd yi = matrix::interp1(c.x, c.y, xi);
        ASSERT_EQ(yi.size(), xi.size());
        for (Index i = 0; i < xi.size(); ++i) {
            if (std::isnan(expected[i]))
                EXPECT_TRUE(std::isnan(yi[i])) << "xi = " << xi[i];
            else
                EXPECT_DOUBLE_EQ(yi[i], expected[i]) << "xi = " << xi[i];
        }
    }
}

TEST(Interp1, MatrixValuesColumnByColumn) {
    // Column 0 is 2x + 1 and column 1 is x^2 sampled at uneven x; linear data
    // is reproduced exactly, the parabola by its chords.
    const VectorXd x = vec({-1, 0, 0.5, 3});
    MatrixXd y(4, 2);
    for (Index i = 0; i < 4; ++i)
        y.row(i) << 2 * x[i] + 1, x[i] * x[i];
    // The last query, 4, lies beyond the largest sample 3, so row 3 must be NaN in both columns.
    const VectorXd xi = vec({-0.5, 0.25, 2, 4});
    const MatrixXd yi = matrix::interp1(x, y, xi);
    ASSERT_EQ(yi.rows(), 4);
    ASSERT_EQ(yi.cols(), 2);
    EXPECT_DOUBLE_EQ(yi(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(yi(1, 0), 1.5);
    EXPECT_DOUBLE_EQ(yi(2, 0), 5.0);
    EXPECT_DOUBLE_EQ(yi(0, 1), 0.5);              // chord from (-1,1) to (0,0)
    EXPECT_DOUBLE_EQ(yi(1, 1), 0.125);            // chord from (0,0) to (0.5,0.25)
    EXPECT_DOUBLE_EQ(yi(2, 1), 0.25 + 1.5 * 3.5); // chord from (0.5,0.25) to (3,9): slope 3.5
    EXPECT_TRUE(std::isnan(yi(3, 0)) && std::isnan(yi(3, 1)));

    // 1.25 lies a quarter of the way from 1 to 2, so the value is 0.75 * 2i + 0.25 * 4 = 1 + 1.5i.
    MatrixXcd yc(2, 1);
    yc << Complex(0, 2), Complex(4, 0);
    const MatrixXcd yci = matrix::interp1(vec({1, 2}), yc, vec({1.25}));
    EXPECT_NEAR(std::abs(yci(0, 0) - Complex(1, 1.5)), 0.0, 1e-15);
}

TEST(Interp1, BadSamplePointsAreErrors) {
    struct Case {
        const char* name;
        VectorXd x, y;
        // The fragments differ so that each kind of bad input must get its own message. The points
        // 0, 1, inf are strictly increasing, so a check of the order alone would let them through.
        const char* fragment;
    } cases[] = {
        {"duplicate", vec({0, 1, 1, 2}), vec({0, 1, 2, 3}), "distinct"},
        {"not monotonic", vec({0, 2, 1}), vec({0, 1, 2}), "increasing or decreasing"},
        {"NaN", vec({0, nan, 2}), vec({0, 1, 2}), "finite"},
        {"infinite", vec({0, 1, inf}), vec({0, 1, 2}), "finite"},
        {"size mismatch", vec({0, 1, 2}), vec({0, 1}), "3 sample points but 2 rows"},
        {"one point", vec({0}), vec({5}), "two sample points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectModuleError([&] { matrix::interp1(c.x, c.y, vec({0.5})); }, c.fragment);
    }
    expectModuleError(
        [] {
            matrix::interp1(vec({0, 1}), vec({0, 1}), MatrixXd::Zero(2, 2));
        },
        "query points must be a vector");
    // Rows are vectors too.
    const VectorXd yi =
        matrix::interp1(vec({0, 1}).transpose(), vec({0, 10}), vec({0.5}).transpose());
    EXPECT_EQ(yi, vec({5}));
}

// ---- rounding, repmat, reshape --------------------------------------------

TEST(RoundHalfAway, TiesGoAwayFromZero) {
    // Adding 0.5 and taking the floor fails on two of these. 0.49999999999999994 + 0.5 rounds up
    // to 1, which would give 1 instead of 0; 4503599627370497 + 0.5 rounds to the next even
    // number, which would change a value that is already whole.
    const struct {
        double in, out;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.5, 1},
        {-0.5, -1},
        {1.4999999999999998, 1},
        {-1.5, -2},
        {2.4, 2},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matrix::roundHalfAway(c.in), c.out) << c.in;
    // The matrix and array forms must follow the same rule as the scalar one, including just below
    // a half.
    MatrixXd m(1, 3);
    m << 2.5, -2.5, 0.49999999999999994;
    MatrixXd expected(1, 3);
    expected << 3, -3, 0;
    EXPECT_EQ(matrix::roundHalfAway(m), expected);
    EXPECT_EQ(matrix::roundHalfAway(m.array()).matrix(), expected);
}

TEST(Reshape, ColumnMajorOrderAndSizeCheck) {
    // Down the columns m reads 1 to 6, and the result is filled down its columns in the same
    // order, so 1, 2, 3 become the first column.
    MatrixXd m(2, 3);
    m << 1, 3, 5, //
        2, 4, 6;
    MatrixXd expected(3, 2);
    expected << 1, 4, //
        2, 5,         //
        3, 6;
    EXPECT_EQ(matrix::reshape(m, 3, 2), expected);
    EXPECT_EQ(matrix::reshape(m, 1, 6), (Eigen::RowVectorXd(6) << 1, 2, 3, 4, 5, 6).finished());
    // Row-major storage holds 1, 3, 2, 4 in memory. Copying the raw memory would give that order;
    // reshape has to go by the matrix's columns and give 1, 2, 3, 4.
    Eigen::Matrix<double, 2, 2, Eigen::RowMajor> rowMajor;
    rowMajor << 1, 3, 2, 4; // same matrix as [1 3; 2 4]
    EXPECT_EQ(matrix::reshape(rowMajor, 4, 1), vec({1, 2, 3, 4}));
    expectModuleError([&] { matrix::reshape(m, 4, 2); }, "2x3");
    // -2 * -3 is 6, the right number of entries, so comparing products is not enough and negative
    // sizes must be refused on their own.
    expectModuleError([&] { matrix::reshape(m, -2, -3); }, "reshape");
    // 2^32 x 2^32 wraps to 0 entries in 64 bits; an empty matrix must still refuse it.
    expectModuleError([] { matrix::reshape(MatrixXd(0, 0), Index(1) << 32, Index(1) << 32); },
                      "reshape");
    // 0x3 and 5x0 both hold no entries, so this is allowed, and the result must still report its 5
    // rows.
    EXPECT_EQ(matrix::reshape(MatrixXd(0, 3), 5, 0).rows(), 5);
}

TEST(Repmat, TilesAndEmptyCounts) {
    Eigen::RowVector2d r(1, 2);
    MatrixXd expected(2, 4);
    expected << 1, 2, 1, 2, //
        1, 2, 1, 2;
    EXPECT_EQ(matrix::repmat(r, 2, 2), expected);
    EXPECT_EQ(matrix::repmat(r, 0, 3).size(), 0);
    // A negative count acts like zero and gives an empty matrix instead of an error.
    EXPECT_EQ(matrix::repmat(r, -1, 3).size(), 0);
}

// ---- ndgrid and blkdiag ---------------------------------------------------

TEST(Ndgrid, TwoVectorsGiveTwoGrids) {
    // The first vector runs down the rows and the second along the columns: A(i, j) is first[i]
    // and B(i, j) is second[j]. Three and two entries therefore give 3x2 grids.
    const matrix::NdGrid g = matrix::ndgrid(vec({1, 2, 3}), vec({10, 20}));
    MatrixXd A(3, 2), B(3, 2);
    A << 1, 1, 2, 2, 3, 3;
    B << 10, 20, 10, 20, 10, 20;
    EXPECT_EQ(g.A, A);
    EXPECT_EQ(g.B, B);

    const matrix::NdGrid row = matrix::ndgrid(vec({5}), vec({1, 2, 3})); // p = 1: rows
    EXPECT_EQ(row.A, MatrixXd::Constant(1, 3, 5));
    EXPECT_EQ(row.B, (MatrixXd(1, 3) << 1, 2, 3).finished());

    const matrix::NdGrid col = matrix::ndgrid(vec({1, 2, 3}), vec({7})); // q = 1: columns
    EXPECT_EQ(col.A, (MatrixXd(3, 1) << 1, 2, 3).finished());
    EXPECT_EQ(col.B, MatrixXd::Constant(3, 1, 7));

    // With one argument the vector serves for both directions, as in ndgrid(v, v).
    const matrix::NdGrid same = matrix::ndgrid(vec({1, 2}));
    EXPECT_EQ(same.A, (MatrixXd(2, 2) << 1, 1, 2, 2).finished());
    EXPECT_EQ(same.B, (MatrixXd(2, 2) << 1, 2, 1, 2).finished());
}

TEST(Blkdiag, BlocksOnTheDiagonal) {
    MatrixXd M(2, 2);
    M << 1, 2, 3, 4;
    const MatrixXd s = MatrixXd::Constant(1, 1, 9);

    // A 0x0 block adds neither rows nor columns, which makes it a valid starting value for
    // building a matrix up in a loop.
    EXPECT_EQ(matrix::blkdiag(MatrixXd(0, 0), M), M);
    EXPECT_EQ(matrix::blkdiag(M, MatrixXd(0, 0)), M);

    const MatrixXd joined = matrix::blkdiag(M, s);
    MatrixXd expected(3, 3);
    expected << 1, 2, 0, //
        3, 4, 0,         //
        0, 0, 9;
    EXPECT_EQ(joined, expected);

    // Repeated appending, as a module builds its matrices block by block.
    MatrixXd acc(0, 0);
    // The accumulated matrix grows from 0x0 to 2x2, 3x3 and 5x5, and must equal the blocks joined
    // in the order given.
    for (const MatrixXd& b : {M, s, M})
        acc = matrix::blkdiag(acc, b);
    MatrixXd five(5, 5);
    five << 1, 2, 0, 0, 0, //
        3, 4, 0, 0, 0,     //
        0, 0, 9, 0, 0,     //
        0, 0, 0, 1, 2,     //
        0, 0, 0, 3, 4;
    EXPECT_EQ(acc, five);

    // An empty-rows block still moves the following block right.
    const MatrixXd shifted = matrix::blkdiag(s, MatrixXd(0, 2), s);
    // The 0x2 block adds no row but two columns, so the result is 1 + 0 + 1 rows by 1 + 2 + 1
    // columns and the second 9 lands at (1, 3).
    EXPECT_EQ(shifted, (MatrixXd(2, 4) << 9, 0, 0, 0, 0, 0, 0, 9).finished());

    // No blocks at all give an empty matrix, both as an empty argument list and as an empty
    // vector.
    EXPECT_EQ(matrix::blkdiag().size(), 0);
    EXPECT_EQ(matrix::blkdiag(std::vector<MatrixXd>{}).size(), 0);
    EXPECT_EQ(matrix::blkdiag(std::vector<MatrixXd>{M, s}), expected);
}

TEST(Blkdiag, ComplexWhenAnyBlockIsComplex) {
    // One complex block makes the whole result complex; the real 5s are converted and keep their
    // places in the top left.
    const MatrixXcd c = MatrixXcd::Constant(1, 1, Complex(0, 1));
    const MatrixXd r = MatrixXd::Constant(1, 2, 5);
    const MatrixXcd joined = matrix::blkdiag(r, c);
    MatrixXcd expected = MatrixXcd::Zero(2, 3);
    expected(0, 0) = expected(0, 1) = 5;
    expected(1, 2) = Complex(0, 1);
    EXPECT_EQ(joined, expected);
}

// ---- solve and inverse ----------------------------------------------------

TEST(Solve, HandSystemsAndResiduals) {
    // 2x + y = 3 and x + 3y = 5 give x = 0.8 and y = 1.4.
    MatrixXd A(2, 2);
    A << 2, 1, 1, 3;
    const MatrixXd x = matrix::solve(A, vec({3, 5}));
    EXPECT_NEAR(x(0), 0.8, 1e-15);
    EXPECT_NEAR(x(1), 1.4, 1e-15);

    // A zero leading entry needs the row exchange.
    MatrixXd P(2, 2);
    // Elimination without a row exchange would divide by the zero in the corner. With it the steps
    // use small whole numbers, so the result 1, 1 can be compared exactly.
    P << 0, 1, 1, 1;
    const MatrixXd y = matrix::solve(P, vec({1, 2}));
    EXPECT_EQ(y, vec({1, 1}));

    // Adding 10 to the diagonal shifts the eigenvalues away from zero, which keeps the system well
    // conditioned enough for the tight residual bounds.
    const MatrixXd R = randomMatrix(40, 40, 1) + 10 * MatrixXd::Identity(40, 40);
    const MatrixXd B = randomMatrix(40, 3, 2);
    EXPECT_LT((R * matrix::solve(R, B) - B).norm(), 1e-13 * B.norm());
    EXPECT_LT((R * matrix::inverse(R) - MatrixXd::Identity(40, 40)).norm(), 1e-13);

    const MatrixXcd C = R.cast<Complex>() + Complex(0, 1) * randomMatrix(40, 40, 3).cast<Complex>();
    const MatrixXcd D = B.cast<Complex>();
    EXPECT_LT((C * matrix::solve(C, D) - D).norm(), 1e-13 * D.norm());
    EXPECT_LT((C * matrix::inverse(C) - MatrixXcd::Identity(40, 40)).norm(), 1e-13);

    // An empty system is not an error, and the solution keeps the two columns of the right-hand
    // side.
    EXPECT_EQ(matrix::solve(MatrixXd(0, 0), MatrixXd(0, 2)).cols(), 2);
}

TEST(Solve, ShapeErrors) {
    expectModuleError([] { matrix::solve(MatrixXd::Ones(2, 3), MatrixXd::Ones(2, 1)); }, "square");
    // Here the matrix is square, so the error has to come from the right-hand side having 3 rows
    // instead of 2.
    expectModuleError([] { matrix::solve(MatrixXd::Identity(2, 2), MatrixXd::Ones(3, 1)); },
                      "solve");
    expectModuleError([] { matrix::inverse(MatrixXd::Ones(3, 2)); }, "square");
}

TEST(Inverse, SingularGivesNonFiniteWithoutError) {
    MatrixXd S(2, 2);
    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
    S << 1, 2, 2, 4;
    const MatrixXd cases[] = {S, MatrixXd::Zero(3, 3)};
    for (const MatrixXd& m : cases) {
        MatrixXd inv;
        // Singularity is reported through the entries, not by an exception, so a caller that cares
        // has to test allFinite().
        ASSERT_NO_THROW(inv = matrix::inverse(m));
        EXPECT_FALSE(inv.allFinite()) << inv;
    }
    MatrixXcd Sc = S.cast<Complex>();
    EXPECT_FALSE(matrix::inverse(Sc).allFinite());
}

// ---- eig ------------------------------------------------------------------

void expectDecomposition(const MatrixXd& A, const matrix::EigResult& r, double tol) {
    const Index n = A.rows();
    // ASSERT leaves this helper but not the test that called it, so the caller continues even
    // after a size mismatch.
    ASSERT_EQ(r.values.size(), n);
    ASSERT_EQ(r.vectors.rows(), n);
    ASSERT_EQ(r.vectors.cols(), n);
    const MatrixXcd AV = A.cast<Complex>() * r.vectors;
    // Multiplying by the diagonal on the right scales column k by eigenvalue k, so one comparison
    // of A * V with V * D tests every pair at once.
    const MatrixXcd VD = r.vectors * r.values.asDiagonal();
    EXPECT_LT((AV - VD).norm(), tol * std::max(1.0, A.norm()));
    for (Index k = 0; k < n; ++k) {
        // A zero column would satisfy the equation above for any eigenvalue; requiring unit length
        // rules that out.
        EXPECT_NEAR(r.vectors.col(k).norm(), 1.0, 1e-14) << k;
        if (k > 0) { // ascending by real part, then imaginary part
            const Complex a = r.values[k - 1], b = r.values[k];
            EXPECT_TRUE(a.real() < b.real() || (a.real() == b.real() && a.imag() <= b.imag()))
                << a << " before " << b;
        }
    }
}

TEST(Eig, KnownSpectraInOrder) {
    // Companion matrix of (x - 1)(x^2 + 1): eigenvalues 1, i, -i.
    MatrixXd companion(3, 3);
    // The polynomial multiplies out to x^3 - x^2 + x - 1, and the first row holds its lower
    // coefficients with their signs changed: 1, -1, 1.
    companion << 1, -1, 1, //
        1, 0, 0,           //
        0, 1, 0;
    MatrixXd triangular(3, 3);
    // The eigenvalues of a triangular matrix are its diagonal, here 3, 1, 2, so the result must be
    // reordered to 1, 2, 3.
    triangular << 3, 1, 0, //
        0, 1, 2,           //
        0, 0, 2;
    MatrixXd symmetric(2, 2);
    symmetric << 2, 1, 1, 2;
    const struct {
        const char* name;
        MatrixXd A;
        // Listed in the order eig must return: -i and i share the real part 0, so the imaginary
        // part decides and both come before 1.
        std::vector<Complex> values;
    } cases[] = {
        {"companion", companion, {Complex(0, -1), Complex(0, 1), Complex(1, 0)}},
        {"triangular", triangular, {1, 2, 3}},
        {"symmetric", symmetric, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const matrix::EigResult r = matrix::eig(c.A);
        expectDecomposition(c.A, r, 1e-14);
        for (size_t k = 0; k < c.values.size(); ++k)
            EXPECT_NEAR(std::abs(r.values[Index(k)] - c.values[k]), 0.0, 1e-14) << k;
    }
}

TEST(Eig, GeneralMatrixReconstructsAndRepeats) {
    const MatrixXd A = randomMatrix(12, 12, 11);
    const matrix::EigResult first = matrix::eig(A);
    expectDecomposition(A, first, 1e-13);
    // Makes sure that the random matrix really has complex eigenvalues; with a different seed or
    // size this precondition might no longer hold.
    EXPECT_GT(first.values.imag().cwiseAbs().maxCoeff(), 0.0) << "expected complex pairs";
    // Each vector's largest entry is real and positive.
    for (Index k = 0; k < 12; ++k) {
        // A unit eigenvector is fixed only up to a complex factor of modulus 1. Making its largest
        // entry real and positive picks one of these.
        Index big;
        first.vectors.col(k).cwiseAbs().maxCoeff(&big);
        EXPECT_NEAR(first.vectors(big, k).imag(), 0.0, 1e-15);
        EXPECT_GT(first.vectors(big, k).real(), 0.0);
    }
    const matrix::EigResult second = matrix::eig(A);
    // Compared without tolerance, since the same input must give exactly the same output.
    EXPECT_EQ(first.values, second.values);
    EXPECT_EQ(first.vectors, second.vectors);
}

TEST(Eig, SymmetricGivesRealAscendingOrthonormal) {
    const MatrixXd R = randomMatrix(10, 10, 5);
    // Floating-point addition gives the same sum in either order, so A is exactly symmetric, not
    // just up to rounding.
    const MatrixXd A = R + R.transpose();
    const matrix::EigResult r = matrix::eig(A);
    expectDecomposition(A, r, 1e-13);
    // A tolerance of 0 demands imaginary parts that are exactly zero; rounding residue would fail.
    EXPECT_TRUE(r.values.imag().isZero(0.0));
    EXPECT_TRUE(r.vectors.imag().isZero(0.0));
    const MatrixXd V = r.vectors.real();
    EXPECT_LT((V.transpose() * V - MatrixXd::Identity(10, 10)).norm(), 1e-13);
    // The trace is the sum of the eigenvalues.
    EXPECT_NEAR(r.values.real().sum(), A.trace(), 1e-12);
}

TEST(Eig, BadInputIsAnError) {
    expectModuleError([] { matrix::eig(MatrixXd::Ones(2, 3)); }, "square");
    MatrixXd m = MatrixXd::Identity(2, 2);
    m(0, 1) = nan;
    expectModuleError([&] { matrix::eig(m); }, "NaN");
    // An empty matrix is square and valid; it simply has no eigenvalues.
    EXPECT_EQ(matrix::eig(MatrixXd(0, 0)).values.size(), 0);
}

// ---- sqrtm ----------------------------------------------------------------

TEST(Sqrtm, HandValues) {
    // The sine and cosine of an eighth turn, about 0.7071.
    const double h = std::sqrt(0.5);
    MatrixXd rotation(2, 2); // a quarter turn: its principal root is the eighth turn
    rotation << 0, -1, 1, 0;
    MatrixXd triangular(2, 2);
    // The root has 1 and 2 on its diagonal, and its corner x must satisfy 1 * x + x * 2 = 2, so x
    // = 2/3.
    triangular << 1, 2, 0, 4;
    MatrixXd negative(2, 2);
    // -4 has the roots 2i and -2i; the one with the positive imaginary part is expected, so a real
    // matrix can have a complex root.
    negative << -4, 0, 0, 9;
    const struct {
        const char* name;
        MatrixXd A;
        MatrixXcd root;
    } cases[] = {
        {"quarter turn", rotation, (MatrixXcd(2, 2) << h, -h, h, h).finished()},
        {"triangular", triangular, (MatrixXcd(2, 2) << 1, 2.0 / 3, 0, 2).finished()},
        {"negative eigenvalue", negative, (MatrixXcd(2, 2) << Complex(0, 2), 0, 0, 3).finished()},
        {"zero", MatrixXd::Zero(2, 2), MatrixXcd::Zero(2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixXcd X = matrix::sqrtm(c.A);
        EXPECT_LT((X - c.root).norm(), 1e-15 * 4) << X;
    }
    EXPECT_LT(std::abs(matrix::sqrtm(MatrixXcd::Constant(1, 1, -1.0))(0, 0) - Complex(0, 1)),
              1e-16);

    // A nilpotent matrix has no square root: non-finite entries, no error.
    MatrixXd nilpotent(2, 2);
    nilpotent << 0, 1, 0, 0;
    MatrixXcd X;
    ASSERT_NO_THROW(X = matrix::sqrtm(nilpotent));
    EXPECT_FALSE(X.allFinite());
}

TEST(Sqrtm, SquaresBackToTheMatrix) {
    const MatrixXd R = randomMatrix(8, 8, 21);
    // R * R^T has no negative eigenvalues, so after adding the identity they are at least 1 and
    // the root is real.
    const MatrixXd spd = R * R.transpose() + MatrixXd::Identity(8, 8);
    const MatrixXd shifted = R + 3 * MatrixXd::Identity(8, 8); // eigenvalues right of 0
    const MatrixXd general = randomMatrix(8, 8, 22);           // some negative eigenvalues
    const struct {
        const char* name;
        MatrixXd A;
        // Demands an exactly real root when true; when false the imaginary part is simply not
        // checked.
        bool real;
    } cases[] = {
        {"symmetric positive definite", spd, true},
        {"shifted", shifted, true},
        {"general", general, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixXcd X = matrix::sqrtm(c.A);
        // -X squares back to the same matrix, so this residual alone does not show that X is the
        // principal root; the eigenvalue check below does.
        EXPECT_LT((X * X - c.A.cast<Complex>()).norm(), 1e-12 * c.A.norm());
        if (c.real) {
            EXPECT_TRUE(X.imag().isZero(0.0)) << "a real root must come back exactly real";
        }
        // Principal: every eigenvalue of the root in the right half plane.
        const Eigen::VectorXcd lambda = Eigen::ComplexEigenSolver<MatrixXcd>(X).eigenvalues();
        EXPECT_GT(lambda.real().minCoeff(), 0.0);
    }
    // A matrix with complex entries takes the same squaring test, without the check on its
    // eigenvalues.
    const MatrixXcd C = randomMatrix(6, 6, 31).cast<Complex>() +
                        Complex(0, 1) * randomMatrix(6, 6, 32).cast<Complex>();
    const MatrixXcd Y = matrix::sqrtm(C);
    EXPECT_LT((Y * Y - C).norm(), 1e-12 * C.norm());
}

TEST(Sqrtm, BadInputIsAnError) {
    expectModuleError([] { matrix::sqrtm(MatrixXd::Ones(3, 2)); }, "square");
    expectModuleError([] { matrix::sqrtm(MatrixXd::Constant(2, 2, inf)); }, "Inf");
}

// ---- ellipke --------------------------------------------------------------

TEST(Ellipke, TextbookValues) {
    const double halfPi = std::numbers::pi / 2;
    const struct {
        // The argument is the parameter m, the square of the modulus, so that K(0.5) is 1.854...;
        // a caller holding the modulus k must pass k * k.
        double m, K, E;
    } cases[] = {
        {0, halfPi, halfPi},
        {0.1, 1.6124413487202192, 1.5307576368977633},
        {0.5, 1.8540746773013719, 1.3506438810476755},
        {0.9, 2.5780921133481733, 1.1047747327040733},
        {0.99, 3.6956373629898747, 1.015993545025224},
        {1, inf, 1},
    };
    for (const auto& c : cases) {
        const matrix::EllipticKE r = matrix::ellipke(c.m);
        // Infinity minus infinity is NaN, so a tolerance is no use for K at m = 1 and equality is
        // used instead.
        if (std::isinf(c.K))
            EXPECT_EQ(r.K, c.K);
        else
            EXPECT_NEAR(r.K, c.K, 4e-16 * c.K) << "m = " << c.m;
        EXPECT_NEAR(r.E, c.E, 4e-16 * c.E) << "m = " << c.m;
    }
}

TEST(Ellipke, LegendreRelation) {
    // E(m)K(1-m) + E(1-m)K(m) - K(m)K(1-m) = pi/2 for 0 < m < 1.
    for (double m : {1e-12, 1e-6, 0.01, 0.25, 0.3, 0.5, 0.77, 0.999}) {
        // The relation ties K and E at m and 1 - m together, so it tests values for which no table
        // is at hand. At m = 0.5 it becomes 2 * E * K - K^2, or 5.00839 - 3.43759 = 1.57080.
        const matrix::EllipticKE a = matrix::ellipke(m);
        const matrix::EllipticKE b = matrix::ellipke(1 - m);
        EXPECT_NEAR(a.E * b.K + b.E * a.K - a.K * b.K, std::numbers::pi / 2, 1e-14) << m;
    }
}

TEST(Ellipke, ArraysAndDomain) {
    Eigen::ArrayXXd m(1, 3);
    m << 0.5, 1, nan;
    // NaN entries pass through as NaN in both results, whereas numbers outside the range raise an
    // error.
    const matrix::EllipticKEArrays r = matrix::ellipke(m);
    EXPECT_NEAR(r.K(0, 0), 1.8540746773013719, 1e-15);
    EXPECT_EQ(r.K(0, 1), inf);
    EXPECT_EQ(r.E(0, 1), 1);
    EXPECT_TRUE(std::isnan(r.K(0, 2)) && std::isnan(r.E(0, 2)));

    // The limits have no slack: -1e-300 and 1.0000000000000002, the next double above 1, are
    // refused, while 0 and 1 themselves are valid.
    for (double bad : {-1e-300, -0.5, 1.0000000000000002, inf})
        expectModuleError([&] { matrix::ellipke(bad); }, "[0, 1]");
    Eigen::ArrayXXd withBad(2, 1);
    // One entry out of range is enough to refuse the whole array, even though 0.5 is valid.
    withBad << 0.5, 2;
    expectModuleError([&] { matrix::ellipke(withBad); }, "ellipke");
}

} // namespace
