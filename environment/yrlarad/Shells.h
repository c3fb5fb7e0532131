#pragma once
// The field transmission factor of one zone shell, per frequency.
#include "environment/yrlarad/Definition.h"

#include <Eigen/Core>

#include <complex>

namespace yrlarad {

// Factor by which a field is multiplied behind the shell at the ascending
// frequencies `f`; `avst` [m] bounds the shell radius.
Eigen::VectorXd skalsk(const Eigen::VectorXd& f, const Shell& shell, double avst);

// Field transmission of a spherical shell of outer radius a, inner radius b,
// per skin depth δ: 0 where the wall is 500 skin depths thick or more.
Eigen::VectorXcd sftkR(double a, double b, const Eigen::VectorXd& delta, double mur);

// Field ratio outside/inside of a spherical wire-mesh shell of radius a, mesh
// width am, wire radius rw.
Eigen::VectorXcd volnat(const Eigen::VectorXd& f, double a, double am, double rw, double sigma,
                        double mur);

} // namespace yrlarad
