// The whole circuit module on an RC ladder: 1000 sections of 10 Ω and 10 pF
// behind 1 V with a 1 ns rise, 10 µs in 10001 points. A general-purpose
// circuit simulator takes about 1.2 s on this machine class and gives
// v(n100) = 0.8230776 and v(n1000) = 0.05054149 at 10 µs; the target is 0.6 s.
#include "circuit/somnaber/Circuit.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string CircuitLadder(int sections) {
    std::string s = "EN\ntid 1E-5 10001\nV 0 0 0 1 0 1 1E-9 1 0 0 0 V1\n";
    for (int k = 1; k <= sections; ++k) {
        const std::string a = std::to_string(k - 1), b = std::to_string(k);
        s += "R " + a + " 1 " + b + " 1 10 R" + b + "\n";
        s += "C " + b + " 0 " + b + " 1 1E-11 0 C" + b + "\n";
    }
    return s + "v(C100)\nv(C" + std::to_string(sections) + ")\n";
}

void BM_CircuitRcLadder(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("bench-somnaber-rc-ladder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "circuit.kt", out = dir / "CircuitRes.mat";
    if (!base::WriteFileAtomic(in, CircuitLadder(1000)).empty()) {
        state.SkipWithError("cannot write the computation file");
        return;
    }
    for (auto _ : state) {
        somnaber::InitializeModule_somnaber();
        somnaber::mlfSomnaber(in, out, dir / "trans.dat", dir / "perm.dat");
        somnaber::TerminateModule_somnaber();
    }
    const Eigen::MatrixXd v = matrix::LoadMat(out, {"VIt"}).Get("VIt").Real();
    const double v100 = v(v.rows() - 1, 0), v1000 = v(v.rows() - 1, 1);
    state.counters["v_n100"] = v100;
    state.counters["v_n1000"] = v1000;
    state.counters["dev_n100"] = std::fabs(v100 - 0.8230776);
    state.counters["dev_n1000"] = std::fabs(v1000 - 0.05054149);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MiB"] = double(use.ru_maxrss) / 1024;
    fs::remove_all(dir);
}
BENCHMARK(BM_CircuitRcLadder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
