#pragma once
// What must hold for any input of the note, preview and solver column readers:
// they return, with counts and cells that stay within the input.
#include "results/common/PlotTextFiles.h"

#include <string>
#include <string_view>

namespace plottextfilescheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    if (results::NoteLines(bytes).size() > bytes.size())
        return "more note lines than bytes";
    const int skip = results::ProposeSkipLines(bytes);
    const int columns = results::ProposeColumns(bytes);
    if (skip < 0 || columns < 0 || size_t(columns) > bytes.size())
        return "proposal out of range";
    const auto grid = results::ReadPreviewGrid(bytes, skip, columns + 1);
    if (grid.columns < 1 || (long long)grid.rows.size() * grid.columns > results::kMaxPreviewCells)
        return "preview grid too large";
    for (bool csv : {false, true}) {
        const auto check = results::CheckColumnTextCounted(bytes, csv);
        if (check.columns < 0 || check.headerLines < 0)
            return "negative column count";
        std::vector<double> xs, ys;
        results::ReadCsvCurve(bytes, check.columns, check.headerLines, xs, ys);
        if (xs.size() != ys.size())
            return "x and y counts differ";
    }
    return {};
}

} // namespace plottextfilescheck
