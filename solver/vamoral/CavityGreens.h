#pragma once
// Green's functions of the closed rectangular PEC cavity 0 <= x <= Lx,
// 0 <= y <= Ly, 0 <= z <= Lz, normalised like exp(-jkR)/R (no 1/(4*pi)):
// the diagonal of the vector-potential dyadic and the scalar potential.
// Summed by Ewald's split of the image lattice into a Gaussian-damped image
// sum and a Gaussian-damped mode sum.
#include "solver/vamoral/Faddeeva.h"

#include <array>

namespace vamoral {

struct CavityPoint {
    double x = 0, y = 0, z = 0;
};

struct CavityQuery {
    double lx = 1, ly = 1, lz = 1; // m, all > 0
    Complex k;                     // 1/m, Im k <= 0 for a lossy filling
    double tolerance = 1e-4;       // m; a shell stops the sums below tolerance/min(L)
    CavityPoint observation, source;
};

struct CavityValues {
    Complex gxx, gyy, gzz, gphi;
    // Shells of the longer of the two sums; above MaxShells when a sum did not
    // converge or the query has no finite answer (values are then zero).
    int shells = 0;
};

inline constexpr int MaxShells = 100;

CavityValues CavityGreens(const CavityQuery& q);

// Ewald's splitting parameter for a cavity and wave number (1/m).
double EwaldParameter(double lx, double ly, double lz, Complex k);

} // namespace vamoral
