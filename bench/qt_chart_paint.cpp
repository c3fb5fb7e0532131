// A plot window with a 1,000,000-point curve: adding it in bulk and from a
// column file, painting it into a 1200×800 image, and the data reader and
// hit test that follow the pointer over it; a window of 12,000 curves.
//
// Side by side on two cores of a shared 15-core machine (load 10-20), before
// / after the columns' extremes were found among the values and a shared x's
// columns once for its curves: PaintManyCurves/curves:12000/log:0 371-501 / 130-159 ms,
// log:1 (log axes) 1727-1946 / 141-178 ms, PaintMillionPoints/0
// 9.7-11.5 / 9.4-9.9 ms; the pictures are those of every point drawn but for
// a join a pixel aside here and there (drawing the kept points at their
// column's first x, as before, mostly gave many times as many).
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/forms/VisaGraf.h"

#include <QAction>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kPoints = 1'000'000;

// One second at 1 µs steps: 50 Hz with a 7 kHz ripple, so every pixel
// column of the picture holds many points spread over a band.
void Signal(std::vector<double>& x, std::vector<double>& y) {
    x.resize(kPoints);
    y.resize(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        x[size_t(k)] = k * 1e-6;
        y[size_t(k)] = std::sin(2 * std::numbers::pi * 50 * x[size_t(k)]) +
                       0.1 * std::sin(2 * std::numbers::pi * 7000 * x[size_t(k)]);
    }
}

TVisaGraf& Window() {
    static TVisaGraf* graf = [] {
        auto* g = new TVisaGraf(nullptr);
        g->resize(1200, 800);
        return g;
    }();
    return *graf;
}

void BM_AddCurveBulk(benchmark::State& state) {
    std::vector<double> x, y;
    Signal(x, y);
    chart::Chart& c = *Window().Chart1;
    for (auto _ : state) {
        c.RemoveAllSeries();
        c.AddSeries("bulk")->AddXY(x, y);
        Window().AutoScale();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_AddCurveBulk)->Unit(benchmark::kMillisecond);

void BM_AddCurveFromFile(benchmark::State& state) {
    std::vector<double> x, y;
    Signal(x, y);
    std::string text;
    text.reserve(size_t(kPoints) * 26);
    for (int k = 0; k < kPoints; ++k)
        text += base::FormatG(x[size_t(k)], 6) + ' ' + base::FormatG(y[size_t(k)], 6) + '\n';
    QTemporaryDir dir;
    const QString file = dir.filePath("curve.dat");
    if (!base::WriteFileAtomic(file.toStdString(), text).empty()) {
        state.SkipWithError("the column file could not be written");
        return;
    }
    chart::Chart& c = *Window().Chart1;
    for (auto _ : state) {
        c.RemoveAllSeries();
        Window().AddCurveFromFile(1, 2, file);
        Window().AutoScale();
    }
    if (c.SeriesCount() != 1 || c.SeriesAt(0)->Count() != kPoints)
        state.SkipWithError("the curve did not get every point");
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_AddCurveFromFile)->Unit(benchmark::kMillisecond);

// The curve is painted once per iteration; Arg(1) puts markers on every point.
void BM_PaintMillionPoints(benchmark::State& state) {
    std::vector<double> x, y;
    Signal(x, y);
    chart::Chart& c = *Window().Chart1;
    c.RemoveAllSeries();
    chart::Series* s = c.AddSeries("painted");
    s->AddXY(x, y);
    s->markerVisible = state.range(0) != 0;
    Window().AutoScale();
    for (auto _ : state) {
        QImage image = c.ToImage(QSize(1200, 800));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PaintMillionPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A thousand-zone time run's window: 12,000 ringing curves of 2,001 points
// (up to 13 periods) over one shared time axis, painted into the window's 320×267 picture; log:1
// on logarithmic axes, as a spectrum is shown. (120 curves: the test run's smoke size.)
void BM_PaintManyCurves(benchmark::State& state) {
    const int kCurves = int(state.range(0));
    constexpr int kSamples = 2'001;
    auto time = std::make_shared<std::vector<double>>(kSamples);
    for (int k = 0; k < kSamples; ++k)
        (*time)[size_t(k)] = 1e-9 + k * 1e-8;
    chart::Chart& c = *Window().Chart1;
    c.RemoveAllSeries();
    for (int j = 0; j < kCurves; ++j) {
        std::vector<double> y(kSamples);
        for (int k = 0; k < kSamples; ++k)
            y[size_t(k)] =
                1.5 + std::sin(0.003 * k * (1 + j % 13)) * std::exp(-k / (300.0 + j % 7 * 100));
        c.AddSeries(QStringLiteral("V%1").arg(j))->SetSharedXY(time, std::move(y));
    }
    for (chart::Axis* a : {&c.BottomAxis(), &c.LeftAxis()})
        a->logarithmic = state.range(1) != 0;
    Window().AutoScale();
    for (auto _ : state) {
        QImage image = c.ToImage(QSize(320, 267));
        benchmark::DoNotOptimize(image.constBits());
    }
    c.RemoveAllSeries();
    for (chart::Axis* a : {&c.BottomAxis(), &c.LeftAxis()})
        a->logarithmic = false;
    state.SetItemsProcessed(state.iterations() * kCurves * kSamples);
}
BENCHMARK(BM_PaintManyCurves)
    ->ArgNames({"curves", "log"})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Args({12'000, 0})
    ->Args({12'000, 1})
    ->Unit(benchmark::kMillisecond);

// Pointer moves across the plot: the data reader (Arg 1) or, with no reader,
// the hit test that picks the cursor shape (Arg 0).
void BM_PointerOverMillionPoints(benchmark::State& state) {
    std::vector<double> x, y;
    Signal(x, y);
    TVisaGraf& g = Window();
    g.Chart1->RemoveAllSeries();
    g.Chart1->AddSeries("read")->AddXY(x, y);
    g.AutoScale();
    if (state.range(0) != 0)
        g.DataMarkerClick();
    const QRect plot = g.Chart1->PlotRect();
    int column = 0;
    for (auto _ : state) {
        g.Chart1MouseMove(QPoint(plot.left() + column, plot.center().y()));
        column = (column + 7) % plot.width();
    }
    if (g.DataReaderOn())
        g.DataMarkerClick();
}
BENCHMARK(BM_PointerOverMillionPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
