#include "solver/project/CallerRun.h"

#include "platform/base/Files.h"
#include "solver/engine/ResultFiles.h"
#include "tests/solver/project/GridRows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace quill;

TEST(CallerArguments, AsTheCommandLineGivesThem) {
    const struct {
        std::vector<std::string> args;
        bool caller;
        std::string project;
        bool minimized, closeApp;
        int wires;
    } cases[] = {
        {{"YRLAisCalling", "\"/a b/cab.wip\"", "wsMinimized", "CloseApp", "3"}, true, "/a b/cab.wip",
         true, true, 3},
        {{"YRLAisCalling", "/x/cab.wip", "wsNormal", "closeapp", "-1"}, true, "/x/cab.wip", false,
         false, -1},
        {{"YRLAisCalling", "\"", "wsminimized"}, true, "\"", false, false, 0},
        {{"YRLAisCalling", "p", "wsMinimized", "CloseApp", "x"}, true, "p", true, true, 0},
        {{"yrlaiscalling", "p", "wsMinimized", "CloseApp", "3"}, false, "", false, false, 0},
        {{}, false, "", false, false, 0},
    };
    for (const auto& c : cases) {
        const CallerArguments a = ParseCallerArguments(c.args);
        EXPECT_EQ(a.caller, c.caller);
        EXPECT_EQ(a.project, c.project);
        EXPECT_EQ(a.minimized, c.minimized);
        EXPECT_EQ(a.closeApp, c.closeApp);
        EXPECT_EQ(a.wireCount, c.wires);
    }
    EXPECT_EQ(ResultNamesFor("/w/cab.wip").currentfile, "/w/cab.current.dat");
    EXPECT_EQ(ResultNamesFor("/w/cab.wip").sparfile, "/w/cab.sparam.dat");
    EXPECT_EQ(ResultNamesFor("Not defined").currentfile, "Not defined.current.dat");
}

namespace {

// A project as the main program writes it: a cable 0.1 m above a PEC plane
// between two port wires, a plane wave, 100 ohm in the second port wire.
class CallerRun : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path folder = dir / "with blank";
    std::filesystem::path wip = folder / "cab.wip";

    void SetUp() override {
        std::filesystem::create_directories(folder);
        Put("cab.wip", "Quillex project file v2\r\nMade by YRLA\r\n10 30 3\r\n1\r\n0\r\n0\r\n0\r\n"
                       "0\r\n1\r\n0 0 0\r\n0 0 0\r\n45 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n1\r\n"
                       "nearfieldpointfile\r\n");
        Put("cab.geo", "1\r\n0 0 0 0 0 0.1 3 0.001 \r\n0 0 0.1 2 0 0.1 9 0.001 \r\n"
                       "2 0 0.1 2 0 0 3 0.001 \r\n");
        Put("cab.imp", "3 0.5 100 0 0\r\n");
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    int Run(std::string& err) {
        std::ostringstream out;
        SolverSettings settings;
        settings.WireGridRowCount = kMinGridRows;
        const int code = RunCallerWithoutWindow(
            ParseCallerArguments({"YRLAisCalling", "\"" + wip.string() + "\"", "wsMinimized",
                                  "CloseApp", "3"}),
            settings, out);
        err = out.str();
        return code;
    }
};

} // namespace

TEST_F(CallerRun, CompletedRunWritesTheCurrentsBesideTheProject) {
    std::string err;
    ASSERT_EQ(Run(err), 0) << err;
    EXPECT_EQ(err, "");
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(folder / "cab.current.dat", text, error)) << error;
    engine::ResultData data;
    ASSERT_TRUE(engine::ReadResultText(text, engine::ResultKind::Current, data, error)) << error;
    ASSERT_EQ(data.blocks.size(), 3u);
    const double frequencies[] = {10e6, 20e6, 30e6};
    for (std::size_t b = 0; b < 3; ++b) {
        EXPECT_DOUBLE_EQ(data.blocks[b].value, frequencies[b]);
        // Every wire's current: its basis functions and its two ends.
        EXPECT_EQ(data.blocks[b].rows.size(), std::size_t(5 + 11 + 5)) << b;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "cab.farfield.dat"));
    // The caller's files are read, never written back.
    std::string geo;
    ASSERT_TRUE(base::ReadFile(folder / "cab.geo", geo, error));
    EXPECT_EQ(geo.substr(0, 3), "1\r\n");
}

TEST_F(CallerRun, FailedRunExitsWithOneAndLeavesNoResult) {
    Put("cab.exc", "2 0.5 0 0 vf.dat \r\n");
    Put("vf.dat", "1e6 1 0\n2e7 1 0\n");
    Put("cab.current.dat", "an old result");
    std::string err;
    EXPECT_EQ(Run(err), 1);
    EXPECT_NE(err.find("voltage source file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(folder / "cab.current.dat"));
}

TEST_F(CallerRun, RefusedProjectExitsWithOneAndSaysWhy) {
    Put("cab.geo", "1\r\n0 0 -1 0 0 0.1 3 0.001 \r\n");
    std::string err;
    EXPECT_EQ(Run(err), 1);
    EXPECT_NE(err.find("Error found in wire structure"), std::string::npos) << err;
    EXPECT_NE(err.find("Error: Points on wire 1 below ground plane"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(folder / "cab.current.dat"));

    std::filesystem::remove(wip);
    EXPECT_EQ(Run(err), 1);
    EXPECT_NE(err.find("cab.wip"), std::string::npos) << err;
}

// A structure refused for a finding the window would only warn of (a radius
// too large for its basis functions) gives its reason before the abort, as
// does one refused for an error.
TEST_F(CallerRun, RefusedStructureSaysWhyBeforeTheAbort) {
    const struct {
        const char* geo;
        const char* reason;
    } cases[] = {
        {"1\r\n0 0 0 0 0 0.1 3 0.02 \r\n0 0 0.1 2 0 0.1 9 0.001 \r\n2 0 0.1 2 0 0 3 0.001 \r\n",
         "Warning: Radius of wire 1 too large compared to length of basis fcn., result may not be "
         "reliable"},
        {"1\r\n0 0 -1 0 0 0.1 3 0.001 \r\n0 0 0.1 2 0 0.1 9 0.001 \r\n2 0 0.1 2 0 0 3 0.001 \r\n",
         "Error: Points on wire 1 below ground plane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Put("cab.geo", c.geo);
        std::string err;
        EXPECT_EQ(Run(err), 1);
        const auto reason = err.find(c.reason);
        const auto aborted = err.find("Simulation aborted");
        ASSERT_NE(reason, std::string::npos) << err;
        ASSERT_NE(aborted, std::string::npos) << err;
        EXPECT_LT(reason, aborted) << err;
        EXPECT_LT(reason, err.find("Error found in wire structure")) << err;
        EXPECT_FALSE(std::filesystem::exists(folder / "cab.current.dat"));
    }
}

// A companion cut in the middle of a line is not run without the rest of
// the structure: the reason names the file and nothing is written.
TEST_F(CallerRun, CutCompanionExitsWithOneAndNamesIt) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"cab.geo", "1\r\n0 0 0 0 0 0.1 3 0.001 \r\n0 0 0.1 2"}, {"cab.imp", "3 0.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        Put(c.file, c.text);
        std::string err;
        EXPECT_EQ(Run(err), 1);
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(folder / "cab.current.dat"));
    }
}

// V(f) and Z(f) files named without a folder are the project folder's, not
// the current folder's: a 2 V file and a 100 ohm file give the currents of
// the same source and load typed as values.
TEST_F(CallerRun, RelativeFrequencyFilesAreTheProjectFolders) {
    const auto currents = [&](const std::string& exc, const std::string& imp) {
        Put("cab.exc", exc);
        Put("cab.imp", imp);
        std::string err;
        EXPECT_EQ(Run(err), 0) << err;
        std::string text, error;
        engine::ResultData data;
        EXPECT_TRUE(base::ReadFile(folder / "cab.current.dat", text, error)) << error;
        EXPECT_TRUE(engine::ReadResultText(text, engine::ResultKind::Current, data, error)) << error;
        return data;
    };
    Put("vf.dat", "f re im\n1e6 2 0\n1e8 2 0\n");
    Put("zl.dat", "f re im\n1e6 100 0\n1e8 100 0\n");
    ASSERT_NE(std::filesystem::current_path(), folder);
    const engine::ResultData fromFiles = currents("2 0.5 0 0 vf.dat \r\n", "3 0.5 0 0 0 zl.dat \r\n");
    const engine::ResultData typed = currents("2 0.5 2 0 \r\n", "3 0.5 100 0 0 \r\n");
    ASSERT_EQ(fromFiles.blocks.size(), 3u);
    ASSERT_EQ(typed.blocks.size(), 3u);
    double largest = 0;
    for (std::size_t b = 0; b < 3; ++b) {
        ASSERT_EQ(fromFiles.blocks[b].rows.size(), typed.blocks[b].rows.size());
        for (std::size_t r = 0; r < typed.blocks[b].rows.size(); ++r)
            for (std::size_t c = 0; c < typed.blocks[b].rows[r].size(); ++c) {
                EXPECT_DOUBLE_EQ(fromFiles.blocks[b].rows[r][c], typed.blocks[b].rows[r][c]) << b << " " << r;
                largest = std::max(largest, std::abs(typed.blocks[b].rows[r][c]));
            }
    }
    EXPECT_GT(largest, 0); // the source drives a current
}

// The run reads the grids as typed, with the window's decimal mark: a dipole
// with a load and a current source typed with "," (blanks around some cells,
// a "." among them as the edit handlers allow) writes exactly the currents
// of the same dipole typed with ".".
TEST(SimulationInput, CommaCellsRunAsTheSameNumbers) {
    const auto currents = [](char mark, const std::vector<std::vector<std::string>>& rows) {
        TempDir dir;
        SolverProject p(InputGrids(2, 2, 2, 2));
        p.grids.WireGridUnit = 1000;
        gridrows::Row(p.grids.WireGrid, 0, rows[0], 1);
        gridrows::Row(p.grids.VoltGrid, 0, rows[1]);
        gridrows::Row(p.grids.CurrSourceGrid, 0, rows[2]);
        gridrows::Row(p.grids.ImpGrid, 0, rows[3]);
        p.options.startfreq = mark == ',' ? "299,5" : "299.5";
        const ResultNames names = ResultNamesFor((dir / "d.wip").string());
        const engine::SimulationInput in =
            MakeSimulationInput(p, SolverSettings(), names, {dir.path().string(), mark, {}});
        engine::SimulationObserver silent;
        EXPECT_EQ(engine::RunEngine(in, silent).status, engine::RunStatus::Completed);
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(names.currentfile, text, error)) << error;
        return text;
    };
    const std::string dot = currents('.', {{"0", "0", "-249.5", "0", "0", "250.25", "0.5", "11"},
                                           {"1", "0.5", "1.5", "0"},
                                           {"1", "0.25", "0.001", "0"},
                                           {"1", "0.75", "12.5", "1e-8", "0"}});
    const std::string comma =
        currents(',', {{"0", " 0 ", "-249,5", "0", "0", "250.25", "0,5 ", "11,0"},
                       {"1", "0,5", "1,5", "0"},
                       {" 1", "0,25", "0,001", "0"},
                       {"1", "0,75", "12,5", "1e-8", "0"}});
    ASSERT_NE(dot.find("\n0 1 "), std::string::npos) << dot;
    EXPECT_EQ(comma, dot);
}
