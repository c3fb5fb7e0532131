#pragma once
// Magnetic shielding factor (field outside / field inside) of a zone whose
// walls are a homogeneous metal shell of outer radius a and inner radius b.
#include <Eigen/Core>

namespace shield {

// Complex factor per frequency f [Hz]; a, b in m, sig in S/m. A wall of 500
// skin depths or more overflows the complex form: matrix::ModuleError.
Eigen::VectorXcd skarmhom(const Eigen::VectorXd& f, double a, double b, double sig, double myr);
// 20·log10 of its magnitude at every frequency, thick walls through the
// logarithm of the large-argument form.
Eigen::VectorXd skarmhomDb(const Eigen::VectorXd& f, double a, double b, double sig, double myr);

} // namespace shield
