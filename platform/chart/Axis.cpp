/*
 * Maps values to pixels and back, picks tick positions and writes label text for one axis, all
 * from the range in min_ and max_ and the scale and format settings. The range has to be set
 * first; MajorTicks then chooses the main tick values, MinorTicks fills the gaps between them, and
 * Label hands a value to FormatValue. A logarithmic axis works on log10 of its limits, which needs
 * both above zero.
 */
#include "platform/chart/Axis.h"

#include "platform/base/Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace chart {

void Axis::SetMinMax(double min, double max) {
    automatic = false;
    SetAutomaticRange(min, max);
}

void Axis::SetAutomaticRange(double min, double max) {
    if (min > max)
        std::swap(min, max);
    min_ = min;
    max_ = max;
}

// Interpolates linearly, on log10 of everything when the axis is logarithmic: 100 on an axis from
// 10 to 1000 over pixels 0 to 300 gives (2 - 1) / (3 - 1) * 300 = 150. Values outside the range
// are not clamped and land beyond the span.
double Axis::CalcPos(double value, double start, double end) const {
    double a = min_, b = max_, v = value;
    if (logarithmic) {
        // Without a usable logarithm a positive value goes to the end and any other to the start;
        // written as !(x > 0), the tests catch NaN too.
        if (!(a > 0) || !(b > 0) || !(v > 0))
            return v > 0 ? end : start;
        a = std::log10(a);
        b = std::log10(b);
        v = std::log10(v);
    }
    if (b == a)
        return (start + end) / 2;
    return start + (v - a) / (b - a) * (end - start);
}

double Axis::CalcValue(double pos, double start, double end) const {
    if (end == start)
        return min_;
    const double frac = (pos - start) / (end - start);
    if (logarithmic && min_ > 0 && max_ > 0) {
        const double a = std::log10(min_), b = std::log10(max_);
        return std::pow(10.0, a + frac * (b - a));
    }
    return min_ + frac * (max_ - min_);
}

namespace {

// Steps of 1, 2 or 5 times a power of ten, at most about maxCount of them over
// [min, max].
std::vector<double> LinearTicks(double min, double max, double step, double maxCount) {
    // A step that is not positive, or would give over 1000 intervals, is replaced: for 0 to 7 and
    // maxCount 5, raw is 1.4 and mag 1, so the step becomes 2 and the ticks 0, 2, 4, 6.
    if (!(step > 0) || (max - min) / step > 1000) {
        const double raw = (max - min) / maxCount;
        const double mag = std::pow(10.0, std::floor(std::log10(raw)));
        step = mag;
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (m * mag >= raw) {
                step = m * mag;
                break;
            }
    }
    std::vector<double> ticks;
    // Starts at the first multiple of step not below min; the 1e-9 tolerances keep ticks at the
    // limits that rounding would push out, and turn a near-zero sum into a plain 0.
    for (double v = std::ceil(min / step - 1e-9) * step; v <= max + step * 1e-9; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
    return ticks;
}

// The multiples m·10^e (m from `mantissas`) inside [min, max].
std::vector<double> DecadeMultiples(double min, double max, std::initializer_list<int> mantissas) {
    std::vector<double> ticks;
    for (double e = std::floor(std::log10(min)); e <= std::ceil(std::log10(max)); ++e)
        for (int m : mantissas) {
            const double v = m * std::pow(10.0, e);
            if (v >= min * (1 - 1e-12) && v <= max * (1 + 1e-12))
                ticks.push_back(v);
        }
    return ticks;
}

} // namespace

std::vector<double> Axis::MajorTicks(double pixels, double labelPixels) const {
    std::vector<double> ticks;
    if (!(max_ > min_) || !std::isfinite(min_) || !std::isfinite(max_))
        return ticks;
    const double maxCount = std::max(2.0, std::abs(pixels) / std::max(labelPixels, 1.0));
    if (logarithmic) {
        if (!(min_ > 0))
            return ticks;
        // Powers of ten; where fewer than three of them fall inside (an axis of
        // about a decade or less), 1-2-5 steps, then every digit, then even
        // steps, so that the reader always has three labels to go by.
        ticks = DecadeMultiples(min_, max_, {1});
        for (auto mantissas : {std::initializer_list<int>{1, 2, 5},
                               std::initializer_list<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
            if (ticks.size() >= 3)
                return ticks;
            auto finer = DecadeMultiples(min_, max_, mantissas);
            if (double(finer.size()) > std::max(maxCount, 3.0))
                return ticks;
            ticks = std::move(finer);
        }
        if (ticks.size() >= 3)
            return ticks;
        // Step 0 makes LinearTicks choose its own: 2 to 3 with room for eight labels gives steps
        // of 0.2.
        return LinearTicks(min_, max_, 0, std::max(maxCount, 8.0)); // at least three steps
    }
    return LinearTicks(min_, max_, increment, maxCount);
}

std::vector<double> Axis::MinorTicks(const std::vector<double>& major) const {
    std::vector<double> minor;
    // On a logarithmic axis `major` must come from MajorTicks for the same range: it is empty when
    // min_ is not positive, and with min_ at 0 the decade loop below would start from 0 and never
    // end.
    if (minorTickCount <= 0 || major.empty())
        return minor;
    if (logarithmic) {
        // Every digit of each decade; the major ticks need not be powers of ten.
        const double first = std::pow(10.0, std::floor(std::log10(min_)));
        for (double decade = first; decade <= max_; decade *= 10)
            for (int k = 2; k <= 9; ++k) {
                const double v = decade * k;
                if (v > min_ && v < max_)
                    minor.push_back(v);
            }
        return minor;
    }
    const double step = major.size() > 1 ? major[1] - major[0] : max_ - min_;
    const double sub = step / (minorTickCount + 1);
    // Begins one step early to fill the space ahead of the first major tick; k skips the major
    // positions, so majors 0, 2, 4 with a count of 3 give 0.5, 1, 1.5, 2.5 and so on.
    for (double v = major.front() - step; v <= max_; v += step)
        for (int k = 1; k <= minorTickCount; ++k) {
            const double m = v + k * sub;
            if (m > min_ && m < max_)
                minor.push_back(m);
        }
    return minor;
}

QString Axis::Label(double value) const {
    return FormatValue(value, format);
}

QString FormatValue(double value, const QString& pattern) {
    const QString p = pattern.trimmed();
    const auto general = [&] { return QString::fromStdString(base::FormatG(value, 6)); };
    if (p.isEmpty())
        return general();
    const qsizetype e = p.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? p : p.left(e);
    // Mantissa: "0" before the point, then "0" (kept) and "#" (optional) digits.
    static const QRegularExpression mant(QStringLiteral("^[0#]+(\\.([0]*)([#]*))?$"));
    const auto mm = mant.match(mantissa);
    if (!mm.hasMatch())
        return general();
    const int fixed = int(mm.captured(2).size()), optional = int(mm.captured(3).size());
    const auto digits = [&](double v) {
        QString s = QString::number(v, 'f', fixed + optional);
        if (optional > 0) {
            const qsizetype dot = s.indexOf(QLatin1Char('.'));
            qsizetype keep = s.size();
            // Drops zeros only from the optional places: with "0.0##" 1.5 is first "1.500", then
            // "1.5"; with "0.#" 2 loses its point too.
            while (keep > dot + 1 + fixed && s[keep - 1] == QLatin1Char('0'))
                --keep;
            if (keep == dot + 1)
                keep = dot;
            s.truncate(keep);
        }
        return s;
    };
    if (e < 0)
        return digits(value);
    static const QRegularExpression expo(QStringLiteral("^([Ee])([+-])([0#]+),?$"));
    const auto em = expo.match(p.mid(e));
    if (!em.hasMatch())
        return general();
    int exponent =
        value == 0 || !std::isfinite(value) ? 0 : int(std::floor(std::log10(std::abs(value))));
    double m = value == 0 ? 0 : value / std::pow(10.0, exponent);
    QString ms = digits(m);
    // 9.996 in "0.00E+00" first prints as "10.00", so it is divided again with exponent 1 and
    // becomes "1.00E+01".
    if (std::abs(ms.toDouble()) >= 10) { // rounding carried into a new digit
        ++exponent;
        ms = digits(value / std::pow(10.0, exponent));
    }
    // Zeros in the exponent pattern set the padding and "#" adds none: exponent 3 is "03" for "00"
    // but "3" for "##".
    const int minDigits = int(em.captured(3).count(QLatin1Char('0')));
    QString es = QString::number(std::abs(exponent)).rightJustified(std::max(minDigits, 1), '0');
    const QString sign = exponent < 0                           ? QStringLiteral("-")
                         : em.captured(2) == QLatin1String("+") ? QStringLiteral("+")
                                                                : QString();
    return ms + em.captured(1) + sign + es;
}

} // namespace chart
