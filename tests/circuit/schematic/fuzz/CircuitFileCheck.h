#pragma once
// What the ".ckt" reader must keep for any bytes: no crash, a refusal that
// names its line, and a circuit it accepts saves to a file that reads back as
// the same circuit and saves again to the same bytes.
#include "circuit/schematic/CircuitFile.h"
#include "circuit/schematic/Lines.h"
#include "circuit/schematic/Schematic.h"

#include <string>
#include <string_view>

namespace cktcheck {

inline std::string Check(std::string_view bytes) {
    const schematic::CircuitRead read = schematic::ParseCircuit(bytes, "f.ckt");
    const std::optional<schematic::CircuitText>& c = read.circuit;
    if (!c)
        return read.error.rfind("f.ckt, line ", 0) == 0 ? std::string()
                                                         : "a refusal names no line: " + read.error;
    const std::string saved = schematic::FormatCircuit(*c);
    const std::optional<schematic::CircuitText> back = schematic::ParseCircuit(saved).circuit;
    if (!back)
        return "a saved circuit does not read back";
    if (back->lines.size() != c->lines.size())
        return "a saved circuit reads back with another number of lines";
    if (schematic::FormatCircuit(*back) != saved)
        return "a circuit read back saves to other bytes";
    // What the editor does first with a loaded circuit: look at every line.
    schematic::Schematic s;
    s.Reset(*back);
    s.view.width = 1200, s.view.height = 800;
    s.Centre();
    for (const std::string& line : s.Lines()) {
        (void)schematic::GetItemEnds(line);
        (void)schematic::GetItemName(line);
        (void)schematic::GetItemFileName(line);
        (void)schematic::GetMutualInductorNames(line);
    }
    (void)s.HitTest(600, 400);
    s.RemoveOrphanMutuals();
    return {};
}

} // namespace cktcheck
