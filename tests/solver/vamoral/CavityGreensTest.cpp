/*
 * Checks the cavity sums against an independent image sum and against properties the exact answer
 * must have: real values for a real wave number, symmetry in the two points, zeros on the walls
 * and a finite remainder near the source. Greens packs a query and Outputs turns the answer into
 * an array, so loops can use indices 0, 1, 2 for x, y, z and 3 for the scalar potential. The shell
 * count doubles as a status: a value above MaxShells means no answer. The tests share constants
 * only, so their order does not matter.
 */
#include "solver/vamoral/CavityGreens.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vamoral::CavityPoint;
using vamoral::CavityQuery;
using vamoral::CavityValues;
using vamoral::Complex;

namespace {

constexpr double C0 = 299792458.0;
// Three unequal sizes, so that a mix-up of two axes changes the result.
constexpr double Lx = 1.0, Ly = 0.6, Lz = 0.8;

// Wave number of a filling eps0 (1 - j/Q).
Complex WaveNumber(double f, double q) {
    // A q of 0 selects the lossless filling, whose k has an imaginary part of exactly 0. For q =
    // 10 at 1 GHz, k is about 20.98 - 1.05j, so e^{-jkR} decays with distance.
    const Complex u = q > 0 ? Complex(1, -1 / q) : Complex(1, 0);
    return 2 * M_PI * f / C0 * std::sqrt(u);
}

CavityValues Greens(Complex k, double tol, CavityPoint r, CavityPoint rs, double lx = Lx,
                    double ly = Ly, double lz = Lz) {
    CavityQuery q;
    q.lx = lx;
    q.ly = ly;
    q.lz = lz;
    q.k = k;
    q.tolerance = tol;
    q.observation = r;
    q.source = rs;
    return vamoral::CavityGreens(q);
}

std::array<Complex, 4> Outputs(const CavityValues& v) {
    return {v.gxx, v.gyy, v.gzz, v.gphi};
}

// Signed images e^{-jkR}/R summed over the (2Lx, 2Ly, 2Lz) lattice shell by
// shell until a shell adds less than 1e-12: absolutely convergent for a
// lossy filling.
std::array<Complex, 4> BruteForceImages(Complex k, CavityPoint r, CavityPoint rs) {
    std::array<Complex, 4> g{};
    for (int s = 0; s < 200; ++s) {
        double shell = 0;
        for (int nx = -s; nx <= s; ++nx)
            for (int ny = -s; ny <= s; ++ny)
                for (int nz = -s; nz <= s; ++nz) {
                    // Keeps just the surface of the index cube, so each cell is added once: shell
                    // 0 has 1 cell, shell 1 has 27 - 1 = 26.
                    if (std::max({std::abs(nx), std::abs(ny), std::abs(nz)}) != s)
                        continue;
                    // Each bit mirrors the source in one axis, giving eight images per cell. Mask
                    // 5 mirrors x and z: g[0] and g[2] take the sign -1, g[1] and g[3] the sign
                    // +1.
                    for (int mask = 0; mask < 8; ++mask) {
                        const double sx = (mask & 1) ? -1 : 1, sy = (mask & 2) ? -1 : 1,
                                     sz = (mask & 4) ? -1 : 1;
                        const double dx = r.x - sx * rs.x - 2 * nx * Lx;
                        const double dy = r.y - sy * rs.y - 2 * ny * Ly;
                        const double dz = r.z - sz * rs.z - 2 * nz * Lz;
                        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                        const Complex t = std::exp(Complex(0, -1) * k * d) / d;
                        // A mirror in x keeps the sign of the x component and one in y or z flips
                        // it, likewise for the others; the scalar flips with each mirror. These
                        // signs make the sums cancel on the walls.
                        g[0] += sy * sz * t;
                        g[1] += sx * sz * t;
                        g[2] += sx * sy * t;
                        g[3] += sx * sy * sz * t;
                        // Magnitudes are added, so images that cancel within a shell cannot pass
                        // for convergence.
                        shell += std::abs(t);
                    }
                }
        if (s > 2 && shell < 1e-12)
            return g;
    }
    ADD_FAILURE() << "brute-force image sum did not converge";
    return g;
}

struct PointPair {
    const char* name;
    CavityPoint r, rs;
};

// The close pair is 0.0005 apart, so its direct term is about 2000 and dominates the rounding. The
// last pair puts the observation point 1 mm beyond the wall x = 0.
const PointPair Pairs[] = {
    {"interior", {0.31, 0.22, 0.47}, {0.62, 0.41, 0.18}},
    {"close", {0.5, 0.3, 0.4}, {0.5005, 0.3, 0.4}},
    {"near a wall", {0.02, 0.3, 0.79}, {0.05, 0.55, 0.7}},
    {"one radius outside", {-0.001, 0.2, 0.3}, {0.2, 0.25, 0.35}},
};

TEST(CavityGreens, LossyCavityMatchesBruteForceImageSum) {
    const Complex k = WaveNumber(1e9, 10);
    for (const PointPair& p : Pairs) {
        const auto ref = BruteForceImages(k, p.r, p.rs);
        // The huge start value lets the first tolerance pass the comparison with its predecessor.
        double previous = 1e300, first = 0, last = 0;
        for (double tol : {1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8}) {
            const CavityValues v = Greens(k, tol, p.r, p.rs);
            ASSERT_LE(v.shells, vamoral::MaxShells) << p.name;
            const auto g = Outputs(v);
            double err = 0;
            for (int i = 0; i < 4; ++i)
                err = std::max(err, std::abs(g[i] - ref[i]));
            // The potentials scale as one over length, hence the division by the shortest side: a
            // tolerance of 1e-3 allows 0.01 / 0.6, about 0.017.
            EXPECT_LE(err, 10 * tol / Ly) << p.name << " tol " << tol;
            // The error falls with the tolerance (one decade may tie).
            EXPECT_LE(err, 10 * previous) << p.name << " tol " << tol;
            previous = err;
            if (tol == 1e-3)
                first = err;
            last = err;
        }
        // Above the rounding floor of the 1/R-sized close pair.
        if (first > 1e-9) {
            EXPECT_LT(last, first) << p.name;
        }
    }
}

// The comparison is exact: even a rounding-sized imaginary part fails.
TEST(CavityGreens, RealWaveNumberGivesRealValues) {
    for (double f : {1e6, 4.3e8, 1.2e9})
        for (const PointPair& p : Pairs) {
            const auto g = Outputs(Greens(WaveNumber(f, 0), 1e-5, p.r, p.rs));
            for (Complex v : g)
                EXPECT_EQ(v.imag(), 0.0) << p.name << ' ' << f;
        }
}

TEST(CavityGreens, SymmetricInItsTwoPoints) {
    for (double q : {0.0, 10.0})
        for (const PointPair& p : Pairs) {
            const auto a = Outputs(Greens(WaveNumber(7e8, q), 1e-6, p.r, p.rs));
            const auto b = Outputs(Greens(WaveNumber(7e8, q), 1e-6, p.rs, p.r));
            // Relative for large values and absolute for small ones: a value near 2000 may differ
            // by 2e-9.
            for (int i = 0; i < 4; ++i)
                EXPECT_LE(std::abs(a[i] - b[i]), 1e-12 * (1 + std::abs(a[i])))
                    << p.name << ' ' << i;
        }
}

// On a wall the scalar potential and the tangential components vanish; the
// normal component does not.
TEST(CavityGreens, WallConditions) {
    struct WallCase {
        CavityPoint r;
        int normal; // 0 x, 1 y, 2 z
    };
    const WallCase walls[] = {{{0, 0.2, 0.3}, 0},  {{Lx, 0.4, 0.5}, 0}, {{0.3, 0, 0.2}, 1},
                              {{0.6, Ly, 0.6}, 1}, {{0.7, 0.1, 0}, 2},  {{0.2, 0.5, Lz}, 2}};
    // Lies off every mid-plane of the box, so the normal components are not lost to symmetry.
    const CavityPoint source{0.45, 0.33, 0.41};
    for (double q : {0.0, 50.0})
        for (const WallCase& w : walls) {
            const auto g = Outputs(Greens(WaveNumber(6e8, q), 1e-6, w.r, source));
            for (int i = 0; i < 3; ++i) {
                if (i == w.normal) {
                    // The lower bound also rejects an answer of all zeros, which would pass the
                    // checks for vanishing components.
                    EXPECT_GT(std::abs(g[i]), 0.1) << "normal " << w.normal;
                } else {
                    EXPECT_LT(std::abs(g[i]), 1e-10) << "wall " << w.normal << " component " << i;
                }
            }
            EXPECT_LT(std::abs(g[3]), 1e-10) << "wall " << w.normal;
        }
}

// G - e^{-jkR}/R has a limit: its changes shrink with R.
TEST(CavityGreens, FinitePartSettlesAsPointsApproach) {
    const Complex k = WaveNumber(1e9, 10);
    const CavityPoint rs{0.4, 0.25, 0.35};
    std::array<Complex, 4> previous{};
    double previousChange = 0;
    int step = 0;
    for (double r : {1e-3, 1e-4, 1e-5}) {
        // (0.6, 0.8, 0) is a unit vector, so the two points are r apart and the direct term below
        // can use r itself.
        const CavityPoint ro{rs.x + r * 0.6, rs.y + r * 0.8, rs.z};
        auto g = Outputs(Greens(k, 1e-8, ro, rs));
        const Complex direct = std::exp(Complex(0, -1) * k * r) / r;
        double change = 0;
        for (int i = 0; i < 4; ++i) {
            g[i] -= direct;
            change = std::max(change, std::abs(g[i] - previous[i]));
        }
        // At step 0 the previous values are zeros, so the change is the finite part itself and
        // goes unchecked. A remainder linear in r changes by 9e-4 and then 9e-5 times its slope, a
        // ratio of 0.1 against the limit of 0.2.
        if (step == 2) {
            EXPECT_LT(change, 0.2 * previousChange);
        }
        if (step >= 1) {
            EXPECT_LT(change, 1e-1);
        }
        previous = g;
        previousChange = change;
        ++step;
    }
}

// The settings dialog's defaults: 1 m cube, Q = 1000, tolerance 1e-4, at the
// driver's test points.
TEST(CavityGreens, DefaultsConvergeFromOneMegahertzToThreeGigahertz) {
    for (double f : {1e6, 1e7, 1e8, 3e8, 1e9, 2e9, 3e9}) {
        const CavityValues v =
            Greens(WaveNumber(f, 1000), 1e-4, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25}, 1, 1, 1);
        // At least one shell shows that a sum was made; the upper limit shows that it converged.
        EXPECT_GE(v.shells, 1) << f;
        EXPECT_LE(v.shells, vamoral::MaxShells) << f;
    }
}

TEST(CavityGreens, NoAnswerIsFlaggedWithFiniteZeros) {
    struct Bad {
        const char* name;
        double lx, ly, lz;
        Complex k;
        double tol;
    };
    // The mode's wave number is pi sqrt(1 + 1 + 0), about 4.443, where the lossless sum has a
    // pole.
    const double mode110 = M_PI * std::sqrt(2.0); // TM110 of the 1 m cube
    const Bad cases[] = {
        {"on a mode of the lossless cube", 1, 1, 1, mode110, 1e-4},
        {"zero size", 0, 1, 1, 5, 1e-4},
        {"negative size", 1, -1, 1, 5, 1e-4},
        {"non-finite k", 1, 1, 1, Complex(NAN, 0), 1e-4},
        {"infinite k", 1, 1, 1, Complex(INFINITY, -1), 1e-4},
        {"zero tolerance", 1, 1, 1, 5, 0},
    };
    for (const Bad& b : cases) {
        const CavityValues v =
            Greens(b.k, b.tol, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25}, b.lx, b.ly, b.lz);
        // The shell count is what tells a caller that there is no answer, since the values stay
        // finite and look ordinary.
        EXPECT_GT(v.shells, vamoral::MaxShells) << b.name;
        for (Complex g : Outputs(v)) {
            EXPECT_TRUE(std::isfinite(g.real()) && std::isfinite(g.imag())) << b.name;
        }
    }
    // Just off the mode the lossless cube answers.
    const CavityValues near =
        Greens(mode110 * (1 + 1e-6), 1e-4, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25}, 1, 1, 1);
    EXPECT_LE(near.shells, vamoral::MaxShells);
}

} // namespace
