// A large system through the network description file and the simulation
// module: per zone four units and eight cables of 3 to 10 conductors, every
// unit port a circuit of R, L and C to each terminal, the first unit's port
// driven by a step source behind R and L. Every third cable is shielded (a
// tube, a braid or a transfer-impedance file by turn), the others are given
// by their L and C matrices. Each zone's first shielded cable is lit by a
// plane wave through a coupling unit, and a ninth cable, two round wires over
// the ground from unit 2 to unit 3, is lit too. Every unit's port is a
// computation point (its terminal voltages and the currents into its cables).
// 50 zones make 200 units and 450 cables, 100 of them lit.
//
// FrequencyRun: 1000 log-spaced frequencies, 10 kHz to 1 GHz. TimeRun: 10,001
// steps of the same system (no lit cables: the time run takes none). Arguments:
// zones, frequencies or steps, worker threads.
// Counters: peak_MB, the process's peak resident memory so far (run one
// configuration per process to read it for that one); for the time run
// allocs_per_step, the heap allocations per step, from a second run of half
// the steps at the same time step (0: the steps allocate nothing). The 100-frequency
// sizes are the whole system on a shorter axis, for shared machines. With
// BENCH_KEEP_FILES set, the run's folder (network files, result files) stays.
//
// Measured on a shared 8-core machine (load average in brackets), real time.
// The system before the lit cables and the points (400 cables, one point,
// and port tables that joined terminals to wires past a cable's own):
// 1000 frequencies, before the worker threads: 1 thread 58.6 s (15.7; 23.0 s
// CPU), 100 frequencies 1.60 s (6.6) on 1 and on 8 threads; peak 29 MB.
// With them: 1000 frequencies 21.4 s on 1 (6.7), 8.75 s on 2 (8.1), 5.84 s
// on 8 threads (9.6), peak 29 / 35 / 75 MB; time run 0.20 s, 31 MB, unchanged.
// The whole system as it stands, its cable models on the worker threads too:
// 1000 frequencies 36.3 s on 1 thread (6.3), 19.1 s on 2 (3.7), 5.26 s on 8
// (3.3), peak 249 / 297 / 793 MB; 100 frequencies 6.00 s (3.8), 2.94 s
// (3.4), 0.99 s (3.4), peak 107 / 153 / 351 MB. Of the single thread's time
// 3.4 s are the cross-sections of the 200 cables given by geometry. Most of
// the peak's growth with threads is memory the allocator keeps in each
// thread's arena: with large blocks mapped (MALLOC_MMAP_THRESHOLD_=1000000)
// 1000 frequencies on 8 threads peak at 286 MB but take 18.0 s (5.0).
// Time run 9.93 s (3.7), peak 1.3 GB, most of it the 10,001 × 1850 voltages
// and currents on their way into the result file.
// Each worker's sparse LU then kept its pattern's analysis and sized its
// factor storage from the fill it last needed, instead of regrowing it at
// every frequency (on 6 cores, 8 threads; before / after side by side):
// 1000 frequencies 44.3 / 31.8 s on 1 thread (8.3 / 5.1), 21.4 / 17.6 s on 2
// (8.0 / 4.9), 13.4 / 8.40 s on 8 (9.2 / 5.7), peak 235 / 244, 298 / 240,
// 752 / 439 MB: 28 MB per extra thread where it was 74; 100 frequencies peak
// 104 / 76, 172 / 119, 365 / 336 MB. Result files unchanged to the byte. The
// time run allocated 2401 times a step (the line delays' vectors), then 0
// (13 more allocations for 5000 more steps, the longer result's); 10.7-11.7 s
// before, 11.2-12.3 s after (4.0-6.1), within the machine's spread.
// The time run side by side with the program before the worker threads (the
// same network file to the byte: its numbering needed the port tables marked
// on each cable's own wires only), runs alternated, load 2.0-7.6: 10.1 s
// before (median of 29, 9.30-12.3), 9.37 s with the allocation-free steps
// (8.84-11.5, faster in 25 of 29 pairs), 8.89 s (8.39-10.5, 15 runs) with the
// delay rings stored by rows and the result's rows moved in 32 steps at a
// time; CPU 9.30 / 8.63 / 8.16 s. Result files the same after their header.
// Two zones of it, 1000 frequencies, ran over 120 s and 1.6 GB before the
// cables' entries were stamped at once, 0.70 s and 55 MB after.
// The time run's result file (10,001 steps of 1850 voltages and currents,
// 296 MB) then went from the result's columns straight into a file beside
// the target, written once. Profile of the time run on 1 thread before
// (perf with call graphs, the whole run and its half-length second run,
// load 37): writing the result file 50 % (the file encoded into memory and
// read back into a string 8 %, the read-back merge of the "u" write 18 %,
// the kernel's copying into the page cache 13 %, the copy of the record's
// values into the list saved 7 %), the steps (TBer) 23 % (clearing the
// result before the steps 7 %), the cross-sections of the 200 cables given
// by geometry 16 %, page faults 15 % (across the others). The peak of 1.3 GB
// was the result, its copy in the list saved, the file in memory and its
// copy in a string. After: the steps 52 %, the cross-sections 32 % (on the
// worker threads with more than one), page faults 13 %, writing the file
// 7.7 % (nearly all of it the kernel's copying into the page cache); peak
// the result and 40 to 70 MB. Side by side, before / after, runs
// alternated, real time and peak (load 35-45, other builds on 6 of the 8
// cores): 1 thread 40.4, 40.3 / 18.7, 17.8 s, 1318 / 334 MB; 2 threads
// 43.9, 30.9 / 20.3, 11.1 s, 1321 / 339 MB; 8 threads 32.0, 29.1 / 19.6,
// 14.1 s, 1340 / 352-356 MB. With the result not cleared first and the
// file sent to disk as it is written (load 15-19): 1 thread 72.6 (26.1 s
// of CPU) / 10.4 s (10.1 s of CPU), 2 threads 20.4 / 8.55 s, 8 threads
// 13.1 / 7.78 s; peak 1317-1336 / 334-351 MB; at load 13-18, 8 threads
// 15.2 / 5.60 s, 1 thread 16.0 / 11.2 s (15.6 / 11.1 s of CPU). Result
// files the same to the byte after their header's time. What is left on
// 1 thread is the steps and the cross-sections (a tenth of theirs Eigen's
// condition estimate copying each LU factor), then the result's first
// touch of its pages and the kernel's copy of the file into the page cache.
// Timed inside (1 thread): the cross-sections 3.4 s, the steps 3.7 s (line
// delays 1.6, solves 0.95, the result's rows 1.0), the file 0.67 s; the
// cross-sections of the first run took 2.5 times those of the second, the
// difference page faults of blocks the allocator mapped and unmapped again.
// Then: a cross-section computed once for all cables with its rows (the 200
// cables given by geometry have 24), blocks up to 32 MB kept in the process,
// the result on large pages faulted in on the worker threads, and between two
// solves the line delays of slices of cables and the last step's row as
// tasks for a team of threads. Side by side with the program before the
// result file was streamed, runs alternated, real time and peak (load 2.3-3.6,
// a build on two of the eight cores): 8 threads 9.55, 9.64 / 2.14, 2.65 s,
// 1368 / 409 MB; 2 threads 10.6, 10.7 / 3.03, 3.10 s, 1355 / 353 MB;
// 1 thread 13.9, 13.1 / 3.21, 3.50 s, 1329 / 342 MB. Result files the same
// to the byte after their header's time. Profile after, 1 thread: the solves
// 20 %, the line delays 31 % (their products 14 %), page faults 9 %, the
// result's rows 5 %; 8 threads: the members waiting between steps (spinning,
// then offering the core) 28 % of the CPU, the line delays 17 %, the solves 6 %.
// 100 frequencies, before / after: 5.57 / 3.19 s on 1 thread, 1.48 / 0.71 s
// on 8, peak 76 / 78 and 335 / 368 MB.
#include "analysis/NetworkWriter.h"
#include "bench/support/CountedRun.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Parallel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kUnitsPerZone = 4, kCablesPerZone = 8, kTerminals = 10;
// The lit pair of round wires runs from this unit to the next.
constexpr int kPairUnit = 2;

std::string Num(double v) {
    return base::FormatShortest(v);
}

// The port circuit: terminal j (node j) loaded by R, C and, on every second
// terminal, L to the ground; the first unit's first terminal is driven.
TextList PortCircuit(bool driven) {
    TextList c;
    if (driven) {
        c.push_back("V 11 0 11 1 8 1 1e-08 0 0 0 0 V1");
        c.push_back("R 11 1 12 1 50 RS");
        c.push_back("L 12 1 1 1 1e-08 0 LS");
    }
    for (int j = 1; j <= kTerminals; ++j) {
        const std::string n = std::to_string(j);
        c.push_back("R " + n + " 1 " + n + " 0 " + Num(50 + 10 * j) + " R" + n);
        c.push_back("C " + n + " 1 " + n + " 0 1e-11 0 C" + n);
        if (j % 2 == 0)
            c.push_back("L " + n + " 1 " + n + " 0 1e-05 0 L" + n);
    }
    for (int j = 1; j <= kTerminals; ++j)
        c.push_back("A " + std::to_string(j) + " 1 A" + std::to_string(j));
    return c;
}

// n conductors over the ground given by L and C per metre: neighbours coupled.
TextList MatrixCable(int n) {
    TextList d{"Matrisdata", "LC"};
    for (int r = 0; r < n; ++r) {
        std::string row;
        for (int c = 0; c < n; ++c)
            row += (c ? " " : "") + Num(r == c ? 5e-7 : std::abs(r - c) == 1 ? 1e-7 : 2e-8);
        d.push_back(row);
    }
    for (int r = 0; r < n; ++r) {
        std::string row;
        for (int c = 0; c < n; ++c)
            row += (c ? " " : "") + Num(r == c ? 1e-10 : std::abs(r - c) == 1 ? -2e-11 : -4e-12);
        d.push_back(row);
    }
    d.push_back("Topologi");
    d.push_back(std::to_string(n));
    d.push_back(std::to_string(n) + " 5");
    for (int k = 1; k <= n; ++k)
        d.push_back("3 1 " + std::to_string(k) + " 3 0 L" + std::to_string(k));
    return d;
}

// A shield 1 cm over the ground around n − 1 inner wires; `kind` 1 a tube,
// 2 a braid, 3 its transfer impedance from shield.ztr.
TextList ShieldedCable(int n, int kind) {
    TextList d{"Geometridata", "1 1 1e9 0 Ground", "0 0 1 " + std::to_string(n - 1)};
    const std::string common = "0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 ";
    if (kind == 1)
        d.push_back(common + "1 Tube");
    else if (kind == 2)
        d.push_back(common + "2 0.0001 30 16 8 Braid");
    else {
        d.push_back(common + "3 Ztr");
        d.push_back("shield.ztr");
    }
    for (int k = 0; k < n - 1; ++k) {
        const double a = 6.283185307179586 * k / (n - 1);
        d.push_back(Num(0.002 * std::cos(a)) + " " + Num(0.01 + 0.002 * std::sin(a)) +
                    " 0.0003 0 2.2 1 5.8e7 W" + std::to_string(k + 1));
    }
    return d;
}

// Two round wires 2 cm apart, 5 cm over the ground.
TextList WirePair() {
    return {"Geometridata", "1 1 1e9 0 Ground", "0 0 0 2", "0 0.05 0.0005 0 1 1 5.8e7 W1",
            "0.02 0.05 0.0005 0 1 1 5.8e7 W2"};
}

// A plane wave of 1 V/m switched on at 10 ns, from 30° off the vertical.
kenhet PlaneWave(const std::string& name) {
    kenhet k;
    k.Name = name;
    k.CouplingType = 0;
    k.WaveformType = 8;
    k.WaveParams = {1, 1e-8, 0, 0, 0, 0};
    k.Theta = 30;
    k.Phi = 60;
    k.Gamma = 20;
    return k;
}

// `lit`: with the lit cables (frequency runs only).
Project LargeSystem(int zones, bool lit) {
    Project p;
    for (int z = 0; z < zones; ++z) {
        zon zone;
        zone.Name = "Z" + std::to_string(z);
        zone.ParentZone = z == 0 ? -1 : 0;
        if (z > 0)
            p.ZoneList[0].ChildZones.push_back(z);
        for (int u = 0; u < kUnitsPerZone; ++u) {
            eport port;
            port.Name = "P";
            port.FilterFile = "Not defined";
            port.Circuit = PortCircuit(u == 0);
            // Conductor j of every cable at the port on terminal j.
            const int layers = 2 * kCablesPerZone / kUnitsPerZone +
                               (lit && (u == kPairUnit || u == kPairUnit + 1) ? 1 : 0);
            port.OuterConnections.resize(kTerminals, kTerminals + 1, layers);
            for (int layer = 1; layer <= layers; ++layer)
                for (int j = 1; j <= kTerminals; ++j)
                    port.OuterConnections(j, j, layer) = 1;
            fenhet unit;
            unit.Name = "U" + std::to_string(u);
            unit.Ports.push_back(port);
            zone.FunctionUnits.push_back(unit);
        }
        bool shieldLit = false;
        for (int c = 0; c < kCablesPerZone; ++c) {
            const int index = z * kCablesPerZone + c;
            const int n = 3 + index % 8;
            senhet cable;
            cable.Name = "K" + std::to_string(c);
            cable.WireCount = n + 1;
            cable.Length = 1 + 0.5 * (index % 7);
            cable.Owner1 = c % kUnitsPerZone;
            cable.Port1 = 1;
            cable.Owner2 = (c + 1) % kUnitsPerZone;
            cable.Port2 = 1;
            if (index % 3 == 2) {
                cable.CableData = ShieldedCable(n, 1 + (index / 3) % 3);
                if (lit && !shieldLit)
                    cable.CouplingUnits.push_back(PlaneWave("E" + std::to_string(c)));
                shieldLit = shieldLit || lit;
            } else {
                cable.CableData = MatrixCable(n);
            }
            zone.Cables.push_back(cable);
        }
        if (lit) {
            senhet pair;
            pair.Name = "F";
            pair.WireCount = 3;
            pair.Length = 3;
            pair.Owner1 = kPairUnit;
            pair.Port1 = 1;
            pair.Owner2 = kPairUnit + 1;
            pair.Port2 = 1;
            pair.CableData = WirePair();
            pair.CouplingUnits.push_back(PlaneWave("EF"));
            zone.Cables.push_back(pair);
        }
        p.ZoneList.push_back(zone);
    }
    return p;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Writes the network file of the system and runs the module on it for
// `analysis` / `data`. With `fewerSteps`, a time run's data with fewer steps:
// its run too, for the allocations per step.
void Run(benchmark::State& state, const std::string& analysis, const std::string& data, bool lit,
         const std::string& fewerSteps = {}) {
    const int zones = int(state.range(0));
    matrix::SetWorkerThreads(int(state.range(2)));
    const fs::path dir = fs::temp_directory_path() /
                         ("bench-yrlapro-large-" + analysis + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string table = "* 10 mOhm/m + jw 1 nH/m\r\n";
    for (double f : {1e3, 1e5, 1e7, 1e9, 1e10})
        table += Num(f) + " 0.01 " + Num(6.283185307179586 * f * 1e-9) + "\r\n";
    const fs::path in = dir / "stsp.pkt", out = dir / "result.mat";
    if (!base::WriteFileAtomic(dir / "shield.ztr", table).empty()) {
        state.SkipWithError("cannot write the transfer-impedance file");
        return;
    }
    Project p = LargeSystem(zones, lit);
    analysis::NetworkWriter w(p);
    analysis::NetworkRun run;
    run.AnalysisLine = analysis;
    run.AnalysisData = data;
    run.MultiPointMode = true;
    for (int z = 0; z < zones; ++z)
        for (int u = 0; u < kUnitsPerZone; ++u) {
            analysis::ComputationPoint pt;
            pt.Zone = z;
            pt.Unit = u;
            pt.Port = 0;
            pt.Label = pt.Name = "Z" + std::to_string(z) + "U" + std::to_string(u);
            run.Points.push_back(pt);
        }
    const fs::path fewerIn = dir / "fewer.pkt";
    auto written = [&](const fs::path& file) {
        if (w.WriteNetworkFile(file, run))
            return true;
        std::string memo;
        for (const std::string& m : w.Numbers.ErrorMemo)
            memo += m + "; ";
        state.SkipWithError(("the network file was not written: " + memo).c_str());
        return false;
    };
    if (!written(in))
        return;
    if (!fewerSteps.empty()) {
        run.AnalysisData = fewerSteps;
        if (!written(fewerIn))
            return;
    }
    long allocations = 0;
    for (auto _ : state) {
        try {
            allocations = bench::CountedRun(in, out);
        } catch (const std::exception& e) {
            yrlapro::TerminateModule_yrlapro();
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["peak_MB"] = PeakMegabytes();
    if (!fewerSteps.empty()) {
        try {
            const long fewer = bench::CountedRun(fewerIn, dir / "fewer.mat");
            state.counters["allocs_per_step"] =
                double(allocations - fewer) /
                double(state.range(1) - ((state.range(1) - 1) / 2 + 1));
        } catch (const std::exception& e) {
            yrlapro::TerminateModule_yrlapro();
            state.SkipWithError(e.what());
        }
    }
    matrix::SetWorkerThreads(0);
    if (!std::getenv("BENCH_KEEP_FILES"))
        fs::remove_all(dir);
}

void BM_FrequencyRun(benchmark::State& state) {
    Run(state, "flog", "10000 1e9 " + std::to_string(state.range(1)), true);
}
void BM_TimeRun(benchmark::State& state) {
    // The shorter run keeps the time step, so the cables' delays stay the same.
    const int64_t points = state.range(1), fewer = (points - 1) / 2 + 1;
    Run(state, "tid", "1e-06 " + std::to_string(points), false,
        Num(1e-6 * double(fewer - 1) / double(points - 1)) + " " + std::to_string(fewer));
}

BENCHMARK(BM_FrequencyRun)
    ->ArgNames({"zones", "f", "threads"})
    ->Args({2, 20, 1})
    ->Args({2, 20, 2})
    ->Args({50, 100, 1})
    ->Args({50, 100, 2})
    ->Args({50, 100, 8})
    ->Args({50, 1000, 1})
    ->Args({50, 1000, 2})
    ->Args({50, 1000, 8})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_TimeRun)
    ->ArgNames({"zones", "steps", "threads"})
    ->Args({2, 101, 1})
    ->Args({50, 10001, 1})
    ->Args({50, 10001, 2})
    ->Args({50, 10001, 8})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
