#pragma once
// What must hold for any cross-section rows of a cable (the geometry flavour
// of a ".par" file, as the computation file carries them): the reader returns
// a definition or ends in the module's error with a text. Any other exception
// is a fault.
#include "core/yrlapro/LineModels.h"
#include "platform/base/Files.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace geometrycheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    std::vector<std::string> rows = base::SplitLines(bytes);
    for (std::string& r : rows)
        if (!r.empty() && r.back() == '\r')
            r.pop_back();
    std::vector<std::string> files;
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const yrlapro::tK k = yrlapro::laskabel(rows, files);
        if (k.N.size() == 0 || k.x.rows() != k.y.rows())
            return "a definition without segments";
        return {};
    });
}

} // namespace geometrycheck
