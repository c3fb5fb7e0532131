// The two things the structure view does on every grid edit while it is
// shown, for a 10 000-wire mesh: the connection marks rebuilt from the grid
// (every pair of wires tested), and one paint with the wires coloured by
// their currents into an 800x600 image at the starting view.
#include "platform/chart/Draw3D.h"
#include "solver/view3d/ColorMap.h"
#include "solver/view3d/Connections.h"
#include "solver/view3d/Projection.h"
#include "solver/view3d/StructureScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A square mesh of 50 x 100 cells: 10 000 wires of 3 basis functions, on a
// PEC plane, each joined at its ends.
quill::SolverProject Mesh() {
    quill::SolverProject p{quill::InputGrids(10000, 1, 1, 1)};
    p.grids.groundplane = true;
    std::size_t r = 0;
    auto add = [&](double x1, double y1, double x2, double y2) {
        p.grids.WireGrid[r++] = {std::to_string(r),
                                 std::to_string(x1),
                                 std::to_string(y1),
                                 "0.5",
                                 std::to_string(x2),
                                 std::to_string(y2),
                                 "0.5",
                                 "0.001",
                                 "3"};
    };
    for (int i = 0; i < 50 && r < 10000; ++i)
        for (int j = 0; j < 100 && r < 10000; ++j) {
            add(0.1 * i, 0.1 * j, 0.1 * (i + 1), 0.1 * j);
            add(0.1 * i, 0.1 * j, 0.1 * i, 0.1 * (j + 1));
        }
    return p;
}

void BM_RebuildConnections(benchmark::State& state) {
    const quill::SolverProject p = Mesh();
    for (auto _ : state)
        benchmark::DoNotOptimize(quill::BuildConnectionMarks(p, '.'));
}
BENCHMARK(BM_RebuildConnections)->Unit(benchmark::kMillisecond);

void BM_PaintWithCurrents(benchmark::State& state) {
    const quill::SolverProject p = Mesh();
    quill::CurrentDisplay currents;
    currents.colors = quill::DefaultColorMap();
    currents.values.resize(10000 * 5);
    for (std::size_t n = 0; n < currents.values.size(); ++n)
        currents.values[n] = std::fabs(std::sin(0.001 * double(n)));
    currents.min = 0;
    currents.max = 1;
    quill::StructureStyle style;
    style.plotcurrent = true;
    const double extent = quill::FitViewExtent(p, '.');
    TDraw3D panel;
    panel.resize(800, 600);
    panel.Options = {.Rotation = 320, .Elevation = 340, .Perspective = 0};
    panel.OnPaint = [&](TCanvas3D& c) {
        c.Draw(
            quill::StructureScene(p, style, extent, c.CentreX(), c.CentreY(), {}, currents, '.'));
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.Picture());
}
BENCHMARK(BM_PaintWithCurrents)->Unit(benchmark::kMillisecond);

} // namespace
