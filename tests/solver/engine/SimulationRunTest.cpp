// The run driver's edge cases through the scripted observer: set-up tables,
// frequency spacing, summary texts, the ways a run ends, and the files.
#include "SimulSupport.h"

#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

// gcc names AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define YRLA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YRLA_TEST_ASAN 1
#endif
#endif

#if defined(YRLA_TEST_ASAN)
// The memory test asks for terabytes; the sanitizer must say no, not abort.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace enginetest {
namespace {

using engine::ResultKind;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

class SimulationRun : public SimulationTest {
protected:
    // Centre-fed dipole at 300 MHz with its current saved.
    engine::SimulationInput DipoleRun() const {
        engine::SimulationInput in = Input({Dipole(0.5, 1e-3, 11)}, 300);
        in.VoltGrid = {SourceCells(1, 0.5, 1.0)};
        return in;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
};

TEST_F(SimulationRun, UnknownsOfSourcePositions) {
    engine::SimulationInput in =
        Input({Dipole(1, 1e-3, 4), Dipole(1, 1e-3, 6, 2), Dipole(1, 1e-3, 3, 4),
               Dipole(1, 1e-3, 5, 6), Dipole(1, 1e-3, 1, 8)},
              300);
    struct Case {
        int wire;
        double position;
        int unknown;
    };
    const Case cases[] = {{4, 0, 13},   {4, 0.5, 15}, {4, 0.49, 14}, {4, 1, 17},
                          {5, 0.3, 18}, {5, 1, 18},   {2, 1, 9},     {1, 0, 0}};
    for (const Case& c : cases)
        in.VoltGrid.push_back(SourceCells(c.wire, c.position, 1.0));
    const engine::RunScope scope(in, nullptr);
    engine::TSimul& simul = engine::Engine().Simul;
    EXPECT_EQ(simul.BuildWires(), 19);
    const auto& list = engine::Engine().WireList;
    EXPECT_EQ(list[1]->FirstUnknown, 4);
    EXPECT_EQ(list[2]->FirstUnknown, 10);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(simul.PortUnknown(static_cast<int>(i) + 1), cases[i].unknown) << i;
    engine::ClearLists();
}

TEST_F(SimulationRun, WireGridUnitsAndSavedWires) {
    engine::SimulationInput in;
    in.WireGrid = {{"7", "0", "0", "0", "1000", "0", "0", "1", "3"},
                   {"", "", "", "", "", "", "", "", ""},
                   {"9", "0", "0", "10", "0", "0", "1000", "1", "3"}};
    in.GridUnit = 1000;
    in.SaveAll = false;
    in.SavedWires = {2};
    const engine::RunScope scope(in, nullptr);
    engine::TSimul& simul = engine::Engine().Simul;
    EXPECT_EQ(simul.BuildWires(), 6);
    const auto& list = engine::Engine().WireList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0]->Length, 1.0);
    EXPECT_DOUBLE_EQ(list[0]->Radius, 0.001);
    EXPECT_FALSE(list[0]->SaveCurrent);
    EXPECT_TRUE(list[1]->SaveCurrent);
    engine::ClearLists();
}

TEST_F(SimulationRun, TypedLoadBesideAFileLoad) {
    WriteText(Path("z.dat"), "0 1 1\n2e6 1 1\n");
    engine::SimulationInput in = Input({Dipole(1, 1e-3, 5)}, 1);
    in.ImpGrid = {{"1", "0", "10", "1e-6", "0", ""}, {"1", "1", "0", "0", "0", "z.dat"}};
    const engine::RunScope scope(in, nullptr);
    engine::TSimul& simul = engine::Engine().Simul;
    engine::EngineState& s = engine::Engine();
    for (bool withFile : {true, false}) {
        if (!withFile)
            in.ImpGrid.pop_back();
        simul.BuildWires();
        engine::SizeRunState(engine::PrepareJunctions(false, false));
        s.LoadsFromFiles = withFile;
        std::string error;
        ASSERT_TRUE(simul.SetupImpedances(1e6, error)) << error;
        EXPECT_EQ(s.LoadR[0], 10);
        EXPECT_NEAR(s.LoadL[0], withFile ? 6.283185307 : 1e-6, 1e-9);
        EXPECT_EQ(s.LoadC[0], 0);
        if (withFile) {
            EXPECT_EQ(Complex(s.LoadR[4], s.LoadL[4]), Complex(1, 1));
        }
    }
    s.LoadsFromFiles = 0;
    engine::ClearLists();
}

TEST_F(SimulationRun, FrequencyFileInterpolation) {
    const std::string file = Path("v.dat");
    WriteText(file, "Frequency Re Im\n1e6 1 0\n2e6;3;2\n");
    struct Case {
        double f;
        bool ok;
        Complex value;
    };
    const Case cases[] = {{1.5e6, true, {2, 1}},
                          {1e6, true, {1, 0}},
                          {2e6, true, {3, 2}},
                          {0.5e6, false, {}},
                          {2.5e6, false, {}}};
    for (const Case& c : cases) {
        Complex v;
        std::string error;
        EXPECT_EQ(engine::InterpolateFrequencyFile(file, c.f, v, error), c.ok) << c.f;
        if (c.ok) {
            EXPECT_LT(std::abs(v - c.value), 1e-15) << c.f;
        } else {
            EXPECT_NE(error.find("v.dat"), std::string::npos) << error;
        }
    }
    // Outside the file's range the run stops, naming the file; a relative
    // name is taken from the project's folder.
    engine::SimulationInput in = DipoleRun();
    in.VoltGrid = {SourceCells(1, 0.5, 0, "v.dat")};
    in.startfreq = in.stopfreq = 1.5;
    EXPECT_EQ(Run(in).status, RunStatus::Completed);
    in.startfreq = in.stopfreq = 3;
    const RunResult r = Run(in);
    EXPECT_EQ(r.status, RunStatus::Failed);
    EXPECT_EQ(r.message.rfind("Error when reading voltage source file", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(file), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("3000000"), std::string::npos) << r.message;
}

TEST(SimulationTexts, MemoryElapsedAndCounts) {
    EXPECT_EQ(engine::MemoryText(1024), "16.06 MB");
    EXPECT_EQ(engine::MemoryText(100), "162 kB");
    EXPECT_EQ(engine::ElapsedText(75.5), "Computation done in 1 minutes and 15 seconds");
    EXPECT_EQ(engine::ElapsedText(3700), "Computation done in 1 hours 1 minutes");
    EXPECT_EQ(engine::ElapsedText(2.5), "Computation done in 2.5 seconds");
    struct Case {
        double start, stop, inc;
        int count;
    };
    const Case angles[] = {{0, 0.3, 0.1, 4}, {0, 90, 30, 4}, {0, 0, 10, 1},
                           {0, 90, 0, 0},    {10, 0, 5, 0},  {0, 1, 0.3, 4}};
    for (const Case& c : angles)
        EXPECT_EQ(engine::AngleCount(c.start, c.stop, c.inc), c.count) << c.stop << ' ' << c.inc;
    EXPECT_EQ(engine::AxisPointCount(0, 1, 0.5), 3);
    EXPECT_EQ(engine::AxisPointCount(0, 0, 1), 1);
    EXPECT_EQ(engine::AxisPointCount(0, 1, -1), 0);
}

TEST_F(SimulationRun, FrequencySpacing) {
    struct Case {
        const char* name;
        bool log, sweep;
        double start, stop;
        int count;
        std::vector<double> markers;
    };
    const Case cases[] = {
        {"log", true, false, 1, 100, 3, {1e6, 1e7, 1e8}},
        {"linear", false, false, 1, 100, 3, {1e6, 50.5e6, 100e6}},
        {"start = stop", false, false, 1, 1, 5, {1e6}},
        {"sweep point", false, true, 10, 20, 3, {0.25}},
    };
    for (const Case& c : cases) {
        engine::SimulationInput in = DipoleRun();
        in.logfreq = c.log;
        in.startfreq = c.start;
        in.stopfreq = c.stop;
        in.nofreq = c.count;
        in.showsum = true;
        ScriptedObserver obs;
        ASSERT_EQ(Run(in, obs, c.sweep, true, 0.25).status, RunStatus::Completed) << c.name;
        EXPECT_EQ(obs.summary.nofreq, static_cast<int>(c.markers.size())) << c.name;
        const engine::ResultData d = Read(in.currentfile, ResultKind::Current);
        ASSERT_EQ(d.blocks.size(), c.markers.size()) << c.name;
        for (std::size_t i = 0; i < c.markers.size(); ++i)
            EXPECT_NEAR(d.blocks[i].value, c.markers[i], 1e-9 * c.markers[i]) << c.name;
    }
}

TEST_F(SimulationRun, SummaryValues) {
    engine::SimulationInput in =
        Input({{0, 0, 0, 0, 0, 1, 1e-3, 5}, {0, 0, 1, 0, 1, 1, 1e-3, 5}}, 100);
    in.groundplane = true;
    in.VoltGrid = {SourceCells(1, 0.5, 1.0)};
    in.compfarfield = true;
    in.thetastart = 0;
    in.thetastop = 0.3;
    in.thetainc = 0.1;
    in.phistart = in.phistop = 0;
    in.compnearfield = true;
    in.checknearfieldpointfile = true;
    in.compspar = true;
    in.showsum = true;
    ScriptedObserver obs;
    ASSERT_EQ(Run(in, obs).status, RunStatus::Completed);
    const engine::RunSummary& s = obs.summary;
    EXPECT_EQ(s.now, 2);
    EXPECT_EQ(s.nocon, 2); // the join and the image junction
    EXPECT_EQ(s.nobas, 12);
    EXPECT_EQ(s.nocur, 2);
    EXPECT_EQ(s.nofar, 4);
    EXPECT_EQ(s.nonear, "File");
    EXPECT_EQ(s.labelgp, "PEC");
    EXPECT_EQ(s.savespar, "Yes");
    EXPECT_EQ(s.novolt, 1);
    EXPECT_EQ(s.mem, "3 kB"); // 12 * (16 * 12 + 64) / 1024
    EXPECT_FALSE(s.cavity);
    EXPECT_EQ(Read(in.farfieldfile, ResultKind::FarField).blocks[0].rows.size(), 4u);
}

TEST_F(SimulationRun, WaysOutWithoutTouchingFiles) {
    {
        engine::SimulationInput in = DipoleRun();
        in.SaveAll = false;
        in.showsum = true;
        ScriptedObserver obs;
        const RunResult r = Run(in, obs);
        EXPECT_EQ(r.status, RunStatus::NothingToCompute);
        EXPECT_EQ(r.message, "No output data is requested, computation aborted!");
        EXPECT_EQ(obs.summaries, 0);
        EXPECT_EQ(obs.messages, std::vector<std::string>{r.message});
    }
    {
        engine::SimulationInput in = DipoleRun();
        in.showsum = true;
        ScriptedObserver obs;
        obs.compute = false;
        const RunResult r = Run(in, obs);
        EXPECT_EQ(r.status, RunStatus::Cancelled);
        EXPECT_TRUE(obs.messages.empty());
        EXPECT_EQ(obs.started, 0);
    }
    EXPECT_FALSE(Exists(Path("run.current.dat")));
    EXPECT_TRUE(engine::Engine().WireList.empty());
}

TEST_F(SimulationRun, AbortInTheThirdFrequencyKeepsTwoBlocks) {
    engine::SimulationInput in = DipoleRun();
    in.startfreq = 100;
    in.stopfreq = 500;
    in.nofreq = 5;
    in.compfarfield = true;
    in.thetastop = 90;
    in.thetainc = 45;
    ScriptedObserver obs;
    obs.abortAfter = "Computing at frequency 3 of 5";
    const RunResult r = Run(in, obs);
    EXPECT_EQ(r.status, RunStatus::Aborted);
    EXPECT_EQ(r.message, "Computation aborted!");
    EXPECT_EQ(r.caption, "Computation done!");
    EXPECT_EQ(obs.ended, 1);
    const engine::ResultData current = Read(in.currentfile, ResultKind::Current);
    ASSERT_EQ(current.blocks.size(), 2u);
    EXPECT_EQ(current.blocks[1].rows.size(), 13u);
    EXPECT_EQ(Read(in.farfieldfile, ResultKind::FarField).blocks.size(), 2u);
    EXPECT_TRUE(engine::Engine().WireList.empty());
}

// "Abort" pressed while a long step of the second frequency computes (the
// window's messages are processed then, not at a checkpoint): the run ends
// aborted, the files keep the blocks written before that step and none of it.
TEST_F(SimulationRun, AbortDuringAStepKeepsTheBlocksBeforeIt) {
    // Aborts at the first keep-alive of the step-th long step of the run.
    struct AbortInStep : ScriptedObserver {
        int step = 0, steps = 0;
        bool inStep = false;
        void Checkpoint() override {
            inStep = false;
            ScriptedObserver::Checkpoint();
        }
        void KeepAlive() override {
            if (!inStep && ++steps == step)
                engine::Engine().Simul.AbortRequested = 1;
            inStep = true;
        }
    };
    engine::SimulationInput in = DipoleRun();
    in.startfreq = 200;
    in.stopfreq = 300;
    in.nofreq = 2;
    // Fields of some milliseconds, so that the abort comes before their end.
    in.compfarfield = true;
    in.thetastop = 90;
    in.thetainc = 1;
    in.phistop = 179;
    in.phiinc = 1;
    in.compnearfield = true;
    in.xstart = in.ystart = in.zstart = 0.5;
    in.xstop = in.ystop = 1;
    in.zstop = 0.5;
    in.xstep = in.ystep = in.zstep = 0.02;
    struct Case {
        const char* step;
        int index; // of the step within its frequency
        std::size_t current, farField, nearField;
    };
    // Per frequency: the fill, the solution, the currents' block, the far
    // field, the near field. The currents' block is written whole.
    const Case cases[] = {{"fill", 0, 1, 1, 1},
                          {"solution", 1, 1, 1, 1},
                          {"currents", 2, 2, 1, 1},
                          {"far field", 3, 2, 1, 1},
                          {"near field", 4, 2, 2, 1}};
    for (const Case& c : cases) {
        AbortInStep obs;
        // The run's first three steps are the set-up, the sizing and the
        // files' start, then five a frequency.
        obs.step = 3 + 5 + c.index + 1;
        const RunResult r = Run(in, obs);
        EXPECT_EQ(r.status, RunStatus::Aborted) << c.step;
        EXPECT_EQ(r.message, "Computation aborted!") << c.step;
        EXPECT_EQ(Read(in.currentfile, ResultKind::Current).blocks.size(), c.current) << c.step;
        EXPECT_EQ(Read(in.farfieldfile, ResultKind::FarField).blocks.size(), c.farField) << c.step;
        const engine::ResultData near = Read(in.nearfieldfile, ResultKind::NearField);
        ASSERT_EQ(near.blocks.size(), c.nearField) << c.step;
        EXPECT_EQ(near.blocks[0].rows.size(), 26u * 26u) << c.step;
        EXPECT_TRUE(engine::Engine().WireList.empty()) << c.step;
    }
}

// "Abort" pressed while the set-up computes (the wires, the junction
// search): the run ends aborted there, before its summary and its files.
TEST_F(SimulationRun, AbortDuringTheSetUpEndsTheRunBeforeItsSummary) {
    struct AbortAtOnce : ScriptedObserver {
        void KeepAlive() override { engine::Engine().Simul.AbortRequested = 1; }
    };
    engine::SimulationInput in = DipoleRun();
    in.showsum = true;
    AbortAtOnce obs;
    const RunResult r = Run(in, obs);
    EXPECT_EQ(r.status, RunStatus::Aborted);
    EXPECT_EQ(r.message, "Computation aborted!");
    EXPECT_EQ(obs.messages, std::vector<std::string>{"Computation aborted!"});
    EXPECT_EQ(obs.summaries, 0);
    EXPECT_EQ(obs.started, 0);
    EXPECT_EQ(obs.ended, 1);
    EXPECT_FALSE(Exists(in.currentfile));
    EXPECT_TRUE(engine::Engine().WireList.empty());
    // The next run is not taken for aborted.
    ScriptedObserver next;
    EXPECT_EQ(Run(in, next).status, RunStatus::Completed);
    EXPECT_EQ(next.summaries, 1);
}

// The names in the scratch folder that are temporary files of a write.
std::vector<std::string> Temporaries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

// A result file that could not be written to its end (here the file size
// limit stops it in the 25th of 41 blocks, as a full disk would) is not left
// under the result's name, cut or not: the run says so, and the earlier
// result was taken away when the run began.
TEST_F(SimulationRun, ResultCutShortByAFailedWriteIsNotKept) {
    engine::SimulationInput in = DipoleRun();
    in.startfreq = 100;
    in.stopfreq = 500;
    in.nofreq = 41;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const std::uintmax_t whole = std::filesystem::file_size(in.currentfile);
    ASSERT_EQ(Read(in.currentfile, ResultKind::Current).blocks.size(), 41u);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = whole * 49 / 82; // 24 and a half blocks
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ScriptedObserver obs;
    const RunResult r = Run(in, obs);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, RunStatus::Failed);
    EXPECT_NE(r.message.find("Cannot write the result file \"" + in.currentfile + "\": File too large"),
              std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find("No result file of this run was kept."), std::string::npos)
        << r.message;
    EXPECT_EQ(obs.messages, std::vector<std::string>{r.message});
    // A warning, as every other failed write.
    EXPECT_EQ(obs.icons, std::vector<engine::MessageIcon>{engine::MessageIcon::Warning});
    EXPECT_GE(std::count(obs.statuses.begin(), obs.statuses.end(),
                         "Computing at frequency 25 of 41"),
              1);
    EXPECT_FALSE(Exists(in.currentfile));
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

// A run killed in the middle leaves no result under the result's name, only
// its temporary file; the next run of the same file removes that leftover
// (once it has lain a minute) and puts its own whole file in place.
TEST_F(SimulationRun, KilledRunLeavesNoResultAndItsLeftoverGoes) {
    engine::SimulationInput in = DipoleRun();
    in.startfreq = 100;
    in.stopfreq = 500;
    in.nofreq = 5;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    struct Killer : ScriptedObserver {
        void Status(const std::string& text) override {
            if (text == "Computing at frequency 3 of 5")
                ::raise(SIGKILL);
        }
    };
    EXPECT_EXIT(
        {
            Killer killer;
            Run(in, killer);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_FALSE(Exists(in.currentfile));
    const std::vector<std::string> left = Temporaries(dir_);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("run.current.dat.tmp", 0), 0u) << left[0];
    const std::filesystem::path leftover = dir_ / left[0];
    EXPECT_NE(Text(leftover.string()).find("-1 -1 2e+08"), std::string::npos);
    std::filesystem::last_write_time(
        leftover, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));

    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    EXPECT_EQ(Read(in.currentfile, ResultKind::Current).blocks.size(), 5u);
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

// The later points of a sweep append to the file of the points before; a
// point that cannot be written leaves no file of the sweep either.
TEST_F(SimulationRun, SweepPointsAppendAndAFailedPointKeepsNothing) {
    engine::SimulationInput in = DipoleRun();
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    ScriptedObserver obs;
    ASSERT_EQ(Run(in, obs, true, true, 0.25).status, RunStatus::Completed);
    ASSERT_EQ(Run(in, obs, true, false, 0.5).status, RunStatus::Completed);
    const engine::ResultData two = Read(in.currentfile, ResultKind::Current);
    ASSERT_EQ(two.blocks.size(), 2u);
    EXPECT_EQ(two.blocks[1].value, 0.5);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = std::filesystem::file_size(in.currentfile) + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RunResult r = Run(in, obs, true, false, 0.75);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, RunStatus::Failed);
    EXPECT_FALSE(Exists(in.currentfile));
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

TEST_F(SimulationRun, FailuresEndTheRunNamingTheCause) {
    WriteText(Path("plain"), "x");
    struct Case {
        const char* name;
        std::function<void(engine::SimulationInput&)> change;
        std::string text;
        std::string caption;
    };
    const Case cases[] = {
        {"current file under a regular file",
         [&](engine::SimulationInput& in) { in.currentfile = Path("plain") + "/x.dat"; },
         Path("plain") + "/x.dat", "Error!"},
        {"far-field file on a full device",
         [](engine::SimulationInput& in) {
             in.compfarfield = true;
             in.farfieldfile = "/dev/full";
         },
         "/dev/full", "Error!"},
        {"the same wire twice",
         [](engine::SimulationInput& in) { in.WireGrid.push_back(in.WireGrid[0]); },
         "Singular matrix", "Error"},
        {"a source on no wire",
         [](engine::SimulationInput& in) { in.VoltGrid.push_back(SourceCells(4, 0, 1.0)); },
         "wire 4", "Error"},
        {"memory for a million unknowns",
         [](engine::SimulationInput& in) {
             in.WireGrid = {WireCells(1, {0, 0, 0, 0, 0, 1000, 1e-3, 1000000})};
         },
         "Not enough memory", "Error!"},
    };
    for (const Case& c : cases) {
        engine::SimulationInput in = DipoleRun();
        c.change(in);
        ScriptedObserver obs;
        const RunResult r = Run(in, obs);
        EXPECT_EQ(r.status, RunStatus::Failed) << c.name;
        EXPECT_NE(r.message.find(c.text), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(r.caption, c.caption) << c.name;
        EXPECT_EQ(obs.messages.size(), 1u) << c.name;
        EXPECT_TRUE(engine::Engine().WireList.empty()) << c.name;
    }
}

// The conjugate-gradient solution: converged it gives the LU currents and
// writes the S-parameter file's header but no block (there are no factors to
// reuse); short of its tolerance it ends the run with its message, leaving
// no block of that frequency.
TEST_F(SimulationRun, ConjugateGradientSolution) {
    engine::SimulationInput in = DipoleRun();
    in.compspar = true;
    in.FilePrecision = 17;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const engine::ResultData lu = Read(in.currentfile, engine::ResultKind::Current);
    ASSERT_EQ(Read(in.sparfile, engine::ResultKind::SParameters).blocks.size(), 1u);

    in.UseLU = false;
    in.CGTolerance = 1e-12;
    ScriptedObserver converged;
    const RunResult r = Run(in, converged);
    ASSERT_EQ(r.status, RunStatus::Completed) << r.message;
    EXPECT_TRUE(converged.messages.empty());
    const engine::ResultData cg = Read(in.currentfile, engine::ResultKind::Current);
    ASSERT_EQ(cg.blocks.size(), 1u);
    ASSERT_EQ(cg.blocks[0].rows.size(), lu.blocks[0].rows.size());
    double largest = 0, difference = 0;
    for (std::size_t k = 0; k < cg.blocks[0].rows.size(); ++k) {
        const auto& a = lu.blocks[0].rows[k];
        const auto& b = cg.blocks[0].rows[k];
        largest = std::max(largest, std::abs(Complex(a[5], a[6])));
        difference = std::max(difference, std::abs(Complex(a[5] - b[5], a[6] - b[6])));
    }
    EXPECT_GT(largest, 1e-3);
    EXPECT_LT(difference, 1e-8 * largest);
    const engine::ResultData spar = Read(in.sparfile, engine::ResultKind::SParameters);
    EXPECT_EQ(spar.ports, 1);
    EXPECT_TRUE(spar.blocks.empty());

    in.CGTolerance = 1e-300; // below what double arithmetic reaches
    ScriptedObserver unreached;
    const RunResult failed = Run(in, unreached);
    EXPECT_EQ(failed.status, RunStatus::Failed);
    EXPECT_EQ(failed.message, "Conjugate gradient solution didn't converge");
    EXPECT_EQ(failed.caption, "Error");
    ASSERT_EQ(unreached.messages.size(), 1u);
    EXPECT_EQ(unreached.messages[0], failed.message);
    EXPECT_TRUE(Read(in.currentfile, engine::ResultKind::Current).blocks.empty());
    EXPECT_TRUE(engine::Engine().WireList.empty());
}

// An exception that escapes the run (here from the observer, at three points
// of it) leaves the engine without input, observer or lists, and the next run
// writes what a run on a fresh engine writes.
TEST_F(SimulationRun, ExceptionMidRunResetsTheEngine) {
    struct Throwing : ScriptedObserver {
        std::string at;
        void Throw(const std::string& where) {
            if (where == at)
                throw std::runtime_error("observer failed at " + at);
        }
        bool ConfirmSummary(const engine::RunSummary& s) override {
            Throw("summary");
            return ScriptedObserver::ConfirmSummary(s);
        }
        void Status(const std::string& text) override {
            Throw(text);
            ScriptedObserver::Status(text);
        }
        void Checkpoint() override {
            ScriptedObserver::Checkpoint();
            Throw("checkpoint " + std::to_string(checkpoints));
        }
    };
    engine::SimulationInput in = DipoleRun();
    in.showsum = true;
    in.startfreq = 100;
    in.stopfreq = 300;
    in.nofreq = 3;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const std::string fresh = Text(in.currentfile);
    for (const char* at : {"summary", "Computing at frequency 2 of 3", "checkpoint 3"}) {
        Throwing obs;
        obs.at = at;
        EXPECT_THROW(Run(in, obs), std::runtime_error) << at;
        const engine::EngineState& s = engine::Engine();
        EXPECT_EQ(s.Simul.Input, nullptr) << at;
        EXPECT_EQ(s.Simul.Observer, nullptr) << at;
        EXPECT_TRUE(s.WireList.empty()) << at;
        EXPECT_TRUE(s.JunctionList.empty()) << at;
        EXPECT_EQ(s.ZMatrix.size(), 0) << at;
        ASSERT_EQ(Run(in).status, RunStatus::Completed) << at;
        EXPECT_EQ(Text(in.currentfile), fresh) << at;
    }
}

TEST_F(SimulationRun, CurrentFileRows) {
    engine::SimulationInput in = Input({Dipole(0.3, 1e-3, 3), Dipole(0.5, 1e-3, 5, 1)}, 1000);
    in.VoltGrid = {SourceCells(2, 0.5, 1.0)};
    in.SaveAll = false;
    in.SavedWires = {2};
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const auto lines = base::SplitLines(Text(in.currentfile));
    ASSERT_EQ(lines.size(), 2u + 7);
    EXPECT_EQ(lines[1], "-1 -1 1e+09 0 0 0 0 0 0");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines[2 + i].substr(0, lines[2 + i].find(' ')), std::to_string(5 + i));
    // A sweep point writes its value.
    ScriptedObserver obs;
    ASSERT_EQ(Run(in, obs, true, true, 0.25).status, RunStatus::Completed);
    EXPECT_EQ(base::SplitLines(Text(in.currentfile))[1], "-1 -1 0.25 0 0 0 0 0 0");
}

TEST_F(SimulationRun, GainAndCrossSectionColumns) {
    struct Case {
        const char* name;
        bool volts, plane, current;
        bool gain, rcs;
    };
    const Case cases[] = {{"voltage source", true, false, false, true, false},
                          {"plane wave", false, true, false, false, true},
                          {"both", true, true, false, false, false},
                          {"current source only", false, false, true, false, false}};
    for (const Case& c : cases) {
        engine::SimulationInput in = DipoleRun();
        in.SaveAll = false;
        if (!c.volts)
            in.VoltGrid.clear();
        in.excplanewave = c.plane;
        if (c.current)
            in.CurrSourceGrid = {{"1", "0.5", "0.01", "0"}};
        in.compfarfield = true;
        in.thetastart = in.thetastop = 90;
        ASSERT_EQ(Run(in).status, RunStatus::Completed) << c.name;
        const engine::ResultData far = Read(in.farfieldfile, ResultKind::FarField);
        const std::vector<double>& row = far.blocks[0].rows[0];
        EXPECT_EQ(row[6] != -300, c.gain) << c.name;
        EXPECT_EQ(row[7] != -300, c.rcs) << c.name;
    }
    // A source of 0 V: no input power, gain -300, no NaN.
    engine::SimulationInput in = DipoleRun();
    in.VoltGrid = {SourceCells(1, 0.5, 0.0)};
    in.compfarfield = true;
    in.compeff = true;
    ScriptedObserver obs;
    ASSERT_EQ(Run(in, obs).status, RunStatus::Completed);
    const std::string far = Text(in.farfieldfile);
    EXPECT_EQ(far.find("nan"), std::string::npos);
    EXPECT_EQ(far.find("inf"), std::string::npos);
    EXPECT_EQ(Read(in.farfieldfile, ResultKind::FarField).blocks[0].rows[0][6], -300);
    ASSERT_EQ(obs.power.size(), 1u);
    EXPECT_EQ(obs.power[0].efficiency, 0);
}

TEST_F(SimulationRun, NearFieldPoints) {
    engine::SimulationInput in = DipoleRun();
    in.SaveAll = false;
    in.compnearfield = true;
    in.xstart = 0;
    in.xstop = 1;
    in.xstep = 0.5;
    in.ystart = in.ystop = in.zstart = in.zstop = 2;
    in.NearUnit = 100;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const engine::ResultRows rows =
        Read(in.nearfieldfile, ResultKind::NearField).blocks[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], 0.005);
    EXPECT_EQ(rows[2][0], 0.01);
    EXPECT_EQ(rows[2][1], 0.02);
    // Points from a file in the project's folder.
    WriteText(Path("points.txt"), "0.5 0 1 probe A\n\n0.25\t0.5 1\n");
    in.checknearfieldpointfile = true;
    in.nearfieldpointfile = "points.txt";
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const auto fileRows = Read(in.nearfieldfile, ResultKind::NearField).blocks[0].rows;
    ASSERT_EQ(fileRows.size(), 2u);
    EXPECT_EQ(std::vector<double>(fileRows[0].begin(), fileRows[0].begin() + 3),
              (std::vector<double>{0.5, 0, 1}));
}

// The near-field rows of the run's present solution as they were written
// before the block was streamed: all points made first, the whole block then
// built in one text; a point with no finite field gets no row.
std::string WholeNearFieldRows(const engine::SimulationInput& in,
                               const std::vector<std::array<double, 3>>& filePoints) {
    std::vector<std::array<double, 3>> points = filePoints;
    if (!in.checknearfieldpointfile) {
        const double u = in.NearUnit;
        const int nx = engine::AxisPointCount(in.xstart / u, in.xstop / u, in.xstep / u);
        const int ny = engine::AxisPointCount(in.ystart / u, in.ystop / u, in.ystep / u);
        const int nz = engine::AxisPointCount(in.zstart / u, in.zstop / u, in.zstep / u);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k)
                    points.push_back({(in.xstart + i * in.xstep) / u,
                                      (in.ystart + j * in.ystep) / u,
                                      (in.zstart + k * in.zstep) / u});
    }
    std::string text;
    for (const auto& p : points) {
        const std::array<Complex, 6> f = engine::NearField(p[0], p[1], p[2]);
        std::string row;
        bool finite = true;
        for (double v : p) {
            finite = finite && std::isfinite(v);
            row += engine::ResultNumber(v, in.FilePrecision) + ' ';
        }
        for (const Complex& c : f) {
            finite = finite && std::isfinite(c.real()) && std::isfinite(c.imag());
            row += engine::ResultNumber(c.real(), in.FilePrecision) + ' ' +
                   engine::ResultNumber(c.imag(), in.FilePrecision) + ' ';
        }
        row.back() = '\n';
        if (finite)
            text += row;
    }
    return text;
}

// At the checkpoint after each block the solution is still there: the rows
// the whole-block writer made of it are kept beside the block written.
struct NearFieldReference : ScriptedObserver {
    const engine::SimulationInput* in = nullptr;
    std::vector<std::array<double, 3>> filePoints;
    std::uintmax_t written = 0;
    std::string rows;
    void Checkpoint() override {
        ScriptedObserver::Checkpoint();
        // While the run lasts the file grows as its temporary file, which
        // the checkpoints before the files' start do not see yet.
        std::optional<std::uintmax_t> size;
        const std::filesystem::path file = in->nearfieldfile;
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind(file.filename().string() + ".tmp", 0) == 0)
                size = e.file_size();
        if (!size)
            return;
        if (*size > written)
            rows += WholeNearFieldRows(*in, filePoints);
        written = *size;
    }
};

// Rows written a piece at a time are the whole block's, to the byte: a grid of
// more points than a piece holds (in centimetres), and points from a file at
// three frequencies.
TEST_F(SimulationRun, NearFieldWrittenInPiecesIsTheWholeBlocksFile) {
    engine::SimulationInput grid = DipoleRun();
    grid.SaveAll = false;
    grid.compnearfield = true;
    grid.NearUnit = 100;
    grid.xstart = -30;
    grid.xstop = 30;
    grid.xstep = 0.5; // 121 values
    grid.ystart = -20;
    grid.ystop = 20;
    grid.ystep = 0.25; // 161 values
    grid.zstart = grid.zstop = 10;
    engine::SimulationInput file = DipoleRun();
    file.SaveAll = false;
    file.compnearfield = true;
    file.startfreq = 280;
    file.nofreq = 3;
    file.checknearfieldpointfile = true;
    file.nearfieldpointfile = "points.txt";
    WriteText(Path("points.txt"), "0.5 0 1\n0 0 0\n0.01 0.02 -0.3\n");
    const std::vector<std::array<double, 3>> points = {{0.5, 0, 1}, {0, 0, 0}, {0.01, 0.02, -0.3}};
    for (engine::SimulationInput* in : {&grid, &file}) {
        NearFieldReference obs;
        obs.in = in;
        obs.written = std::string(engine::NearFieldHeader).size() + 1; // the header alone
        if (in->checknearfieldpointfile)
            obs.filePoints = points;
        ASSERT_EQ(Run(*in, obs).status, RunStatus::Completed);
        const std::string text = Text(in->nearfieldfile);
        std::string expected = std::string(engine::NearFieldHeader) + '\n';
        const auto blocks = base::SplitLines(text);
        // The markers as written; the rows the whole block's.
        std::string written;
        for (const auto& line : blocks)
            if (line.rfind("-1 -1 ", 0) != 0 && line != engine::NearFieldHeader)
                written += std::string(line) + '\n';
        EXPECT_EQ(written, obs.rows);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  1 + (in == &file ? 3 * (1 + 3) : 1 + 121 * 161));
    }
}

// Currents at 17 digits of every basis function of a run's only block.
std::vector<Complex> Currents(const engine::ResultData& d) {
    std::vector<Complex> out;
    for (const auto& row : d.blocks[0].rows)
        out.emplace_back(row[5], row[6]);
    return out;
}

TEST_F(SimulationRun, PlaneWaveAndCurrentSourceSuperpose) {
    engine::SimulationInput in = DipoleRun();
    in.VoltGrid.clear();
    in.FilePrecision = 17;
    in.planetheta = 60;
    auto run = [&](bool plane, double amps) {
        in.excplanewave = plane;
        in.CurrSourceGrid = {{"1", "0.3", base::FormatG(amps, 17), "0"}};
        EXPECT_EQ(Run(in).status, RunStatus::Completed);
        return Currents(Read(in.currentfile, ResultKind::Current));
    };
    const std::vector<Complex> both = run(true, 0.01);
    const std::vector<Complex> source = run(false, 0.01);
    const std::vector<Complex> wave = run(true, 0);
    double scale = 0;
    for (const Complex& c : both)
        scale = std::max(scale, std::abs(c));
    for (std::size_t i = 0; i < both.size(); ++i)
        EXPECT_LE(std::abs(both[i] - (source[i] + wave[i])), 1e-12 * scale) << i;
    EXPECT_EQ(both[4], Complex(0.01, 0)); // basis 4 = trunc(10 * 0.3) + 1 carries the source
}

TEST_F(SimulationRun, CurrentSourceWinsOverAVoltageSource) {
    engine::SimulationInput in = DipoleRun();
    in.FilePrecision = 17;
    in.CurrSourceGrid = {{"1", "0.5", "0.002", "0.001"}};
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    EXPECT_EQ(Currents(Read(in.currentfile, ResultKind::Current))[6], Complex(0.002, 0.001));
}

} // namespace
} // namespace enginetest

namespace {

// The address-space size of the calling process in MB.
long long OwnAddressSpaceMB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE) >> 20;
}

// AvailableMemoryMB in a child whose address space is limited to `room` MB
// above its present size (no limit for a negative room); -1 when the child failed.
long long AvailableInChild(long long room) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const long long used = OwnAddressSpaceMB();
    const pid_t child = fork();
    if (child == 0) {
        if (room >= 0) {
            const rlimit limit{static_cast<rlim_t>((used + room) << 20),
                               static_cast<rlim_t>((used + room) << 20)};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(1);
        }
        const long long mb = engine::AvailableMemoryMB();
        _exit(write(pipeEnds[1], &mb, sizeof mb) == sizeof mb ? 0 : 1);
    }
    close(pipeEnds[1]);
    long long mb = -1;
    if (read(pipeEnds[0], &mb, sizeof mb) != sizeof mb)
        mb = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? mb : -1;
}

} // namespace

// "Available physical memory" is what the process may still take: under an
// address-space limit (ulimit -v) the room the limit leaves, not the
// machine's free memory.
TEST(SimulationSummary, AvailableMemoryKeepsToTheProcessLimit) {
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    const long long freeMB =
        static_cast<long long>((info.freeram + info.bufferram) * info.mem_unit >> 20);
    if (freeMB < 400)
        GTEST_SKIP() << "too little free memory to tell a limit of 200 MB from it";
    const long long unlimited = AvailableInChild(-1);
    EXPECT_GT(unlimited, 300);
    const long long limited = AvailableInChild(200);
    EXPECT_LE(limited, 200);
    // The child's own size differs from the parent's by a few pages at most.
    EXPECT_GE(limited, 190);
}
