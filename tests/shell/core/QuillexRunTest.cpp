// A wire-solver computation's sweep and solver files, and the files' round
// trip: written here, read by the solver, run, and its currents imported.
#include "shell/core/QuillexRun.h"
#include "model/Objects.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "shell/core/QuillexWires.h"
#include "shell/extractmomdata/Extractmomdata.h"
#include "solver/project/CallerRun.h"
#include "solver/project/ProjectFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    return base::SplitLines(text);
}

} // namespace

TEST(QuillexRun, FrequencyFieldsGiveTheSweepAndTheProject) {
    const MomSweep s = FrequencySweep(100e6, 300e6, 10, "100M", "300M", "10");
    EXPECT_EQ(s.ExcitationText, "14 1 100M 300M 10 0 0");
    const auto lines = Lines(MomProjectText(s, {true, 60, 0, 0}));
    const std::vector<std::string> expected = {"Quillex project file v2",
                                               "Made by YRLA",
                                               "100 300 10",
                                               "1",
                                               "0",
                                               "0",
                                               "0",
                                               "0",
                                               "1",
                                               "0 0 0",
                                               "0 0 0",
                                               "60 0 0",
                                               "0 0 0",
                                               "0 0 0",
                                               "0 0 0",
                                               "1",
                                               "nearfieldpointfile"};
    EXPECT_EQ(lines, expected);
    // General excitation: no plane wave, the angles 45 0 0 whatever the fields.
    const auto general = Lines(MomProjectText(s, {false, 60, 10, 20}));
    ASSERT_EQ(general.size(), 17u);
    EXPECT_EQ(general[8], "0");
    EXPECT_EQ(general[11], "45 0 0");
}

TEST(QuillexRun, TimeFieldsGiveTheSweepUpToHalfTheSamplingRate) {
    const struct {
        double T;
        int N;
        double start, stop;
        int count;
        const char* line3;
    } cases[] = {
        {1e-6, 10, 100, 5e6, 6, "0.0001 5 6"},
        {1e-6, 2, 1e2, 1e6, 2, "0.0001 1 2"},
        {2e-3, 11, 0.055, 2750, 6, "5.5e-08 0.00275 6"},
    };
    for (const auto& c : cases) {
        const MomSweep s = TimeSweep(c.T, c.N, 0, {1, 1e-9, 2.5e-8, 0, 0, 0});
        EXPECT_DOUBLE_EQ(s.StopFrequency, c.stop) << c.N;
        EXPECT_DOUBLE_EQ(s.StartFrequency, c.start) << c.N;
        EXPECT_EQ(s.FrequencyCount, c.count) << c.N;
        EXPECT_EQ(Lines(MomProjectText(s, {}))[2], c.line3) << c.N;
    }
    // The waveform's code and six parameters, "." whatever the locale.
    EXPECT_EQ(TimeSweep(1e-6, 10, 3, {1.5, 2e-9, 0.25, 0, -1, 1e6}).ExcitationText,
              "3 1.5 2E-9 0.25 0 -1 1000000");
}

TEST(QuillexRun, ShortestWavelengthComesFromTheHigherEnd) {
    EXPECT_DOUBLE_EQ(LambdaMin(FrequencySweep(100e6, 300e6, 3, "", "", "")), 1.0);
    EXPECT_DOUBLE_EQ(LambdaMin(FrequencySweep(300e6, 100e6, 3, "", "", "")), 1.0);
}

TEST(QuillexRun, LoadCodesFilesAndArguments) {
    const struct {
        int n, k;
        const char* code;
    } codes[] = {{2, 0, "0 0"}, {2, 1, "1 0"}, {2, 2, "0 1"}, {3, 2, "0 1 0"}, {0, 0, "0"}};
    for (const auto& c : codes)
        EXPECT_EQ(MomLoadCode(c.n, c.k), c.code) << c.n << " " << c.k;
    EXPECT_EQ(PortWireNumber("2 4 ", 2), "4");
    EXPECT_EQ(PortWireNumber("2 4 ", 3), "");
    EXPECT_EQ(MomLoadText("8", "100"), "8 0.5 100 0 0\r\n");
    EXPECT_EQ(MomWireListText({"K3 - 8", "K - 9"}), "K3 - 8\r\nK - 9\r\n");
    EXPECT_EQ(MomSolverArguments("/a b/it's/B.wip", true, 4),
              (std::vector<std::string>{"YRLAisCalling", "/a b/it's/B.wip", "wsMinimized",
                                        "CloseApp", "4"}));
    const MomFiles files{"/w/B.geo"};
    EXPECT_EQ(files.Current(), "/w/B.current.dat");
    EXPECT_EQ(files.OnClose(), (std::vector<fs::path>{"/w/B.geo", "/w/B.wip", "/w/B.exc",
                                                      "/w/B.cxc", "/w/B.imp", "/w/B.txt"}));
    EXPECT_EQ(files.BeforeComputation().size(), 10u);
}

TEST(QuillexRun, FilesWrittenHereAreReadAndRunByTheSolver) {
    TempDir dir;
    const fs::path folder = dir / "with blank's";
    fs::create_directories(folder);
    const MomFiles files{folder / "B.geo"};
    // A straight cable 0.5 m above the ground plane between two port wires.
    senhet cable;
    cable.Name = "K";
    for (double x : {0.0, 1.0}) {
        xypoint p(0, 0);
        p.RealX = x;
        p.RealZ = -0.5;
        cable.RoutePoints.push_back(p);
    }
    zon zone;
    zone.RealSizeZ = 2;
    zone.Cables = {cable};
    const MomSweep sweep = FrequencySweep(100e6, 300e6, 3, "100M", "300M", "3");
    WireStructure wires;
    BuildWires(zone, LambdaMin(sweep), 10, 0.001, wires);
    ASSERT_EQ(wires.PortWireNumbers, "2 3 ");
    ASSERT_EQ(base::WriteFileAtomic(files.geo, GeometryFileText(wires.Wires)), "");
    ASSERT_EQ(base::WriteFileAtomic(files.Wip(), MomProjectText(sweep, {true, 0, 0, 0})), "");
    ASSERT_EQ(base::WriteFileAtomic(files.Imp(), MomLoadText("3", "100")), "");

    quill::SolverProject project;
    const quill::ReadReport report = quill::ReadProject(files.Wip(), project, '.');
    ASSERT_TRUE(report.projectRead);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(project.options.startfreq, "100");
    EXPECT_EQ(project.options.stopfreq, "300");
    EXPECT_TRUE(project.options.excplanewave);
    EXPECT_TRUE(project.grids.groundplane);
    EXPECT_EQ(quill::CellOf(project.grids.WireGrid, 1, 3), "0.5");
    EXPECT_EQ(quill::CellOf(project.grids.ImpGrid, 0, 0), "3");
    EXPECT_EQ(quill::CellOf(project.grids.ImpGrid, 0, 2), "100");

    // Unloaded: the run of a series without load file.
    fs::remove(files.Imp());
    std::vector<std::string> arguments = MomSolverArguments(files.Wip(), true, 3);
    std::ostringstream err;
    quill::SolverSettings settings;
    settings.WireGridRowCount = quill::kMinGridRows;
    ASSERT_EQ(quill::RunCallerWithoutWindow(quill::ParseCallerArguments(arguments), settings, err),
              0)
        << err.str();
    ASSERT_EQ(base::WriteFileAtomic(files.WireList(), MomWireListText(wires.WireSaveList)), "");
    const fs::path result = folder / "result.mat";
    momdata::mlfExtractmomdata(files.Current().string(), wires.PortWireNumbers, "0 0",
                               files.WireList().string(), result.string(), "100");
    const matrix::MatVariables v = matrix::LoadMat(result);
    const Eigen::MatrixXcd I = v.Get("Ifr").AsComplex();
    ASSERT_EQ(I.rows(), 3);
    ASSERT_EQ(I.cols(), 2);
    // A wave from straight above drives the cable along x only; mirrored at
    // the cable's middle the structure is the same and the field reversed, so
    // the two port wires carry opposite currents.
    for (Eigen::Index b = 0; b < 3; ++b) {
        EXPECT_GT(std::abs(I(b, 0)), 1e-6) << b;
        EXPECT_LT(std::abs(I(b, 0) + I(b, 1)), 1e-6 * std::abs(I(b, 0))) << b;
    }
}
