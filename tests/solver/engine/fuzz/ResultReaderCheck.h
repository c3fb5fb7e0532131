#pragma once
// The check the result-file reader's fuzz target and its seed replay share:
// the first byte picks the layout; a text the reader accepts must have rows
// of its layout's width.
#include "solver/engine/ResultFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline bool ResultReaderKeepsItsLayout(const uint8_t* data, size_t size) {
    if (size == 0)
        return true;
    const auto kind = static_cast<engine::ResultKind>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::ResultData out;
    std::string error;
    if (!engine::ReadResultText(text, kind, out, error))
        return !error.empty();
    const std::size_t fields = engine::RowFields(kind, out.ports);
    for (const auto& block : out.blocks)
        for (const auto& row : block.rows)
            if (row.size() != fields)
                return false;
    return true;
}

} // namespace fuzzcheck
