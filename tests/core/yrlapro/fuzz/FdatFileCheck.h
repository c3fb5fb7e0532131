#pragma once
// What must hold for any file given as frequency data or as a wire-solver
// result: the reader returns one value row per frequency, at least one value
// column, all finite, or ends in the module's error with a text; the
// wire-solver update ends the same way and leaves a file that reads as its kind.
#include "core/yrlapro/FdatFile.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace fdatfilecheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("data.fdat", bytes);
    std::string fault = fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const yrlapro::FdatTable d = yrlapro::lasFDAT(file, "data.fdat");
        if (d.f.size() == 0 || d.z.rows() != d.f.size() || d.z.cols() == 0)
            return "a table whose frequencies and values do not match";
        if (!d.f.allFinite() || !d.z.allFinite())
            return "a value that is not finite";
        return {};
    });
    if (!fault.empty())
        return fault;
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        yrlapro::MoMekvber(file, "14 1", "data.fdat");
        const yrlapro::FdatTable d = yrlapro::lasFDAT(file, "data.fdat");
        if (d.z.rows() != d.f.size())
            return "a wire-solver file that does not read back";
        return {};
    });
}

} // namespace fdatfilecheck
