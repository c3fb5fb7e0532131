#pragma once
// Wires given as a list of points and a list of point pairs: the check of
// both lists and the transfer to the wire grid.
#include "solver/project/InputGrids.h"

#include <string>
#include <vector>

namespace geo {

inline constexpr int kMatrixRows = 100;

// Cell text of the two lists: points x, y, z [m]; wires end 1, end 2,
// radius [m], basis count, tag. Each list ends at its first row whose first
// cell is empty.
struct ConnectionMatrix {
    quill::CellTable coordinates; // rows of 3 cells
    quill::CellTable connections; // rows of 5 cells
    ConnectionMatrix();
};

// Checks both lists and, when nothing is wrong, appends one wire row per
// connection. Returns the message lines (empty after a transfer); a refused
// transfer ends with an empty line and "Aborted...". In a centimetre or
// millimetre grid the metre cells are converted; in metres they are copied.
std::vector<std::string> AddConnections(quill::InputGrids& g, const ConnectionMatrix& m, char mark);

} // namespace geo
