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

struct Outcome {
    std::string error; // the module's error text, "" after a run that succeeded
    std::string fault; // what went wrong beyond a module error
};

inline Outcome Run(std::string_view bytes, const fs::path& dir) {
    Outcome o;
    const fs::path in = dir / "circuit.kt", out = dir / "CircuitRes.mat";
    std::error_code ec;
    fs::remove(out, ec);
    const std::string written = base::WriteFileAtomic(in, std::string(bytes));
    if (!written.empty()) {
        o.fault = "cannot write the computation file: " + written;
        return o;
    }
    try {
        somnaber::InitializeModule_somnaber();
        try {
            somnaber::mlfSomnaber(in, out, dir / "trans.dat", dir / "perm.dat");
        } catch (const matrix::ModuleError& e) {
            o.error = e.what();
            if (o.error.empty())
                o.fault = "a module error without a text";
        }
        somnaber::TerminateModule_somnaber();
    } catch (const std::exception& e) {
        o.fault = std::string("not a module error: ") + e.what();
        return o;
    }
    if (o.error.empty()) {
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
