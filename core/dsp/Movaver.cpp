#include "core/dsp/Signal.h"

#include "platform/matrix/Module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace dsp {

using Complex = std::complex<double>;
using Eigen::Index;
using Eigen::MatrixXcd;
using Eigen::MatrixXd;

namespace {

// The signal, piecewise linear between its samples, ascending positions.
struct Samples {
    std::vector<double> x;
    std::vector<double> y;
};

Samples sortedSamples(const MatrixXd& x, const MatrixXd& y) {
    if (x.size() != y.size())
        matrix::mlfError("movaver: every sample position needs one value");
    if (x.size() == 0)
        matrix::mlfError("movaver: the signal has no samples");
    const Eigen::VectorXd positions = x.reshaped();
    const Eigen::VectorXd values = y.reshaped();
    const matrix::SortResult sorted = matrix::sort(positions); // equal positions keep their order
    Samples s;
    s.x.assign(sorted.values.begin(), sorted.values.end());
    s.y.reserve(s.x.size());
    for (Index i = 0; i < sorted.order.size(); ++i)
        s.y.push_back(values[sorted.order[i]]);
    return s;
}

// Linear interpolation inside [x.front(), x.back()]; at repeated positions the
// last sample there wins, so no interval of zero length is ever divided by.
double valueAt(const Samples& s, double q) {
    const auto above = std::upper_bound(s.x.begin(), s.x.end(), q);
    if (above == s.x.begin())
        return s.y.front();
    if (above == s.x.end())
        return s.y.back();
    const std::size_t i = std::size_t(above - s.x.begin()) - 1;
    return s.y[i] + (s.y[i + 1] - s.y[i]) * (q - s.x[i]) / (s.x[i + 1] - s.x[i]);
}

struct AreaCentroid {
    double area;
    double centroid; // NaN for a signal of zero area
};

// Trapezoid area and the centroid of the trapezoid strips.
AreaCentroid areaAndCentroid(const Samples& s) {
    double area = 0.0;
    double moment = 0.0;
    for (std::size_t j = 0; j + 1 < s.x.size(); ++j) {
        const double width = s.x[j + 1] - s.x[j];
        const double mean = (s.y[j] + s.y[j + 1]) / 2.0;
        area += mean * width;
        moment += mean * (s.x[j] + s.x[j + 1]) / 2.0 * width;
    }
    const double centroid = area != 0.0 ? moment / area : std::numeric_limits<double>::quiet_NaN();
    return {area, centroid};
}

// Sharpens an extremum v at t between (tp, vp) and (tn, vn); never flattens it.
double extremumCorrected(double v, double t, double tp, double vp, double tn, double vn) {
    const double a = (v - vp) / 2.0;
    const double b = (v - vn) / 2.0;
    const double x1 = (t - tp) / 2.0;
    const double x2 = (tn - t) / 2.0;
    return v + (x1 * a + x2 * b) / (2.0 * (x1 + x2));
}

// The value at t2 for which the line through (t1, v1) and (t2, v2), continued
// a distance x23 beyond t2, has the integral yint.
double edgeCellValue(double yint, double v1, double x12, double x23) {
    return (yint - (x12 - x23 * x23 / x12) * v1 / 2.0) /
           (x12 / 2.0 + x23 + x23 * x23 / (2.0 * x12));
}

// The signal lies wholly between xs[k] and xs[k + 1]: its area goes onto one
// or both neighbours as triangle heights.
void signalBetweenPositions(const Samples& s, const std::vector<double>& xs, std::size_t k,
                            std::vector<double>& r) {
    const std::size_t last = xs.size() - 1;
    const AreaCentroid ac = areaAndCentroid(s);
    const double twiceArea = 2.0 * ac.area;
    if (k == 0)
        r[1] = twiceArea / (xs[2] - xs[0]);
    else if (k + 1 == last)
        r[k] = twiceArea / (xs[k + 1] - xs[k - 1]);
    else if (ac.centroid > xs[k] / 4.0 + 3.0 * xs[k + 1] / 4.0)
        r[k + 1] = twiceArea / (xs[k + 1] - xs[k]);
    else if (ac.centroid < 3.0 * xs[k] / 4.0 + xs[k + 1] / 4.0)
        r[k] = twiceArea / (xs[k + 1] - xs[k]);
    else
        r[k] = r[k + 1] = twiceArea / (xs[k + 1] - xs[k] + xs[k + 2] - xs[k - 1]);
}

// Exactly the two positions xs[k], xs[k + 1] lie inside the (extended) signal.
void twoPositionsInside(const Samples& s, const std::vector<double>& xs, std::size_t k,
                        std::vector<double>& r) {
    const std::size_t last = xs.size() - 1;
    const AreaCentroid ac = areaAndCentroid(s);
    const double twiceArea = 2.0 * ac.area;
    if (k == 0) {
        r[0] = s.y.front();
        r[1] = twiceArea / (xs[2] - xs[0]) - r[0];
    } else if (k + 1 == last) {
        r[last] = s.y.back();
        r[k] = twiceArea / (xs[last] - xs[k - 1]) - r[last];
    } else if (ac.centroid > xs[k] / 4.0 + 3.0 * xs[k + 1] / 4.0) {
        r[k + 1] = twiceArea / (xs[k + 2] - xs[k]);
    } else if (ac.centroid < 3.0 * xs[k] / 4.0 + xs[k + 1] / 4.0) {
        r[k] = twiceArea / (xs[k + 1] - xs[k - 1]);
    } else {
        r[k] = r[k + 1] = twiceArea / (xs[k + 1] - xs[k] + xs[k + 2] - xs[k - 1]);
    }
}

// Integrals of the signal over the cells [c[i], c[i + 1]] in one walk along
// the samples; a sample at a boundary belongs to the cell on its left.
std::vector<double> cellIntegrals(const Samples& s, const std::vector<double>& c) {
    std::vector<double> integrals(c.size() - 1);
    std::size_t p = 1;
    double leftValue = s.y.front();
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const double right = c[i + 1];
        const double rightValue = i + 2 == c.size() ? s.y.back() : valueAt(s, right);
        double prevX = c[i];
        double prevY = leftValue;
        double sum = 0.0;
        for (; p + 1 < s.x.size() && s.x[p] <= right; ++p) {
            sum += (prevY + s.y[p]) * (s.x[p] - prevX) / 2.0;
            prevX = s.x[p];
            prevY = s.y[p];
        }
        sum += (prevY + rightValue) * (right - prevX) / 2.0;
        integrals[i] = sum;
        leftValue = rightValue;
    }
    return integrals;
}

// Cell means at the used positions t of a signal that spans exactly t.front()
// … t.back(); the ends keep the signal's values there.
std::vector<double> cellValues(const Samples& s, const std::vector<double>& t) {
    const std::size_t n = t.size();
    std::vector<double> v(n, 0.0);
    v.front() = s.y.front();
    v.back() = s.y.back();
    if (n < 3)
        return v;
    std::vector<double> c(n - 1);
    c.front() = t.front();
    for (std::size_t i = 1; i + 2 < n; ++i)
        c[i] = (t[i] + t[i + 1]) / 2.0;
    c.back() = t.back();
    const std::vector<double> yint = cellIntegrals(s, c);

    double dI = 0.0;
    for (std::size_t i = 0; i + 2 < n; ++i) { // cell i belongs to t[i + 1]
        if (i == 0) {
            if (n == 3) // one cell: a triangle on the two ends
                v[1] = 2.0 * yint[0] / (t[2] - t[0]);
            else
                v[1] = edgeCellValue(yint[0], v[0], t[1] - t[0], c[1] - t[1]);
        } else if (i + 3 == n) {
            v[n - 2] = edgeCellValue(yint[i], v[n - 1], t[n - 1] - t[n - 2], t[n - 2] - c[n - 3]);
            if ((v[n - 2] - v[n - 3]) * (v[n - 1] - v[n - 2]) < 0.0)
                v[n - 2] =
                    extremumCorrected(v[n - 2], t[n - 2], t[n - 3], v[n - 3], t[n - 1], v[n - 1]);
        } else {
            v[i + 1] = yint[i] / (c[i + 1] - c[i]);
        }
        if ((v[i + 1] - v[i]) * dI < 0.0) // dI is 0 for the first cell, so i ≥ 1 here
            v[i] = extremumCorrected(v[i], t[i], t[i - 1], v[i - 1], t[i + 1], v[i + 1]);
        dI = v[i + 1] - v[i];
    }
    return v;
}

struct Resampled {
    bool outside = false; // the signal lies wholly before or wholly after the positions
    std::vector<double> values;
};

// The resampled values at the ascending positions xs.
Resampled resample(Samples s, const std::vector<double>& xs) {
    const std::size_t count = xs.size();
    Resampled result;
    result.values.assign(count, 0.0);
    std::vector<double>& r = result.values;
    const double first = s.x.front();
    const double last = s.x.back();
    std::size_t k = 0;
    while (k < count && xs[k] < first)
        ++k;
    std::size_t end = k; // one past the last inside position
    while (end < count && xs[end] <= last)
        ++end;
    if (end == k) { // no position inside
        result.outside = k == 0 || k == count;
        if (!result.outside)
            signalBetweenPositions(s, xs, k - 1, r);
        return result;
    }
    const std::size_t l = end - 1;

    // The signal is cut or extended with zeros to span the used positions.
    const double startValue = valueAt(s, xs.front());
    const double endValue = valueAt(s, xs.back());
    std::size_t firstUsed = k;
    if (k == 0) {
        const auto from = std::lower_bound(s.x.begin(), s.x.end(), xs.front());
        const std::size_t removed = std::size_t(from - s.x.begin());
        s.x.erase(s.x.begin(), from);
        s.y.erase(s.y.begin(), s.y.begin() + std::ptrdiff_t(removed));
        if (s.x.front() > xs.front()) {
            s.x.insert(s.x.begin(), xs.front());
            s.y.insert(s.y.begin(), startValue);
        }
    } else {
        firstUsed = k - 1;
        s.x.insert(s.x.begin(), xs[k - 1]);
        s.y.insert(s.y.begin(), 0.0);
    }
    std::size_t lastUsed = l;
    if (l == count - 1) {
        const auto to = std::upper_bound(s.x.begin(), s.x.end(), xs.back());
        const std::size_t kept = std::size_t(to - s.x.begin());
        s.x.resize(kept);
        s.y.resize(kept);
        if (s.x.back() < xs.back()) {
            s.x.push_back(xs.back());
            s.y.push_back(endValue);
        }
    } else {
        lastUsed = l + 1;
        s.x.push_back(xs[l + 1]);
        s.y.push_back(0.0);
    }

    if (l == k + 1) {
        twoPositionsInside(s, xs, k, r);
        return result;
    }
    const std::vector<double> t(xs.begin() + std::ptrdiff_t(firstUsed),
                                xs.begin() + std::ptrdiff_t(lastUsed) + 1);
    const std::vector<double> v = cellValues(s, t);
    std::copy(v.begin(), v.end(), r.begin() + std::ptrdiff_t(firstUsed));
    return result;
}

// ∫₀¹ e^(−jθu) du and ∫₀¹ u·e^(−jθu) du; a series where the closed forms cancel.
std::array<Complex, 2> segmentMoments(double theta) {
    if (std::fabs(theta) < 0.5) {
        Complex e0 = 0.0, e1 = 0.0, term = 1.0; // term = (−jθ)^n / n!
        for (int n = 0; n < 20; ++n) {
            e0 += term / double(n + 1);
            e1 += term / double(n + 2);
            term *= Complex(0.0, -theta) / double(n + 1);
        }
        return {e0, e1};
    }
    const Complex e = std::polar(1.0, -theta);
    const Complex j(0.0, 1.0);
    return {(1.0 - e) / (j * theta), e * (j / theta + 1.0 / (theta * theta)) - 1.0 / (theta * theta)};
}

// The Fourier transform ∫ y(t)·e^(−2πjft) dt of the piecewise-linear signal,
// zero outside its samples.
Complex transformAt(const Samples& s, double f) {
    const double w = 2.0 * std::numbers::pi * f;
    Complex sum = 0.0;
    for (std::size_t k = 0; k + 1 < s.x.size(); ++k) {
        const double h = s.x[k + 1] - s.x[k];
        if (!(h > 0.0))
            continue;
        const auto [e0, e1] = segmentMoments(w * h);
        sum += std::polar(h, -w * s.x[k]) * (s.y[k] * e0 + (s.y[k + 1] - s.y[k]) * e1);
    }
    return sum;
}

// 0, df, 2·df, … (to rounding): the list an FFT of one period serves.
bool uniformFromZero(const MatrixXd& xi) {
    const double df = xi(1);
    if (xi(0) != 0.0 || !(df > 0.0))
        return false;
    for (Index k = 2; k < xi.size(); ++k)
        if (std::fabs(xi(k) - double(k) * df) > 1e-9 * double(k) * df)
            return false;
    return true;
}

} // namespace

MatrixXcd movaverut(const MatrixXd& yi, double tmax, double tf, std::array<Index, 2> sxi,
                    const matrix::IndexVector& ind) {
    if (tf == 2) {
        MatrixXcd spectrum = ffft(yi, tmax);
        if (spectrum.rows() != sxi[0] && spectrum.cols() != sxi[1])
            spectrum.transposeInPlace();
        return spectrum;
    }
    // yi[m] belongs to the m-th smallest position, which is xi[ind[m]].
    MatrixXcd result = MatrixXcd::Zero(yi.rows(), yi.cols());
    for (Index m = 0; m < ind.size(); ++m)
        result(ind[m]) = yi(m);
    return result;
}

MatrixXcd movaver(const MatrixXd& x, const MatrixXd& y, const MatrixXd& xi, double tf) {
    const bool frequencyMode = tf == 2;
    Samples s = sortedSamples(x, y);

    std::array<Index, 2> sxi{0, 0};
    double tmax = 0.0;
    Eigen::VectorXd positions;
    if (frequencyMode) {
        if (xi.size() < 2)
            matrix::mlfError("movaver: the frequency list needs at least two frequencies");
        if (xi.size() < 3)
            matrix::mlfError("Antalet tidpunkter måste var minst 3");
        if (!xi.allFinite() ||
            !std::all_of(s.x.begin(), s.x.end(), [](double v) { return std::isfinite(v); }))
            matrix::mlfError("movaver: sample positions and output positions must be finite");
        for (Index k = 0; k < xi.size(); ++k)
            if (xi(k) < 0.0 || (k > 0 && !(xi(k) > xi(k - 1))))
                matrix::mlfError("movaver: the frequencies must rise from 0 Hz or above");
        // Any other list of frequencies gets the transform at each of them.
        if (!uniformFromZero(xi)) {
            MatrixXcd spectrum(xi.rows(), xi.cols());
            for (Index k = 0; k < xi.size(); ++k)
                spectrum(k) = transformAt(s, xi(k));
            return spectrum;
        }
        sxi = {xi.rows(), xi.cols()};
        // One period of 1/df in N samples m/(N·df): bin k of its FFT is k·df.
        tmax = 1.0 / xi(1);
        const Index N = 2 * (xi.size() - 1);
        positions = Eigen::VectorXd::LinSpaced(N, 0.0, double(N - 1)) * (tmax / double(N));
    } else {
        positions = xi.reshaped();
        if (positions.size() > 0)
            tmax = positions[positions.size() - 1];
    }
    if (positions.size() < 3)
        matrix::mlfError("Antalet tidpunkter måste var minst 3");
    if (!positions.allFinite() ||
        !std::all_of(s.x.begin(), s.x.end(), [](double v) { return std::isfinite(v); }))
        matrix::mlfError("movaver: sample positions and output positions must be finite");

    const matrix::SortResult sorted = matrix::sort(positions);
    const std::vector<double> xs(sorted.values.begin(), sorted.values.end());
    const Resampled resampled = resample(std::move(s), xs);
    if (resampled.outside)
        return frequencyMode ? MatrixXcd::Zero(sxi[0], sxi[1])
                             : MatrixXcd::Zero(xi.rows(), xi.cols());
    const std::vector<double>& r = resampled.values;

    if (frequencyMode)
        return movaverut(Eigen::Map<const Eigen::RowVectorXd>(r.data(), Index(r.size())), tmax, tf,
                         sxi, sorted.order);
    const MatrixXd working = Eigen::Map<const MatrixXd>(r.data(), xi.rows(), xi.cols());
    return movaverut(working, tmax, tf, sxi, sorted.order);
}

} // namespace dsp
