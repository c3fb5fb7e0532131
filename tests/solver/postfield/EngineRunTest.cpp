// The post-processing against the engine's own results: the far field from a
// run's current file beside the far field the run wrote, and the power of a
// run's far-field file beside the input power of its marker. The engine uses
// c = 299 792 458 m/s and these computations 2.998e8 (≈0.07 % apart).
#include "solver/engine/ResultFiles.h"
#include "solver/engine/Simulation.h"
#include "solver/postfield/FieldFiles.h"
#include "solver/postfield/RadiatedPower.h"
#include "solver/project/CallerRun.h"
#include "solver/project/ProjectFile.h"
#include "tests/solver/project/GridRows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace postfield;

namespace enginerun {
namespace {

struct RunFiles {
    quill::ResultNames names;
    engine::ResultData far;
};

RunFiles RunProject(const quill::SolverProject& p, const std::filesystem::path& dir) {
    RunFiles run;
    run.names = quill::ResultNamesFor((dir / "p.wip").string());
    quill::SolverSettings settings;
    settings.FilePrecision = 17;
    const engine::SimulationInput in =
        quill::MakeSimulationInput(p, settings, run.names, {dir.string(), '.', {}});
    engine::SimulationObserver silent;
    EXPECT_EQ(engine::RunEngine(in, silent).status, engine::RunStatus::Completed);
    std::string error;
    EXPECT_TRUE(engine::ReadResultFile(run.names.farfieldfile, engine::ResultKind::FarField,
                                       run.far, error))
        << error;
    return run;
}

// The largest difference of |Eθ| and |Eφ| between our far field from the
// run's current file and the run's own, over the peak of the run's.
double FarFieldMismatch(int basis, const std::filesystem::path& dir) {
    quill::SolverProject p(quill::InputGrids(4, 2, 2, 2));
    const std::string n = std::to_string(basis);
    gridrows::Row(p.grids.WireGrid, 0, {"0", "0", "0", "0", "0", "0.25", "0.001", n}, 1);
    gridrows::Row(p.grids.WireGrid, 1, {"0", "0", "0.25", "0.5", "0", "0.25", "0.001", n}, 1);
    gridrows::Row(p.grids.VoltGrid, 0, {"1", "0.1", "1", "0"});
    p.options.startfreq = p.options.stopfreq = "250";
    p.options.compfarfield = true;
    p.options.thetastart = "0", p.options.thetastop = "180", p.options.thetainc = "10";
    p.options.phistart = "0", p.options.phistop = "350", p.options.phiinc = "25";
    const RunFiles run = RunProject(p, dir);
    ElementTables t;
    std::string error;
    EXPECT_TRUE(AnalyseCurrentFile(run.names.currentfile, t, error)) << error;
    FieldRun ours;
    ours.currentFile = run.names.currentfile;
    ours.outputFile = (dir / "ours.farfield.dat").string();
    ours.precision = 17;
    EXPECT_EQ(ComputeFarFieldFile(t, ours, {0, 180, 10}, {0, 350, 25}).end, RunEnd::Done);
    engine::ResultData mine;
    EXPECT_TRUE(engine::ReadResultFile(ours.outputFile, engine::ResultKind::FarField, mine, error))
        << error;
    const auto& a = run.far.blocks.at(0).rows;
    const auto& b = mine.blocks.at(0).rows;
    EXPECT_EQ(a.size(), b.size());
    double peak = 0, worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        peak = std::max({peak, a[i][2], a[i][4]});
        worst = std::max({worst, std::abs(a[i][2] - b[i][2]), std::abs(a[i][4] - b[i][4])});
    }
    return worst / peak;
}

} // namespace

// An inverted L in free space: within 2 % of the run's peak, and closer with
// finer current elements.
TEST(FieldFromARun, FarFieldFromTheCurrentFileMatchesTheRuns) {
    TempDir coarse, fine;
    const double at21 = FarFieldMismatch(21, coarse.path());
    const double at41 = FarFieldMismatch(41, fine.path());
    EXPECT_LT(at21, 0.02);
    EXPECT_LT(at41, 0.02);
    EXPECT_LT(at41, at21);
}

// The shipped half-wave dipole, lossless, over the whole sphere: the power of
// its far-field file is the input power of the marker.
TEST(FieldFromARun, PowerOfTheRunsFarFieldIsItsInputPower) {
    TempDir dir;
    quill::SolverProject p;
    const auto report = quill::ReadProject(std::filesystem::path(YRLA_SOURCE_DIR) / "examples" /
                                               "quillex" / "Half-wave dipole.wip",
                                           p, '.');
    ASSERT_TRUE(report.projectRead);
    p.options.startfreq = p.options.stopfreq = "300";
    p.options.nofreq = "1";
    p.options.compfarfield = true;
    p.options.thetastart = "0", p.options.thetastop = "180", p.options.thetainc = "1";
    p.options.phistart = "0", p.options.phistop = "360", p.options.phiinc = "1";
    for (auto& row : p.grids.ImpGrid)
        for (auto& cell : row)
            cell.clear();
    const RunFiles run = RunProject(p, dir.path());
    FarFieldCounts counts;
    std::string error;
    ASSERT_TRUE(AnalyseFarFieldFile(run.names.farfieldfile, counts, error)) << error;
    const PowerResult power = ComputeRadiatedPower(run.names.farfieldfile, counts);
    ASSERT_EQ(power.lines.size(), 1u);
    const double pin = run.far.blocks.at(0).marker.at(3);
    ASSERT_GT(pin, 0);
    EXPECT_NEAR(power.lines[0].power / pin, 1, 0.005);
}

} // namespace enginerun
