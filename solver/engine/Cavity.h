#pragma once
// The engine's cavity parts: loading the outside Green's function library,
// its per-step convergence test, the same-wire cavity kernels, the cavity
// matrix fill and (in Wire and ConCur) the cavity near field.
#include "solver/engine/EngineState.h"

#include <string>

namespace engine {

class Wire;

// The library's file; only this name, only from the program's own folder.
inline constexpr const char* GreensLibraryFile = "libVamoral.so";

// Folder of the running program (from /proc/self/exe), empty if unknown.
std::string ProgramFolder();

// Loads GreensLibraryFile from `folder` by absolute path into
// Simul.GreensLibrary and looks up DYADICVAMORAL into Simul.DyadicGreensFn;
// both stay null when the file or the symbol is missing. Never searches the
// current folder or LD_LIBRARY_PATH. Returns whether the cavity is available.
bool LoadGreensLibrary(const std::string& folder = ProgramFolder());
// Releases the library; both members null afterwards.
void UnloadGreensLibrary();
// The path the last load tried (for the refusal message).
std::string GreensLibraryPath();

// Throws, naming the library file, when the entry point is missing.
void RequireGreensLibrary();

// The driver's test call at the start of a cavity step: sets
// CavityConvergence; true when the series converged (<= 100).
bool CheckCavityConvergence();

// One library evaluation for an observation and a source point, with the
// caller's own copies of the settings and the wave number.
struct CavityGreensValues {
    Complex xx, yy, zz, phi;
};
class CavityCall {
public:
    CavityCall();
    CavityGreensValues operator()(Vec3 observation, Vec3 source);

private:
    double lx_, ly_, lz_, kr_, ki_, convergence_, tolerance_;
    DyadicGreensFunction fn_;
};

// The free-space part taken out of the library's value at coinciding points
// and integrated in closed form. For a real wave number the cavity kernel is
// a real standing wave and so is its singular part cos(kR)/R, the real part:
// a lossless cavity's fill stays purely reactive. A lossy cavity takes the
// whole free-space kernel.
Complex CavitySingularPart(Complex freeSpace);

// Same-wire cavity kernels between positions s (source) and t (observation).
Complex CavityVectorKernel(const Wire& wire, double s, double t);
Complex CavityScalarKernel(const Wire& wire, double s, double t);

void FillWireSelfCavity(const Wire& wire);
void FillWireCrossCavity(const Wire& wire, int a);

// The whole cavity matrix of the current frequency; threaded like the
// free-space fill and bitwise the same whatever the thread count.
void FillMatrixCavity(int threads);

} // namespace engine
