#pragma once
// Far and near fields of the current elements of a saved current file, each
// element a short current element (Hertzian dipole) in free space, with its
// image in a PEC or PMC plane at z = 0 when asked. Time factor e^{jωt}.
#include "solver/postfield/CurrentFile.h"

#include <functional>

namespace postfield {

enum class Plane { None, PEC, PMC };

// The constants of these computations (a little apart from the engine's).
inline constexpr double kLightSpeed = 2.998e8;
inline constexpr double kMu0 = 1.2566370614359173e-06;
inline constexpr double kNearEtaOver4Pi = 30.0; // η = 120π

// The elements with their weights (Δ, halved at a wire's ends) and
// directions, in line order.
struct Elements {
    std::vector<Vec3> point, dir;
    std::vector<double> weight;
    // Wires whose inner points step evenly: their phases go by one rotation.
    struct Run {
        int first = 0, count = 0;
        bool even = false;
        Vec3 step{0, 0, 0};
    };
    std::vector<Run> runs;
};
Elements WeightedElements(const ElementTables& tables);

// rE of one direction (degrees) without e^{-jkr}, in volts.
struct FarField {
    Complex theta, phi;
};
FarField FarFieldAt(const Elements& el, const std::vector<Complex>& currents, double frequency,
                    Plane plane, double thetaDeg, double phiDeg);

// The moments h·I of the elements, real and imaginary parts apart.
void ElementMoments(const Elements& el, const std::vector<Complex>& currents,
                    std::vector<double>& ar, std::vector<double>& ai);
// The same from the moments h·I of the elements (real and imaginary parts),
// formed once for all directions of a block.
FarField FarFieldOfMoments(const Elements& el, const std::vector<double>& ar,
                           const std::vector<double>& ai, double frequency, Plane plane,
                           double thetaDeg, double phiDeg);

// E (V/m) and H (A/m) at a point (metres); terms at R = 0 are left out.
struct NearField {
    std::array<Complex, 3> e, h;
};
NearField NearFieldAt(const Elements& el, const std::vector<Complex>& currents, double frequency,
                      Plane plane, const Vec3& point);

} // namespace postfield
