// libFuzzer target on the result-file reader (clang only): every layout,
// and a text the reader accepts must have rows of its layout's width.
#include "solver/engine/ResultFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto kind = static_cast<engine::ResultKind>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::ResultData out;
    std::string error;
    if (engine::ReadResultText(text, kind, out, error)) {
        const std::size_t fields = engine::RowFields(kind, out.ports);
        for (const auto& block : out.blocks)
            for (const auto& row : block.rows)
                if (row.size() != fields)
                    std::abort();
    }
    return 0;
}
