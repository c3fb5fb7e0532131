#pragma once
// What must hold for any test generator circuit file: it is read, and its
// terminals are at most one a line, each a name without blanks from a line
// of at most 511 characters.
#include "analysis/TestGenerator.h"
#include "platform/base/Files.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace generatorfilecheck {

inline std::string Check(std::string_view bytes) {
    const auto path = fuzzscratch::File("generator.ckt", bytes);
    std::vector<std::string> names;
    if (!analysis::GeneratorTerminalNames(path.string(), names))
        return "an existing file was not read";
    if (names.size() > base::SplitLines(bytes).size())
        return "more terminals than lines";
    for (const std::string& n : names)
        if (n.size() > 511 || n.find_first_of(" \t") != std::string::npos)
            return "a terminal name that is no field of a cut line";
    return {};
}

} // namespace generatorfilecheck
