#pragma once
// What must hold for any computation file given to the simulation module: the
// run returns, ending in the module's error with a text or in a result file
// that reads back. Any other exception is a fault.
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace netlistcheck {

namespace fs = std::filesystem;

struct Outcome {
    std::string error; // the module's error text, "" after a run that succeeded
    std::string fault; // what went wrong beyond a module error, "" when nothing did
};

// Writes `bytes` to `in` (and removes `out`), then calls `run` between the
// module's `init` and `term`: a module error is the outcome's error, any other
// exception a fault. The caller checks the result file when there is no error.
template <class Init, class RunFn, class Term>
Outcome RunModuleOn(std::string_view bytes, const fs::path& in, const fs::path& out, Init init,
                    RunFn run, Term term) {
    Outcome o;
    std::error_code ec;
    fs::remove(out, ec);
    const std::string written = base::WriteFileAtomic(in, std::string(bytes));
    if (!written.empty()) {
        o.fault = "cannot write the computation file: " + written;
        return o;
    }
    try {
        init();
        try {
            run();
        } catch (const matrix::ModuleError& e) {
            o.error = e.what();
            if (o.error.empty())
                o.fault = "a module error without a text";
        }
        term();
    } catch (const std::exception& e) {
        o.fault = std::string("not a module error: ") + e.what();
    }
    return o;
}

// Runs the module on `bytes` as "stsp.pkt" in `dir`, the result "result.mat" beside it.
inline Outcome Run(std::string_view bytes, const fs::path& dir) {
    const fs::path in = dir / "stsp.pkt", out = dir / "result.mat";
    Outcome o = RunModuleOn(
        bytes, in, out, [] { yrlapro::InitializeModule_yrlapro(); },
        [&] { yrlapro::mlfYrlapro(in, out); }, [] { yrlapro::TerminateModule_yrlapro(); });
    if (o.error.empty() && o.fault.empty()) {
        try {
            (void)matrix::LoadMat(out, {"typ"});
        } catch (const std::exception& e) {
            o.fault = std::string("the result file does not read back: ") + e.what();
        }
    }
    return o;
}

// A folder of its own for the runs of one process, removed when it ends.
inline const fs::path& ScratchFolder() {
    struct Scratch {
        fs::path dir;
        Scratch() {
            std::string pattern = (fs::temp_directory_path() / "yrlapro-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                std::abort();
            dir = pattern;
        }
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    return scratch.dir;
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    return Run(bytes, ScratchFolder()).fault;
}

} // namespace netlistcheck
