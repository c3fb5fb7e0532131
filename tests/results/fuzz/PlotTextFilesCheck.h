#pragma once
// What must hold for any input of the note, preview and solver column readers:
// they return, with counts and cells that stay within the input; the import
// refuses what holds no columns, at a line of the input.
#include "platform/base/Files.h"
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
        // A file the import takes has columns; a refusal names a line of it.
        const auto fault = results::ColumnTextFaultCounted(bytes, csv);
        if (!fault && check.columns <= 1)
            return "no refusal of a text that holds no columns";
        if (fault && fault->line > base::LineViews(bytes).size())
            return "a refusal at a line beyond the text";
        std::vector<double> xs, ys;
        results::ReadCsvCurve(bytes, check.columns, check.headerLines, xs, ys);
        if (xs.size() != ys.size())
            return "x and y counts differ";
    }
    return {};
}

} // namespace plottextfilescheck
