// The circuit computation's rules without windows: the points lists, the
// excitation survey, the result text files and the presentation's checks.
#include "circuit/run/Choice.h"
#include "circuit/run/Points.h"
#include "circuit/run/Presentation.h"
#include "circuit/run/ResultText.h"
#include "tests/circuit/run/fuzz/ResultsCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace circuitrun {
namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::string>;

TEST(PointsTest, StandardOrderWhateverTheOrderOfTheLines) {
    // All voltages come before all currents, and within each group the order is R, C, V, for both
    // line orders below.
    const Points expected{"v(R1)", "v(C1)", "v(V1)", "i(R1)", "i(C1)", "i(V1)"};
    for (const Lines& lines :
         {Lines{"R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1", "V 1 0 1 1 8 1 0 0 0 0 0 V1"},
          Lines{"V 1 0 1 1 8 1 0 0 0 0 0 V1", "C 2 0 2 1 1E-6 0 C1", "R 1 1 2 1 50 R1"}}) {
        PointLists p;
        p.RefreshPoints(lines);
        EXPECT_EQ(p.Avail, expected);
        EXPECT_TRUE(p.Def.empty());
    }
    // Nodes give voltages only; leads, couplings, switches and grounds nothing.
    PointLists p;
    p.RefreshPoints({"X 1 1 2 1 0", "M L1 L2 0.5 M1", "S 1 1 1 2 0 0 0 1 0 0 S1", "J 1 0 0 0 0 J1",
                     "A 3 1 Out", "L 1 1 2 1 1E-6 0 L1"});
    EXPECT_EQ(p.Avail, (Points{"v(Out)", "v(L1)", "i(L1)"}));
    // The same object is refreshed again, so the earlier points must disappear; with no names left
    // the column width falls to 0.
    p.RefreshPoints({"X 1 1 2 1 0", "S 1 1 1 2 0 0 0 1 0 0 S1"});
    EXPECT_TRUE(p.Avail.empty());
    EXPECT_EQ(p.ColumnWidth, 0);
}

TEST(PointsTest, RefreshKeepsTheChosenOrderAndDropsARenamedPoint) {
    const Lines lines{"R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1", "V 1 0 1 1 8 1 0 0 0 0 0 V1"};
    PointLists p;
    p.RefreshPoints(lines);
    // Chosen in another order than the standard one: i(C1), then v(R1).
    EXPECT_EQ(p.MoveRight({4}), std::vector<size_t>{0});
    // MoveRight takes indices into Avail and returns the places the points get in Def. Index 4 was
    // i(C1), which landed at 0; index 0 is v(R1), which is appended at 1.
    EXPECT_EQ(p.MoveRight({0}), std::vector<size_t>{1});
    EXPECT_EQ(p.Def, (Points{"i(C1)", "v(R1)"}));
    Lines renamed = lines;
    renamed[0] = "R 1 1 2 1 50 R5";
    p.RefreshPoints(renamed);
    // Chosen points are matched by name: v(R1) no longer exists and is dropped, while v(R5) starts
    // out as an unchosen point. i(C1) stays chosen and is therefore absent from Avail below.
    EXPECT_EQ(p.Def, Points{"i(C1)"});
    EXPECT_EQ(p.Avail, (Points{"v(R5)", "v(C1)", "v(V1)", "i(R5)", "i(V1)"}));
    // "<" returns a point to the end, not to its standard place.
    p.MoveLeft({0});
    EXPECT_EQ(p.Avail.back(), "i(C1)");
    // ">>" replaces a hand-made order by the standard one; "<<" empties it.
    p.MoveRight({3, 0});
    // Avail was v(R5), v(C1), v(V1), i(R5), i(V1), i(C1). The indices were passed as 3, 0, yet the
    // points arrive in list order, not in the order of the indices.
    EXPECT_EQ(p.Def, (Points{"v(R5)", "i(R5)"}));
    p.AllToRight(renamed);
    EXPECT_TRUE(p.Avail.empty());
    EXPECT_EQ(p.Def, (Points{"v(R5)", "v(C1)", "v(V1)", "i(R5)", "i(C1)", "i(V1)"}));
    p.AllToLeft(renamed);
    EXPECT_TRUE(p.Def.empty());
    EXPECT_EQ(p.Avail.size(), 6u);
}

TEST(PointsTest, ColumnsFollowTheLongestName) {
    PointLists p;
    p.RefreshPoints({"R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C_load_12"});
    // The width counts the component name without the v( ) around it: C_load_12 has 9 characters,
    // at 8 each plus 16, which gives 88.
    EXPECT_EQ(p.ColumnWidth, 8 * 9 + 16);
    // The results fit a division by twice the column width, here 176: 528 gives 3 and 400 gives 2.
    // A width of 205 has room for just one such column and gives 0, as does a column width of 0.
    const struct {
        int width, columnWidth, columns;
    } cases[] = {{205, 88, 0}, {400, 88, 2}, {175, 88, 0}, {528, 88, 3}, {400, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnCount(c.width, c.columnWidth), c.columns)
            << c.width << " " << c.columnWidth;
}

TEST(SurveyTest, CountsAndTheProposedSpan) {
    // The number after the four coordinates selects the source kind: here 13 adds to the DC count,
    // 9 to the cosine count and 14 to the SSIN count. The cosine at 50 proposes two periods, 2 /
    // 50 = 0.04. The inductor's 0,1 must be read with its decimal comma to count as an initial
    // value.
    const struct {
        Lines lines;
        int active, initial, dc, cos, ssin;
        double span;
    } cases[] = {
        // A step at delay 0 alone: one period of no repetition.
        {{"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1"}, 1, 0, 0, 0, 0, 1e-17},
        // A trapezoid: twice rise + width + fall + delay, plus a period of 1 kHz.
        {{"V 1 0 1 1 0 1 1E-6 2E-6 1E-6 0 1000 V1"}, 1, 0, 0, 0, 0, 8e-6 + 1e-3},
        // P1 = 0 counts nothing; a charged capacitor and inductor count.
        {{"V 1 0 1 1 13 0 0 0 0 0 0 V1", "C 2 0 2 1 1E-6 5 C1", "L 1 1 2 1 1E-3 0,1 L1",
          "C 3 0 3 1 1E-6 0 C2"},
         0,
         2,
         0,
         0,
         0,
         1e-17},
        {{"V 1 0 1 1 13 1 0 0 0 0 0 V1", "I 1 0 1 1 9 1 50 0 0 0 0 I1"}, 2, 0, 1, 1, 0, 0.04},
        {{"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1"}, 1, 0, 0, 0, 1, 1e-17},
    };
    for (const auto& c : cases) {
        const ExcitationSurvey s = SurveyExcitation(c.lines);
        EXPECT_EQ(s.ActiveCount, c.active) << c.lines[0];
        EXPECT_EQ(s.InitialCount, c.initial) << c.lines[0];
        EXPECT_EQ(s.DcCount, c.dc) << c.lines[0];
        EXPECT_EQ(s.CosCount, c.cos) << c.lines[0];
        EXPECT_EQ(s.SsinCount, c.ssin) << c.lines[0];
        // The tolerance scales with the expected span, because a fixed one would swallow the 1e-17
        // rows.
        EXPECT_NEAR(s.TimeSpan, c.span, 1e-9 * c.span) << c.lines[0];
    }
    // Neither a switch's action time nor an FDAT file's length widens the span.
    analysis::GeneratorFileQueries files;
    // The stub reports a length of 1.0, far above the expected 4e-6, so any use of it would show
    // at once, as would the switch's 5E-3.
    files.EquivalentMaxTime = [](const std::string&) { return 1.0; };
    EXPECT_NEAR(SurveyExcitation({"V 1 0 1 1 8 1 1E-6 0 0 0 0 V1", "S 1 1 1 2 5E-3 0 0 1 0 0 S1",
                                  "I 1 0 1 1 16 1 0 0 0 0 0 'f.dat' I1"},
                                 files)
                    .TimeSpan,
                4e-6, 1e-12);
    const ExcitationSurvey s =
        SurveyExcitation({"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1", "I 1 0 1 1 14 1 500 2E5 0 0 0 I1"});
    // The range spans all SSIN sources: the start comes from I1 and the stop from V1.
    EXPECT_EQ(s.SsinStart, 500);
    EXPECT_EQ(s.SsinStop, 1e6);
    // The kind letter decides, after any leading blanks. A component name such as d1 does not
    // count, nor does a lower-case s.
    EXPECT_TRUE(HasNonlinearParts({"R 1 1 2 1 50 R1", " S 1 1 1 2 0 0 0 1 0 0 S1"}));
    EXPECT_FALSE(HasNonlinearParts({"R 1 1 2 1 50 d1", "s 1 1 1 2 0 0 0 1 0 0 S1"}));
}

// Dialogs that answer as told and count what was asked.
struct ScriptedDialogs : analysis::RunDialogs {
    std::vector<std::string> errors;
    int samplings = 0, frequencies = 0;
    // This answer is handed out unchanged whatever the arguments; a test that needs another one
    // sets the field before the call.
    analysis::SamplingChoice sampling{true, true, 512, 1e-3};
    analysis::FrequencyChoice frequency;
    void Error(const std::string& text) override { errors.push_back(text); }
    bool Question(const std::string&) override { return false; }
    analysis::SamplingChoice Sampling(bool, bool, bool, int, double, int) override {
        ++samplings;
        return sampling;
    }
    analysis::FrequencyChoice Frequencies(int, double, double, int) override {
        ++frequencies;
        return frequency;
    }
    // The list is discarded rather than added to errors, so a check that errors is empty says
    // nothing about it.
    void ErrorList(const std::vector<std::string>&) override {}
    bool WarningList(const std::vector<std::string>&) override { return false; }
};

TEST(ChoiceTest, FrequencyDataAndLists) {
    const std::string R = "R 1 1 2 1 50 R1", C = "C 2 0 2 1 1E-6 0 C1";
    const std::string ssin = "V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1";
    const std::string fdat = "I 2 0 2 1 16 1 0 0 0 0 0 I1 'spectrum.dat'";
    // The two counters give how many times each dialog must open, and line is the analysis text
    // that must result. A file-driven source yields fdat whichever command is used, even when a
    // dialog has been answered. A DC source by Frequency opens no dialog and yields a bare flist.
    const struct {
        const char* what;
        Lines lines;
        Command command;
        int samplings, frequencies;
        const char* line;
    } cases[] = {
        {"SSIN and FDAT: no dialog", {ssin, fdat, R, C}, Command::Compute, 0, 0, "fdat"},
        {"FDAT and a charge: time points asked, not used",
         {fdat, R, "C 2 0 2 1 1E-6 5 C1"},
         Command::Compute,
         1,
         0,
         "fdat"},
        {"FDAT by Time...", {fdat, R, C}, Command::Time, 1, 0, "fdat"},
        {"FDAT by Frequency...", {fdat, R, C}, Command::Frequency, 0, 1, "fdat"},
        {"a list by Frequency...",
         {"V 1 0 1 1 8 1 0 0 0 0 0 V1", R, C},
         Command::Frequency,
         0,
         1,
         "flist 1000 2500 1000000"},
        {"DC by Frequency...",
         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", R, C},
         Command::Frequency,
         0,
         0,
         "flist"},
    };
    for (const auto& c : cases) {
        // A fresh object for each case starts both counters at 0.
        ScriptedDialogs d;
        d.frequency.Ok = true;
        d.frequency.Spacing = analysis::FrequencyChoice::List;
        // The list is rewritten as plain numbers: 1e3 2.5e3 1000000 becomes 1000 2500 1000000 in
        // the one case that uses it.
        d.frequency.ListText = "1e3 2.5e3 1000000";
        const auto line = ChooseAnalysis(c.command, c.lines, 1, d);
        // The result may be empty, so the test must stop here before it is dereferenced.
        ASSERT_TRUE(line) << c.what;
        EXPECT_EQ(LineText(*line), c.line) << c.what;
        EXPECT_EQ(d.samplings, c.samplings) << c.what;
        EXPECT_EQ(d.frequencies, c.frequencies) << c.what;
        EXPECT_TRUE(d.errors.empty()) << c.what;
    }
}

TEST(ResultTextTest, LinesReadWholeWithEitherDecimalMark) {
    // A line far beyond 16383 characters: 2000 points of one kind.
    std::string line = "  1.000000e-06";
    for (int k = 0; k < 2000; ++k)
        line += "   " + std::to_string(k) + ".5";
    // Each line has 16904 characters: 14 for the time, 6000 blanks, 6890 digits and 4000 for the
    // .5 endings. The second line has no line end and must still be read.
    const ResultColumns wide = ParseResultColumns(line + "\r\n" + line, 2000);
    ASSERT_EQ(wide.x.size(), 2u);
    // Values are indexed by point first and row second, so this is the last point of the second
    // line.
    EXPECT_EQ(wide.values[1999][1], 1999.5);
    int skipped = 0;
    const ResultColumns r =
        ParseResultColumns("0 1,5 2\n\n1e-3 x 3\n2e-3 4\n3e-3 5 6 7", 2, &skipped);
    // The empty line is passed over without being counted. The line with x and the one with a
    // single value are skipped whole, which makes 2. The last line has a value too many, and the 7
    // is ignored.
    EXPECT_EQ(r.x, (std::vector<double>{0, 3e-3}));
    EXPECT_EQ(r.values[0], (std::vector<double>{1.5, 5}));
    EXPECT_EQ(skipped, 2);
}

TEST(ResultTextTest, FrequencyCurvesByFormat) {
    // Format 1 gives the magnitude alone, 3 and -4 making 5; format 2 gives the real and imaginary
    // parts; format 3 gives magnitude and phase. In the last row the plain angle would be -pi/4,
    // but parts as small as 1e-18 must give phase 0.
    const struct {
        int format;
        double re, im, first, second;
    } cases[] = {
        {1, 3, -4, 5, 0},
        {2, 3, -4, 3, -4},
        {3, 1, 1, std::sqrt(2.0), M_PI / 4},
        {3, -1, 0, 1, M_PI},
        {3, 0, 0, 0, 0}, // no phase of nothing
        {3, 1e-18, -1e-18, std::hypot(1e-18, 1e-18), 0},
    };
    for (const auto& c : cases) {
        double out[2] = {-1, -1};
        FrequencyCurveValues(c.format, c.re, c.im, out);
        EXPECT_NEAR(out[0], c.first, 1e-15) << c.format << " " << c.re << " " << c.im;
        // Format 1 has a single curve, so its second value is left unchecked.
        if (c.format != 1)
            EXPECT_NEAR(out[1], c.second, 1e-15) << c.format << " " << c.re << " " << c.im;
    }
    EXPECT_EQ(FrequencyCurveTitles(3, "v(C1)"), (Points{"abs(v(C1))", "arg(v(C1))"}));
    EXPECT_EQ(FrequencyCurveTitles(2, "i(R1)"), (Points{"re(i(R1))", "im(i(R1))"}));
    EXPECT_EQ(FrequencyCurveTitles(1, "v(C1)"), Points{"v(C1)"});
}

TEST(ResultTextTest, FuzzSeedsReplay) {
    const auto files = fuzzseeds::Files("circuit/run", "circuit_results");
    // Without this, a missing or empty seed folder would let the loop run zero times and the test
    // pass.
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files)
        EXPECT_EQ(resultscheck::Check(fuzzseeds::Bytes(file)), "") << file;
}

TEST(PresentationTest, ShowOffersThePresentFiles) {
    // The first flag of a pair is the tick, the second whether the choice can be used; keptOff is
    // ticked but disabled.
    const Choice on{true, true}, off{false, false}, keptOff{true, false};
    // The inputs are, in order, keep, periodicFile, transientFile, curveDisabled and
    // transPlotAllowed. In the last row only the periodic file is absent: the three middle choices
    // are disabled and the closing flag turns false, while the first and fifth stay on.
    const struct {
        PresentationInputs in;
        PresentationChoices expected;
    } cases[] = {
        // Both files: everything offered and ticked.
        {{false, true, true, false, true}, {on, on, on, on, on, true}},
        // No files: nothing offered.
        {{false, false, false, false, true}, {off, off, off, off, off, false}},
        // The curve disabled, the transient plot not allowed.
        {{false, true, true, true, false}, {off, on, on, on, off, true}},
        // Kept choices stay ticked, but absent files still disable them.
        {{true, false, true, false, true}, {on, keptOff, keptOff, keptOff, on, false}},
    };
    for (const auto& c : cases) {
        // Everything starts switched on, so each off or false in the expected rows must have been
        // written by ShowChoices.
        PresentationChoices choices{on, on, on, on, on, true};
        ShowChoices(choices, c.in);
        EXPECT_EQ(choices, c.expected) << c.in.keep << c.in.periodicFile << c.in.transientFile
                                       << c.in.curveDisabled << c.in.transPlotAllowed;
    }
}

TEST(PresentationTest, OkChecksThePeriodicPlotOnly) {
    const PresentationChoices periodic{{}, {true, true}, {}, {}, {}, true};
    // The periodic plot is checked only when it is both ticked and enabled; these two sets each
    // lack one of the flags.
    const PresentationChoices unticked{{}, {false, true}, {}, {}, {}, false};
    const PresentationChoices disabled{{}, {true, false}, {}, {}, {}, false};
    using F = std::optional<PresentationFault>;
    // A fault pairs a message number with the field concerned, 0 for the time and 1 for the
    // points. A missing value and a bad one have different numbers: 200 and 752 for the time, 199
    // and 747 for the points. The time must be above 0, and 3 points are enough where 2 are not.
    const struct {
        PresentationChoices c;
        std::optional<double> time;
        std::optional<int> points;
        F fault;
    } cases[] = {
        {periodic, 1e-3, 100, std::nullopt},
        {periodic, std::nullopt, 100, PresentationFault{200, 0}},
        {periodic, 0, 100, PresentationFault{752, 0}},
        {periodic, -1e-3, 100, PresentationFault{752, 0}},
        {periodic, 1e-3, std::nullopt, PresentationFault{199, 1}},
        {periodic, 1e-3, 2, PresentationFault{747, 1}},
        {periodic, 1e-3, 3, std::nullopt},
        {unticked, std::nullopt, std::nullopt, std::nullopt},
        {disabled, 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPresentation(c.c, c.time, c.points), c.fault)
            << (c.time ? *c.time : -99) << " " << (c.points ? *c.points : -99);
}

} // namespace
} // namespace circuitrun
