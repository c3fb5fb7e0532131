#pragma once
// Magnetic shielding factor (field outside / field inside) of a zone whose
// walls are a square wire mesh, the zone replaced by a sphere of radius rskrm.
#include <Eigen/Core>

namespace shield {

// Static shielding factor of magnetic wire: the mesh metal spread into a plate
// of thickness π·rw²/mask on the sphere.
double MeshStaticFactor(double rskrm, double mask, double rw, double myr);

// Complex factor per frequency f [Hz]; rskrm, mask (mesh size) and rw (wire
// radius) in m, sig in S/m. For magnetic wire (myr ≠ 1) the real part of the
// frequencies before the first that reaches the static factor is raised to it,
// all of them when none does.
Eigen::VectorXcd skarmnat(const Eigen::VectorXd& f, double rskrm, double mask, double rw,
                          double sig, double myr);
// The same as 20·log10 of the magnitude.
Eigen::VectorXd skarmnatDb(const Eigen::VectorXd& f, double rskrm, double mask, double rw,
                           double sig, double myr);

} // namespace shield
