#pragma once
// What must hold for any MAT-file given as a cable's L and C: both readers
// return their data or end in the module's error with a text; data they
// return is finite and sized by the matrices (n modes, n × n matrices).
#include "core/yrlapro/LasLC.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/support/FuzzScratch.h"

#include <exception>
#include <string>
#include <string_view>

namespace lcfilecheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("lc.mat", bytes);
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const yrlapro::ModalData m = yrlapro::lasLC2Zc(file);
        const Eigen::Index n = m.v.size();
        if (n == 0 || m.Zc.rows() != n || m.Zc.cols() != n || m.Xv.rows() != n || m.iXv.cols() != n)
            return "modal data of mixed sizes";
        if (!(m.v.array() > 0).all())
            return "a mode without a positive velocity";
        const yrlapro::Kpar p = yrlapro::lasLC2par(file);
        if (p.outer.d.size() != n || p.outer.Yc.rows() != n || !p.full)
            return "a parameter list that does not match the modal data";
        return {};
    });
}

} // namespace lcfilecheck
