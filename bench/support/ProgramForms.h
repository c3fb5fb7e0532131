#pragma once
// The forms the program adds before its start-up, in the order its main adds
// them, for the benchmarks that start the real main window.
#include "analysis/run/SystemAnalysis.h"
#include "canvas/Canvas.h"
#include "circuit/editor/Forms.h"
#include "dialogs/Forms.h"
#include "shell/StartUp.h"

namespace bench {

inline void AddProgramForms() {
    AddShellForms();
    AddDialogForms();
    AddCanvasForms();
    AddComputationForms();
    AddCircuitEditorForms();
}

} // namespace bench
