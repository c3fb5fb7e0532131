#pragma once
// A circuit of the circuit editor as a SPICE deck: a "*" title line, one
// element line per component, ".end". Nodes come from the drawing grid as the
// circuit module makes them (every point off the reference line a node, the
// reference line node 0, leads join nodes, hanging components go), and every
// polarity follows the module's: node 2 of an element is its right or upper
// end, a ground end always node 1. What SPICE cannot express stays a "*" line
// and is named in the result. Failures throw matrix::ModuleError with a text.
#include <filesystem>
#include <string>
#include <vector>

namespace convert2spice {

struct Netlist {
    std::string text;                    // the deck, ".end" and a line end last
    std::vector<std::string> unexported; // the circuit names of the "*" element lines
};

// The deck of a circuit file's lines (notes, computation points and blank
// lines are passed over). Relative time-data files are found from `folder`.
// Messages in Swedish when `swedish`.
Netlist Convert(const std::vector<std::string>& lines, const std::filesystem::path& folder,
                bool swedish = false);

// Module life: initialise, entry, terminate (also after a failed entry).
void InitializeModule_convert2spice();
// Reads the circuit file `filin` and writes the deck to `filut` atomically: a
// failure leaves an existing `filut` as it was. Returns the names of the
// elements written as "*" lines.
std::vector<std::string> mlfConvert2spice(const std::filesystem::path& filin,
                                          const std::filesystem::path& filut, bool swedish = false);
void TerminateModule_convert2spice();

} // namespace convert2spice
