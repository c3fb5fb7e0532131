#pragma once
// Magnitude of the transfer impedance per unit length [Ω/m] of a cable shield:
// a braid of round wires (diffusion through the wires plus leakage through the
// rhombic holes) or a homogeneous tube (diffusion through the wall).
#include <Eigen/Core>

namespace kabel {

// One shield. For a braid exactly one of car, Nc and K is −1 and is derived
// from the other two; car = 0 is a homogeneous tube (diam its outer diameter,
// wd its wall thickness; Nc, K and psi unused).
struct ShieldSpec {
    double diam = 0; // m
    double sig = 0;  // S/m
    double myr = 1;
    double wd = 0;  // m: wire diameter, or wall thickness
    double car = 0; // carriers
    double Nc = -1; // wires per carrier
    double K = -1;  // optical coverage, fraction
    double psi = 0; // weave angle, degrees
};

// The braid's filling factor and its complete carrier and wire counts.
struct BraidGeometry {
    double F, car, Nc;
};
// matrix::ModuleError when none of car, Nc, K is −1.
BraidGeometry DeriveBraid(const ShieldSpec& s);

// A braid whose filling factor F exceeds 1 (optical coverage over 100 %):
// its holes would have negative size. A homogeneous tube never is.
bool BraidOverfilled(const ShieldSpec& s);

// Direct-current resistance per unit length [Ω/m].
double ShieldResistance(const ShieldSpec& s);

// Hole inductance per unit length [H/m] of a braid.
double BraidHoleInductance(const ShieldSpec& s);

// |Zt| per frequency f [Hz]; matrix::ModuleError for an overfilled braid.
Eigen::VectorXd ztflat(const Eigen::VectorXd& f, const ShieldSpec& s);

} // namespace kabel
