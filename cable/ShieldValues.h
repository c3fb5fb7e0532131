#pragma once
// The values of one shield of a cross-section as its property dialog edits
// them, in millimetres, and the rules that turn the dialog's diameters into
// them. No Qt.
#include <algorithm>
#include <string>

namespace cable {

enum ShieldKind : int { HomogeneousShield = 1, BraidedShield = 2, FileShield = 3 };

struct ShieldValues {
    double x = 0, y = 0; // centre
    double ri = 0;       // inner radius
    double t = 0;        // wall
    double ti = 0;       // jacket
    double epsfyllre = 1, epsfyllim = 0; // filling: epsfyllre − j·epsfyllim
    double sigma = 1e8, my = 1;
    double epsisol = 1; // jacket
    int typ = HomogeneousShield;
    std::string ztfil; // transfer-impedance file of a file shield; empty: none
    double diam = 0;   // braid wire radius
    double vinkel = 0; // braid angle, degrees
    int antcar = 0, anttrad = 0;
    std::string namn;
};

// A braid of two wire layers of radius `wireRadius` on inner diameter `id`.
inline double BraidOuterDiameter(double id, double wireRadius) {
    return id + 8 * wireRadius;
}

// Radius, wall and jacket from the three diameters; a wall or jacket that
// would be negative is 0.
inline void SetDiameters(ShieldValues& s, double id, double yd, double inkld) {
    s.ri = id / 2;
    s.t = std::max(0.0, yd / 2 - s.ri);
    s.ti = std::max(0.0, inkld / 2 - s.t - s.ri);
}

} // namespace cable
