// A current file of 1,000,000 records (100 blocks of 10,000 basis functions
// on 10 wires) loaded as the current page does, with its progress hook, and
// the last block's rows of one wire listed.
//
// A near-field file of one block of `points` points (4,000,000: 510 MB of
// text, made in a temporary folder at the start), loaded as the page
// does: the time, and counters in MB of resident memory above what the
// process held before: peak_MB while loading, kept_MB with the data held,
// after_MB once it is dropped again. NearFieldAbort asks to stop 0.2 s
// into the numbers' parse of 4 million points, from another thread as the
// window does, and gives as abort_s the time from that request to the load's
// return (aborted 0: the load was done first), and after_MB once it has
// returned (nothing of it should stay).
#include "solver/results/ResultPages.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int blocks = 100, perBlock = 10'000;

std::filesystem::path File() {
    // Never destroyed: the exit handler still needs it.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrla_bench_respages-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(File().parent_path()); });
        return new std::filesystem::path(pattern);
    }();
    return *folder / "million.current.dat";
}

void WriteFile() {
    std::string text = "n wire x y z re im abs arg\n";
    for (int b = 0; b < blocks; ++b) {
        text += "-1 -1 " + std::to_string(100000000 + b * 1000000) + " 0 0 0 0 0 0\n";
        for (int n = 0; n < perBlock; ++n)
            text += std::to_string(n) + " " + std::to_string(1 + n / 1000) +
                    " 0 0 0.012345678901234 0.00123456789012345 -0.000234567890123456 "
                    "0.00125665373663862 -10.7583941245387\n";
    }
    std::ofstream(File(), std::ios::binary) << text;
}

void BM_LoadAndListLastBlock(benchmark::State& state) {
    WriteFile();
    for (auto _ : state) {
        solres::ResultData data;
        std::uint64_t calls = 0;
        const auto outcome =
            solres::LoadResultFile(File().string(), solres::ResultKind::Current, data,
                                   [&](std::uint64_t, std::uint64_t) { return ++calls > 0; });
        if (outcome.status != solres::LoadStatus::Loaded)
            std::abort();
        const auto rows = solres::CurrentRows(data, blocks - 1, 10);
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * blocks * (perBlock + 1));
}
BENCHMARK(BM_LoadAndListLastBlock)->Unit(benchmark::kMillisecond);

double ResidentMB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The file of `points` near-field points, written in pieces (never held whole).
std::string NearFieldFile(long points) {
    const std::filesystem::path path =
        File().parent_path() / ("n" + std::to_string(points) + ".nearfield.dat");
    if (std::filesystem::exists(path))
        return path.string();
    std::ofstream out(path, std::ios::binary);
    out << "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
        << "-1 -1 300000000 0 0 0 0 0 0 0 0 0 0 0 0\n";
    std::string piece;
    char line[256];
    for (long i = 0; i < points; ++i) {
        const double x = -0.9995 + 0.001 * double(i % 2000),
                     y = -0.9995 + 0.001 * double(i / 2000 % 2000),
                     z = 0.25 + 0.1 * double(i / 4000000);
        const double e = 0.0123456 + 1e-9 * double(i);
        std::snprintf(line, sizeof line,
                      "%g %g %g %g %g %g %g %g %g %g %g %g %g %g %g\n", x, y, z, e, -0.00234567,
                      0.789012 * e, 1.2e-05, -3.5e-06, 0.567891, 0.00123457, -0.00234568,
                      0.00345679, 4.6e-06, -5.7e-06, 6.8e-07);
        piece += line;
        if (piece.size() > (1 << 20)) {
            out << piece;
            piece.clear();
        }
    }
    out << piece;
    return path.string();
}

// Each run once: a run of the large file takes seconds and its memory is the figure.
void NearFieldSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("points")
        ->Arg(40'000)
        ->Arg(4'000'000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

void NearFieldLoad(benchmark::State& state) {
    const std::string path = NearFieldFile(state.range(0));
    double base = 0, kept = 0, after = 0;
    for (auto _ : state) {
        base = ResidentMB();
        {
            solres::ResultData data;
            const auto outcome = solres::LoadResultFile(path, solres::ResultKind::NearField, data,
                                                        [](std::uint64_t, std::uint64_t) {
                                                            return true;
                                                        });
            if (outcome.status != solres::LoadStatus::Loaded || data.blocks.size() != 1 ||
                long(data.blocks[0].rows.size()) != state.range(0)) {
                state.SkipWithError(("not loaded: " + outcome.detail).c_str());
                break;
            }
            kept = ResidentMB() - base;
        }
        after = ResidentMB() - base;
    }
    state.counters["MB_of_text"] = double(std::filesystem::file_size(path)) / 1048576.0;
    state.counters["peak_MB"] = PeakMB() - base;
    state.counters["kept_MB"] = kept;
    state.counters["after_MB"] = after;
}
BENCHMARK(NearFieldLoad)->Apply(NearFieldSizes);

void NearFieldAbort(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string path = NearFieldFile(state.range(0));
    double abortSeconds = 0, after = 0;
    bool aborted = false;
    for (auto _ : state) {
        const double base = ResidentMB();
        std::atomic<std::uint64_t> done{0}, total{1};
        std::atomic<bool> stop{false};
        Clock::time_point asked{};
        // "Abort" pressed into the numbers' parse (the file read whole): 0.2 s
        // for 4 million points.
        std::thread user([&] {
            while (2 * done < total)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(state.range(0) / 20));
            asked = Clock::now();
            stop = true;
        });
        solres::ResultData data;
        const auto outcome = solres::LoadResultFile(
            path, solres::ResultKind::NearField, data, [&](std::uint64_t d, std::uint64_t t) {
                total = t;
                done = d;
                return !stop;
            });
        const Clock::time_point returned = Clock::now();
        done = total.load(); // a load that returned before the request lets the user go
        user.join();
        // A small file may be read before the request comes.
        aborted = outcome.status == solres::LoadStatus::Aborted;
        abortSeconds = aborted ? std::chrono::duration<double>(returned - asked).count() : 0;
        after = ResidentMB() - base;
    }
    state.counters["aborted"] = aborted;
    state.counters["abort_s"] = abortSeconds;
    state.counters["after_MB"] = after;
}
BENCHMARK(NearFieldAbort)->Apply(NearFieldSizes);

} // namespace

BENCHMARK_MAIN();
