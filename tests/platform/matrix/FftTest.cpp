/*
 * Checks the forward and inverse transforms against results obtained in other ways: the defining
 * sum in long double, signals whose transform is known in closed form, and identities such as the
 * round trip and the conservation of energy. The forward transform uses a negative exponent and no
 * scaling; the inverse uses a positive one and divides by N. Random signals come from fixed seeds,
 * so a failure repeats. The direct sum costs N² steps, which is why the large lengths rely on the
 * other checks.
 */
#include "platform/matrix/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {

using Complex = std::complex<double>;
using Eigen::Index;
using Eigen::VectorXcd;
using Eigen::VectorXd;

// The two draws for one element may be evaluated in either order, so compilers can disagree on
// which is the real part. The tests compare against results computed from the same x and do not
// depend on it.
VectorXcd randomSignal(Index n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    VectorXcd x(n);
    for (Index i = 0; i < n; ++i)
        x[i] = Complex(dist(gen), dist(gen));
    return x;
}

// exp(sign·2πi·m/n) in long double from the exact index m mod n.
std::complex<long double> root(long long m, long long n, int sign) {
    // Reducing m first keeps the angle below one turn, where no accuracy is lost to large
    // products; adding n covers a negative m. For k = j = 6 and n = 7, m = 36 becomes 1.
    const long double angle = 2 * std::numbers::pi_v<long double> * ((m % n + n) % n) / n;
    return {std::cos(angle), sign * std::sin(angle)};
}

// The defining O(N²) sums, accumulated in long double.
VectorXcd directSum(const VectorXcd& x, int sign, double scale) {
    const Index n = x.size();
    VectorXcd out(n);
    for (Index k = 0; k < n; ++k) {
        std::complex<long double> s = 0;
        for (Index j = 0; j < n; ++j)
            s += std::complex<long double>(x[j]) * root(k * j, n, sign);
        // The scale is applied once to the finished sum: 1 for the forward transform, 1/n for the
        // inverse.
        out[k] = Complex(double(s.real()) * scale, double(s.imag()) * scale);
    }
    return out;
}

double relativeError(const VectorXcd& got, const VectorXcd& want) {
    // The lower bound keeps a zero reference from causing a division by zero.
    return (got - want).norm() / std::max(want.norm(), 1e-300);
}

TEST(Fft, MatchesTheDirectSum) {
    for (Index n : {1, 2, 3, 5, 7, 8, 12, 16, 100, 127}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        const VectorXcd x = randomSignal(n, unsigned(n));
        EXPECT_LT(relativeError(matrix::fft(x), directSum(x, -1, 1.0)), 1e-14);
        EXPECT_LT(relativeError(matrix::ifft(x), directSum(x, +1, 1.0 / double(n))), 1e-14);

        // Real input is checked on its own as well; its reference is the same signal with zero
        // imaginary parts.
        const VectorXd real = x.real();
        const VectorXcd realAsComplex = real.cast<Complex>();
        EXPECT_LT(relativeError(matrix::fft(real), directSum(realAsComplex, -1, 1.0)), 1e-14);
        EXPECT_LT(relativeError(matrix::ifft(real), directSum(realAsComplex, +1, 1.0 / double(n))),
                  1e-14);
    }
}

TEST(Fft, RoundTripRestoresTheSignal) {
    // Powers of two, a composite and primes (the chirp-z path), up to a large prime.
    for (Index n : {1, 2, 1000, 1024, 10007, 65537}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        const VectorXcd x = randomSignal(n, 100 + unsigned(n));
        // Both orders are tried, but scale errors that cancel between the two directions would
        // pass here; the direct sum is what fixes each scale.
        EXPECT_LT(relativeError(matrix::ifft(matrix::fft(x)), x), 1e-12);
        EXPECT_LT(relativeError(matrix::fft(matrix::ifft(x)), x), 1e-12);
    }
}

TEST(Fft, ParsevalHolds) {
    for (Index n : {1000, 1024, 10007}) {
        const VectorXcd x = randomSignal(n, 200 + unsigned(n));
        const double energy = x.squaredNorm();
        // The forward transform is unscaled, so the squared norm of the spectrum is N times that
        // of the signal.
        const double spectral = matrix::fft(x).squaredNorm() / double(n);
        EXPECT_NEAR(spectral, energy, 1e-12 * energy) << "N = " << n;
    }
}

TEST(Fft, ShiftedImpulseAtLargeIndices) {
    // δ[n - s] transforms to exp(-2πi·k·s/N); at a large prime N every chirp
    // angle k² mod 2N is exercised, so inexact twiddles would show here.
    for (Index n : {4096, 65537}) {
        // The division rounds down: the impulse sits at 1755 for N = 4096 and at 28087 for N =
        // 65537.
        const long long s = n * 3 / 7;
        VectorXcd x = VectorXcd::Zero(n);
        x[s] = 1;
        const VectorXcd X = matrix::fft(x);
        double worst = 0;
        for (Index k = 0; k < n; ++k) {
            const std::complex<long double> w = root(k * s, n, -1);
            worst = std::max(worst, std::abs(X[k] - Complex(double(w.real()), double(w.imag()))));
        }
        EXPECT_LT(worst, 1e-12) << "N = " << n;
    }
}

TEST(Fft, CosineGivesTwoSpikesOfHalfN) {
    for (Index n : {64, 999, 1000}) {
        // The cosine is half the sum of two exponentials, of frequency 7 and -7, and the latter
        // lands in bin n - 7. For n = 999 that gives 499.5 in bins 7 and 992. f0 must stay between
        // 0 and n/2, or the two spikes would fall together.
        const Index f0 = 7;
        VectorXd x(n);
        for (Index j = 0; j < n; ++j)
            x[j] = std::cos(2 * std::numbers::pi * double(f0 * j) / double(n));
        const VectorXcd X = matrix::fft(x);
        for (Index k = 0; k < n; ++k) {
            const double expected = (k == f0 || k == n - f0) ? double(n) / 2 : 0.0;
            EXPECT_NEAR(X[k].real(), expected, 1e-11) << "N = " << n << ", k = " << k;
            EXPECT_NEAR(X[k].imag(), 0.0, 1e-11) << "N = " << n << ", k = " << k;
        }
    }
}

TEST(Fft, MatrixIsTransformedColumnByColumn) {
    Eigen::MatrixXcd m(5, 3);
    for (Index c = 0; c < 3; ++c)
        m.col(c) = randomSignal(5, 300 + unsigned(c));
    const Eigen::MatrixXcd F = matrix::fft(m);
    const Eigen::MatrixXcd I = matrix::ifft(m);
    ASSERT_EQ(F.rows(), 5);
    ASSERT_EQ(F.cols(), 3);
    for (Index c = 0; c < 3; ++c) {
        EXPECT_LT(relativeError(F.col(c), directSum(m.col(c), -1, 1.0)), 1e-14) << c;
        // The factor 0.2 is 1/5: the inverse divides by the number of rows, the length of one
        // column, and not by the number of elements.
        EXPECT_LT(relativeError(I.col(c), directSum(m.col(c), +1, 0.2)), 1e-14) << c;
    }
    const Eigen::MatrixXd real = m.real();
    const Eigen::MatrixXcd Fr = matrix::fft(real);
    EXPECT_LT(relativeError(Fr.col(1), directSum(real.col(1).cast<Complex>(), -1, 1.0)), 1e-14);

    // A single row is five transforms of length 1, each the identity.
    const Eigen::MatrixXcd row = m.row(0);
    EXPECT_EQ(matrix::fft(row), row);
}

TEST(Fft, EmptyInputGivesEmptyOutput) {
    EXPECT_EQ(matrix::fft(VectorXcd(0)).size(), 0);
    EXPECT_EQ(matrix::ifft(VectorXd(0)).size(), 0);
    // An empty matrix keeps its shape: no rows, but still four columns.
    const Eigen::MatrixXcd empty(0, 4);
    EXPECT_EQ(matrix::fft(empty).cols(), 4);
    EXPECT_EQ(matrix::ifft(empty).rows(), 0);
}

} // namespace
