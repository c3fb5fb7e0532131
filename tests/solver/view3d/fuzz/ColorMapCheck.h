#pragma once
// The colour-map file reader's fuzz check, shared with the seed replay: a
// refused text leaves the table as it was, an accepted one holds 1 to 1024
// colours and comes back unchanged through the writer and the reader.
#include "solver/view3d/ColorMap.h"

#include <string>
#include <string_view>

namespace colormapfuzz {

inline std::string Check(std::string_view bytes) {
    const std::vector<int> before{7, 8};
    std::vector<int> table = before;
    std::string message;
    if (!quill::ReadColorMapText(bytes, table, message))
        return table == before && !message.empty() ? "" : "a refusal changed the table";
    if (table.empty() || table.size() > std::size_t(quill::kMaxColors))
        return "a table of " + std::to_string(table.size()) + " colours";
    std::vector<int> again;
    if (!quill::ReadColorMapText(quill::ColorMapText(table), again, message) || again != table)
        return "the written table does not read back";
    return {};
}

} // namespace colormapfuzz
