/*
 * Computes how strongly a spherical shell weakens a magnetic field, for a solid wall or a wire
 * mesh. For a solid wall, ShellWaveNumbers scales the radii by the skin depth, ShellCoefficients
 * turns them into Q and P, and the factor functions join these with cosh and sinh or, for thick
 * walls, with their exponential limit. For a mesh, the wire impedance and the sheet inductance
 * together form the sheet's impedance. The functions keep no state between calls.
 */
#include "shield/shellfactor/ShellFactor.h"

#include "core/bessel/Bessel.h"

#include <cmath>

namespace shield {

namespace {
constexpr double kPi = 3.141592653589793;
const Complex kJ(0, 1);
} // namespace

// Copper with 5.76e7 S/m and mur 1 at 50 Hz gives about 9.4 mm. The frequency must be above 0: at
// 0 the depth is infinite, and ka and kb become zeros that ShellCoefficients divides by.
double SkinDepth(double f, double sigma, double mur) {
    return std::sqrt(1.0 / (kPi * f * sigma * mur * kMu0));
}

ShellWave ShellWaveNumbers(double a, double b, double delta) {
    const Complex k = Complex(1, 1) / delta;
    const Complex ka = k * a, kb = k * b;
    return {ka, kb, ka - kb};
}

// Holds no exponentials, so Q and P stay in range for walls where cosh and sinh overflow; the
// thick-wall branch of HomogeneousShellFactorDb relies on this.
ShellTerms ShellCoefficients(const ShellWave& w, double a, double b, double mur) {
    const Complex K = w.ka, L = w.kb;
    const double ba = b / a;
    const Complex T1 = (2.0 * mur / 3.0) * (1.0 / K - 1.0 / (K * K * L));
    const Complex T2 = (2.0 / 3.0) * (1.0 / L - (1.0 + ba) / (2.0 * K) + 1.0 / (2.0 * K * K * L));
    const Complex U = L + (ba + a / b - 1.0) / K + 1.0 / (K * K * L);
    const Complex P = U / (3.0 * mur) + T2 + T1;
    const Complex Z = mur / (2.0 * K) + (L - 1.0 / K) / (4.0 * mur);
    const Complex A = 1.0 + ba / 2.0 + 1.0 / (2.0 * K * K) - 1.0 / (2.0 * K * L);
    const Complex Q = (2.0 / 3.0) * A + (4.0 / 3.0) * (1.0 / L - 1.0 / K) * Z;
    return {Q, P};
}

std::optional<Complex> HomogeneousShellFactor(double a, double b, double delta, double mur,
                                              double thickLimit) {
    const ShellWave w = ShellWaveNumbers(a, b, delta);
    // The negated form also returns nullopt when the real part is NaN.
    if (!(w.kd.real() < thickLimit))
        return std::nullopt;
    const ShellTerms t = ShellCoefficients(w, a, b, mur);
    return (b / a) * (std::cosh(w.kd) * t.Q + std::sinh(w.kd) * t.P);
}

double HomogeneousShellFactorDb(double a, double b, double delta, double mur, double thickLimit) {
    if (const auto sh = HomogeneousShellFactor(a, b, delta, mur, thickLimit))
        return 20.0 * std::log10(std::abs(*sh));
    // cosh and sinh are e^kd/2 to double precision here.
    const ShellWave w = ShellWaveNumbers(a, b, delta);
    const ShellTerms t = ShellCoefficients(w, a, b, mur);
    // The magnitude of e^kd is e^Re(kd), so its logarithm is Re(kd)·log10(e) and the exponential
    // is never formed. With Re(kd) = 1000 that term alone gives about 8686 dB, though e^1000 does
    // not fit a double.
    return 20.0 * (std::log10(b / a) + w.kd.real() * std::log10(std::exp(1.0)) - std::log10(2.0) +
                   std::log10(std::abs(t.Q + t.P)));
}

bool BesselSwitch::UseAsymptotic(Complex x) const {
    if (on == On::ModulusAbove)
        return std::abs(x) > limit;
    // Here the limit applies to the squared modulus: 14.14 is reached at |x| of about 3.76.
    return std::abs(x * x) >= limit;
}

double MeshSheetInductance(double am, double rw) {
    // For am = 0.1 and rw = 0.002 the logarithm is about 2.14 and the result about 43 nH.
    return 2e-7 * am * std::log(1.0 / (1.0 - std::exp(-2.0 * kPi * rw / am)));
}

Complex MeshWireImpedance(double f, double am, double rw, double sigma, double mur,
                          const BesselSwitch& sw) {
    const Complex tau = kJ * (2.0 * kPi * f) * mur * kMu0 * sigma * rw * rw;
    // Squaring gives x² = -tau. Both Bessel functions below switch form together, so a scale
    // factor common to the two cancels in the ratio.
    const Complex x = kJ * std::sqrt(tau);
    // x·J0(x)/J1(x) tends to 2 (the wire's resistance) as x goes to 0.
    const Complex ratio = sw.UseAsymptotic(x) ? bessel::besj0asy(x) / bessel::besj1asy(x)
                                              : bessel::besj0(x) / bessel::besj1(x);
    const double Rs = am / (kPi * rw * rw * sigma);
    return Rs * x * ratio / 2.0;
}

Complex MeshShellFactor(double f, double a, double am, double rw, double sigma, double mur,
                        const BesselSwitch& sw) {
    const Complex jw = kJ * (2.0 * kPi * f);
    const Complex Zs = MeshWireImpedance(f, am, rw, sigma, mur, sw);
    const double Ls = MeshSheetInductance(am, rw);
    // As the frequency falls towards 0, Zs tends to the wire's resistance while jw vanishes, so
    // the ratio tends to 1: no shielding.
    return 1.0 + (jw * kMu0 * a / (3.0 * (Zs + jw * Ls))) / (1.0 + jw * (2.0 * a / 9e8));
}

} // namespace shield
