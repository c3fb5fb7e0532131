// The whole simulation module on an RC ladder: 1000 sections of 10 Ω and
// 10 pF behind 1 V with a 1 ns rise, 10 µs in 10001 points. A general-purpose
// circuit simulator takes about 1.1–1.25 s on this machine class and gives
// v(n100) = 0.8230776 and v(n1000) = 0.05054149 at 10 µs.
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Ladder(int sections) {
    std::string s = "Diagnostik\r\n-1\r\ntid\r\n1e-05 10001\r\nNästa nodnummer\r\n3\r\n"
                    "Anslutningar\r\nBeräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Ladder\r\n0 1 2\r\n" +
                    std::to_string(2 * sections + 3) + "\r\n";
    s += "V 0 0 0 1 0 1 1e-09 1 0 0 0 V1\r\n";
    for (int k = 1; k <= sections; ++k) {
        const std::string a = std::to_string(k - 1), b = std::to_string(k);
        s += "R " + a + " 1 " + b + " 1 10 R" + b + "\r\n";
        s += "C " + b + " 1 " + b + " 0 1e-11 0 C" + b + "\r\n";
    }
    s += "A 100 1 A1\r\nA " + std::to_string(sections) + " 1 A2\r\n";
    return s;
}

void BM_RcLadder(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "bench-yrlapro-rc-ladder";
    fs::create_directories(dir);
    const fs::path in = dir / "stsp.pkt", out = dir / "result.mat";
    if (!base::WriteFileAtomic(in, Ladder(int(state.range(0)))).empty()) {
        state.SkipWithError("cannot write the computation file");
        return;
    }
    for (auto _ : state) {
        yrlapro::InitializeModule_yrlapro();
        yrlapro::mlfYrlapro(in, out);
        yrlapro::TerminateModule_yrlapro();
    }
    const Eigen::MatrixXd Vt = matrix::LoadMat(out, {"Vt"}).Get("Vt").Real();
    const double v100 = Vt(Vt.rows() - 1, 0), v1000 = Vt(Vt.rows() - 1, 1);
    state.counters["v_n100"] = v100;
    state.counters["v_n1000"] = v1000;
    state.counters["dev_n100"] = std::fabs(v100 - 0.8230776);
    state.counters["dev_n1000"] = std::fabs(v1000 - 0.05054149);
    fs::remove_all(dir);
}
BENCHMARK(BM_RcLadder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
