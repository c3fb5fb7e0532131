// The cable cross-section editor's drawing area at 1200×800 with 100
// conductors (shields with wires inside, insulated wires, grouped strips),
// names and grid shown: one frame, and one drag step of a shield carrying
// ten wires (the move and the frame that follows it).
#include "cable/editor/BerTraParNew.h"
#include "cable/section/Arrange.h"

#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

TBerTraParNew& Editor() {
    static TBerTraParNew* e = [] {
        auto* f = forms::Create<TBerTraParNew>();
        f->PaintBox1->setFixedSize(1200, 800);
        f->show();
        section::CrossSection& x = f->X;
        // Four shields of 10 wires each, in a row 12 mm above the plane.
        for (int s = 0; s < 4; ++s) {
            section::skarmledare k;
            k.x = 5 + 6 * s, k.y = 12, k.ri = 2.5, k.t = 0.1, k.ti = 0.3, k.epsisol = 3;
            k.epsfyllre = 2.1;
            k.namn = "S" + std::to_string(s + 1);
            x.ShieldList.push_back(k);
            for (int w = 0; w < 10; ++w) {
                section::cledare c;
                const double a = 2 * std::numbers::pi * w / 10;
                c.x = k.x + 1.6 * std::cos(a), c.y = k.y + 1.6 * std::sin(a);
                c.r = 0.2, c.t = 0.15, c.eps = 3;
                c.namn = "L" + std::to_string(x.CircList.size() + 1);
                x.CircList.push_back(c);
            }
        }
        // 36 insulated wires in two rows.
        for (int w = 0; w < 36; ++w) {
            section::cledare c;
            c.x = 1 + 0.7 * (w % 18), c.y = 3 + 0.9 * (w / 18), c.r = 0.2, c.t = 0.1, c.eps = 3;
            c.namn = "L" + std::to_string(x.CircList.size() + 1);
            x.CircList.push_back(c);
        }
        // 10 horizontal and 10 vertical strips crossing in groups.
        for (int k = 0; k < 10; ++k) {
            section::horledare h;
            h.x = 14 + 0.9 * k, h.y = 1 + 0.3 * (k % 3), h.wh = 0.8;
            h.namn = "H" + std::to_string(k + 1);
            x.HorList.push_back(h);
            section::vertledare v;
            v.x = 14.4 + 0.9 * k, v.y = 0.5, v.wh = 1.5;
            v.namn = "V" + std::to_string(k + 1);
            x.VertList.push_back(v);
        }
        section::GroupCrossing(x);
        x.MarkAll(false);
        f->AutoZoom2Click();
        return f;
    }();
    return *e;
}

void BM_PaintHundredConductors(benchmark::State& state) {
    TBerTraParNew& e = Editor();
    e.X.MarkAll(false);
    for (auto _ : state)
        e.PaintBox1Paint();
    state.counters["conductors"] = double(e.X.CircList.size() + e.X.ShieldList.size() +
                                          e.X.HorList.size() + e.X.VertList.size());
}
BENCHMARK(BM_PaintHundredConductors)->Unit(benchmark::kMillisecond);

void BM_DragShieldWithTenWires(benchmark::State& state) {
    TBerTraParNew& e = Editor();
    e.norit->click();
    // Press on the first shield's wall and move one pixel right and back.
    const section::skarmledare& k = e.X.ShieldList[0];
    const auto [px, py] = e.X.WorldToScreen(k.x - k.ri - 0.05, k.y);
    e.PaintBox1MouseMove(px, py);
    e.PaintBox1MouseDown(Qt::LeftButton, {}, px, py);
    if (e.X.MarkedCount != 1) {
        state.SkipWithError("the shield was not caught");
        return;
    }
    int step = 1;
    for (auto _ : state) {
        e.PaintBox1MouseMove(px + step, py);
        step = 1 - step;
    }
    e.PaintBox1MouseUp();
}
BENCHMARK(BM_DragShieldWithTenWires)->Unit(benchmark::kMillisecond);

} // namespace
