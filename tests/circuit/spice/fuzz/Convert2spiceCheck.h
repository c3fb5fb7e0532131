#pragma once
// What the fuzz target checks on one circuit file, shared with the seed replay
// of the ordinary tests: the export ends in a deck or in a module error, and
// every deck has its title line first and ".end" last.
#include "circuit/spice/Convert2spice.h"
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace convert2spicecheck {

// "" when the export behaved, else what went wrong.
inline std::string Check(std::string_view bytes) {
    convert2spice::Netlist deck;
    try {
        // Relative data files resolve in a folder that holds none.
        deck = convert2spice::Convert(base::SplitLines(bytes), "/nonexistent-spice-folder");
    } catch (const matrix::ModuleError& e) {
        return std::string(e.what()).empty() ? "a module error without a text" : "";
    }
    const std::string& t = deck.text;
    if (t.rfind("* ", 0) != 0)
        return "the deck does not start with a title line";
    if (t.size() < 6 || t.compare(t.size() - 6, 6, "\n.end\n") != 0)
        return "the deck does not end with \".end\"";
    return "";
}

} // namespace convert2spicecheck
