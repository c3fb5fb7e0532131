// Cable parameters of 20 insulated wires in a jacketed shield over the
// plane, beside a cross-shaped strip conductor, against the number of
// shield-wall segments and of strip segments.
#include "cable/kabelgeo2ber/kabelgeo2ber.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct CrossSection {
    Eigen::MatrixXd skrm, cled, plan;
};

CrossSection twentyWiresAndAStripGroup() {
    CrossSection c;
    const double cx = 0, cy = 20; // mm
    c.skrm.resize(1, 8);
    c.skrm << cx, cy, 10, 0.5, 1, 1, 0, 2.5;
    c.cled.resize(20, 5);
    for (int i = 0; i < 20; ++i) {
        const bool outer = i < 12;
        const double ring = outer ? 6.5 : 3.5;
        const double angle = 2 * M_PI * (outer ? i / 12.0 : (i - 12) / 8.0);
        c.cled.row(i) << cx + ring * std::cos(angle), cy + ring * std::sin(angle), 0.5, 0.3, 3;
    }
    c.plan.resize(2, 5);
    c.plan << 15, 25, 5, 5, 1, //
        20, 20, 2, 8, 1;
    return c;
}

void BM_Kabelgeo2ber(benchmark::State& state) {
    const CrossSection c = twentyWiresAndAStripGroup();
    kabel::Kabelgeo2berOptions o;
    o.Nj = int(state.range(0));
    o.stripSegments = int(state.range(1));
    for (auto _ : state) {
        kabel::CableParameters p = kabel::kabelgeo2ber(c.skrm, c.cled, c.plan, 0, 0, 1, 1, o);
        benchmark::DoNotOptimize(p.Ct.data());
    }
}

} // namespace

BENCHMARK(BM_Kabelgeo2ber)
    ->ArgNames({"Nj", "strip"})
    ->ArgsProduct({{75, 150, 300, 600}, {75, 150, 300, 600}})
    ->Unit(benchmark::kMillisecond);
