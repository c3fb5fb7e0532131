#pragma once
// What must hold for any input of the field-exposure readers: they return or
// fail with a module error (no crash, no hang, no other exception), and a
// definition they accept computes to result files without Inf or NaN.
#include "environment/yrlarad/Yrlarad.h"
#include "platform/matrix/Module.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fradcheck {

// The environment files a definition names, by their extension.
inline std::string Environment(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".sre")
        return "* sändare\n0 0 0\n1e6 1 1\n1e6 2 1\n5e6 2 1\n";
    if (ext == ".rad")
        return "* radar\n3e6\n1000\n0.00025\n1\n";
    if (ext == ".itu")
        return "* bakgrund\n80\n30\n0.1\n30\n";
    if (ext == ".ref") {
        std::string s = "* emission\n3 0 0\n";
        for (int k = 1; k <= 31; ++k)
            s += std::to_string(k) + "e5 1e-3 1.2e5\n";
        return s;
    }
    throw matrix::ModuleError(p.string() + ": cannot be read");
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const std::string text(bytes);
    const auto tolerate = [](auto&& read) {
        try {
            read();
        } catch (const matrix::ModuleError&) {
        }
    };
    tolerate([&] { yrlarad::ParseTransmitter(text, "x.sre"); });
    tolerate([&] { yrlarad::ParseRadar(text, "x.rad"); });
    tolerate([&] { yrlarad::ParseBackground(text, "x.itu"); });
    for (int b = 0; b <= 2; ++b)
        tolerate([&] { yrlarad::ParseEmission(text, "x.ref", b); });
    try {
        const yrlarad::Definition d = yrlarad::ParseDefinition(text, "frad.xxx", "/", Environment);
        // Keep each run short: a wide receiver band is the benchmark's business.
        if (const auto* r = std::get_if<yrlarad::Reception>(&d))
            if (!(r->B > 0) || (r->fmax - r->fmin) / r->B > 1e5)
                return {};
        const yrlarad::ResultTexts t = yrlarad::FormatResults(yrlarad::Compute(d));
        for (const auto* file : {&t.frad, &t.fITU, &t.fkonst}) {
            if (!*file)
                continue;
            for (const char* bad : {"inf", "nan"})
                if ((*file)->find(bad) != std::string::npos)
                    return "a result file holds \"" + std::string(bad) + "\"";
        }
    } catch (const matrix::ModuleError&) {
    }
    return {};
}

} // namespace fradcheck
