#pragma once
// The Faddeeva function w(z) = exp(-z^2) erfc(-iz) and the complex erfc built
// on it, for the Ewald sums of the cavity Green's function.
#include <complex>

namespace vamoral {

using Complex = std::complex<double>;

// w(z) for any complex z.
Complex Faddeeva(Complex z);
// erfc(z) for any complex z.
Complex Erfc(Complex z);

} // namespace vamoral
