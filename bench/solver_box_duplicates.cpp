// A default box added to a structure of 10 000 wires in a grid of 30 000
// rows: the write and the duplicate search over the whole grid that follows
// it, which dominates.
#include "solver/geometry/Shapes.h"
#include "solver/project/WireEdit.h"

#include <benchmark/benchmark.h>

namespace {

quill::InputGrids Structure(int wires) {
    quill::InputGrids g(30000, 100, 100, 100);
    for (int k = 0; k < wires; ++k) {
        auto& row = g.WireGrid[static_cast<std::size_t>(k)];
        const double x = 2 + 0.001 * k;
        row[1] = quill::CellText(x, '.');
        row[2] = row[3] = "0";
        row[4] = quill::CellText(x, '.');
        row[5] = "0.001";
        row[6] = "0";
        row[7] = "1E-5";
        row[8] = "1";
    }
    return g;
}

void BoxOnStructure(benchmark::State& state) {
    const quill::InputGrids start = Structure(static_cast<int>(state.range(0)));
    std::array<geo::Point, 8> cube{};
    const geo::Point unit[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::copy(std::begin(unit), std::end(unit), cube.begin());
    const geo::Mesh box = geo::Box(cube, 5, 5, 5);
    for (auto _ : state) {
        state.PauseTiming();
        quill::InputGrids g = start;
        state.ResumeTiming();
        geo::AppendWires(g, box, {}, '.');
        quill::DeleteDuplicateWires(g, '.');
        benchmark::DoNotOptimize(g.WireGrid.data());
    }
}

} // namespace

BENCHMARK(BoxOnStructure)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
