/*
 * Works out the source voltage and inner impedance of a one-port, per frequency line, from two
 * voltage records taken over different resistances. The readers mark a record valid only when it
 * has two or more values on an even, positive step. The calculation transforms both records,
 * solves the two voltage dividers line by line and sets aside lines without a finite solution. The
 * text functions then turn that result into file contents and a sentence on the dropped lines.
 */
#include "solver/postfield/Thevenin.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"
#include "results/common/PlotTextFiles.h"
#include "results/fourier/Fourier.h"
#include "solver/project/InputGrids.h"

#include <cmath>

namespace postfield {

namespace {

// Times to a constant step: false when a step from the fourth sample on
// differs by more than 1 % from the one before.
bool EvenStep(const std::vector<double>& times, double& step) {
    double previous = 0, before = 0;
    step = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double s = std::abs(times[i] - previous);
        // The first difference is measured from 0 and is no step, so comparing starts with the
        // steps into samples 2 and 3. Times 0, 1, 2, 3.02 fail, because 0.02 exceeds 1 % of 1.
        if (i >= 3 && s != 0 && before != 0 && std::abs(s - before) > 0.01 * before)
            return false;
        before = s;
        step = s;
        previous = times[i];
    }
    return true;
}

} // namespace

TimeRecord ReadTimeRecordText(std::string_view contents, bool csv) {
    TimeRecord record;
    std::vector<double> times;
    if (csv) {
        const auto lines = base::LineViews(contents);
        std::size_t records = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (!base::TrimBlanks(lines[i]).empty())
                ++records;
        if (records > static_cast<std::size_t>(results::kMaxCsvLines))
            return record;
        results::ReadCsvCurve(contents, 2, 1, times, record.values);
        // Every record must read whole.
        if (times.size() != records)
            return {};
    } else {
        if (results::CheckColumnText(contents) != 2)
            return record;
        std::vector<double> fields;
        for (const std::string_view line : base::LineViews(contents)) {
            if (!results::IsNumericLine(line))
                continue;
            results::NumericFields(line, fields);
            if (fields.size() >= 2) {
                times.push_back(fields[0]);
                record.values.push_back(fields[1]);
            }
        }
    }
    // EvenStep hands back the last difference, so a record ending on a repeated time has step 0
    // and is refused here.
    if (record.values.size() < 2 || !EvenStep(times, record.step) || !(record.step > 0))
        return {};
    record.valid = true;
    return record;
}

TimeRecord ReadTimeRecord(const std::string& path) {
    std::string contents, error;
    if (!base::ReadFile(path, contents, error, base::FileKind::Data))
        return {};
    return ReadTimeRecordText(contents, results::IsCsvName(path));
}

namespace {

// (2/M)·Σ u[i]e^{-j2πki/M} for k = 0 .. M/2, 1/M at both ends.
std::vector<Complex> Spectrum(const std::vector<double>& u) {
    std::vector<Complex> x;
    double span = static_cast<double>(u.size()); // a weight of exactly 1
    fourier::FFT(u, x, span);
    const double m = static_cast<double>(2 * (x.size() - 1));
    // The end lines have no mirrored partner in a real record's spectrum and are not doubled. Five
    // lines mean M = 8: factor 1/8 at both ends, 2/8 between.
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] *= (k == 0 || k + 1 == x.size() ? 1 : 2) / m;
    return x;
}

} // namespace

TheveninResult TheveninEquivalent(const std::vector<double>& uh, const std::vector<double>& ul,
                                  double step, double rHigh, double rLow, bool phaseCorrection) {
    TheveninResult result;
    // The loop below indexes both spectra with the first one's size, so the two records must pad
    // to the same M.
    const std::vector<Complex> sh = Spectrum(uh), sl = Spectrum(ul);
    const double m = static_cast<double>(2 * (sh.size() - 1));
    for (std::size_t k = 0; k < sh.size(); ++k) {
        // Solves Uh = U0·Rh/(Rh + Z) and Ul = U0·Rl/(Rl + Z). With Rh = 150, Rl = 50, Uh = 0.75
        // and Ul = 0.5, Z = 7500·0.25/(75 − 37.5) = 50 and U0 = 0.75·200/150 = 1.
        const Complex denominator = rHigh * sl[k] - rLow * sh[k];
        Complex z = rHigh * rLow * (sh[k] - sl[k]) / denominator;
        if (phaseCorrection)
            z = Complex(std::abs(z.real()), z.imag());
        const Complex u0 = sh[k] * (rHigh + z) / rHigh;
        if (denominator == Complex(0, 0) || !std::isfinite(std::abs(z)) ||
            !std::isfinite(std::abs(u0))) {
            result.dropped.push_back(static_cast<int>(k));
            continue;
        }
        result.lines.push_back({static_cast<double>(k) / (m * step), u0, z});
    }
    return result;
}

std::string FrequencyFileText(const std::vector<TheveninLine>& lines, bool impedance,
                              int precision) {
    std::string text;
    for (const auto& line : lines) {
        const Complex v = impedance ? line.z : line.u0;
        text += quill::FileNumber(line.frequency, precision) + ' ' +
                base::FormatG(v.real(), precision) + ' ' + base::FormatG(v.imag(), precision) +
                '\n';
    }
    return text;
}

std::string DroppedLinesText(const TheveninResult& result, double step, std::size_t samples) {
    if (result.dropped.empty())
        return {};
    // `samples` must be the record's sample count, so that M, and with it each named frequency,
    // matches the calculation's.
    const double m = static_cast<double>(fourier::FFTLength(samples));
    std::string text = std::to_string(result.dropped.size()) +
                       " frequency line(s) have no solution (the two records give no divider) "
                       "and are left out of both files";
    const std::size_t shown = std::min<std::size_t>(result.dropped.size(), 10);
    text += ": ";
    for (std::size_t i = 0; i < shown; ++i)
        text += (i ? ", " : "") + base::FormatG(result.dropped[i] / (m * step), 6) + " Hz";
    if (shown < result.dropped.size())
        text += ", ...";
    return text + '.';
}

} // namespace postfield
