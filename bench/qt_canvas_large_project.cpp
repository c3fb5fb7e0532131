// The canvas picture of a large project painted as the canvas paints it: on
// a 1600 × 1000 image through the painter surface, the whole outermost zone
// in view (BM_PaintWholeProject), and zoomed in on one corner, as after a
// pan (BM_PaintZoomedIn). The project is the shipped matched line, or the
// project file BENCH_PROJECT names: the thousand-zone project of the shared
// folder for the figures of a large system.
//
// The thousand-zone project on 4 cores of a shared 15-core machine: the
// whole project 52 ms, zoomed in 140 ms, against the 0.5-1.0 s that a pan
// or a drag takes in the main window: the picture itself is not the time.
#include "model/ProjectFile.h"
#include "model/Render.h"
#include "platform/paint/PainterSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kW = 1600, kH = 1000;

std::string ProjectFile() {
    if (const char* chosen = std::getenv("BENCH_PROJECT"); chosen && *chosen)
        return chosen;
    return YRLA_SOURCE_DIR "/data/Projects/Matched line.pro";
}

void Paint(benchmark::State& state, double zoomFactor) {
    Project p;
    if (const Result r = p.ReadProjectFile(ProjectFile()); !r.ok()) {
        state.SkipWithError(r.Text.c_str());
        return;
    }
    const zon& outer = p.ZoneList.front();
    p.View.Zoom = zoomFactor * std::min(double(kW) / outer.Width, double(kH) / outer.Height);
    p.View.OffsetX = -int(outer.X * p.View.Zoom);
    p.View.OffsetY = -int((kH - outer.Y) * p.View.Zoom);
    p.View.PaintBoxHeight = kH;
    PainterSurface s;
    s.Resize(kW, kH);
    DisplayOptions show;
    for (auto _ : state) {
        const PainterSurface::Frame frame(s);
        RenderCanvas(p, s, show, kW, kH, 10, 0xFFFFFF, false);
        benchmark::DoNotOptimize(s.Image.constBits());
    }
}

void BM_PaintWholeProject(benchmark::State& state) { Paint(state, 1.0); }
void BM_PaintZoomedIn(benchmark::State& state) { Paint(state, 8.0); }
BENCHMARK(BM_PaintWholeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMillisecond);

} // namespace
