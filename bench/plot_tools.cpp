// The plot window's analyses at sizes users meet: the FFT of a million
// samples and a calculator product of two 10^5-point curves, one of them
// logarithmically spaced (its values are looked up from an estimate).
#include "results/curvetools/Calculator.h"
#include "results/fourier/Fourier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

void FFTOfMillionSamples(benchmark::State& state) {
    std::vector<double> x(std::size_t(state.range(0)));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.001 * double(i)) + 0.1 * std::cos(0.37 * double(i));
    std::vector<std::complex<double>> spectrum;
    for (auto _ : state) {
        double span = 1;
        fourier::FFT(x, spectrum, span);
        benchmark::DoNotOptimize(spectrum.data());
    }
}
BENCHMARK(FFTOfMillionSamples)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ProductOfEvenAndLogSpacedCurves(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    std::vector<curvetools::CurveData> curves(2);
    for (std::size_t i = 0; i < n; ++i) {
        const double even = 1 + 999.0 * double(i) / double(n - 1);
        const double logSpaced = std::pow(10.0, 3.0 * double(i) / double(n - 1));
        curves[0].x.push_back(even);
        curves[0].y.push_back(std::sin(even));
        curves[1].x.push_back(logSpaced);
        curves[1].y.push_back(std::log(logSpaced));
    }
    curvetools::CalculationInput in;
    in.expression = "D1*D2";
    in.curves = curves;
    for (auto _ : state)
        benchmark::DoNotOptimize(curvetools::Calculate(in).curve.y.data());
}
BENCHMARK(ProductOfEvenAndLogSpacedCurves)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
