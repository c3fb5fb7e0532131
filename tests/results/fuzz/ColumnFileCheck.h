#pragma once
// What must hold for any input of the column and frequency file readers: the
// column check and the frequency data text file return or throw ModuleError;
// a cut short last line is one of the text.
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"
#include "platform/matrix/Module.h"
#include "results/common/ColumnFile.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace columnfilecheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const auto path = fuzzscratch::File("input.dat", bytes);
    if (results::CheckColumnFile(path) < 0)
        return "negative column count";
    // A cut names a line of the text, the last one.
    if (const auto cut = results::CutLastLine(bytes);
        cut && (*cut == 0 || bytes.empty() || bytes.back() == '\n'))
        return "a cut line in a text that ends with its line end";
    try {
        (void)tmaxurfdat::mlfTmaxurfdat(path);
    } catch (const matrix::ModuleError&) {
    }
    return {};
}

} // namespace columnfilecheck
