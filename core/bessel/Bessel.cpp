#include "core/bessel/Bessel.h"

#include <cmath>

namespace bessel {

namespace {

using Complex = std::complex<double>;

// Coefficients of one order: R/S in y = x² for |x| ≤ 8; P and Q in y = (8/x)²
// beyond, with the phase shift and 2/π rounded as the published forms use them.
struct Coefficients {
    double r[6];
    double s[6];
    double p[5];
    double q[5];
    double phase;
};

constexpr Coefficients kJ0{
    {57568490574.0, -13362590354.0, 651619640.7, -11214424.18, 77392.33017, -184.9052456},
    {57568490411.0, 1029532985.0, 9494680.718, 59272.64853, 267.8532712, 1.0},
    {1.0, -0.1098628627e-2, 0.2734510407e-4, -0.2073370639e-5, 0.2093887211e-6},
    {-0.1562499995e-1, 0.1430488765e-3, -0.6911147651e-5, 0.7621095161e-6, -0.934935152e-7},
    0.785398164};

constexpr Coefficients kJ1{
    {72362614232.0, -7895059235.0, 242396853.1, -2972611.439, 15704.48260, -30.16036606},
    {144725228442.0, 2300535178.0, 18583304.74, 99447.43394, 376.9991397, 1.0},
    {1.0, 0.183105e-2, -0.3516396496e-4, 0.2457520174e-5, -0.240337019e-6},
    {0.04687499995, -0.2002690873e-3, 0.8449199096e-5, -0.88228987e-6, 0.105787412e-6},
    2.356194491};

template <typename T, std::size_t N> T horner(const double (&c)[N], T y) {
    T sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        sum = c[i] + y * sum;
    return sum;
}

template <typename T> T smallArgument(const Coefficients& c, T x) {
    const T y = x * x;
    return horner(c.r, y) / horner(c.s, y);
}

// Re x ≥ 0 (or NaN) here.
template <typename T> T largeArgument(const Coefficients& c, T x) {
    const T z = 8.0 / x;
    const T y = z * z;
    const T xx = x - c.phase;
    return std::sqrt(0.636619772 / x) *
           (std::cos(xx) * horner(c.p, y) - z * std::sin(xx) * horner(c.q, y));
}

template <typename T> T j0(T x) {
    if (std::abs(x) <= 8.0)
        return smallArgument(kJ0, x);
    return largeArgument(kJ0, std::real(x) < 0.0 ? T(-x) : x);
}

template <typename T> T j1(T x) {
    if (std::abs(x) <= 8.0)
        return x * smallArgument(kJ1, x);
    if (std::real(x) < 0.0)
        return -largeArgument(kJ1, T(-x));
    return largeArgument(kJ1, x);
}

// sqrt(1/(2πx))·2·cos(x − θ)·exp(−|Im x|), with both exponents' real parts ≤ 0.
Complex scaledLeadingTerm(Complex x, double theta) {
    const double b = x.imag();
    const double phi = x.real() - theta;
    const Complex s = b > 0.0 ? std::exp(Complex(-2.0 * b, phi)) + std::exp(Complex(0.0, -phi))
                              : std::exp(Complex(2.0 * b, -phi)) + std::exp(Complex(0.0, phi));
    return std::sqrt(1.0 / (6.283185307179586 * x)) * s;
}

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;

} // namespace

double besj0(double x) {
    return j0(x);
}
double besj1(double x) {
    return j1(x);
}
Complex besj0(Complex x) {
    return j0(x);
}
Complex besj1(Complex x) {
    return j1(x);
}

Complex besj0asy(Complex x) {
    return scaledLeadingTerm(x.real() < 0.0 ? -x : x, kQuarterPi);
}
Complex besj1asy(Complex x) {
    return x.real() < 0.0 ? -scaledLeadingTerm(-x, kThreeQuarterPi)
                          : scaledLeadingTerm(x, kThreeQuarterPi);
}
double besj0asy(double x) {
    return besj0asy(Complex(x)).real();
}
double besj1asy(double x) {
    return besj1asy(Complex(x)).real();
}

} // namespace bessel
