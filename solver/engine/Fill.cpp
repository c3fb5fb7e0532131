#include "solver/engine/Fill.h"

#include "solver/engine/Cavity.h"
#include "solver/engine/ConCur.h"
#include "solver/engine/FillElement.h"
#include "solver/engine/Kernels.h"
#include "solver/engine/Loads.h"
#include "solver/engine/Parallel.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <atomic>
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

// Diagonal of a wire's self block with its loads.
void FillWireDiagonal(const Wire& w, const Coefficients& c) {
    EngineState& s = Engine();
    const int n0 = w.BasisCount, f = w.FirstUnknown;
    const double d = w.SegmentLength, a = w.Radius;
    const Complex zd =
        c.ca * d * SameWireKernel(1, 1, d, a) +
        (c.cphi / d) * (SameWireKernel(0.5, 1.5, d, a) - SameWireKernel(0.5, 0.5, d, a) -
                        SameWireKernel(1.5, 1.5, d, a) + SameWireKernel(1.5, 0.5, d, a));
    const double g = c.plane ? SelfImageFactor(w.Direction, c.pmc) : 0.0;
    const double basisLength = (n0 + 1) * d / n0;
    const bool fileForm = s.SweepLoadsFromFiles != 0 || s.LoadsFromFiles != 0;
    for (int m = 1; m <= n0; ++m) {
        Complex zimg = 0;
        if (c.plane)
            zimg = c.ca * d * g * SameWireImageKernel(w, m, m, d) +
                   (c.cphi / d) * c.chargeSign *
                       (SameWireImageKernel(w, m - 0.5, m + 0.5, d) -
                        SameWireImageKernel(w, m - 0.5, m - 0.5, d) -
                        SameWireImageKernel(w, m + 0.5, m + 0.5, d) +
                        SameWireImageKernel(w, m + 0.5, m - 0.5, d));
        const int q = f + m - 1;
        const LoadEntry load{s.LoadR[q], s.LoadL[q], s.LoadC[q]};
        const Complex zload =
            fileForm ? Complex(load.R, load.L) : LoadImpedance(load, s.Omega, basisLength, a);
        s.ZMatrix(q, q) = zd + zimg + zload;
    }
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
using detail::JunctionElement;
using detail::WireElement;

// Segment integral seen from distance r: one-point rule, or the closed form
// at the segment's own centre.
Complex SegmentKernel(double r, double delta, double rho) {
    if (std::abs(r) >= NearTolerance)
        return ScaledFreeSpaceKernel(r, delta);
    return KernelSegmentIntegral(-delta / 2, delta / 2, rho);
}

// Whether a source gets image terms: a ground-plane junction under PEC
// already holds its image.
bool SourceImaged(const Element& s, const Coefficients& c, const TSimul& simul) {
    return c.plane && !(simul.PecGroundPlane && s.terminal);
}

// Potential of a source charge segment (centre q, length d, radius rho) at
// the test point p, with its image charge when imaged. The image term uses
// the near switch too: a test point on the image of a source point (points
// on z = 0) would otherwise divide by zero.
Complex ChargePotential(Vec3 q, double d, double rho, Vec3 p, bool imaged, const Coefficients& c) {
    Complex k = SegmentKernel(Distance(q, p), d, rho);
    if (imaged)
        k += c.chargeSign * SegmentKernel(Distance(q, Mirror(p)), d, rho);
    return k;
}

// Entry for test t and source s from the four charge potentials P(-+),
// P(--), P(++), P(+-): source charge sign first, test point second.
Complex AssembleEntry(const Element& t, const Element& s, bool imaged, Complex pmp, Complex pmm,
                      Complex ppp, Complex ppm, const Coefficients& c) {
    const double udot = Dot(t.dir, s.dir);
    Complex v =
        c.ca * t.length * udot * SegmentKernel(Distance(s.centre, t.centre), s.length, s.radius);
    if (imaged) {
        const double sigma = ImageDot(t.dir, s.dir, c.pmc);
        v += c.ca * t.length * sigma *
             SegmentKernel(Distance(s.centre, Mirror(t.centre)), s.length, s.radius);
    }
    return v + c.cphi * ((pmp - pmm) / s.dMinus - (ppp - ppm) / s.dPlus);
}

Complex JunctionEntry(const Element& t, const Element& s, const Coefficients& c,
                      const TSimul& simul) {
    const bool img = SourceImaged(s, c, simul);
    return AssembleEntry(t, s, img, ChargePotential(s.qMinus, s.dMinus, s.rMinus, t.qPlus, img, c),
                         ChargePotential(s.qMinus, s.dMinus, s.rMinus, t.qMinus, img, c),
                         ChargePotential(s.qPlus, s.dPlus, s.rPlus, t.qPlus, img, c),
                         ChargePotential(s.qPlus, s.dPlus, s.rPlus, t.qMinus, img, c), c);
}

// Row of test junction `test` against every wire basis function. The
// potentials at a wire's charge points k = 0..N (s = k + 1/2) are each
// shared by two neighbouring basis functions.
void JunctionRowAgainstWires(int row, const Element& test, const std::vector<Element>& all,
                             const Coefficients& c) {
    EngineState& s = Engine();
    std::vector<Complex> toPlus, toMinus;
    for (const auto& w : s.WireList) {
        const int n = w->BasisCount;
        const bool img = c.plane; // a wire source is never a terminal
        toPlus.resize(n + 1);
        toMinus.resize(n + 1);
        for (int k = 0; k <= n; ++k) {
            const Vec3 q = w->PointAt(k + 0.5);
            toPlus[k] = ChargePotential(q, w->SegmentLength, w->Radius, test.qPlus, img, c);
            toMinus[k] = ChargePotential(q, w->SegmentLength, w->Radius, test.qMinus, img, c);
        }
        for (int i = 1; i <= n; ++i) {
            const int col = w->FirstUnknown + i - 1;
            s.ZMatrix(row, col) = AssembleEntry(test, all[col], img, toPlus[i - 1], toMinus[i - 1],
                                                toPlus[i], toMinus[i], c);
        }
    }
}

// Column of source junction `source` against every wire basis function as
// test; the test charge points are shared in the same way.
void JunctionColumnAgainstWires(int col, const Element& source, const std::vector<Element>& all,
                                const Coefficients& c) {
    EngineState& s = Engine();
    const bool img = SourceImaged(source, c, s.Simul);
    std::vector<Complex> fromMinus, fromPlus;
    for (const auto& w : s.WireList) {
        const int n = w->BasisCount;
        fromMinus.resize(n + 1);
        fromPlus.resize(n + 1);
        for (int k = 0; k <= n; ++k) {
            const Vec3 q = w->PointAt(k + 0.5);
            fromMinus[k] = ChargePotential(source.qMinus, source.dMinus, source.rMinus, q, img, c);
            fromPlus[k] = ChargePotential(source.qPlus, source.dPlus, source.rPlus, q, img, c);
        }
        for (int i = 1; i <= n; ++i) {
            const int row = w->FirstUnknown + i - 1;
            s.ZMatrix(row, col) = AssembleEntry(all[row], source, img, fromMinus[i],
                                                fromMinus[i - 1], fromPlus[i], fromPlus[i - 1], c);
        }
    }
}

// Every basis function as an element, indexed by its unknown.
std::vector<Element> AllElements() {
    const EngineState& s = Engine();
    std::vector<Element> all;
    all.reserve(s.ZMatrix.rows());
    for (const auto& w : s.WireList)
        for (int i = 1; i <= w->BasisCount; ++i)
            all.push_back(WireElement(*w, i));
    for (const auto& j : s.JunctionList)
        all.push_back(JunctionElement(*j));
    return all;
}

void FillMatrixParallel(int threads) {
    EngineState& s = Engine();
    threads = std::max(threads, 1);
    const Coefficients c = MakeCoefficients();
    struct Row {
        int wire, m;
    };
    std::vector<Row> rows;
    for (std::size_t a = 0; a < s.WireList.size(); ++a)
        for (int m = 1; m <= s.WireList[a]->BasisCount; ++m)
            rows.push_back({static_cast<int>(a), m});
    // First rows of the self blocks, shared by all rows in free space.
    std::vector<std::vector<Complex>> firstRows(s.WireList.size());
    if (!c.plane)
        ParallelFor(static_cast<int>(s.WireList.size()), threads,
                    [&](int a) { SelfRowValues(*s.WireList[a], 1, c, firstRows[a]); });
    ParallelFor(static_cast<int>(rows.size()), threads, [&](int i) {
        const Wire& w = *s.WireList[rows[i].wire];
        FillWireSelfRow(w, rows[i].m, c, true, c.plane ? nullptr : &firstRows[rows[i].wire]);
        FillWireCrossRow(w, rows[i].wire, rows[i].m, c, true);
    });
    ParallelFor(static_cast<int>(s.WireList.size()), threads,
                [&](int a) { FillWireDiagonal(*s.WireList[a], c); });
    // Upper triangle of the wire block from the lower one, in tiles.
    const int nw = WireUnknowns();
    constexpr int Tile = 64;
    const int tiles = (nw + Tile - 1) / Tile;
    ParallelFor(tiles, threads, [&](int cb) {
        const int c1 = std::min(nw, (cb + 1) * Tile);
        for (int rb = 0; rb <= cb; ++rb)
            for (int col = cb * Tile; col < c1; ++col)
                for (int row = rb * Tile; row < std::min(col, (rb + 1) * Tile); ++row)
                    s.ZMatrix(row, col) = s.ZMatrix(col, row);
    });
    // Junction by junction its row and column; the junction block from the
    // rows (row and column fill agree there).
    const std::vector<Element> all = AllElements();
    const int n = static_cast<int>(all.size());
    ParallelFor(n - nw, threads, [&](int j) {
        const int index = nw + j;
        JunctionRowAgainstWires(index, all[index], all, c);
        JunctionColumnAgainstWires(index, all[index], all, c);
        for (int col = nw; col < n; ++col)
            s.ZMatrix(index, col) = JunctionEntry(all[index], all[col], c, s.Simul);
    });
}

} // namespace

void FillWireSelf(const Wire& wire) {
    const Coefficients c = MakeCoefficients();
    std::vector<Complex> firstRow;
    if (!c.plane)
        SelfRowValues(wire, 1, c, firstRow);
    for (int m = 1; m <= wire.BasisCount; ++m)
        FillWireSelfRow(wire, m, c, false, c.plane ? nullptr : &firstRow);
    FillWireDiagonal(wire, c);
}

void FillWireCross(const Wire& wire, int a) {
    const Coefficients c = MakeCoefficients();
    for (int m = 1; m <= wire.BasisCount; ++m)
        FillWireCrossRow(wire, a, m, c, false);
}

void FillJunctionRow(const ConCur& junction, int j, int wireUnknowns) {
    EngineState& s = Engine();
    const Coefficients c = MakeCoefficients();
    const std::vector<Element> all = AllElements();
    const int row = wireUnknowns + j;
    JunctionRowAgainstWires(row, all[row], all, c);
    for (std::size_t col = wireUnknowns; col < all.size(); ++col)
        s.ZMatrix(row, col) = JunctionEntry(all[row], all[col], c, s.Simul);
}

void FillJunctionColumn(const ConCur& junction, int j, int wireUnknowns) {
    EngineState& s = Engine();
    const Coefficients c = MakeCoefficients();
    const std::vector<Element> all = AllElements();
    const int col = wireUnknowns + j;
    JunctionColumnAgainstWires(col, all[col], all, c);
    for (std::size_t row = wireUnknowns; row < all.size(); ++row)
        s.ZMatrix(row, col) = JunctionEntry(all[row], all[col], c, s.Simul);
}

int EffectiveFillThreads() {
    const EngineState& s = Engine();
    if (s.FillThreads > 0)
        return s.FillThreads;
    // Every core, but a small system gains nothing from threads started for
    // it and, on a busy machine, loses much waiting for them: one thread per
    // 128 unknowns.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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
    // One path for any thread count: the junction block once, the element
    // list once.
    FillMatrixParallel(threads);
}

} // namespace engine
