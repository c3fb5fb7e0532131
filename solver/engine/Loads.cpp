#include "solver/engine/Loads.h"

#include <cmath>

namespace engine {

Complex LoadImpedance(const LoadEntry& load, double omega, double basisLength, double radius) {
    double r = load.R;
    const double l = load.L, c = load.C;
    // A parallel resonance hit exactly stays finite.
    if (r == 0 && omega * omega * l * c == 1)
        r = 1e-9;
    Complex z = (r + ImagUnit * omega * l) / (1 - omega * omega * l * c + ImagUnit * omega * r * c);
    if (r < 0) {
        // Open series branch: the capacitance alone; without one the element
        // is open, kept finite so the system stays solvable.
        z = c != 0 ? -ImagUnit / (omega * c) : Complex(0, OpenElementReactance);
    }
    if (l < 0) {
        const double sigma = r;
        if (sigma > 0 && 8 / (Mu0 * sigma * radius * radius) > omega)
            z = basisLength / (sigma * Pi * radius * radius);
        else if (sigma > 0)
            z = std::sqrt(omega * Mu0 * 0.5 / sigma) * (basisLength * 0.5 * (1 / Pi)) / radius;
        else
            z = 0;
    }
    return z;
}

LoadEntry LoadFileForm(const LoadEntry& load, double omega, double basisLength, double radius) {
    const Complex z = LoadImpedance(load, omega, basisLength, radius);
    return {z.real(), z.imag(), 0};
}

} // namespace engine
