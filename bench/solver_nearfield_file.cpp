// Near-field file from a saved current file: a 0.5 m dipole of 21 current
// lines at 300 MHz on a 201 x 201 x 5 grid (202,005 points, 27 MB of text in
// one block), on 1 thread and on every core.
// Counter peak_MB: the process's peak resident memory so far (run one
// configuration per process to read it for that one).
//
// Measured on a shared 8-core machine, one configuration per process, the
// file 26.9 MB: the block built whole in memory before it was written, peak
// 96.9 MB on 1 thread and 97.4 MB on 8; written as it is computed, in pieces
// of 16,384 lines, 21.6 MB and 22.8 MB. The file is the same to the byte.
#include "solver/postfield/FieldFiles.h"

#include "solver/engine/ResultFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void NearFieldFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_nearfield_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string text = std::string(engine::CurrentHeader) + "\n-1 -1 300000000 0 0 0 0 0 0\n";
    for (int i = 0; i < 21; ++i) {
        const double z = -0.25 + 0.025 * i, current = 1e-3 * std::cos(3.14159265 * z * 2);
        text += std::to_string(i) + " 1 0 0 " + engine::ResultNumber(z, 17) + ' ' +
                engine::ResultNumber(current, 17) + " 0 0 0\n";
    }
    engine::WriteResultText((dir / "d.current.dat").string(), text, true);
    postfield::ElementTables tables;
    std::string error;
    postfield::AnalyseCurrentFile((dir / "d.current.dat").string(), tables, error);
    postfield::FieldRun run;
    run.currentFile = (dir / "d.current.dat").string();
    run.outputFile = (dir / "d.nearfield.dat").string();
    run.threads = state.range(0) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                      : static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(postfield::ComputeNearFieldFile(
            tables, run, {-1, 1, 0.01}, {-1, 1, 0.01}, {0.3, 0.7, 0.1}));
    state.counters["threads"] = run.threads;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(run.outputFile));
    state.counters["peak_MB"] = PeakMegabytes();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(NearFieldFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
