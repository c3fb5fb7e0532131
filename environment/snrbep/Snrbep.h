#pragma once
// Signal-to-noise ratio (the linear amplitude ratio, its square Eb/N0) and
// bit-error probability of a digital radio link, element by element, for
// MSK with differential detection (modtyp 1), DPSK (2) and BPSK (3).
// direction 1 converts SNR to BEP, any other value BEP to SNR; another modtyp
// leaves the values as they are. An infinite result reads 1e17; a value
// outside the formulas' domain (BEP outside [0, 0.5]) gives NaN.
#include <Eigen/Core>

namespace snrbep {

Eigen::MatrixXd snrbep(const Eigen::MatrixXd& x, double modtyp, double direction);

// Inverse of the complementary error function on [0, 2].
double erfcinv(double q);

} // namespace snrbep
