// The main window, with every form the program makes at start-up, opening a
// project through File > Open and then choosing File > New, over and over:
// what each cycle leaves behind. Reported per cycle after a few warm-up
// cycles (first-use caches): the heap still allocated (heap_B_per_cycle,
// mallinfo2) and the resident size after malloc_trim (rss_kB_per_cycle;
// untrimmed_rss_kB_per_cycle without the trim). The project is the shipped
// matched line, or the project file BENCH_PROJECT names: the hundred-zone
// project of the shared folder for the figures of a large system.
//
// The allocator's per-thread cache keeps up to seven freed blocks of each
// size, which mallinfo2 counts as in use: with it, the figures wander by some
// hundred bytes a cycle over 100 cycles (a third of that over 300) with
// nothing kept at all. The program therefore runs itself again without that
// cache unless GLIBC_TUNABLES already says how it is to be (heaptrack runs).
// The hundred-zone project on 2 cores of a shared machine: with the cache
// 272-331 B a cycle over 100 cycles, 135 B over 300; without it 1.3-1.8 B
// over 100, -0.2 to -9.4 B over 300, resident 0.05-0.08 kB a cycle.
#include "bench/support/ProgramForms.h"
#include "platform/forms/Program.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"
#include "shell/MainForm.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QDockWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// Before main: the C library hands every constructor the program's arguments.
__attribute__((constructor)) void WithoutThreadCache(int, char** argv, char**) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::string(tunables).find("tcache_count") != std::string::npos)
        return;
    const std::string set = std::string(tunables && *tunables ? tunables : "") +
                            (tunables && *tunables ? ":" : "") + "glibc.malloc.tcache_count=0";
    setenv("GLIBC_TUNABLES", set.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Not started again: the figures keep the cache's noise.
}

std::string ProjectFile() {
    if (const char* chosen = std::getenv("BENCH_PROJECT"); chosen && *chosen)
        return chosen;
    return YRLA_SOURCE_DIR "/data/Projects/Matched line.pro";
}

double ResidentKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return 0;
}

struct Footprint {
    double heapBytes, residentKB, untrimmedKB;
    static Footprint Now() {
        QApplication::processEvents();
        const double untrimmed = ResidentKB();
        malloc_trim(0);
        return {double(mallinfo2().uordblks), ResidentKB(), untrimmed};
    }
};

// The program's forms made once, in start-up order, on a temporary root;
// the main window and its tool windows shown on a new project.
TMainForm* Program() {
    static QTemporaryDir root;
    if (MainForm)
        return MainForm;
    sys::WorkingFolders::UseRoot(root.path().toStdString());
    bench::AddProgramForms();
    FirstActivationPending = false;
    for (const StartUpForm& f : StartUpForms())
        f.Create();
    StartingUp = false;
    MainForm->PathProject = root.path().toStdString() + "/";
    MainForm->resize(1280, 1000);
    MainForm->show();
    // Every tool window shown: each rebuilds from the project it shows.
    for (QDockWidget* d : MainForm->findChildren<QDockWidget*>())
        d->show();
    MainForm->Nyttprojekt1Click();
    return MainForm;
}

void OpenNewCycles(benchmark::State& state) {
    const int cycles = static_cast<int>(state.range(0));
    const std::string project = ProjectFile();
    if (!std::ifstream(project)) {
        state.SkipWithError(("no project " + project).c_str());
        return;
    }
    TMainForm* w = Program();
    Footprint before{}, after{};
    for (auto _ : state) {
        // Each command as the menu gives it: the file menu filled, then its item.
        const auto choose = [&](const char* item) {
            w->Arkiv1Click();
            w->Action(item)->trigger();
            QApplication::processEvents();
        };
        const auto cycle = [&] {
            // A script of its own each cycle: one keeps a log of all it answered.
            forms::Script script;
            const forms::ScopedScript answering(script);
            script.ExpectOpenFile().Answer(QString::fromStdString(project));
            choose("ppnaprojekt1");
            choose("Nyttprojekt1");
        };
        for (int i = 0; i < 3; ++i)
            cycle();
        before = Footprint::Now();
        for (int i = 0; i < cycles; ++i)
            cycle();
        after = Footprint::Now();
    }
    state.counters["heap_B_per_cycle"] = (after.heapBytes - before.heapBytes) / cycles;
    state.counters["rss_kB_per_cycle"] = (after.residentKB - before.residentKB) / cycles;
    // What the process shows without the trim: freed pages the allocator kept.
    state.counters["untrimmed_rss_kB_per_cycle"] =
        (after.untrimmedKB - before.untrimmedKB) / cycles;
}

} // namespace

BENCHMARK(OpenNewCycles)
    ->ArgName("cycles")
    ->Arg(5)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
