/*
 * Spreads a grid's spare or lacking width evenly over its adjustable columns.
 */
#include "solver/project/ColumnWidths.h"

#include <algorithm>
#include <numeric>

namespace quill {

std::vector<int> FillColumnWidths(const std::vector<int>& widths, int gridWidth,
                                  const ColumnFill& fill, const std::vector<int>& minimum) {
    const int first = fill.keepFirst ? 1 : 0;
    const int n = static_cast<int>(widths.size());
    if (n - first < 1)
        return widths;
    const int sum = std::accumulate(widths.begin(), widths.end(), 0);
    // Integer division toward zero, then one pixel less until the total lies
    // strictly inside the grid.
    int d = (gridWidth - (fill.margin + sum)) / (n - first);
    // Widths 100, 100, 100 with the first kept, margin 30 and grid 340: d = 10/2 = 5 gives a total
    // of 340, which is not inside, so d becomes 4 and the total 338.
    while (fill.margin + sum + (n - first) * d >= gridWidth)
        --d;
    std::vector<int> out = widths;
    for (int j = first; j < n; ++j) {
        out[static_cast<std::size_t>(j)] += d;
        // Applied after the sharing, so minimums can push the total past the grid's width.
        if (static_cast<std::size_t>(j) < minimum.size())
            out[static_cast<std::size_t>(j)] =
                std::max(out[static_cast<std::size_t>(j)], minimum[static_cast<std::size_t>(j)]);
    }
    return out;
}

} // namespace quill
