#pragma once
// Numerics shared by the numerical modules: spacing, sorting, searching,
// interpolation, dense linear algebra, elliptic integrals and array building.
//
// Conventions for every function here:
// - Storage and linear positions are column-major, as Eigen's default.
// - Every position and permutation returned is 0-BASED (Eigen's indexing).
//   A module that needs the run time's 1-based positions adds 1 itself.
// - Bad input throws matrix::ModuleError whose text names the function and
//   the fault; nothing is clamped or guessed silently.
#include "platform/matrix/Module.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <complex>
#include <type_traits>
#include <vector>

namespace matrix {

using Complex = std::complex<double>;
// Positions into an Eigen object (0-based).
using IndexVector = Eigen::Matrix<Eigen::Index, Eigen::Dynamic, 1>;

// ---- Spacing ------------------------------------------------------------

// floor(n) equally spaced points from a to b as a column. The first point is
// exactly a and the last exactly b. floor(n) < 1 gives an empty vector,
// floor(n) == 1 gives the single point b. A NaN or infinite n throws.
Eigen::VectorXd linspace(double a, double b, double n);

// floor(n) points 10^x for x = linspace(a, b, n); the ends are exactly 10^a and
// 10^b (pow of 10), floor(n) == 1 gives 10^b.
Eigen::VectorXd logspace(double a, double b, double n);

// ---- Sorting and searching ----------------------------------------------

struct SortResult {
    Eigen::VectorXd values; // ascending, NaNs last
    IndexVector order;      // values[k] == x[order[k]], 0-based
};

// Stable ascending sort: equal values (also +0 and -0) keep their order of
// appearance; NaNs go last, in their order of appearance.
SortResult sort(const Eigen::VectorXd& x);

// 0-based column-major positions of the entries that are not zero (NaN counts
// as not zero; for bool arrays, the true entries).
template <typename Derived> IndexVector find(const Eigen::DenseBase<Derived>& x) {
    using Scalar = typename Derived::Scalar;
    const auto& m = x.derived();
    std::vector<Eigen::Index> hits;
    for (Eigen::Index c = 0; c < m.cols(); ++c)
        for (Eigen::Index r = 0; r < m.rows(); ++r)
            if (m.coeff(r, c) != Scalar(0))
                hits.push_back(c * m.rows() + r);
    return Eigen::Map<const IndexVector>(hits.data(), Eigen::Index(hits.size()));
}

// ---- Interpolation ------------------------------------------------------

namespace detail {
Eigen::VectorXd interp1(const Eigen::VectorXd& x, const Eigen::VectorXd& y,
                        const Eigen::VectorXd& xi);
Eigen::MatrixXd interp1(const Eigen::VectorXd& x, const Eigen::MatrixXd& y,
                        const Eigen::VectorXd& xi);
Eigen::MatrixXcd interp1(const Eigen::VectorXd& x, const Eigen::MatrixXcd& y,
                         const Eigen::VectorXd& xi);
Eigen::VectorXd asVector(const char* function, const char* name, const Eigen::MatrixXd& v);

template <typename Derived>
using PlainMatrix = Eigen::Matrix<typename Derived::Scalar, Eigen::Dynamic, Eigen::Dynamic>;

template <typename Derived>
constexpr bool isComplex = Eigen::NumTraits<typename Derived::Scalar>::IsComplex;
} // namespace detail

// Linear interpolation of the samples y(x) at the points xi (real or complex
// y). x must hold at least two finite, strictly increasing or strictly
// decreasing values; x and xi are vectors of either orientation. y has one row
// per x: a column vector gives a column vector (one entry per xi), a matrix is
// interpolated column by column (one row per xi). Points outside
// [min x, max x] and NaN points give NaN.
template <typename X, typename Y, typename XI>
auto interp1(const Eigen::MatrixBase<X>& x, const Eigen::MatrixBase<Y>& y,
             const Eigen::MatrixBase<XI>& xi) {
    const Eigen::VectorXd xs = detail::asVector("interp1", "sample points", x);
    const Eigen::VectorXd xis = detail::asVector("interp1", "query points", xi);
    if constexpr (detail::isComplex<Y>)
        return detail::interp1(xs, Eigen::MatrixXcd(y), xis);
    else if constexpr (Y::ColsAtCompileTime == 1)
        return detail::interp1(xs, Eigen::VectorXd(y), xis);
    else
        return detail::interp1(xs, Eigen::MatrixXd(y), xis);
}

// ---- Dense linear algebra -----------------------------------------------

namespace detail {
Eigen::MatrixXd solve(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B);
Eigen::MatrixXcd solve(const Eigen::MatrixXcd& A, const Eigen::MatrixXcd& B);
Eigen::MatrixXd inverse(const Eigen::MatrixXd& A);
Eigen::MatrixXcd inverse(const Eigen::MatrixXcd& A);
Eigen::MatrixXcd sqrtm(const Eigen::MatrixXd& A);
Eigen::MatrixXcd sqrtm(const Eigen::MatrixXcd& A);
} // namespace detail

// A \ B for a square A by LU with partial pivoting; complex when A or B is.
// A must be square with as many rows as B, otherwise throws. A singular A
// gives non-finite entries and no error (the caller checks when it matters).
template <typename DA, typename DB>
auto solve(const Eigen::MatrixBase<DA>& A, const Eigen::MatrixBase<DB>& B) {
    using Scalar =
        std::conditional_t<detail::isComplex<DA> || detail::isComplex<DB>, Complex, double>;
    using Matrix = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
    return detail::solve(Matrix(A.template cast<Scalar>()), Matrix(B.template cast<Scalar>()));
}

// Inverse of a square matrix by LU with partial pivoting. A singular matrix
// gives non-finite entries and no error; a non-square one throws.
template <typename Derived> auto inverse(const Eigen::MatrixBase<Derived>& A) {
    return detail::inverse(detail::PlainMatrix<Derived>(A));
}

struct EigResult {
    Eigen::VectorXcd values;  // eigenvalues, in the order below
    Eigen::MatrixXcd vectors; // column k is a right eigenvector of values[k]
};

// Eigen-decomposition A·V = V·diag(values) of a real square matrix.
// Order: ascending by real part, then by imaginary part (a conjugate pair
// gives the value with negative imaginary part first); equal values keep the
// solver's order, so repeated calls on the same matrix give the same result.
// Each vector has unit 2-norm and is turned so that its first entry of
// largest magnitude is real and positive.
// An exactly symmetric A gives real values (zero imaginary parts) in ascending
// order and real orthonormal vectors. Non-square or non-finite A throws.
EigResult eig(const Eigen::MatrixXd& A);

// Principal square root X (X·X = A, eigenvalues of X in the right half plane,
// +i·sqrt(|λ|) for a negative real eigenvalue λ), through the complex Schur
// form. For a real A without negative real eigenvalues the root is real and
// the result's imaginary parts are exactly zero. A singular A may have no
// square root: the result then holds non-finite entries. Non-square or
// non-finite A throws.
template <typename Derived> Eigen::MatrixXcd sqrtm(const Eigen::MatrixBase<Derived>& A) {
    return detail::sqrtm(detail::PlainMatrix<Derived>(A));
}

// ---- Special functions --------------------------------------------------

struct EllipticKE {
    double K; // first kind
    double E; // second kind
};

// Complete elliptic integrals K(m) and E(m) of the parameter m (the square of
// the modulus) by the arithmetic-geometric mean. K(1) = +Inf, E(1) = 1. A NaN
// m gives NaN for both; m outside [0, 1] throws.
EllipticKE ellipke(double m);

struct EllipticKEArrays {
    Eigen::ArrayXXd K;
    Eigen::ArrayXXd E;
};
// Element-wise form; any element outside [0, 1] throws.
EllipticKEArrays ellipke(const Eigen::ArrayXXd& m);

// ---- Rounding -----------------------------------------------------------

// Round half away from zero: 2.5 -> 3, -2.5 -> -3, -0.5 -> -1.
inline double roundHalfAway(double v) {
    return std::round(v);
}

template <typename Derived>
typename Derived::PlainObject roundHalfAway(const Eigen::DenseBase<Derived>& x) {
    return x.derived().unaryExpr([](double v) { return std::round(v); });
}

// ---- Array building -----------------------------------------------------

// m × n tiling of A. A negative count counts as 0 (an empty result).
template <typename Derived>
Eigen::Matrix<typename Derived::Scalar, Eigen::Dynamic, Eigen::Dynamic>
repmat(const Eigen::DenseBase<Derived>& A, Eigen::Index m, Eigen::Index n) {
    return A.derived().matrix().replicate(std::max<Eigen::Index>(m, 0),
                                          std::max<Eigen::Index>(n, 0));
}

namespace detail {
[[noreturn]] void throwReshapeMismatch(Eigen::Index rows, Eigen::Index cols, Eigen::Index newRows,
                                       Eigen::Index newCols);
}

// The entries of A, taken column by column, laid out as rows × cols (column by
// column). Throws unless rows·cols equals the number of entries of A.
template <typename Derived>
Eigen::Matrix<typename Derived::Scalar, Eigen::Dynamic, Eigen::Dynamic>
reshape(const Eigen::DenseBase<Derived>& A, Eigen::Index rows, Eigen::Index cols) {
    using Result = Eigen::Matrix<typename Derived::Scalar, Eigen::Dynamic, Eigen::Dynamic>;
    // Division rather than rows·cols, which could overflow.
    const Eigen::Index size = A.size();
    const bool fits =
        rows >= 0 && cols >= 0 && (cols == 0 ? size == 0 : size % cols == 0 && size / cols == rows);
    if (!fits)
        detail::throwReshapeMismatch(A.rows(), A.cols(), rows, cols);
    const Result plain = A.derived(); // column-major copy whatever A's layout
    return Eigen::Map<const Result>(plain.data(), rows, cols);
}

struct NdGrid {
    Eigen::MatrixXd A; // A(i, j) = a[i]
    Eigen::MatrixXd B; // B(i, j) = b[j]
};

// Two-input grid: for a of length p and b of length q, two p × q matrices
// A(i, j) = a[i] and B(i, j) = b[j]. p = 1 gives rows, q = 1 gives columns.
NdGrid ndgrid(const Eigen::VectorXd& a, const Eigen::VectorXd& b);
// One input serves for both dimensions: ndgrid(a, a).
NdGrid ndgrid(const Eigen::VectorXd& a);

// The blocks along the diagonal in the given order, zeros elsewhere; an empty
// block (0 rows or 0 columns) still shifts the following ones by its other
// size. No block gives the empty 0 × 0 matrix.
Eigen::MatrixXd blkdiag(const std::vector<Eigen::MatrixXd>& blocks);
Eigen::MatrixXcd blkdiag(const std::vector<Eigen::MatrixXcd>& blocks);

// blkdiag(A, B, ...) of any Eigen matrices; complex when any block is complex.
template <typename... Blocks> auto blkdiag(const Blocks&... blocks) {
    constexpr bool anyComplex =
        (false || ... || Eigen::NumTraits<typename Blocks::Scalar>::IsComplex);
    using Scalar = std::conditional_t<anyComplex, Complex, double>;
    using Result = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
    return blkdiag(std::vector<Result>{Result(blocks.template cast<Scalar>())...});
}

} // namespace matrix
