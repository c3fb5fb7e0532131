#include "core/dsp/Signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {

using Complex = std::complex<double>;
using Eigen::Index;
using Eigen::MatrixXcd;
using Eigen::MatrixXd;

MatrixXd randomMatrix(Index rows, Index cols, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    return MatrixXd::NullaryExpr(rows, cols, [&] { return dist(gen); });
}

// sum_n y[n]·exp(-2πi·k·n/N)·tmax/N for k = 0 … kept − 1, in long double.
Eigen::VectorXcd directSpectrum(const Eigen::VectorXd& y, double tmax, Index kept) {
    const Index n = y.size();
    Eigen::VectorXcd out(kept);
    for (Index k = 0; k < kept; ++k) {
        std::complex<long double> s = 0;
        for (Index j = 0; j < n; ++j) {
            const long double angle =
                -2 * std::numbers::pi_v<long double> * ((k * j) % n) / (long double)n;
            s += (long double)y[j] * std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        out[k] = Complex(double(s.real()), double(s.imag())) * (tmax / double(n));
    }
    return out;
}

TEST(Ffft, IsTheDirectDftSumScaledByTmaxOverN) {
    const double tmax = 3e-6;
    // N, kept rows: N/2 + 1 for even N, (N + 1)/2 for odd N; one signal per column.
    const struct {
        Index n, kept;
    } cases[] = {{2, 2}, {3, 2}, {7, 4}, {8, 5}, {9, 5}, {64, 33}, {101, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE("N = " + std::to_string(c.n));
        const MatrixXd y = randomMatrix(c.n, 3, unsigned(c.n));
        const MatrixXcd got = dsp::ffft(y, tmax);
        ASSERT_EQ(got.rows(), c.kept);
        ASSERT_EQ(got.cols(), 3);
        for (Index col = 0; col < 3; ++col) {
            const Eigen::VectorXcd want = directSpectrum(y.col(col), tmax, c.kept);
            EXPECT_LT((got.col(col) - want).norm(), 1e-14 * tmax * std::sqrt(double(c.n)));
        }
    }
}

TEST(Ffft, ConstantGivesOnlyTheDcTerm) {
    const double c = 2.5, tmax = 4e-3;
    const MatrixXcd y = dsp::ffft(MatrixXd::Constant(8, 1, c), tmax);
    ASSERT_EQ(y.rows(), 5);
    EXPECT_NEAR(y(0).real(), c * tmax, 1e-18);
    EXPECT_EQ(y(0).imag(), 0.0);
    for (Index k = 1; k < 5; ++k)
        EXPECT_LT(std::abs(y(k)), 1e-18) << k;
}

TEST(Ffft, KeepsTheOrientationOfItsInput) {
    const MatrixXd row = randomMatrix(1, 7, 1);
    const MatrixXcd fromRow = dsp::ffft(row, 1.0);
    ASSERT_EQ(fromRow.rows(), 1);
    ASSERT_EQ(fromRow.cols(), 4);
    const MatrixXcd fromColumn = dsp::ffft(row.transpose(), 1.0);
    ASSERT_EQ(fromColumn.rows(), 4);
    ASSERT_EQ(fromColumn.cols(), 1);
    EXPECT_LT((fromRow.transpose() - fromColumn).norm(), 1e-15);
}

TEST(Fifft, InvertsFfftForEvenLengths) {
    const double tmax = 1e-3;
    for (Index n : {2, 4, 8, 10, 96, 1000}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        const MatrixXd column = randomMatrix(n, 1, unsigned(n));
        const MatrixXd back = dsp::fifft(dsp::ffft(column, tmax), tmax);
        ASSERT_EQ(back.rows(), n);
        ASSERT_EQ(back.cols(), 1);
        EXPECT_LT((back - column).cwiseAbs().maxCoeff(), 1e-13);

        const MatrixXd row = column.transpose();
        const MatrixXd rowBack = dsp::fifft(dsp::ffft(row, tmax), tmax);
        ASSERT_EQ(rowBack.rows(), 1);
        EXPECT_LT((rowBack - row).cwiseAbs().maxCoeff(), 1e-13);
    }
    const MatrixXd several = randomMatrix(16, 4, 7); // one signal per column
    EXPECT_LT((dsp::fifft(dsp::ffft(several, tmax), tmax) - several).cwiseAbs().maxCoeff(), 1e-13);
}

TEST(Fifft, OneSidedLineGivesItsCosine) {
    // A value A at bin m of K = 9 values over tmax is the time signal
    // 2·A·cos(2π·m·n/L)/tmax, L = 16 samples (the forward scaling's inverse).
    const double tmax = 0.5, a = 0.75;
    MatrixXcd spectrum = MatrixXcd::Zero(9, 1);
    spectrum(3) = a;
    const MatrixXd y = dsp::fifft(spectrum, tmax);
    ASSERT_EQ(y.rows(), 16);
    for (Index n = 0; n < 16; ++n)
        EXPECT_NEAR(y(n), 2 * a * std::cos(2 * std::numbers::pi * 3 * double(n) / 16) / tmax, 1e-14)
            << n;
}

TEST(Fifft, ShapesOfMatrixInput) {
    const struct {
        Index rows, cols, outRows, outCols;
    } cases[] = {
        {3, 200, 3, 398},                 // short and wide: one spectrum per row
        {200, 3, 398, 3},                 // one spectrum per column
        {12, 200, 22, 200},               // ten rows or more: columns
        {9, 100, 16, 100},                // not more than 100 columns: columns
        {1, 5, 1, 8},                     // a row is one spectrum
        {5, 1, 8, 1},       {1, 2, 1, 2}, // K = 2 gives 2 samples
        {1, 1, 1, 1},                     // K = 1 gives one sample
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        const MatrixXcd spectrum = randomMatrix(c.rows, c.cols, 3).cast<Complex>();
        const MatrixXd y = dsp::fifft(spectrum, 1.0);
        EXPECT_EQ(y.rows(), c.outRows);
        EXPECT_EQ(y.cols(), c.outCols);
    }
    // The short, wide matrix is the same as its rows transformed one by one.
    const MatrixXcd wide = randomMatrix(3, 200, 5).cast<Complex>();
    const MatrixXd y = dsp::fifft(wide, 2.0);
    for (Index r = 0; r < 3; ++r)
        EXPECT_LT((y.row(r) - dsp::fifft(wide.row(r), 2.0)).norm(), 1e-12) << r;
}

TEST(Fifft, SingleValueGivesZeroAndTwoValuesTwoSamples) {
    EXPECT_EQ(dsp::fifft(MatrixXcd::Constant(1, 1, Complex(3.0, 1.0)), 1.0)(0), 0.0);
    // K = 2: the IDFT of [Y0, Y1] times 2/tmax is (Y0 + Y1)/tmax, (Y0 − Y1)/tmax.
    MatrixXcd two(2, 1);
    two << 3.0, Complex(1.0, 5.0); // the imaginary part of the last value is dropped
    const MatrixXd y = dsp::fifft(two, 0.5);
    ASSERT_EQ(y.size(), 2);
    EXPECT_NEAR(y(0), 8.0, 1e-14);
    EXPECT_NEAR(y(1), 4.0, 1e-14);
}

TEST(Fifft, IgnoresTheImaginaryPartOfTheLastValue) {
    MatrixXcd spectrum = randomMatrix(6, 1, 11).cast<Complex>();
    spectrum(2) = Complex(0.3, -0.7);
    MatrixXcd withImaginary = spectrum;
    withImaginary(5) = Complex(spectrum(5).real(), 4.0);
    const MatrixXd y = dsp::fifft(spectrum, 1.0);
    EXPECT_LT((dsp::fifft(withImaginary, 1.0) - y).norm(), 1e-14);
    EXPECT_LT((dsp::fifft(withImaginary.transpose(), 1.0) - y.transpose()).norm(), 1e-14);
}

} // namespace
