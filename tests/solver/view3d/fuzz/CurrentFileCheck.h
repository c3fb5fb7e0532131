#pragma once
// The structure view's current-file reader's fuzz check, shared with the seed
// replay: a refused text leaves the file read before as it was and says why;
// an accepted one has an entry for each block, every block repeating the
// first's wires (whole, in a sweep of basis counts), and its largest point and
// wire numbers bound every row's.
#include "solver/view3d/CurrentFile.h"

#include <string>
#include <string_view>

namespace currentfilefuzz {

inline std::string Check(std::string_view bytes) {
    quill::CurrentFile file;
    file.entries = {"before"};
    std::string message;
    if (!quill::ScanCurrentText(bytes, file, message))
        return file.entries == std::vector<std::string>{"before"} && !message.empty()
                   ? ""
                   : "a refusal changed the file or gave no reason";
    const auto& blocks = file.data.blocks;
    if (file.entries.size() != blocks.size())
        return "entries and blocks differ in number";
    if (!engine::CheckBlocks({}, blocks, *engine::LayoutOf(engine::ResultKind::Current)).empty())
        return "a block unlike the first was taken";
    for (const auto& b : blocks)
        for (const auto& row : b.rows)
            if (row.size() < 2 || row[0] > double(file.maxN) || row[1] > double(file.maxWire))
                return "a row beyond the largest numbers";
    return {};
}

} // namespace currentfilefuzz
