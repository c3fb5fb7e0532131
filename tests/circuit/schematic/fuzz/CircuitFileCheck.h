#pragma once
// What the ".ckt" reader must keep for any bytes: no crash, and a circuit it
// accepts saves to a file that reads back as the same circuit and saves again
// to the same bytes.
#include "circuit/schematic/CircuitFile.h"
#include "circuit/schematic/Lines.h"
#include "circuit/schematic/Schematic.h"

#include <string>
#include <string_view>

namespace cktcheck {

inline std::string Check(std::string_view bytes) {
    const std::optional<schematic::CircuitText> c = schematic::ParseCircuit(bytes);
    if (!c)
        return {};
    const std::string saved = schematic::FormatCircuit(*c);
    const std::optional<schematic::CircuitText> back = schematic::ParseCircuit(saved);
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
