/*
 * Runs sweeps and batches on a small dipole project and checks what each run is given, what is
 * refused, and what is left in memory and on disk. A sweep changes the wire grid step by step and
 * calls hooks.run at its points; several tests only record the structure there and return Done(),
 * while the tests of result files go on through RunSweepPoint to the engine. Where a test looks at
 * the grid after a sweep, it must hold the same text as before. The batch tests write projects
 * into a temporary folder and hand their paths to RunBatch, which reports a status and a reason in
 * each row.
 */
#include "solver/project/BatchJob.h"
#include "solver/project/Sweep.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "solver/engine/ResultFiles.h"
#include "tests/solver/project/GridRows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <stdexcept>

using namespace quill;
using gridrows::Row;

namespace {

// A dipole of 100 mm in a millimetre grid and a tagged wire beside it.
SolverProject MillimetreDipole() {
    SolverProject p(InputGrids(4, 2, 2, 2));
    // Grid units per metre: a sweep step of 1e-3 m adds 1 to a cell.
    p.grids.WireGridUnit = 1000;
    // The cells are filled from column 1 on: columns 1 to 3 and 4 to 6 hold the two ends, column 7
    // the radius and column 9 the tag.
    Row(p.grids.WireGrid, 0, {"0", "0", "-50", "0", "0", "50", "1", "5", "dip"}, 1);
    Row(p.grids.WireGrid, 1, {"200", "0", "-50", "200", "0", "50", "1", "5", "other"}, 1);
    Row(p.grids.VoltGrid, 0, {"1", "0.5", "1", "0"});
    p.options.startfreq = p.options.stopfreq = "300";
    return p;
}

// Takes the difference of the z cells alone, which is the whole length because these wires run
// along z: 50 - (-50) = 100. Both cells must hold numbers, as the results of CellNumber are
// dereferenced directly.
double Length(const InputGrids& g, std::size_t r) {
    return *CellNumber(g.WireGrid[r][6], '.') - *CellNumber(g.WireGrid[r][3], '.');
}

// Reports a completed run without computing anything, so that a sweep goes on to its next point.
engine::RunResult Done() {
    return {engine::RunStatus::Completed, {}, {}, {}};
}

} // namespace

// dL is in metres while the grid is in millimetres: each point is 1 mm longer.
TEST(Sweep, LengthInAMillimetreGrid) {
    SolverProject p = MillimetreDipole();
    const CellTable before = p.grids.WireGrid;
    SweepSpec spec;
    spec.kind = SweepKind::Length;
    // Rows are counted from 1 here, so only the dipole at index 0 is swept and the wire "other"
    // has to keep its length of 100.
    spec.first = spec.last = 1;
    spec.points = 3;
    spec.lengthStep = 1e-3;
    std::vector<double> values, lengths, others;
    std::vector<bool> fresh;
    SweepHooks hooks;
    // The step is already applied when this hook is called, so the lengths must be taken here;
    // after RunSweep the grid holds its old text again.
    hooks.run = [&](const SolverProject& at, bool newFiles, double value) {
        values.push_back(value);
        fresh.push_back(newFiles);
        lengths.push_back(Length(at.grids, 0));
        others.push_back(Length(at.grids, 1));
        return Done();
    };
    const SweepOutcome out = RunSweep(p, spec, hooks, {"", '.', {}});
    EXPECT_TRUE(out.completed) << out.message;
    // The swept value stays in metres although the cells are in millimetres. Only the first point
    // asks for new files.
    EXPECT_EQ(values, (std::vector<double>{0, 0.001, 0.002}));
    EXPECT_EQ(fresh, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[1] - lengths[0], 1, 1e-12);
    EXPECT_NEAR(lengths[2] - lengths[0], 2, 1e-12);
    EXPECT_EQ(others, (std::vector<double>{100, 100, 100}));
    EXPECT_EQ(p.grids.WireGrid, before);
    EXPECT_EQ(p.grids.WireGridUnit, 1000);
}

// Abort at point 2 and an exception in a run: the grid text comes back.
TEST(Sweep, GridComesBackAfterAbortAndException) {
    for (const bool thrown : {false, true}) {
        SolverProject p = MillimetreDipole();
        const CellTable before = p.grids.WireGrid;
        SweepSpec spec;
        spec.kind = SweepKind::Radius;
        spec.byTag = true;
        spec.tag = "dip";
        // The radius step keeps its default, which the check below takes as 0.1 grid units, or
        // 1e-4 m, per point.
        spec.points = 4;
        int point = 0;
        SweepHooks hooks;
        // The run hook is not given the point number, so it is kept here. The radius check relies
        // on this hook being called before the run and counting from 1: point 2 expects 1 + 0.1 *
        // 1 = 1.1.
        hooks.pointStarted = [&](int k) { point = k; };
        hooks.run = [&](const SolverProject& at, bool, double) {
            EXPECT_NEAR(*CellNumber(at.grids.WireGrid[0][7], '.'), 1 + 0.1 * (point - 1), 1e-12);
            if (thrown && point == 2)
                throw std::runtime_error("injected");
            return Done();
        };
        // Turns true once point 2 has been reported as started. The sweep then ends with pointsRun
        // at 2 out of 4, so the point at which the abort came is counted.
        hooks.abortRequested = [&] { return point == 2; };
        if (thrown) {
            // The exception has to reach the caller, and the grid must still be restored on the
            // way out, as the comparison after this branch shows.
            EXPECT_THROW(RunSweep(p, spec, hooks, {"", '.', {}}), std::runtime_error);
        } else {
            const SweepOutcome out = RunSweep(p, spec, hooks, {"", '.', {}});
            EXPECT_FALSE(out.completed);
            EXPECT_EQ(out.pointsRun, 2);
        }
        EXPECT_EQ(p.grids.WireGrid, before) << thrown;
    }
}

// A step that makes the structure invalid stops before its run.
TEST(Sweep, EachSweptStructureIsChecked) {
    SolverProject p = MillimetreDipole();
    SweepSpec spec;
    spec.kind = SweepKind::Radius;
    spec.points = 3;
    spec.radiusStep = 0.1; // 100 mm: the radius outgrows the wire's basis length
    int runs = 0;
    SweepHooks hooks;
    hooks.run = [&](const SolverProject&, bool, double) {
        ++runs;
        return Done();
    };
    const SweepOutcome out = RunSweep(p, spec, hooks, {"", '.', {}});
    EXPECT_FALSE(out.completed);
    // Point 1 runs with the unchanged radius of 1. At point 2 the radius would be 1 + 100 = 101 on
    // a wire 100 long, so the check ends the sweep before the hook is called again.
    EXPECT_EQ(runs, 1);
    EXPECT_NE(out.message.find("Radius of wire 1 too large"), std::string::npos) << out.message;

    // The same spec now tries refusals of the spec itself, which arrive in the outcome's message
    // as well.
    spec.byTag = true;
    spec.tag = "none";
    EXPECT_EQ(RunSweep(p, spec, hooks, {"", '.', {}}).message,
              "Tag was not found in wire structure, check spelling");
    // The unknown tag is still set but no longer selects the rows, so the zero increment is what
    // gets refused.
    spec.byTag = false;
    spec.kind = SweepKind::Length;
    spec.lengthStep = 0;
    EXPECT_EQ(RunSweep(p, spec, hooks, {"", '.', {}}).message,
              "Length increment must be greater than zero");
}

// A move by (0.05, 0, 0) m and a turn by 90 degrees about z through a centre
// given in metres, in a millimetre grid: the points carry |d| and the summed
// angles, the wires stand where the closed form puts them, and the grid comes
// back afterwards. All-zero increments are refused before any run.
TEST(Sweep, MoveAndRotateSteps) {
    SolverProject p = MillimetreDipole();
    const CellTable before = p.grids.WireGrid;
    SweepSpec move;
    move.kind = SweepKind::Move;
    move.points = 3;
    // 0.05 m is 50 grid units, which puts x at 0, 50 and 100.
    move.move[0] = 0.05;
    std::vector<double> values, x1;
    SweepHooks hooks;
    hooks.run = [&](const SolverProject& at, bool, double value) {
        values.push_back(value);
        x1.push_back(*CellNumber(at.grids.WireGrid[0][1], '.'));
        return Done();
    };
    EXPECT_TRUE(RunSweep(p, move, hooks, {"", '.', {}}).completed);
    EXPECT_EQ(values, (std::vector<double>{0, 0.05, 0.1}));
    EXPECT_EQ(x1, (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(p.grids.WireGrid, before);

    SweepSpec turn;
    turn.kind = SweepKind::Rotate;
    turn.byTag = true;
    turn.tag = "other";
    turn.points = 3;
    turn.centre[0] = 0.15; // 150 mm
    turn.turn[2] = 90;
    // Both run hooks write to this vector by reference, so the values of the move must go before
    // the turn adds its own.
    values.clear();
    std::vector<std::array<double, 2>> xy;
    hooks.run = [&](const SolverProject& at, bool, double value) {
        values.push_back(value);
        xy.push_back({*CellNumber(at.grids.WireGrid[1][1], '.'), *CellNumber(at.grids.WireGrid[1][2], '.')});
        return Done();
    };
    EXPECT_TRUE(RunSweep(p, turn, hooks, {"", '.', {}}).completed);
    EXPECT_EQ(values, (std::vector<double>{0, 90, 180}));
    // The wire starts at x = 200, which is 50 from the centre at x = 150. A quarter turn takes it
    // to (150, 50) and a half turn to (100, 0).
    const double expected[3][2] = {{200, 0}, {150, 50}, {100, 0}};
    for (std::size_t k = 0; k < 3; ++k) {
        // Sine and cosine of these angles are not exact in floating point, so the points are
        // compared within 2e-10 rather than for equality.
        EXPECT_NEAR(xy[k][0], expected[k][0], 1e-12 * 200) << k;
        EXPECT_NEAR(xy[k][1], expected[k][1], 1e-12 * 200) << k;
    }
    EXPECT_EQ(p.grids.WireGrid, before);

    move.move[0] = 0;
    turn.turn[2] = 0;
    // Asked directly, without a sweep, so no hook is involved in the refusal.
    EXPECT_EQ(SweepRefusal(p.grids, move), "All increments are equal to zero");
    EXPECT_EQ(SweepRefusal(p.grids, turn), "All rotation increments are zero");
}

// Which rows a step takes: numbers in either order, numbers past the filled
// rows, an empty tag, and a radius cell that is no number ending the step.
TEST(Sweep, GroupOfAStep) {
    const struct {
        const char* name;
        bool byTag;
        int first, last;
        std::string tag;
        std::function<void(InputGrids&)> change;
        std::vector<std::string> radii; // of rows 1 to 4 afterwards
    } cases[] = {
        {"1 to 2", false, 1, 2, "", {}, {"1.5", "1.5", "1", ""}},
        {"2 to 1", false, 2, 1, "", {}, {"1.5", "1.5", "1", ""}},
        {"past the filled rows", false, 4, 4, "", {}, {"1", "1", "1", ""}},
        {"empty tag", true, 0, 0, "", {}, {"1", "1.5", "1", ""}},
        {"tag with case", true, 0, 0, "Dip", {}, {"1", "1", "1", ""}},
        {"radius no number", false, 1, 3, "",
         [](InputGrids& g) { g.WireGrid[1][7] = "x"; }, {"1.5", "x", "1", ""}},
    };
    for (const auto& c : cases) {
        SolverProject p = MillimetreDipole();
        // Takes the tag off the second wire and adds a third, so the rows are "dip", untagged,
        // "other" and one unfilled. An empty tag must pick row 2 but leave the unfilled row 4
        // alone.
        Row(p.grids.WireGrid, 1, {"0", "100", "-50", "0", "100", "50", "1", "5", ""}, 1);
        Row(p.grids.WireGrid, 2, {"200", "0", "-50", "200", "0", "50", "1", "5", "other"}, 1);
        // Cases without a change hold an empty std::function, and calling that would throw.
        if (c.change)
            c.change(p.grids);
        SweepSpec spec;
        spec.kind = SweepKind::Radius;
        spec.byTag = c.byTag;
        spec.first = c.first;
        spec.last = c.last;
        spec.tag = c.tag;
        spec.radiusStep = 0.5e-3; // metres: half a millimetre in this grid
        // Applies step 1 without RunSweep, so no structure check comes in between: 1 + 0.5e-3 *
        // 1000 = 1.5. In the last case row 1 is already at 1.5 when the "x" in row 2 ends the
        // step, so row 3 keeps its 1 although it lies in the range.
        ApplySweepStep(p.grids, spec, 1, '.');
        for (std::size_t r = 0; r < 4; ++r)
            EXPECT_EQ(p.grids.WireGrid[r][7], c.radii[r]) << c.name << " row " << r + 1;
    }
}

// N of 1, 0 or below: one run on the unchanged structure, swept value 0.
TEST(Sweep, OnePointOrFewerRunsTheStructureOnce) {
    for (const int n : {1, 0, -3}) {
        SolverProject p = MillimetreDipole();
        const CellTable before = p.grids.WireGrid;
        SweepSpec spec;
        spec.points = n;
        std::vector<double> values;
        SweepHooks hooks;
        hooks.run = [&](const SolverProject& at, bool newFiles, double value) {
            // The only run is also the first one, so it has to start the files.
            EXPECT_TRUE(newFiles);
            EXPECT_EQ(at.grids.WireGrid, before);
            values.push_back(value);
            return Done();
        };
        EXPECT_TRUE(RunSweep(p, spec, hooks, {"", '.', {}}).completed) << n;
        // A single entry proves two things at once: the hook was called once, and the swept value
        // was 0.
        EXPECT_EQ(values, (std::vector<double>{0})) << n;
    }
}

// Through the driver: one set of files, one block per point, markers in metres.
TEST(Sweep, PointsLandAsBlocksOfOneFile) {
    TempDir dir;
    SolverProject p = MillimetreDipole();
    const std::string wip = (dir / "s.wip").string();
    SweepSpec spec;
    // The kind, the rows and the increment keep their defaults; the markers expected below amount
    // to 0.001 m per point.
    spec.points = 3;
    engine::SimulationObserver silent;
    SweepHooks hooks;
    // newFiles must be passed on as it comes: the first point starts the files and the later ones
    // add their blocks, which is how three blocks end up in one file.
    hooks.run = [&](const SolverProject& at, bool newFiles, double value) {
        return RunSweepPoint(at, SolverSettings(), ResultNamesFor(wip),
                             {dir.path().string(), '.', {}}, silent, newFiles, value);
    };
    ASSERT_TRUE(RunSweep(p, spec, hooks, {dir.path().string(), '.', {}}).completed);
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(dir / "s.current.dat", text, error)) << error;
    engine::ResultData data;
    ASSERT_TRUE(engine::ReadResultText(text, engine::ResultKind::Current, data, error)) << error;
    ASSERT_EQ(data.blocks.size(), 3u);
    EXPECT_EQ(data.blocks[0].value, 0);
    EXPECT_DOUBLE_EQ(data.blocks[1].value, 0.001);
    EXPECT_DOUBLE_EQ(data.blocks[2].value, 0.002);
}

// A sweep point computes the run's start frequency (its block is marked with
// the swept value in place of the frequency, so a point holds one block) into
// the result files the window names; the project's ordinary results stay.
TEST(Sweep, EveryPointRunsTheStartFrequencyIntoTheNamedFiles) {
    TempDir dir;
    SolverProject p = MillimetreDipole();
    // Three frequencies from 100 to 300, of which a sweep point may compute only the first. With
    // all three, a point would not fit into one block.
    p.options.startfreq = "100";
    p.options.stopfreq = "300";
    p.options.nofreq = "3";
    const CheckContext context{dir.path().string(), '.', {}};
    // Any text will do as the ordinary result, since the test only checks that it is still there
    // unchanged after the sweep.
    ASSERT_TRUE(base::WriteFileAtomic(dir / "s.current.dat", "ordinary").empty());
    ResultNames names = ResultNamesFor((dir / "s.wip").string());
    // Only the currents go to another file; the other names still belong to s.wip.
    names.currentfile = (dir / "sweep.current.dat").string();
    SweepSpec spec;
    spec.points = 2;
    engine::SimulationObserver silent;
    SweepHooks hooks;
    hooks.run = [&](const SolverProject& at, bool newFiles, double value) {
        return RunSweepPoint(at, SolverSettings(), names, context, silent, newFiles, value);
    };
    ASSERT_TRUE(RunSweep(p, spec, hooks, context).completed);
    std::string ordinary, error;
    ASSERT_TRUE(base::ReadFile(dir / "s.current.dat", ordinary, error));
    EXPECT_EQ(ordinary, "ordinary");
    // Uses EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot
    // stand in a function that returns one.
    const auto read = [](const std::string& file) {
        std::string text, error;
        engine::ResultData data;
        EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
        EXPECT_TRUE(engine::ReadResultText(text, engine::ResultKind::Current, data, error))
            << error;
        return data;
    };
    const engine::ResultData swept = read(names.currentfile);
    ASSERT_EQ(swept.blocks.size(), 2u);

    // Each structure run the ordinary way at the start frequency alone.
    SolverProject longer = p;
    // Step 1 of the same spec gives the structure of the second point; the first point is the
    // project as it stands.
    ApplySweepStep(longer.grids, spec, 1, '.');
    for (int point = 0; point < 2; ++point) {
        SolverProject at = point == 0 ? p : longer;
        // Equal start and stop frequencies leave the ordinary run with one block to compare.
        at.options.stopfreq = at.options.startfreq;
        const std::string name = (dir / ("plain" + std::to_string(point) + ".dat")).string();
        const engine::SimulationInput in =
            MakeSimulationInput(at, SolverSettings(), {name, "", "", ""}, context);
        ASSERT_EQ(engine::RunEngine(in, silent).status, engine::RunStatus::Completed);
        const engine::ResultData plain = read(name);
        ASSERT_EQ(plain.blocks.size(), 1u);
        EXPECT_DOUBLE_EQ(swept.blocks[size_t(point)].value, point * 0.001) << point;
        // Compared for equality without a tolerance: both ways compute the same structure at the
        // same frequency and write it to a file.
        EXPECT_EQ(swept.blocks[size_t(point)].rows, plain.blocks[0].rows) << point;
    }
    // Without this, a step that changed nothing would pass, as both sweep points and both ordinary
    // runs would then agree.
    EXPECT_NE(swept.blocks[0].rows, swept.blocks[1].rows);
}

// The files a sweep would replace: those it writes (currents always, the
// rest as switched on, S-parameters only with a voltage source) that exist.
TEST(Sweep, ResultsItWouldReplace) {
    TempDir dir;
    const ResultNames names = ResultNamesFor((dir / "s.wip").string());
    // The near field file is not created, so the case that switches the near field on shows that a
    // result without a file is not listed.
    for (const std::string* f : {&names.currentfile, &names.farfieldfile, &names.sparfile})
        ASSERT_TRUE(base::WriteFileAtomic(*f, "old").empty());
    const struct {
        const char* name;
        bool far, near, spar, volts;
        std::vector<std::string> replaced;
    } cases[] = {
        {"currents only", false, false, false, true, {names.currentfile}},
        {"far field on", true, false, false, true, {names.currentfile, names.farfieldfile}},
        {"near field on, no such file", false, true, false, true, {names.currentfile}},
        {"S-parameters", false, false, true, true, {names.currentfile, names.sparfile}},
        {"S-parameters without a voltage source", false, false, true, false, {names.currentfile}},
    };
    for (const auto& c : cases) {
        SolverProject p = MillimetreDipole();
        p.options.compfarfield = c.far;
        p.options.compnearfield = c.near;
        p.options.compspar = c.spar;
        // The S-parameter file exists and its option is on in this case, so only the empty voltage
        // grid can keep it off the list.
        if (!c.volts)
            ClearGrid(p.grids.VoltGrid, GridKind::Volt);
        // The order counts too: the currents file comes first, then the others.
        EXPECT_EQ(ExistingSweepResults(p, names), c.replaced) << c.name;
    }
    EXPECT_EQ(
        ReplaceResultsQuestion({"/a/x.current.dat", "/a/x.farfield.dat"}),
        "The sweep replaces the result files:\n/a/x.current.dat\n/a/x.farfield.dat\n\nContinue?");
}

namespace {

// Googletest builds the fixture anew for each test, so every batch test gets a temporary folder of
// its own.
class Batch : public ::testing::Test {
protected:
    TempDir dir;
    // Writes the dipole project with three frequencies from 100 to 300 and returns its path for a
    // BatchRow. A non-empty exc goes into column 4 of the first voltage row and names a file with
    // source values, as the short.dat case below uses it.
    std::string Project(const std::string& name, const std::string& exc = {}) {
        SolverProject p = MillimetreDipole();
        p.options.startfreq = "100";
        p.options.stopfreq = "300";
        p.options.nofreq = "3";
        if (!exc.empty())
            p.grids.VoltGrid[0][4] = exc;
        EXPECT_FALSE(WriteProject(dir / name, p, '.', "d"));
        return (dir / name).string();
    }
};

} // namespace

// Each row that ends in "Error" carries its reason: the file that could not
// be read (a cut geometry file too: it would run without its wires), the
// check's finding or the run's message.
TEST_F(Batch, GoodUnreadableAndFailingRuns) {
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the batch reads it.
        std::ofstream(dir / "short.dat") << "1e8 1 0\n2e8 1 0\n"; // no value at 300 MHz
    }
    const std::string cut = Project("cut.wip");
    // WriteProject has put the geometry beside the .wip file. Dropping its last 30 bytes makes it
    // end too early while cut.wip itself stays whole.
    std::filesystem::resize_file(dir / "cut.geo", std::filesystem::file_size(dir / "cut.geo") - 30);
    // Written in full first; then its geometry file is replaced by one that can be read but holds
    // no wires, so the error comes from the check and not from reading.
    const std::string refused = Project("refused.wip");
    { std::ofstream(dir / "refused.geo") << "0\n"; }
    // The failing rows follow one another and each must get its own reason, so an error in one row
    // may not end the batch.
    std::vector<BatchRow> rows = {{Project("good.wip")},
                                  {(dir / "missing.wip").string()},
                                  {cut},
                                  {refused},
                                  {Project("fails.wip", "short.dat")}};
    SolverProject loaded(InputGrids(4, 2, 2, 2));
    MessageList list;
    RunBatch(rows, loaded, SolverSettings(), list);
    const struct {
        const char* status;
        const char* reason;
    } expected[] = {{"Finished", ""},
                    {"Error", "missing.wip"},
                    {"Error", "cut.geo"},
                    {"Error", "No wire structure defined"},
                    {"Error", "voltage source file"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(rows[r].file);
        EXPECT_STREQ(StatusWord(rows[r].status), expected[r].status);
        // An empty reason needs its own comparison, because searching for an empty string succeeds
        // in any text.
        if (*expected[r].reason)
            EXPECT_NE(rows[r].reason.find(expected[r].reason), std::string::npos) << rows[r].reason;
        else
            EXPECT_EQ(rows[r].reason, "");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "good.current.dat"));
    // No currents file means that the cut project was turned away before its run, not computed
    // with the wires that were left.
    EXPECT_FALSE(std::filesystem::exists(dir / "cut.current.dat"));
    // The failed run's message is in the list, not in a box.
    ASSERT_FALSE(list.empty());
    // fails.wip is the last row, so its message has to be the last one in the list.
    EXPECT_NE(list.back().find("voltage source file"), std::string::npos) << list.back();
}

TEST_F(Batch, AbortInTheSecondProject) {
    // The hook below reads the status from this same vector while RunBatch updates it; a copy
    // would never show the second row as computing.
    std::vector<BatchRow> rows = {{Project("a.wip")}, {Project("b.wip")}, {Project("c.wip")}};
    SolverProject loaded(InputGrids(4, 2, 2, 2));
    MessageList list;
    BatchHooks hooks;
    // Raises the abort only while the second row is computing, so the first has finished by then
    // and the third has not begun and stays "Pending".
    hooks.checkpoint = [&] {
        if (rows[1].status == BatchStatus::Computing)
            engine::Engine().Simul.AbortRequested = 1;
    };
    RunBatch(rows, loaded, SolverSettings(), list, hooks);
    EXPECT_STREQ(StatusWord(rows[0].status), "Finished");
    EXPECT_STREQ(StatusWord(rows[1].status), "Aborted");
    EXPECT_STREQ(StatusWord(rows[2].status), "Pending");
    // The flag belongs to the engine, which outlives this test, so it is put back to 0 for
    // whatever runs next.
    engine::Engine().Simul.AbortRequested = 0;
}
