// Far field from a saved current file: 400 wires of 12 current lines (10 basis
// functions each, 4800 elements) on a 1° grid over the whole sphere (65,341
// directions, 3.1e8 element terms), on 1 thread and on every core. "Sums"
// times the field sums alone; "File" the whole block with its writing.
#include "solver/postfield/FieldFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kFrequency = 300e6;

// Wires of a 20 x 20 grid of 0.5 m rods tilted alike, currents varying.
postfield::ElementTables Structure() {
    postfield::ElementTables t;
    t.noFrequencies = 1;
    for (int w = 0; w < 400; ++w) {
        const double x = 0.7 * (w % 20), y = 0.7 * (w / 20);
        const postfield::Vec3 dir{0.6, 0, 0.8};
        t.wireElemCount.push_back(12);
        t.wireElemLength.push_back(0.5 / 11);
        t.wireDir.push_back(dir);
        for (int i = 0; i < 12; ++i) {
            const double s = 0.5 * i / 11;
            t.elemPoint.push_back({x + s * dir[0], y, 0.2 + s * dir[2]});
            t.elemWire.push_back(w + 1);
        }
    }
    t.noWires = 400;
    t.noElements = static_cast<int>(t.elemPoint.size());
    return t;
}

std::vector<postfield::Complex> Currents(int n) {
    std::vector<postfield::Complex> c;
    for (int i = 0; i < n; ++i)
        c.push_back(std::polar(1e-3 * (1 + i % 12), 0.01 * i));
    return c;
}

int Threads(const benchmark::State& state) {
    return state.range(0) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                               : static_cast<int>(state.range(0));
}

void FarFieldSums(benchmark::State& state) {
    const auto t = Structure();
    const auto el = postfield::WeightedElements(t);
    const auto currents = Currents(t.noElements);
    const auto thetas = postfield::AngleValues({0, 180, 1});
    const auto phis = postfield::AngleValues({0, 360, 1});
    for (auto _ : state)
        benchmark::DoNotOptimize(postfield::FarFieldBlock(
            el, currents, kFrequency, postfield::Plane::None, thetas, phis, Threads(state)));
    state.counters["threads"] = Threads(state);
    state.counters["terms"] = static_cast<double>(thetas.size() * phis.size()) * t.noElements;
}

// The same through the current file and the written far-field file.
void FarFieldFile(benchmark::State& state) {
    const auto t = Structure();
    const auto currents = Currents(t.noElements);
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench_postfield_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string text = std::string(engine::CurrentHeader) + "\n-1 -1 300000000 0 0 0 0 0 0\n";
    for (int i = 0; i < t.noElements; ++i) {
        const auto& p = t.elemPoint[static_cast<std::size_t>(i)];
        const auto c = currents[static_cast<std::size_t>(i)];
        text += std::to_string(i) + ' ' + std::to_string(i / 12 + 1);
        for (double v : {p[0], p[1], p[2], c.real(), c.imag(), 0.0, 0.0})
            text += ' ' + engine::ResultNumber(v, 17);
        text += '\n';
    }
    // Element points as the file gives them: the tables come from its analysis.
    engine::WriteResultText((dir / "b.current.dat").string(), text, true);
    postfield::ElementTables tables;
    std::string error;
    postfield::AnalyseCurrentFile((dir / "b.current.dat").string(), tables, error);
    postfield::FieldRun run;
    run.currentFile = (dir / "b.current.dat").string();
    run.outputFile = (dir / "b.farfield.dat").string();
    run.threads = Threads(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            postfield::ComputeFarFieldFile(tables, run, {0, 180, 1}, {0, 360, 1}));
    state.counters["threads"] = run.threads;
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(FarFieldSums)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FarFieldFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
