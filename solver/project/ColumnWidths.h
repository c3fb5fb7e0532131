#pragma once
// How the main window's grids share their width among their columns: every
// column (the wire grid's id column aside) grows or shrinks by one common
// amount so that the columns and the margin just stay inside the grid.
#include <vector>

namespace quill {

struct ColumnFill {
    int margin = 26;        // the grid's frame and scroll bar
    bool keepFirst = false; // column 0 keeps its width (the wire grid)
};

inline constexpr ColumnFill kWireGridFill{30, true};
inline constexpr ColumnFill kOtherGridFill{26, false};

// The new widths for a grid `gridWidth` wide. A column never falls below its
// `minimum` (when given), so a narrow grid scrolls instead of losing its
// headings.
std::vector<int> FillColumnWidths(const std::vector<int>& widths, int gridWidth,
                                  const ColumnFill& fill, const std::vector<int>& minimum = {});

} // namespace quill
