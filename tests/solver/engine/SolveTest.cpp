// LU through LAPACK and the conjugate-gradient solver.
#include "Support.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

// ClearLists has to come first, because it empties the matrix and vectors that are sized here. No
// wires are built, so a test can put a small system straight into the engine state.
void SizeSystem(int n) {
    engine::ClearLists();
    engine::EngineState& s = engine::Engine();
    s.ZMatrix.setZero(n, n);
    s.ExcitationVector.setZero(n);
    s.CurrentVector.setZero(n);
}

TEST(SolveLU, SolvesWithRowPivotingAndKeepsTheFactors) {
    SizeSystem(3);
    engine::EngineState& s = engine::Engine();
    // A zero leading entry needs a row interchange.
    s.ZMatrix << Complex(0, 0), Complex(2, 1), Complex(1, 0), Complex(1, -1), Complex(3, 0),
        Complex(0, 2), Complex(4, 0), Complex(1, 1), Complex(2, -3);
    // SolveLU overwrites ZMatrix with its factors, so both right-hand sides are formed from this
    // copy.
    const engine::CMatrix a = s.ZMatrix;
    const engine::CVector x{{Complex(1, 2), Complex(-1, 0.5), Complex(0.25, -3)}};
    s.ExcitationVector = a * x;
    engine::SolveLU();
    EXPECT_LT((s.CurrentVector - x).norm(), 1e-14);
    // LAPACK counts pivot rows from 1, so a first entry of 1 would mean no interchange. The first
    // column is 0, 1 - j, 4, and partial pivoting takes the 4 in row 3.
    EXPECT_NE(s.PivotVector[0], 1); // row 1 was interchanged
    // A second right-hand side through the kept factors.
    s.ExcitationVector = a * engine::CVector::Ones(3);
    // Works from ZMatrix and PivotVector as SolveLU left them; refilling ZMatrix between the two
    // calls would destroy the factors.
    engine::SolveFactored();
    EXPECT_LT((s.CurrentVector - engine::CVector::Ones(3)).norm(), 1e-14);
}

TEST(SolveLU, SingularMatrixIsReported) {
    SizeSystem(2);
    engine::EngineState& s = engine::Engine();
    // Row 2 is twice row 1. With 2 + 2j as pivot the multiplier is exactly 0.5 and the last pivot
    // exactly 0, so no rounding residue hides the singularity.
    s.ZMatrix << Complex(1, 1), Complex(2, 2), Complex(2, 2), Complex(4, 4);
    s.ExcitationVector << 1.0, 1.0;
    try {
        engine::SolveLU();
        FAIL() << "no error";
    } catch (const base::Exception& e) {
        EXPECT_STREQ(e.what(), "matrix<T>::LUD: Singular matrix!");
    }
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

double MaxAbs(const engine::CVector& v) {
    return v.cwiseAbs().maxCoeff();
}

// CG against LU on a dipole and on a structure with junctions.
TEST(ConjugateGradient, AgreesWithLU) {
    // In the second structure wires 1 and 2 meet at the origin, wires 2 and 3 at (0.2, 0.1, 0).
    const std::vector<std::vector<engine::WireRow>> structures = {
        {Dipole(0.5, 1e-3, 41)},
        {{0, 0, 0.3, 0, 0, 0, 1e-3, 9},
         {0, 0, 0, 0.2, 0.1, 0, 1e-3, 7},
         {0.2, 0.1, 0, 0.2, 0.1, -0.25, 1.5e-3, 8}},
    };
    const double tolerance = 1e-8;
    for (const auto& wires : structures) {
        StartRun(wires, F1m);
        engine::EngineState& s = engine::Engine();
        // The residual check needs the unfactored matrix. The CG call must also leave s.ZMatrix as
        // it was, since SolveLU factors it afterwards.
        const engine::CMatrix z = s.ZMatrix;
        s.ExcitationVector.setZero();
        s.ExcitationVector[5] = 1.0;
        const engine::CVector b = s.ExcitationVector;
        double residual = -1;
        int iterations = -1;
        engine::SolveConjugateGradient(s.ZMatrix, s.CurrentVector, b, tolerance, residual,
                                       iterations);
        EXPECT_LE(residual, tolerance);
        EXPECT_GT(iterations, 0);
        EXPECT_LE(iterations, s.CurrentVector.size());
        const engine::CVector cg = s.CurrentVector;
        EXPECT_LE(MaxAbs(z * cg - b), tolerance);
        engine::SolveLU();
        // Looser than the residual check, because a small residual limits the error of the
        // currents only up to the conditioning of the matrix.
        EXPECT_LT(MaxAbs(cg - s.CurrentVector), 1e-5 * MaxAbs(s.CurrentVector));
    }
}

struct CgCase {
    const char* what;
    engine::CMatrix a;
    engine::CVector b;
    engine::CVector x; // expected solution
    double residual;   // expected residual (infinity for a breakdown)
    int iterations;
};

TEST(ConjugateGradient, EdgeCases) {
    const Complex j(0, 1);
    engine::CMatrix one(1, 1), scaled = Complex(2.5, -1) * engine::CMatrix::Identity(3, 3);
    one << Complex(4, 2);
    const engine::CVector b1{{Complex(1, 1)}};
    const engine::CVector b3{{Complex(1, 0), Complex(-2, 0), Complex(0.5, 0)}};
    const std::vector<CgCase> cases = {
        {"N = 1", one, b1, b1 / Complex(4, 2), 0, 1},
        {"a times identity", scaled, b3, b3 / Complex(2.5, -1), 0, 1},
        {"zero right-hand side", scaled, engine::CVector::Zero(3), engine::CVector::Zero(3), 0, 0},
        // p'Ap = 1 + j^2 = 0: breakdown at the first step, reported, never NaN.
        {"breakdown", engine::CMatrix::Identity(2, 2), engine::CVector{{Complex(1, 0), j}},
         engine::CVector::Zero(2), std::numeric_limits<double>::infinity(), 0},
    };
    for (const CgCase& c : cases) {
        // Starting from 7 + 7j exposes a solver that leaves x untouched; the zero right-hand side
        // and the breakdown must both give back zeros.
        engine::CVector x = engine::CVector::Constant(c.b.size(), Complex(7, 7));
        double residual = -1;
        int iterations = -1;
        engine::SolveConjugateGradient(c.a, x, c.b, 1e-12, residual, iterations);
        EXPECT_LT((x - c.x).norm(), 1e-15) << c.what;
        if (std::isinf(c.residual)) {
            EXPECT_TRUE(std::isinf(residual) && residual > 0) << c.what;
        } else {
            EXPECT_LE(residual, 1e-15) << c.what;
        }
        EXPECT_EQ(iterations, c.iterations) << c.what;
    }
}

} // namespace
} // namespace enginetest
