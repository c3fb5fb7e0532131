/*
 * Solves the dense complex system held in the shared engine state, either by LU factors or by
 * conjugate gradients. SolveLU overwrites ZMatrix with its factors, so SolveFactored may only
 * follow it, and can then serve further right-hand sides without factorising again. Mixed.Active
 * records which kind of factors is held, and PivotVector belongs to the double ones. The
 * conjugate-gradient solver works on its arguments alone and leaves the matrix unchanged.
 */
#include "solver/engine/Solve.h"

#include "solver/engine/MixedSolve.h"
#include "solver/engine/Stop.h"

#include "platform/base/Cores.h"
#include "platform/base/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

// Both must be defined before lapacke.h, so that its prototypes take std::complex pointers and the
// matrix data passes without casts.
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

extern "C" void openblas_set_num_threads(int);

namespace engine {

void SetSolverThreads(int threads) {
    Engine().SolverThreads = std::max(threads, 0);
}

namespace {

// A small factorisation gains nothing from many threads and, on a busy
// machine, loses much to threads waiting on each other: one thread per 256
// unknowns, up to the setting.
int UseSolverThreads(int unknowns) {
    int threads = Engine().SolverThreads;
    if (threads <= 0)
        threads = base::UsableCores();
    // With a limit of 8, 1000 unknowns get 3 threads, 100 get 1 and 4096 get 8.
    threads = std::clamp(unknowns / 256, 1, threads);
    openblas_set_num_threads(threads);
    return threads;
}

void FactoriseDouble() {
    EngineState& s = Engine();
    const lapack_int n = static_cast<lapack_int>(s.ZMatrix.rows());
    const lapack_int info =
        LAPACKE_zgetrf(LAPACK_COL_MAJOR, n, n, s.ZMatrix.data(), n, s.PivotVector.data());
    // A positive info means a pivot is exactly zero; a nearly singular matrix passes without an
    // error.
    if (info > 0)
        throw base::Exception("matrix<T>::LUD: Singular matrix!");
    if (info < 0)
        throw base::Exception("matrix<T>::LUD: invalid argument");
}

} // namespace

void SolveLU() {
    EngineState& s = Engine();
    const lapack_int n = static_cast<lapack_int>(s.ZMatrix.rows());
    s.PivotVector.assign(n, 0);
    // Cleared first, since a flag left from an earlier matrix would send SolveFactored to the
    // wrong factors.
    s.Mixed.Active = false;
    if (n > 0) {
        // A reciprocal matrix in single precision and refined; any other in
        // double.
        if (!detail::FactoriseMixed(UseSolverThreads(n)))
            FactoriseDouble();
        ++s.Simul.Factorisations;
    }
    SolveFactored();
}

void SolveFactored() {
    EngineState& s = Engine();
    // The solve overwrites its right-hand side, so a copy keeps ExcitationVector intact.
    CMatrix block = s.ExcitationVector;
    SolveFactored(block);
    s.CurrentVector = block.col(0);
}

void SolveFactored(CMatrix& block) {
    EngineState& s = Engine();
    const lapack_int n = static_cast<lapack_int>(s.ZMatrix.rows());
    if (n == 0 || block.cols() == 0)
        return;
    if (block.rows() != n)
        throw base::Exception("matrix<T>::LUD: invalid argument");
    if (s.Mixed.Active) {
        const int threads = UseSolverThreads(n);
        if (detail::SolveMixed(block, threads))
            return;
        // Too ill-conditioned for single precision: today's double LU.
        detail::RestoreDouble(threads);
        // The new double factors serve the call below, which still needs the original right-hand
        // sides in `block`.
        FactoriseDouble();
    }
    const lapack_int info =
        LAPACKE_zgetrs(LAPACK_COL_MAJOR, 'N', n, static_cast<lapack_int>(block.cols()),
                       s.ZMatrix.data(), n, s.PivotVector.data(), block.data(), n);
    if (info != 0)
        throw base::Exception("matrix<T>::LUD: invalid argument");
}

namespace {

using XComplex = std::complex<long double>;
using XVector = std::vector<XComplex>;

// w = A*p: each term rounded to double, summed in extended precision.
void MatVec(const CMatrix& a, const XVector& p, XVector& w) {
    // w is cleared before p is read, so the two must be different vectors.
    const Eigen::Index n = a.rows();
    for (Eigen::Index i = 0; i < n; ++i)
        w[i] = 0;
    // Column order for the column-major matrix; each row sum still runs over
    // j in increasing order.
    for (Eigen::Index j = 0; j < n; ++j) {
        const long double pr = p[j].real(), pi = p[j].imag();
        const Complex* col = a.data() + j * n;
        for (Eigen::Index i = 0; i < n; ++i) {
            const long double ar = col[i].real(), ai = col[i].imag();
            const double tr = static_cast<double>(ar * pr - ai * pi);
            const double ti = static_cast<double>(ar * pi + ai * pr);
            w[i] += XComplex(tr, ti);
        }
    }
}

// Neither factor is conjugated: the recurrence relies on A being symmetric, not Hermitian. The sum
// can therefore vanish for a nonzero vector, as with (1, i).
XComplex Bilinear(const XVector& u, const XVector& v) {
    XComplex sum = 0;
    for (std::size_t i = 0; i < u.size(); ++i)
        sum += u[i] * v[i];
    return sum;
}

bool Finite(XComplex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// (u * conj(v)) / |v|^2.
XComplex Divide(XComplex u, XComplex v) {
    return u * std::conj(v) / (v.real() * v.real() + v.imag() * v.imag());
}

} // namespace

void SolveConjugateGradient(const CMatrix& a, CVector& xOut, const CVector& b, double tolerance,
                            double& residual, int& iterations) {
    const Eigen::Index n = xOut.size();
    XVector x(n, XComplex(0)), r(n), p(n), w(n);
    bool zero = true;
    for (Eigen::Index i = 0; i < n; ++i) {
        // r is kept as A*x - b, which is -b at x = 0. For A = 2 and b = 4: r = p = -4, w = -8,
        // sigma = 32, tau = -16, alpha = -0.5, giving x = 2 and r = 0 in one step.
        r[i] = -XComplex(b[i].real(), b[i].imag());
        p[i] = r[i];
        zero = zero && b[i] == Complex(0, 0);
    }
    int k = 0;
    long double g = 0;
    bool broken = false;
    if (!zero) {
        for (;;) {
            SafePoint();
            g = 0;
            MatVec(a, p, w);
            const XComplex sigma = Bilinear(p, w);
            const XComplex tau = -Bilinear(p, r);
            if (sigma == XComplex(0) || !Finite(sigma)) {
                broken = true;
                break;
            }
            const XComplex alpha = Divide(tau, sigma);
            if (!Finite(alpha)) {
                broken = true;
                break;
            }
            for (Eigen::Index i = 0; i < n; ++i) {
                x[i] += alpha * p[i];
                r[i] += alpha * w[i];
                const double re = static_cast<double>(r[i].real());
                const double im = static_cast<double>(r[i].imag());
                // g is the largest residual magnitude over the rows. std::max keeps the old g when
                // the new value is NaN, so a NaN is caught through beta below.
                g = std::max<long double>(g, std::sqrt(re * re + im * im));
            }
            // w held A*p until r was updated and is now reused for A*r; sigma still belongs to the
            // old p.
            MatVec(a, r, w);
            const XComplex beta = Divide(-Bilinear(p, w), sigma);
            for (Eigen::Index i = 0; i < n; ++i)
                p[i] = r[i] + beta * p[i];
            ++k;
            if (!Finite(beta) || !std::isfinite(g)) {
                broken = true;
                break;
            }
            // Stopping at n iterations can leave a finite residual above the tolerance, so the
            // caller has to compare the two.
            if (g <= tolerance || k >= n)
                break;
        }
    }
    for (Eigen::Index i = 0; i < n; ++i)
        xOut[i] = Complex(static_cast<double>(x[i].real()), static_cast<double>(x[i].imag()));
    // g is reset at the top of each pass, so an early breakdown would otherwise report a residual
    // of 0. x then holds the last iterate reached.
    residual = broken ? std::numeric_limits<double>::infinity() : static_cast<double>(g);
    iterations = k;
}

} // namespace engine
