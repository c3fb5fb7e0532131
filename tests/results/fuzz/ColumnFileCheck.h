#pragma once
// What must hold for any input of the column and frequency file readers: the
// column check and the frequency data text file return or throw ModuleError.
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
    try {
        (void)tmaxurfdat::mlfTmaxurfdat(path);
    } catch (const matrix::ModuleError&) {
    }
    return {};
}

} // namespace columnfilecheck
