#include "solver/engine/Cavity.h"

#include "solver/engine/FillSkeleton.h"
#include "solver/engine/Kernels.h"
#include "solver/engine/Wire.h"

namespace engine {

namespace {

using detail::Coefficients;
using detail::MakeCoefficients;

Complex DirectionalSum(Vec3 t, Vec3 u, const CavityGreensValues& g) {
    return t.x * u.x * g.xx + t.y * u.y * g.yy + t.z * u.z * g.zz;
}

// Row m of a wire's self block, n = m .. N; the two charge values of the
// source side n - 1/2 are those of the previous n's n + 1/2.
void SelfRow(const Wire& w, int m, const Coefficients& c, bool lowerOnly) {
    EngineState& s = Engine();
    const int f = w.FirstUnknown;
    const double d = w.SegmentLength;
    Complex mp, mm;
    for (int n = m; n <= w.BasisCount; ++n) {
        const Complex a = CavityVectorKernel(w, n, m);
        if (n == m) {
            mp = CavityScalarKernel(w, n - 0.5, m + 0.5);
            mm = CavityScalarKernel(w, n - 0.5, m - 0.5);
        }
        const Complex pp = CavityScalarKernel(w, n + 0.5, m + 0.5);
        const Complex pm = CavityScalarKernel(w, n + 0.5, m - 0.5);
        const Complex z = c.ca * d * a + (c.cphi / d) * (mp - mm - pp + pm);
        mp = pp;
        mm = pm;
        s.ZMatrix(f + n - 1, f + m - 1) = z;
        if (!lowerOnly)
            s.ZMatrix(f + m - 1, f + n - 1) = z;
    }
}

// Row m of wire `a` against every later wire, with the transposes.
void CrossRow(int a, int m, const Coefficients& c, bool lowerOnly) {
    EngineState& s = Engine();
    const Wire& w = *s.WireList[a];
    const double dw = w.SegmentLength;
    const Vec3 pm = w.PointAt(m), pMinus = w.ChargePointBefore(m), pPlus = w.ChargePointAfter(m);
    const int row = w.FirstUnknown + m - 1;
    CavityCall call;
    for (std::size_t pi = a + 1; pi < s.WireList.size(); ++pi) {
        const Wire& p = *s.WireList[pi];
        Complex mm, pmv; // phi(-,-) and phi(+,-): test side first, source side second
        for (int n = 1; n <= p.BasisCount; ++n) {
            const Complex av =
                dw * DirectionalSum(w.Direction, p.Direction, call(p.PointAt(n), pm));
            if (n == 1) {
                mm = dw * call(p.PointAt(n - 0.5), pMinus).phi;
                pmv = dw * call(p.PointAt(n - 0.5), pPlus).phi;
            }
            const Vec3 qn = p.PointAt(n + 0.5);
            const Complex mp = dw * call(qn, pMinus).phi;
            const Complex pp = dw * call(qn, pPlus).phi;
            const Complex z = c.ca * p.SegmentLength * av + (c.cphi / dw) * (mp - mm - pp + pmv);
            mm = mp;
            pmv = pp;
            const int col = p.FirstUnknown + n - 1;
            s.ZMatrix(col, row) = z;
            if (!lowerOnly)
                s.ZMatrix(row, col) = z;
        }
    }
}

using detail::Element;

// Direction of the shift at coinciding points. The bisector of the test and
// source directions is the same whichever of the two is the test function,
// so a cell and its mirror agree; for equal directions it is that direction.
Vec3 ShiftDirection(Vec3 t, Vec3 u) {
    const Vec3 b = t + u;
    const double n = Norm(b);
    if (n < 1e-6)
        return t;
    return (1 / n) * b;
}

// Vector kernel between test point p (direction ut) and source point q of an
// element of length l, radius rho and direction us.
Complex KV(CavityCall& call, Vec3 p, Vec3 ut, Vec3 q, double l, double rho, Vec3 us) {
    if (Distance(p, q) >= NearTolerance)
        return l * DirectionalSum(ut, us, call(p, q));
    const Vec3 e = ShiftDirection(ut, us);
    const Vec3 p1 = p + rho * e;
    const CavityGreensValues g1 = call(p1, q);
    const Vec3 p2 = p1 - (2 * rho) * e;
    const CavityGreensValues g2 = call(p2, q);
    const Complex g0 = CavitySingularPart(FreeSpaceKernel(rho));
    const CavityGreensValues dv{((g1.xx - g0) + (g2.xx - g0)) / 2.0,
                                ((g1.yy - g0) + (g2.yy - g0)) / 2.0,
                                ((g1.zz - g0) + (g2.zz - g0)) / 2.0, 0};
    return Dot(ut, us) * CavitySingularPart(KernelSegmentIntegral(-l / 2, l / 2, rho)) +
           l * DirectionalSum(ut, us, dv);
}

// Scalar kernel of a source charge segment (length d, radius rho) at q seen
// from the test point p.
Complex KS(CavityCall& call, Vec3 p, Vec3 ut, Vec3 q, double d, double rho, Vec3 us) {
    if (Distance(p, q) >= NearTolerance)
        return d * call(p, q).phi;
    const Vec3 e = ShiftDirection(ut, us);
    const Vec3 p1 = p + rho * e;
    const Complex g1 = call(p1, q).phi;
    const Vec3 p2 = p1 - (2 * rho) * e;
    const Complex g2 = call(p2, q).phi;
    const Complex g0 = CavitySingularPart(FreeSpaceKernel(rho));
    return CavitySingularPart(KernelSegmentIntegral(-d / 2, d / 2, rho)) +
           d * (((g1 - g0) + (g2 - g0)) / 2.0);
}

class CavityFill : public detail::FillKernel {
public:
    CavityFill() : FillKernel(MakeCoefficients()) {}

    void SelfRow(int a, int m, bool lowerOnly) const override {
        engine::SelfRow(*Engine().WireList[a], m, c_, lowerOnly);
    }
    void CrossRow(int a, int m, bool lowerOnly) const override {
        engine::CrossRow(a, m, c_, lowerOnly);
    }
    Complex PointKernel(Vec3 p, Vec3 q, bool) const override {
        CavityCall call;
        return call(p, q).phi;
    }
    Complex NearCharge(Vec3 p, Vec3 testDir, const detail::ChargeSite& q, Vec3 sourceDir,
                       bool) const override {
        CavityCall call;
        return KS(call, p, testDir, q.point, q.length, q.radius, sourceDir);
    }
    Complex Current(const Element& t, const Element& s, bool) const override {
        CavityCall call;
        return c_.ca * t.length * KV(call, t.centre, t.dir, s.centre, s.length, s.radius, s.dir);
    }
};

} // namespace

void FillWireSelfCavity(const Wire& wire) {
    CavityFill kernel;
    detail::FillWireSelfWith(kernel, wire);
}

void FillWireCrossCavity(const Wire& wire, int a) {
    CavityFill kernel;
    detail::FillWireCrossWith(kernel, wire, a);
}

void FillMatrixCavity(int threads) {
    RequireGreensLibrary();
    CavityFill kernel;
    detail::FillWith(kernel, threads);
}

} // namespace engine
