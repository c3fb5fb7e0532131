#include "solver/engine/Fill.h"

#include "solver/engine/Cavity.h"
#include "solver/engine/FillSkeleton.h"
#include "solver/engine/Kernels.h"
#include "solver/engine/Parallel.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include "platform/base/Cores.h"
#include "platform/base/Exception.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {

using detail::Coefficients;
using detail::MakeCoefficients;

// Vector-potential image factor of two directions: PEC mirrors (-x, -y, z).
double ImageDot(Vec3 t, Vec3 u, bool pmc) {
    const double g = -t.x * u.x - t.y * u.y + t.z * u.z;
    return pmc ? -g : g;
}

double SelfImageFactor(Vec3 u, bool pmc) {
    const double g = u.z * u.z - u.x * u.x - u.y * u.y;
    return pmc ? -g : g;
}

// Off-diagonal entries of row m of a wire's self block, for n = m + 1 .. N
// in order; the two charge kernels of the previous n are carried.
void SelfRowValues(const Wire& w, int m, const Coefficients& c, std::vector<Complex>& out) {
    const int n0 = w.BasisCount;
    const double d = w.SegmentLength, a = w.Radius;
    const double g = c.plane ? SelfImageFactor(w.Direction, c.pmc) : 0.0;
    out.clear();
    Complex prevPlusPlus, prevPlusMinus;
    for (int n = m + 1; n <= n0; ++n) {
        Complex aSum = SameWireKernel(n, m, d, a);
        Complex mp, mm;
        if (n == m + 1) {
            mp = SameWireKernel(n - 0.5, m + 0.5, d, a);
            mm = SameWireKernel(n - 0.5, m - 0.5, d, a);
        } else {
            mp = prevPlusPlus;
            mm = prevPlusMinus;
        }
        const Complex pp = SameWireKernel(n + 0.5, m + 0.5, d, a);
        const Complex pm = SameWireKernel(n + 0.5, m - 0.5, d, a);
        prevPlusPlus = pp;
        prevPlusMinus = pm;
        Complex sSum = mp - mm - pp + pm;
        if (c.plane) {
            aSum += g * SameWireImageKernel(w, n, m, d);
            sSum += c.chargeSign * (SameWireImageKernel(w, n - 0.5, m + 0.5, d) -
                                    SameWireImageKernel(w, n - 0.5, m - 0.5, d) -
                                    SameWireImageKernel(w, n + 0.5, m + 0.5, d) +
                                    SameWireImageKernel(w, n + 0.5, m - 0.5, d));
        }
        out.push_back(c.ca * d * aSum + (c.cphi / d) * sSum);
    }
}

// Writes row m of a wire's self block (n > m) below the diagonal and, unless
// `lowerOnly` (the threaded fill mirrors the block afterwards), above it.
// Without a plane the kernels depend on n - m alone, computed from exact
// half-integer differences, so every row is the first row shifted, bit for
// bit: `firstRow` then holds it and nothing is evaluated again.
void FillWireSelfRow(const Wire& w, int m, const Coefficients& c, bool lowerOnly,
                     const std::vector<Complex>* firstRow) {
    CMatrix& z = Engine().ZMatrix;
    const int f = w.FirstUnknown;
    std::vector<Complex> own;
    if (!firstRow)
        SelfRowValues(w, m, c, own);
    const std::vector<Complex>& values = firstRow ? *firstRow : own;
    for (int n = m + 1; n <= w.BasisCount; ++n) {
        const Complex value = values[n - m - 1];
        z(f + n - 1, f + m - 1) = value;
        if (!lowerOnly)
            z(f + m - 1, f + n - 1) = value;
    }
}

// Self term of basis function m of a wire, loads left out: the free-space
// part is the same for every m, the image part is not.
Complex DiagonalValue(const Wire& w, int m, const Coefficients& c) {
    const double d = w.SegmentLength, a = w.Radius;
    const Complex zd =
        c.ca * d * SameWireKernel(1, 1, d, a) +
        (c.cphi / d) * (SameWireKernel(0.5, 1.5, d, a) - SameWireKernel(0.5, 0.5, d, a) -
                        SameWireKernel(1.5, 1.5, d, a) + SameWireKernel(1.5, 0.5, d, a));
    if (!c.plane)
        return zd;
    const double g = SelfImageFactor(w.Direction, c.pmc);
    const Complex zimg = c.ca * d * g * SameWireImageKernel(w, m, m, d) +
                         (c.cphi / d) * c.chargeSign *
                             (SameWireImageKernel(w, m - 0.5, m + 0.5, d) -
                              SameWireImageKernel(w, m - 0.5, m - 0.5, d) -
                              SameWireImageKernel(w, m + 0.5, m + 0.5, d) +
                              SameWireImageKernel(w, m + 0.5, m - 0.5, d));
    return zd + zimg;
}

// Row m of wire w against every later wire, written with the transposes.
void FillWireCrossRow(const Wire& w, int a, int m, const Coefficients& c, bool lowerOnly) {
    EngineState& s = Engine();
    CMatrix& z = s.ZMatrix;
    const double dw = w.SegmentLength;
    const Vec3 pm = w.PointAt(m), pMinus = w.ChargePointBefore(m), pPlus = w.ChargePointAfter(m);
    const Vec3 ipm = Mirror(pm), ipMinus = Mirror(pMinus), ipPlus = Mirror(pPlus);
    const int row = w.FirstUnknown + m - 1;
    // Kernels from the two test charge points to the charge points k = 0..N
    // of the source wire (s = k + 1/2), each shared by two basis functions.
    std::vector<Complex> fromMinus, fromPlus;
    for (std::size_t pi = a + 1; pi < s.WireList.size(); ++pi) {
        const Wire& p = *s.WireList[pi];
        const double dp = p.SegmentLength;
        const double gamma = Dot(w.Direction, p.Direction);
        const double g = c.plane ? ImageDot(w.Direction, p.Direction, c.pmc) : 0.0;
        fromMinus.resize(p.BasisCount + 1);
        fromPlus.resize(p.BasisCount + 1);
        for (int k = 0; k <= p.BasisCount; ++k) {
            const Vec3 q = p.PointAt(k + 0.5);
            fromMinus[k] = FreeSpaceKernel(Distance(pMinus, q));
            fromPlus[k] = FreeSpaceKernel(Distance(pPlus, q));
            if (c.plane) {
                fromMinus[k] += c.chargeSign * FreeSpaceKernel(Distance(ipMinus, q));
                fromPlus[k] += c.chargeSign * FreeSpaceKernel(Distance(ipPlus, q));
            }
        }
        for (int n = 1; n <= p.BasisCount; ++n) {
            const Vec3 qn = p.PointAt(n);
            Complex aSum = gamma * dw * FreeSpaceKernel(Distance(pm, qn));
            if (c.plane)
                aSum += g * dw * FreeSpaceKernel(Distance(ipm, qn));
            // G(P-, Qn+) - G(P-, Qn-) - G(P+, Qn+) + G(P+, Qn-), images included.
            const Complex sSum = fromMinus[n] - fromMinus[n - 1] - fromPlus[n] + fromPlus[n - 1];
            const Complex value = c.ca * dp * aSum + (c.cphi / dw) * (dw * sSum);
            const int col = p.FirstUnknown + n - 1;
            z(col, row) = value;
            if (!lowerOnly)
                z(row, col) = value;
        }
    }
}

using detail::Element;

// Segment integral seen from distance r: one-point rule, or the closed form
// at the segment's own centre.
Complex SegmentKernel(double r, double delta, double rho) {
    if (std::abs(r) >= NearTolerance)
        return ScaledFreeSpaceKernel(r, delta);
    return KernelSegmentIntegral(-delta / 2, delta / 2, rho);
}

// Free space, with the image in the plane z = 0 when there is one.
class FreeSpaceFill : public detail::FillKernel {
public:
    FreeSpaceFill() : FillKernel(MakeCoefficients()) {}

    // Without a plane every row of a self block is its first row shifted.
    void Prepare(int threads) override {
        const EngineState& s = Engine();
        firstRows_.assign(s.WireList.size(), {});
        if (!c_.plane)
            ParallelFor(static_cast<int>(s.WireList.size()), threads,
                        [&](int a) { SelfRowValues(*s.WireList[a], 1, c_, firstRows_[a]); });
    }
    void SelfRow(int a, int m, bool lowerOnly) const override {
        const Wire& w = *Engine().WireList[a];
        const bool shared = !c_.plane && static_cast<std::size_t>(a) < firstRows_.size();
        FillWireSelfRow(w, m, c_, lowerOnly, shared ? &firstRows_[a] : nullptr);
        const int q = w.FirstUnknown + m - 1;
        Engine().ZMatrix(q, q) = DiagonalValue(w, m, c_);
    }
    void CrossRow(int a, int m, bool lowerOnly) const override {
        FillWireCrossRow(*Engine().WireList[a], a, m, c_, lowerOnly);
    }
    bool Images() const override { return c_.plane; }
    Complex PointKernel(Vec3 p, Vec3 q, bool image) const override {
        return FreeSpaceKernel(Distance(q, image ? Mirror(p) : p));
    }
    // Distances are symmetric to the last bit, the image distance too.
    bool Reciprocal() const override { return true; }
    // The image point is near-switched too: a test point on the image of a
    // source point (points on z = 0) would otherwise divide by zero.
    Complex NearCharge(Vec3 p, Vec3, const detail::ChargeSite& q, Vec3, bool image) const override {
        return SegmentKernel(Distance(q.point, image ? Mirror(p) : p), q.length, q.radius);
    }
    Complex Current(const Element& t, const Element& s, bool sImaged) const override {
        Complex ts = c_.ca * t.length * Dot(t.dir, s.dir) *
                     SegmentKernel(Distance(s.centre, t.centre), s.length, s.radius);
        if (sImaged)
            ts += c_.ca * t.length * ImageDot(t.dir, s.dir, c_.pmc) *
                  SegmentKernel(Distance(s.centre, Mirror(t.centre)), s.length, s.radius);
        return ts;
    }

private:
    std::vector<std::vector<Complex>> firstRows_;
};

} // namespace

void FillWireSelf(const Wire& wire) {
    FreeSpaceFill kernel;
    detail::FillWireSelfWith(kernel, wire);
}

void FillWireCross(const Wire& wire, int a) {
    FreeSpaceFill kernel;
    detail::FillWireCrossWith(kernel, wire, a);
}

int EffectiveFillThreads() {
    const EngineState& s = Engine();
    if (s.FillThreads > 0)
        return s.FillThreads;
    // Every core it may use, but a small system gains nothing from threads started for
    // it and, on a busy machine, loses much waiting for them: one thread per
    // 128 unknowns.
    const int cores = base::UsableCores();
    return std::clamp(static_cast<int>(s.ZMatrix.rows()) / 128, 1, cores);
}

void FillMatrix() {
    EngineState& s = Engine();
    const int threads = EffectiveFillThreads();
    if (!s.UseFreeSpace) {
        RequireGreensLibrary();
        if (!CheckCavityConvergence())
            throw base::Exception("Cavity Green's function didn't converge");
        FillMatrixCavity(threads);
        return;
    }
    FreeSpaceFill kernel;
    detail::FillWith(kernel, threads);
}

} // namespace engine
