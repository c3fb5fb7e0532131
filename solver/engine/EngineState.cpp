/*
 * Owns the single engine state and empties it at program start, after a run and at program end.
 * References into the lists or the matrix don't survive these calls.
 */
#include "solver/engine/EngineState.h"

#include "solver/engine/ConCur.h"
#include "solver/engine/Fill.h"
#include "solver/engine/Wire.h"

namespace engine {

// Defined here, where Wire and ConCur are complete, because destroying the unique_ptr lists needs
// their full types.
EngineState::EngineState() = default;
EngineState::~EngineState() = default;

EngineState& Engine() {
    static EngineState state;
    return state;
}

void ClearLists() {
    EngineState& s = Engine();
    s.ZMatrix.resize(0, 0);
    s.ExcitationVector.resize(0);
    s.CurrentVector.resize(0);
    s.LoadR.clear();
    s.LoadL.clear();
    s.LoadC.clear();
    s.PivotVector.clear();
    // The mixed factors live in ZMatrix's buffer, so they must stop counting as active once it is
    // emptied.
    s.Mixed.Active = false;
    s.Mixed.RowScale.clear();
    s.Mixed.Diagonal.resize(0);
    ReleaseFillWorkspace();
    s.JunctionList.clear();
    s.WireList.clear();
}

void InitializeEngineGlobals() {
    ClearLists();
    EngineState& s = Engine();
    s.Epsilon = 0;
    s.WaveNumber = 0;
    s.Omega = 0;
}

void FinalizeEngineGlobals() {
    EngineState& s = Engine();
    s.PivotVector = {};
    s.Mixed.Active = false;
    s.Mixed.RowScale = {};
    s.Mixed.Diagonal.resize(0);
    ReleaseFillWorkspace();
    s.LoadC = {};
    s.LoadL = {};
    s.LoadR = {};
    s.CurrentVector.resize(0);
    s.ExcitationVector.resize(0);
    s.ZMatrix.resize(0, 0);
    s.JunctionList.clear();
    s.WireList.clear();
}

} // namespace engine
