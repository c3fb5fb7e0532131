// Transform time against length: powers of two (radix 2), primes and other
// lengths (chirp-z), to show N log N growth for every length.
#include "platform/matrix/Fft.h"

#include <benchmark/benchmark.h>

#include <random>
#include <thread>

namespace {

Eigen::VectorXcd signal(Eigen::Index n) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Eigen::VectorXcd x(n);
    for (Eigen::Index i = 0; i < n; ++i)
        x[i] = {dist(gen), dist(gen)};
    return x;
}

// Steady state: the plan of the length is made before timing starts.
void transform(benchmark::State& state) {
    const Eigen::VectorXcd x = signal(state.range(0));
    benchmark::DoNotOptimize(matrix::fft(x));
    for (auto _ : state)
        benchmark::DoNotOptimize(matrix::fft(x));
    state.SetComplexityN(state.range(0));
}

// Mixed lengths: 2^17, 2^20 (radix 2); 10^5, 2^17 - 1, 10^6 and the prime
// 999983 (chirp-z).
BENCHMARK(transform)
    ->Arg(1 << 17)
    ->Arg(1 << 20)
    ->Arg(100000)
    ->Arg(131071)
    ->Arg(1000000)
    ->Arg(999983)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// Powers of two alone: the radix-2 path.
BENCHMARK(transform)
    ->Name("powerOfTwo")
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

// Primes alone: the chirp-z path.
BENCHMARK(transform)
    ->Name("prime")
    ->Arg(1021)
    ->Arg(10007)
    ->Arg(100003)
    ->Arg(999983)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

// The first transform of a length, plan included (sin/cos tables, chirp and
// kernel spectrum, fresh buffers), on a new thread each time so that no cached
// plan is used.
void firstTransform(benchmark::State& state) {
    const Eigen::VectorXcd x = signal(state.range(0));
    for (auto _ : state) {
        std::thread worker([&x] { benchmark::DoNotOptimize(matrix::fft(x)); });
        worker.join();
    }
}
BENCHMARK(firstTransform)->Arg(1 << 20)->Arg(999983)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
