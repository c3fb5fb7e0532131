#pragma once
// Moment-method matrix fill in free space and above a PEC or PMC plane z = 0:
// the wire blocks, then the junction rows and columns.
#include "solver/engine/EngineState.h"

namespace engine {

class Wire;
class ConCur;

void FillWireSelf(const Wire& wire);
void FillWireCross(const Wire& wire, int a);
void FillJunctionRow(const ConCur& junction, int j, int wireUnknowns);
void FillJunctionColumn(const ConCur& junction, int j, int wireUnknowns);

// The whole matrix of the current frequency, in the driver's order: every
// wire's self and cross blocks, then junction by junction its row and column.
// One path for any number of threads, split by test row, so the matrix is
// bitwise the same whatever the thread count.
void FillMatrix();

// Fill threads in effect: EngineState::FillThreads, or with 0 every core,
// one per 128 unknowns.
int EffectiveFillThreads();

} // namespace engine
