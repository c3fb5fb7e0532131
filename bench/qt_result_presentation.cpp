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
#include "analysis/ComputationPoints.h"
#include "analysis/SystemRun.h"
#include "platform/chart/Chart.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/SelectPlotMatFile.h"
#include "results/forms/VisaGraf.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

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
