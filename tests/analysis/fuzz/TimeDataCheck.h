#pragma once
// What must hold for any input of the time data file and filter file readers:
// they return, and time data that load save and read back.
#include "analysis/PortFilters.h"
#include "analysis/TimeDataFile.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace timedatacheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const auto path = fuzzscratch::File("input.dat", bytes);
    analysis::TimeData data;
    if (analysis::LoadTimeFile(path, data) == 1) {
        const auto copy = fuzzscratch::Folder() / "copy.dat";
        if (const std::string why = analysis::SaveTimeFile(copy, data); !why.empty())
            return "loaded time data cannot be saved: " + why;
        analysis::TimeData again;
        if (analysis::LoadTimeFile(copy, again) != 1 || again.Notes != data.Notes)
            return "saved time data does not read back";
    }
    (void)analysis::ReadFilterPortCount(fuzzscratch::File("input.trm", bytes));
    return {};
}

} // namespace timedatacheck
