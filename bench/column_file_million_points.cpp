// A 1,000,000-point curve through the column files: writing it as the result
// conversions do and reading it back field by field as the plot window does.
#include "platform/base/Files.h"
#include "results/common/ColumnFile.h"
#include "results/common/ResultData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr Eigen::Index points = 1'000'000;

// In a folder of its own, so that two runs at once do not collide; removed at exit.
std::filesystem::path File() {
    // Never destroyed: the exit handler still needs it.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrla_bench_columns-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(File().parent_path()); });
        return new std::filesystem::path(pattern);
    }();
    return *folder / "million_points.dat";
}

void WriteMillionPoints() {
    Eigen::MatrixXd table(points, 2);
    for (Eigen::Index k = 0; k < points; ++k) {
        table(k, 0) = double(k) * 1e-6;
        table(k, 1) = std::sin(double(k) * 1e-3);
    }
    results::WriteColumnFile(File(), table, {});
}

void BM_WriteColumnFile(benchmark::State& state) {
    for (auto _ : state)
        WriteMillionPoints();
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_WriteColumnFile)->Unit(benchmark::kMillisecond);

void BM_ReadColumnFile(benchmark::State& state) {
    WriteMillionPoints();
    for (auto _ : state) {
        std::string text, error;
        base::ReadFile(File(), text, error, base::FileKind::Data);
        std::vector<double> x, y, f;
        x.reserve(size_t(points));
        y.reserve(size_t(points));
        for (const std::string_view line : base::LineViews(text)) {
            if (!results::IsNumericLine(line))
                continue;
            results::NumericFields(line, f);
            if (f.size() >= 2) {
                x.push_back(f[0]);
                y.push_back(f[1]);
            }
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_ReadColumnFile)->Unit(benchmark::kMillisecond);

void BM_CheckColumnFile(benchmark::State& state) {
    WriteMillionPoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(results::CheckColumnFile(File()));
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_CheckColumnFile)->Unit(benchmark::kMillisecond);

} // namespace
