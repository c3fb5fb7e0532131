#pragma once
// Fills one grid row of a test project from `first` on.
#include "solver/project/InputGrids.h"

#include <string>
#include <vector>

namespace gridrows {

inline void Row(quill::CellTable& t, std::size_t r, std::vector<std::string> cells,
                std::size_t first = 0) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        t[r][first + c] = cells[c];
}

} // namespace gridrows
