// The immunity assessment: radio transmitter and radar lines at a unit.
#include "environment/yrlarad/Assessments.h"

#include "environment/yrlarad/Shells.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace yrlarad {

namespace {

// Reorders both columns by one permutation so each value stays with its frequency. Rows with equal
// frequencies are all kept, none merged.
Curve SortedByFrequency(const Curve& c) {
    const matrix::SortResult s = matrix::sort(c.f);
    Curve r;
    r.f = s.values;
    r.v = c.v(s.order).eval();
    return r;
}

// Puts b's rows after a's without sorting, so a caller either sorts the result or passes parts
// that are already in order. Either curve may be empty.
Curve Concat(const Curve& a, const Curve& b) {
    Curve c;
    c.f.resize(a.size() + b.size());
    c.v.resize(c.f.size());
    c.f.head(a.size()) = a.f;
    c.f.tail(b.size()) = b.f;
    c.v.head(a.size()) = a.v;
    c.v.tail(b.size()) = b.v;
    return c;
}

// Zero-amplitude lines just outside the spectrum.
Curve WithGuardLines(const Curve& c) {
    // The curve must have at least one row, because its first and last frequencies are read below.
    const Eigen::Index n = c.size();
    Curve g;
    g.f.resize(n + 2);
    g.v.resize(n + 2);
    // The nudge is relative, so it moves outwards only because the frequencies are above zero. At
    // 1 GHz it is 0.001 Hz.
    g.f << c.f[0] * (1 - mindf), c.f, c.f[n - 1] * (1 + mindf);
    g.v << 0, c.v, 0;
    return g;
}

struct Range {
    double low, high;
};

// The gaps between radar ranges, once ranges inside others are gone.
std::vector<Range> Gaps(std::vector<Range> ranges) {
    // The passes below compare neighbours only and depend on this order by lower end.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
        return a.low < b.low || (a.low == b.low && a.high < b.high);
    });
    // One pass can miss a nested range, so passes repeat until nothing is dropped. With [1,10],
    // [2,3], [4,5] the first pass drops [2,3] but keeps [4,5], since 5 > 3; the second compares 5
    // with 10 and drops it. The list must not be empty.
    while (true) {
        std::vector<Range> kept{ranges.front()};
        for (size_t i = 1; i < ranges.size(); ++i)
            if (ranges[i].high > ranges[i - 1].high)
                kept.push_back(ranges[i]);
        if (kept.size() == ranges.size())
            break;
        ranges = std::move(kept);
    }
    std::vector<Range> gaps;
    // The upper ends now ascend strictly, so comparing neighbours is enough. Ranges that overlap
    // or touch leave no gap.
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].low - ranges[i - 1].high > 0)
            gaps.push_back({ranges[i - 1].high, ranges[i].low});
    return gaps;
}

// Adds the transmitter field to the radar lines and puts the transmitter's own
// rows where no radar spectrum covers them.
Curve WithTransmitter(Curve lines, const Curve& radio, const std::vector<Range>& ranges) {
    const double rdfmin = radio.f[0], rdfmax = radio.f[radio.size() - 1];
    const double first = lines.f[0], last = lines.f[lines.size() - 1];
    // The transmitter's field is zero outside its own band.
    std::vector<std::pair<double, double>> rows;
    // The second zero, just under the transmitter's first breakpoint, makes the interpolated field
    // jump there instead of ramping up from the first radar line. It is left out when it would not
    // lie above the first zero, which keeps the rows ascending.
    if (first < rdfmin) {
        rows.emplace_back(first, 0);
        if (rdfmin * (1 - mindf) > first)
            rows.emplace_back(rdfmin * (1 - mindf), 0);
    }
    for (Eigen::Index i = 0; i < radio.size(); ++i)
        rows.emplace_back(radio.f[i], radio.v[i]);
    if (last > rdfmax) {
        if (rdfmax * (1 + mindf) < last)
            rows.emplace_back(rdfmax * (1 + mindf), 0);
        rows.emplace_back(last, 0);
    }
    const Curve extended = CurveFromRows(rows);
    lines.v += Interpolate(extended.f, extended.v, lines.f).unaryExpr([](double x) {
        return std::isnan(x) ? 0.0 : x;
    });
    // Within a radar range the transmitter shows only through the values added to the radar lines;
    // its own rows go in only between ranges. The strict comparisons leave out a row on a range
    // edge, where a guard line already carries the field.
    for (const Range& gap : Gaps(ranges)) {
        std::vector<std::pair<double, double>> inside;
        for (const auto& row : rows)
            if (row.first > gap.low && row.first < gap.high)
                inside.push_back(row);
        if (!inside.empty())
            lines = SortedByFrequency(Concat(CurveFromRows(inside), lines));
    }
    std::vector<std::pair<double, double>> below, above;
    for (const auto& row : rows) {
        if (row.first < lines.f[0])
            below.push_back(row);
        else if (row.first > lines.f[lines.size() - 1])
            above.push_back(row);
    }
    // The three parts are already in ascending order and do not overlap, so no sort is needed.
    // Either outer part may be empty.
    return Concat(Concat(CurveFromRows(below), lines), CurveFromRows(above));
}

// Sideband orders n = 1, 1 + dN, ... up to N = 5·ceil(1/D), thinned to about
// nR/2 when N exceeds nR.
struct Orders {
    double step;
    Eigen::Index count;
};

// With D = 0.25 and nR = 8, N is 20, the step is round(40 / 8) = 5 and the count floor(19 / 5) + 1
// = 4, giving orders 1, 6, 11 and 16. When thinning applies, 2N/nR exceeds 2, so the step is at
// least 2.
Orders SidebandOrders(const Radar& r, long nR) {
    const double D = r.tau * r.fP;
    const double N = 5 * std::ceil(1 / D);
    const double dN = N > double(nR) ? matrix::roundHalfAway(2 * N / double(nR)) : 1;
    return {dN, Eigen::Index(std::floor((N - 1) / dN)) + 1};
}

} // namespace

// Builds the line spectrum of a pulse train: the carrier in the middle element and the sidebands
// mirrored around it. With A = 100 and D = 0.5 the carrier is 50 and the first sidebands are
// 100/π, about 31.8.
Curve radarpulsfrek(const Radar& r, long nR) {
    const double D = r.tau * r.fP;
    const auto [dN, orders] = SidebandOrders(r, nR);
    const Eigen::Index count = 2 * orders + 1;
    Curve c;
    c.f.resize(count);
    c.v.resize(count);
    c.f[orders] = r.fB;
    c.v[orders] = r.A * D;
    for (Eigen::Index k = 0; k < orders; ++k) {
        const double n = 1 + double(k) * dN;
        const double a = r.A / (n * std::numbers::pi) * std::abs(std::sin(n * std::numbers::pi * D));
        c.f[orders - 1 - k] = r.fB - n * r.fP;
        c.f[orders + 1 + k] = r.fB + n * r.fP;
        c.v[orders - 1 - k] = c.v[orders + 1 + k] = a;
    }
    // A line at −f is the real signal's line at f.
    std::vector<std::pair<double, double>> rows;
    // Folding breaks the ascending order, hence the sort at the end: a carrier of 1000 Hz with 300
    // Hz repetition puts order 4 at −200 Hz, which becomes 200 Hz. A line at exactly 0 Hz is
    // dropped, so WithGuardLines gets positive frequencies.
    for (Eigen::Index i = 0; i < count; ++i)
        if (c.f[i] != 0)
            rows.emplace_back(std::abs(c.f[i]), c.v[i]);
    return SortedByFrequency(CurveFromRows(rows));
}

Curve ImmunitySpectrum(const Immunity& d) {
    // Counted before any spectrum is built, so an excessive request fails without allocating it.
    // Each radar gives two sidebands per order, the carrier and two guard lines, hence 2·count +
    // 3.
    double total = 0;
    for (const Radar& radar : d.radars)
        total += 2 * double(SidebandOrders(radar, d.nR).count) + 3;
    if (total > kMaxSpectralLines)
        throw matrix::ModuleError("The radar files give " + std::to_string(std::llround(total)) +
                                  " spectral lines, more than " +
                                  std::to_string(std::llround(kMaxSpectralLines)));
    Curve lines;
    std::vector<Range> ranges;
    for (const Radar& radar : d.radars) {
        const Curve one = WithGuardLines(radarpulsfrek(radar, d.nR));
        // The range runs from guard line to guard line, the same ends that Gaps and
        // WithTransmitter compare against.
        ranges.push_back({one.f[0], one.f[one.size() - 1]});
        lines = ranges.size() == 1 ? one : SortedByFrequency(Concat(lines, one));
    }
    // Gaps needs at least one range, so without radars the transmitter curve is used as it stands.
    if (d.radio)
        lines = ranges.empty() ? *d.radio : WithTransmitter(std::move(lines), *d.radio, ranges);
    // Shells act one after another, so their factors multiply. The distance 1e9 leaves any smaller
    // shell radius as it is in skalsk.
    for (const Shell& shell : d.shells)
        lines.v = lines.v.cwiseProduct(skalsk(lines.f, shell, 1e9));
    return lines;
}

// Keeps the order of the rows and does not sort; an empty list gives an empty curve.
Curve CurveFromRows(const std::vector<std::pair<double, double>>& rows) {
    Curve c;
    c.f.resize(Eigen::Index(rows.size()));
    c.v.resize(c.f.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        c.f[Eigen::Index(i)] = rows[i].first;
        c.v[Eigen::Index(i)] = rows[i].second;
    }
    return c;
}

} // namespace yrlarad
