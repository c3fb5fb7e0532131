/*
 * Turns pulse times into rates and back through a numeric module, and gives the closed-form peak
 * of each unit-amplitude pulse shape. Both conversions pass through Run, which returns two complex
 * values or an error text and keeps no state between calls. The peak factors need no module: they
 * put the time of the peak into the pulse formula.
 */
#include "excitation/core/PulseConversion.h"

#include "excitation/alfabeta1ut/Alfabeta1ut.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace excitation {

namespace {

// ab2trth gives the direction: 0 takes times to rates, 1 takes rates to times.
Conversion Run(double a, double b, double ab2trth, PulseKind kind) {
    Conversion c;
    std::array<std::complex<double>, 2> out{};
    const bool ok = matrix::RunModule(
        [] {}, [&] { out = alfabeta1ut::alfabeta1ut(a, b, ab2trth, double(kind)); }, [] {},
        [&](const std::string& text) { c.error = text; });
    if (ok)
        c.pair = PulsePair{out[0], out[1]};
    else if (c.error.empty())
        c.error = matrix::mlfLasterr();
    return c;
}

} // namespace

Conversion TimesToAlfaBeta(double riseTime, double halfWidth, PulseKind kind) {
    return Run(riseTime, halfWidth, 0, kind);
}

Conversion AlfaBetaToTimes(double alfa, double beta, PulseKind kind) {
    return Run(alfa, beta, 1, kind);
}

std::string NoRealDexpMessage(const PulsePair& rates) {
    return "No real double exponential pulse has these times: the half width time is less "
           "than 4.291 times the rise time. The simulation uses the damped sine "
           "e^(-xt)·sin(yt) with x = " +
           base::FormatG(rates.first.real(), 5) +
           " 1/s and y = " + base::FormatG(std::fabs(rates.first.imag()), 5) + " 1/s.";
}

// With alfa = 1 and beta = 2 this is 1·2^(-1)/2 = 0.25. Swapping the two rates gives the same
// factor, and equal rates give 0.
double DexpPeakFactor(double alfa, double beta) {
    return std::fabs(beta - alfa) * std::pow(beta / alfa, alfa / (alfa - beta)) / beta;
}

double QexpPeakFactor(double alfa, double beta) {
    return beta / (alfa + beta) * std::pow(alfa / beta, alfa / (alfa + beta));
}

// The slope is zero where tan(2πft) = 2Q; atan picks the first such time after 0.
double DsinPeakTime(double f, double Q) {
    return std::atan(2 * Q) / (2 * std::numbers::pi * f);
}

double DsinPeakFactor(double f, double Q) {
    const double tp = DsinPeakTime(f, Q);
    return std::exp(-std::numbers::pi * f * tp / Q) * std::sin(2 * std::numbers::pi * f * tp);
}

bool Showable(double v) {
    return std::isfinite(v) && v > std::numeric_limits<double>::min() &&
           v < std::numeric_limits<double>::max();
}

} // namespace excitation
