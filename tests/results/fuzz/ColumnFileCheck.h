#pragma once
// What must hold for any input of the column and frequency file readers: the
// column check and the frequency data text file return or throw ModuleError;
// a refusal names a line of the text, and the check refuses what it counts
// as no column file.
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "results/common/ColumnFile.h"
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace columnfilecheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const auto path = fuzzscratch::File("input.dat", bytes);
    if (results::CheckColumnFile(path) < 0)
        return "negative column count";
    const auto fault = results::ColumnTextFault(bytes);
    if (fault && fault->line > base::LineViews(bytes).size())
        return "a refusal at a line beyond the text";
    if (!fault && results::CheckColumnText(bytes) <= 1)
        return "no refusal of a text that holds no columns";
    try {
        (void)tmaxurfdat::mlfTmaxurfdat(path);
    } catch (const matrix::ModuleError&) {
    }
    return {};
}

} // namespace columnfilecheck
