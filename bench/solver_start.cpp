// What "Start simulation" does, on a wire-grid plate of M x M cells, one
// basis function a wire ((M + 1)(5M - 1) unknowns: 2079 at 20 cells, 9855 at
// 44, 20096 at 63, 49400 at 99): the input checks of the start
// (StartChecks), the driver's set-up up to its summary (SetUpAndSummary: the
// wires, the junction search and the summary's counts; the run is cancelled
// where the summary would be confirmed), and the whole run at one frequency
// with its far field (WholeRun): the longest time the calling thread, the
// window's, went without answering (window_held_s: the longest gap between
// two calls of the observer), and the time to the summary and to the end.
// AbortAt asks for an abort at the first answer `delay` milliseconds after
// the summary was confirmed and reports how long the run took to show its end
// after it (abort_s: the abort button hidden, "Computation aborted!" next),
// and the time from there to its return (release_s: the files put in place
// and the matrix given back). ChecksAbort and SetUpAbort ask for an abort
// 100 ms into the checks and the set-up and report how long they went on.
//
// The sizes: 20, 63 and 99 cells for the checks and the set-up; the whole runs
// at 20 cells unless YRLA_BENCH_RUN_CELLS lists others ("44,63"), and
// YRLA_BENCH_ABORT_DELAYS the abort's delays in ms ("0,5000,60000"). A run
// the memory cannot hold (the matrix is 16 N^2 bytes: 6.5 GB at 63 cells,
// 39 GB at 99) is skipped with its need.
//
// On the development machine (shared, 15 cores at load 35-45, the runs on 4
// of them), before and after every step of the run went to its thread and
// the matrix was only allocated, one size at a time: WholeRun/63 held the
// window 7.03 s before, 0.039 s after (WholeRun/44: 2.33 s, 0.032 s);
// AbortAt/63 at 0, 5, 30 and 60 s: asked at 7.30, 6.80, 30.4 and 60.6 s
// before (the window held 5.8-6.9 s), then 0.008-0.14 s to the end; 0.007,
// 0.29, 0.18 and 0.057 s after, the window held at most 0.07 s; AbortAt/44:
// 0.001-0.23 s after, the window held 1.5-1.7 s before. ChecksAbort/63 and
// /99: 0.71 and 3.05 s before (no abort, they ran to their end), 0.0004 s
// after; SetUpAbort: 0.40 and 3.2 s before, 0.0003 s after. Earlier: the
// checks 3.07-4.99 s before they made a message only for a pair that
// overlaps, 0.31-0.60 s after; the set-up 0.38-0.66 s.
#include "bench/support/WirePlate.h"
#include "solver/engine/Simulation.h"
#include "solver/engine/Stop.h"
#include "solver/project/CallerRun.h"
#include "solver/project/InputChecks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

using bench::Plate;

int Unknowns(int cells) {
    return bench::PlateUnknowns(cells);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_solver_start_" + std::to_string(::getpid()));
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
    state.counters["unknowns"] = Unknowns(cells);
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

engine::SimulationInput PlateInput(int cells, bool farField) {
    const auto dir = Folder();
    quill::SolverProject plate = Plate(cells);
    if (farField) {
        // 37 x 5 directions: the far field is a step of its own, not the run.
        plate.options.compfarfield = true;
        plate.options.thetastart = "0";
        plate.options.thetastop = "180";
        plate.options.thetainc = "5";
        plate.options.phistart = "0";
        plate.options.phistop = "90";
        plate.options.phiinc = "22.5";
    }
    quill::SolverSettings settings;
    settings.Showsummary = true;
    return quill::MakeSimulationInput(plate, settings,
                                      quill::ResultNamesFor((dir / "plate.wip").string()),
                                      {dir.string(), '.', {}});
}

void SetUpAndSummary(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const engine::SimulationInput in = PlateInput(cells, false);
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

// "Abort simulation" 100 ms into the checks, as the window asks for it (the
// step's stop request), and the time until they have ended (abort_s;
// stopped = 1 when they stopped rather than ran to their end).
void ChecksAbort(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const quill::SolverProject plate = Plate(cells);
    const auto dir = Folder();
    const quill::ResultNames names = quill::ResultNamesFor((dir / "plate.wip").string());
    const quill::CheckContext context{dir.string(), '.', {}};
    double latency = 0;
    bool stopped = false;
    for (auto _ : state) {
        quill::SolverProject p = plate;
        quill::MessageList list;
        engine::StopRequest() = false;
        auto done = std::async(std::launch::async, [&] {
            try {
                quill::CheckStart(p, names, list, context);
            } catch (const engine::StepStopped&) {
                stopped = true;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Clock::time_point asked = Clock::now();
        engine::StopRequest() = true;
        done.get();
        latency = std::max(latency, Seconds(Clock::now() - asked));
        engine::StopRequest() = false;
    }
    state.counters["unknowns"] = Unknowns(cells);
    state.counters["abort_s"] = latency;
    state.counters["stopped"] = stopped;
}

// "Abort simulation" 100 ms into the set-up (the wires, the junction search),
// and the time until the run has shown its end or reached its summary.
class AbortInSetUp : public engine::SimulationObserver {
public:
    bool ConfirmSummary(const engine::RunSummary&) override {
        End();
        return false;
    }
    void KeepAlive() override {
        if (!asked && Clock::now() - start >= std::chrono::milliseconds(100)) {
            asked = Clock::now();
            engine::Engine().Simul.AbortRequested = 1;
        }
    }
    void RunEnded() override { End(); }
    Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> asked, ended;

private:
    void End() {
        if (!ended)
            ended = Clock::now();
    }
};

void SetUpAbort(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const engine::SimulationInput in = PlateInput(cells, false);
    double latency = 0;
    bool stopped = false;
    for (auto _ : state) {
        AbortInSetUp observer;
        const engine::RunResult r = engine::RunEngine(in, observer);
        if (!observer.asked || !observer.ended) {
            state.SkipWithError("the set-up ended before the abort");
            break;
        }
        latency = std::max(latency, Seconds(*observer.ended - *observer.asked));
        stopped = r.status == engine::RunStatus::Aborted;
    }
    state.counters["unknowns"] = Unknowns(cells);
    state.counters["abort_s"] = latency;
    state.counters["stopped"] = stopped;
}

// The window's side of a run: every call of the observer is the window
// answering; the longest gap between two is the longest it was held. An
// abort goes in `abortDelay` after the summary, as the abort button would.
class WindowClock : public engine::SimulationObserver {
public:
    explicit WindowClock(std::chrono::milliseconds abortDelay = std::chrono::milliseconds(-1))
        : abortDelay_(abortDelay) {}

    bool ConfirmSummary(const engine::RunSummary&) override {
        Answer();
        summary = Clock::now() - start;
        return true;
    }
    // The abort button shows from here.
    void RunStarted() override {
        Answer();
        started_ = Clock::now();
    }
    void Status(const std::string&) override { Answer(); }
    void Checkpoint() override { Answer(); }
    void KeepAlive() override { Answer(); }
    void PowerHeading() override { Answer(); }
    void PowerLine(const engine::PowerBudget&) override { Answer(); }
    // The run's end shown: busy cursor off, abort button hidden; its
    // message comes next.
    void RunEnded() override {
        Answer();
        ended = Clock::now();
    }
    void ShowMessage(const std::string&, const std::string&, engine::MessageIcon) override {
        Answer();
    }

    // The stretch after the last call, up to the run's return, counts too.
    void Ended(Clock::time_point end) { held = std::max(held, end - last_); }

    Clock::time_point start = Clock::now();
    Clock::duration held{}, summary{};
    std::optional<Clock::time_point> abortAt, ended;

private:
    void Answer() {
        const Clock::time_point now = Clock::now();
        held = std::max(held, now - last_);
        last_ = now;
        if (started_ && !abortAt && abortDelay_.count() >= 0 && now - *started_ >= abortDelay_) {
            abortAt = now;
            engine::Engine().Simul.AbortRequested = 1;
        }
    }
    Clock::time_point last_ = start;
    std::optional<Clock::time_point> started_;
    const std::chrono::milliseconds abortDelay_;
};

// The memory the system can give without swapping, in MB (MemAvailable:
// the page cache counts, unlike in the run's own summary).
long long AvailableMB() {
    std::ifstream in("/proc/meminfo");
    for (std::string key; in >> key;) {
        long long kb = 0;
        in >> kb;
        if (key == "MemAvailable:")
            return kb / 1024;
        in.ignore(256, '\n');
    }
    return engine::AvailableMemoryMB();
}

bool Fits(benchmark::State& state, int cells) {
    const double mb = 16.0 * Unknowns(cells) * Unknowns(cells) / (1 << 20);
    const long long available = AvailableMB();
    if (mb * 1.1 < static_cast<double>(available))
        return true;
    const std::string why = "the matrix needs " + std::to_string(static_cast<long long>(mb)) +
                            " MB, " + std::to_string(available) + " MB available";
    state.SkipWithError(why.c_str());
    return false;
}

void WholeRun(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    if (!Fits(state, cells))
        return;
    const engine::SimulationInput in = PlateInput(cells, true);
    double held = 0, summary = 0, total = 0;
    for (auto _ : state) {
        WindowClock window;
        const engine::RunResult r = engine::RunEngine(in, window);
        const Clock::time_point end = Clock::now();
        if (r.status != engine::RunStatus::Completed) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        window.Ended(end);
        held = std::max(held, Seconds(window.held));
        summary = Seconds(window.summary);
        total = Seconds(end - window.start);
    }
    state.counters["unknowns"] = Unknowns(cells);
    state.counters["window_held_s"] = held;
    state.counters["summary_s"] = summary;
    state.counters["run_s"] = total;
}

void AbortAt(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    if (!Fits(state, cells))
        return;
    const engine::SimulationInput in = PlateInput(cells, true);
    double latency = 0, release = 0, held = 0, at = 0;
    for (auto _ : state) {
        WindowClock window{std::chrono::milliseconds(state.range(1))};
        const engine::RunResult r = engine::RunEngine(in, window);
        const Clock::time_point end = Clock::now();
        if (!window.abortAt) {
            state.SkipWithError("the run ended before the abort");
            break;
        }
        if (r.status != engine::RunStatus::Aborted) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        window.Ended(end);
        latency = std::max(latency, Seconds(*window.ended - *window.abortAt));
        release = std::max(release, Seconds(end - *window.ended));
        held = std::max(held, Seconds(window.held));
        at = Seconds(*window.abortAt - window.start);
    }
    state.counters["unknowns"] = Unknowns(cells);
    state.counters["abort_s"] = latency;
    state.counters["release_s"] = release;
    state.counters["window_held_s"] = held;
    state.counters["abort_at_s"] = at;
}

std::vector<long> Listed(const char* variable, std::vector<long> fallback) {
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return fallback;
    std::vector<long> values;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        values.push_back(std::strtol(item.c_str(), nullptr, 10));
    return values;
}

} // namespace

int main(int argc, char** argv) {
    for (auto* b : {benchmark::RegisterBenchmark("StartChecks", StartChecks),
                    benchmark::RegisterBenchmark("SetUpAndSummary", SetUpAndSummary)})
        b->Arg(20)->Arg(63)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (auto* b : {benchmark::RegisterBenchmark("ChecksAbort", ChecksAbort),
                    benchmark::RegisterBenchmark("SetUpAbort", SetUpAbort)})
        b->Arg(63)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    const std::vector<long> cells = Listed("YRLA_BENCH_RUN_CELLS", {20});
    const std::vector<long> delays = Listed("YRLA_BENCH_ABORT_DELAYS", {0, 100});
    auto* whole = benchmark::RegisterBenchmark("WholeRun", WholeRun);
    auto* abort = benchmark::RegisterBenchmark("AbortAt", AbortAt);
    for (long c : cells) {
        whole->Arg(c);
        for (long d : delays)
            abort->Args({c, d});
    }
    for (auto* b : {whole, abort})
        b->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
