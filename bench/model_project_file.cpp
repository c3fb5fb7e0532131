// Writing and reading a project of about 5 000 objects: every change rewrites
// the undo copy, so the write is on the path of each edit; an undo reads the
// copy before back. BENCH_PROJECT names another project file to take.
// The thousand-zone project (2.1 MB) on 4 cores of a shared 15-core machine:
// written as text 14 ms, read 30 ms, a change with its undo copy 29 ms, an
// undo 91 ms: well within the 0.3 s an edit or undo may take. On 2 cores, an
// undo 73-98 ms while it wrote the model's copy twice, 59-77 ms once.
#include "model/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// 20 zones, each with 10 ports, 20 function units of 2 ports, 30 cables of 4
// route points and a coupling unit, and 10 junctions: 5 200 objects.
Project GeneratedProject() {
    Project p;
    p.Header.Notes = {"Generated project", "for the benchmark"};
    for (int zi = 0; zi < 20; ++zi) {
        p.ZoneList.emplace_back(p, zi + 1, 100 * zi, 5000, 5000, 5000, zi == 0 ? -1 : 0);
        zon& z = p.ZoneList.back();
        z.RealSizeX = 12.5 + zi / 3.0;
        z.OffsetX = 0.1 * zi;
        for (int i = 0; i < 10; ++i) {
            z.Ports.emplace_back(p, 2 * i + 1, i + 1, z.X, z.Y - 10 * i);
            z.Ports.back().InnerConnections = i3Darray(3, 4, 1);
            z.Ports.back().RealY = i / 7.0;
        }
        for (int f = 0; f < 20; ++f) {
            z.FunctionUnits.emplace_back(p, f + 1, 200 * f, 100, 4000, 100, zi);
            for (int i = 0; i < 2; ++i)
                z.FunctionUnits.back().Ports.emplace_back(p, 1, 2 * f + i, 200 * f, 3950);
        }
        for (int j = 0; j < 10; ++j) {
            z.Junctions.emplace_back(p, 1, j + 1, 300 + 50 * j, 2000);
            z.Junctions.back().Connections = i3Darray(2, 3, 2);
        }
        for (int c = 0; c < 30; ++c) {
            senhet s(p, c + 1, c % 20, 1, false);
            s.Owner2 = c % 10;
            s.Port2 = -1;
            s.OnZone2 = true;
            s.AtJunction2 = true;
            s.Junction2 = c % 10;
            s.CableData = {"* cable", "Geometridata", "3", "0.001 0.002 0.5"};
            s.WireCount = 3;
            s.Length = 1.0 + c / 3.0;
            s.setConductorCount(2);
            s.LoadR1(1) = 50;
            s.LoadC2(2) = 1e-9 / 3;
            s.RoutePoints = {xypoint(200 * (c % 20), 3950), xypoint(100, 3000), xypoint(200, 2500),
                             xypoint(300 + 50 * (c % 10), 2000)};
            s.RoutePoints[1].RealX = c / 9.0;
            s.CouplingUnits.emplace_back(p, c + 1, 150, 2750, 1, 2, 0.5);
            z.Cables.push_back(std::move(s));
        }
    }
    for (size_t i = 1; i < p.ZoneList.size(); ++i)
        p.ZoneList[0].ChildZones.push_back(int(i));
    return p;
}

// The generated project, or the project file that BENCH_PROJECT names (the
// thousand-zone project of the shared folder: 2.1 MB).
Project BenchProject() {
    Project p;
    const char* file = std::getenv("BENCH_PROJECT");
    if (!file)
        return GeneratedProject();
    if (!p.ReadProjectFile(file).ok())
        p.ZoneList.clear();
    return p;
}

void BM_WriteProjectText(benchmark::State& state) {
    const Project p = BenchProject();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = FormatProjectFile(p);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["file_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_WriteProjectText)->Unit(benchmark::kMillisecond);

void BM_ReadProjectText(benchmark::State& state) {
    const std::string text = FormatProjectFile(BenchProject());
    for (auto _ : state) {
        Project p;
        const Result r = ParseProjectFile(text, p);
        if (!r.ok())
            state.SkipWithError(r.Text.c_str());
        benchmark::DoNotOptimize(p.ZoneList.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadProjectText)->Unit(benchmark::kMillisecond);

// A change as the editors make it: the undo copies rotated and rewritten on disk.
// The project with a private folder of its own for its undo copies.
struct WithUndoCopies {
    Project p = BenchProject();
    WithUndoCopies() {
        p.BinFolder = std::filesystem::temp_directory_path() /
                      ("yrla_bench_model_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p.BinFolder);
    }
    ~WithUndoCopies() { std::filesystem::remove_all(p.BinFolder); }
};

void BM_SetModifiedRewritesUndoCopy(benchmark::State& state) {
    WithUndoCopies edited;
    Project& p = edited.p;
    for (auto _ : state) {
        const Result r = p.SetModified(true, false);
        if (!r.ok())
            state.SkipWithError(r.Text.c_str());
    }
}
BENCHMARK(BM_SetModifiedRewritesUndoCopy)->Unit(benchmark::kMillisecond);

// An undo: the copy before the latest change read back and made the model,
// whose own undo copy is rewritten.
void BM_UndoLatestChange(benchmark::State& state) {
    WithUndoCopies edited;
    Project& p = edited.p;
    for (auto _ : state) {
        state.PauseTiming();
        (void)p.SetModified(true, false);
        (void)p.SetModified(true, false);
        state.ResumeTiming();
        const Result r = p.UndoLatestChange();
        if (!r.ok())
            state.SkipWithError(r.Text.c_str());
    }
}
BENCHMARK(BM_UndoLatestChange)->Unit(benchmark::kMillisecond);

} // namespace
