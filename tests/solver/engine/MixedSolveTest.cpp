// The reciprocal solve: single-precision factors refined in double give the
// currents of the double LU, against LAPACK's double LU and a solution in
// extended precision; a matrix that is not symmetric, or too ill-conditioned
// for single precision (a loop at low frequency, a grid at a resonance of
// the cavity), is solved by the double LU itself.
#include "CavitySupport.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

namespace enginetest {
namespace {

using engine::CMatrix;
using engine::CVector;
using engine::Engine;

constexpr double Eps = std::numeric_limits<double>::epsilon();

// The double LU through LAPACK: what the solver did before.
CVector DoubleLU(CMatrix z, const CVector& b) {
    const lapack_int n = static_cast<lapack_int>(z.rows());
    std::vector<lapack_int> pivots(n);
    EXPECT_EQ(LAPACKE_zgetrf(LAPACK_COL_MAJOR, n, n, z.data(), n, pivots.data()), 0);
    CVector x = b;
    EXPECT_EQ(LAPACKE_zgetrs(LAPACK_COL_MAJOR, 'N', n, 1, z.data(), n, pivots.data(), x.data(), n),
              0);
    return x;
}

// The solution in extended precision (64-bit significand).
CVector Extended(const CMatrix& z, const CVector& b) {
    using X = std::complex<long double>;
    using XMatrix = Eigen::Matrix<X, Eigen::Dynamic, Eigen::Dynamic>;
    using XVector = Eigen::Matrix<X, Eigen::Dynamic, 1>;
    const XVector x = XMatrix(z.cast<X>()).partialPivLu().solve(XVector(b.cast<X>()));
    CVector out(x.size());
    for (Eigen::Index i = 0; i < x.size(); ++i)
        out[i] = Complex(static_cast<double>(x[i].real()), static_cast<double>(x[i].imag()));
    return out;
}

double Condition(const CMatrix& z) {
    const Eigen::JacobiSVD<CMatrix> svd(z);
    return svd.singularValues()(0) / svd.singularValues()(z.rows() - 1);
}

double RelError(const CVector& x, const CVector& ref) {
    return (x - ref).norm() / ref.norm();
}

// |b - Zx| / (|Z| |x|) in the infinity norms.
double BackwardError(const CMatrix& z, const CVector& x, const CVector& b) {
    const double zNorm = z.cwiseAbs().rowwise().sum().maxCoeff();
    return (b - z * x).cwiseAbs().maxCoeff() / (zNorm * x.cwiseAbs().maxCoeff());
}

bool BitwiseEqual(const CVector& a, const CVector& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(Complex) * a.size()) == 0;
}

std::vector<engine::WireRow> Bent() {
    return {{0, 0, 0, 0, 0, 0.2, 1e-3, 6},
            {0, 0, 0.2, 0.15, 0.05, 0.25, 1e-3, 7},
            {0.15, 0.05, 0.25, 0.3, 0, 0.2, 2e-3, 5},
            {0.15, 0.05, 0.25, 0.15, 0.05, 0.5, 1e-3, 4},
            {0.5, 0, 0.1, 0.5, 0.3, 0.1, 1e-3, 9}};
}

// A closed square loop: its current is divergence-free, so at low
// frequency only the small vector-potential term holds it (condition
// growing as 1/f^2).
std::vector<engine::WireRow> Loop() {
    const double a = 0.2;
    return {{0, 0, 0.5, a, 0, 0.5, 1e-3, 5},
            {a, 0, 0.5, a, a, 0.5, 1e-3, 5},
            {a, a, 0.5, 0, a, 0.5, 1e-3, 5},
            {0, a, 0.5, 0, 0, 0.5, 1e-3, 5}};
}

// Small structures, the single-precision factors taken at any size.
class MixedSolve : public ::testing::Test {
protected:
    void SetUp() override { Engine().Mixed.MinimumUnknowns = 1; }
    void TearDown() override {
        Engine().Mixed.MinimumUnknowns = kept_;
        Engine().Mixed.TileWork = keptWork_;
        Engine().Mixed.SlabColumns = keptColumns_;
    }

private:
    const int kept_ = Engine().Mixed.MinimumUnknowns;
    const double keptWork_ = Engine().Mixed.TileWork;
    const int keptColumns_ = Engine().Mixed.SlabColumns;
};

TEST_F(MixedSolve, ReciprocalStructuresGiveTheDoubleLUCurrents) {
    struct Case {
        const char* name;
        std::vector<engine::WireRow> wires;
        bool pec, pmc;
        double loadR, loadL; // on unknown 3
        bool rowFactors;     // a ground junction's row counts twice
    };
    const Case cases[] = {
        {"half-wave dipole", {Dipole(0.5, 1e-3, 41)}, false, false, 0, 0, false},
        {"loaded dipole", {Dipole(0.5, 1e-3, 41)}, false, false, 50, 2e-8, false},
        {"joined wires", Bent(), false, false, 0, 0, false},
        {"joined wires over PMC", Bent(), false, true, 0, 0, false},
        {"joined wires on PEC, ground junction", Bent(), true, false, 0, 0, true},
        {"wire grid", WireGrid(6, 0.1, 0.5), false, false, 0, 0, false},
        {"wire grid over PEC", WireGrid(5, 0.1, 0.1), true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        const int n = StartRun(c.wires, F1m, c.pec, c.pmc);
        engine::EngineState& s = Engine();
        if (c.loadR > 0) {
            s.LoadR[3] = c.loadR;
            s.LoadL[3] = c.loadL;
            engine::FillMatrix();
        }
        const CMatrix z = s.ZMatrix;
        const long fallbacks = s.Mixed.Fallbacks;
        SolveWith({{n / 2, 1.0}});
        const CVector b = s.ExcitationVector;
        EXPECT_TRUE(s.Mixed.Active) << c.name;
        // A moment matrix's unpivoted factors refine: the quick path.
        EXPECT_FALSE(s.Mixed.Pivoted) << c.name;
        EXPECT_EQ(s.Mixed.Fallbacks, fallbacks) << c.name;
        EXPECT_EQ(!s.Mixed.RowScale.empty(), c.rowFactors) << c.name;
        EXPECT_LE(RelError(s.CurrentVector, DoubleLU(z, b)), 1e-10) << c.name;
        EXPECT_LE(BackwardError(z, s.CurrentVector, b), std::sqrt(n) * Eps) << c.name;
        // Two more right-hand sides through the kept factors in one call.
        CMatrix block(n, 2);
        for (int i = 0; i < n; ++i) {
            block(i, 0) = Complex(1, -0.5 * i);
            block(i, 1) = i % 3 == 0 ? Complex(0, 2) : Complex(0);
        }
        const CMatrix rhs = block;
        engine::SolveFactored(block);
        for (int k = 0; k < 2; ++k)
            EXPECT_LE(RelError(block.col(k), DoubleLU(z, rhs.col(k))), 1e-10) << c.name << k;
    }
}

// The factorisation's updates in tiles, as at thousands of unknowns, here
// of a few columns and rows each, so that tiles cut across the halves'
// blocks: a tile misplaced spoils the factors, which then no longer refine.
TEST_F(MixedSolve, UpdatesInTilesGiveTheDoubleLUCurrents) {
    for (const int columns : {7, 40}) {
        Engine().Mixed.TileWork = 1;
        Engine().Mixed.SlabColumns = columns;
        const int n = StartRun(WireGrid(6, 0.1, 0.5), F1m);
        ASSERT_GT(n, 2 * columns);
        engine::EngineState& s = Engine();
        const CMatrix z = s.ZMatrix;
        SolveWith({{n / 3, 1.0}});
        const CVector b = s.ExcitationVector;
        EXPECT_TRUE(s.Mixed.Active) << columns;
        EXPECT_FALSE(s.Mixed.Pivoted) << columns;
        EXPECT_LE(RelError(s.CurrentVector, DoubleLU(z, b)), 1e-10) << columns;
        EXPECT_LE(BackwardError(z, s.CurrentVector, b), std::sqrt(n) * Eps) << columns;
    }
}

// A matrix symmetric but for one entry, by far less than any tolerance
// could tell from rounding, is solved as it stands: by the double LU.
TEST_F(MixedSolve, MatrixNotSymmetricToTheBitTakesTheDoubleLU) {
    const int n = StartRun(Bent(), F1m);
    engine::EngineState& s = Engine();
    s.ZMatrix(30, 2) =
        std::nextafter(s.ZMatrix(30, 2).real(), 0.0) + s.ZMatrix(30, 2).imag() * engine::ImagUnit;
    const CMatrix z = s.ZMatrix;
    const long fallbacks = s.Mixed.Fallbacks;
    SolveWith({{4, 1.0}});
    const CVector b = s.ExcitationVector;
    EXPECT_FALSE(s.Mixed.Active);
    EXPECT_EQ(s.Mixed.Fallbacks, fallbacks);
    EXPECT_TRUE(BitwiseEqual(s.CurrentVector, DoubleLU(z, b)));
    ASSERT_EQ(n, 34);
}

// A first diagonal entry that is zero stops the unpivoted factorisation;
// one far below its row makes the unpivoted factors grow beyond what single
// precision refines from. Either way the pivoted factors solve, still in
// single precision and to the double LU's currents.
TEST_F(MixedSolve, FactorsThatCannotBeRefinedAreMadeAgainWithPivoting) {
    for (const double scale : {0.0, 1e-12}) {
        const int n = StartRun(Bent(), F1m);
        engine::EngineState& s = Engine();
        s.ZMatrix(0, 0) *= scale;
        const CMatrix z = s.ZMatrix;
        ASSERT_LT(Condition(z), 1e6) << scale;
        const long fallbacks = s.Mixed.Fallbacks;
        SolveWith({{n / 2, 1.0}});
        const CVector b = s.ExcitationVector;
        EXPECT_TRUE(s.Mixed.Active) << scale;
        EXPECT_TRUE(s.Mixed.Pivoted) << scale;
        EXPECT_EQ(s.Mixed.Fallbacks, fallbacks) << scale;
        EXPECT_LE(RelError(s.CurrentVector, DoubleLU(z, b)), 1e-10) << scale;
        EXPECT_LE(BackwardError(z, s.CurrentVector, b), std::sqrt(n) * Eps) << scale;
    }
}

// Below the size where single precision pays, the double LU solves.
TEST(MixedSolveSize, SmallMatrixTakesTheDoubleLU) {
    const int n = StartRun({Dipole(0.5, 1e-3, 41)}, F1m);
    ASSERT_LT(n, Engine().Mixed.MinimumUnknowns);
    engine::EngineState& s = Engine();
    const CMatrix z = s.ZMatrix;
    SolveWith({{n / 2, 1.0}});
    const CVector b = s.ExcitationVector;
    EXPECT_FALSE(s.Mixed.Active);
    EXPECT_TRUE(BitwiseEqual(s.CurrentVector, DoubleLU(z, b)));
}

// The loop at falling frequencies: refinement converges while the condition
// allows single precision, to the double solve's accuracy against the
// extended-precision solution; below that it falls back to the double LU,
// whose currents (and those of later right-hand sides) are today's to the
// bit, since the fall-back restores the matrix exactly.
TEST_F(MixedSolve, IllConditionedLoopFallsBackToTheDoubleLU) {
    struct Case {
        double frequency;
        bool fallsBack;
    };
    for (const Case c : {Case{1e8, false}, {1e7, false}, {1e6, false}, {1e5, true}, {1e3, true}}) {
        const int n = StartRun(Loop(), c.frequency);
        engine::EngineState& s = Engine();
        const CMatrix z = s.ZMatrix;
        const double cond = Condition(z);
        const long fallbacks = s.Mixed.Fallbacks;
        SolveWith({{2, 1.0}});
        const CVector b = s.ExcitationVector;
        EXPECT_EQ(s.Mixed.Fallbacks - fallbacks, c.fallsBack ? 1 : 0) << c.frequency;
        EXPECT_EQ(s.Mixed.Active, !c.fallsBack) << c.frequency;
        const CVector today = DoubleLU(z, b);
        if (c.fallsBack) {
            EXPECT_GT(cond, 1e8) << c.frequency;
            EXPECT_TRUE(BitwiseEqual(s.CurrentVector, today)) << c.frequency;
            s.ExcitationVector.setZero();
            s.ExcitationVector[n - 1] = Complex(0, 1);
            const CVector b2 = s.ExcitationVector;
            engine::SolveFactored();
            EXPECT_TRUE(BitwiseEqual(s.CurrentVector, DoubleLU(z, b2))) << c.frequency;
        } else {
            // Forward error within the condition times the backward error,
            // as the double LU's own.
            const CVector exact = Extended(z, b);
            const double bound = cond * std::sqrt(n) * Eps;
            EXPECT_LE(RelError(s.CurrentVector, exact), bound) << c.frequency;
            EXPECT_LE(RelError(today, exact), bound) << c.frequency;
        }
    }
}

// A wire grid in the lossless cavity (1 x 0.6 x 0.8 m), near a resonance of
// grid and cavity just below TE101: a billionth away the condition (about 7e8) is
// beyond single precision and the double LU solves, as before to the bit; a
// ten-thousandth away (about 7e3) the refinement converges to the double
// solve's accuracy. The cavity matrix is symmetric to the bit too.
class MixedCavity : public CavityTest {
protected:
    void SetUp() override {
        CavityTest::SetUp();
        Engine().Mixed.MinimumUnknowns = 1;
    }
    void TearDown() override {
        Engine().Mixed.MinimumUnknowns = kept_;
        CavityTest::TearDown();
    }

private:
    const int kept_ = Engine().Mixed.MinimumUnknowns;
};

TEST_F(MixedCavity, GridNearAResonanceFallsBackToTheDoubleLU) {
    std::vector<engine::WireRow> grid;
    const double d = 0.1;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j < 2; ++j) {
            grid.push_back(
                {0.3 + j * d, 0.15 + i * d, 0.4, 0.3 + (j + 1) * d, 0.15 + i * d, 0.4, 1e-3, 1});
            grid.push_back(
                {0.3 + i * d, 0.15 + j * d, 0.4, 0.3 + i * d, 0.15 + (j + 1) * d, 0.4, 1e-3, 1});
        }
    auto fill = [&](double f) {
        SetCavity(1.0, 0.6, 0.8, 0, 1e-4, false);
        const int n = PrepareCavityRun(grid, f);
        engine::FillMatrix();
        return n;
    };
    // Lossless, the matrix is reactive: at the resonance an eigenvalue of its
    // imaginary part changes sign, between 96 % and 97 % of TE101.
    const double te101 = C0 / 2 * std::sqrt(1.0 + 1 / 0.64);
    auto nearest = [&](double f) {
        fill(f);
        const Eigen::MatrixXd x = Engine().ZMatrix.imag();
        const Eigen::VectorXd e = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(x).eigenvalues();
        Eigen::Index i;
        e.cwiseAbs().minCoeff(&i);
        return e[i];
    };
    // Regula falsi (Illinois): the eigenvalue is nearly linear there.
    double lo = 0.96 * te101, hi = 0.97 * te101;
    double vlo = nearest(lo), vhi = nearest(hi);
    ASSERT_LT(vlo * vhi, 0);
    double resonance = lo;
    for (int side = 0, i = 0; i < 60 && hi - lo > 1e-12 * hi; ++i) {
        resonance = (lo * vhi - hi * vlo) / (vhi - vlo);
        const double v = nearest(resonance);
        if (v == 0)
            break;
        if ((v < 0) == (vlo < 0)) {
            lo = resonance;
            vlo = v;
            if (side == -1)
                vhi /= 2;
            side = -1;
        } else {
            hi = resonance;
            vhi = v;
            if (side == 1)
                vlo /= 2;
            side = 1;
        }
    }
    auto smallest = [&](double f) {
        const int n = fill(f);
        const Eigen::JacobiSVD<CMatrix> svd(Engine().ZMatrix);
        return svd.singularValues()(n - 1) / svd.singularValues()(0);
    };
    ASSERT_GT(1 / smallest(resonance), 1e12);
    for (const double offset : {1e-9, 1e-4}) {
        const int n = fill(resonance * (1 + offset));
        engine::EngineState& s = Engine();
        const CMatrix z = s.ZMatrix;
        EXPECT_TRUE(z == z.transpose());
        const double cond = Condition(z);
        const long fallbacks = s.Mixed.Fallbacks;
        SolveWith({{3, 1.0}});
        const CVector b = s.ExcitationVector;
        const bool fellBack = offset < 1e-6;
        EXPECT_EQ(s.Mixed.Fallbacks - fallbacks, fellBack ? 1 : 0) << offset;
        EXPECT_EQ(s.Mixed.Active, !fellBack) << offset;
        if (fellBack) {
            EXPECT_GT(cond, 1e8);
            EXPECT_TRUE(BitwiseEqual(s.CurrentVector, DoubleLU(z, b)));
        } else {
            EXPECT_LE(RelError(s.CurrentVector, Extended(z, b)), cond * std::sqrt(n) * Eps);
        }
    }
}

TEST_F(MixedSolve, ZeroRightHandSideAndSingularMatrix) {
    const int n = StartRun(Bent(), F1m, true);
    engine::EngineState& s = Engine();
    s.ExcitationVector.setZero();
    engine::SolveLU();
    EXPECT_TRUE(s.Mixed.Active);
    EXPECT_TRUE(s.CurrentVector.isZero(0));
    // Two equal rows and columns: singular in any precision.
    s.ZMatrix = CMatrix::Ones(n, n);
    s.ExcitationVector.setOnes();
    try {
        engine::SolveLU();
        FAIL() << "no error";
    } catch (const base::Exception& e) {
        EXPECT_STREQ(e.what(), "matrix<T>::LUD: Singular matrix!");
    }
}

} // namespace
} // namespace enginetest
