#pragma once
// What must hold for any computation file given to the circuit module: the run
// returns, ending in the module's error with a text or in a result file that
// reads back without a NaN in it. Any other exception is a fault.
#include "circuit/somnaber/Circuit.h"
#include "platform/base/Files.h"
#include "tests/core/yrlapro/fuzz/NetlistCheck.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace circuitcheck {

namespace fs = std::filesystem;

using Outcome = netlistcheck::Outcome;

inline Outcome Run(std::string_view bytes, const fs::path& dir) {
    const fs::path in = dir / "circuit.kt", out = dir / "CircuitRes.mat";
    Outcome o = netlistcheck::RunModuleOn(
        bytes, in, out, [] { somnaber::InitializeModule_somnaber(); },
        [&] { somnaber::mlfSomnaber(in, out, dir / "trans.dat", dir / "perm.dat"); },
        [] { somnaber::TerminateModule_somnaber(); });
    if (o.error.empty() && o.fault.empty()) {
        try {
            for (const auto& [name, value] : matrix::LoadMat(out))
                if (value.IsNumeric() && value.Numel() > 0 && !value.AsComplex().allFinite())
                    o.fault = "the result " + name + " is not finite";
        } catch (const std::exception& e) {
            o.fault = std::string("the result file does not read back: ") + e.what();
        }
    }
    return o;
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    return Run(bytes, netlistcheck::ScratchFolder()).fault;
}

} // namespace circuitcheck
