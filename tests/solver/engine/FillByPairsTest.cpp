// The whole matrix against a plain entry-by-entry evaluation of the model:
// each basis function a current element at its centre plus a charge
// segment on either side, every entry its own four charge potentials.
#include "Support.h"

#include "solver/engine/ConCur.h"
#include "solver/engine/Kernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace enginetest {
namespace {

using engine::Engine;
using engine::Vec3;

struct Basis {
    Vec3 centre, dir;
    double length, radius;
    Vec3 q[2]; // charge segment centres before and after
    double d[2], rho[2];
    bool terminal;
};

std::vector<Basis> Bases() {
    std::vector<Basis> out;
    for (const auto& w : Engine().WireList) {
        const double h = w->SegmentLength, a = w->Radius;
        for (int i = 1; i <= w->BasisCount; ++i)
            out.push_back({w->PointAt(i),
                           w->Direction,
                           h,
                           a,
                           {w->PointAt(i - 0.5), w->PointAt(i + 0.5)},
                           {h, h},
                           {a, a},
                           false});
    }
    for (const auto& j : Engine().JunctionList) {
        const Vec3 u = (1 / j->Length) * (j->End - j->Start);
        out.push_back({0.5 * (j->Start + j->End),
                       u,
                       j->Length,
                       j->Radius,
                       {j->Start, j->End},
                       {j->StartSegmentLength, j->EndSegmentLength},
                       {j->StartRadius, j->EndRadius},
                       j->IsTerminal != 0});
    }
    return out;
}

// d * exp(-jkr)/r, or the closed-form integral over the source's own segment.
Complex SegmentTerm(Vec3 p, Vec3 q, double d, double rho) {
    const double r =
        std::sqrt(std::pow(p.x - q.x, 2) + std::pow(p.y - q.y, 2) + std::pow(p.z - q.z, 2));
    if (r < 1e-10)
        return engine::KernelSegmentIntegral(-d / 2, d / 2, rho);
    const Complex k = Engine().WaveNumber;
    return d * std::exp(Complex(0, -1) * k * r) / r;
}

Vec3 Image(Vec3 p) {
    return {p.x, p.y, -p.z};
}

Complex Reference(const Basis& t, const Basis& s, bool pec, bool pmc) {
    const double omega = Engine().Omega;
    const Complex eps = Engine().Epsilon;
    const Complex ca = Complex(0, omega) * engine::Mu0 / (4 * M_PI);
    const Complex cphi = Complex(0, 1) / (4 * M_PI * omega * eps);
    // A conducting plane mirrors a current element to (-ux, -uy, uz) and a
    // charge to its negative, a magnetic wall the opposite; a ground
    // junction under PEC holds its image already.
    const bool imaged = (pec && !s.terminal) || pmc;
    const double chargeSign = pmc ? 1 : -1;
    const double currentSign = pmc ? -1 : 1;
    const double udot = t.dir.x * s.dir.x + t.dir.y * s.dir.y + t.dir.z * s.dir.z;
    const double uimg = currentSign * (-t.dir.x * s.dir.x - t.dir.y * s.dir.y + t.dir.z * s.dir.z);
    Complex vector = udot * SegmentTerm(t.centre, s.centre, s.length, s.radius);
    if (imaged)
        vector += uimg * SegmentTerm(Image(t.centre), s.centre, s.length, s.radius);
    Complex scalar = 0;
    for (int side = 0; side < 2; ++side) {
        if (s.d[side] <= 0)
            continue;
        auto potential = [&](Vec3 p) {
            Complex v = SegmentTerm(p, s.q[side], s.d[side], s.rho[side]);
            if (imaged)
                v += chargeSign * SegmentTerm(Image(p), s.q[side], s.d[side], s.rho[side]);
            return v;
        };
        // Charge +1/d before the source's centre, -1/d after it.
        const double charge = (side == 0 ? 1 : -1) / s.d[side];
        scalar += charge * (potential(t.q[1]) - potential(t.q[0]));
    }
    return ca * t.length * vector + cphi * scalar;
}

std::vector<engine::WireRow> JoinedWires() {
    // A wire standing on the plane, joined to one of two segments and to a
    // one-segment wire whose only unknowns are junctions, and a free wire.
    return {{0, 0, 0, 0, 0, 0.2, 1e-3, 4},
            {0, 0, 0.2, 0.15, 0.05, 0.25, 1.5e-3, 1},
            {0.15, 0.05, 0.25, 0.3, 0, 0.2, 1e-3, 0},
            {0.3, 0, 0.2, 0.3, 0, 0.05, 1e-3, 3},
            {0.5, 0, 0.1, 0.5, 0.3, 0.1, 1e-3, 5}};
}

TEST(FillByPairs, EveryEntryMatchesThePlainEvaluation) {
    struct Case {
        const char* name;
        std::vector<engine::WireRow> wires;
        bool pec, pmc;
        int threads;
        bool grounded; // a junction into the plane
    };
    const Case cases[] = {
        {"joined wires, free space", JoinedWires(), false, false, 1, false},
        {"joined wires over PEC, ground junction", JoinedWires(), true, false, 3, true},
        {"joined wires over PMC", JoinedWires(), false, true, 2, false},
        {"plate of junctions", WireGrid(7, 0.6 / 7, 0.4), false, false, 4, false},
        {"plate of junctions over PEC", WireGrid(7, 0.6 / 7, 0.15), true, false, 1, false},
    };
    for (const Case& c : cases) {
        const int n = StartRun(c.wires, F1m, c.pec, c.pmc, c.threads);
        const int nw = engine::WireUnknowns();
        ASSERT_GT(n, nw) << c.name;
        int grounded = 0;
        for (const auto& j : Engine().JunctionList)
            grounded += j->IsTerminal;
        EXPECT_EQ(grounded > 0, c.grounded) << c.name;
        const std::vector<Basis> bases = Bases();
        ASSERT_EQ(static_cast<int>(bases.size()), n) << c.name;
        const engine::CMatrix& z = Engine().ZMatrix;
        // Far entries are differences of nearly equal potentials (some zero
        // by symmetry): rounding is measured against the row's diagonal.
        double worstRow = 0;
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col) {
                const Complex want = Reference(bases[r], bases[col], c.pec, c.pmc);
                const double error = std::abs(z(r, col) - want);
                worstRow = std::max(worstRow, error / std::abs(z(r, r)));
            }
        EXPECT_LT(worstRow, 1e-13) << c.name;
    }
    Engine().FillThreads = 0;
}

// Without a plane the matrix is symmetric: the charges' 1/d cancels the
// source segment's length, so each entry is the same pair sum both ways.
TEST(FillByPairs, PlateMatrixIsSymmetric) {
    const int n = StartRun(WireGrid(7, 0.6 / 7, 0.4), F1m, false, false, 2);
    Engine().FillThreads = 0;
    const engine::CMatrix& z = Engine().ZMatrix;
    const double scale = z.cwiseAbs().maxCoeff();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < r; ++c)
            ASSERT_LE(std::abs(z(r, c) - z(c, r)), 1e-12 * scale) << r << ", " << c;
}

} // namespace
} // namespace enginetest
