#pragma once
// Terminal counts of a zone port's filter: from its circuit's "A" and "B"
// lines, or from a measured filter file.
#include "model/Project.h"

#include <filesystem>
#include <utility>

namespace analysis {

// Numbers of the circuit lines that begin with "A" and with "B" (either case).
std::pair<int, int> CountCircuitNodes(const TextList& circuit);

// Terminals of one side of a measured ".trm" filter, its reference included,
// from the first data row; -1 when the file cannot be read or is no ".trm".
int ReadFilterPortCount(const std::filesystem::path& file);

// Brings the terminal counts of every zone port into line with what the port
// holds: a measured filter file, a filter circuit or plain through conductors.
void RefreshPortFilterCounts(Project& project);

} // namespace analysis
