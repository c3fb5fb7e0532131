// What follows a system computation until its windows are painted: the stamp
// and node names written into the result file, the conversions into the time,
// frequency and table column files, the plot windows and tables filled from
// them and the shown windows painted. The project's runs are computed once,
// before the timing, with every point chosen ("Check all"):
// TimeRun/<points>: a time run; each presentation goes into new windows, as
// after the first run of a session.
// FrequencyRunAgain/<points>: a frequency run of points / 2 + 1 frequencies
// ("Computation in frequency domain + IFFT"), presented again into the
// windows it filled before, their old curves deleted.
// The project is the shipped matched line (two points), or the project file
// that BENCH_PROJECT names, e.g. the hundred-zone project of the shared
// folder with TimeRun/2001 and FrequencyRunAgain/200, 1,200 curves a window.
// TimeRunSession/<points>/<delete>: time runs presented one after another
// into the same windows, as in one session of the main window, old curves
// deleted (1) or kept (0); BENCH_RUNS presentations (default 20). The steps
// let the window answer as the main window's progress does, and a timer
// measures the longest stretch in which it did not (longest_stretch_ms).
// Counters: first_s and last_s, the first and the last presentation;
// growth_MB_per_run, the resident memory added by each after the first, and
// heap_MB_per_run, the allocator's blocks in use added by each (live data;
// the rest of the growth is freed memory the allocator keeps resident);
// kept_after_close_MB, what stays of it once the windows are closed.
// FrequencyRun/<points>: a frequency run presented into new windows, its
// steps answering as in TimeRunSession (longest_stretch_ms); the points from
// BENCH_FREQUENCY_POINTS where set (14000000: 7,000,001 frequencies).
// With BENCH_KEEP_FILES set, the runs' folders (result and column files) stay.
//
// The hundred-zone project on a shared 15-core machine (load 30-39, other
// builds running), real / CPU time of one presentation. Before: the time run
// 92.5 / 89.5 s, the frequency run again 11.1 / 11.0 s, 93 % of it in the
// field reader: each curve's field was looked for from the start of its line,
// which made every line quadratic in its 1,200 to 2,400 fields. With each
// line cut once: the time run 1.33-2.39 / 1.26-2.19 s (the data files 0.4 s,
// filling the windows 0.7 s, painting them 0.25 s), the frequency run again
// 0.16-0.36 / 0.14-0.31 s. The column files are the same to the byte.
//
// Side by side with the tree before the conversions and the column reading
// ran beside the window (4 of 15 cores, load 20-45, other builds running),
// before / after. The thousand-zone project (12,000 curves a window), old
// curves deleted, 3 presentations: first 66.7 / 16.8-21.9 s, last 43.4 /
// 16.2-27.5 s, longest stretch 23.9 / 1.40-1.83 s, 32 / 30-32 MB a run, kept
// after closing 904 / 0 MB. The hundred-zone project, 20 presentations,
// curves kept: 2.09 -> 6.22 / 1.80 -> 4.16 s, 83 / 46 MB a run (the new
// curves' own values), kept after closing 1710 / 7 MB, longest stretch 1.55
// / 1.33 s; curves deleted: 1.83 -> 1.36 / 1.25 -> 1.30 s, 1.2 / 0 MB a run,
// kept 154 / 0-44 MB. TimeRun/2001 1.63 / 1.19 s, FrequencyRunAgain/200
// 0.33 / 0.25 s. FrequencyRun/14000000 on the shipped project (two other
// cores): 120 / 112 s, longest stretch 61.7 / 3.7 s.
//
// Side by side with the tree before the conversions' column files were
// written as working files (renamed in place, not flushed to disk) and
// formatted in blocks on the worker threads, old curves deleted, before and
// after taking turns on the same 4 of 15 cores (another copy on 4 others,
// load 15-35), before / after. The thousand-zone project, 3 presentations:
// first 12.7-18.3 / 13.1-15.2 s, last 12.0-28.6 / 11.9-17.9 s, longest
// stretch 0.90-2.19 / 1.20-2.01 s, 32-36 / 29-34 MB a run, kept after
// closing -73 to -61 / -73 MB: within the noise of the shared machine; the
// flush was 0.2-0.4 s of a 400 MB write here. The hundred-zone project, 20
// presentations: first 0.95-2.29 / 1.16-1.25 s, last 1.50-1.57 / 1.09-1.10 s,
// -0.6 / -0.6 to -0.4 MB a run, kept after closing 45 / 45 MB, longest stretch
// 303-925 / 165-224 ms.
//
// Side by side with the tree before the time curves' x were all made before
// their y and the free end of the presenting thread's heap was given back,
// old curves deleted, before and after taking turns on the same 2 of 15 cores
// (other builds on the rest, load 10-20), before / after. The thousand-zone
// project, 3 presentations: 30.0-33.7 / 0.05-0.06 MB a run, the blocks in use
// 0.01 / 0.00 MB a run (the growth was freed memory kept resident, none of it
// live), kept after closing -87 to -26 / -87 MB; first 12.1-12.3 / 10.1-11.4
// s, last 10.5-11.8 / 10.6-11.8 s. The hundred-zone project, 20
// presentations: -0.6 / 0.02 MB a run; curves kept 46.2 / 44.3 MB a run (the
// blocks in use 44.3 / 44.3, the new curves' own values). TimeRun/2001 CPU
// time 355-457 / 328-369 ms.
//
// Side by side with the tree before the presentation made its curves from the
// conversions' tables in memory (each value rounded as its column file writes
// it; the files still written, the same to the byte, beside the curves) and
// computed the spectra beside the time curves, before and after taking turns
// on the same 2 of 15 cores (taskset -c 12,13; the machine shared with other
// builds and tests, load 4), before / after. The thousand-zone project, old
// curves deleted, 3 presentations, three turns: first 13.84, 12.58, 10.81 /
// 5.40, 6.09, 5.26 s, last 9.71, 11.67, 10.18 / 5.03, 5.21, 5.34 s, longest
// stretch 0.83-1.15 / 0.92-1.29 s, 30-32 / 5-29 MB a run, kept after closing
// -87 to -75 / +11 to +64 MB (the conversion, the writing and the reading now
// run on threads side by side, each allocating in an arena of its own). The
// hundred-zone project: TimeRun/2001 1.07-1.18 / 0.56-0.62 s,
// FrequencyRunAgain/200 0.17-0.20 / 0.13-0.16 s. One thousand-zone
// presentation profiled before: 14.2 s of CPU in 10.9 s, 29 % parsing the
// column text back, 18 % the kernel's page faults (the text, its lines, the
// curves), 16 % formatting, 12 % painting; after: 7.5 s of CPU in 5.4 s,
// painting a third, page faults a quarter, formatting an eighth. The window's
// thread alone spends 2.8-3.0 s of CPU a presentation, before and after,
// most of it painting the 12,000 curves of each window.
//
// Side by side with the tree before the threads of the presentation gave back
// the free ends of their heaps (each as it ends, and the old curves deleted
// with the trim threshold lowered, their heaps being the reading threads')
// and a minimised window kept no picture of its curves, before and after
// taking turns on the same 2 of 15 cores (taskset -c 12,13, other builds and
// tests on the rest), before / after. The thousand-zone project, old curves
// deleted, 3 presentations, three turns: 6.0, 32.6, 35.8 / 0.02, -0.04,
// 0.02 MB a run, the blocks in use 1.10 / 0.004 MB a run, kept after closing
// -85, -29, -22 / -93, -94, -61 MB, first 4.06, 3.33, 6.44 / 3.75, 3.12,
// 4.62 s, last 3.83, 3.29, 4.18 / 3.59, 3.38, 4.09 s, longest stretch 0.44-
// 1.84 / 0.44-0.53 s; 6 presentations: 4.0, 0.6, 0.0 / 9.3, 2.1, -0.1 MB a
// run, the blocks in use 0.44 / 0.002 MB a run, first 3.2-3.6 / 3.8-4.3 s,
// last 3.2-4.2 / 3.4-5.8 s. The blocks in use had grown once, by 2.2 MB at
// the second presentation: the list of what each minimised frequency window
// drew, which the first presentation's minimising had dropped. The resident
// growth left is now and then one presentation's heap end of a short-lived
// thread (15-63 MB in 3 of 24 presentations), given back at the next one.
#include "analysis/ComputationPoints.h"
#include "analysis/SystemRun.h"
#include "platform/chart/Chart.h"
#include "platform/forms/InputHold.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/SelectPlotMatFile.h"
#include "results/forms/VisaGraf.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path ProjectFile() {
    if (const char* chosen = std::getenv("BENCH_PROJECT"); chosen && *chosen)
        return chosen;
    return fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";
}

// The time-point dialog answered with `points` points over the suggested time.
struct Answers : analysis::RunDialogs {
    bool time = true;
    int points = 0;
    void Error(const std::string&) override {}
    bool Question(const std::string&) override { return true; }
    analysis::SamplingChoice Sampling(bool, bool, bool, int, double total, int) override {
        return {true, time, points, total};
    }
    analysis::FrequencyChoice Frequencies(int, double, double, int) override { return {}; }
    void ErrorList(const std::vector<std::string>&) override {}
    bool WarningList(const std::vector<std::string>&) override { return true; }
};

struct Kept : analysis::ResultPresentation {
    fs::path result;
    analysis::NetworkNames names;
    void Present(const fs::path& r, const analysis::NetworkNames& n) override {
        result = r;
        names = n;
    }
};

// The process's resident memory now, in MB.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The allocator's blocks in use now, in MB.
double HeapInUseMegabytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// The longest time the event loop left a 5 ms timer unanswered while it ran.
class Stretches {
public:
    Stretches() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answered(); });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Stop() {
        Answered();
        timer_.stop();
    }
    double LongestMs() const { return double(longest_); }

private:
    void Answered() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

QStringList Lines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

// One computed run and the presentation's forms, as the main window has them.
class Presented {
public:
    Presented(benchmark::State& state, bool time) {
        if (std::getenv("BENCH_KEEP_FILES")) {
            root_.setAutoRemove(false);
            std::fprintf(stderr, "Kept: %s\n", qPrintable(root_.path()));
        }
        sys::WorkingFolders::UseRoot(root_.path().toStdString());
        const fs::path project = ProjectFile();
        if (!project_.ReadProjectFile(project).ok()) {
            state.SkipWithError("the project could not be read");
            return;
        }
        Answers answers;
        answers.time = time;
        answers.points = int(state.range(0));
        analysis::YrlaproCore core;
        Kept kept;
        analysis::RunEnvironment env;
        env.WorkFolder = root_.path().toStdString();
        analysis::SystemRun run(project_, answers, core, kept, env);
        analysis::RunRequest request;
        request.MultiPoint = true;
        request.Points = analysis::AllComputationPoints(project_);
        if (!run.Run(request) || kept.result.empty()) {
            state.SkipWithError("the project's run failed");
            return;
        }
        result_ = kept.result;
        names_ = kept.names;
        settings_.reset(forms::Create<TPlotSettings>());
        settings_->DeleteCurves->setChecked(true);
        chooser_.reset(forms::Create<TSelectPlotMatFile>());
        chooser_->WorkFolder = env.WorkFolder;
        const auto file = [&](const char* name) {
            return QString::fromStdString((env.WorkFolder / name).string());
        };
        files_ = {file("VtimeData.dat"), file("ItimeData.dat"),      file("VfreqData.dat"),
                  file("IfreqData.dat"), file("VfreqTableData.dat"), file("IfreqTableData.dat")};
        curves_ = int(names_.WireNames.size());
        NewWindows();
        ok_ = true;
    }
    ~Presented() { sys::WorkingFolders::UseRoot({}); }

    bool Ok() const { return ok_; }
    int Curves() const { return curves_; }

    // The main window's new presentation: no result windows yet.
    void NewWindows() {
        plot_ = std::make_unique<TPlotResult>();
        plot_->WireNames = Lines(names_.WireNames);
        plot_->ShortWireNames = Lines(names_.ShortWireNames);
        chooser_->Plot = plot_.get();
    }

    // Each step lets the window answer, as the main window's progress does.
    void AnswerBetweenSteps() {
        plot_->Progress = [](const QString&, int, int) { forms::ProcessEventsDroppingInput(); };
    }
    void DeleteOldCurves(bool deleted) { settings_->DeleteCurves->setChecked(deleted); }

    // The plot windows closed from their frames.
    void CloseWindows() {
        for (TVisaGraf* w :
             {plot_->TransVTime, plot_->TransITime, plot_->TransVFreq, plot_->TransIFreq})
            if (w)
                w->close();
        QApplication::processEvents();
    }

    // The steps after the computation, until the shown windows are painted.
    void Present() {
        chooser_->StampResultFile(result_, project_.CurrentProjectFile, names_.VeryShortWireNames);
        plot_->PresentResult(QString::fromStdString(result_.string()), files_, *settings_);
        QApplication::processEvents();
    }

    // The curves of the shown plot windows.
    int ShownCurves() const {
        int n = 0;
        for (const TVisaGraf* w :
             {plot_->TransVTime, plot_->TransITime, plot_->TransVFreq, plot_->TransIFreq})
            n += w && w->isVisible() ? w->Chart1->SeriesCount() : 0;
        return n;
    }

private:
    QTemporaryDir root_;
    Project project_;
    fs::path result_;
    analysis::NetworkNames names_;
    std::unique_ptr<TPlotSettings> settings_;
    std::unique_ptr<TSelectPlotMatFile> chooser_;
    std::unique_ptr<TPlotResult> plot_;
    TPlotResult::Files files_;
    int curves_ = 0;
    bool ok_ = false;
};

void TimeRun(benchmark::State& state) {
    Presented p(state, true);
    if (!p.Ok())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        p.NewWindows();
        state.ResumeTiming();
        p.Present();
    }
    if (p.ShownCurves() == 0)
        state.SkipWithError("no window was filled");
    state.counters["points"] = double(p.Curves());
}
BENCHMARK(TimeRun)->Arg(2001)->Unit(benchmark::kMillisecond)->UseRealTime();

// A positive count from the environment, else `fallback`.
int CountFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

void TimeRunSession(benchmark::State& state) {
    Presented p(state, true);
    if (!p.Ok())
        return;
    p.DeleteOldCurves(state.range(1) != 0);
    p.AnswerBetweenSteps();
    Stretches stretches;
    QElapsedTimer clock;
    double first = 0, last = 0, afterFirst = 0, afterLast = 0, heapFirst = 0, heapLast = 0;
    const double before = ResidentMegabytes();
    int run = 0;
    for (auto _ : state) {
        clock.start();
        stretches.Start();
        p.Present();
        stretches.Stop();
        last = double(clock.nsecsElapsed()) * 1e-9;
        state.PauseTiming();
        if (run++ == 0) {
            first = last;
            afterFirst = ResidentMegabytes();
            heapFirst = HeapInUseMegabytes();
        }
        afterLast = ResidentMegabytes();
        heapLast = HeapInUseMegabytes();
        state.ResumeTiming();
    }
    if (p.ShownCurves() == 0)
        state.SkipWithError("no window was filled");
    p.CloseWindows();
    state.counters["points"] = double(p.Curves());
    state.counters["first_s"] = first;
    state.counters["last_s"] = last;
    state.counters["longest_stretch_ms"] = stretches.LongestMs();
    state.counters["growth_MB_per_run"] = run > 1 ? (afterLast - afterFirst) / (run - 1) : 0;
    state.counters["heap_MB_per_run"] = run > 1 ? (heapLast - heapFirst) / (run - 1) : 0;
    state.counters["kept_after_close_MB"] = ResidentMegabytes() - before;
}
BENCHMARK(TimeRunSession)
    ->Args({2001, 1})
    ->Args({2001, 0})
    ->Iterations(CountFromEnvironment("BENCH_RUNS", 20))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FrequencyRun(benchmark::State& state) {
    Presented p(state, false);
    if (!p.Ok())
        return;
    Stretches stretches;
    for (auto _ : state) {
        state.PauseTiming();
        p.NewWindows();
        p.AnswerBetweenSteps();
        state.ResumeTiming();
        stretches.Start();
        p.Present();
        stretches.Stop();
    }
    if (p.ShownCurves() == 0)
        state.SkipWithError("no window was filled");
    state.counters["points"] = double(p.Curves());
    state.counters["longest_stretch_ms"] = stretches.LongestMs();
}
BENCHMARK(FrequencyRun)
    ->Arg(CountFromEnvironment("BENCH_FREQUENCY_POINTS", 200))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FrequencyRunAgain(benchmark::State& state) {
    Presented p(state, false);
    if (!p.Ok())
        return;
    p.Present();
    for (auto _ : state)
        p.Present();
    if (p.ShownCurves() == 0)
        state.SkipWithError("no window was filled");
    state.counters["points"] = double(p.Curves());
}
BENCHMARK(FrequencyRunAgain)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
