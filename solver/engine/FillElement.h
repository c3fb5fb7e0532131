#pragma once
// A basis function as test or source of the junction fill, shared by the
// free-space and the cavity fill: a current element and a charge segment on
// each side.
#include "solver/engine/ConCur.h"
#include "solver/engine/Wire.h"

namespace engine::detail {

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
