#pragma once
// Solution of ZMatrix * I = V: a factorisation through LAPACK whose factors
// stay in ZMatrix (a reciprocal matrix in single precision refined in
// double, see MixedSolve.h; any other, or one too ill-conditioned for that,
// by the double LU with the row interchanges in PivotVector) or conjugate
// gradients.
#include "solver/engine/EngineState.h"

namespace engine {

// Factorises ZMatrix in place and back-substitutes ExcitationVector into
// CurrentVector. Throws "matrix<T>::LUD: Singular matrix!" on an exactly
// singular matrix. The currents are those of the double LU to its own
// backward error.
void SolveLU();

// Back-substitutes ExcitationVector through the factors already in ZMatrix.
void SolveFactored();
// Back-substitutes every column of `block` (N rows) in place, in one call.
void SolveFactored(CMatrix& block);

// Complex-symmetric conjugate gradients in extended precision, absolute
// residual tolerance, at most N iterations. A zero right-hand side gives
// x = 0 and residual 0; a breakdown (p'Ap = 0) or any non-finite value stops
// with residual +infinity.
void SolveConjugateGradient(const CMatrix& a, CVector& x, const CVector& b, double tolerance,
                            double& residual, int& iterations);

// Most threads of the LAPACK factorisation (0 = every core); sets
// EngineState::SolverThreads.
void SetSolverThreads(int threads);

} // namespace engine
