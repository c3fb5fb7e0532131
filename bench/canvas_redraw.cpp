// The full canvas redraw of about 1000 objects on a drawing surface that
// writes pixels for grid points and counts the other calls, at zoom 1 and at
// zoom 0.01 with the grid on. Measures the model side of the redraw.
#include "model/Render.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The surface's pixel buffer and the view passed to RenderCanvas share this size.
constexpr int kW = 1600, kH = 1000;

// Stands in for a real canvas: shapes, lines and texts only raise Calls, while grid points and
// fills do write memory and are not counted.
class CountingSurface : public DrawSurface {
public:
    std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(size_t(kW) * kH);
    long Calls = 0;
    void Rectangle(int, int, int, int) override { ++Calls; }
    void RoundRect(int, int, int, int, int, int) override { ++Calls; }
    void Ellipse(int, int, int, int) override { ++Calls; }
    void MoveTo(int, int) override { ++Calls; }
    void LineTo(int, int) override { ++Calls; }
    void TextOut(int, int, const std::string&) override { ++Calls; }
    // Text measures follow from the font size alone, so no font is loaded: 4 characters at size 10
    // give a width of 20.
    int TextWidth(const std::string& t) override { return int(t.size()) * Font.Size / 2; }
    int TextHeight(const std::string&) override { return Font.Size + 4; }
    void SetPixel(int x, int y, int color) override {
        // Points outside the buffer are dropped, since x = kW would land on the next row and a
        // larger y past the end.
        if (x >= 0 && y >= 0 && x < kW && y < kH)
            Pixels[size_t(y) * kW + size_t(x)] = std::uint32_t(color);
    }
    // Ignores its rectangle and paints the whole buffer in the brush colour, so each call costs
    // 1.6 million pixel writes.
    void FillRect(int, int, int, int) override {
        std::fill(Pixels.begin(), Pixels.end(), std::uint32_t(BrushColor));
    }
};

// An outer zone of 10000 x 10000 holding a 10 by 10 grid of zones, 900 wide at a pitch of 990,
// which leaves gaps of 90.
Project Fixture() {
    Project p;
    p.ZoneList.push_back(zon(p, 0, 0, 10000, 10000, 10000, -1));
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const int x = 100 + 990 * i, y = 9900 - 990 * j;
            // Taken before the push at the end of the pass, so it is the place the zone will have
            // in ZoneList: 1 to 100.
            const int index = int(p.ZoneList.size());
            zon z(p, index, x, 900, y, 900, 0);
            for (int u = 0; u < 2; ++u) {
                z.addFenhet(p, x + 100 + 400 * u, 200, y - 100, 200, index);
                z.FunctionUnits.back().addEport(p, 0, x + 100 + 400 * u, y - 150);
                z.FunctionUnits.back().addEport(p, 0, x + 300 + 400 * u, y - 250);
            }
            // The zone starts without cables and each pass adds one, so c is also the cable's
            // index in the calls below. The routes lie 50 apart.
            for (int c = 0; c < 3; ++c) {
                z.addSenhet(p, x + 100, y - 150, 0, 1, false, false, -1);
                z.addRoutePoint(c, x + 200, y - 500 - 50 * c);
                z.addRoutePoint(c, x + 400, y - 500 - 50 * c);
                z.finishSenhet(c, x + 500, y - 150, 1, 1, false, false, -1);
                z.Cables.back().addKenhet(p, x + 300, y - 500 - 50 * c, 1, 2);
            }
            z.addKnut(p, 0, x + 700, y - 700);
            z.addKnut(p, 0, x + 800, y - 800);
            p.ZoneList[0].ChildZones.push_back(index);
            p.ZoneList.push_back(std::move(z));
        }
    p.View.PaintBoxHeight = kH;
    return p;
}

void Redraw(benchmark::State& state, double zoom, bool grid) {
    Project p = Fixture();
    p.View.Zoom = zoom;
    // Depends on the zoom: 1000 - 10000 = -9000 at zoom 1, and 1000 - 100 = 900 at zoom 0.01.
    p.View.OffsetY = -int(10000 * zoom) + kH;
    CountingSurface s;
    DisplayOptions show;
    show.ShowGrid = grid;
    for (auto _ : state) {
        RenderCanvas(p, s, show, kW, kH, grid ? 2 : 10, 0xFFFFFF, false);
        benchmark::DoNotOptimize(s.Pixels.data());
    }
    // Calls adds up over all iterations, so the division gives the drawing calls of one redraw.
    state.counters["calls"] = double(s.Calls) / double(state.iterations());
}

void BM_RedrawZoom1Names(benchmark::State& state) { Redraw(state, 1.0, false); }
void BM_RedrawZoom001Grid(benchmark::State& state) { Redraw(state, 0.01, true); }
// Against BM_RedrawZoom1Names this changes the grid and also the 2 or 10 handed to RenderCanvas.
void BM_RedrawZoom1Grid(benchmark::State& state) { Redraw(state, 1.0, true); }

} // namespace

BENCHMARK(BM_RedrawZoom1Names)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawZoom001Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawZoom1Grid)->Unit(benchmark::kMicrosecond);
