// The radio-reception assessment at full size: a receiver grid of 10^6 points
// (1 kHz steps from 1 MHz to about 1 GHz) with ten dense emission curves of
// 10^4 rows, the background and a copper layer around the receiver; and the
// result files' text for it.
#include "environment/yrlarad/Yrlarad.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

yrlarad::Reception Receiver() {
    yrlarad::Reception d;
    d.B = 1e3;
    d.fmin = 1e6;
    d.fmax = 1e6 + 999999 * 1e3;
    d.maxlevel = 20;
    d.background = yrlarad::Background{76.8, 27.7};
    yrlarad::Shell layer;
    layer.type = 2;
    layer.radius = 3.75;
    layer.sigma = 5.76e7;
    layer.mur = 1;
    layer.thickness = 1e-5;
    d.shells = {layer};
    for (int k = 0; k < 10; ++k) {
        yrlarad::InterferingObject o;
        o.avst = 2 + k;
        yrlarad::Curve c;
        c.f = Eigen::VectorXd::LinSpaced(10000, 0.5e6 + k * 1e5, 1.1e9);
        c.v = c.f.unaryExpr([k](double f) { return 1e-3 * (1 + 0.5 * std::sin(f / (1e5 + k))); });
        o.emissions = {c};
        d.objects.push_back(o);
    }
    return d;
}

void BM_ReceptionGrid(benchmark::State& state) {
    const yrlarad::Reception d = Receiver();
    for (auto _ : state) {
        const yrlarad::Results r = yrlarad::ReceptionLevels(d);
        benchmark::DoNotOptimize(r.Y.data());
    }
}
BENCHMARK(BM_ReceptionGrid)->Unit(benchmark::kMillisecond);

void BM_ResultText(benchmark::State& state) {
    const yrlarad::Results r = yrlarad::ReceptionLevels(Receiver());
    for (auto _ : state) {
        const yrlarad::ResultTexts t = yrlarad::FormatResults(r);
        benchmark::DoNotOptimize(t.frad->data());
    }
}
BENCHMARK(BM_ResultText)->Unit(benchmark::kMillisecond);

} // namespace
