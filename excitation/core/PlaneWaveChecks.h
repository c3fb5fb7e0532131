#pragma once
// The plane-wave dialog's OK rules on the excited range, the ground and the
// incidence angle.
#include <optional>

namespace excitation {

enum class PlaneWaveField { Start, Stop, Z, Sigma, Eps, Theta };

struct PlaneWaveValues {
    double start, stop, z, sigma, eps, theta;
    double length; // the cable's, as its label shows it
    bool pec;      // the perfectly conducting ground is ticked
};

struct PlaneWaveFault {
    int message; // its number; 252 is followed by the length and message 21
    PlaneWaveField focus;
};

// A ground of at least this conductivity [S/m] counts as perfectly conducting.
constexpr double kPecSigma = 1e8;

std::optional<PlaneWaveFault> CheckPlaneWave(const PlaneWaveValues& v);

} // namespace excitation
