#include "solver/engine/Cavity.h"

#include "solver/engine/ConCur.h"
#include "solver/engine/Fill.h"
#include "solver/engine/FillSkeleton.h"
#include "solver/engine/Kernels.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include "platform/base/Exception.h"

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

// Entry between two junctions (or any two elements), test t, source s; a
// charge on a wall (segment length 0) is left out with its calls.
Complex Entry(CavityCall& call, const Element& t, const Element& s, const Coefficients& c) {
    const Complex v =
        c.ca * t.length * KV(call, t.centre, t.dir, s.centre, s.length, s.radius, s.dir);
    Complex sum = v;
    if (s.dMinus > 0) {
        const Complex e = KS(call, t.qPlus, t.dir, s.qMinus, s.dMinus, s.rMinus, s.dir);
        const Complex b = KS(call, t.qMinus, t.dir, s.qMinus, s.dMinus, s.rMinus, s.dir);
        sum += c.cphi * ((e - b) / s.dMinus);
    }
    if (s.dPlus > 0) {
        const Complex e = KS(call, t.qPlus, t.dir, s.qPlus, s.dPlus, s.rPlus, s.dir);
        const Complex b = KS(call, t.qMinus, t.dir, s.qPlus, s.dPlus, s.rPlus, s.dir);
        sum -= c.cphi * ((e - b) / s.dPlus);
    }
    return sum;
}

// Junction J as test against every wire basis function; the potentials of a
// wire's charge point are carried from basis i - 1 to i.
void RowAgainstWires(int row, const Element& jt, const Coefficients& c) {
    EngineState& s = Engine();
    CavityCall call;
    for (const auto& wp : s.WireList) {
        const Wire& w = *wp;
        const double h = w.SegmentLength, a = w.Radius;
        const Vec3 u = w.Direction;
        Complex endMinus, startMinus;
        for (int i = 1; i <= w.BasisCount; ++i) {
            const Complex kv = KV(call, jt.centre, jt.dir, w.PointAt(i), h, a, u);
            if (i == 1) {
                const Vec3 q = w.ChargePointBefore(i);
                endMinus = KS(call, jt.qPlus, jt.dir, q, h, a, u);
                startMinus = KS(call, jt.qMinus, jt.dir, q, h, a, u);
            }
            const Vec3 q = w.ChargePointAfter(i);
            const Complex endPlus = KS(call, jt.qPlus, jt.dir, q, h, a, u);
            const Complex startPlus = KS(call, jt.qMinus, jt.dir, q, h, a, u);
            s.ZMatrix(row, w.FirstUnknown + i - 1) =
                c.ca * jt.length * kv +
                c.cphi * ((endMinus - startMinus) - (endPlus - startPlus)) / h;
            endMinus = endPlus;
            startMinus = startPlus;
        }
    }
}

// Junction J as source against every wire basis function as test.
void ColumnAgainstWires(int col, const Element& js, const Coefficients& c) {
    EngineState& s = Engine();
    CavityCall call;
    for (const auto& wp : s.WireList) {
        const Wire& w = *wp;
        const double h = w.SegmentLength;
        const Vec3 u = w.Direction;
        // Potentials of J's Start and End charges at the wire's charge points.
        Complex startMinus = 0, endMinus = 0;
        for (int i = 1; i <= w.BasisCount; ++i) {
            const Complex kv = KV(call, w.PointAt(i), u, js.centre, js.length, js.radius, js.dir);
            const Vec3 before = w.ChargePointBefore(i), after = w.ChargePointAfter(i);
            Complex startPlus = 0, endPlus = 0;
            if (js.dMinus > 0) {
                if (i == 1)
                    startMinus = KS(call, before, u, js.qMinus, js.dMinus, js.rMinus, js.dir);
                startPlus = KS(call, after, u, js.qMinus, js.dMinus, js.rMinus, js.dir);
            }
            if (js.dPlus > 0) {
                if (i == 1)
                    endMinus = KS(call, before, u, js.qPlus, js.dPlus, js.rPlus, js.dir);
                endPlus = KS(call, after, u, js.qPlus, js.dPlus, js.rPlus, js.dir);
            }
            Complex z = c.ca * h * kv;
            if (js.dMinus > 0)
                z += c.cphi * ((startPlus - startMinus) / js.dMinus);
            if (js.dPlus > 0)
                z -= c.cphi * ((endPlus - endMinus) / js.dPlus);
            s.ZMatrix(w.FirstUnknown + i - 1, col) = z;
            startMinus = startPlus;
            endMinus = endPlus;
        }
    }
}

class CavityFill : public detail::FillKernel {
public:
    CavityFill() : c_(MakeCoefficients()) {}

    void SelfRow(int a, int m, bool lowerOnly) const override {
        engine::SelfRow(*Engine().WireList[a], m, c_, lowerOnly);
    }
    void CrossRow(int a, int m, bool lowerOnly) const override {
        engine::CrossRow(a, m, c_, lowerOnly);
    }
    void JunctionRow(int index, const std::vector<Element>& all) const override {
        RowAgainstWires(index, all[index], c_);
    }
    void JunctionColumn(int index, const std::vector<Element>& all) const override {
        ColumnAgainstWires(index, all[index], c_);
    }
    Complex JunctionEntry(const Element& t, const Element& s) const override {
        CavityCall call;
        return Entry(call, t, s, c_);
    }

private:
    Coefficients c_;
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

void FillJunctionRowCavity(const ConCur&, int j, int wireUnknowns) {
    CavityFill kernel;
    detail::FillJunctionRowWith(kernel, j, wireUnknowns);
}

void FillJunctionColumnCavity(const ConCur&, int j, int wireUnknowns) {
    CavityFill kernel;
    detail::FillJunctionColumnWith(kernel, j, wireUnknowns);
}

void FillMatrixCavity(int threads) {
    RequireGreensLibrary();
    CavityFill kernel;
    detail::FillWith(kernel, threads);
}

} // namespace engine
