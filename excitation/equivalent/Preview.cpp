/*
 * Turns one generator element into the points of a curve. GeneratorPreview reads the type code and
 * P1 to P5 and passes them to a shape routine, which checks its parameters before computing. A
 * trapezoid needs six corner points, while the exponential and damped sine shapes are sampled at
 * 1001 equally spaced times from 0. For the exponentials, PulseConstants must order the rates
 * before AmplitudeFactor and the end time use them.
 */
#include "excitation/equivalent/Preview.h"

#include "platform/base/Numbers.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace excitation {

std::optional<Rates> PulseConstants(double riseTime, double halfWidth, PulseKind kind,
                                    std::string& error) {
    std::optional<Rates> r = RealRates(riseTime, halfWidth, kind, error);
    // The order fixes which rate governs the tail: alfa for DEXP, beta for QEXP.
    if (r && (kind == PulseKind::Dexp ? r->Alfa > r->Beta : r->Alfa < r->Beta))
        std::swap(r->Alfa, r->Beta);
    return r;
}

double AmplitudeFactor(PulseKind kind, double alfa, double beta, double peak) {
    return peak /
           (kind == PulseKind::Dexp ? DexpPeakFactor(alfa, beta) : QexpPeakFactor(alfa, beta));
}

namespace {

std::optional<PreviewCurve> Trapezoid(double a, double ta, double tb, double tc, double delay) {
    // The negated form also refuses NaN durations; a zero rise or fall is allowed and draws a
    // vertical edge.
    if (!(a != 0 && ta + tb + tc > 0 && ta >= 0 && tb >= 0 && tc >= 0))
        return std::nullopt;
    const double end = delay + ta + tb + tc;
    return PreviewCurve{
        "Pulse",
        {{0, 0}, {delay, 0}, {delay + ta, a}, {delay + ta + tb, a}, {end, 0}, {2 * end, 0}}};
}

std::optional<PreviewCurve> Exponential(PulseKind kind, double a, double tr, double t50,
                                        double delay, std::string& error) {
    if (!(a != 0 && tr > 0 && t50 > 0 && t50 > tr))
        return std::nullopt;
    const std::optional<Rates> r = PulseConstants(tr, t50, kind, error);
    if (!r)
        return std::nullopt;
    const double alfa = r->Alfa, beta = r->Beta;
    const double k = AmplitudeFactor(kind, alfa, beta, a);
    // The end time below takes the logarithm of k / a, so k must be finite and not zero.
    if (!std::isfinite(k) || k == 0) {
        error = "The pulse constants give no pulse of this peak value.";
        return std::nullopt;
    }
    const bool dexp = kind == PulseKind::Dexp;
    // The tail is down to a / 100 here: for DEXP, k·exp(-alfa·te) = a / 100. QEXP decays with beta
    // and adds its lead-in, ln(100) / alfa.
    const double te =
        dexp ? std::log(100 * k / a) / alfa : std::log(100 * k / a) / beta + std::log(100.0) / alfa;
    const double dt = te / 1000, t0 = -std::log(100.0) / alfa;
    PreviewCurve c{dexp ? "dexp" : "qexp", {}};
    c.Points.reserve(1001);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * dt;
        double v = 0;
        if (dexp) {
            const double u = t - delay;
            v = u < 0 ? 0 : k * (std::exp(-alfa * u) - std::exp(-beta * u));
        } else {
            // At t = delay, tau equals t0 and exp(-alfa·tau) is 100, so the QEXP starts near k /
            // 100; without t0 it would start at k / 2.
            const double tau = t - delay + t0;
            v = k / (std::exp(beta * tau) + std::exp(-alfa * tau));
        }
        c.Points.push_back({t, v});
    }
    return c;
}

std::optional<PreviewCurve> DampedSine(double a, double f, double q, double delay) {
    if (!(a != 0 && f > 0 && q > 0))
        return std::nullopt;
    constexpr double pi = std::numbers::pi;
    // The envelope is down to 5 % here: q = 10 and f = 1e6 give about 9.5e-6 s after the delay.
    const double te = std::log(0.05) * (-q / pi) / f + delay;
    const double dt = te / 1000;
    PreviewCurve c{"dsin, Q=" + base::FloatToStr(q), {}};
    c.Points.reserve(1001);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * dt;
        const double u = t - delay;
        c.Points.push_back(
            {t, t < delay ? 0 : a * std::exp(-pi * f * u / q) * std::sin(2 * pi * f * u)});
    }
    return c;
}

} // namespace

std::optional<PreviewCurve> GeneratorPreview(const Equivalent& e, int row, int column,
                                             std::string& error) {
    // P1 is the amplitude of each drawn shape, but the delay is P5 for a trapezoid and P4 for the
    // others.
    const double a = e.GenP1(row, column), p2 = e.GenP2(row, column), p3 = e.GenP3(row, column),
                 p4 = e.GenP4(row, column), p5 = e.GenP5(row, column);
    switch (EquivalentGenerator(e.GenType(row, column))) {
    case EquivalentGenerator::Trapezoid:
        return Trapezoid(a, p2, p3, p4, p5);
    case EquivalentGenerator::Dexp:
        return Exponential(PulseKind::Dexp, a, p2, p3, p4, error);
    case EquivalentGenerator::Qexp:
        return Exponential(PulseKind::Qexp, a, p2, p3, p4, error);
    case EquivalentGenerator::Dsin:
        return DampedSine(a, p2, p3, p4);
    case EquivalentGenerator::Dirac:
    default:
        return std::nullopt;
    }
}

} // namespace excitation
