/*
 * Checks the survey of a model's generators: whether anything excites it, and how long a time
 * window its sources need. ScanCircuitGenerators reads one circuit list and adds to the
 * GeneratorScan it is given, so several lists can share one record. Windows that depend on data
 * files come from the file itself or from a query function passed in its place.
 */
#include "analysis/Surveys.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace analysis::test {
namespace {

// A generator excites only if the number after its kind, the amplitude, is non-zero. An amplitude
// that cannot be read counts as none instead of throwing, and a lower-case v is not taken as a
// generator. An E line followed by a file name excites without the file having to exist.
TEST(SurveyTest, WhatExcitesACircuit) {
    struct Case {
        TextList lines;
        bool excited;
    };
    const Case cases[] = {
        {{}, false},
        {{"L 1 1 2 1 0 1e-6 L1"}, true},
        {{"V 1 0 1 1 8 0 0 0 0 0 0 V1"}, false},
        {{"V 1 0 1 1 8 x 0 0 0 0 0 V1"}, false},
        {{"R 1 1 2 1 50 R1", "E", "eq.mat"}, true},
        {{"v 1 0 1 1 8 1 0 0 0 0 0 V1"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CircuitHasExcitation(c.lines), c.excited) << ::testing::PrintToString(c.lines);
}

TEST(SurveyTest, CouplingUnitExcitesOnlyWithAmplitude) {
    Project p = ModelB();
    // Replaces the generator in U1 with a passive load, so that the coupling unit on K2 is the
    // only source left. Its first wave parameter is the amplitude, cleared further down.
    for (auto* port : {&p.ZoneList[0].FunctionUnits[0].Ports[0]})
        port->Circuit = {"R 1 0 1 1 50 R1", "A 1 1 A1"};
    EXPECT_TRUE(ModelHasExcitation(p));
    p.ZoneList[1].Cables[0].CouplingUnits[0].WaveParams[0] = 0;
    EXPECT_FALSE(ModelHasExcitation(p));
    const GeneratorScan scan = ScanModelGenerators(p);
    EXPECT_EQ(scan.GeneratorCount, 0);
}

TEST(SurveyTest, TimeWindowsOfTheGeneratorKinds) {
    struct Case {
        const char* what;
        TextList lines;
        double window;
    };
    // The trapezoid's times add up to 1 + 2 + 10 + 2 = 15 ns and count twice, giving 30 ns. The
    // window starts from 1e-17, and a repetition frequency puts its period, here 1 us, in place of
    // that term. A step counts four times its delay and a switch twice its time.
    const Case cases[] = {
        {"trapezoid without repetition", {"V 1 0 1 1 0 1 1e-9 2e-9 10e-9 2e-9 0 V1"}, 3e-8 + 1e-17},
        {"trapezoid repeated at 1 MHz", {"V 1 0 1 1 0 1 1e-9 2e-9 10e-9 2e-9 1e6 V1"}, 3e-8 + 1e-6},
        {"Dirac of zero width", {"I 1 0 1 1 7 1 0 0 0 0 0 I1"}, 1e-9 + 1e-17},
        {"damped sine of zero frequency skipped", {"V 1 0 1 1 3 1 0 1e-6 1e-6 0 0 V1"}, 1e-17},
        {"step", {"V 1 0 1 1 8 1 2e-9 0 0 0 0 V1"}, 8e-9 + 1e-17},
        {"switch", {"S 1 1 2 1 5e-9 S1"}, 1e-8 + 1e-17},
        {"equivalent as the last line names nothing", {"R 1 1 2 1 5 R1", "E"}, 1e-17},
    };
    for (const Case& c : cases) {
        GeneratorScan scan;
        ScanCircuitGenerators(c.lines, scan);
        // The tolerance is relative and tight enough that even the 1e-17 term is checked.
        EXPECT_NEAR(scan.TimeWindow, c.window, c.window * 1e-12) << c.what;
    }
}

// The second list adds to the record of the first: 1 + 3 generators, with the sweep limits taken
// as the lowest start, 10, and the highest end, 1e6. Unlike the excitation check, the scan throws
// on a number it cannot read.
TEST(SurveyTest, ListsMergeIntoTheRecord) {
    GeneratorScan scan;
    ScanCircuitGenerators({"V 1 0 1 1 0 1 1e-9 2e-9 10e-9 2e-9 1e6 V1"}, scan);
    ScanCircuitGenerators({"V 1 0 1 1 14 1 1e3 1e6 0 0 0 V1", "V 1 0 1 1 14 1 10 1e5 0 0 0 V2",
                           "V 1 0 1 1 13 2 0 0 0 0 0 V3"},
                          scan);
    EXPECT_EQ(scan.GeneratorCount, 4);
    EXPECT_EQ(scan.SweepCount, 2);
    EXPECT_EQ(scan.DcCount, 1);
    EXPECT_EQ(scan.MinRepetitionFrequency, 1e6);
    EXPECT_EQ(scan.SweepMinFrequency, 10);
    EXPECT_EQ(scan.SweepMaxFrequency, 1e6);
    EXPECT_THROW(ScanCircuitGenerators({"V 1 0 1 1 0 1 x 0 0 0 0 V1"}, scan), base::Exception);
}

TEST(SurveyTest, TimeDataFilesAreReadWhenNoQueryIsGiven) {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("survey-" + std::to_string(::getpid()) + ".dat"))
            .string();
    ASSERT_EQ(base::WriteFileAtomic(name, "* pulse\n0 0\n1e-6 1\n2e-6 0\n"), "");
    GeneratorScan scan;
    ScanCircuitGenerators({"V 1 0 1 1 15 1 '" + name + "'"}, scan);
    // The window is 1.1 times the last time in the file: 1.1 * 2e-6 = 2.2e-6.
    EXPECT_NEAR(scan.TimeWindow, 2.2e-6 + 1e-17, 1e-18);
    std::filesystem::remove(name);
    GeneratorScan missing;
    // With the file gone, a generator of kind 16 is still counted in FdatCount but leaves the
    // window at its start value.
    ScanCircuitGenerators({"V 1 0 1 1 16 1 '" + name + "'"}, missing);
    EXPECT_NEAR(missing.TimeWindow, 1e-17, 1e-30);
    EXPECT_EQ(missing.FdatCount, 1);
}

// The queries answer for files that are not read here. A quoted name may contain a blank and
// reaches the query without its quotes. The results are 1.1 * 1e-6 for the time data and (101 - 1)
// / 1e8 for the equivalent.
TEST(SurveyTest, DataFilesAnswerThroughTheirQueries) {
    GeneratorFileQueries files;
    files.LastTime = [](const std::string& name) {
        return name == "t data.dat" ? std::optional<double>(1e-6) : std::nullopt;
    };
    files.EquivalentSize = [](const std::string&) {
        return std::optional<std::pair<int, double>>({101, 1e8});
    };
    GeneratorScan scan;
    ScanCircuitGenerators({"V 1 0 1 1 15 1 't data.dat'"}, scan, files);
    EXPECT_NEAR(scan.TimeWindow, 1.1e-6 + 1e-17, 1e-18);
    GeneratorScan eq;
    ScanCircuitGenerators({"E", "eq.mat"}, eq, files);
    EXPECT_NEAR(eq.TimeWindow, 1e-6 + 1e-17, 1e-18);
    EXPECT_EQ(eq.GeneratorCount, 1);
}

// Without a query of its own the survey reads the equivalent file: its
// (points - 1) / highest frequency, (101 - 1) / 100 MHz = 1 us. A missing file
// or one without its sizes adds nothing; only the second is a module error.
TEST(SurveyTest, AnEquivalentFileGivesItsOwnWindow) {
    using matrix::MatValue;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("survey-eq-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "eq.mat").string(), sizeless = (dir / "bad.mat").string(),
                      missing = (dir / "none.mat").string();
    matrix::SaveMat(good,
                    {{"typ", MatValue::Text("Ekvivalent")},
                     {"nP", MatValue::Scalar(1)},
                     {"nf", MatValue::Scalar(101)},
                     {"fmax", MatValue::Scalar(1e8)}},
                    matrix::MatSaveMode::Write);
    // Has the type but none of the sizes, so no window can be worked out from it.
    matrix::SaveMat(sizeless, {{"typ", MatValue::Text("Ekvivalent")}}, matrix::MatSaveMode::Write);
    const struct {
        const std::string& file;
        double window;
        bool error;
    } cases[] = {{good, 1e-6 + 1e-17, false}, {missing, 1e-17, false}, {sizeless, 1e-17, true}};
    for (const auto& c : cases) {
        GeneratorScan scan;
        ScanCircuitGenerators({"E", c.file, "A 1 1 A1"}, scan);
        EXPECT_NEAR(scan.TimeWindow, c.window, 1e-18) << c.file;
        // The E line counts as a generator whether or not its file could be used.
        EXPECT_EQ(scan.GeneratorCount, 1) << c.file;
        // Asked directly, because the scan above hands back no message that would tell a missing
        // file from one without sizes.
        std::string error;
        (void)EquivalentSizeOf(c.file, [&error](const std::string& text) { error = text; });
        EXPECT_EQ(!error.empty(), c.error) << c.file << ": " << error;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace analysis::test
