#pragma once
// Discrete Fourier transform of any length in O(N log N).
//
//   fft:  X[k] = sum_{n=0}^{N-1} x[n] · exp(-2πi·k·n/N)          (no scaling)
//   ifft: x[n] = (1/N) · sum_{k=0}^{N-1} X[k] · exp(+2πi·k·n/N)
//
// Powers of two use radix 2; every other length uses the chirp-z (Bluestein)
// form on a power-of-two convolution. Twiddle factors come from sin/cos of the
// exact angle, never from repeated multiplication, so the error grows with
// log N only. Plans of recently used lengths are kept per thread, so repeated
// transforms of one length are cheap.
//
// Transforms run down the columns: a column vector is one signal (the result
// is a VectorXcd), a matrix one signal per column (a MatrixXcd of the same
// size; a 1 × n matrix is n signals of length 1). A compile-time row vector
// is refused: transpose it. Real or complex input; an empty input gives an
// empty result.
#include <Eigen/Dense>

#include <complex>
#include <type_traits>

namespace matrix {

namespace detail {
// In place, every column.
void fftColumns(Eigen::Ref<Eigen::MatrixXcd> x);
void ifftColumns(Eigen::Ref<Eigen::MatrixXcd> x);

template <typename Derived> auto complexCopy(const Eigen::MatrixBase<Derived>& x) {
    static_assert(Derived::RowsAtCompileTime != 1 || Derived::ColsAtCompileTime == 1,
                  "transforms run down the columns: transpose a row vector first");
    using Result =
        std::conditional_t<Derived::ColsAtCompileTime == 1, Eigen::VectorXcd, Eigen::MatrixXcd>;
    return Result(x.template cast<std::complex<double>>());
}
} // namespace detail

template <typename Derived> auto fft(const Eigen::MatrixBase<Derived>& x) {
    auto y = detail::complexCopy(x);
    detail::fftColumns(y);
    return y;
}

template <typename Derived> auto ifft(const Eigen::MatrixBase<Derived>& x) {
    auto y = detail::complexCopy(x);
    detail::ifftColumns(y);
    return y;
}

} // namespace matrix
