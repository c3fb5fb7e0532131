/*
 * Loads the Green's function library from an absolute folder, keeps its handle and entry point in
 * the engine state, and evaluates it through that pointer. The mutex covers loading, unloading and
 * the tried path, but evaluations read the pointer without it, so the library must stay loaded
 * while a fill or a field computation runs. CheckCavityConvergence comes before any CavityCall is
 * built, because the constructor copies the convergence value it leaves.
 */
#include "solver/engine/Cavity.h"

#include "platform/base/Exception.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <mutex>

namespace engine {

namespace {

std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}

std::string& TriedPath() {
    static std::string path;
    return path;
}

} // namespace

std::string ProgramFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error, so a result that fills the buffer counts as
    // unknown.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return {};
    buffer.resize(n);
    const auto slash = buffer.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A program in the root keeps its slash: "/prog" gives "/", while "/opt/x/prog" gives
    // "/opt/x".
    return buffer.substr(0, slash == 0 ? 1 : slash);
}

bool LoadGreensLibrary(const std::string& folder) {
    // Must run before the lock below: it takes the same non-recursive mutex. It also leaves both
    // members null for every early return.
    UnloadGreensLibrary();
    std::lock_guard<std::mutex> lock(LibraryMutex());
    // Only an absolute folder: a relative one would resolve against the
    // current folder, where a planted library could run.
    if (folder.empty() || folder[0] != '/') {
        TriedPath() = GreensLibraryFile;
        return false;
    }
    const std::string path = (folder.back() == '/' ? folder : folder + "/") + GreensLibraryFile;
    TriedPath() = path;
    // RTLD_NOW resolves undefined functions here, so a missing dependency fails the load and not a
    // later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    void* symbol = dlsym(handle, "DYADICVAMORAL");
    if (!symbol) {
        dlclose(handle);
        return false;
    }
    TSimul& simul = Engine().Simul;
    simul.GreensLibrary = handle;
    simul.DyadicGreensFn = reinterpret_cast<DyadicGreensFunction>(symbol);
    return true;
}

void UnloadGreensLibrary() {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    TSimul& simul = Engine().Simul;
    // Cleared before dlclose, so the pointer is null by the time the code is unmapped.
    simul.DyadicGreensFn = nullptr;
    if (simul.GreensLibrary)
        dlclose(simul.GreensLibrary);
    simul.GreensLibrary = nullptr;
}

std::string GreensLibraryPath() {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    return TriedPath().empty() ? std::string(GreensLibraryFile) : TriedPath();
}

void RequireGreensLibrary() {
    if (!Engine().Simul.DyadicGreensFn)
        throw base::Exception("The cavity Green's function library \"" + GreensLibraryPath() +
                              "\" is not available; only free space can be computed");
}

CavityCall::CavityCall() {
    // Nothing calls through a null entry point.
    RequireGreensLibrary();
    const EngineState& s = Engine();
    lx_ = s.CavityLx;
    ly_ = s.CavityLy;
    lz_ = s.CavityLz;
    kr_ = s.WaveNumber.real();
    ki_ = s.WaveNumber.imag();
    convergence_ = s.CavityConvergence;
    tolerance_ = s.CavityTolerance;
    fn_ = s.Simul.DyadicGreensFn;
}

CavityGreensValues CavityCall::operator()(Vec3 observation, Vec3 source) {
    // The library must not change the caller's values: pass copies.
    double lx = lx_, ly = ly_, lz = lz_, kr = kr_, ki = ki_, tol = tolerance_;
    double out[8];
    // convergence_ is the exception to the copies: what the library writes there stays in this
    // object for its next call. Threads therefore need their own CavityCall.
    fn_(&lx, &ly, &lz, &kr, &ki, &convergence_, &tol, &observation.x, &observation.y,
        &observation.z, &source.x, &source.y, &source.z, &out[0], &out[1], &out[2], &out[3],
        &out[4], &out[5], &out[6], &out[7]);
    return {{out[0], out[1]}, {out[2], out[3]}, {out[4], out[5]}, {out[6], out[7]}};
}

bool CheckCavityConvergence() {
    EngineState& s = Engine();
    RequireGreensLibrary();
    s.CavityConvergence = 1.0;
    // The negated length sets this call apart from CavityCall's, which pass it as stored.
    double lx = -s.CavityLx, ly = s.CavityLy, lz = s.CavityLz;
    double kr = s.WaveNumber.real(), ki = s.WaveNumber.imag(), tol = s.CavityTolerance;
    double ox = s.CavityLx / 2, oy = s.CavityLy / 2, oz = s.CavityLz / 2;
    double sx = s.CavityLx / 4, sy = s.CavityLy / 4, sz = s.CavityLz / 4;
    double out[8];
    s.Simul.DyadicGreensFn(&lx, &ly, &lz, &kr, &ki, &s.CavityConvergence, &tol, &ox, &oy, &oz, &sx,
                           &sy, &sz, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
                           &out[7]);
    // A NaN counts as not converged.
    return s.CavityConvergence <= 100;
}

} // namespace engine
