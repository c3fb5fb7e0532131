#pragma once
// What must hold for any frequency data file: it reads into one value per
// frequency, or is refused with the module's error and a text.
#include "circuit/somnaber/FrequencyData.h"
#include "platform/base/Files.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/core/yrlapro/fuzz/NetlistCheck.h"

#include <string>
#include <string_view>

namespace frequencydatacheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = netlistcheck::ScratchFolder() / "data.dat";
    const std::string written = base::WriteFileAtomic(file, std::string(bytes));
    if (!written.empty())
        return "cannot write the data file: " + written;
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const somnaber::FrequencyData d = somnaber::lasFDAT(file);
        if (d.f.size() != d.z.rows())
            return "frequencies and values differ in count";
        return {};
    });
}

} // namespace frequencydatacheck
