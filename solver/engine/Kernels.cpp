#include "solver/engine/Kernels.h"

#include "solver/engine/Wire.h"

#include <cmath>

namespace engine {

namespace {

Complex ExpMinusJkROverR(Complex k, double r) {
    const Complex q = -ImagUnit * k;
    const double arg = r * q.imag();
    // One call for both (the same values as sin and cos apart): the fill's
    // largest single cost.
    double sine, cosine;
    ::sincos(arg, &sine, &cosine);
    const Complex phase(cosine, sine);
    // A real wave number (free space) needs no damping factor: exp(0) = 1.
    if (q.real() == 0)
        return phase / r;
    return std::exp(r * q.real()) * phase / r;
}

} // namespace

Complex FreeSpaceKernel(double r) {
    return ExpMinusJkROverR(Engine().WaveNumber, r);
}

Complex ScaledFreeSpaceKernel(double r, double x) {
    return x * FreeSpaceKernel(r);
}

Complex KernelPrimitive(double z, double a) {
    const Complex k = Engine().WaveNumber;
    const Complex k2 = k * k;
    const double root = std::sqrt(z * z + a * a);
    return std::log(z + root) * (1.0 - k2 * a * a / 4.0) -
           ImagUnit * k * z * (1.0 - k2 * (a * a / 6.0 + z * z / 18.0)) - k2 * z * root / 4.0;
}

Complex KernelSegmentIntegral(double z1, double z2, double a) {
    return KernelPrimitive(z2, a) - KernelPrimitive(z1, a);
}

Complex SameWireKernel(double s, double t, double delta, double a) {
    if (s == t)
        return KernelPrimitive(delta / 2, a) - KernelPrimitive(-delta / 2, a);
    return delta * FreeSpaceKernel(std::abs(t - s) * delta);
}

Complex SameWireImageKernel(const Wire& wire, double s, double t, double x) {
    const Vec3 p = wire.PointAt(s);
    const Vec3 q = wire.PointAt(t);
    return x * FreeSpaceKernel(Distance(q, Mirror(p)));
}

} // namespace engine
