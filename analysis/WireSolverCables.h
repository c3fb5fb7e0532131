#pragma once
// What a system run on the wire solver's currents can carry: the solver's
// result file holds the currents of one cable, taken as a single wire, so the
// run drives one cable of one conductor (its two ends against the zone's
// reference). Asked before the solver runs, and again by the network writer.
#include <string>

class Project;
class senhet;
class zon;

namespace analysis {

// The cable a wire-solver run writes as a wire-solver cable: numbered (at
// least one conductor) and not a tower zone's cable.
bool IsWireSolverCable(const zon& zone, const senhet& cable);

// Why this cable cannot take the solver's currents, naming it; empty when it can.
std::string WireSolverConductorProblem(const senhet& cable);

// Why the model's cables cannot take the solver's currents, naming the first
// cable at fault; empty when they can.
std::string WireSolverCableProblem(const Project& model);

} // namespace analysis
