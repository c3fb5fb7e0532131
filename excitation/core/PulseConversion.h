#pragma once
// The pulse conversions of the dialogs: rise and half-value times to the
// rates α, β of a DEXP or QEXP pulse and back (through the pulse-constant
// module), and the factor between a pulse's peak value and its amplitude A.
#include <complex>
#include <optional>
#include <string>

namespace excitation {

enum class PulseKind { Dexp = 0, Qexp = 1 };

// Two values of the module: (α, β) or (tr, t50). A DEXP shorter than the
// α = β shape has the complex-conjugate rates x ± iy of a damped sine.
struct PulsePair {
    std::complex<double> first, second;
    bool IsReal() const { return first.imag() == 0 && second.imag() == 0; }
};

// A real pair, a complex pair, or the module's error text (pair empty).
struct Conversion {
    std::optional<PulsePair> pair;
    std::string error;
};

Conversion TimesToAlfaBeta(double riseTime, double halfWidth, PulseKind kind);
Conversion AlfaBetaToTimes(double alfa, double beta, PulseKind kind);

// Why complex rates are refused where a real α and β are wanted: no real
// double exponential has those times; the simulation uses the damped sine.
std::string NoRealDexpMessage(const PulsePair& rates);

// The peak value of the pulse of amplitude A = 1 (peak = A·factor).
// DEXP e^(−αt) − e^(−βt), peak at ln(β/α)/(β − α):
double DexpPeakFactor(double alfa, double beta);
// QEXP 1/(e^(−αt) + e^(βt)), peak at ln(α/β)/(α + β):
double QexpPeakFactor(double alfa, double beta);
// DSIN e^(−πft/Q)·sin(2πft), peak at DsinPeakTime:
double DsinPeakTime(double f, double Q);
double DsinPeakFactor(double f, double Q);

// A value the dialogs may show: a finite normal double above 0 (and below
// the largest double); "?" otherwise.
bool Showable(double v);

} // namespace excitation
