#pragma once
// What must hold for any file given to the equivalent text exchange: reading
// the texts returns or throws ModuleError, and texts that were read and
// stored back read the same again.
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace equivalenttextscheck {

inline std::string Contents(const std::filesystem::path& file) {
    std::string text, error;
    base::ReadFile(file, text, error);
    return text;
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const auto in = fuzzscratch::File("equivalent.mat", bytes);
    const auto& dir = fuzzscratch::Folder();
    const auto notes = dir / "ekvant.txt", info = dir / "ekvinfo.txt", names = dir / "nodnames.txt";
    try {
        ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(in, notes, info, names, 0);
    } catch (const matrix::ModuleError&) {
        return {};
    }
    const std::string n1 = Contents(notes), m1 = Contents(names);
    try {
        yrla2matfiltext::mlfYrla2matfiltext(notes, names, in);
    } catch (const matrix::ModuleError&) {
        return {};
    }
    try {
        ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(in, notes, info, names, 1);
    } catch (const matrix::ModuleError& e) {
        return std::string("stored texts make the file unreadable: ") + e.what();
    }
    // Texts holding line ends of their own become several lines; the rest
    // must come back as they were.
    if (n1.find('\r') == std::string::npos && Contents(notes) != n1)
        return "the notes do not read back";
    if (m1.find('\r') == std::string::npos && Contents(names) != m1)
        return "the node names do not read back";
    return {};
}

} // namespace equivalenttextscheck
