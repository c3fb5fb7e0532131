#include "solver/vamoral/Faddeeva.h"

#include "platform/base/Constants.h"

#include <array>
#include <cmath>

namespace vamoral {

namespace {

constexpr double InvSqrtPi = 0.56418958354775628695;
constexpr int RationalTerms = 36;

// Weideman's rational approximation (SIAM J. Numer. Anal. 31, 1994): w in
// the upper half plane as a polynomial in (L + iz)/(L - iz), whose
// coefficients are the Fourier coefficients of exp(-t^2)(L^2 + t^2) on the
// mapped line t = L tan(theta/2).
struct Rational {
    double l;
    std::array<double, RationalTerms> a; // a[0] .. a[N-1], constant term first

    Rational() {
        const int n = RationalTerms, m = 2 * n, m2 = 2 * m;
        l = std::sqrt(n / std::sqrt(2.0));
        // f on theta = k pi / m, k = -m+1 .. m-1, with f(pi) = 0 first, then
        // shifted by half the period before the transform.
        std::array<double, 4 * RationalTerms> f{};
        for (int k = -m + 1; k <= m - 1; ++k) {
            const double t = l * std::tan(k * phys::kPi / m / 2);
            f[k + m] = std::exp(-t * t) * (l * l + t * t);
        }
        // f[0] = 0 stands for theta = pi; the shift maps index i to (i + m) mod m2.
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int i = 0; i < m2; ++i)
                sum += f[(i + m) % m2] * std::cos(2 * phys::kPi * double(i) * j / m2);
            a[j - 1] = sum / m2;
        }
    }

    Complex operator()(Complex z) const {
        const Complex iz(-z.imag(), z.real());
        const Complex den = l - iz;
        const Complex zz = (l + iz) / den;
        Complex p = a[RationalTerms - 1];
        for (int j = RationalTerms - 2; j >= 0; --j)
            p = p * zz + a[j];
        return 2.0 * p / (den * den) + InvSqrtPi / den;
    }
};

const Rational& RationalApproximation() {
    static const Rational r;
    return r;
}

// Laplace continued fraction w(z) = (i/sqrt(pi)) / (z - (1/2)/(z - 1/(z - (3/2)/(z - ...)))),
// accurate far from the origin; evaluated from the tail.
Complex ContinuedFraction(Complex z) {
    Complex tail = z;
    for (int n = 40; n >= 1; --n)
        tail = z - (0.5 * n) / tail;
    return Complex(0, InvSqrtPi) / tail;
}

// Upper half plane (Im z >= 0).
Complex FaddeevaUpper(Complex z) {
    if (std::abs(z.real()) + z.imag() > 12.0)
        return ContinuedFraction(z);
    return RationalApproximation()(z);
}

} // namespace

Complex Faddeeva(Complex z) {
    if (z.imag() >= 0)
        return FaddeevaUpper(z);
    // w(z) = 2 exp(-z^2) - w(-z) in the lower half plane.
    return 2.0 * std::exp(-z * z) - FaddeevaUpper(-z);
}

Complex Erfc(Complex z) {
    // erfc(z) = exp(-z^2) w(iz); for Re z < 0 through erfc(z) = 2 - erfc(-z),
    // so that w is always taken in the upper half plane.
    if (z.real() >= 0)
        return std::exp(-z * z) * FaddeevaUpper(Complex(-z.imag(), z.real()));
    const Complex mz = -z;
    return 2.0 - std::exp(-mz * mz) * FaddeevaUpper(Complex(-mz.imag(), mz.real()));
}

} // namespace vamoral
