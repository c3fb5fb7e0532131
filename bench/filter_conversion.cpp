// A measured four-port filter of many frequencies through the S-parameter to
// filter-file conversion: reading, one inversion per frequency, writing.
#include "analysis/syrla2ytrm/Syrla2ytrm.h"
#include "platform/base/Files.h"
#include "platform/matrix/Conversions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path Folder() {
    // Never destroyed: the exit handler still needs it.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrla_bench_filter-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return new std::filesystem::path(pattern);
    }();
    return *folder;
}

void BM_FilterConversion(benchmark::State& state) {
    const int rows = int(state.range(0));
    std::string text = "* four-port mains filter, 1 MHz to 1 GHz\n";
    for (int r = 0; r < rows; ++r) {
        const double f = 1e6 + 999e6 * r / std::max(1, rows - 1), x = 1e-9 * f;
        text += matrix::NumToStr(f);
        for (int k = 0; k < 10; ++k) {
            // Reflections on the diagonal, weaker coupling off it.
            const bool diagonal = k == 0 || k == 4 || k == 7 || k == 9;
            const double m = diagonal ? 0.3 : 0.05 * (1 + k % 3);
            text += " " + matrix::NumToStr(m * std::cos(x + k)) + " " +
                    matrix::NumToStr(-m * std::sin(x + k));
        }
        text += "\n";
    }
    const auto in = Folder() / "filter.s", out = Folder() / "filter.trm";
    if (!base::WriteFileAtomic(in, text).empty())
        std::abort();
    for (auto _ : state)
        syrla2ytrm::mlfSyrla2ytrm(in, out, 0);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FilterConversion)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
