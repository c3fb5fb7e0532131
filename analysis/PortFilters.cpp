/*
 * Sets how many terminals each zone port has on both sides, based on its filter. A measured file
 * takes precedence over a filter circuit, and a port with neither keeps its outside count. The
 * connection tables are then resized to match, with the entries that fit carried over.
 */
#include "analysis/PortFilters.h"

#include "model/ZonePortEditor.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>

namespace analysis {

std::pair<int, int> CountCircuitNodes(const TextList& circuit) {
    // The leading :: picks the global function; without it this one would call itself.
    return ::CountCircuitNodes(circuit);
}

int ReadFilterPortCount(const std::filesystem::path& file) {
    return ::ReadFilterPortCount(file);
}

namespace {

// New terminal count, keeping every entry that still fits.
void ResizeTerminals(i3Darray& table, int terminals) {
    i3Darray fresh;
    // Only the terminal count changes; conductors and layers keep their sizes.
    fresh.resize(table.sizeX(), terminals, table.sizeZ());
    for (int k = 1; k <= table.sizeZ(); ++k)
        for (int i = 1; i <= std::min(terminals, table.sizeY()); ++i)
            for (int j = 1; j <= table.sizeX(); ++j)
                fresh(j, i, k) = table(j, i, k);
    table = std::move(fresh);
}

} // namespace

void RefreshPortFilterCounts(Project& project) {
    const std::string notDefined = base::LoadStr(0);
    for (zon& zone : project.ZoneList)
        for (eport& port : zone.Ports) {
            // An empty table gives 1, so a plain port has at least two terminals a side.
            const int n = std::max(1, port.OuterConnections.sizeY() - 1);
            std::error_code ec;
            const bool fileExists = port.FilterFile != notDefined &&
                                    std::filesystem::is_regular_file(port.FilterFile, ec);
            int inside = n + 1, outside = n + 1;
            if (fileExists) {
                port.FilterCircuit.clear();
                // An unreadable file yields -1, which becomes 0 terminals.
                inside = outside = std::max(0, ReadFilterPortCount(port.FilterFile));
            } else if (!port.FilterCircuit.empty()) {
                port.FilterFile = notDefined;
                const auto [a, b] = CountCircuitNodes(port.FilterCircuit);
                // Adds the reference: two "A" lines give 3 inside terminals.
                inside = a + 1;
                outside = b + 1;
                if (inside != outside)
                    port.AInside = true;
            } else {
                port.FilterCircuit.clear();
                port.FilterFile = notDefined;
            }
            ResizeTerminals(port.InnerConnections, inside);
            ResizeTerminals(port.OuterConnections, outside);
        }
}

} // namespace analysis
