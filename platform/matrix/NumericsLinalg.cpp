// Dense linear algebra of the numerics: solve, inverse, eig, sqrtm.

// GCC reports a false "may be used uninitialized" deep inside Eigen's
// symmetric and triangular matrix-vector kernels; silence it for Eigen only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#pragma GCC diagnostic pop

#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace matrix {

namespace {

template <typename Derived> std::string sizeText(const Eigen::EigenBase<Derived>& m) {
    return std::to_string(m.rows()) + "x" + std::to_string(m.cols());
}

template <typename Matrix> void requireSquare(const char* function, const Matrix& A) {
    if (A.rows() != A.cols())
        throw ModuleError(std::string(function) + ": the matrix must be square, not " +
                          sizeText(A));
}

template <typename Matrix> void requireSquareFinite(const char* function, const Matrix& A) {
    requireSquare(function, A);
    if (!A.allFinite())
        throw ModuleError(std::string(function) + ": the matrix holds Inf or NaN");
}

template <typename Matrix> Matrix luSolve(const Matrix& A, const Matrix& B) {
    requireSquare("solve", A);
    if (A.rows() != B.rows())
        throw ModuleError("solve: a " + sizeText(A) + " matrix cannot divide a " + sizeText(B) +
                          " right-hand side");
    if (A.rows() == 0)
        return Matrix(0, B.cols());
    // Eigen's partial-pivot LU skips a zero pivot; the triangular solves then
    // divide by it, which gives the non-finite entries of a singular system.
    return Eigen::PartialPivLU<Matrix>(A).solve(B);
}

template <typename Matrix> Matrix luInverse(const Matrix& A) {
    requireSquare("inverse", A);
    if (A.rows() == 0)
        return Matrix(0, 0);
    return Eigen::PartialPivLU<Matrix>(A).inverse();
}

// Unit 2-norm, turned so that its first entry of largest magnitude is real and
// positive. The small tolerance keeps rounding from choosing between entries of
// equal size, e.g. (1, 1)/sqrt(2).
void normaliseVector(Eigen::Ref<Eigen::VectorXcd> v) {
    const double norm = v.norm();
    if (norm == 0)
        return;
    v /= norm;
    const double largest = v.cwiseAbs().maxCoeff();
    Eigen::Index k = 0;
    while (std::abs(v[k]) < largest * (1 - 1e-12))
        ++k;
    const Complex phase = std::conj(v[k]) / std::abs(v[k]);
    v *= phase;
    v[k] = Complex(v[k].real(), 0.0);
}

// sqrt with the branch cut below the negative real axis: a negative real
// number gives +i·sqrt(|z|) whatever the sign of its zero imaginary part.
Complex principalSqrt(Complex z) {
    if (z.imag() == 0 && z.real() < 0)
        return {0.0, std::sqrt(-z.real())};
    return std::sqrt(z);
}

// Square root of an upper triangular T, column by column (each entry from
// R(i,i)·R(i,j) + R(i,j)·R(j,j) = T(i,j) - sum of the inner products).
Eigen::MatrixXcd sqrtUpperTriangular(const Eigen::MatrixXcd& T) {
    const Eigen::Index n = T.rows();
    Eigen::MatrixXcd R = Eigen::MatrixXcd::Zero(n, n);
    for (Eigen::Index j = 0; j < n; ++j) {
        R(j, j) = principalSqrt(T(j, j));
        for (Eigen::Index i = j - 1; i >= 0; --i) {
            Complex s = T(i, j);
            for (Eigen::Index k = i + 1; k < j; ++k)
                s -= R(i, k) * R(k, j);
            const Complex denominator = R(i, i) + R(j, j);
            // 0/0 happens for zero eigenvalues with nothing to couple (a zero
            // block): any value solves it and 0 is the root. s/0 with s != 0
            // means no square root exists and stays non-finite.
            R(i, j) = (s == Complex(0) && denominator == Complex(0)) ? Complex(0) : s / denominator;
        }
    }
    return R;
}

// Turns a real Schur form A = U·T·U^T (T quasi-triangular) into a complex one
// with T upper triangular: each 2x2 block is rotated onto its eigenvector.
// The 1x1 blocks keep their real diagonal entries exactly, so a negative real
// eigenvalue stays recognisably real.
void realToComplexSchur(Eigen::MatrixXcd& T, Eigen::MatrixXcd& U) {
    const Eigen::Index n = T.rows();
    for (Eigen::Index q = n - 1; q >= 1; --q) {
        const Eigen::Index p = q - 1;
        if (T(q, p) == Complex(0))
            continue;
        const Complex a = T(p, p), b = T(p, q), c = T(q, p), d = T(q, q);
        const Complex half = (a - d) / 2.0;
        const Complex lambda = (a + d) / 2.0 + std::sqrt(half * half + b * c);
        // (lambda - d, c) is an eigenvector of the block; with its unit
        // orthogonal complement it forms the unitary Q of Q^H·B·Q triangular.
        Eigen::Vector2cd v(lambda - d, c);
        v.normalize();
        Eigen::Matrix2cd Q;
        Q << v[0], -std::conj(v[1]), v[1], std::conj(v[0]);
        T.middleRows(p, 2) = Q.adjoint() * T.middleRows(p, 2);
        T.middleCols(p, 2) = T.middleCols(p, 2) * Q;
        U.middleCols(p, 2) = U.middleCols(p, 2) * Q;
        T(q, p) = 0;
    }
}

} // namespace

namespace detail {

Eigen::MatrixXd solve(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B) {
    return luSolve(A, B);
}

Eigen::MatrixXcd solve(const Eigen::MatrixXcd& A, const Eigen::MatrixXcd& B) {
    return luSolve(A, B);
}

Eigen::MatrixXd inverse(const Eigen::MatrixXd& A) {
    return luInverse(A);
}

Eigen::MatrixXcd inverse(const Eigen::MatrixXcd& A) {
    return luInverse(A);
}

} // namespace detail

EigResult eig(const Eigen::MatrixXd& A) {
    requireSquareFinite("eig", A);
    const Eigen::Index n = A.rows();
    EigResult result;
    if (n == 0)
        return result;

    if (A == A.transpose()) {
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(A);
        if (solver.info() != Eigen::Success)
            throw ModuleError("eig: the eigenvalue iteration did not converge");
        // Already ascending with orthonormal vectors; only the signs are set.
        result.values = solver.eigenvalues().cast<Complex>();
        result.vectors = solver.eigenvectors().cast<Complex>();
        for (Eigen::Index k = 0; k < n; ++k)
            normaliseVector(result.vectors.col(k));
        return result;
    }

    Eigen::EigenSolver<Eigen::MatrixXd> solver(A);
    if (solver.info() != Eigen::Success)
        throw ModuleError("eig: the eigenvalue iteration did not converge");
    const Eigen::VectorXcd values = solver.eigenvalues();
    const Eigen::MatrixXcd vectors = solver.eigenvectors();

    std::vector<Eigen::Index> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), Eigen::Index(0));
    std::stable_sort(order.begin(), order.end(), [&values](Eigen::Index i, Eigen::Index j) {
        if (values[i].real() != values[j].real())
            return values[i].real() < values[j].real();
        return values[i].imag() < values[j].imag();
    });
    result.values.resize(n);
    result.vectors.resize(n, n);
    for (Eigen::Index k = 0; k < n; ++k) {
        result.values[k] = values[order[size_t(k)]];
        result.vectors.col(k) = vectors.col(order[size_t(k)]);
        normaliseVector(result.vectors.col(k));
    }
    return result;
}

namespace detail {

Eigen::MatrixXcd sqrtm(const Eigen::MatrixXd& A) {
    requireSquareFinite("sqrtm", A);
    const Eigen::Index n = A.rows();
    if (n == 0)
        return Eigen::MatrixXcd(0, 0);
    Eigen::RealSchur<Eigen::MatrixXd> schur(A);
    if (schur.info() != Eigen::Success)
        throw ModuleError("sqrtm: the Schur iteration did not converge");
    Eigen::MatrixXcd T = schur.matrixT().cast<Complex>();
    Eigen::MatrixXcd U = schur.matrixU().cast<Complex>();
    realToComplexSchur(T, U);
    const Eigen::MatrixXcd R = sqrtUpperTriangular(T);
    Eigen::MatrixXcd X = U * R * U.adjoint();

    // Without a negative real eigenvalue the principal root of a real matrix
    // is real: drop the rounding residue of the complex arithmetic.
    bool negativeReal = false;
    for (Eigen::Index i = 0; i < n; ++i)
        negativeReal = negativeReal || (T(i, i).imag() == 0 && T(i, i).real() < 0);
    if (!negativeReal)
        X.imag().setZero();
    return X;
}

Eigen::MatrixXcd sqrtm(const Eigen::MatrixXcd& A) {
    requireSquareFinite("sqrtm", A);
    if (A.rows() == 0)
        return Eigen::MatrixXcd(0, 0);
    Eigen::ComplexSchur<Eigen::MatrixXcd> schur(A);
    if (schur.info() != Eigen::Success)
        throw ModuleError("sqrtm: the Schur iteration did not converge");
    const Eigen::MatrixXcd& U = schur.matrixU();
    return U * sqrtUpperTriangular(schur.matrixT()) * U.adjoint();
}

} // namespace detail

} // namespace matrix
