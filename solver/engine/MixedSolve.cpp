#include "solver/engine/MixedSolve.h"

#include "solver/engine/Parallel.h"
#include "solver/engine/Stop.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>
#include <cblas.h>

namespace engine::detail {

namespace {

using FComplex = std::complex<float>;

// Tiles of the symmetry check: the transposed tile stays in the first cache.
constexpr int CheckTile = 32;
// Rows of one share of the symmetric product.
constexpr int ProductRows = 256;
constexpr int MaxSteps = 10;
// Columns below which the factorisation works entry by entry.
constexpr int LeafColumns = 32;
// Columns of a triangle the library solves with in one call.
constexpr int TriangleColumns = 128;

// Start of packed column j (its entries below the diagonal).
std::ptrdiff_t PackedColumn(std::ptrdiff_t n, std::ptrdiff_t j) {
    return j * (2 * n - j - 1) / 2;
}

// Index of S(i, j), i > j, in the packed triangle.
std::ptrdiff_t PackedAt(std::ptrdiff_t n, std::ptrdiff_t i, std::ptrdiff_t j) {
    return PackedColumn(n, j) + i - j - 1;
}

double Abs1(Complex z) {
    return std::abs(z.real()) + std::abs(z.imag());
}

FComplex* SingleMatrix(CMatrix& z) {
    return reinterpret_cast<FComplex*>(z.data()) + z.rows() * z.rows();
}

// a*b without the library's infinity rules, which cost a call per product.
inline void MultiplyAdd(Complex a, Complex b, double& re, double& im) {
    re += a.real() * b.real() - a.imag() * b.imag();
    im += a.real() * b.imag() + a.imag() * b.real();
}

double NearestPowerOfTwo(double r) {
    if (!(r > 0) || !std::isfinite(r))
        return 1;
    return std::ldexp(1.0, static_cast<int>(std::lround(std::log2(r))));
}

// Row factors d, powers of two, with Z(i,j) = d_i/d_j Z(j,i) where that
// pair is not zero: d_i from its ratio to a row already known, starting from
// d = 1 in each group of coupled unknowns. False when a ratio is no power of
// two; the pairs are checked afterwards.
bool GuessRowFactors(const CMatrix& z, std::vector<double>& d) {
    const int n = static_cast<int>(z.rows());
    d.assign(n, 0.0);
    std::vector<int> queue;
    queue.reserve(n);
    for (int start = 0; start < n; ++start) {
        if (d[start] != 0)
            continue;
        d[start] = 1;
        queue.push_back(start);
        // Most often the first row reaches every other.
        for (std::size_t next = queue.size() - 1;
             next < queue.size() && queue.size() < static_cast<std::size_t>(n); ++next) {
            const int r = queue[next];
            for (int i = 0; i < n; ++i) {
                if (d[i] != 0 || z(i, r) == Complex(0) || z(r, i) == Complex(0))
                    continue;
                const double ratio = Abs1(z(i, r)) / Abs1(z(r, i));
                const double p = NearestPowerOfTwo(ratio);
                if (!(std::abs(ratio / p - 1) < 1e-6))
                    return false;
                d[i] = d[r] * p;
                queue.push_back(i);
            }
        }
    }
    return true;
}

// Row factors d (powers of two) with Z(i,j)/d_i = Z(j,i)/d_j to the bit,
// S's infinity norm; false when there are none. Every pair is checked: the
// solution is then that of Z itself, and a fall-back restores Z as it was.
bool FindSymmetry(const CMatrix& z, int threads, MixedFactors& m) {
    const int n = static_cast<int>(z.rows());
    if (!GuessRowFactors(z, m.RowScale))
        return false;
    if (std::all_of(m.RowScale.begin(), m.RowScale.end(), [](double d) { return d == 1.0; }))
        m.RowScale.clear();
    // Column tiles of CheckTile: each compares its pairs below the diagonal
    // and sums |S| into rows of its own, added up in tile order afterwards.
    const int tiles = (n + CheckTile - 1) / CheckTile;
    std::vector<double> rowParts(static_cast<std::size_t>(tiles) * n, 0.0);
    std::vector<char> asymmetric(tiles, 0);
    const std::vector<double>& d = m.RowScale;
    ParallelFor(tiles, threads, [&](int cb) {
        const int c0 = cb * CheckTile, c1 = std::min(n, c0 + CheckTile);
        double* rows = rowParts.data() + static_cast<std::size_t>(cb) * n;
        bool equal = true;
        for (int r0 = c0; r0 < n && equal; r0 += CheckTile) {
            const int r1 = std::min(n, r0 + CheckTile);
            for (int j = c0; j < c1; ++j)
                for (int i = std::max(r0, j + 1); i < r1; ++i) {
                    // Powers of two divide exactly; NaN is unequal.
                    const Complex lower = d.empty() ? z(i, j) : z(i, j) / d[i];
                    const Complex upper = d.empty() ? z(j, i) : z(j, i) / d[j];
                    equal = equal && lower == upper;
                    const double a = Abs1(lower);
                    rows[i] += a;
                    rows[j] += a;
                }
        }
        asymmetric[cb] = !equal;
    });
    if (std::find(asymmetric.begin(), asymmetric.end(), 1) != asymmetric.end())
        return false;
    double norm = 0;
    m.Diagonal.resize(n);
    for (int i = 0; i < n; ++i) {
        m.Diagonal[i] = d.empty() ? z(i, i) : z(i, i) / d[i];
        double sum = Abs1(m.Diagonal[i]);
        for (int t = 0; t < tiles; ++t)
            sum += rowParts[static_cast<std::size_t>(t) * n + i];
        norm = std::max(norm, sum);
    }
    m.Norm = norm;
    return std::isfinite(norm);
}

// Moves the strictly lower triangle, divided by the row factors, to the
// buffer's start, column after column.
void Pack(CMatrix& z, int threads, const MixedFactors& m) {
    const std::ptrdiff_t n = z.rows();
    Complex* a = z.data();
    for (std::ptrdiff_t j = 0; j + 1 < n; ++j)
        std::memmove(a + PackedColumn(n, j), a + j * n + j + 1, sizeof(Complex) * (n - 1 - j));
    if (m.RowScale.empty())
        return;
    ParallelFor(static_cast<int>(n), threads, [&](int j) {
        for (std::ptrdiff_t i = j + 1; i < n; ++i)
            a[PackedAt(n, i, j)] /= m.RowScale[i];
    });
}

bool FitsSingle(Complex v) {
    return std::abs(v.real()) <= FLT_MAX && std::abs(v.imag()) <= FLT_MAX;
}

FComplex ToSingle(Complex v) {
    return {static_cast<float>(v.real()), static_cast<float>(v.imag())};
}

// S's lower triangle in single precision in the buffer's second half. False
// when an entry overflows.
bool MakeSingle(CMatrix& z, int threads, const MixedFactors& m) {
    const std::ptrdiff_t n = z.rows();
    const Complex* packed = z.data();
    FComplex* sf = SingleMatrix(z);
    std::vector<char> overflow(n, 0);
    ParallelFor(static_cast<int>(n), threads, [&](int j) {
        FComplex* col = sf + j * n;
        bool fits = FitsSingle(m.Diagonal[j]);
        col[j] = fits ? ToSingle(m.Diagonal[j]) : FComplex(0);
        const Complex* lower = packed + PackedColumn(n, j);
        for (std::ptrdiff_t i = j + 1; i < n; ++i) {
            const Complex v = lower[i - j - 1];
            fits = fits && FitsSingle(v);
            col[i] = fits ? ToSingle(v) : FComplex(0);
        }
        overflow[j] = !fits;
    });
    return std::find(overflow.begin(), overflow.end(), 1) == overflow.end();
}

// C -= A B^T (C rows x cols, A rows x k, B cols x k) in tiles of about
// m.TileWork. The library then sums in another order, as it does on another
// number of threads: the single-precision factors move by their rounding.
void SubtractProduct(int rows, int cols, int k, const FComplex* a, std::ptrdiff_t lda,
                     const FComplex* b, std::ptrdiff_t ldb, FComplex* c, std::ptrdiff_t ldc,
                     const MixedFactors& m) {
    const FComplex one(1), minusOne(-1);
    int width = cols, height = rows;
    if (static_cast<double>(rows) * cols * k > m.TileWork) {
        width = std::min(cols, m.SlabColumns);
        const double fit = m.TileWork / (static_cast<double>(width) * k);
        height = static_cast<int>(std::min<double>(rows, std::max<double>(m.SlabColumns, fit)));
    }
    for (int j0 = 0; j0 < cols; j0 += width)
        for (int i0 = 0; i0 < rows; i0 += height) {
            SafePoint();
            cblas_cgemm(CblasColMajor, CblasNoTrans, CblasTrans, std::min(height, rows - i0),
                        std::min(width, cols - j0), k, &minusOne, a + i0, static_cast<int>(lda),
                        b + j0, static_cast<int>(ldb), &one, c + i0 + j0 * ldc,
                        static_cast<int>(ldc));
        }
}

// S -= A A^T on S's lower triangle (S n x n, A n x k): slabs of
// m.SlabColumns columns, each its diagonal block and the rows below it.
void SymmetricUpdate(int n, int k, const FComplex* a, std::ptrdiff_t lda, FComplex* s,
                     std::ptrdiff_t lds, const MixedFactors& m) {
    const FComplex one(1), minusOne(-1);
    const int width = static_cast<double>(n) * n * k / 2 <= m.TileWork ? n : m.SlabColumns;
    for (int j0 = 0; j0 < n; j0 += width) {
        SafePoint();
        const int w = std::min(width, n - j0);
        cblas_csyrk(CblasColMajor, CblasLower, CblasNoTrans, w, k, &minusOne, a + j0,
                    static_cast<int>(lda), &one, s + j0 + j0 * lds, static_cast<int>(lds));
        if (j0 + w < n)
            SubtractProduct(n - j0 - w, w, k, a + j0 + w, lda, a + j0, lda, s + j0 + w + j0 * lds,
                            lds, m);
    }
}

// X C^T = S in place (S rows x k, C lower triangular k x k), by halves: the
// library's own triangular solve, given all of it, has each thread pack its
// share apart (35 MB more on eight threads at 4000 unknowns), where a
// product shares its packing.
void SolveTransposed(int rows, int k, const FComplex* c, std::ptrdiff_t ldc, FComplex* s,
                     std::ptrdiff_t lds, const MixedFactors& m) {
    SafePoint();
    const FComplex one(1);
    if (k <= TriangleColumns) {
        cblas_ctrsm(CblasColMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, rows, k, &one,
                    c, static_cast<int>(ldc), s, static_cast<int>(lds));
        return;
    }
    const int k1 = k / 2, k2 = k - k1;
    SolveTransposed(rows, k1, c, ldc, s, lds, m);
    SubtractProduct(rows, k2, k1, s, lds, c + k1, ldc, s + k1 * lds, lds, m);
    SolveTransposed(rows, k2, c + k1 + k1 * ldc, ldc, s + k1 * lds, lds, m);
}

// S = C C^T (C lower triangular, no pivoting) in place, by halves: nearly
// all the work is then OpenBLAS's products and symmetric rank-k updates,
// which keep every thread busy where the pivoted factorisation
// waits on its column-by-column panels. False at a zero or non-finite
// pivot.
bool FactorUnpivoted(FComplex* a, std::ptrdiff_t lda, int n, const MixedFactors& m) {
    // Between the halves' library calls an abort can stop it.
    SafePoint();
    if (n <= LeafColumns) {
        for (int j = 0; j < n; ++j) {
            FComplex* col = a + j * lda;
            if (!(std::isfinite(col[j].real()) && std::isfinite(col[j].imag())) ||
                col[j] == FComplex(0))
                return false;
            col[j] = std::sqrt(col[j]);
            const FComplex inverse = FComplex(1) / col[j];
            for (int i = j + 1; i < n; ++i)
                col[i] *= inverse;
            for (int c = j + 1; c < n; ++c) {
                const FComplex l = col[c];
                FComplex* target = a + c * lda;
                for (int i = c; i < n; ++i)
                    target[i] -= col[i] * l;
            }
        }
        return true;
    }
    const int n1 = std::max(LeafColumns, n / 2 / LeafColumns * LeafColumns), n2 = n - n1;
    if (!FactorUnpivoted(a, lda, n1, m))
        return false;
    // C21 = S21 C11^-T, S22 -= C21 C21^T.
    SolveTransposed(n2, n1, a, lda, a + n1, lda, m);
    SymmetricUpdate(n2, n1, a + n1, lda, a + n1 + n1 * lda, lda, m);
    return FactorUnpivoted(a + n1 + n1 * lda, lda, n2, m);
}

// Bunch-Kaufman's LDL^T of S, made again from the double triangle: for a
// matrix whose unpivoted factors grow too much to refine from.
bool FactorPivoted(CMatrix& z, int threads, MixedFactors& m, std::vector<int>& pivots) {
    m.Pivoted = true;
    if (!MakeSingle(z, threads, m))
        return false;
    const lapack_int n = static_cast<lapack_int>(z.rows());
    return LAPACKE_csytrf(LAPACK_COL_MAJOR, 'L', n, SingleMatrix(z), n, pivots.data()) == 0;
}

// y = S x, each row summed in the same order whatever the thread count.
void SymmetricProduct(const Complex* packed, const MixedFactors& m, std::ptrdiff_t n,
                      const Complex* x, Complex* y, int threads) {
    const int shares = static_cast<int>((n + ProductRows - 1) / ProductRows);
    ParallelFor(shares, threads, [&](int b) {
        const std::ptrdiff_t r0 = b * ProductRows,
                             r1 = std::min<std::ptrdiff_t>(n, r0 + ProductRows);
        std::vector<double> re(r1 - r0), im(r1 - r0);
        for (std::ptrdiff_t i = r0; i < r1; ++i) {
            const Complex d = m.Diagonal[i] * x[i];
            re[i - r0] = d.real();
            im[i - r0] = d.imag();
        }
        // S(i, j), i > j, is packed[at(j) + i].
        auto at = [&](std::ptrdiff_t j) { return PackedColumn(n, j) - (j + 1); };
        // Columns left of the share: their rows r0 .. r1 - 1.
        for (std::ptrdiff_t j = 0; j < r0; ++j) {
            const std::ptrdiff_t base = at(j);
            const Complex xj = x[j];
            for (std::ptrdiff_t i = r0; i < r1; ++i)
                MultiplyAdd(packed[base + i], xj, re[i - r0], im[i - r0]);
        }
        // The share's own columns: below the diagonal within the share, and
        // as the upper triangle's rows for every row below.
        for (std::ptrdiff_t j = r0; j < r1; ++j) {
            if (j + 1 >= n)
                continue;
            const std::ptrdiff_t base = at(j);
            const Complex xj = x[j];
            double sr = 0, si = 0;
            for (std::ptrdiff_t i = j + 1; i < n; ++i)
                MultiplyAdd(packed[base + i], x[i], sr, si);
            for (std::ptrdiff_t i = j + 1; i < r1; ++i)
                MultiplyAdd(packed[base + i], xj, re[i - r0], im[i - r0]);
            re[j - r0] += sr;
            im[j - r0] += si;
        }
        for (std::ptrdiff_t i = r0; i < r1; ++i)
            y[i] = Complex(re[i - r0], im[i - r0]);
    });
}

double MaxAbs(const CVector& v) {
    double top = 0;
    for (Eigen::Index i = 0; i < v.size(); ++i)
        top = std::max(top, Abs1(v[i]));
    return top;
}

// d = S^-1 r through the single-precision factors; false on overflow.
bool SingleSolve(CMatrix& z, const MixedFactors& m, const std::vector<int>& pivots,
                 const CVector& r, std::vector<FComplex>& work, CVector& d) {
    const lapack_int n = static_cast<lapack_int>(z.rows());
    for (lapack_int i = 0; i < n; ++i) {
        if (!FitsSingle(r[i]))
            return false;
        work[i] = ToSingle(r[i]);
    }
    const FComplex* sf = SingleMatrix(z);
    if (m.Pivoted) {
        const lapack_int info =
            LAPACKE_csytrs_work(LAPACK_COL_MAJOR, 'L', n, 1, sf, n, pivots.data(), work.data(), n);
        if (info != 0)
            return false;
    } else {
        cblas_ctrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, n, sf, n, work.data(), 1);
        cblas_ctrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, n, sf, n, work.data(), 1);
    }
    for (lapack_int i = 0; i < n; ++i)
        d[i] = Complex(work[i].real(), work[i].imag());
    return d.allFinite();
}

// x = S^-1 b to the double solve's backward error: |b - Sx| at most
// sqrt(N) eps |S| |x| (the bound of LAPACK's own mixed solver), or false
// when a step no longer halves the residual or MaxSteps pass.
bool Refine(CMatrix& z, MixedFactors& m, const std::vector<int>& pivots, const CVector& b,
            CVector& x, int threads) {
    const std::ptrdiff_t n = z.rows();
    const double bound =
        std::sqrt(static_cast<double>(n)) * std::numeric_limits<double>::epsilon() * m.Norm;
    std::vector<FComplex> work(n);
    CVector r = b, d(n), sx(n);
    x.setZero(n);
    double previous = std::numeric_limits<double>::infinity();
    for (m.Steps = 0; m.Steps <= MaxSteps; ++m.Steps) {
        SafePoint();
        const double residual = MaxAbs(r);
        if (residual <= bound * MaxAbs(x))
            return true;
        if (!(residual <= 0.5 * previous))
            return false;
        previous = residual;
        if (!SingleSolve(z, m, pivots, r, work, d))
            return false;
        x += d;
        SymmetricProduct(z.data(), m, n, x.data(), sx.data(), threads);
        r = b - sx;
    }
    return false;
}

} // namespace

bool FactoriseMixed(int threads) {
    EngineState& s = Engine();
    MixedFactors& m = s.Mixed;
    m.Active = false;
    CMatrix& z = s.ZMatrix;
    const lapack_int n = static_cast<lapack_int>(z.rows());
    if (n == 0 || n < m.MinimumUnknowns || !FindSymmetry(z, threads, m))
        return false;
    // Half the LU's arithmetic. A moment matrix's largest entries lie on
    // its diagonal, so the unpivoted factors nearly always refine; where
    // they do not, Bunch-Kaufman's pivoted ones are made.
    Pack(z, threads, m);
    m.Active = true;
    m.Pivoted = false;
    bool factored = MakeSingle(z, threads, m);
    if (factored && !FactorUnpivoted(SingleMatrix(z), n, n, m))
        factored = FactorPivoted(z, threads, m, s.PivotVector);
    if (!factored) {
        RestoreDouble(threads);
        return false;
    }
    return true;
}

bool SolveMixed(CMatrix& block, int threads) {
    EngineState& s = Engine();
    MixedFactors& m = s.Mixed;
    const Eigen::Index n = s.ZMatrix.rows();
    CMatrix solved(n, block.cols());
    CVector b(n), x(n);
    for (Eigen::Index c = 0; c < block.cols(); ++c) {
        for (Eigen::Index i = 0; i < n; ++i)
            b[i] = m.RowScale.empty() ? block(i, c) : block(i, c) / m.RowScale[i];
        bool refined = Refine(s.ZMatrix, m, s.PivotVector, b, x, threads);
        if (!refined && !m.Pivoted)
            refined = FactorPivoted(s.ZMatrix, threads, m, s.PivotVector) &&
                      Refine(s.ZMatrix, m, s.PivotVector, b, x, threads);
        if (!refined)
            return false;
        solved.col(c) = x;
    }
    block = std::move(solved);
    return true;
}

void RestoreDouble(int threads) {
    EngineState& s = Engine();
    MixedFactors& m = s.Mixed;
    if (!m.Active)
        return;
    CMatrix& z = s.ZMatrix;
    const std::ptrdiff_t n = z.rows();
    Complex* a = z.data();
    for (std::ptrdiff_t j = n - 2; j >= 0; --j)
        std::memmove(a + j * n + j + 1, a + PackedColumn(n, j), sizeof(Complex) * (n - 1 - j));
    auto scale = [&](std::ptrdiff_t i) { return m.RowScale.empty() ? 1.0 : m.RowScale[i]; };
    // The upper triangle mirrored from S, then the diagonal and the lower
    // triangle times the row factors.
    ParallelFor(static_cast<int>(n), threads, [&](int col) {
        for (std::ptrdiff_t row = 0; row < col; ++row)
            z(row, col) = z(col, row) * scale(row);
    });
    ParallelFor(static_cast<int>(n), threads, [&](int col) {
        z(col, col) = m.Diagonal[col] * scale(col);
        for (std::ptrdiff_t row = col + 1; row < n; ++row)
            z(row, col) *= scale(row);
    });
    m.Active = false;
    ++m.Fallbacks;
}

} // namespace engine::detail
