// A 101-frequency run of a 51-unknown dipole through the simulation driver:
// current file, a few far-field directions and S-parameters. Reports the time
// per frequency after the first (ms_per_frequency) with 1 and with 4 ports,
// and all cores or one fill thread.
#include "solver/engine/EngineState.h"
#include "solver/engine/Simulation.h"

#include "platform/base/Numbers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Builds the same antenna for any frequency count, so two runs differ only in nofreq. `ports` must
// not exceed 4, the length of the positions table.
engine::SimulationInput SweepInput(int ports, int frequencies, const std::string& dir) {
    engine::SimulationInput in;
    in.WireGrid = {{"1", "0", "0", "-0.25", "0", "0", "0.25", "0.001", "51"}};
    const double positions[] = {0.5, 0.2, 0.8, 0.35};
    for (int p = 0; p < ports; ++p)
        in.VoltGrid.push_back({"1", base::FormatG(positions[p], 6), "1", "0", ""});
    in.startfreq = 200;
    in.stopfreq = 400;
    in.nofreq = frequencies;
    in.compfarfield = true;
    in.thetastart = 0;
    in.thetastop = 90;
    in.thetainc = 30;
    in.phistart = in.phistop = 0;
    in.compspar = true;
    in.currentfile = dir + "/bench.current.dat";
    in.farfieldfile = dir + "/bench.farfield.dat";
    in.sparfile = dir + "/bench.sparam.dat";
    return in;
}

// Times a single run on the shared engine. The simulation holds a pointer to `in`, so the caller's
// object must outlive the call.
double RunSeconds(const engine::SimulationInput& in) {
    engine::TSimul& simul = engine::Engine().Simul;
    simul.Input = &in;
    simul.Observer = nullptr;
    const auto start = std::chrono::steady_clock::now();
    const engine::RunResult r = simul.RunSimulation(false, true, 0);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Cleared before the status check, so a throw for an incomplete run leaves no pointer to the
    // caller's input behind.
    simul.Input = nullptr;
    if (r.status != engine::RunStatus::Completed)
        throw std::runtime_error(r.message);
    return s;
}

void Sweep(benchmark::State& state) {
    const int ports = static_cast<int>(state.range(0));
    engine::Engine().FillThreads = static_cast<int>(state.range(1));
    // The process id keeps benchmark processes running at the same time out of each other's result
    // files.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("yrla_bench_sweep_" + std::to_string(::getpid())))
                                .string();
    std::filesystem::create_directories(dir);
    const engine::SimulationInput one = SweepInput(ports, 1, dir);
    const engine::SimulationInput many = SweepInput(ports, 101, dir);
    double perFrequency = 0;
    for (auto _ : state) {
        const double t1 = RunSeconds(one);
        const double t101 = RunSeconds(many);
        // Subtracting the one-frequency run cancels set-up and the first frequency, leaving 100
        // frequencies: 0.5 s and 2.5 s give 0.02 s, reported as 20 ms. Each iteration overwrites
        // the value, so the counter shows the last one, not a mean.
        perFrequency = (t101 - t1) / 100;
        state.SetIterationTime(t101);
    }
    state.counters["ms_per_frequency"] = perFrequency * 1e3;
    state.counters["ports"] = ports;
    // The engine is shared, so the thread setting is put back to 0 for whatever runs next.
    engine::Engine().FillThreads = 0;
    std::filesystem::remove_all(dir);
}

// Manual time makes the reported time that of the 101-frequency run alone.
BENCHMARK(Sweep)->ArgsProduct({{1, 4}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
