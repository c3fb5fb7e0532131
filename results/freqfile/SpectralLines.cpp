/*
 * Turns time curves into one-sided spectra and adds narrow spectral lines to an existing set of
 * spectra. TimeToSpectra builds the axis and one matrix per set of curves. MergeCloseLines
 * prepares a line list, and DrawLines then writes its lines into the same kind of SpectraSet.
 * Throughout, row r of every matrix belongs to frequency r, so a step that reorders or removes
 * frequencies must do the same to the rows of every set. A LineList follows the same rule, with
 * one row per line in every set.
 */
#include "results/freqfile/SpectralLines.h"

#include "core/dsp/Signal.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace results {

namespace {

// Most grid points a stored minimum count may ask for.
constexpr double maxResampledPoints = 1e7;

std::vector<size_t> StableOrder(const std::vector<double>& f) {
    std::vector<size_t> order(f.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return f[a] < f[b]; });
    return order;
}

} // namespace

bool IsUniform(const Eigen::VectorXd& t) {
    const Eigen::Index n = t.size();
    if (n < 3)
        return true;
    // The limit scales with the last time, so the test does not depend on the time unit: with t
    // ending at 2, second differences must stay below 2e-7. The negated comparison below makes a
    // NaN count as non-uniform.
    const double limit = 1e-7 * t(n - 1);
    for (Eigen::Index k = 0; k + 2 < n; ++k)
        if (!(std::abs(t(k + 2) - 2 * t(k + 1) + t(k)) < limit))
            return false;
    return true;
}

SpectraSet TimeToSpectra(const Eigen::VectorXd& tIn, std::vector<Eigen::MatrixXd> curves,
                         std::optional<double> ntmin) {
    if (tIn.size() < 2)
        matrix::mlfError("A time-domain result needs at least two time points");
    for (const Eigen::MatrixXd& y : curves)
        if (y.cols() > 0 && y.rows() != tIn.size())
            matrix::mlfError("The time curves do not match the " + std::to_string(tIn.size()) +
                             " time points");
    Eigen::VectorXd t = tIn;
    if (!IsUniform(t)) {
        double n = double(t.size());
        if (ntmin) {
            if (!(*ntmin >= 0 && *ntmin <= maxResampledPoints))
                matrix::mlfError("The minimum number of time points 'ntmin' is out of range");
            // The stored minimum can only raise the count: 300 points with ntmin 1000.7 give 1000,
            // with ntmin 100 they stay 300. A uniform axis never gets here and keeps its own
            // points.
            n = std::max(n, std::floor(*ntmin));
        }
        // The grid starts at 0 even when the first stored time is later, so tmax below is measured
        // from 0 after resampling but from t(0) for a uniform axis.
        const Eigen::VectorXd grid = matrix::linspace(0, t(t.size() - 1), n);
        for (Eigen::MatrixXd& y : curves) {
            Eigen::MatrixXd resampled(grid.size(), y.cols());
            for (Eigen::Index c = 0; c < y.cols(); ++c)
                resampled.col(c) = dsp::movaver(t, Eigen::MatrixXd(y.col(c)), grid, 1).real();
            // Replacing the set at once releases its old samples before the next set is resampled,
            // which limits the peak memory.
            y = std::move(resampled);
        }
        t = grid;
    }
    const Eigen::Index n = t.size();
    const double tmax = t(n - 1) - t(0);
    if (!(tmax > 0))
        matrix::mlfError("The time axis of a time-domain result must increase");
    SpectraSet out;
    // Half the points plus the one at zero frequency, spaced 1/tmax: 9 points over 2 s give nf = 5
    // and f = 0, 0.5, 1, 1.5, 2. The transform must return this same number of rows to fit into s.
    const Eigen::Index nf = n / 2 + 1;
    out.f = Eigen::VectorXd::LinSpaced(nf, 0, double(nf - 1)) / tmax;
    for (const Eigen::MatrixXd& y : curves) {
        Eigen::MatrixXcd s(nf, y.cols());
        for (Eigen::Index c = 0; c < y.cols(); ++c)
            s.col(c) = dsp::ffft(Eigen::MatrixXd(y.col(c)), tmax).col(0);
        out.sets.push_back(std::move(s));
    }
    return out;
}

void MergeCloseLines(LineList& lines, double df) {
    const std::vector<size_t> order = StableOrder(lines.f);
    LineList merged;
    merged.rows.resize(lines.rows.size());
    size_t i = 0;
    while (i < order.size()) {
        size_t end = i + 1;
        // Each line is compared with its neighbour and not with the start of the group, so a chain
        // can grow wider than df/4. With df = 1, lines at 10, 10.2 and 10.4 become one at 10.2; a
        // gap of exactly 0.25 would separate them.
        while (end < order.size() && lines.f[order[end]] - lines.f[order[end - 1]] < df / 4)
            ++end;
        double sum = 0;
        for (size_t k = i; k < end; ++k)
            sum += lines.f[order[k]];
        merged.f.push_back(sum / double(end - i));
        for (size_t set = 0; set < lines.rows.size(); ++set) {
            Eigen::RowVectorXcd row = lines.rows[set][order[i]];
            for (size_t k = i + 1; k < end; ++k)
                row += lines.rows[set][order[k]];
            merged.rows[set].push_back(std::move(row));
        }
        i = end;
    }
    lines = std::move(merged);
}

// Needs a row list in `lines` for every set of `spectra`, each row as wide as that set's matrix;
// otherwise the indexing and the sums below fail. Work is done on growing lists, and the matrices
// are rebuilt once at the end.
void DrawLines(SpectraSet& spectra, const LineList& lines, double df, bool zeroBackground) {
    const size_t nsets = spectra.sets.size();
    std::vector<double> f(spectra.f.data(), spectra.f.data() + spectra.f.size());
    std::vector<std::vector<Eigen::RowVectorXcd>> rows(nsets);
    for (size_t s = 0; s < nsets; ++s)
        for (Eigen::Index r = 0; r < spectra.sets[s].rows(); ++r)
            rows[s].push_back(RowOf(spectra.sets[s], r));
    const auto zeroRow = [&](size_t s) {
        return Eigen::RowVectorXcd::Zero(spectra.sets[s].cols()).eval();
    };
    const auto rowAt = [&](size_t s, size_t r) {
        return r < rows[s].size() ? rows[s][r] : zeroRow(s);
    };

    // For df = 1 and a line at 50 the corners are 49.5, 49.5001, 50.4999 and 50.5. The outer two
    // carry the background and the inner two the background plus the line.
    const double frekvib = df / 10000;
    const double tol = 100 * std::ldexp(1.0, -52);
    for (size_t l = 0; l < lines.f.size(); ++l) {
        const double fs = lines.f[l];
        std::array<double, 4> four = {fs - df / 2, fs - df / 2 + frekvib, fs + df / 2 - frekvib,
                                      fs + df / 2};
        size_t left = 0, right = 0;
        bool zero = zeroBackground || f.empty();
        // A line this close to zero would have its lower edge at or below 0, so only the upper
        // half is drawn, starting at fs. The background comes from the first two points, and no
        // point is removed.
        if (!zero && fs > 0 && fs <= df / 2) {
            four = {fs, fs + frekvib, fs + df / 2 - frekvib, fs + df / 2};
            left = 0;
            right = f.size() > 1 ? 1 : 0;
        } else if (!zero) {
            // Finds the nearest point; on a tie the earlier one in the list wins.
            size_t s = 0;
            for (size_t k = 1; k < f.size(); ++k)
                if (std::abs(f[k] - fs) < std::abs(f[s] - fs))
                    s = k;
            const double upper = fs + df / 2;
            const bool atS = std::abs(upper - f[s]) < tol;
            const bool atNext = s + 1 < f.size() && std::abs(upper - f[s + 1]) < tol;
            left = s;
            right = s;
            if (atS || atNext) {
                // The upper edge meets a point: keep both, draw around it.
                const double p = atS ? f[s] : f[s + 1];
                four = {p + frekvib - df / 2, p - df / 2, p + df / 2, p + df / 2 + frekvib};
                right = s + 1 < f.size() ? s + 1 : s;
            }
            // The background is copied before the erase, which shifts the indices that left and
            // right refer to.
            std::vector<Eigen::RowVectorXcd> l0(nsets), r0(nsets);
            for (size_t set = 0; set < nsets; ++set) {
                l0[set] = rowAt(set, left);
                r0[set] = rowAt(set, right);
            }
            if (!(atS || atNext)) {
                // The four corners take the place of the nearest point, which would otherwise
                // remain as a dip to the background inside the rectangle. Its row leaves every set
                // too, to keep f and rows parallel.
                f.erase(f.begin() + std::ptrdiff_t(s));
                for (auto& r : rows)
                    if (s < r.size())
                        r.erase(r.begin() + std::ptrdiff_t(s));
            }
            for (double x : four)
                f.push_back(x);
            for (size_t set = 0; set < nsets; ++set) {
                const Eigen::RowVectorXcd& v = lines.rows[set][l];
                rows[set].push_back(l0[set]);
                rows[set].push_back(l0[set] + v);
                rows[set].push_back(r0[set] + v);
                rows[set].push_back(r0[set]);
            }
            continue;
        }
        for (double x : four)
            f.push_back(x);
        for (size_t set = 0; set < nsets; ++set) {
            const Eigen::RowVectorXcd l0 = zero ? zeroRow(set) : rowAt(set, left);
            const Eigen::RowVectorXcd r0 = zero ? zeroRow(set) : rowAt(set, right);
            const Eigen::RowVectorXcd& v = lines.rows[set][l];
            rows[set].push_back(l0);
            rows[set].push_back(l0 + v);
            rows[set].push_back(r0 + v);
            rows[set].push_back(r0);
        }
    }
    // New points were appended at the end, so the axis is put in order only here. Stability keeps
    // points of equal frequency in the order they were added.
    const std::vector<size_t> order = StableOrder(f);
    spectra.f.resize(Eigen::Index(f.size()));
    for (size_t k = 0; k < order.size(); ++k)
        spectra.f(Eigen::Index(k)) = f[order[k]];
    for (size_t set = 0; set < nsets; ++set) {
        Eigen::MatrixXcd m(Eigen::Index(order.size()), spectra.sets[set].cols());
        // A row of a matrix without columns is no valid view.
        for (size_t k = 0; m.cols() > 0 && k < order.size(); ++k)
            m.row(Eigen::Index(k)) = rows[set][order[k]];
        spectra.sets[set] = std::move(m);
    }
}

} // namespace results
