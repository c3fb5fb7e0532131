// A current file of 1,000,000 records (100 blocks of 10,000 basis functions
// on 10 wires) loaded as the current page does, with its progress hook, and
// the last block's rows of one wire listed.
#include "solver/results/ResultPages.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * blocks * (perBlock + 1));
}
BENCHMARK(BM_LoadAndListLastBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
