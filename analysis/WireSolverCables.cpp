/*
 * Tells whether a model's cables fit a run on the wire solver's currents. Cables that do not count
 * as wire-solver cables are passed over; among the others, the first with several conductors or
 * the second one found yields the message. An empty text means no objection, which also holds for
 * a model without such cables.
 */
#include "analysis/WireSolverCables.h"

#include "model/Project.h"
#include "platform/base/Messages.h"

namespace analysis {

bool IsWireSolverCable(const zon& zone, const senhet& cable) {
    // A cable counts as a tower's when its zone is locked and it has no coupling units.
    const bool tower = zone.Locked && cable.CouplingUnits.empty();
    return cable.WireCount > 1 && !tower;
}

std::string WireSolverConductorProblem(const senhet& cable) {
    // WireCount is one more than the number of conductors: 2 passes as one conductor, 4 is
    // reported as 3.
    if (cable.WireCount <= 2)
        return {};
    const std::string conductors = std::to_string(cable.WireCount - 1);
    return base::SwedishUI
               ? "Kabeln \"" + cable.Name + "\" har " + conductors +
                     " ledare: MoM-beräkningen tar en kabel som en enda tråd, och dess strömmar "
                     "kan bara driva en kabel med en ledare"
               : "Cable \"" + cable.Name + "\" has " + conductors +
                     " conductors: the MoM computation takes a cable as one wire, and its "
                     "currents can drive a cable of one conductor only";
}

std::string WireSolverCableProblem(const Project& model) {
    const senhet* first = nullptr;
    for (const zon& zone : model.ZoneList)
        for (const senhet& cable : zone.Cables) {
            if (!IsWireSolverCable(zone, cable))
                continue;
            // This test comes before the one for a second cable, so a second cable with several
            // conductors is reported for its conductors.
            if (std::string problem = WireSolverConductorProblem(cable); !problem.empty())
                return problem;
            if (first)
                return (base::SwedishUI ? "MoM-resultat kan bara användas för en kabel"
                                        : "Wire-solver results can be used for one cable only") +
                       std::string(" (") + first->Name + ", " + cable.Name + ")";
            first = &cable;
        }
    return {};
}

} // namespace analysis
