// LU through LAPACK and the conjugate-gradient solver.
#include "Support.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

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
    const engine::CMatrix a = s.ZMatrix;
    const engine::CVector x{{Complex(1, 2), Complex(-1, 0.5), Complex(0.25, -3)}};
    s.ExcitationVector = a * x;
    engine::SolveLU();
    EXPECT_LT((s.CurrentVector - x).norm(), 1e-14);
    EXPECT_NE(s.PivotVector[0], 1); // row 1 was interchanged
    // A second right-hand side through the kept factors.
    s.ExcitationVector = a * engine::CVector::Ones(3);
    engine::SolveFactored();
    EXPECT_LT((s.CurrentVector - engine::CVector::Ones(3)).norm(), 1e-14);
}

TEST(SolveLU, SingularMatrixIsReported) {
    SizeSystem(2);
    engine::EngineState& s = engine::Engine();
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
