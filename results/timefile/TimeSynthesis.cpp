/*
 * Builds time curves for results that hold no time-domain run. SynthesisTimeAxis picks one axis
 * from the sources present, SpectrumToTime turns spectra into samples, and the Add functions sum
 * DC, sinusoids and periodic responses into the same matrix y, so their order does not matter. y
 * must already have one row per axis point and one column per curve; column counts that differ end
 * in matrix::mlfError. The functions keep no state between calls.
 */
#include "results/timefile/TimeSynthesis.h"

#include "core/dsp/Signal.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace results {

namespace {

constexpr double np = 2;             // periods of the lowest frequency
constexpr double ntmax = 10000;      // most points of a synthesised axis
constexpr double pktperminiper = 20; // points per period of the highest frequency

// Two periods of fmin, with 200 points as long as fmax/fmin is at most 5. Above that there are 20
// points per period of fmax: a ratio of 10 gives 2·20·10 = 400 points, and from a ratio of 250 the
// cap of 10000 holds. Both rules give 200 at a ratio of 5, so the count does not jump there.
Eigen::VectorXd SinusoidAxis(double fmin, double fmax) {
    const double per = 1 / fmin, miniper = 1 / fmax;
    double nt = 100 * np;
    if (per / miniper > 100 / pktperminiper)
        nt = std::min(np * pktperminiper * per / miniper, ntmax);
    return matrix::linspace(0, np * per, std::floor(nt));
}

} // namespace

std::vector<PeriodicSource> PeriodicSources(const Eigen::VectorXd& fper,
                                            const matrix::MatValue& cells) {
    std::vector<PeriodicSource> sources;
    if (fper.size() == 0)
        return sources;
    if (cells.Kind() != matrix::MatKind::Cell || cells.Numel() < fper.size())
        matrix::mlfError("The periodic responses do not match the " + std::to_string(fper.size()) +
                         " periodic sources");
    for (Eigen::Index i = 0; i < fper.size(); ++i) {
        // Written as a negation so that NaN is refused too.
        if (!(fper(i) > 0))
            matrix::mlfError("The fundamental frequency of a periodic source must be positive");
        sources.push_back({fper(i), cells.Item(i).AsComplex()});
    }
    return sources;
}

std::optional<Eigen::VectorXd> SynthesisTimeAxis(const Eigen::VectorXd& f,
                                                 const Eigen::VectorXd& fsinus, bool hasDc,
                                                 const std::vector<PeriodicSource>& periodic) {
    if (f.size() > 0) {
        if (f.size() < 2 || !(f(1) > 0))
            matrix::mlfError("The frequency axis needs a positive frequency step");
        // f(1) serves as the step, which holds for an even axis from 0. Five frequencies 0, 1k …
        // 4k give 8 points over 0 to 1 ms, the row count SpectrumToTime returns for five rows.
        return matrix::linspace(0, 1 / f(1), 2.0 * double(f.size() - 1));
    }
    if (fsinus.size() > 0) {
        if (!(fsinus(0) > 0))
            matrix::mlfError("Sinusoid frequencies must be positive");
        // First and last stand for lowest and highest, so fsinus must be in ascending order.
        return SinusoidAxis(fsinus(0), fsinus(fsinus.size() - 1));
    }
    if (hasDc)
        return matrix::linspace(0, 1, 100);
    if (periodic.empty())
        return std::nullopt;
    // Periodic responses alone: treated like sinusoids at their fundamentals
    // and highest harmonics.
    double fmin = periodic.front().fundamental, fmax = fmin;
    // A fundamental of 1 kHz with 11 rows reaches harmonic 10, thus 10 kHz; the inner max keeps a
    // single-row spectrum at its fundamental.
    for (const PeriodicSource& s : periodic) {
        fmin = std::min(fmin, s.fundamental);
        fmax = std::max(fmax,
                        s.fundamental * double(std::max<Eigen::Index>(1, s.spectrum.rows() - 1)));
    }
    return SinusoidAxis(fmin, fmax);
}

Eigen::MatrixXd SpectrumToTime(const Eigen::MatrixXcd& spectrum, double tmax) {
    // Column by column, so that no shape is taken as a set of row spectra.
    const Eigen::Index k = spectrum.rows();
    const Eigen::Index n = std::max<Eigen::Index>(1, 2 * (k - 1));
    Eigen::MatrixXd y = Eigen::MatrixXd::Zero(n, spectrum.cols());
    for (Eigen::Index c = 0; c < spectrum.cols(); ++c) {
        const Eigen::MatrixXd one = dsp::fifft(Eigen::MatrixXcd(spectrum.col(c)), tmax);
        // A shorter inverse transform leaves zeros at the end, a longer one is cut to n rows.
        const Eigen::Index rows = std::min<Eigen::Index>(one.size(), n);
        y.col(c).head(rows) = Eigen::Map<const Eigen::VectorXd>(one.data(), one.size()).head(rows);
    }
    return y;
}

void AddDc(Eigen::MatrixXd& y, const Eigen::VectorXd& dc) {
    if (dc.size() != y.cols())
        matrix::mlfError("The DC values (" + std::to_string(dc.size()) + ") do not match the " +
                         std::to_string(y.cols()) + " computed curves");
    y.rowwise() += dc.transpose();
}

void AddSinusoids(Eigen::MatrixXd& y, const Eigen::VectorXd& t, const Eigen::VectorXd& fsinus,
                  const Eigen::MatrixXcd& amplitudes) {
    if (amplitudes.rows() != fsinus.size() || amplitudes.cols() != y.cols())
        matrix::mlfError("The sinusoid amplitudes do not match the frequencies and the " +
                         std::to_string(y.cols()) + " computed curves");
    for (Eigen::Index j = 0; j < fsinus.size(); ++j) {
        const Eigen::ArrayXd wt = 2 * std::numbers::pi * fsinus(j) * t.array();
        // Computed once per frequency and shared by the curves. An amplitude of 3 + 4i gives 3 at
        // t = 0 and a peak of 5.
        const Eigen::ArrayXd c = wt.cos(), s = wt.sin();
        for (Eigen::Index k = 0; k < y.cols(); ++k)
            y.col(k).array() += amplitudes(j, k).real() * c - amplitudes(j, k).imag() * s;
    }
}

void AddPeriodic(Eigen::MatrixXd& y, const Eigen::VectorXd& t, const PeriodicSource& source) {
    if (source.spectrum.cols() != y.cols())
        matrix::mlfError("The periodic responses do not match the " + std::to_string(y.cols()) +
                         " computed curves");
    if (t.size() == 0 || source.spectrum.rows() < 2)
        return;
    const double period = 1 / source.fundamental;
    const Eigen::MatrixXd one = SpectrumToTime(source.spectrum, period);
    const Eigen::Index len = one.rows();
    const double tend = t(t.size() - 1);
    // Enough periods to cover the axis: an end at 2.5 ms with a 1 ms period needs 3. With 8
    // samples per period, total is 24.
    const Eigen::Index repeats = std::max<Eigen::Index>(1, Eigen::Index(std::ceil(tend / period)));
    const Eigen::Index total = repeats * len;
    // The repeated samples stand on `total` points over 0 … repeats·period,
    // both ends included, like the system's other time axes.
    const double step = total > 1 ? repeats * period / double(total - 1) : 0;
    for (Eigen::Index r = 0; r < t.size(); ++r) {
        double pos = step > 0 ? t(r) / step : 0;
        pos = std::clamp(pos, 0.0, double(total - 1));
        // Linear interpolation between neighbours; the modulo folds the index into one period.
        // With 8 samples per period, a position of 7.5 averages sample 7 and sample 0 of the next
        // repeat. At the very last point i1 equals i0 and w is 0.
        const Eigen::Index i0 = std::min<Eigen::Index>(Eigen::Index(pos), total - 1);
        const Eigen::Index i1 = std::min<Eigen::Index>(i0 + 1, total - 1);
        const double w = pos - double(i0);
        for (Eigen::Index k = 0; k < y.cols(); ++k)
            y(r, k) += (1 - w) * one(i0 % len, k) + w * one(i1 % len, k);
    }
}

} // namespace results
