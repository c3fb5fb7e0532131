#pragma once
// Solution of a reciprocal moment matrix (Z = Z^T to rounding, after
// power-of-two row factors) by a single-precision factorisation refined in
// double: half the arithmetic of the double LU, and on a symmetric matrix
// no more memory, since the double matrix is kept as its lower triangle.
#include "solver/engine/EngineState.h"

namespace engine::detail {

// Factorises ZMatrix that way and sets Engine().Mixed; false with ZMatrix
// as it was when the matrix is small or not symmetric, and false with ZMatrix
// restored (lower triangle mirrored) when the single-precision matrix
// cannot be factorised.
bool FactoriseMixed(int threads);

// Solves every column of `block` in place by refinement to the double
// solution's backward error; false with `block` untouched when a column
// does not get there within a few steps.
bool SolveMixed(CMatrix& block, int threads);

// Puts the double matrix back into ZMatrix, its lower triangle mirrored
// with the row factors, and ends the mixed factors.
void RestoreDouble(int threads);

} // namespace engine::detail
