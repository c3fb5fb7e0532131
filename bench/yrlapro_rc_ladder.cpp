// The whole simulation module on an RC ladder: sections of 10 Ω and 10 pF
// behind 1 V with a 1 ns rise, 10 µs in 10001 points; reading, node numbering,
// matrices, the steps and the result file. For 1000 sections a general-purpose
// circuit simulator takes about 1.1–1.25 s on this machine class and gives
// v(n100) = 0.8230776 and v(n1000) = 0.05054149 (the open end) at 10 µs. For
// 10 000 sections the far end is out of reach in 10 µs: the line is
// semi-infinite, v(k) = erfc(k / (2·√(t/RC))) with RC = 1e-10 s per section.
// The target for 10 000 sections is 1.7 s on one core.
//
// allocs_per_step: heap allocations per time step, from two runs that differ
// only in their number of points; the steps allocate nothing when it is 0.
#include "bench/support/CountedRun.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Ladder(int sections, int points) {
    std::string s = "Diagnostik\r\n-1\r\ntid\r\n1e-05 " + std::to_string(points) +
                    "\r\nNästa nodnummer\r\n3\r\n"
                    "Anslutningar\r\nBeräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Ladder\r\n0 1 2\r\n" +
                    std::to_string(2 * sections + 3) + "\r\n";
    s += "V 0 0 0 1 0 1 1e-09 1 0 0 0 V1\r\n";
    for (int k = 1; k <= sections; ++k) {
        const std::string a = std::to_string(k - 1), b = std::to_string(k);
        s += "R " + a + " 1 " + b + " 1 10 R" + b + "\r\n";
        s += "C " + b + " 1 " + b + " 0 1e-11 0 C" + b + "\r\n";
    }
    s += "A 100 1 A1\r\nA 1000 1 A2\r\n";
    return s;
}

void BM_RcLadder(benchmark::State& state) {
    const int sections = int(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("bench-yrlapro-rc-ladder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "stsp.pkt", half = dir / "half.pkt", out = dir / "result.mat";
    if (!base::WriteFileAtomic(in, Ladder(sections, 10001)).empty() ||
        !base::WriteFileAtomic(half, Ladder(sections, 5001)).empty()) {
        state.SkipWithError("cannot write the computation file");
        return;
    }
    long allocations = 0;
    for (auto _ : state)
        allocations = bench::CountedRun(in, out);
    const Eigen::MatrixXd Vt = matrix::LoadMat(out, {"Vt"}).Get("Vt").Real();
    const double v100 = Vt(Vt.rows() - 1, 0), v1000 = Vt(Vt.rows() - 1, 1);
    const long fewer = bench::CountedRun(half, out);
    const double spread = 2 * std::sqrt(1e-5 / 1e-10);
    const double ref100 = sections == 1000 ? 0.8230776 : std::erfc(100 / spread);
    const double ref1000 = sections == 1000 ? 0.05054149 : std::erfc(1000 / spread);
    state.counters["v_n100"] = v100;
    state.counters["v_n1000"] = v1000;
    state.counters["dev_n100"] = std::fabs(v100 - ref100);
    state.counters["dev_n1000"] = std::fabs(v1000 - ref1000);
    state.counters["allocs_per_step"] = double(allocations - fewer) / 5000.0;
    state.counters["allocs_run"] = double(allocations);
    fs::remove_all(dir);
}
BENCHMARK(BM_RcLadder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
