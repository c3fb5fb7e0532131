// One paint of the 3D overview of a 1000-object model into an 800×600
// image at the starting view (rotation 320, elevation 340, perspective 10):
// the display list built from the model and drawn through the transform.
#include "model/Overview3D.h"
#include "model/Project.h"
#include "platform/chart/Draw3D.h"


#include <benchmark/benchmark.h>

namespace {

// Ten zones in a hall, each with 40 units (one port each), 20 ports and
// 40 cables of five route points: 10 + 400 + 200 + 400 = 1010 objects.
Project Hall() {
    Project p;
    p.ZoneList.push_back(zon(p, 0, 0, 10000, 10000, 10000, -1));
    p.ZoneList[0].RealSizeX = p.ZoneList[0].RealSizeY = 100;
    p.ZoneList[0].RealSizeZ = 20;
    for (int k = 1; k <= 10; ++k) {
        p.ZoneList.push_back(zon(p, k, 900 * k, 800, 9000, 800, 0));
        zon& z = p.ZoneList.back();
        z.OffsetX = -45 + 9 * k;
        z.OffsetY = (k % 3) * 10.0 - 10;
        for (int u = 0; u < 40; ++u) {
            z.addFenhet(p, 0, 50, 0, 50, k);
            fenhet& f = z.FunctionUnits.back();
            f.OffsetX = (u % 7) - 3.0, f.OffsetY = (u % 5) - 2.0, f.OffsetZ = (u % 3) - 1.0;
            f.Ports.resize(1);
        }
        for (int e = 0; e < 20; ++e) {
            z.Ports.resize(z.Ports.size() + 1);
            z.Ports.back().RealX = 10, z.Ports.back().RealY = e - 10.0;
        }
        for (int c = 0; c < 40; ++c) {
            senhet s;
            for (int q = 0; q < 5; ++q) {
                xypoint r;
                r.RealX = c % 8 - 4.0 + q, r.RealY = q - 2.0, r.RealZ = 0.1 * q;
                s.RoutePoints.push_back(r);
            }
            z.Cables.push_back(s);
        }
    }
    return p;
}

void BM_PaintOverview(benchmark::State& state) {
    const Project p = Hall();
    TDraw3D panel;
    panel.resize(800, 600);
    panel.Options = {.Rotation = 320, .Elevation = 340, .Perspective = 10};
    const OverviewShow show{.Names = true, .Axes = true};
    panel.OnPaint = [&](TCanvas3D& c) {
        c.Draw(BuildOverviewScene(p, show, LargestZoneDimension(p), c.CentreX(), c.CentreY()));
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.Picture());
}
BENCHMARK(BM_PaintOverview)->Unit(benchmark::kMillisecond);

} // namespace
