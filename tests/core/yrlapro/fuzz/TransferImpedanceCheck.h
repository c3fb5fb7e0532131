#pragma once
// What must hold for any file given as a shield's transfer impedance: the
// reader returns a table or ends in the module's error with a text; a table
// has one value per frequency, finite, at increasing frequencies from 0 up.
#include "core/yrlapro/TransferImpedance.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/support/FuzzScratch.h"

#include <cmath>
#include <string>
#include <string_view>

namespace transferimpedancecheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("zt.ztr", bytes);
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const yrlapro::TransferImpedanceTable t = yrlapro::lasinZt(file);
        if (t.f.size() == 0 || t.Zt.size() != t.f.size())
            return "a table without rows or of mixed sizes";
        for (Eigen::Index i = 0; i < t.f.size(); ++i) {
            if (!std::isfinite(t.f(i)) || !std::isfinite(std::abs(t.Zt(i))) || t.f(i) < 0)
                return "a value that is not finite or a negative frequency";
            if (i > 0 && !(t.f(i) > t.f(i - 1)))
                return "frequencies that do not increase";
        }
        return {};
    });
}

} // namespace transferimpedancecheck
