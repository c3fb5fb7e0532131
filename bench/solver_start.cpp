// What "Start simulation" does before the first frequency, on a wire-grid
// plate of M x M cells, one basis function a wire ((M + 1)(5M - 1) unknowns:
// 20096 at 63 cells, 2079 at 20): the input checks of the start
// (StartChecks), and the driver's set-up up to its summary (SetUpAndSummary:
// the wires, the junction search and the summary's counts; the run is
// cancelled where the summary would be confirmed). Both run on a thread of
// their own while the window answers. On the development machine (shared,
// 63 cells, two sessions of different load): the checks 3.07-4.99 s before
// they made a message only for a pair that overlaps, 0.31-0.60 s after; the
// set-up 0.38-0.66 s.
#include "solver/engine/Simulation.h"
#include "solver/project/CallerRun.h"
#include "solver/project/InputChecks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

quill::SolverProject Plate(int cells) {
    const int wires = 2 * cells * (cells + 1);
    quill::SolverProject p{quill::InputGrids(wires + 1, 2, 1, 1)};
    const double d = 1.0 / cells;
    const auto cell = [](double v) { return std::to_string(v); };
    std::size_t r = 0;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j) {
            p.grids.WireGrid[r++] = {
                "",          cell(j * d), cell(i * d), "0.5", cell((j + 1) * d),
                cell(i * d), "0.5",       "0.001",     "1",   ""};
            p.grids.WireGrid[r++] = {
                "",    cell(i * d), cell(j * d), "0.5", cell(i * d), cell((j + 1) * d),
                "0.5", "0.001",     "1",         ""};
        }
    p.grids.VoltGrid[0] = {"1", "0.5", "1", "0", "", ""};
    p.options.startfreq = p.options.stopfreq = "200";
    return p;
}

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() / "bench_solver_start";
    std::filesystem::create_directories(dir);
    return dir;
}

void StartChecks(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const quill::SolverProject plate = Plate(cells);
    const auto dir = Folder();
    const quill::ResultNames names = quill::ResultNamesFor((dir / "plate.wip").string());
    const quill::CheckContext context{dir.string(), '.', {}};
    for (auto _ : state) {
        quill::SolverProject p = plate;
        quill::MessageList list;
        const quill::StartFindings f = quill::CheckStart(p, names, list, context);
        if (f.decision == quill::StartDecision::Refused) {
            state.SkipWithError(list.empty() ? "refused" : list.front().c_str());
            break;
        }
    }
    state.counters["unknowns"] = (cells + 1) * (5 * cells - 1);
}

// Answers the summary with "Cancel": the run ends there.
class CancelAtSummary : public engine::SimulationObserver {
public:
    bool ConfirmSummary(const engine::RunSummary& s) override {
        unknowns = s.nobas;
        return false;
    }
    int unknowns = 0;
};

void SetUpAndSummary(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const auto dir = Folder();
    const quill::SolverProject plate = Plate(cells);
    quill::SolverSettings settings;
    settings.Showsummary = true;
    const engine::SimulationInput in = quill::MakeSimulationInput(
        plate, settings, quill::ResultNamesFor((dir / "plate.wip").string()),
        {dir.string(), '.', {}});
    CancelAtSummary observer;
    for (auto _ : state) {
        const engine::RunResult r = engine::RunEngine(in, observer);
        if (r.status != engine::RunStatus::Cancelled) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    state.counters["unknowns"] = observer.unknowns;
}

} // namespace

BENCHMARK(StartChecks)->Arg(20)->Arg(63)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetUpAndSummary)->Arg(20)->Arg(63)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
