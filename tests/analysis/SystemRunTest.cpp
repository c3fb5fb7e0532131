/*
 * Drives whole computation runs through SystemRun, with the dialogs, the core and the presentation
 * of results replaced by test doubles that record what reaches them. A test takes ModelA, changes
 * the project, the request or the environment, calls Run, and then checks the return value, the
 * recorded messages and calls, and the files in a temporary work folder. Run hands the core a
 * network file and a result path; the stamp and then the presentation get the result afterwards.
 * Two tests compute with the real YrlaproCore. The last test stands apart and checks the loss test
 * for cables on text lines alone.
 */
#include "analysis/SystemRun.h"
#include "analysis/ComputationPoints.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <stdexcept>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

// Plays the user: questions and the sampling dialog are answered from preset members, and the
// texts shown are kept for the checks after the run.
struct ScriptedDialogs : RunDialogs {
    std::vector<std::string> errors, questions, errorList;
    bool answer = true;
    // 1001 points over 1e-7 s give steps of 1e-7 / 1000 = 0.1 ns, on which the row numbers in
    // ModelAEndToEnd rest. Cases for the frequency domain clear TimeDomain.
    SamplingChoice sampling{true, true, 1001, 1e-7};
    int samplingShown = 0;
    void Error(const std::string& text) override { errors.push_back(text); }
    bool Question(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    SamplingChoice Sampling(bool, bool, bool, int, double, int) override {
        ++samplingShown;
        return sampling;
    }
    FrequencyChoice Frequencies(int, double, double, int) override { return {}; }
    void ErrorList(const std::vector<std::string>& lines) override { errorList = lines; }
    // Warnings are accepted but not recorded, so a test that cares about their text needs a member
    // for them here.
    bool WarningList(const std::vector<std::string>&) override { return true; }
};

// Passes both paths on to `compute` if one is set. Without it a call returns normally and writes
// no result, which is enough for tests that look only at questions, paths and counts.
struct FakeCore : SimulationCore {
    std::function<void(const fs::path&, const fs::path&)> compute;
    int calls = 0;
    void Compute(const fs::path& network, const fs::path& result) override {
        // Counted before `compute` runs, so a call that ends in an exception counts too.
        ++calls;
        if (compute)
            compute(network, result);
    }
};

// Only Present raises `calls`; Stamp does not. The count therefore tells how many runs got as far
// as showing a result, even where the stamp ran and failed.
struct FakePresentation : ResultPresentation {
    int calls = 0;
    fs::path result;
    NetworkNames names;
    std::function<void(const fs::path&)> stamp;
    void Stamp(const fs::path& r, const NetworkNames&) override {
        if (stamp)
            stamp(r);
    }
    void Present(const fs::path& r, const NetworkNames& n) override {
        ++calls;
        result = r;
        names = n;
    }
};

// gtest builds a new fixture object for each test, so the counts and recorded texts start empty
// and each test has a work folder of its own.
class SystemRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X in this buffer, so the pattern must
        // be a writable string and is copied to dir_ only after the call.
        std::string pattern = (fs::temp_directory_path() / "systemrun-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        env_.WorkFolder = dir_;
    }
    // Runs also when an ASSERT has ended the test early, so the folder is removed then as well.
    void TearDown() override { fs::remove_all(dir_); }

    // Asks for one point per function unit of zone 0, at the unit's first port and labelled with
    // that port's name. The project needs at least one zone, and each of its units a port, since
    // both are indexed without a check.
    RunRequest AllPoints(const Project& p) {
        RunRequest r;
        r.MultiPoint = true;
        for (size_t u = 0; u < p.ZoneList[0].FunctionUnits.size(); ++u) {
            ComputationPoint pt;
            pt.Zone = 0;
            pt.Unit = int(u);
            pt.Port = 0;
            pt.Label = pt.Name = p.ZoneList[0].FunctionUnits[u].Ports[0].Name;
            r.Points.push_back(pt);
        }
        return r;
    }

    fs::path dir_;
    RunEnvironment env_;
    ScriptedDialogs dialogs_;
    FakeCore core_;
    FakePresentation presentation_;
};

// Each case makes one change, or one forbidden combination, in a fresh ModelA. Run must then
// return false, show exactly the expected text, leave the zones alone and write no network file.
// Since the expected text differs from case to case, a refusal for another reason fails the test
// too.
TEST_F(SystemRunTest, RefusalsLeaveTheModelAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(Project&, RunRequest&, RunEnvironment&, ScriptedDialogs&)> set;
        std::string message; // shown as an error, or "" when the run ends silently
    };
    // Adds a component line to the first port of a unit in zone 0. The cases that call it capture
    // by reference to reach it.
    auto line = [](Project& p, int unit, const std::string& l) {
        p.ZoneList[0].FunctionUnits[size_t(unit)].Ports[0].Circuit.push_back(l);
    };
    const Case cases[] = {
        {"run outside the active test generator",
         [](Project&, RunRequest&, RunEnvironment& e, ScriptedDialogs&) {
             // The request is not marked as coming from the test generator, which is what
             // separates this case from TestGeneratorRunNeedsNoOtherExcitation.
             e.TestGeneratorMode = true;
         },
         "When test generator is active a computation should be started by double click in test "
         "generator"},
        {"no excitation",
         [](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs&) {
             // A step source with amplitude 0, where the working generator files have 1 in that
             // place. A source that is present but delivers nothing counts as no excitation.
             p.ZoneList[0].FunctionUnits[0].Ports[0].Circuit[0] = "V 1 0 1 1 8 0 1e-08 0 0 0 0 V1";
         },
         "System has no excitation, check circuits in ports"},
        {"junction",
         [](Project&, RunRequest& r, RunEnvironment&, ScriptedDialogs&) { r.Junction = 0; },
         "Computation in junction cannot be done in this version of YRLA"},
        {"non-linear and an equivalent",
         [&](Project& p, RunRequest& r, RunEnvironment&, ScriptedDialogs&) {
             // The diode needs the time domain and the equivalent the frequency domain, so
             // together they leave the run no domain. Further down each of them is refused alone,
             // in the domain that does not suit it.
             line(p, 1, "D 1 1 2 1 1e-14 D1");
             r.ComputeEquivalent = true;
         },
         "The system contains non-linear components that must be handled in time domain and "
         "computed equivalents, measured filters or coupling units that must be handled in "
         "frequency domain. Computation can therefore not be done"},
        {"swept sine with a step",
         [&](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs&) {
             // Added beside the model's own step source, not in place of it, because the refusal
             // concerns the mixture.
             line(p, 0, "V 1 0 1 1 14 1 1e3 1e6 0 0 0 V2");
         },
         "Swept sinusoidal generators (SSIN) can only be combined with FDAT-generators"},
        {"frequency data with a step",
         [&](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs&) {
             // No f.dat is created: the mixture of sources is what gets reported, not the missing
             // file.
             line(p, 0, "V 1 0 1 1 16 1 0 0 0 0 0 'f.dat'");
         },
         "FDAT-generators can only be combined with swept sinusoidal generators (SSIN)"},
        {"measured filter in the time domain",
         [](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs&) {
             p.ZoneList[0].Ports.push_back(Port("F"));
             p.ZoneList[0].Ports[0].FilterFile = "filter.trm";
         },
         "The system contains filters defined by measured data that cannot be handled in time "
         "domain computations"},
        {"equivalent in the time domain",
         [](Project&, RunRequest& r, RunEnvironment&, ScriptedDialogs&) {
             // The scripted sampling choice is the time domain. With TimeDomain cleared, as in the
             // DC case below, this message no longer comes.
             r.ComputeEquivalent = true;
         },
         "Computation of equivalent cannot be done in time domain"},
        {"coupling unit in the time domain",
         [](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs&) {
             kenhet k;
             k.WaveParams[0] = 1;
             p.ZoneList[0].Cables[0].CouplingUnits.push_back(k);
         },
         "The system contains excitation unit on cable that cannot be handled in time domain "
         "computations"},
        {"lossy cable, answered No",
         [](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs& d) {
             // The third value of the ground line, 5.8e7, makes the cable lossy, while
             // CableLossTest shows 1e9 passing as lossless. That leads to a question instead of an
             // error, so answering No ends the run without any error text.
             p.ZoneList[0].Cables[0].CableData = {"Geometridata", "0 0 5.8e7", "0 0 0 0"};
             d.answer = false;
         },
         ""},
        {"non-linear in the frequency domain",
         [&](Project& p, RunRequest&, RunEnvironment&, ScriptedDialogs& d) {
             // The same diode as above, now without an equivalent: the chosen frequency domain is
             // the only thing that rules it out.
             line(p, 1, "D 1 1 2 1 1e-14 D1");
             d.sampling.TimeDomain = false;
         },
         "The system contains non-linear components that cannot be handled in frequency domain "
         "computations"},
        {"equivalent of a DC source",
         [](Project& p, RunRequest& r, RunEnvironment&, ScriptedDialogs& d) {
             // Source kind 13 is DC. TimeDomain is cleared to keep the time domain's own refusal
             // of equivalents out of the way.
             p.ZoneList[0].FunctionUnits[0].Ports[0].Circuit[0] = "V 1 0 1 1 13 1 0 0 0 0 0 V1";
             r.ComputeEquivalent = true;
             d.sampling.TimeDomain = false;
         },
         "Equivalent cannot be computed for COS, DC and periodic sources"},
    };
    for (const Case& c : cases) {
        Project p = ModelA();
        RunRequest request = AllPoints(p);
        // The environment and the dialogs are separate for each case, so no change leaks into the
        // next one. The core and the presentation are shared, and their counts after the loop
        // therefore cover all the cases.
        RunEnvironment env = env_;
        ScriptedDialogs dialogs;
        c.set(p, request, env, dialogs);
        // Copied after the case has made its change, so the comparison below shows what Run did to
        // the zones and not what the case set up.
        const std::vector<zon> before = p.ZoneList;
        SystemRun run(p, dialogs, core_, presentation_, env);
        EXPECT_FALSE(run.Run(request)) << c.what;
        if (c.message.empty())
            EXPECT_TRUE(dialogs.errors.empty()) << c.what;
        else
            EXPECT_EQ(dialogs.errors, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(p.ZoneList, before) << c.what;
        EXPECT_FALSE(fs::exists(run.NetworkFile())) << c.what;
    }
    EXPECT_EQ(core_.calls, 0);
    EXPECT_EQ(presentation_.calls, 0);
}

// Takes the cabled model through the real core and checks the arrival time and the height of the
// step in the saved voltages.
TEST_F(SystemRunTest, ModelAEndToEnd) {
    Project p = ModelA();
    YrlaproCore core;
    SystemRun run(p, dialogs_, core, presentation_, env_);
    RunRequest menuRun;
    menuRun.MultiPoint = true;
    menuRun.Points = AllComputationPoints(p);
    // Run returns only true or false, so the recorded texts are printed to tell why it failed.
    ASSERT_TRUE(run.Run(menuRun)) << ::testing::PrintToString(dialogs_.errors)
                                  << ::testing::PrintToString(dialogs_.errorList);
    ASSERT_EQ(presentation_.calls, 1);
    EXPECT_EQ(presentation_.result, dir_ / "result.mat");
    // Each port contributes its reference first and then its wire, in the order of the units.
    // Index 1 is therefore the wire of P1, also in the short names.
    EXPECT_EQ(presentation_.names.WireNames,
              (std::vector<std::string>{"Ref.:P1 on U1 in Room", "A1:P1 on U1 in Room",
                                        "Ref.:P2 on U2 in Room", "A1:P2 on U2 in Room"}));
    EXPECT_EQ(presentation_.names.ShortWireNames[1], "A1:P1");
    const Eigen::MatrixXd Vt = matrix::LoadMat(presentation_.result).Get("Vt").Real();
    // Row n holds the time n * 0.1 ns: row 148 is 14.8 ns, row 152 is 15.2 ns and row 1000 is the
    // end of the run at 100 ns.
    ASSERT_EQ(Vt.rows(), 1001);
    // Far end: 0 before 15 ns, 0.5 V after (one step of 0.1 ns either side).
    EXPECT_NEAR(Vt(148, 1), 0.0, 0.02);
    // The sign is left open: -0.5 V passes as well as 0.5 V.
    EXPECT_NEAR(std::fabs(Vt(152, 1)), 0.5, 0.02);
    EXPECT_NEAR(std::fabs(Vt(1000, 1)), 0.5, 0.02);
}

// A core that throws must not escape from Run. The text of a ModuleError is shown as it stands,
// while any other exception gets a general message and its own text, here bad_alloc, is not shown.
TEST_F(SystemRunTest, FailuresOfTheCoreLeaveNoResultAndPlotNothing) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
    };
    const Case cases[] = {
        {"module error", [] { throw matrix::ModuleError("Singular matrix"); }, "Singular matrix"},
        {"any other error", [] { throw std::runtime_error("bad_alloc"); },
         "Unknown error in computation"},
    };
    // The text files are written anew for each case, because the run of the case before is
    // expected to have removed them.
    for (const Case& c : cases) {
        // Text files of an earlier run must not be plotted for this one.
        for (const char* name : ResultTextFiles)
            ASSERT_EQ(base::WriteFileAtomic(dir_ / name, "0 1"), "");
        Project p = ModelA();
        ScriptedDialogs dialogs;
        // Leaves a partial result before it throws. Without that file, the check that result.mat
        // is gone would pass even if Run removed nothing.
        core_.compute = [&](const fs::path&, const fs::path& result) {
            ASSERT_EQ(base::WriteFileAtomic(result, "partial"), "");
            c.fail();
        };
        SystemRun run(p, dialogs, core_, presentation_, env_);
        EXPECT_FALSE(run.Run(AllPoints(p))) << c.what;
        EXPECT_EQ(dialogs.errors, std::vector<std::string>{c.message}) << c.what;
        EXPECT_FALSE(fs::exists(dir_ / "result.mat")) << c.what;
        for (const char* name : ResultTextFiles)
            EXPECT_FALSE(fs::exists(dir_ / name)) << c.what << " " << name;
    }
    EXPECT_EQ(presentation_.calls, 0);
}

// What the file system holds, beside one file, whose name starts with it.
std::vector<std::string> NamesStartingWith(const fs::path& file) {
    // Matching by prefix also finds leftovers such as result.mat.tmp. The order of a directory
    // listing is unspecified, so comparing it unsorted works only for lists of at most one name,
    // as in the test below.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().starts_with(file.filename().string()))
            names.push_back(e.path().filename().string());
    return names;
}

// A disk that fills while the result is saved: in the computation's steps
// or in the stamp after it. Nothing of the result is left, the message names
// the result file and says why and that nothing was kept, and nothing is
// plotted; the same run on a disk with room leaves the whole result.
TEST_F(SystemRunTest, ADiskThatFillsWhileTheResultIsSavedLeavesNothingOfIt) {
    const fs::path result = dir_ / "result.mat";
    // Called from inside core_, so that a limit can be put around the computation alone.
    YrlaproCore real;
    // Every file of the process is bounded while `step` runs (and throws), as
    // by a full disk.
    const auto withFullDisk = [](rlim_t bytes, const std::function<void()>& step) {
        // RLIMIT_FSIZE caps the size of the files this process writes. Going past it raises
        // SIGXFSZ, which by default ends the process; with the signal ignored, the write fails
        // instead with the error "File too large" that the message below contains.
        struct Bound {
            rlimit saved{};
            void (*previous)(int) = nullptr;
            explicit Bound(rlim_t bytes) {
                EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
                rlimit limit = saved;
                // Only the soft limit is lowered. The hard limit stays, so the destructor can
                // raise the soft one again without special rights.
                limit.rlim_cur = bytes;
                // Ignored before the limit is set, so no write meets the limit while the signal
                // would still end the test. The destructor undoes the two in reverse order.
                previous = std::signal(SIGXFSZ, SIG_IGN);
                EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            }
            // Puts the limit back also when the step throws, as it does in the failing cases.
            // Otherwise the bound would stay in force for the rest of the process.
            ~Bound() {
                ::setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, previous);
            }
        } bound(bytes);
        step();
    };
    // Saves a text variable into the result file that the core has already written, hence the
    // Update mode in place of Write.
    const auto stampTimeName = [](const fs::path& r) {
        matrix::SaveMat(r, {{"TimeName", matrix::MatValue::Text("2024-03-05; 14:07")}},
                        matrix::MatSaveMode::Update);
    };

    // The whole result's size on a disk with room.
    Project p = ModelA();
    // A run with room comes first. It shows that this setup succeeds when nothing is bounded, so
    // the failures below can be put down to the limits.
    core_.compute = [&](const fs::path& n, const fs::path& r) { real.Compute(n, r); };
    presentation_.stamp = stampTimeName;
    {
        SystemRun run(p, dialogs_, core_, presentation_, env_);
        ASSERT_TRUE(run.Run(AllPoints(p))) << ::testing::PrintToString(dialogs_.errors);
    }
    ASSERT_EQ(presentation_.calls, 1);
    EXPECT_EQ(matrix::LoadMat(result, {"TimeName"}).Get("TimeName").Text(), "2024-03-05; 14:07");
    EXPECT_EQ(NamesStartingWith(result), std::vector<std::string>{"result.mat"});
    const rlim_t whole = fs::file_size(result);
    // The limits are taken from this size, so it must be well above 100 bytes: rlim_t is unsigned,
    // and whole - 100 would wrap to a huge limit for a smaller file.
    ASSERT_GT(whole, 20000u);

    struct Case {
        const char* what;
        std::function<void(const fs::path&, const fs::path&)> compute;
        std::function<void(const fs::path&)> stamp;
    };
    const Case cases[] = {
        {"in the computation",
         [&](const fs::path& n, const fs::path& r) {
             // Half the finished size stops the core's own save partway: a result of 30000 bytes
             // would meet a limit of 15000.
             withFullDisk(whole / 2, [&] { real.Compute(n, r); });
         },
         stampTimeName},
        {"in the stamp", [&](const fs::path& n, const fs::path& r) { real.Compute(n, r); },
         [&](const fs::path& r) { withFullDisk(whole - 100, [&] { stampTimeName(r); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        core_.compute = c.compute;
        presentation_.stamp = c.stamp;
        SystemRun run(p, dialogs, core_, presentation_, env_);
        EXPECT_FALSE(run.Run(AllPoints(p)));
        ASSERT_EQ(dialogs.errors.size(), 1u);
        // Two parts in one message: the failed save with the system's reason, then text 926
        // followed by the path of the result.
        EXPECT_EQ(dialogs.errors[0], "Unable to write MAT-file " + result.string() +
                                         ": File too large\n" + base::Msg(926) +
                                         result.string());
        EXPECT_EQ(NamesStartingWith(result), std::vector<std::string>{});
    }
    // Still the single call from the run with room; neither failing case reached Present.
    EXPECT_EQ(presentation_.calls, 1);
}

// The run's result file has the same path as the currents it needs as input. The currents must
// therefore be copied aside before the result can replace them, and the network file must name the
// copy.
TEST_F(SystemRunTest, UnsavedWireSolverFollowUpKeepsItsInput) {
    const fs::path solverDir = dir_ / "solver";
    fs::create_directories(solverDir);
    env_.SolverResultFile = solverDir / "result.mat";
    // These three come back twice in the network file, in the KM block and after flin, with the
    // frequencies written out in full: 1e6 becomes 1000000.
    env_.SolverStart = 1e6;
    env_.SolverStop = 1e8;
    env_.SolverCount = 11;
    ASSERT_EQ(base::WriteFileAtomic(env_.SolverResultFile, "currents"), "");
    env_.WorkFolder = solverDir; // the unsaved project's result file has the solver's name
    Project p = ModelA();
    std::string network;
    // Reads the network file at the moment the core receives it and keeps the text for the checks
    // after the run.
    core_.compute = [&](const fs::path& in, const fs::path&) {
        std::string error;
        ASSERT_TRUE(base::ReadFile(in, network, error));
    };
    RunRequest request = AllPoints(p);
    request.AfterWireSolver = true;
    SystemRun run(p, dialogs_, core_, presentation_, env_);
    ASSERT_TRUE(run.Run(request)) << ::testing::PrintToString(dialogs_.errors);
    const std::string copy = (solverDir / "wiresolver_input.mat").string();
    EXPECT_NE(network.find("KM K1\r\n0 7 8\r\n" + copy + "\r\n14 1 1000000 100000000 11 0 0\r\n"),
              std::string::npos)
        << network;
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(copy, text, error));
    EXPECT_EQ(text, "currents");
    // The scripted sampling choice has TimeDomain set, yet the analysis is a list of frequencies:
    // a run after the wire solver takes its range from the environment.
    EXPECT_NE(network.find("flin\r\n1000000 100000000 11\r\n"), std::string::npos);
}

// A saved project's result is named after the project file, so plant.pro gives plant.mat. If a
// file there is not a result, it may be replaced only after a Yes; with No, the run ends before
// the core is called and the file stays.
TEST_F(SystemRunTest, AFileThatIsNoResultIsReplacedOnlyWhenAllowed) {
    const fs::path project = dir_ / "plant.pro";
    ASSERT_EQ(base::WriteFileAtomic(project, "project"), "");
    ASSERT_EQ(base::WriteFileAtomic(dir_ / "plant.mat", "my own data"), "");
    env_.ProjectFile = project;
    Project p = ModelA();
    dialogs_.answer = false;
    SystemRun run(p, dialogs_, core_, presentation_, env_);
    EXPECT_FALSE(run.Run(AllPoints(p)));
    EXPECT_EQ(dialogs_.questions.size(), 1u);
    EXPECT_TRUE(fs::exists(dir_ / "plant.mat"));
    EXPECT_EQ(core_.calls, 0);
    dialogs_.answer = true;
    // The same SystemRun object can run again after a refusal. The foreign file is still there, so
    // the question comes a second time.
    EXPECT_TRUE(run.Run(AllPoints(p)));
    EXPECT_EQ(run.ResultFile, dir_ / "plant.mat");
    EXPECT_EQ(core_.calls, 1);

    // Unsaved, the working folder's file is the program's own (here a wire
    // solver's currents): replaced without a question.
    matrix::SaveMat(dir_ / "result.mat", {{"typ", matrix::MatValue::Text("MoM")}},
                    matrix::MatSaveMode::Write);
    env_.ProjectFile.clear();
    SystemRun unsaved(p, dialogs_, core_, presentation_, env_);
    EXPECT_TRUE(unsaved.Run(AllPoints(p)));
    EXPECT_EQ(unsaved.ResultFile, dir_ / "result.mat");
    // One question from each of the first two runs and none from the unsaved one.
    EXPECT_EQ(dialogs_.questions.size(), 2u);
    EXPECT_EQ(core_.calls, 2);
}

// The cables are removed and the units get load circuits, so the only source is in the generator
// file. Such a run must not be refused for lack of excitation.
TEST_F(SystemRunTest, TestGeneratorRunNeedsNoOtherExcitation) {
    const fs::path generator = dir_ / "gen.cir";
    ASSERT_EQ(base::WriteFileAtomic(generator, "V 1 0 1 1 13 2 0 0 0 0 0 V1\nA 1 1 A1\n"), "");
    Project p = ModelA();
    p.ZoneList[0].Cables.clear();
    for (fenhet& u : p.ZoneList[0].FunctionUnits)
        u.Ports[0].Circuit = LoadCircuit();
    eport& port = p.ZoneList[0].FunctionUnits[0].Ports[0];
    port.TestGeneratorFile = generator.string();
    // The table is indexed from 1, generator node first and port node second. The last node on
    // each side is the reference, so (1, 1) joins the terminal and (2, 2) the references.
    port.TestGeneratorConnections.resize(2, 2);
    port.TestGeneratorConnections(1, 1) = 1;
    port.TestGeneratorConnections(2, 2) = 1;
    std::string network;
    core_.compute = [&](const fs::path& in, const fs::path&) {
        std::string error;
        ASSERT_TRUE(base::ReadFile(in, network, error));
    };
    env_.TestGeneratorMode = true;
    RunRequest request;
    request.FromTestGenerator = true;
    // A run from the test generator names its port by these three indices and leaves the list of
    // points empty.
    request.Zone = 0;
    request.Unit = 0;
    request.Port = 0;
    SystemRun run(p, dialogs_, core_, presentation_, env_);
    ASSERT_TRUE(run.Run(request)) << ::testing::PrintToString(dialogs_.errors)
                                  << ::testing::PrintToString(dialogs_.errorList);
    // Only DC in the generator: the sampling dialog is shown, the file is a test-generator file.
    EXPECT_EQ(dialogs_.samplingShown, 1);
    EXPECT_NE(network.find("PT\r\n5 6\r\n2\r\n"), std::string::npos) << network;
    EXPECT_EQ(presentation_.calls, 1);
}

// After the word Geometridata come the ground line and a line whose third and fourth numbers count
// the shield and wire lines that follow. A third value of 1e9 on the ground line passes as
// lossless and 5.8e7 does not, with a decimal comma accepted. A shield of kind 3, its last value,
// is lossy even at 1e9, and a wire is judged by its seventh value.
TEST(CableLossTest, LossesFromTheCrossSection) {
    struct Case {
        const char* what;
        TextList data;
        bool lossy;
    };
    const Case cases[] = {
        {"matrix data", {"Matrisdata", "LC", "2.5e-07", "1e-10"}, false},
        {"good ground", {"Geometridata", "0 0 1e9", "0 0 0 0"}, false},
        {"poor ground", {"Geometridata", "0 0 5,8e7", "0 0 0 0"}, true},
        {"lossless shield",
         {"Geometridata", "0 0 1e9", "0 0 1 0", "1 2 3 4 5 6 0 8 9 1e9 1"},
         false},
        {"shield of kind 3",
         {"Geometridata", "0 0 1e9", "0 0 1 0", "1 2 3 4 5 6 0 8 9 1e9 3"},
         true},
        {"lossy wire", {"Geometridata", "0 0 1e9", "0 0 0 1", "1 2 3 4 5 6 5.8e7"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CableHasLosses(c.data), c.lossy) << c.what;
    // Two shields are announced and no line follows, so the data are rejected instead of being
    // judged on what is there.
    EXPECT_THROW(CableHasLosses({"Geometridata", "0 0 1e9", "0 0 2 0"}), base::Exception);
    // Fields count from 1, leading blanks are skipped and the comma becomes a point. A number past
    // the end gives the last field: 9 of 3 returns x.
    EXPECT_EQ(base::Field("  1,5  2,5  x", 2, kCableDataFields), "2.5");
    EXPECT_EQ(base::Field("  1,5  2,5  x", 9, kCableDataFields), "x");
}

} // namespace
} // namespace analysis::test
