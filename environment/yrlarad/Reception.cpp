// The radio-reception assessment: background noise and interfering units at a
// receiver, on a grid of one point per receiver bandwidth.
#include "environment/yrlarad/Assessments.h"

#include "environment/yrlarad/Shells.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace yrlarad {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Dense curves add as powers, sparse ones as an envelope.
constexpr Eigen::Index kDenseRows = 30;

std::string Num(double v) { return base::FormatShortest(v); }

// The larger of two values, an undefined one counting as absent.
double MaxDefined(double a, double b) {
    // NaN has to be handled before std::max, whose result with a NaN depends on the argument
    // order. When both are NaN the result is NaN.
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

// The rows of all sparse curves: sorted, one row (the strongest) per frequency.
Curve SparseEnvelope(std::vector<std::pair<double, double>> rows) {
    // Pairs sort by frequency and then by value, so the last row of a frequency is its strongest:
    // (100, 2) and (100, 5) leave (100, 5).
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<double, double>> kept;
    for (const auto& row : rows) {
        if (!kept.empty() && kept.back().first == row.first)
            kept.back() = row;
        else
            kept.push_back(row);
    }
    return CurveFromRows(kept);
}

// In dBµV/m this is c − 95.5 + 10·log10(step) + (20 − d)·log10(f in MHz); the −120 turns it into
// V/m. With c = 95.5, d = 20 and a step of 1 Hz the field is 1e-6 V/m at every frequency, which
// Levels gives as 0. At least two grid points are needed for the step.
Eigen::VectorXd BackgroundField(const Background& g, const Eigen::VectorXd& f) {
    const double step = f[1] - f[0];
    const double scale = std::pow(10.0, (g.c - 95.5 - 120) / 20) * std::sqrt(step);
    return f.unaryExpr([&](double x) { return scale * std::pow(x / 1e6, 1 - g.d / 20); });
}

// Field strength [V/m] in dBµV/m.
Eigen::VectorXd Levels(const Eigen::VectorXd& E) {
    return E.unaryExpr([](double x) { return 20 * std::log10(x) + 120; });
}

} // namespace

// Drops a row when either column is NaN or infinite, so the result may have no rows at all. This
// is how points without a defined level leave the results.
Eigen::MatrixXd FiniteRows(const Eigen::VectorXd& f, const Eigen::VectorXd& v) {
    std::vector<Eigen::Index> kept;
    for (Eigen::Index j = 0; j < f.size(); ++j)
        if (std::isfinite(f[j]) && std::isfinite(v[j]))
            kept.push_back(j);
    Eigen::MatrixXd rows(Eigen::Index(kept.size()), 2);
    for (size_t i = 0; i < kept.size(); ++i)
        rows.row(Eigen::Index(i)) << f[kept[i]], v[kept[i]];
    return rows;
}

// Linear interpolation that gives NaN outside the samples, which MaxDefined then counts as absent.
// The sample frequencies must be ascending.
Eigen::VectorXd Interpolate(const Eigen::VectorXd& x, const Eigen::VectorXd& y,
                            const Eigen::VectorXd& xi) {
    if (x.size() >= 2 && !std::is_sorted(xi.begin(), xi.end()))
        return matrix::interp1(x, y, xi);
    // Both ascending (or a single sample): one sweep.
    Eigen::VectorXd yi = Eigen::VectorXd::Constant(xi.size(), kNaN);
    const Eigen::Index n = x.size();
    Eigen::Index j = 0;
    for (Eigen::Index k = 0; k < xi.size(); ++k) {
        const double p = xi[k];
        if (n == 0 || !(p >= x[0] && p <= x[n - 1])) // NaN fails both
            continue;
        // Since xi ascends, j never has to move back. Among samples at the same frequency the last
        // one is used.
        while (j + 1 < n && x[j + 1] <= p)
            ++j;
        // An exact hit is settled first, because at the last sample there is no x[j + 1] to read.
        if (p == x[j]) {
            yi[k] = y[j];
            continue;
        }
        const double t = (p - x[j]) / (x[j + 1] - x[j]);
        yi[k] = y[j] + t * (y[j + 1] - y[j]);
    }
    return yi;
}

Grid MakeGrid(double B, double fmin, double fmax) {
    const std::string band = "bandwidth " + Num(B) + " Hz, fmin " + Num(fmin) + " Hz, fmax " +
                             Num(fmax) + " Hz";
    // Written as negated comparisons so that a NaN is refused too.
    if (!(B > 0) || !(fmin > 0) || !(fmax > fmin))
        throw matrix::ModuleError("The receiver band (" + band +
                                  ") needs a bandwidth and fmin above 0 and fmax above fmin");
    // Rounding up makes the last point reach fmax or pass it. With B = 9000, fmin = 150000 and
    // fmax = 170000, M is 3 and the points are 150000, 159000, 168000 and 177000.
    const double M = std::ceil((fmax - fmin) / B);
    // Checked while still a double, before the conversion to an index could overflow. The second
    // test keeps the top band edge finite.
    if (!(M + 1 <= double(kMaxGridPoints)) || !std::isfinite(fmin + (M + 0.5) * B))
        throw matrix::ModuleError("The receiver band (" + band + ") gives " + Num(M + 1) +
                                  " grid points, more than " + std::to_string(kMaxGridPoints));
    const auto nf = Eigen::Index(M) + 1;
    Grid g;
    g.f.resize(nf);
    // Each point is computed from fmin, so rounding errors do not build up along the grid.
    for (Eigen::Index k = 0; k < nf; ++k)
        g.f[k] = fmin + double(k) * B;
    // Band j runs from fREM[j] up to but not including fREM[j + 1], centred on f[j], so there is
    // one more edge than points.
    g.fREM.resize(nf + 1);
    g.fREM.head(nf) = g.f.array() - B / 2;
    g.fREM[nf] = g.f[nf - 1] + B / 2;
    return g;
}

// Gives the square of the larger of two fields: the highest row in the band and the curve's value
// at the band centre. The centre value matters where a band holds no row but the curve passes over
// it. The curve must be sorted by frequency, because the band index only moves upwards.
Eigen::VectorXd bandmax(const Grid& grid, const Curve& curve) {
    const Eigen::Index nf = grid.f.size();
    // Highest row inside each band, in one sweep over the sorted rows.
    Eigen::VectorXd peak = Eigen::VectorXd::Constant(nf, -std::numeric_limits<double>::infinity());
    Eigen::Index k = 0;
    for (Eigen::Index i = 0; i < curve.size(); ++i) {
        const double fr = curve.f[i];
        if (fr < grid.fREM[0])
            continue;
        while (k + 1 < nf && grid.fREM[k + 1] <= fr)
            ++k;
        if (fr >= grid.fREM[k + 1])
            break; // above the highest band edge
        peak[k] = std::max(peak[k], curve.v[i]);
    }
    // The whole curve is interpolated: its rows above the top band edge still
    // bound its value at the grid points below that edge.
    const Eigen::VectorXd at = Interpolate(curve.f, curve.v, grid.f);
    Eigen::VectorXd out(nf);
    for (Eigen::Index j = 0; j < nf; ++j) {
        // An infinite peak marks a band without rows. It counts as zero, so a band the curve does
        // not reach adds nothing to the caller's sum.
        const double inBand = std::isinf(peak[j]) ? 0.0 : peak[j];
        const double v = MaxDefined(inBand, at[j]);
        out[j] = v * v;
    }
    return out;
}

Results ReceptionLevels(const Reception& d) {
    const Grid grid = MakeGrid(d.B, d.fmin, d.fmax);
    const Eigen::VectorXd& f = grid.f;
    const Eigen::Index nf = f.size();
    const double step = f[1] - f[0];
    Results r;
    r.maxlevel = d.maxlevel;
    r.fFirst = f[0];
    r.fLast = f[nf - 1];

    Eigen::VectorXd ITU;
    if (d.background) {
        ITU = BackgroundField(*d.background, f);
        // These shells act on the background only; each interfering object brings its own.
        for (const Shell& shell : d.shells)
            ITU = ITU.cwiseProduct(skalsk(f, shell, 1e9));
    }

    std::vector<std::pair<double, double>> RE;
    Eigen::VectorXd REM = Eigen::VectorXd::Zero(nf);
    for (const InterferingObject& o : d.objects) {
        // Dividing by the distance undoes the measuring distance already multiplied into the
        // emission. With b = 1, a step of 10000 Hz and 10 m, the scale is 100 / 10 = 10.
        const double scale = (d.b == 1 ? std::sqrt(step) : d.b == 2 ? step : 1.0) / o.avst;
        // Taken by value, because the curve is scaled and shielded in place while the definition
        // stays as read.
        for (Curve curve : o.emissions) {
            curve.v *= scale;
            for (const Shell& shell : o.shells)
                curve.v = curve.v.cwiseProduct(skalsk(curve.f, shell, o.avst));
            // A dense curve adds its squared field to REM; rows of sparse curves from all objects
            // are pooled and form one envelope later.
            if (curve.size() >= kDenseRows)
                REM += bandmax(grid, curve);
            else
                for (Eigen::Index i = 0; i < curve.size(); ++i)
                    RE.emplace_back(curve.f[i], curve.v[i]);
        }
    }

    const bool sparse = !RE.empty();
    const bool dense = (REM.array() > 0).any();
    if (sparse || dense) {
        Eigen::VectorXd Y = Eigen::VectorXd::Constant(nf, kNaN);
        if (sparse) {
            const Curve env = SparseEnvelope(std::move(RE));
            Y = Interpolate(env.f, env.v, f);
        }
        if (dense) {
            // The square root turns the summed powers back into a field. Two dense curves of 3 and
            // 4 give √25 = 5, and a sparse value of 2 at that point then leaves 5.
            const Eigen::VectorXd rem = REM.cwiseSqrt();
            for (Eigen::Index j = 0; j < nf; ++j)
                Y[j] = sparse ? MaxDefined(Y[j], rem[j]) : rem[j];
        }
        // A zero or undefined field has no level; NaN makes FiniteRows drop it.
        r.Y = FiniteRows(f, (Y.array() > 0).select(Levels(Y), kNaN));
        // The minimum of an empty column is undefined in Eigen, so ymin is left alone when no row
        // remains.
        if (r.Y.rows() > 0)
            r.ymin = r.Y.col(1).minCoeff();
    }
    if (ITU.size() > 0)
        r.ITU = FiniteRows(f, Levels(ITU));
    return r;
}

} // namespace yrlarad
