// The time-domain line delay per step: a cable whose waves take 10 steps and
// one whose waves take 2e6 steps (a 4 F/m line) must cost the same per step,
// for one delay of all modes and for two conductors of different modal delays.
#include "core/yrlapro/LineModels.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

using namespace yrlapro;

// `conductors` conductors, all ends off the zone; modes of `delay` steps, the
// second conductor's at half of it when `ownDelays`.
void BM_LineDelayStep(benchmark::State& state) {
    const double delay = double(state.range(0));
    const bool ownDelays = state.range(1) != 0;
    const Eigen::Index N = ownDelays ? 2 : 1, N2 = 2 * N;
    kabeldata k;
    k.name = "K1";
    k.tradnr.resize(size_t(N2));
    std::iota(k.tradnr.begin(), k.tradnr.end(), 1);
    k.Xv = k.iXv = Eigen::MatrixXd::Identity(N, N);
    k.Zc = 50 * Eigen::MatrixXd::Identity(N2, N2);
    k.langd = Eigen::VectorXd::Constant(N, delay);
    if (ownDelays)
        k.langd(1) = delay / 2;
    double room = kMaxDelayValues;
    PrepareDelays(k, int(N2), 1e-9, room);

    LineStepData d;
    d.ntrad = {{int(N2), int(N2)}};
    d.tradonoll = {std::vector<bool>(size_t(N2), true)};
    std::vector<Eigen::Index> U, I;
    for (Eigen::Index j = 1; j <= 2 * N2; ++j)
        U.push_back(j);
    for (Eigen::Index j = 1; j <= N2; ++j) {
        d.tradrader.push_back({j, j});
        I.push_back((j + N - 1) % N2 + 1); // the opposite end
    }
    d.Ukabeltradar = {U};
    d.Ikabeltradar = {I};
    std::vector<kabeldata> cables = {k};
    Eigen::VectorXd u = Eigen::VectorXd::LinSpaced(2 * N2, 0.1, 1.0);
    int step = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LineDelays(step++, cables, u, d));
        u(0) += 1e-3;
    }
    state.counters["delay_steps"] = delay;
}
BENCHMARK(BM_LineDelayStep)
    ->ArgNames({"delay", "own_delays"})
    ->Args({10, 0})
    ->Args({2000000, 0})
    ->Args({10, 1})
    ->Args({2000000, 1});

} // namespace
