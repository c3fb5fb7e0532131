/*
 * Samples one generator waveform and writes it as text. The entry function calls Sample, which
 * checks the input, builds the time axis and has the pulse library compute the values, then
 * FormatSamples, then the atomic write. An undrawable type comes back as an ordinary result, while
 * bad axis values, a negative repetition or a failed write end in a module error.
 */
#include "excitation/plotgenerator/Plotgenerator.h"

#include "core/pulses/Generators.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <charconv>
#include <cmath>

namespace plotgenerator {

namespace {

// A plot of more points than this says nothing more and only costs memory.
constexpr double kMaxPoints = 1e7;

// "%13.4e" without the locale.
void AppendE13(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, base::WithinRangeWhenRounded(v, 5),
                                 std::chars_format::scientific, 4);
    // Right-aligns to 13 characters: 1.5 gives "1.5000e+00", 10 characters after 3 blanks. The
    // longest finite text, such as "-1.5000e-100", has 12, so a blank still separates the columns.
    const size_t n = size_t(r.ptr - buf);
    if (n < 13)
        out.append(13 - n, ' ');
    out.append(buf, n);
}

bool Repeats(double type) {
    return type >= 0 && type <= 8;
}

} // namespace

bool CanPlot(double type) {
    // The comparison with floor refuses fractions such as 2.5, and NaN as well.
    return type == std::floor(type) && ((type >= 0 && type <= 9) || type == 13);
}

std::optional<Samples> Sample(double type, const std::array<double, 6>& p, double tmax, double nt) {
    // Tested first, so an undrawable type gives no error even when the other arguments are bad.
    if (!CanPlot(type))
        return std::nullopt;
    if (!(tmax > 0) || !std::isfinite(tmax))
        matrix::mlfError("The time axis of a waveform plot must end above 0 s (tmax " +
                         base::FormatShortest(tmax) + ")");
    // At least 2 points keeps the divisor n - 1 below from being zero.
    if (!(nt >= 2) || nt != std::floor(nt) || nt > kMaxPoints)
        matrix::mlfError("A waveform plot needs a whole number of 2 to " +
                         base::FormatShortest(kMaxPoints) + " points (" + base::FormatShortest(nt) +
                         ")");
    if (Repeats(type) && p[5] < 0)
        matrix::mlfError(base::LoadStr(725));
    const Eigen::Index n = Eigen::Index(nt);
    Samples s;
    s.t.resize(n);
    // Both ends are included: tmax = 1 with 5 points gives 0, 0.25, 0.5, 0.75 and 1.
    for (Eigen::Index k = 0; k < n; ++k)
        s.t(k) = double(k) * tmax / double(n - 1);
    const pulses::GenRow row{type, p[0], p[1], p[2], p[3], p[4], p[5]};
    s.z = pulses::tgenerator(s.t, row, {}, pulses::Variant::Circuit);
    return s;
}

std::string FormatSamples(const Samples& s) {
    std::string out;
    // Two 13-character columns and a line feed make 27 a sample.
    out.reserve(size_t(s.t.size()) * 27);
    for (Eigen::Index k = 0; k < s.t.size(); ++k) {
        if (k > 0)
            out += '\n';
        AppendE13(out, s.t(k));
        AppendE13(out, s.z(k));
    }
    return out;
}

double plotgenerator(double type, const std::array<double, 6>& p, double tmax, double nt,
                     const std::filesystem::path& filnamn) {
    const std::optional<Samples> s = Sample(type, p, tmax, nt);
    if (!s)
        return -1;
    const std::string error = base::WriteFileAtomic(filnamn, FormatSamples(*s));
    if (!error.empty())
        matrix::mlfError("The waveform could not be written to " + filnamn.string() + ": " + error);
    return 0;
}

} // namespace plotgenerator
