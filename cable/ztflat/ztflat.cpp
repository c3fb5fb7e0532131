/*
 * Computes a shield's transfer impedance for each frequency from a direct-current resistance, a
 * skin factor and, for braids, a hole inductance. DeriveBraid fills in the one unknown braid
 * value, and the resistance and inductance both start from its result. ztflat refuses an
 * overfilled braid first, then takes resistance and inductance once and applies the frequency in
 * its loop.
 */
#include "cable/ztflat/ztflat.h"

#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <cmath>
#include <complex>

namespace kabel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;

double Radians(double degrees) {
    return degrees * kPi / 180;
}

bool Homogeneous(const ShieldSpec& s) {
    return s.car == 0;
}

// k·t / sinh(k·t) for the wave number k in the metal and t = wd; written with
// e^(−kt) so that thick walls do not overflow.
std::complex<double> SkinFactor(double f, const ShieldSpec& s) {
    const std::complex<double> kt =
        std::complex<double>(1, 1) * std::sqrt(f * kPi * kMu0 * s.myr * s.sig) * s.wd;
    if (kt == 0.0)
        return 1; // direct current
    return 2.0 * kt * std::exp(-kt) / (1.0 - std::exp(-2.0 * kt));
}

// The hole factor of the rhombic holes for the weave angle ψ [rad], built
// from the complete elliptic integrals of their squared eccentricity.
double HoleFactor(double psi) {
    // Above 45 degrees the roles of the two hole axes swap: 30 and 60 degrees both give e2 = 2/3.
    const bool steep = psi > kPi / 4;
    const double t2 = std::tan(psi) * std::tan(psi);
    const double e2 = steep ? 1 - 1 / t2 : 1 - t2;
    if (e2 < 1.1102230246251565e-15)
        return 4 / kPi; // square holes: the limit of vanishing eccentricity
    matrix::EllipticKE ke = matrix::ellipke(e2);
    // Near 90 degrees 1 - e2 = 1 / t2 is too small to survive rounding, so K comes from its
    // logarithmic limit.
    if (kPi / 2 - psi < 1e-4)
        ke.K = 0.5 * std::log(16 * t2);
    return steep ? e2 * std::tan(psi) / (ke.K - ke.E) : e2 / (ke.E - (1 - e2) * ke.K);
}

} // namespace

BraidGeometry DeriveBraid(const ShieldSpec& s) {
    const double cosPsi = std::cos(Radians(s.psi));
    BraidGeometry g{0, s.car, s.Nc};
    if (s.K == -1) {
        g.F = s.Nc * s.wd * s.car / (2 * kPi * s.diam * cosPsi);
    } else if (s.Nc == -1) {
        // Solves K = 1 - (1 - F)^2 for F: a coverage of 0.96 gives F = 0.8.
        g.F = 1 - std::sqrt(1 - s.K);
        g.Nc = g.F * 2 * kPi * s.diam * cosPsi / (s.wd * s.car);
    } else if (s.car == -1) {
        g.F = 1 - std::sqrt(1 - s.K);
        g.car = 2 * kPi * s.diam * cosPsi * g.F / (s.Nc * s.wd);
    } else {
        matrix::mlfError("ztflat: a braid needs one of carriers, wires per carrier and coverage "
                         "to be derived (-1)");
    }
    return g;
}

bool BraidOverfilled(const ShieldSpec& s) {
    return !Homogeneous(s) && DeriveBraid(s).F > 1;
}

double ShieldResistance(const ShieldSpec& s) {
    if (Homogeneous(s))
        return 1 / (kPi * s.sig * s.wd * std::sqrt(s.diam * (s.diam - 2 * s.wd)));
    const BraidGeometry g = DeriveBraid(s);
    // All wires in parallel, each longer than the shield by 1 / cos(psi).
    return 4 / (kPi * s.wd * s.wd * g.Nc * g.car * s.sig * std::cos(Radians(s.psi)));
}

double BraidHoleInductance(const ShieldSpec& s) {
    const BraidGeometry g = DeriveBraid(s);
    const double open = 1 - g.F;
    // The open share enters cubed: F = 0.8 leaves 0.008, F = 0.9 only 0.001.
    return kPi * kMu0 / (6 * g.car) * HoleFactor(Radians(s.psi)) * open * open * open;
}

Eigen::VectorXd ztflat(const Eigen::VectorXd& f, const ShieldSpec& s) {
    if (BraidOverfilled(s))
        matrix::mlfError("ztflat: the braid covers more than the whole shield (filling factor "
                         "above 1)");
    const double R0 = ShieldResistance(s);
    const double M = Homogeneous(s) ? 0 : BraidHoleInductance(s);
    Eigen::VectorXd zt(f.size());
    for (Eigen::Index i = 0; i < f.size(); ++i) {
        const std::complex<double> jw(0, 2 * kPi * f[i]);
        // The two parts are added as complex numbers before the magnitude is taken, since their
        // phases differ. At f = 0 this gives R0.
        zt[i] = std::abs(SkinFactor(f[i], s) * R0 + jw * M);
    }
    return zt;
}

} // namespace kabel
