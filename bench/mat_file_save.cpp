// Saving a large result MAT-file: the time run's voltages and currents of
// 10,001 steps at as many points as make the given size (300 MB: 1875
// columns each), written as a run writes them ("w"), and a small variable
// added to such a file ("u", which copies the large ones), beside `cp` of
// the same file on the same disk (and `cp` with the copy flushed to disk, as
// a save flushes its file). Argument: the file's size in MB.
//
// Measured on a shared 8-core machine (load 26-42, 0.5 to 1.7 GB of its
// 24 GB free, the rest page cache), 300 MB, real time. Before, libmatio
// writing the file into memory, read back into a string, an update reading
// the old file and merging it in memory: "w" 5.3-5.4 s, "u" 7.3-7.5 s, peak
// 730 MB beside the bench's own 600. Written straight from the values,
// sent to disk as it goes: "w" 0.53-0.79 s in quieter minutes (up to 2.5 s
// when every page of the new file had first to be taken back from the page
// cache: 2 s of CPU in the kernel's write), "u" 0.46-0.69 s; peak the
// bench's own. cp 0.08-0.13 s, cp and sync of the copy 0.32-0.47 s: the
// save takes about 1.6 times cp with the flush, 6 to 9 times cp alone; the
// rest is the flush to disk (0.2-0.3 s, which cp leaves to the system) and
// the kernel's copying from the arrays into the page cache, where cp copies
// file to file inside the kernel. That copy was slow for want of large
// pages: every 4 kB page of the arrays costs the machine's two-level page
// walk. Made as the time run now makes its result, on large pages (load 3-5):
// "w" 258-271 ms (78-86 ms of CPU, the rest the flush), "u" 349-409 ms; cp
// 67-86 ms, cp and sync 238-267 ms: the save takes 1.0-1.1 times cp with
// the flush, 3-4 times cp alone, which leaves the file in the page cache.
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Parallel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr Eigen::Index kSteps = 10001;

// In a folder of its own, so that two runs at once do not collide; removed at exit.
fs::path Folder() {
    // Never destroyed: the exit handler still needs it.
    static const fs::path* folder = [] {
        std::string pattern = (fs::temp_directory_path() / "yrla_bench_matsave-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { fs::remove_all(Folder()); });
        return new fs::path(pattern);
    }();
    return *folder;
}

// The arrays as a time run makes them (its pages prepared, then filled),
// moved into the variables as the run moves them.
matrix::MatVariables Result(int64_t megabytes) {
    const Eigen::Index points = Eigen::Index(double(megabytes) * 1e6 / (2.0 * 8.0 * kSteps)) + 1;
    Eigen::MatrixXd v(kSteps, points), i(kSteps, points);
    matrix::PreparePages(v.data(), size_t(v.size()), matrix::ResolvedWorkerThreads());
    matrix::PreparePages(i.data(), size_t(i.size()), matrix::ResolvedWorkerThreads());
    for (Eigen::Index c = 0; c < points; ++c)
        for (Eigen::Index r = 0; r < kSteps; ++r) {
            v(r, c) = double(r) * 1e-3 + double(c);
            i(r, c) = double(r) * 1e-6 - double(c);
        }
    matrix::MatVariables out;
    out.Set("typ", matrix::MatValue::Text("Result File from Simuation in YRLA"));
    out.Set("t", matrix::MatValue::Double(Eigen::VectorXd::LinSpaced(kSteps, 0, 1e-6)));
    out.Set("Vt", matrix::MatValue::Double(std::move(v)));
    out.Set("It", matrix::MatValue::Double(std::move(i)));
    return out;
}

void BM_SaveWrite(benchmark::State& state) {
    const matrix::MatVariables result = Result(state.range(0));
    const fs::path path = Folder() / "result.mat";
    for (auto _ : state)
        matrix::SaveMat(path, result, matrix::MatSaveMode::Write);
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(path)));
}

void BM_SaveUpdate(benchmark::State& state) {
    const fs::path path = Folder() / "result.mat";
    matrix::SaveMat(path, Result(state.range(0)), matrix::MatSaveMode::Write);
    const matrix::MatVariables names = {{"Nodnamn", matrix::MatValue::Text("Z0U0")}};
    for (auto _ : state)
        matrix::SaveMat(path, names, matrix::MatSaveMode::Update);
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(path)));
}

// The reference: the file copied by cp; with `synced`, the copy flushed to
// disk too, as every save here flushes its file.
void Copy(benchmark::State& state, bool synced) {
    const fs::path path = Folder() / "result.mat", copy = Folder() / "copy.mat";
    matrix::SaveMat(path, Result(state.range(0)), matrix::MatSaveMode::Write);
    const std::string command = "cp -- '" + path.string() + "' '" + copy.string() + "'" +
                                (synced ? " && sync -- '" + copy.string() + "'" : "");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(path)));
}
void BM_Cp(benchmark::State& state) {
    Copy(state, false);
}
void BM_CpSync(benchmark::State& state) {
    Copy(state, true);
}

BENCHMARK(BM_SaveWrite)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveUpdate)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Cp)->ArgName("MB")->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpSync)->ArgName("MB")->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
