#pragma once
// The engine steps of a run as the simulation driver calls them, in order:
// medium of the frequency step, wires, joins and contacts, junction list,
// sizing, fill, solution, then currents and fields.
#include "solver/engine/EngineState.h"

#include <array>
#include <utility>
#include <vector>

namespace engine {

// One row of the wire grid, already in metres.
struct WireRow {
    double x1, y1, z1, x2, y2, z2;
    double radius;
    int basisCount;
};

// Omega, WaveNumber and Epsilon of frequency f (Hz), lossy cavity included.
void SetMedium(double frequency);

// Builds WireList with running first unknowns; returns the wire unknowns NW.
int BuildWires(const std::vector<WireRow>& wires);

// Per-run set-up after the wires: joins, ground-plane flags, contacts (PEC
// or cavity), junction list, then ZMatrix, the vectors and the load arrays
// sized to N zero entries. Returns N.
int PrepareRun(bool pecGroundPlane, bool pmcGroundPlane);
// The first part of PrepareRun: joins, flags, contacts and junction list;
// returns N without sizing anything.
int PrepareJunctions(bool pecGroundPlane, bool pmcGroundPlane);
// The second part: ZMatrix, vectors and load arrays sized to N zero entries.
// Throws std::bad_alloc when the memory is not there.
void SizeRunState(int unknowns);
// The same for a run whose fill writes every entry of ZMatrix: the matrix is
// only allocated, its pages first touched by the fill's threads, so that the
// sizing of a large system takes no time of its own.
void SizeRunStateForFill(int unknowns);

// Number of wire unknowns of the current run.
int WireUnknowns();

// Far field (E-theta, E-phi) without exp(-jkr)/r, angles in degrees.
std::pair<Complex, Complex> FarField(double thetaDeg, double phiDeg);

// Ex, Ey, Ez, Hx, Hy, Hz at a point, free space or above the plane; in the
// cavity E only (H stays zero).
std::array<Complex, 6> NearField(double x, double y, double z);

// Adds a 1 V/m plane wave from (theta, phi) with polarisation gamma
// (radians) to ExcitationVector.
void SetupPlaneWave(double theta, double phi, double gamma);

} // namespace engine
