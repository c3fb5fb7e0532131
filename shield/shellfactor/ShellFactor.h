#pragma once
// Magnetic shielding of a zone replaced by a spherical shell, per frequency:
// the field outside divided by the field inside. One code for every module that
// shields: the zone shield plots and the field-exposure assessments differ only
// in their thresholds, which are therefore parameters.
#include <complex>
#include <optional>

namespace shield {

using Complex = std::complex<double>;

constexpr double kMu0 = 4e-7 * 3.141592653589793;

// Skin depth [m] of a conductor at frequency f [Hz].
double SkinDepth(double f, double sigma, double mur);

// Complex wave number times the outer and inner radius and the wall, (1 + j)·r/δ;
// Re(kd) is the wall thickness in skin depths.
struct ShellWave {
    Complex ka, kb, kd;
};
ShellWave ShellWaveNumbers(double a, double b, double delta);

// The coefficients of cosh(kd) (Q) and sinh(kd) (P) in the shell's field ratio.
struct ShellTerms {
    Complex Q, P;
};
ShellTerms ShellCoefficients(const ShellWave& w, double a, double b, double mur);

// Walls this many skin depths thick or more: cosh and sinh of kd overflow near 710.
constexpr double kThickWallSkinDepths = 500;

// Field ratio (b/a)·(cosh(kd)·Q + sinh(kd)·P) of a homogeneous shell of outer
// radius a and inner radius b; nullopt where Re(kd) ≥ thickLimit.
std::optional<Complex> HomogeneousShellFactor(double a, double b, double delta, double mur,
                                              double thickLimit = kThickWallSkinDepths);
// 20·log10 of its magnitude for any wall, thick walls through e^kd/2.
double HomogeneousShellFactorDb(double a, double b, double delta, double mur,
                                double thickLimit = kThickWallSkinDepths);

// Where the wire impedance leaves J0/J1 for their scaled large-argument forms,
// on the Bessel argument x (x² = −jωμσ·rw²).
struct BesselSwitch {
    enum class On { ModulusAbove, SquareAtLeast };
    On on;
    double limit;
    bool UseAsymptotic(Complex x) const;
};
// The zone shield dialog's mesh switches at |x| > 1000, the field-exposure
// module's at |x|² ≥ 10·√2.
constexpr BesselSwitch kMeshDialogSwitch{BesselSwitch::On::ModulusAbove, 1000};
constexpr BesselSwitch kFieldExposureSwitch{BesselSwitch::On::SquareAtLeast,
                                            14.142135623730951};

// Sheet inductance [H] of a square mesh of width am [m] and wire radius rw [m].
double MeshSheetInductance(double am, double rw);
// Internal impedance of the wires per square [Ω], skin effect included.
Complex MeshWireImpedance(double f, double am, double rw, double sigma, double mur,
                          const BesselSwitch& sw);
// Field ratio of a spherical wire-mesh shell of radius a [m].
Complex MeshShellFactor(double f, double a, double am, double rw, double sigma, double mur,
                        const BesselSwitch& sw);

} // namespace shield
