/*
 * Hands the child lists of one object over to another, which lets a restored snapshot keep the
 * children of the present, and copies out the shield connection values of a zone's cables.
 */
#include "model/EditSession.h"

namespace model_detail {

// `from` loses its lists here, so it should be overwritten next, as Restore does.
void MoveChildLists(zon& from, zon& to) {
    to.Ports = std::move(from.Ports);
    to.FunctionUnits = std::move(from.FunctionUnits);
    to.Cables = std::move(from.Cables);
    to.ChildZones = std::move(from.ChildZones);
    to.Junctions = std::move(from.Junctions);
}

void MoveChildLists(fenhet& from, fenhet& to) {
    to.Ports = std::move(from.Ports);
}

void MoveChildLists(senhet& from, senhet& to) {
    to.RoutePoints = std::move(from.RoutePoints);
    to.CouplingUnits = std::move(from.CouplingUnits);
}

} // namespace model_detail

std::vector<ShieldConnectionValues> ShieldConnectionsOf(const zon& zone) {
    std::vector<ShieldConnectionValues> values;
    values.reserve(zone.Cables.size());
    for (const senhet& c : zone.Cables)
        values.push_back(
            {c.LoadR1, c.LoadL1, c.LoadC1, c.LoadR2, c.LoadL2, c.LoadC2, c.ConductorCodes});
    return values;
}
