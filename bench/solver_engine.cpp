// Matrix fill and solution of the wire engine at one frequency: a straight
// wire and a square wire grid with junctions, 500 to 4000 unknowns, and a
// 1 m wire-grid plate whose every unknown is a junction (3959 unknowns at
// 36 x 36 cells), on 1, 2 and 8 threads (the plate on 4 too). Fill and solve seconds are reported
// apart (counters fill_s, solve_s), with the unknowns, threads and the
// refinement steps of the single-precision factors (steps; mixed = 0 when the
// double LU solved, pivoted = 1 when the unpivoted factors did not refine). Side by side: the plate's matrix through the double LU
// alone (PlateDoubleLU, the solve before the single-precision factors) and
// through LDL^T in double (PlateDoubleLDLT, the other way to half the work),
// and LAPACK's zgetrf on a random matrix of the plate's size.
//
// PlateRun: the whole run of a fed plate of M x M cells, one basis function
// a wire ((M + 1)(5M - 1) unknowns: 9855 at 44 cells), through the driver as
// the window starts it, with the far field of 1891 directions and a near
// field of 10000 points; wall time and the CPU time of the whole process.
// On a shared 15-core machine (load 30-49), before and after the long steps
// went to a thread of their own with their abort points, runs alternated:
// 20 cells 3.06-3.62 s before, 2.90-3.68 s after; 44 cells 28.6 and 30.2 s
// (84.7 and 78.4 s CPU) before, 29.1 and 24.7 s (81.2 and 77.1 s CPU) after.
#include "solver/engine/EngineState.h"
#include "solver/engine/Fill.h"
#include "solver/engine/Simulation.h"
#include "solver/engine/Solve.h"
#include "solver/engine/Steps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>
#include <unistd.h>

extern "C" void openblas_set_num_threads(int);

namespace {

constexpr double Frequency = 299.792458e6; // lambda = 1 m

std::vector<engine::WireRow> StraightWire(int unknowns) {
    // About 0.02 lambda per segment.
    return {{0, 0, 0, 0, 0, 0.02 * (unknowns + 1), 1e-3, unknowns}};
}

// M x M cells of 0.05 lambda in the plane z = 0.5, three basis functions per
// edge; M chosen so that wires plus junctions come nearest `unknowns`.
std::vector<engine::WireRow> SquareGrid(int unknowns) {
    const int n = 3;
    auto count = [&](int m) {
        const int wires = 2 * m * (m + 1);
        return wires * n + 2 * wires - (m + 1) * (m + 1);
    };
    int m = 1;
    while (std::abs(count(m + 1) - unknowns) < std::abs(count(m) - unknowns))
        ++m;
    const double d = 0.05, z = 0.5;
    std::vector<engine::WireRow> wires;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j < m; ++j) {
            wires.push_back({j * d, i * d, z, (j + 1) * d, i * d, z, 1e-3, n});
            wires.push_back({i * d, j * d, z, i * d, (j + 1) * d, z, 1e-3, n});
        }
    return wires;
}

enum class Solver { Engine, DoubleLU, DoubleLDLT };

// The double LU as the solver did it before (LAPACK's zgetrf and zgetrs),
// or the other way to half the arithmetic: LDL^T of the symmetric matrix in
// double (zsytrf and zsytrs).
void SolveDouble(Solver solver, int threads) {
    engine::EngineState& s = engine::Engine();
    const lapack_int n = static_cast<lapack_int>(s.ZMatrix.rows());
    openblas_set_num_threads(std::clamp(n / 256, 1, threads));
    s.PivotVector.assign(n, 0);
    s.CurrentVector = s.ExcitationVector;
    engine::Complex* z = s.ZMatrix.data();
    if (solver == Solver::DoubleLU) {
        LAPACKE_zgetrf(LAPACK_COL_MAJOR, n, n, z, n, s.PivotVector.data());
        LAPACKE_zgetrs(LAPACK_COL_MAJOR, 'N', n, 1, z, n, s.PivotVector.data(),
                       s.CurrentVector.data(), n);
    } else {
        LAPACKE_zsytrf(LAPACK_COL_MAJOR, 'L', n, z, n, s.PivotVector.data());
        LAPACKE_zsytrs(LAPACK_COL_MAJOR, 'L', n, 1, z, n, s.PivotVector.data(),
                       s.CurrentVector.data(), n);
    }
}

void Run(benchmark::State& state, const std::vector<engine::WireRow>& wires,
         Solver solver = Solver::Engine) {
    const int threads = static_cast<int>(state.range(1));
    engine::EngineState& s = engine::Engine();
    engine::ClearLists();
    s.UseFreeSpace = 1;
    s.FillThreads = threads;
    engine::SetSolverThreads(threads);
    engine::BuildWires(wires);
    const int n = engine::PrepareRun(false, false);
    double fill = 0, solve = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        engine::SetMedium(Frequency);
        engine::FillMatrix();
        const auto t1 = Clock::now();
        s.ExcitationVector.setZero();
        s.ExcitationVector[n / 3] = 1.0;
        if (solver == Solver::Engine)
            engine::SolveLU();
        else
            SolveDouble(solver, threads);
        const auto t2 = Clock::now();
        const double f = std::chrono::duration<double>(t1 - t0).count();
        const double l = std::chrono::duration<double>(t2 - t1).count();
        fill += f;
        solve += l;
        state.SetIterationTime(f + l);
        benchmark::DoNotOptimize(s.CurrentVector.data());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["unknowns"] = n;
    state.counters["threads"] = threads;
    state.counters["fill_s"] = fill / runs;
    state.counters["solve_s"] = solve / runs;
    state.counters["mixed"] = solver == Solver::Engine && s.Mixed.Active;
    state.counters["steps"] = s.Mixed.Steps;
    state.counters["pivoted"] = s.Mixed.Pivoted;
    engine::ClearLists();
    s.FillThreads = 0;
    engine::SetSolverThreads(0);
}

void StraightWireFillSolve(benchmark::State& state) {
    Run(state, StraightWire(static_cast<int>(state.range(0))));
}

void SquareGridFillSolve(benchmark::State& state) {
    Run(state, SquareGrid(static_cast<int>(state.range(0))));
}

// A 1 m square plate of M x M cells, one segment per edge: every unknown is
// a junction, (M + 1)(3M - 1) of them.
std::vector<engine::WireRow> Plate(int cells) {
    const double d = 1.0 / cells, z = 0.5;
    std::vector<engine::WireRow> wires;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j) {
            wires.push_back({j * d, i * d, z, (j + 1) * d, i * d, z, 1e-3, 0});
            wires.push_back({i * d, j * d, z, i * d, (j + 1) * d, z, 1e-3, 0});
        }
    return wires;
}

void PlateFillSolve(benchmark::State& state) {
    Run(state, Plate(static_cast<int>(state.range(0))));
}

void PlateDoubleLU(benchmark::State& state) {
    Run(state, Plate(static_cast<int>(state.range(0))), Solver::DoubleLU);
}

void PlateDoubleLDLT(benchmark::State& state) {
    Run(state, Plate(static_cast<int>(state.range(0))), Solver::DoubleLDLT);
}

// The factorisation alone, on a diagonally dominant matrix of the plate's
// size; not symmetric, so the solver takes the double LU.
void ZgetrfAlone(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const int n = (cells + 1) * (3 * cells - 1);
    const int threads = static_cast<int>(state.range(1));
    engine::SetSolverThreads(threads);
    engine::EngineState& s = engine::Engine();
    engine::CMatrix a = engine::CMatrix::Random(n, n);
    a.diagonal().array() += engine::Complex(n, 0);
    for (auto _ : state) {
        s.ZMatrix = a;
        s.ExcitationVector.setZero(n);
        s.ExcitationVector[0] = 1.0;
        const auto t0 = std::chrono::steady_clock::now();
        engine::SolveLU();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["unknowns"] = n;
    state.counters["threads"] = threads;
    engine::SetSolverThreads(0);
}

void PlateRun(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("bench_plate_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SimulationInput in;
    const double d = 1.0 / cells;
    const auto cell = [](double v) { return std::to_string(v); };
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const int id = static_cast<int>(in.WireGrid.size()) + 1;
            in.WireGrid.push_back({std::to_string(id), cell(j * d), cell(i * d), "0.5",
                                   cell((j + 1) * d), cell(i * d), "0.5", "0.001", "1"});
            in.WireGrid.push_back({std::to_string(id + 1), cell(i * d), cell(j * d), "0.5",
                                   cell(i * d), cell((j + 1) * d), "0.5", "0.001", "1"});
        }
    in.VoltGrid = {{"1", "0.5", "1", "0", ""}};
    in.startfreq = in.stopfreq = 200;
    in.compfarfield = true;
    in.thetastart = 0;
    in.thetastop = 180;
    in.thetainc = 3;
    in.phistart = 0;
    in.phistop = 90;
    in.phiinc = 3;
    in.compnearfield = true;
    in.xstart = in.ystart = 0;
    in.xstop = in.ystop = 0.99;
    in.xstep = in.ystep = 0.01;
    in.zstart = in.zstop = 0.6;
    in.currentfile = (dir / "plate.current.dat").string();
    in.farfieldfile = (dir / "plate.farfield.dat").string();
    in.nearfieldfile = (dir / "plate.nearfield.dat").string();
    engine::SimulationObserver silent;
    for (auto _ : state) {
        const engine::RunResult r = engine::RunEngine(in, silent);
        if (r.status != engine::RunStatus::Completed) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    state.counters["unknowns"] = (cells + 1) * (5 * cells - 1);
    std::filesystem::remove_all(dir);
}

void PlateSizes(benchmark::internal::Benchmark* b) {
    for (int cells : {8, 36})
        for (int threads : {1, 2, 4, 8})
            b->Args({cells, threads});
    b->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
}

// The engine's plate also at the sizes YRLA_BENCH_PLATE_CELLS lists, on 8
// threads ("81,128": 19844 and 49407 unknowns, 6.3 and 39 GB of matrix).
void LargePlateSizes(benchmark::internal::Benchmark* b) {
    PlateSizes(b);
    if (const char* more = std::getenv("YRLA_BENCH_PLATE_CELLS")) {
        std::stringstream in(more);
        for (std::string item; std::getline(in, item, ',');)
            b->Args({std::strtol(item.c_str(), nullptr, 10), 8});
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int unknowns : {500, 1000, 2000, 4000})
        for (int threads : {1, 2, 8})
            b->Args({unknowns, threads});
    b->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
}

BENCHMARK(StraightWireFillSolve)->Apply(Sizes);
BENCHMARK(SquareGridFillSolve)->Apply(Sizes);
BENCHMARK(PlateFillSolve)->Apply(LargePlateSizes);
BENCHMARK(PlateDoubleLU)->Apply(PlateSizes);
BENCHMARK(PlateDoubleLDLT)->Apply(PlateSizes);
BENCHMARK(ZgetrfAlone)->Apply(PlateSizes);
BENCHMARK(PlateRun)
    ->Arg(20)
    ->Arg(44)
    ->Unit(benchmark::kSecond)
    ->Iterations(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
