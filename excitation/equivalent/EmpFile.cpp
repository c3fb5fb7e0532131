/*
 * Reads and writes a pulse as text, converts between its amplitude and its peak value, and builds
 * a pulse or a plotted curve from dialog fields. EmpOfFields and EmpCurve both start by turning
 * entered times into real rates through RealRates, then use the peak factor for whichever of
 * amplitude and peak was not entered. Failures come back as an empty result with a message, and
 * each step stops at the first one. Type 1 is the DEXP pulse; any other number is handled as QEXP.
 */
#include "excitation/equivalent/EmpFile.h"

#include "platform/base/TextTokens.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <cmath>
#include <utility>

namespace excitation {

namespace {

// Numbers of the texts loaded when a conversion gives a value that cannot be shown.
constexpr int kPeakToE0Failed = 696, kE0ToPeakFailed = 697;

double PeakFactor(int type, double alfa, double beta) {
    return type == 1 ? DexpPeakFactor(alfa, beta) : QexpPeakFactor(alfa, beta);
}

PulseKind KindOf(int type) {
    return type == 1 ? PulseKind::Dexp : PulseKind::Qexp;
}

} // namespace

std::string EmpNumber(double v) {
    return base::FloatToStrGeneral(v, 5);
}

// The reader takes the values in this order: type, alfa, beta, peak, delay, one to a line after
// the notes.
std::string EmpText(const EmpPulse& p) {
    std::string out;
    for (const std::string& note : p.Notes)
        out += "*" + note + "\r\n";
    out += (p.Type == 1 ? "1" : "2") + std::string("\r\n");
    for (double v : {p.Alfa, p.Beta, p.Peak, p.Delay})
        out += EmpNumber(v) + "\r\n";
    return out;
}

EmpRead ReadEmpText(std::string_view text, const std::string& name) {
    base::TextTokens in(text, name);
    EmpPulse p;
    p.Notes = in.NoteLines();
    const std::optional<int> type = in.Int("the pulse type");
    if (!type)
        return {std::nullopt, in.Error()};
    // Any type but 1 becomes 2, matching what EmpText writes.
    p.Type = *type == 1 ? 1 : 2;
    in.SkipLine();
    const std::pair<double*, const char*> values[] = {
        {&p.Alfa, "alfa"}, {&p.Beta, "beta"}, {&p.Peak, "the peak value"}, {&p.Delay, "the delay"}};
    for (const auto& [value, what] : values) {
        const std::optional<double> v = in.Real(what);
        if (!v)
            return {std::nullopt, in.Error()};
        *value = *v;
        in.SkipLine();
    }
    return {std::move(p), {}};
}

EmpRead ReadEmpFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!base::ReadFile(path, text, error))
        return {std::nullopt, path.string() + ": " + error};
    return ReadEmpText(text, path.string());
}

std::string WriteEmpFile(const std::filesystem::path& path, const EmpPulse& p) {
    const std::string error = base::WriteFileAtomic(path, EmpText(p));
    return error.empty() ? error : path.string() + ": " + error;
}

// An amplitude of 100 with DEXP rates 1 and 2 has the factor 0.25 and so the peak 25. A zero,
// negative or non-finite result is refused.
Converted AmplitudeToPeak(int type, double e0, double alfa, double beta) {
    const double peak = e0 * PeakFactor(type, alfa, beta);
    if (Showable(peak))
        return {peak, {}};
    return {std::nullopt, base::LoadStr(kE0ToPeakFailed)};
}

// The inverse division: a peak of 25 with the factor 0.25 gives 100. Equal DEXP rates have the
// factor 0, and the quotient is then refused by Showable.
Converted PeakToAmplitude(int type, double peak, double alfa, double beta) {
    const double e0 = peak / PeakFactor(type, alfa, beta);
    if (Showable(e0))
        return {e0, {}};
    return {std::nullopt, base::LoadStr(kPeakToE0Failed)};
}

// Fails in two ways: the module gave no pair, or it gave the complex rates of a damped sine, which
// are no use as α and β. error is written only on failure.
std::optional<Rates> RealRates(double riseTime, double halfWidth, PulseKind kind,
                               std::string& error) {
    const Conversion c = TimesToAlfaBeta(riseTime, halfWidth, kind);
    if (!c.pair) {
        error = c.error;
        return std::nullopt;
    }
    if (!c.pair->IsReal()) {
        error = NoRealDexpMessage(*c.pair);
        return std::nullopt;
    }
    return Rates{c.pair->first.real(), c.pair->second.real()};
}

// Keeps alfa and beta in the order entered; the peak factors are the same either way round.
std::optional<EmpPulse> EmpOfFields(const EmpFields& f, const std::vector<std::string>& notes,
                                    std::string& error) {
    EmpPulse p;
    p.Notes = notes;
    p.Type = f.Type == 1 ? 1 : 2;
    p.Alfa = f.A;
    p.Beta = f.B;
    p.Delay = f.Delay;
    // With StigCheck set, A and B are the rise and half-value times; otherwise they already are
    // the rates.
    if (f.StigCheck) {
        const std::optional<Rates> r = RealRates(f.A, f.B, KindOf(p.Type), error);
        if (!r)
            return std::nullopt;
        p.Alfa = r->Alfa;
        p.Beta = r->Beta;
    }
    // With PeakCheck set, E is the peak value and is taken as it stands; otherwise it is the
    // amplitude and must be converted.
    if (f.PeakCheck) {
        p.Peak = f.E;
    } else {
        const Converted peak = AmplitudeToPeak(p.Type, f.E, p.Alfa, p.Beta);
        if (!peak.value) {
            error = peak.error;
            return std::nullopt;
        }
        p.Peak = *peak.value;
    }
    return p;
}

std::optional<std::vector<CurvePoint>> EmpCurve(const EmpFields& f, std::string& error) {
    const bool dexp = f.Type == 1;
    double alfa = f.A, beta = f.B;
    if (f.StigCheck) {
        const std::optional<Rates> r = RealRates(f.A, f.B, KindOf(f.Type), error);
        if (!r)
            return std::nullopt;
        alfa = r->Alfa;
        beta = r->Beta;
    }
    // The formulas below need the slower rate in alfa for DEXP and in beta for QEXP. With the DEXP
    // rates reversed the curve would be negative and its end time too short.
    if (dexp ? alfa > beta : beta > alfa)
        std::swap(alfa, beta);
    // One of the two keeps the entered E, and the other is replaced by the converted value.
    double e0 = f.E, peak = f.E;
    const Converted c = f.PeakCheck ? PeakToAmplitude(f.Type, f.E, alfa, beta)
                                    : AmplitudeToPeak(f.Type, f.E, alfa, beta);
    if (!c.value) {
        error = c.error;
        return std::nullopt;
    }
    (f.PeakCheck ? e0 : peak) = *c.value;
    // Moves the QEXP pulse right so that it starts near zero: at u = 0 the first exponential is
    // 100, which makes the value about 1 % of e0. DEXP does not use it.
    const double shift = std::log(100.0) / alfa;
    // The curve ends where the decaying exponential has fallen to 1 % of the peak, not counting
    // the delay. DEXP with rates 1 and 2 has e0/peak = 4, so tend = ln(400) or about 5.99.
    const double tend =
        dexp ? std::log(100 * e0 / peak) / alfa : std::log(100 * e0 / peak) / beta + shift;
    std::vector<CurvePoint> points;
    points.reserve(1001);
    // Both ends are included, which gives 1001 points for 1000 equal steps.
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * tend / 1000;
        // Time since the delayed start. DEXP is held at 0 before it, while the QEXP formula is
        // defined there and simply continues towards zero.
        const double u = t - f.Delay;
        double v = 0;
        if (dexp)
            v = u < 0 ? 0 : e0 * (std::exp(-alfa * u) - std::exp(-beta * u));
        else
            v = e0 / (std::exp(-alfa * (u - shift)) + std::exp(beta * (u - shift)));
        points.push_back({t, v});
    }
    return points;
}

} // namespace excitation
