#pragma once
// The two assessments of the field-exposure module and what they hand to the
// result files.
#include "environment/yrlarad/Definition.h"

#include <Eigen/Core>

#include <optional>
#include <utility>
#include <vector>

namespace yrlarad {

struct Results {
    Eigen::MatrixXd Y;   // (frequency, level) or 0 rows
    Eigen::MatrixXd ITU; // (frequency, background level [dBµV/m]) or 0 rows
    std::optional<double> maxlevel, ymin;
    double fFirst = 0, fLast = 0; // the receiver grid's ends
};

// ---- Immunity ----------------------------------------------------------

// The spectral lines of one radar, thinned to about nR + 1, at positive
// frequencies in ascending order (a sideband below 0 Hz is the real signal's
// line at |f|; one at 0 Hz carries no field).
Curve radarpulsfrek(const Radar& radar, long nR);
// Bound on the lines of all radars together (each gives about nR + 3).
constexpr double kMaxSpectralLines = 1e7;
// Lines of the transmitters and radars at the unit, after its shells.
Curve ImmunitySpectrum(const Immunity& d);

// ---- Radio reception ---------------------------------------------------

// Largest number of grid points a receiver band may ask for.
constexpr Eigen::Index kMaxGridPoints = 1000000;

struct Grid {
    Eigen::VectorXd f;    // fmin, fmin + B, ... (the last at or above fmax)
    Eigen::VectorXd fREM; // band edges: each f − B/2, then the last f + B/2
};
Grid MakeGrid(double B, double fmin, double fmax);

// Per grid point the squared band value of a dense curve: the larger of its
// highest row inside the band and its value interpolated at the grid point.
Eigen::VectorXd bandmax(const Grid& grid, const Curve& curve);

Results ReceptionLevels(const Reception& d);

Results Compute(const Definition& d);

// The rows (f, v) whose values are both finite: no result file holds Inf or NaN.
Eigen::MatrixXd FiniteRows(const Eigen::VectorXd& f, const Eigen::VectorXd& v);

Curve CurveFromRows(const std::vector<std::pair<double, double>>& rows);

// Linear interpolation at xi of the strictly ascending samples (x, y); NaN
// outside [x(0), x(end)]. One sample gives its value at its own frequency.
Eigen::VectorXd Interpolate(const Eigen::VectorXd& x, const Eigen::VectorXd& y,
                            const Eigen::VectorXd& xi);

} // namespace yrlarad
