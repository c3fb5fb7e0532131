/*
 * Walks the zones of a project and collects one entry for each place where a computation can be
 * made, with its indices, a label for display and a bare name. An index that does not apply is -1,
 * so the indices tell which kind of object an entry refers to. Separately, a terminal mask is
 * turned into a string of binary digits.
 */
#include "analysis/ComputationPoints.h"

#include "platform/base/Messages.h"

namespace analysis {

std::vector<ComputationPoint> AllComputationPoints(const Project& project) {
    std::vector<ComputationPoint> points;
    const std::string in = base::LoadStr(655), on = base::LoadStr(656);
    auto add = [&](int zone, int unit, int port, int junction, bool inside, std::string label,
                   const std::string& name) {
        ComputationPoint p;
        p.Zone = zone;
        p.Unit = unit;
        p.Port = port;
        p.Junction = junction;
        p.Inside = inside;
        p.Label = std::move(label);
        p.Name = name;
        points.push_back(std::move(p));
    };
    const std::vector<zon>& zones = project.ZoneList;
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t k = 0; k < zones[z].Ports.size(); ++k) {
            const std::string& name = zones[z].Ports[k].Name;
            // A zone port gives two entries with equal indices; only Inside and the end of the
            // label tell them apart.
            add(int(z), -1, int(k), -1, true, name + in + zones[z].Name + base::LoadStr(657), name);
            add(int(z), -1, int(k), -1, false, name + in + zones[z].Name + base::LoadStr(658),
                name);
        }
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t u = 0; u < zones[z].FunctionUnits.size(); ++u)
            for (size_t k = 0; k < zones[z].FunctionUnits[u].Ports.size(); ++k) {
                const std::string& name = zones[z].FunctionUnits[u].Ports[k].Name;
                add(int(z), int(u), int(k), -1, false,
                    name + on + zones[z].FunctionUnits[u].Name + in + zones[z].Name, name);
            }
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t j = 0; j < zones[z].Junctions.size(); ++j) {
            const std::string& name = zones[z].Junctions[j].Name;
            add(int(z), -1, -1, int(j), false, name + in + zones[z].Name, name);
        }
    return points;
}

std::string MaskToBits(const std::vector<bool>& mask) {
    std::string bits;
    bool leading = true;
    // Counting down with b-- > 0 suits the unsigned index and passes over an empty mask. For
    // {true, false, true, false} bit 3 is dropped as leading, then bits 2, 1 and 0 give "101".
    for (size_t b = mask.size(); b-- > 0;) {
        if (leading && !mask[b])
            continue;
        leading = false;
        bits += mask[b] ? '1' : '0';
    }
    return bits.empty() ? "0" : bits;
}

} // namespace analysis
