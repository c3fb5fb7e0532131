#pragma once
// Moment-method matrix fill in free space and above a PEC or PMC plane z = 0:
// the wire blocks, then the junction rows and columns.
#include "solver/engine/EngineState.h"

namespace engine {

class Wire;

void FillWireSelf(const Wire& wire);
void FillWireCross(const Wire& wire, int a);

// The whole matrix of the current frequency: every wire's self and cross
// blocks, then the junctions' rows and columns. One path for any number of
// threads, each cell computed by a function of its row and column alone, so
// the matrix is bitwise the same whatever the thread count.
void FillMatrix();

// Releases the work space the fill keeps from one frequency to the next.
void ReleaseFillWorkspace();

// Fill threads in effect: EngineState::FillThreads, or with 0 every core,
// one per 128 unknowns.
int EffectiveFillThreads();

} // namespace engine
