#pragma once
// The run the main program asks for: its command line, the input the run
// driver takes from a project, and the run without a window.
#include "solver/project/InputChecks.h"
#include "solver/project/SolverSettings.h"

#include <ostream>
#include <string>
#include <vector>

namespace quill {

inline constexpr const char* kCallerMarker = "YRLAisCalling";

struct CallerArguments {
    bool caller = false;    // argument 1 is the marker, letter case included
    std::string project;    // argument 2, one enclosing pair of quotes dropped
    bool minimized = false; // argument 3 is "wsMinimized"
    bool closeApp = false;  // argument 4 is "CloseApp"
    int wireCount = 0;      // argument 5; 0 when missing or not an integer
};
// `args` without the program's own name.
CallerArguments ParseCallerArguments(const std::vector<std::string>& args);

// The result names that follow a project file (".current.dat" ...).
ResultNames ResultNamesFor(const std::string& projectFile);

// The run driver's input from a project: the cells as typed with the
// context's decimal mark (the run reads them), the options as values, every
// wire's current saved.
engine::SimulationInput MakeSimulationInput(const SolverProject& project,
                                            const SolverSettings& settings,
                                            const ResultNames& names, const CheckContext& context);

// A caller-started run without a window: reads and checks the project, runs
// it, and writes every message to `err`. 0 only when the run completed; an
// incomplete run leaves none of its result files behind.
int RunCallerWithoutWindow(const CallerArguments& args, const SolverSettings& settings,
                           std::ostream& err);

} // namespace quill
