#pragma once
// The connection marks of the structure view: every wire end that touches
// another wire end, the PEC plane or a cavity wall, found by the rules the
// engine joins them by, each with the point half a basis segment inside.
#include "solver/project/ProjectFile.h"

#include <array>
#include <vector>

namespace quill {

struct ConnectionMark {
    std::array<double, 3> end;   // the wire end, in the grid's unit
    std::array<double, 3> inner; // 0.5/(N + 1) of the wire from it
    bool operator==(const ConnectionMark&) const = default;
};

// Marks in the order the pairs are found. A cell that is no number stops the
// search at its row silently (it is typed into while the marks show).
std::vector<ConnectionMark> BuildConnectionMarks(const SolverProject& project, char mark);

} // namespace quill
