// A near-field map of n × n lattice points in the 2D window's contour series:
// its 16 isolines found and painted into a 1200×800 image.
#include "platform/chart/Chart.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_ContourPaint(benchmark::State& state) {
    const int n = int(state.range(0));
    chart::Chart chart;
    chart.resize(1200, 800);
    chart::ContourSeries* map = chart.AddContourSeries("map");
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            map->AddXYZ(i, std::sin(i * 6.0 / n) * std::cos(j * 9.0 / n), j);
    for (int k = 0; k < 16; ++k)
        map->levels.push_back({-0.9 + k * 0.12, QColor(16 * k, 0, 255 - 16 * k)});
    chart.BottomAxis().SetMinMax(-0.1, n - 0.9);
    chart.LeftAxis().SetMinMax(-0.1, n - 0.9);
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.ToImage(chart.size()));
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ContourPaint)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
