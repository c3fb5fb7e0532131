#include "solver/engine/Cavity.h"

#include "solver/engine/Kernels.h"
#include "solver/engine/Wire.h"

namespace engine {

Complex CavitySingularPart(Complex freeSpace) {
    return Engine().WaveNumber.imag() == 0 ? Complex(freeSpace.real(), 0) : freeSpace;
}

namespace {

Complex Weighted(Vec3 u, const CavityGreensValues& g) {
    return u.x * u.x * g.xx + u.y * u.y * g.yy + u.z * u.z * g.zz;
}

// The library's value at coinciding points: the mean of two calls one radius
// either side along the wire, less exp(-jka)/a each, plus the closed-form
// segment integral of the free-space part.
template <class Pick> Complex SameWireCavityKernel(const Wire& w, double s, double t, Pick pick) {
    CavityCall call;
    const Vec3 p = w.PointAt(s), q = w.PointAt(t);
    const double d = w.SegmentLength, a = w.Radius;
    if (s != t)
        return d * pick(call(q, p));
    const Complex g0 = CavitySingularPart(FreeSpaceKernel(a));
    const Vec3 q1 = q + a * w.Direction;
    const Complex d1 = pick(call(q1, p)) - g0;
    const Vec3 q2 = q1 - (2 * a) * w.Direction;
    const Complex d2 = pick(call(q2, p)) - g0;
    return d * ((d1 + d2) / 2.0) + CavitySingularPart(KernelSegmentIntegral(-d / 2, d / 2, a));
}

} // namespace

Complex CavityVectorKernel(const Wire& wire, double s, double t) {
    return SameWireCavityKernel(
        wire, s, t, [&](const CavityGreensValues& g) { return Weighted(wire.Direction, g); });
}

Complex CavityScalarKernel(const Wire& wire, double s, double t) {
    return SameWireCavityKernel(wire, s, t, [](const CavityGreensValues& g) { return g.phi; });
}

} // namespace engine
