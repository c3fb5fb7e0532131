#pragma once
// Cavity runs for the engine tests: a stand-in Green's function returning
// exp(-jkR)/R for all four values (counting its calls), and run set-up.
#include "Support.h"

#include "solver/engine/Cavity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace enginetest {

inline std::atomic<long> StandInCalls{0};

inline int FreeSpaceStandIn(double*, double*, double*, double* kr, double* ki, double*, double*,
                            double* ox, double* oy, double* oz, double* sx, double* sy, double* sz,
                            double* gxxr, double* gxxi, double* gyyr, double* gyyi, double* gzzr,
                            double* gzzi, double* gphir, double* gphii) {
    ++StandInCalls;
    const double dx = *ox - *sx, dy = *oy - *sy, dz = *oz - *sz;
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    const Complex g = std::exp(Complex(0, -1) * Complex(*kr, *ki) * r) / r;
    *gxxr = *gyyr = *gzzr = *gphir = g.real();
    *gxxi = *gyyi = *gzzi = *gphii = g.imag();
    return 0;
}

// Cavity settings of a run; `standIn` puts the free-space stand-in in place
// of the library (the fixture restores the library).
inline void SetCavity(double lx, double ly, double lz, double q, double tolerance, bool standIn) {
    engine::EngineState& s = engine::Engine();
    s.UseFreeSpace = 0;
    s.CavityLx = lx;
    s.CavityLy = ly;
    s.CavityLz = lz;
    s.CavityLossy = q > 0 ? 1 : 0;
    s.CavityUseQ = 1;
    s.CavityQ = q > 0 ? q : 1000;
    s.CavityTolerance = tolerance;
    s.CavityConvergence = 0;
    if (standIn)
        s.Simul.DyadicGreensFn = &FreeSpaceStandIn;
}

// Builds the run of `wires` in the cavity set up before (no fill).
inline int PrepareCavityRun(const std::vector<engine::WireRow>& wires, double frequency,
                            int threads = 1) {
    engine::ClearLists();
    engine::EngineState& s = engine::Engine();
    s.LoadsFromFiles = 0;
    s.SweepLoadsFromFiles = 0;
    s.FillThreads = threads;
    engine::BuildWires(wires);
    const int n = engine::PrepareRun(false, false);
    engine::SetMedium(frequency);
    return n;
}

// Restores free space and the library from the program's folder.
class CavityTest : public ::testing::Test {
protected:
    void SetUp() override { engine::LoadGreensLibrary(); }
    void TearDown() override {
        engine::ClearLists();
        engine::Engine().UseFreeSpace = 1;
        engine::Engine().FillThreads = 0;
        engine::LoadGreensLibrary();
    }
};

} // namespace enginetest
