#pragma once
// The checks of what the user typed before a run: the four grids, the numeric
// fields and the result names. Every finding is one line of the message list;
// a line beginning with "Warning:" is a warning, any other an error.
#include "solver/project/ProjectFile.h"

#include <string>
#include <vector>

namespace quill {

using MessageList = std::vector<std::string>;

// Where relative V(f)/Z(f) and point-file names are taken from, and how the
// numeric fields and cells are read.
struct CheckContext {
    std::string projectFolder;
    char mark = '.';
    FieldReader read; // empty: PlainFieldReader(mark)
};

// Grid checks. Result: -1 after an error (for the geometry also after a
// radius warning), 0 for an empty grid, else the number of entries. With
// `verbose` the list is cleared first and closing lines are added. A blank
// row before a filled one is an error: wire and source numbers follow rows.
int CheckGeometry(const InputGrids& g, const engine::GreensFunctionSettings& greens,
                  double& frequencyLimit, bool verbose, MessageList& list,
                  const CheckContext& context);
int CheckVoltageSources(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                        const CheckContext& context);
int CheckCurrentSources(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                        const CheckContext& context);
int CheckImpedances(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                    const CheckContext& context);
bool CheckSourceOverlap(const InputGrids& g, bool verbose, MessageList& list,
                        const CheckContext& context);

// "Check..." of the wire, voltage-source, current-source or load page: the
// geometry check, or the page's own check with the wire count that the
// geometry gives (a structure in error or none is said instead). True when
// the list is to be shown; an empty grid shows nothing.
bool CheckPage(GridKind page, const SolverProject& project, MessageList& list,
               const CheckContext& context);

// The line for a structure frequency limit in MHz: `words` followed by the
// truncated MHz, or kHz below 1 MHz.
std::string FrequencyLimitLine(const char* words, double limitMHz);

// Range of a numeric field, as the field tests it.
struct NumberLimits {
    double min = -1e38, max = 1e38;
    bool greaterThanMin = true, smallerThanMax = true;
    bool rangeCheck = false;
};
// The field's error text for `text` (empty when it reads and lies in range);
// `value` is what it reads as (0 when it does not).
std::string FieldErrorText(const NumericField& field, const std::string& text,
                           const NumberLimits& limits, const CheckContext& context,
                           double& value);

// The silent staged validation of batch runs and caller-started runs: stops at
// the first stage with a line ("Simulation aborted..." closes the list).
bool ValidateProject(const SolverProject& project, MessageList& list, const CheckContext& context);

// The names of the result files.
struct ResultNames {
    std::string currentfile, farfieldfile, nearfieldfile, sparfile;
};

// What the start of a run from the window decides after every check.
enum class StartDecision { Refused, Confirm, Go };
struct StartFindings {
    StartDecision decision = StartDecision::Go;
    double frequencyLimit = 0; // MHz
    int voltageSources = 0, currentSources = 0;
};
// Runs every check of the start from the window and collects all lines; a
// missing near-field point file unchecks the near field. Refused: the list
// ends with "Simulation aborted..."; Confirm: it ends with the warning block
// for "Continue..." or "Abort".
// The sweep's reduced form reads only the start frequency, compares it with
// the structure's limit and leaves the V(f)/Z(f) ranges unchecked.
// The wire pairs of the geometry check stop at engine::StopRequest() (an
// abort from another thread) by throwing engine::StepStopped.
enum class CheckMode { Start, Sweep };
StartFindings CheckStart(SolverProject& project, const ResultNames& names, MessageList& list,
                         const CheckContext& context, CheckMode mode = CheckMode::Start);

} // namespace quill
