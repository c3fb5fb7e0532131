/*
 * Turns typed values into the text cells of the engine's grids, runs the engine on them in process
 * and reads back the files it wrote. A test takes Input, adjusts it, passes it to Run with an
 * observer that records the callbacks, then checks the RunResult, the record and the files through
 * Text or Read. The engine's state is one object reached through Engine(), so settings made there
 * outlast a single run; SetUp therefore sets the thread count anew before each test.
 */
#pragma once
// Runs of the simulation driver for the tests: project input built from
// grid rows, a scripted observer, and the result files in a scratch folder.
#include "Support.h"

#include "solver/engine/ResultFiles.h"
#include "solver/engine/Simulation.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace enginetest {

using engine::CellTable;
using engine::RunResult;
using engine::RunStatus;

// Records the screen work; sets the abort flag at the first checkpoint
// after the status text `abortAfter`.
struct ScriptedObserver : engine::SimulationObserver {
    // The answer ConfirmSummary gives the engine; false declines the run.
    bool compute = true;
    std::string abortAfter;
    // Stays set once armed, so an observer used for a second run would request the abort there
    // too.
    bool abortArmed = false;
    int summaries = 0, started = 0, ended = 0, headings = 0, checkpoints = 0;
    engine::RunSummary summary;
    std::vector<std::string> statuses;
    std::vector<engine::PowerBudget> power;
    std::vector<std::string> messages, captions;
    std::vector<engine::MessageIcon> icons;

    bool ConfirmSummary(const engine::RunSummary& s) override {
        ++summaries;
        summary = s;
        return compute;
    }
    void RunStarted() override { ++started; }
    void Status(const std::string& text) override {
        statuses.push_back(text);
        // The whole text must match, as in "Computing at frequency 3 of 5"; an empty abortAfter
        // never arms.
        if (!abortAfter.empty() && text == abortAfter)
            abortArmed = true;
    }
    void Checkpoint() override {
        ++checkpoints;
        // Status only arms the abort; the request is made here, so work between the two calls
        // still goes ahead.
        if (abortArmed)
            engine::Engine().Simul.AbortRequested = 1;
    }
    void PowerHeading() override { ++headings; }
    void PowerLine(const engine::PowerBudget& b) override { power.push_back(b); }
    void RunEnded() override { ++ended; }
    void ShowMessage(const std::string& text, const std::string& caption,
                     engine::MessageIcon icon) override {
        messages.push_back(text);
        captions.push_back(caption);
        icons.push_back(icon);
    }
};

// A wire grid row: id, x1 y1 z1 x2 y2 z2, radius, basis functions.
inline std::vector<std::string> WireCells(int id, engine::WireRow w) {
    // 17 significant digits bring a double back unchanged from its text, so the grid's text cells
    // cost no precision.
    auto f = [](double v) { return base::FormatG(v, 17); };
    return {std::to_string(id),
            f(w.x1),
            f(w.y1),
            f(w.z1),
            f(w.x2),
            f(w.y2),
            f(w.z2),
            f(w.radius),
            std::to_string(w.basisCount)};
}

inline std::vector<std::string> SourceCells(int wire, double position, Complex value,
                                            const std::string& file = "") {
    return {std::to_string(wire), base::FormatG(position, 17), base::FormatG(value.real(), 17),
            base::FormatG(value.imag(), 17), file};
}

// A scratch folder per test, removed afterwards.
class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests running at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("yrla_simul_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                info->name());
        // A killed process skips TearDown, and its id can come round again, so old files are
        // cleared first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Engine().FillThreads = 0;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Result names in the scratch folder, one frequency, 6 digits.
    engine::SimulationInput Input(const std::vector<engine::WireRow>& wires,
                                  double frequencyMHz) const {
        engine::SimulationInput in;
        // Ids count from 1: wires[0] becomes wire 1, the number SourceCells takes.
        for (std::size_t i = 0; i < wires.size(); ++i)
            in.WireGrid.push_back(WireCells(static_cast<int>(i) + 1, wires[i]));
        in.startfreq = in.stopfreq = frequencyMHz;
        in.nofreq = 1;
        // The names are fixed, so runs within one test share their files.
        in.currentfile = Path("run.current.dat");
        in.farfieldfile = Path("run.farfield.dat");
        in.nearfieldfile = Path("run.nearfield.dat");
        in.sparfile = Path("run.sparam.dat");
        in.ProjectFolder = dir_.string();
        return in;
    }

    // The observer's counts and lists add up over runs when the caller passes it again.
    RunResult Run(const engine::SimulationInput& in, ScriptedObserver& obs, bool sweep = false,
                  bool newFiles = true, double sweepValue = 0) {
        return engine::RunEngine(in, obs, sweep, newFiles, sweepValue);
    }

    RunResult Run(const engine::SimulationInput& in) {
        ScriptedObserver obs;
        return Run(in, obs);
    }

    std::string Text(const std::string& path) const {
        std::string text, error;
        // ASSERT macros need a void function, so a failed read is recorded and the test goes on.
        EXPECT_TRUE(base::ReadFile(path, text, error)) << error;
        return text;
    }

    engine::ResultData Read(const std::string& path, engine::ResultKind kind) const {
        engine::ResultData data;
        std::string error;
        EXPECT_TRUE(engine::ReadResultFile(path, kind, data, error)) << error;
        return data;
    }

    std::filesystem::path dir_;
};

} // namespace enginetest
