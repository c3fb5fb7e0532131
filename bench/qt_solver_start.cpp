// "Start simulation" pressed in the main window on the wire-grid plate of
// M x M cells (bench/support/WirePlate.h: 2079 unknowns at 20 cells, 20096 at
// 63, 49400 at 99): the longest time the window went without answering from
// the click to the summary (window_held_s), as a timer of the window that
// ticks every millisecond sees it, and the time to the summary (start_s).
// That is the checks on their own thread, the project's save, the run's
// input taken from the project and the set-up up to the summary; the summary
// is answered "Cancel" at once (there is no screen here), which ends the
// start.
//
// On the development machine (shared, 15 cores at load 35-45, on 4 of them),
// before and after the abort came to the checks and the set-up: 63 cells
// held the window 0.81 s before, 0.13-0.21 s after; 99 cells 0.44 s before,
// 0.19-0.36 s after, of which the project's save (on the window's thread, its
// questions are the window's) 0.12-0.14 s.
#include "bench/support/WirePlate.h"
#include "platform/forms/Controls.h"
#include "solver/shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

void StartToSummary(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_qt_solver_start_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    quill::SolverSettings settings;
    settings.Showsummary = true;
    settings.Showtime = false;
    settings.WireGridRowCount = 2 * cells * (cells + 1) + 1;
    TMain w(settings);
    bench::PutPlate(w.Session.project.grids, cells);
    w.Session.project.options.startfreq = w.Session.project.options.stopfreq = "200";
    w.Session.ProjectFile = (dir / "plate.wip").string();
    w.LoadControls();
    w.ShowPage(8);
    w.show();
    QApplication::processEvents();
    double held = 0, start = 0;
    for (auto _ : state) {
        QElapsedTimer clock, since;
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.nsecsElapsed());
            since.restart();
        });
        tick.start(1);
        clock.start();
        since.start();
        forms::Click(*w.startsimulation);
        longest = std::max(longest, since.nsecsElapsed());
        start = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        held = std::max(held, static_cast<double>(longest) * 1e-9);
    }
    state.counters["unknowns"] = bench::PlateUnknowns(cells);
    state.counters["window_held_s"] = held;
    state.counters["start_s"] = start;
    w.close();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(StartToSummary)
    ->Arg(20)
    ->Arg(63)
    ->Arg(99)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(2);
