/*
 * Checks and computes the values behind the radio calculators, converting between dB and the
 * amplitude ratio around calls to snrbep. CheckSnrBep has to accept a request before SnrBepCurve
 * gets it, because the curve reads the optional fields without testing them. Steps supplies the
 * curve's x values.
 */
#include "environment/envfiles/Radio.h"

#include "environment/snrbep/Snrbep.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace envfiles {

Refusal CheckSnrBep(const SnrBepRequest& r) {
    // Presence is tested first, since the later checks dereference these fields.
    if (!r.min || !r.max)
        return {200, SnrBepField::None};
    if (!r.count || *r.count > kMaxCurvePoints)
        return {199, SnrBepField::None};
    if (*r.max <= *r.min)
        return {215, SnrBepField::Max};
    if (*r.min < 0)
        return {216, SnrBepField::Min};
    if (*r.count < 2)
        return {217, SnrBepField::Count};
    if (!r.bepFromSnr && *r.max > 0.5)
        return {220, SnrBepField::Max};
    if (r.logarithmic && *r.min <= 0)
        return {221, SnrBepField::Min};
    return {};
}

std::vector<double> Steps(double min, double max, int n, bool logarithmic) {
    std::vector<double> x(size_t(std::max(n, 0)));
    const double a = logarithmic ? std::log10(min) : min;
    const double b = logarithmic ? std::log10(max) : max;
    for (int i = 0; i < n; ++i) {
        // Both ends exactly, whatever the rounding of the steps between.
        const double t = i == n - 1 ? b : a + (b - a) * i / (n - 1);
        x[size_t(i)] = logarithmic ? std::pow(10.0, t) : t;
    }
    return x;
}

Points SnrBepCurve(const SnrBepRequest& r) {
    const std::vector<double> x = Steps(*r.min, *r.max, *r.count, r.logarithmic);
    Eigen::MatrixXd in(1, Eigen::Index(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        in(0, Eigen::Index(i)) = r.bepFromSnr ? std::pow(10.0, x[i] / 20) : x[i];
    const Eigen::MatrixXd out = snrbep::snrbep(in, r.modulation, r.bepFromSnr ? 1 : 2);
    Points p;
    for (size_t i = 0; i < x.size(); ++i) {
        const double y = out(0, Eigen::Index(i));
        const double shown = r.bepFromSnr ? y : 20 * std::log10(y);
        // A BEP of 0.5 needs a ratio of 0, whose logarithm is minus infinity, so that point is
        // dropped.
        if (std::isfinite(shown))
            p.emplace_back(x[i], shown);
    }
    return p;
}

RadioLevelResult RadioLevel(std::optional<double> bep, std::optional<double> signal,
                            int modulation) {
    if (!bep || !signal)
        return {260, "?"};
    // Written as a negation so that NaN is refused too.
    if (!(*bep > 0 && *bep < 0.5))
        return {361, "?"};
    Eigen::MatrixXd in(1, 1);
    in(0, 0) = *bep;
    const double s = snrbep::snrbep(in, modulation, 2)(0, 0);
    // A signal of 60 with a needed ratio of 10, which is 20 dB, leaves a level of 40.
    const double level = *signal - 20 * std::log10(s);
    if (!std::isfinite(level))
        return {361, "?"};
    return {0, base::FormatG(level, 4)};
}

double BackgroundLevel(double c, double d, double f) {
    // The frequency is taken in MHz, so at 1 MHz the logarithm is zero and the level is c - 95.5.
    return c + (20 - d) * std::log10(f * 1e-6) - 95.5;
}

Points BackgroundCurve(double c, double d, double fmin, double fmax) {
    Points p;
    // Fifty points have 49 intervals, hence the 49th root of the ratio; the last point is set to
    // fmax itself to avoid rounding.
    const double r = std::exp(std::log(fmax / fmin) / 49);
    for (int i = 0; i < 50; ++i) {
        const double f = i == 49 ? fmax : fmin * std::pow(r, i);
        p.emplace_back(f, BackgroundLevel(c, d, f));
    }
    return p;
}

} // namespace envfiles
