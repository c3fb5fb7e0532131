#include "solver/engine/Cavity.h"
#include "solver/engine/ConCur.h"
#include "solver/engine/Wire.h"

namespace engine {

namespace {

// E of a current element I*length*u at `centre` with the point charges
// -I/(jw) at `minus` and +I/(jw) at `plus`, seen at r: the vector potential
// from one call, the gradient of the scalar potential by central differences
// of step `step` along each axis (13 calls).
void AddElementCavityField(CavityCall& call, Complex (&e)[3], Vec3 r, Complex current,
                           double length, Vec3 u, Vec3 centre, Vec3 minus, Vec3 plus, double step) {
    const EngineState& s = Engine();
    const CavityGreensValues g = call(r, centre);
    const Complex cv = -ImagUnit * s.Omega * (Mu0 / (4 * Pi)) * length * current;
    e[0] += cv * u.x * g.xx;
    e[1] += cv * u.y * g.yy;
    e[2] += cv * u.z * g.zz;
    const Complex cs = (ImagUnit * current) / (4 * Pi * s.Omega * s.Epsilon);
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int q = 0; q < 3; ++q) {
        const Vec3 ahead = r + step * axes[q], behind = r - step * axes[q];
        const Complex g1 = call(ahead, minus).phi;
        const Complex g2 = call(behind, minus).phi;
        const Complex g3 = call(ahead, plus).phi;
        const Complex g4 = call(behind, plus).phi;
        e[q] -= cs * (g1 - g2 - g3 + g4) / (2 * step);
    }
}

} // namespace

void Wire::AddCavityNearField(Complex& ex, Complex& ey, Complex& ez, Complex&, Complex&, Complex&,
                              double x, double y, double z) const {
    const EngineState& s = Engine();
    const Vec3 r{x, y, z};
    CavityCall call;
    Complex e[3] = {};
    for (int i = 1; i <= BasisCount; ++i) {
        const Vec3 ri = PointAt(i);
        // Only a basis function whose peak lies within two radii is left out;
        // the rest of the wire still radiates to this point.
        if (2 * Radius >= Distance(r, ri))
            continue;
        AddElementCavityField(call, e, r, s.CurrentVector[FirstUnknown + i - 1], SegmentLength,
                              Direction, ri, ChargePointBefore(i), ChargePointAfter(i), Radius);
    }
    ex += e[0];
    ey += e[1];
    ez += e[2];
}

void ConCur::AddCavityNearField(Complex& ex, Complex& ey, Complex& ez, Complex&, Complex&, Complex&,
                                double x, double y, double z) const {
    const EngineState& s = Engine();
    const Vec3 r{x, y, z};
    const Vec3 m = GetMidpoint();
    if (2 * Radius >= Distance(r, m))
        return;
    CavityCall call;
    Complex e[3] = {};
    AddElementCavityField(call, e, r, s.CurrentVector[MatrixIndex], Length, Direction, m, Start,
                          End, Radius);
    ex += e[0];
    ey += e[1];
    ez += e[2];
}

} // namespace engine
