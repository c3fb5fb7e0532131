/*
 * Builds point vectors, sorts, interpolates, evaluates complete elliptic integrals and assembles
 * grids and block matrices on Eigen types. The public functions are mostly thin entries over
 * file-local helpers: spacing goes through pointCount into spacedPoints, and the interp1 overloads
 * share interpolate, which has checkedSamples vet and order the sample points before it looks
 * anything up. Nothing is kept between calls, so a result depends on the arguments alone.
 */
#include "platform/matrix/Numerics.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <string>

namespace matrix {

namespace {

// floor(n) as a point count; NaN and infinite counts are refused rather than
// turned into an empty or impossibly large vector.
Eigen::Index pointCount(const char* function, double n) {
    if (!std::isfinite(n))
        throw ModuleError(std::string(function) + ": the number of points must be finite");
    const double count = std::floor(n);
    if (count < 1)
        return 0;
    // Compared as a double before the cast, because converting a double outside the integer's
    // range is undefined.
    if (count > double(std::numeric_limits<int>::max()))
        throw ModuleError(std::string(function) + ": too many points requested");
    return Eigen::Index(count);
}

std::string sizeText(Eigen::Index rows, Eigen::Index cols) {
    return std::to_string(rows) + "x" + std::to_string(cols);
}

// linspace with the name of the calling function for its error text.
Eigen::VectorXd spacedPoints(const char* function, double a, double b, double n) {
    const Eigen::Index count = pointCount(function, n);
    Eigen::VectorXd x(count);
    if (count == 0)
        return x;
    // For a single point steps is 0, but then neither loop below runs, so nothing is divided by
    // it.
    const double steps = double(count - 1);
    const double span = b - a;
    // The product needs its own test: a span of 1e308 is finite, yet times 10 steps it overflows.
    // An infinite or NaN end also takes the else branch.
    if (std::isfinite(span) && std::isfinite(span * steps)) {
        // One product and one division per point: linspace(0, 1, 11) gives
        // 0.3 rather than 3 * 0.1.
        for (Eigen::Index i = 1; i < count - 1; ++i)
            x[i] = a + span * double(i) / steps;
    } else {
        // b - a overflows (ends of opposite sign near the largest double).
        for (Eigen::Index i = 1; i < count - 1; ++i) {
            // With t between 0 and 1 neither product exceeds its own end in magnitude: -1e308 to
            // 1e308 in three points gives 0 in the middle.
            const double t = double(i) / steps;
            x[i] = a * (1 - t) + b * t;
        }
    }
    // The ends are assigned, not computed, so rounding cannot move them. The order matters for one
    // point: both lines write x[0] and b must win, so linspace(2, 5, 1) gives 5.
    x[0] = a;
    x[count - 1] = b;
    return x;
}

} // namespace

Eigen::VectorXd linspace(double a, double b, double n) {
    return spacedPoints("linspace", a, b, n);
}

Eigen::VectorXd logspace(double a, double b, double n) {
    Eigen::VectorXd x = spacedPoints("logspace", a, b, n);
    for (Eigen::Index i = 0; i < x.size(); ++i)
        x[i] = std::pow(10.0, x[i]);
    return x;
}

SortResult sort(const Eigen::VectorXd& x) {
    // Positions are sorted instead of values, so one sort yields both results: (3, NaN, 1) gives
    // order (2, 0, 1) and values (1, 3, NaN).
    std::vector<Eigen::Index> order(size_t(x.size()));
    std::iota(order.begin(), order.end(), Eigen::Index(0));
    // NaN is greater than every number and equal to another NaN: a strict weak
    // order, so the stable sort keeps equal keys and NaNs in input order.
    std::stable_sort(order.begin(), order.end(), [&x](Eigen::Index i, Eigen::Index j) {
        const double u = x[i];
        const double v = x[j];
        // A plain u < v would make NaN equivalent to every number, which breaks the ordering that
        // stable_sort requires.
        if (std::isnan(u))
            return false;
        return std::isnan(v) || u < v;
    });
    SortResult result;
    // The map only views the local vector; the assignment copies it into storage the result owns.
    result.order = Eigen::Map<const IndexVector>(order.data(), x.size());
    result.values.resize(x.size());
    for (Eigen::Index k = 0; k < x.size(); ++k)
        result.values[k] = x[result.order[k]];
    return result;
}

namespace {

// Checks the sample points and returns them in increasing order together with
// the row order of y that goes with them.
struct Samples {
    Eigen::VectorXd x;
    // Tells interpolate to flip the rows of y as well, so that each row stays with its sample
    // point.
    bool reversed = false;
};

Samples checkedSamples(const Eigen::VectorXd& x, Eigen::Index yRows) {
    const Eigen::Index n = x.size();
    if (n != yRows)
        throw ModuleError("interp1: " + std::to_string(n) + " sample points but " +
                          std::to_string(yRows) + " rows of values");
    if (n < 2)
        throw ModuleError("interp1: at least two sample points are needed");
    // Must precede the order checks: a NaN compares false both ways and would pass them unnoticed.
    for (Eigen::Index i = 0; i < n; ++i)
        if (!std::isfinite(x[i]))
            throw ModuleError("interp1: the sample points must be finite (point " +
                              std::to_string(i + 1) + ")");
    Samples s;
    // The first two points alone choose the direction, and the loop below rejects whatever
    // disagrees: (3, 1, 2) is reversed to (2, 1, 3) and fails at 1 < 2.
    s.reversed = x[1] < x[0];
    s.x = s.reversed ? Eigen::VectorXd(x.reverse()) : x;
    for (Eigen::Index i = 1; i < n; ++i) {
        // Only neighbours are compared, so (1, 2, 1) is reported as an order fault and not as a
        // repeat.
        if (s.x[i] == s.x[i - 1])
            throw ModuleError("interp1: the sample points must be distinct (value " +
                              base::FormatShortest(s.x[i]) + " repeats)");
        if (s.x[i] < s.x[i - 1])
            throw ModuleError(
                "interp1: the sample points must be strictly increasing or decreasing");
    }
    return s;
}

template <typename Scalar>
Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>
interpolate(const Eigen::VectorXd& x,
            const Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>& y,
            const Eigen::VectorXd& xi) {
    using Matrix = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
    const Samples s = checkedSamples(x, y.rows());
    const Matrix ys = s.reversed ? Matrix(y.colwise().reverse()) : y;
    const Eigen::Index n = s.x.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Matrix yi(xi.size(), y.cols());
    for (Eigen::Index k = 0; k < xi.size(); ++k) {
        const double p = xi[k];
        if (!(p >= s.x[0] && p <= s.x[n - 1])) { // NaN fails both
            // For complex values this sets the real part to NaN and the imaginary part to 0.
            yi.row(k).setConstant(Scalar(nan));
            continue;
        }
        // The last point belongs to no half-open interval: upper_bound would return the end, j
        // would be n - 1 and row j + 1 would not exist.
        if (p == s.x[n - 1]) {
            yi.row(k) = ys.row(n - 1);
            continue;
        }
        // The interval [x[j], x[j+1]) that holds p.
        const Eigen::Index j =
            Eigen::Index(std::upper_bound(s.x.data(), s.x.data() + n, p) - s.x.data()) - 1;
        // The divisor is not zero because the points are strictly increasing. For x = (1, 3), y =
        // (10, 30) and p = 2, j is 0, t is 0.5 and the result is 20.
        const double t = (p - s.x[j]) / (s.x[j + 1] - s.x[j]);
        yi.row(k) = ys.row(j) + t * (ys.row(j + 1) - ys.row(j));
    }
    return yi;
}

} // namespace

namespace detail {

Eigen::VectorXd asVector(const char* function, const char* name, const Eigen::MatrixXd& v) {
    // An empty matrix of any shape passes, such as 0x3, and becomes an empty vector.
    if (v.rows() != 1 && v.cols() != 1 && v.size() != 0)
        throw ModuleError(std::string(function) + ": the " + name + " must be a vector, not a " +
                          sizeText(v.rows(), v.cols()) + " matrix");
    return v.reshaped();
}

Eigen::VectorXd interp1(const Eigen::VectorXd& x, const Eigen::VectorXd& y,
                        const Eigen::VectorXd& xi) {
    return interpolate<double>(x, Eigen::MatrixXd(y), xi).col(0);
}

Eigen::MatrixXd interp1(const Eigen::VectorXd& x, const Eigen::MatrixXd& y,
                        const Eigen::VectorXd& xi) {
    return interpolate<double>(x, y, xi);
}

Eigen::MatrixXcd interp1(const Eigen::VectorXd& x, const Eigen::MatrixXcd& y,
                         const Eigen::VectorXd& xi) {
    return interpolate<Complex>(x, y, xi);
}

} // namespace detail

EllipticKE ellipke(double m) {
    // Tested first because NaN would slip through the range check, where both comparisons are
    // false.
    if (std::isnan(m))
        return {m, m};
    if (m < 0 || m > 1)
        throw ModuleError("ellipke: the parameter m must lie in [0, 1]");
    // Here b would start at 0 and a would halve on each pass, so the loop could never meet its
    // convergence test.
    if (m == 1)
        return {std::numeric_limits<double>::infinity(), 1.0};
    // Arithmetic-geometric mean of 1 and sqrt(1 - m); c[n] is taken from
    // c[n]^2 / (4 a[n+1]) so that it keeps its precision as it shrinks.
    double a = 1;
    double b = std::sqrt(1 - m);
    double c2 = m;      // c[n]^2
    double sum = m / 2; // sum of 2^(n-1) c[n]^2
    double weight = 0.5;
    for (int n = 0; n < 64; ++n) {
        // The order of updates matters: cNext needs the new mean, while b still needs the old a.
        // For m = 0.75, b starts at 0.5, so aNext is 0.75 and cNext is 0.75 / 3 = 0.25, which
        // equals (a - b) / 2. The weight becomes 1 and sum goes from 0.375 to 0.4375.
        const double aNext = (a + b) / 2;
        const double cNext = c2 / (4 * aNext);
        b = std::sqrt(a * b);
        a = aNext;
        c2 = cNext * cNext;
        weight *= 2;
        sum += weight * c2;
        // For m = 0, cNext is 0 and the first pass ends the loop, leaving K and E both at pi / 2.
        if (cNext <= std::numeric_limits<double>::epsilon() * a)
            break;
    }
    const double K = std::numbers::pi / (2 * a);
    return {K, K * (1 - sum)};
}

EllipticKEArrays ellipke(const Eigen::ArrayXXd& m) {
    EllipticKEArrays result{Eigen::ArrayXXd(m.rows(), m.cols()),
                            Eigen::ArrayXXd(m.rows(), m.cols())};
    // One linear index serves all three arrays because they share shape and storage order. An
    // element that throws discards the whole result.
    for (Eigen::Index i = 0; i < m.size(); ++i) {
        const EllipticKE ke = ellipke(m(i));
        result.K(i) = ke.K;
        result.E(i) = ke.E;
    }
    return result;
}

namespace detail {
// The requested sizes are printed as given, so a negative count shows up in the text.
void throwReshapeMismatch(Eigen::Index rows, Eigen::Index cols, Eigen::Index newRows,
                          Eigen::Index newCols) {
    throw ModuleError("reshape: a " + sizeText(rows, cols) + " matrix cannot be reshaped to " +
                      sizeText(newRows, newCols) + " (the number of elements must not change)");
}
} // namespace detail

NdGrid ndgrid(const Eigen::VectorXd& a, const Eigen::VectorXd& b) {
    NdGrid g;
    // Copies of a stand side by side as columns, and copies of b are stacked as rows. If either
    // input is empty, both grids have no elements.
    g.A = a.replicate(1, b.size());
    g.B = b.transpose().replicate(a.size(), 1);
    return g;
}

NdGrid ndgrid(const Eigen::VectorXd& a) {
    return ndgrid(a, a);
}

namespace {

template <typename Matrix> Matrix blockDiagonal(const std::vector<Matrix>& blocks) {
    Eigen::Index rows = 0;
    Eigen::Index cols = 0;
    for (const Matrix& m : blocks) {
        rows += m.rows();
        cols += m.cols();
    }
    // The zero fill is required, since Eigen leaves new dynamic storage uninitialised and the loop
    // writes only the blocks.
    Matrix result = Matrix::Zero(rows, cols);
    Eigen::Index r = 0;
    Eigen::Index c = 0;
    for (const Matrix& m : blocks) {
        // (r, c) is the corner just past the previous block: a 2x2 block followed by a 1x3 one
        // gives a 3x5 result with the second block at (2, 2).
        result.block(r, c, m.rows(), m.cols()) = m;
        r += m.rows();
        c += m.cols();
    }
    return result;
}

} // namespace

// The header's variadic blkdiag gathers its arguments into such a vector and calls again; an
// ordinary function beats the template there, so that call ends here or in the complex overload.
Eigen::MatrixXd blkdiag(const std::vector<Eigen::MatrixXd>& blocks) {
    return blockDiagonal(blocks);
}

Eigen::MatrixXcd blkdiag(const std::vector<Eigen::MatrixXcd>& blocks) {
    return blockDiagonal(blocks);
}

} // namespace matrix
