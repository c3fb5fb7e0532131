#pragma once
// What must hold for any input of the column and frequency file readers: the
// column check, the time data file (which must save and read back when it
// loads), the frequency data text file and the filter file return or throw
// ModuleError.
#include "analysis/PortFilters.h"
#include "analysis/TimeDataFile.h"
#include "core/tmaxurfdat/Tmaxurfdat.h"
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
    analysis::TimeData data;
    if (analysis::LoadTimeFile(path, data) == 1) {
        const auto copy = fuzzscratch::Folder() / "copy.dat";
        if (const std::string why = analysis::SaveTimeFile(copy, data); !why.empty())
            return "loaded time data cannot be saved: " + why;
        analysis::TimeData again;
        if (analysis::LoadTimeFile(copy, again) != 1 || again.Notes != data.Notes)
            return "saved time data does not read back";
    }
    try {
        (void)tmaxurfdat::mlfTmaxurfdat(path);
    } catch (const matrix::ModuleError&) {
    }
    (void)analysis::ReadFilterPortCount(fuzzscratch::File("input.trm", bytes));
    return {};
}

} // namespace columnfilecheck
