// Cavity matrix fill of the wire engine at one frequency: parallel wires in
// the 1.0 x 0.6 x 0.8 m cavity (Q = 1000, tolerance 1e-4) at 500 MHz, about
// 200 and 1000 unknowns, on 1 and 8 threads. Reports the unknowns, the fill
// seconds and the library calls per second (counters).
#include "solver/engine/Cavity.h"
#include "solver/engine/EngineState.h"
#include "solver/engine/Fill.h"
#include "solver/engine/Steps.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

std::atomic<long> Calls{0};
engine::DyadicGreensFunction Library = nullptr;

// Counts the calls on their way to the library.
int Counted(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6, double* a7,
            double* a8, double* a9, double* a10, double* a11, double* a12, double* a13, double* a14,
            double* a15, double* a16, double* a17, double* a18, double* a19, double* a20,
            double* a21) {
    Calls.fetch_add(1, std::memory_order_relaxed);
    return Library(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18,
                   a19, a20, a21);
}

// `count` wires along x, 0.6 m long, on a grid across y and z, each with
// `basis` basis functions.
std::vector<engine::WireRow> Wires(int count, int basis) {
    std::vector<engine::WireRow> wires;
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        const double y = 0.1 + 0.4 * (i % side + 0.5) / side;
        const double z = 0.1 + 0.6 * (i / side + 0.5) / side;
        wires.push_back({0.2, y, z, 0.8, y, z, 1e-3, basis});
    }
    return wires;
}

void CavityFill(benchmark::State& state) {
    const int unknowns = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    if (!engine::LoadGreensLibrary()) {
        state.SkipWithError("libVamoral.so not found beside the program");
        return;
    }
    engine::EngineState& s = engine::Engine();
    Library = s.Simul.DyadicGreensFn;
    s.Simul.DyadicGreensFn = &Counted;
    engine::ClearLists();
    s.UseFreeSpace = 0;
    s.CavityLx = 1.0;
    s.CavityLy = 0.6;
    s.CavityLz = 0.8;
    s.CavityLossy = 1;
    s.CavityUseQ = 1;
    s.CavityQ = 1000;
    s.CavityTolerance = 1e-4;
    s.FillThreads = threads;
    const int wires = unknowns >= 1000 ? 20 : 10;
    engine::BuildWires(Wires(wires, unknowns / wires));
    const int n = engine::PrepareRun(false, false);
    engine::SetMedium(500e6);
    double fill = 0;
    long calls = 0;
    for (auto _ : state) {
        Calls = 0;
        const auto t0 = std::chrono::steady_clock::now();
        engine::FillMatrix();
        fill += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        calls += Calls;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["unknowns"] = n;
    state.counters["threads"] = threads;
    state.counters["fill_s"] = fill / runs;
    state.counters["calls_per_s"] = calls / fill;
    std::printf("unknowns %d threads %d fill %.3f s library calls per second %.3g\n", n, threads,
                fill / runs, calls / fill);
    engine::ClearLists();
    s.UseFreeSpace = 1;
    engine::LoadGreensLibrary();
}

BENCHMARK(CavityFill)
    ->Args({200, 1})
    ->Args({200, 8})
    ->Args({1000, 1})
    ->Args({1000, 8})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
