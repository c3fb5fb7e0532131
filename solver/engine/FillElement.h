#pragma once
// A basis function as test or source of the junction fill, shared by the
// free-space and the cavity fill: a current element and a charge segment on
// each side.
#include "solver/engine/ConCur.h"
#include "solver/engine/Wire.h"

namespace engine::detail {

// Factors of the vector- and scalar-potential terms at the frequency, and the
// image rule of the plane z = 0 (free space only; the cavity has none).
struct Coefficients {
    Complex ca;   // j*omega*mu0/(4*pi)
    Complex cphi; // j/(4*pi*omega*eps)
    bool plane;
    bool pmc;
    double chargeSign; // image charge: -1 under PEC, +1 under PMC
};

inline Coefficients MakeCoefficients() {
    const EngineState& s = Engine();
    Coefficients c;
    c.ca = ((s.Omega * ImagUnit) * Mu0 / 4.0) / Pi;
    c.cphi = ((ImagUnit / 4.0) / Pi / s.Omega) / s.Epsilon;
    c.plane = GroundPlane(s);
    c.pmc = s.Simul.PmcGroundPlane != 0;
    c.chargeSign = ImageChargeSign(s);
    return c;
}

struct Element {
    Vec3 centre;
    double length;
    Vec3 dir;
    double radius;
    Vec3 qMinus;
    double dMinus, rMinus;
    Vec3 qPlus;
    double dPlus, rPlus;
    bool terminal;
};

inline Element WireElement(const Wire& w, int i) {
    const double h = w.SegmentLength, a = w.Radius;
    return {w.PointAt(i),          h, w.Direction, a,    w.ChargePointBefore(i), h, a,
            w.ChargePointAfter(i), h, a,           false};
}

inline Element JunctionElement(const ConCur& j) {
    return {j.GetMidpoint(),      j.Length,      j.Direction, j.Radius,           j.Start,
            j.StartSegmentLength, j.StartRadius, j.End,       j.EndSegmentLength, j.EndRadius,
            j.IsTerminal != 0};
}

} // namespace engine::detail
