// The FDTD cable model: 20 three-conductor cables of 200 cells each, chained
// end to end by junctions, driven behind 50 Ω at the first end and loaded at
// the last, over `steps` time steps. Reports the time per cell-step, the peak
// resident memory and the heap allocations of the whole run (the same count
// for every number of steps: nothing is allocated inside the time loop).
#include "core/yrlapro/Fdtd.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

namespace {

std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace yrlapro;

constexpr int kCables = 20, kConductors = 3, kCells = 200;

void BM_FdtdChain(benchmark::State& state) {
    const Eigen::Index nt = state.range(0) + 1;
    const double dt = 1e-10;
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(nt, 0, dt * double(nt - 1));
    Eigen::MatrixXd L(kConductors, kConductors);
    L << 5, 1, 1, 1, 5, 1, 1, 1, 5;
    L *= 1e-7;
    const Eigen::MatrixXd C = matrix::inverse(L) * kInvC2 * 0.5; // εr 2: Courant 0.71
    std::vector<kabeldata> cables(kCables);
    std::vector<tK> defs;
    for (int k = 0; k < kCables; ++k) {
        cables[size_t(k)].name = "K" + std::to_string(k + 1);
        cables[size_t(k)].length = kCells * kLightSpeed * dt;
        for (int e = 0; e < 2; ++e)
            for (int c = 0; c < kConductors; ++c)
                cables[size_t(k)].tradnr.push_back(Node((k + e) * kConductors + c + 1));
        defs.push_back(tK::FromLC(L, C));
    }
    const Node last = Node((kCables + 1) * kConductors);
    Ystrct Y;
    Y.AddRow('R', {1, 1000}, {50, 0});
    for (int c = 0; c < kConductors; ++c)
        Y.AddRow('R', {last - c, 0}, {100, 0});
    Y.AddRow('V', {0, 1000}, {0, 0});
    Y.vnods.push_back({0, 1000});
    Y.Vdata.push_back({0, 1, 1e-9, 1, 0, 0, 0});
    const std::vector<PointRow> points = {{last, 0, 0}};
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations;
        const FdtdResult r = fdtdtest(t, cables, defs, Y, points, {}, 1);
        allocations = gAllocations - before;
        benchmark::DoNotOptimize(r.Vt.data());
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cellSteps = double(kCables) * kCells * double(nt - 1);
    state.counters["per_cell_step"] = benchmark::Counter(
        cellSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = double(u.ru_maxrss) / 1024;
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_FdtdChain)->ArgName("steps")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
