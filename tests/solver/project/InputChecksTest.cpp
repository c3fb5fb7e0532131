#include "solver/project/InputChecks.h"

#include "tests/solver/project/GridRows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace quill;
using gridrows::Row;

namespace {

// One dipole of 1 m on 5 basis functions (longest basis function 1/6 m: limit
// 180 MHz) fed in its middle, at 100 MHz.
SolverProject Dipole() {
    SolverProject p(InputGrids(6, 4, 4, 4));
    Row(p.grids.WireGrid, 0, {"0", "0", "0,1", "0", "0", "1,1", "0,001", "5"}, 1);
    Row(p.grids.VoltGrid, 0, {"1", "0,5", "1", "0"});
    p.options.startfreq = p.options.stopfreq = "100";
    return p;
}

bool Has(const MessageList& list, const std::string& line) {
    return std::find(list.begin(), list.end(), line) != list.end();
}

std::string Joined(const MessageList& list) {
    std::string s;
    for (const auto& line : list)
        s += "  [" + line + "]\n";
    return s;
}

} // namespace

// The start from the window and the batch validation on the same inputs: the
// first collects every finding and decides at the end, the second stops at the
// first stage with a finding and keeps only summaries.
TEST(InputChecks, StartAndBatchValidation) {
    TempDir dir;
    {
        std::ofstream vf(dir / "vf.dat");
        vf << "f re im\n1e6 1 0\n1e8 2 0\n";
    }
    const std::string noPoints = "Warning: Near-field point file couldn't be found - Near-field "
                                 "will not be computed";
    const struct Case {
        const char* name;
        std::function<void(SolverProject&)> change;
        StartDecision start;
        std::vector<std::string> startLines; // each must be in the list
        bool valid;
        std::string batchLine; // the first line of the batch list
    } cases[] = {
        {"clean", [](SolverProject&) {}, StartDecision::Go, {}, true, ""},
        {"no wires",
         [](SolverProject& p) { ClearGrid(p.grids.WireGrid, GridKind::Wire); },
         StartDecision::Refused,
         {"No wire structure defined", "Error: Wire id. in voltage source grid row 1 is out of range",
          "Simulation aborted..."},
         false, "No wire structure defined"},
        {"blank wire row",
         [](SolverProject& p) {
             Row(p.grids.WireGrid, 2, {"1", "0", "0,1", "1", "0", "1,1", "0,001", "5"}, 1);
         },
         StartDecision::Refused, {"Error: Empty row 2 in wiregrid"}, false,
         "Error found in wire structure"},
        {"blank source row",
         [](SolverProject& p) { Row(p.grids.VoltGrid, 2, {"1", "0,25", "1", "0"}); },
         StartDecision::Refused, {"Error: Empty row 2 in voltage source grid"}, false,
         "Error found in voltage source excitation"},
        {"blank load row",
         [](SolverProject& p) { Row(p.grids.ImpGrid, 1, {"1", "0,25", "50", "0", "0"}); },
         StartDecision::Refused, {"Error: Empty row 1 in impedance grid"}, false,
         "Error found in loading parameters"},
        {"zero length",
         [](SolverProject& p) { p.grids.WireGrid[0][6] = "0,1"; },
         StartDecision::Refused, {"Error: End points on wire 1 coincide"}, false,
         "Error found in wire structure"},
        {"radius just too large: a warning here, an error in batch",
         [](SolverProject& p) {
             Row(p.grids.WireGrid, 0, {"0", "0", "1", "0", "0", "4", "0,51", "2"}, 1);
             p.options.startfreq = p.options.stopfreq = "10";
         },
         StartDecision::Confirm,
         {"Warning: Radius of wire 1 too large compared to length of basis fcn., result may not "
          "be reliable"},
         false, "Error found in wire structure"},
        {"radius of half the basis length",
         [](SolverProject& p) {
             Row(p.grids.WireGrid, 0, {"0", "0", "1", "0", "0", "4", "0,5", "2"}, 1);
             p.options.startfreq = p.options.stopfreq = "10";
         },
         StartDecision::Go, {}, true, ""},
        {"no excitation",
         [](SolverProject& p) { ClearGrid(p.grids.VoltGrid, GridKind::Volt); },
         StartDecision::Refused, {"Error: Structure has no excitation"}, false,
         "Structure has no excitation"},
        {"plane wave only",
         [](SolverProject& p) {
             ClearGrid(p.grids.VoltGrid, GridKind::Volt);
             p.options.excplanewave = true;
         },
         StartDecision::Go, {}, true, ""},
        {"plane wave at 90 degrees over a PEC plane",
         [](SolverProject& p) {
             p.grids.groundplane = true;
             p.options.excplanewave = true;
             p.options.planetheta = "90";
         },
         StartDecision::Go, {}, false,
         "Error in Theta (excitation): Out of range. Value should be in range: 0 <= x < 90"},
        {"one frequency, stop below start",
         [](SolverProject& p) { p.options.stopfreq = "50"; },
         StartDecision::Go, {}, true, ""},
        {"two frequencies, stop below start",
         [](SolverProject& p) {
             p.options.stopfreq = "50";
             p.options.nofreq = "2";
         },
         StartDecision::Refused, {"Error: Stop frequency must be greater or equal to start frequency"},
         false, "Error: Stop frequency must be greater or equal to start frequency"},
        {"unreadable stop frequency",
         [](SolverProject& p) { p.options.stopfreq = "x"; },
         StartDecision::Refused, {"Error in stop frequency: Invalid floating point value"}, false,
         "Error in stop frequency: Invalid floating point value"},
        {"V(f) file covering 1 to 100 MHz",
         [](SolverProject& p) {
             p.grids.VoltGrid[0][4] = "vf.dat";
             p.options.startfreq = "1";
             p.options.nofreq = "2";
             p.options.stopfreq = "100";
         },
         StartDecision::Go, {}, true, ""},
        {"V(f) file short of 101 MHz: only the start tests it",
         [](SolverProject& p) {
             p.grids.VoltGrid[0][4] = "vf.dat";
             p.options.startfreq = "1";
             p.options.nofreq = "2";
             p.options.stopfreq = "101";
         },
         StartDecision::Refused,
         {"Error: File specified in voltage source grid row 1 doesn't cover the requested "
          "frequency range for simulation."},
         true, ""},
        {"V(f) file, one frequency, stop field beyond the file",
         [](SolverProject& p) {
             p.grids.VoltGrid[0][4] = "vf.dat";
             p.options.startfreq = "50";
             p.options.stopfreq = "500";
         },
         StartDecision::Go, {}, true, ""},
        {"missing V(f) file",
         [](SolverProject& p) { p.grids.VoltGrid[0][4] = "nowhere.dat"; },
         StartDecision::Refused,
         {"Error: File specified in voltage source grid row 1 doesn't exist"}, false,
         "Error found in voltage source excitation"},
        {"above the structure limit",
         [](SolverProject& p) {
             p.options.stopfreq = "200";
             p.options.nofreq = "2";
         },
         StartDecision::Confirm,
         {"Warning: Requested highest frequency is higher than the structure frequency limit.",
          "Structure frequency limit is approx. 180 MHz"},
         true, ""},
        {"S-parameters without voltage sources",
         [](SolverProject& p) {
             ClearGrid(p.grids.VoltGrid, GridKind::Volt);
             p.options.excplanewave = true;
             p.options.compspar = true;
         },
         StartDecision::Confirm,
         {"Warning: Requested computation of S-parameters will not be performed since no voltage "
          "sources are defined."},
         true, ""},
        {"S-parameters with current sources",
         [](SolverProject& p) {
             Row(p.grids.CurrSourceGrid, 0, {"1", "0,25", "1", "0"});
             p.options.compspar = true;
         },
         StartDecision::Confirm,
         {"Warning: S-parameters will be computed without taking defined current sources into "
          "account."},
         true, ""},
        {"voltage and current source at one place",
         [](SolverProject& p) { Row(p.grids.CurrSourceGrid, 0, {"1", "0,5", "1", "0"}); },
         StartDecision::Refused, {"Error: Voltage source 1 and current source 1 have same location"},
         false, "Error: Voltage source 1 and current source 1 have same location"},
        {"missing point file",
         [](SolverProject& p) {
             p.options.compnearfield = p.options.checknearfieldpointfile = true;
             p.options.nearfieldpointfile = "points.txt";
         },
         StartDecision::Confirm, {noPoints}, true, ""},
        {"near-field points beyond the cavity: only the start tests them",
         [](SolverProject& p) {
             Row(p.grids.WireGrid, 0, {"0,5", "0,5", "0,1", "0,5", "0,5", "1,1", "0,001", "5"}, 1);
             p.options.Greens.GreenFreeSpace = false;
             p.options.Greens.CavityLz = 2;
             p.options.compnearfield = true;
             p.options.xstop = "2";
         },
         StartDecision::Refused, {"Error: Near-field points in X-direction outside of cavity"},
         true, ""},
        {"near-field x range reversed",
         [](SolverProject& p) {
             p.options.compnearfield = true;
             p.options.xstart = "3";
         },
         StartDecision::Refused,
         {"Error: Near-field parameter X-stop must be greater or equal to X-start"}, false,
         "Error: Near-field parameter X-stop must be greater or equal to X-start"},
        {"same names, far field off",
         [](SolverProject&) {}, StartDecision::Go, {}, true, ""},
        {"current and far-field names one file",
         [](SolverProject& p) { p.options.compfarfield = true; },
         StartDecision::Refused,
         {"Error: Result files for current and far-field must have different names"}, true, ""},
        {"position -0.01",
         [](SolverProject& p) { p.grids.VoltGrid[0][1] = "-0,01"; },
         StartDecision::Refused,
         {"Error: Position of voltage source in row 1 is out of range. Valid range 0 - 1."}, false,
         "Error found in voltage source excitation"},
        {"positions 0 and 1",
         [](SolverProject& p) {
             p.grids.VoltGrid[0][1] = "0";
             Row(p.grids.VoltGrid, 1, {"1", "1", "1", "0"});
         },
         StartDecision::Go, {}, true, ""},
        {"distributed load, inf resistance",
         [](SolverProject& p) { Row(p.grids.ImpGrid, 0, {"1", "-1", " inf ", "0", "0"}); },
         StartDecision::Go, {}, true, ""},
        {"distributed load from a file",
         [](SolverProject& p) { Row(p.grids.ImpGrid, 0, {"1", "-1", "", "", "", "vf.dat"}); },
         StartDecision::Refused,
         {"Error: Distributed loading cannot be used when impedance is defined by file. Row 1 in "
          "impedance grid."},
         false, "Error found in loading parameters"},
        {"negative resistance",
         [](SolverProject& p) { Row(p.grids.ImpGrid, 0, {"1", "0,5", "-1", "0", "-1e-9"}); },
         StartDecision::Refused,
         {"Error: Resistance value in row 1 is negative", "Error: Capacitance value in row 1 is negative"},
         false, "Error found in loading parameters"},
    };
    for (const Case& c : cases) {
        SolverProject p = Dipole();
        c.change(p);
        const CheckContext context{dir.path().string(), ',', {}};
        ResultNames names{"a.dat", "b.dat", "c.dat", "d.dat"};
        if (std::string(c.name) == "same names, far field off")
            names.farfieldfile = "a.dat";
        if (std::string(c.name) == "current and far-field names one file")
            names.farfieldfile = "./a.dat";
        MessageList list{"left from before"};
        SolverProject forStart = p;
        const StartFindings found = CheckStart(forStart, names, list, context);
        EXPECT_EQ(found.decision, c.start) << c.name << "\n" << Joined(list);
        for (const auto& line : c.startLines)
            EXPECT_TRUE(Has(list, line)) << c.name << ": " << line << "\n" << Joined(list);
        if (c.start == StartDecision::Go)
            EXPECT_TRUE(list.empty()) << c.name << "\n" << Joined(list);
        if (c.start == StartDecision::Refused) {
            ASSERT_GE(list.size(), 2u) << c.name;
            EXPECT_EQ(list.back(), "Simulation aborted...") << c.name;
            EXPECT_EQ(list[list.size() - 2], "") << c.name;
        }
        if (std::string(c.name) == "missing point file")
            EXPECT_FALSE(forStart.options.compnearfield);

        MessageList batch{"left from before"};
        EXPECT_EQ(ValidateProject(p, batch, context), c.valid) << c.name << "\n" << Joined(batch);
        if (c.valid) {
            EXPECT_TRUE(batch.empty()) << c.name << "\n" << Joined(batch);
        } else {
            ASSERT_EQ(batch.size(), 3u) << c.name << "\n" << Joined(batch);
            EXPECT_EQ(batch[0], c.batchLine) << c.name;
            EXPECT_EQ(batch[2], "Simulation aborted...") << c.name;
        }
    }
}

// The geometry rules one by one, with verbose closing lines.
TEST(InputChecks, GeometryFindings) {
    const CheckContext context{"", '.', {}};
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> wires; // x1..z2, radius, basis
        bool pec;
        bool cavity;
        int result;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", {}, false, false, 0, {}},
        {"unreadable", {{"0", "0", "0", "0", "0", "x", "0.001", "5"}}, false, false, -1,
         {"Error: Invalid value(s) in wiregrid row 1, column z2", "",
          "Further checking not possible..."}},
        {"reversed twin",
         {{"0", "0", "0", "0", "0", "1", "0.001", "5"}, {"0", "0", "1", "0", "0", "0", "0.001", "5"}},
         false, false, -1,
         {"Error: Wire 1 and wire 2 are overlapping", "", "Further checking not possible..."}},
        {"below and in the ground plane",
         {{"0", "0", "-1", "0", "0", "1", "0.001", "5"}, {"0", "0", "0", "1", "0", "0", "0.001", "5"}},
         true, false, -1,
         {"Error: Points on wire 1 below ground plane", "Error: Wire 2 is placed in ground plane", "",
          "Further checking not possible..."}},
        {"outside the cavity twice",
         {{"-0.1", "0.5", "0.5", "2", "0.5", "0.5", "0.001", "5"}}, false, true, -1,
         {"Error: Points on wire 1 outside of cavity", "Error: Points on wire 1 outside of cavity", "",
          "Further checking not possible..."}},
        {"in a cavity wall",
         {{"0.2", "0", "0.5", "0.8", "0", "0.5", "0.001", "5"}}, false, true, -1,
         {"Error: Wire 1 is placed in cavity wall", "", "Further checking not possible..."}},
        {"parallel wires closer than a radius",
         {{"0", "0", "0", "0", "0", "1", "0.01", "5"}, {"0.005", "0", "0", "0.005", "0", "1", "0.001", "5"}},
         false, false, -1, {"Error: Points on wire 1 and wire 2 too close"}},
        {"longest basis 0.5 m: 60 MHz",
         {{"0", "0", "0", "0", "0", "1", "0.001", "1"}}, false, false, 1,
         {"No errors found in geometry!", "", "Upper frequency limit is approx. 60 MHz"}},
        {"longest basis 60 m: 500 kHz",
         {{"0", "0", "0", "0", "0", "120", "0.01", "1"}}, false, false, 1,
         {"No errors found in geometry!", "", "Upper frequency limit is approx. 500 kHz"}},
    };
    for (const auto& c : cases) {
        InputGrids g(4, 1, 1, 1);
        for (std::size_t r = 0; r < c.wires.size(); ++r)
            Row(g.WireGrid, r, c.wires[r], 1);
        g.groundplane = c.pec;
        engine::GreensFunctionSettings greens;
        greens.GreenFreeSpace = !c.cavity;
        MessageList list{"old"};
        double limit = -1;
        EXPECT_EQ(CheckGeometry(g, greens, limit, true, list, context), c.result) << c.name;
        EXPECT_EQ(list, c.lines) << c.name << "\n" << Joined(list);
    }
    // The same wire in centimetres has the same limit.
    InputGrids cm(2, 1, 1, 1);
    cm.WireGridUnit = 100;
    Row(cm.WireGrid, 0, {"0", "0", "0", "0", "0", "100", "0.1", "1"}, 1);
    MessageList list;
    double limit = 0;
    EXPECT_EQ(CheckGeometry(cm, {}, limit, true, list, context), 1);
    EXPECT_DOUBLE_EQ(limit, 60);
}

TEST(InputChecks, FieldRangeTexts) {
    const CheckContext context{"", ',', {}};
    const NumericField real{"f", nullptr, false, ""}, integer{"n", nullptr, true, ""};
    double v = 0;
    EXPECT_EQ(FieldErrorText(real, "1,5", {0, 1, true, true, true}, context, v),
              "Out of range. Value should be in range: 0 < x < 1");
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(FieldErrorText(real, "0", {0, 1, false, false, true}, context, v), "");
    EXPECT_EQ(FieldErrorText(real, "2", {0, 0.5, false, true, true}, context, v),
              "Out of range. Value should be in range: 0 <= x < 0,5");
    EXPECT_EQ(FieldErrorText(integer, "100000", {1, 100000, false, true, true}, context, v),
              "Out of range. Value should be in range: 1 <= x < 100000");
    EXPECT_EQ(FieldErrorText(integer, "1k", {}, context, v), "Invalid integer value");
    EXPECT_EQ(FieldErrorText(real, "", {}, context, v), "Invalid floating point value");
}

// The sweep's reduced check: only the start frequency counts, the V(f) range is
// not looked at, and its words differ from the start's where they say so.
TEST(InputChecks, SweepFormOfTheStartCheck) {
    TempDir dir;
    {
        std::ofstream vf(dir / "narrow.dat");
        vf << "1e6 1 0\n2e6 1 0\n";
    }
    const CheckContext context{dir.path().string(), ',', {}};
    const ResultNames names{"a.dat", "b.dat", "c.dat", "d.dat"};
    const struct {
        const char* name;
        std::function<void(SolverProject&)> change;
        StartDecision start, sweep;
        std::string sweepLine; // in the sweep's list ("" for an empty list)
    } cases[] = {
        {"stop frequency in error", [](SolverProject& p) { p.options.stopfreq = "x"; },
         StartDecision::Refused, StartDecision::Go, ""},
        {"stop above the limit, start below",
         [](SolverProject& p) {
             p.options.stopfreq = "500";
             p.options.nofreq = "2";
         },
         StartDecision::Confirm, StartDecision::Go, ""},
        {"start above the limit", [](SolverProject& p) { p.options.startfreq = p.options.stopfreq = "300"; },
         StartDecision::Confirm, StartDecision::Confirm,
         "Warning: Requested frequency is higher than the structure frequency limit."},
        {"V(f) file not covering the range", [](SolverProject& p) { p.grids.VoltGrid[0][4] = "narrow.dat"; },
         StartDecision::Refused, StartDecision::Go, ""},
        {"no excitation", [](SolverProject& p) { ClearGrid(p.grids.VoltGrid, GridKind::Volt); },
         StartDecision::Refused, StartDecision::Refused, "Structure has no excitation"},
    };
    for (const auto& c : cases) {
        SolverProject p = Dipole();
        c.change(p);
        MessageList list;
        SolverProject forStart = p;
        EXPECT_EQ(CheckStart(forStart, names, list, context).decision, c.start) << c.name << "\n" << Joined(list);
        EXPECT_EQ(CheckStart(p, names, list, context, CheckMode::Sweep).decision, c.sweep)
            << c.name << "\n" << Joined(list);
        if (c.sweepLine.empty())
            EXPECT_TRUE(list.empty()) << c.name << "\n" << Joined(list);
        else
            EXPECT_TRUE(Has(list, c.sweepLine)) << c.name << "\n" << Joined(list);
    }
}

// "Check..." of each page: the geometry's own report on the wire page; on the
// other pages a structure in error or none says so, an empty grid shows
// nothing, and a grid's own findings follow the geometry's wire count.
TEST(InputChecks, PageCheckButtons) {
    const std::vector<std::string> noWires = {"No wire structure defined", "",
                                              "Checking of sources not possible..."};
    const struct {
        const char* name;
        std::function<void(SolverProject&)> change;
        GridKind page;
        bool shown;
        std::vector<std::string> lines; // the whole list, or its first line alone
    } cases[] = {
        {"wires clean", {}, GridKind::Wire, true, {"No errors found in geometry!"}},
        {"no wires, wire page",
         [](SolverProject& p) { ClearGrid(p.grids.WireGrid, GridKind::Wire); },
         GridKind::Wire,
         false,
         {}},
        {"no wires, voltage page",
         [](SolverProject& p) { ClearGrid(p.grids.WireGrid, GridKind::Wire); }, GridKind::Volt,
         true, noWires},
        {"wire in error, load page",
         [](SolverProject& p) { p.grids.WireGrid[0][7] = "0"; },
         GridKind::Imp,
         true,
         {"Error found in wire structure", "", "Checking of loading not possible..."}},
        {"sources clean",
         {},
         GridKind::Volt,
         true,
         {"No errors found in voltage source excitation!"}},
        {"no current sources", {}, GridKind::CurrSource, false, {}},
        {"current source on wire 2 of 1",
         [](SolverProject& p) {
             Row(p.grids.CurrSourceGrid, 0, {"2", "0,5", "1", "0"});
         },
         GridKind::CurrSource,
         true,
         {"Error: Wire id. in current source grid row 1 is out of range"}},
        {"load with negative R",
         [](SolverProject& p) {
             Row(p.grids.ImpGrid, 0, {"1", "0,5", "-5", "0", "0"});
         },
         GridKind::Imp,
         true,
         {"Error: Resistance value in row 1 is negative"}},
    };
    for (const auto& c : cases) {
        SolverProject p = Dipole();
        if (c.change)
            c.change(p);
        MessageList list = {"left from before"};
        EXPECT_EQ(CheckPage(c.page, p, list, {"", ',', {}}), c.shown) << c.name;
        if (c.lines.size() > 1)
            EXPECT_EQ(list, c.lines) << c.name;
        else if (!c.lines.empty())
            EXPECT_TRUE(!list.empty() && list[0] == c.lines[0]) << c.name << "\n" << Joined(list);
        else
            EXPECT_TRUE(list.empty()) << c.name << "\n" << Joined(list);
    }
}
