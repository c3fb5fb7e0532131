#pragma once
// What must hold for any MAT-file given to the conversions to column files
// (result files to time and frequency columns, data files to tables, and the
// type, size and time-window queries): each returns or throws ModuleError.
#include "results/queries/matdata/Matdata.h"
#include "results/queries/matdim/Matdim.h"
#include "results/queries/mattyp/Mattyp.h"
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"
#include "platform/matrix/Module.h"
#include "results/freqfile/FreqFile.h"
#include "results/timefile/TimeFile.h"
#include "tests/support/FuzzScratch.h"

#include <functional>
#include <string>
#include <string_view>

namespace matconversionscheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const auto in = fuzzscratch::File("result.mat", bytes);
    const auto a = fuzzscratch::Folder() / "a.dat";
    const auto b = fuzzscratch::Folder() / "b.dat";
    const std::function<void()> conversions[] = {
        [&] { results::mlfMat2freqfile(in, a, b); },
        [&] { results::mlfMatsom2freqfile(in, a, b); },
        [&] { results::mlfMat2timefile(in, a, b); },
        [&] { results::mlfMatsom2timefile(in, a, b); },
        [&] { matdata::mlfMatdata(in, a); },
        [&] { mattyp::mlfMattyp(in); },
        [&] { matdim::mlfMatdim(in); },
        [&] { tmaxurfdat::mlfTmaxurfdat(in); },
    };
    for (const auto& convert : conversions) {
        try {
            convert();
        } catch (const matrix::ModuleError&) {
        }
    }
    return {};
}

} // namespace matconversionscheck
