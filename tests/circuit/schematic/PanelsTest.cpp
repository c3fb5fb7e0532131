// The property panels' checks and the lines they write back.
#include "circuit/schematic/Panels.h"

#include <gtest/gtest.h>

namespace schematic {
namespace {

// Files the tests treat as present, by kind.
bool Files(const std::string& path, DataFile kind) {
    // The kind matters as well as the name: time.dat asked for as anything but time data counts as
    // missing. This lets a test offer a file that exists but is of the wrong kind.
    if (path == "time.dat")
        return kind == DataFile::TimeData;
    // The reverse of time.dat: it is found for each kind except time data, so a resistor or a
    // frequency generator may use it.
    if (path == "freq.dat")
        return kind != DataFile::TimeData;
    return false;
}

// Holds the circuit the panels write to. Set replaces it whole, and Line reads one row back so
// that a test can compare the exact text a panel left.
class Panels : public ::testing::Test {
protected:
    void Set(std::vector<std::string> lines) { s.Reset({{}, std::move(lines)}); }
    const std::string& Line(size_t i) const { return s.Lines()[i]; }
    Schematic s;
};

TEST_F(Panels, RenamingAnInductorRewritesItsCouplings) {
    Set({"L 1 1 2 1 1E-6 0 L1", "L 1 2 2 2 1E-6 0 L2", "M L2 L1 0.5 M1", "M L2 L3 0.5 M2"});
    RlcPanel p{0, "2E-6", "0.5", "L 1", "", true, false};
    // An empty result means the panel was accepted and its line written; otherwise it holds the
    // message and the field to go back to.
    ASSERT_FALSE(ApplyRlcPanel(s, p, true, Files));
    // The blank in the typed name becomes "_", and the couplings must take this stored form, not
    // the typed one. M1 names the inductor second and is rewritten; M2 does not name it and stays.
    EXPECT_EQ(Line(0), "L 1 1 2 1 2E-6 0.5 L_1");
    EXPECT_EQ(Line(2), "M L2 L_1 0.5 M1");
    EXPECT_EQ(Line(3), "M L2 L3 0.5 M2");
}

// A refusal carries either a message number or, with number 0, its own text. It also names the
// field that should get the focus.
TEST_F(Panels, RlcRejections) {
    Set({"R 1 1 2 1 100 R1", "C 2 1 3 1 1E-11 0 C1", "R 3 1 4 1 100 R2"});
    struct Case {
        RlcPanel panel;
        int message;
        const char* english;
        const char* focus;
    } cases[] = {
        {{0, "x", "", "R1", "", false, false}, 200, "", "rlcvalue"},
        {{0, "-1", "", "R1", "", false, false}, 707, "", "rlcvalue"},
        {{1, "-1", "0", "C1", "", true, false}, 709, "", "rlcvalue"},
        {{1, "1", "1,5.", "C1", "", true, false}, 200, "", "rlcinitvalue"},
        {{0, "1", "", "  ", "", false, false}, 0, "Invalid name", "rlcname"},
        {{0, "1", "", "R2", "", false, false},
         0,
         "Two components cannot have the same name",
         "rlcname"},
        // File reading is checked only when the panel is left.
        {{0, "-100", "", "R1", "missing.dat", false, true}, 912, "", "ResFileName"},
        {{0, "-100", "", "R1", "time.dat", false, true}, 912, "", "ResFileName"},
    };
    // The cases share one circuit, which works because a refused panel writes nothing; the check
    // of row 0 after the loop confirms it.
    for (const Case& c : cases) {
        const Applied r = ApplyRlcPanel(s, c.panel, true, Files);
        ASSERT_TRUE(r) << c.focus;
        EXPECT_EQ(r->message, c.message);
        EXPECT_EQ(r->text.english, c.english);
        EXPECT_EQ(r->focus, c.focus);
    }
    EXPECT_EQ(Line(0), "R 1 1 2 1 100 R1");
    // With the check off, the same missing file is accepted and stored in the line, so the value
    // and the file can be written while the panel is still open.
    EXPECT_FALSE(ApplyRlcPanel(s, {0, "-100", "", "R1", "missing.dat", false, true}, false, Files));
    EXPECT_EQ(Line(0), "R 1 1 2 1 -100 R1 'missing.dat'");
    // Row 9 does not exist. The call returns without a refusal even though the value is no number.
    EXPECT_FALSE(ApplyRlcPanel(s, {9, "x", "", "", "", false, false}, true, Files));
}

// 0 ohm with file reading would reopen unticked and lose the file.
TEST_F(Panels, AResistorReadFromAFileNeverStoresZero) {
    // The sign of the stored resistance tells whether it is read from a file: negative when
    // ticked, positive when not. A ticked 0 takes the default, 100 giving -100, and a default of 0
    // ends as -1. Text that is no number takes the default as well, so "x" unticked gives 47.
    struct Case {
        const char* field;
        bool ticked;
        double defaultRes;
        const char* value;
    } cases[] = {
        {"100", true, 100, "-100"}, {"-100", false, 100, "100"}, {"0", true, 100, "-100"},
        {"0", true, 0, "-1"},       {"x", false, 47, "47"},      {"150,5", true, 1, "-150.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResistanceFromFileValue(c.field, c.ticked, c.defaultRes), c.value) << c.field;
    Set({"R 1 1 2 1 0 R1 'freq.dat'"});
    // A line with 0 ohm still counts as read from a file if it names one; without a file it does
    // not.
    EXPECT_TRUE(ReadsResistanceFromFile(Line(0)));
    EXPECT_FALSE(ReadsResistanceFromFile("R 1 1 2 1 0 R1"));
    // The panel below is ticked with a value of 0, so this default is what gets stored, as -47.
    s.defaults.res = 47;
    ASSERT_FALSE(ApplyRlcPanel(s, {0, "0", "", "R1", "freq.dat", false, true}, true, Files));
    EXPECT_EQ(Line(0), "R 1 1 2 1 -47 R1 'freq.dat'");
    // Unticked: the magnitude, and the file goes.
    ASSERT_FALSE(ApplyRlcPanel(s, {0, "47", "", "R1", "freq.dat", false, false}, true, Files));
    EXPECT_EQ(Line(0), "R 1 1 2 1 47 R1");
}

TEST_F(Panels, NodePanel) {
    Set({"J 1 1 -1 0 -1 Zone_1", "A 2 1 A1", "M L1 L2 0.8 M1"});
    // With both flags false, as for this J line, the name typed in the panel is not written.
    EXPECT_FALSE(ApplyNodePanel(s, {0, false, false, "", "other"}));
    EXPECT_EQ(Line(0), "J 1 1 -1 0 -1 Zone_1");
    EXPECT_FALSE(ApplyNodePanel(s, {1, false, true, "", "in put"}));
    EXPECT_EQ(Line(1), "A 2 1 in_put");
    // The coupling factor -1 is still within the range, while 1.0001 is just outside. The refused
    // value leaves the line at -1.
    EXPECT_FALSE(ApplyNodePanel(s, {2, true, true, "-1", "M1"}));
    EXPECT_EQ(Line(2), "M L1 L2 -1 M1");
    const Applied r = ApplyNodePanel(s, {2, true, true, "1.0001", "M1"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, 689);
    EXPECT_EQ(Line(2), "M L1 L2 -1 M1");
}

TEST_F(Panels, Diode) {
    Set({"D 1 1 2 1 0.7 -5.6 1.1 10000000 2 1 0 D1"});
    // Not a zener diode: the stored zener voltage stays whatever the field shows.
    ASSERT_FALSE(ApplyDiodePanel(s, {0, "0.6", "-9", "1", "1E6", "3", "D1", false}));
    // Values are written back in the program's own number form, so 1E6 is stored as 1000000.
    EXPECT_EQ(Line(0), "D 1 1 2 1 0.6 -5.6 1 1000000 3 1 0 D1");
    // With the zener flag on, the voltage from the panel is stored and field 12 becomes 1.
    ASSERT_FALSE(ApplyDiodePanel(s, {0, "0.6", "-9", "1", "1E6", "3", "D1", true}));
    EXPECT_EQ(Line(0), "D 1 1 2 1 0.6 -9 1 1000000 3 1 1 D1");
    // Each case breaks one limit and leaves the fields before it valid, so the focus shows which
    // check refused. Zero passes for both voltages, but a forward resistance of 1E-13 is already
    // too small.
    struct Case {
        DiodePanel panel;
        const char* focus;
    } cases[] = {
        {{0, "-0.1", "0", "1", "1", "1", "D1", true}, "vfvalue"},
        {{0, "0", "0.1", "1", "1", "1", "D1", true}, "vzvalue"},
        {{0, "0", "0", "1E-13", "1", "1", "D1", true}, "rfvalue"},
        {{0, "0", "0", "1", "-1", "1", "D1", true}, "rrvalue"},
        {{0, "0", "0", "1", "1", "-1", "D1", true}, "rzvalue"},
    };
    for (const Case& c : cases) {
        const Applied r = ApplyDiodePanel(s, c.panel);
        ASSERT_TRUE(r) << c.focus;
        EXPECT_EQ(r->focus, c.focus);
    }
    // A copy, since the flips below rewrite the row.
    const std::string before = Line(0);
    FlipDiode(s, 0);
    // Flipping changes only field 11, from 1 to 0. The ends stay as they are, and a second flip
    // gives the first line back.
    EXPECT_EQ(Line(0), "D 1 1 2 1 0.6 -9 1 1000000 3 0 1 D1");
    FlipDiode(s, 0);
    EXPECT_EQ(Line(0), before);
    SetZener(s, 0, false);
    EXPECT_EQ(GetField(Line(0), 12), "0");
}

TEST_F(Panels, SwitchKeepsWhatItsKindDoesNotUse) {
    Set({"S 1 1 2 1 0 0 0 1 0 0 S1"});
    // Kind 2 uses the two middle values, so the unreadable time "x" is ignored and the stored 0
    // stays.
    ASSERT_FALSE(ApplySwitchPanel(s, {0, 2, false, "x", "5", "0.1", "9", "S1"}));
    EXPECT_EQ(Line(0), "S 1 1 2 1 0 5 0.1 2 0 0 S1");
    // Kind 1 uses the time and the flag. The 5 and 0.1 stored under kind 2 stay, so switching back
    // does not lose them.
    ASSERT_FALSE(ApplySwitchPanel(s, {0, 1, true, "1E-3", "x", "x", "x", "S1"}));
    EXPECT_EQ(Line(0), "S 1 1 2 1 0.001 5 0.1 1 1 0 S1");
    // A refusal is expected in these three calls, so the result is dereferenced directly. Zero is
    // refused as the closing voltage of kind 2.
    EXPECT_EQ(ApplySwitchPanel(s, {0, 2, false, "", "0", "1", "", "S1"})->focus, "uclose");
    EXPECT_EQ(ApplySwitchPanel(s, {0, 3, false, "", "", "", "-1", "S1"})->focus, "iopen2");
    EXPECT_EQ(ApplySwitchPanel(s, {0, 1, false, "-1", "", "", "", "S1"})->focus, "taction");
}

TEST_F(Panels, ControlledSourceNodes) {
    Set({"Y 1 1 1 2 2 1 2 2 1 1 Y1"});
    // Kind 2 needs control nodes exactly one step apart, so the diagonal from 2,3 to 3,4 fails and
    // 2,3 to 2,4 passes. Kind 1 accepts the diagonal but not one point given twice. In the last
    // case both nodes have y = 0, which is the reference plane.
    struct Case {
        int kind, x3, y3, x4, y4;
        const char* english; // empty: accepted
    } cases[] = {
        {2, 2, 3, 3, 4,
         "Distance between control nodes must be unity for current controlled sources"},
        {2, 2, 3, 2, 4, ""},
        {1, 2, 3, 3, 4, ""},
        {1, 2, 3, 2, 3, "The two control nodes cannot be in the same point"},
        {3, 1, 0, 2, 0, "Both control nodes cannot be placed in reference plane"},
    };
    for (const Case& c : cases) {
        const ControlledSourcePanel p{0, c.kind, "2", "Y1", c.x3, c.y3, c.x4, c.y4};
        // The line is written before the check, as with the spinners, so even refused nodes are in
        // it afterwards. The check after the loop finds those of the last case.
        UpdateControlledSourceLine(s, p);
        const Applied r = ApplyControlledSourcePanel(s, p);
        EXPECT_EQ(r ? r->text.english : "", c.english) << c.x3 << c.y3 << c.x4 << c.y4;
        if (r)
            EXPECT_EQ(r->focus, "");
    }
    // The spinners write the nodes at once; the checks come when the panel is left.
    EXPECT_EQ(Line(0), "Y 1 1 1 2 1 0 2 0 3 2 Y1");
}

TEST_F(Panels, GeneratorChecksAndUnusedParameters) {
    Set({"V 1 1 1 2 0 1 0 0 0 0 0 V1"});
    // Parameters a type does not use are stored as 0, so code 13 keeps its 5 and drops the rest.
    // Limits are tried from both sides where it matters: code 1 refuses two equal times of 1E-6
    // and accepts 1E-6 with 2E-6. With amplitude 0, code 0 takes even negative times.
    struct Case {
        int code;
        std::array<std::string, 6> p;
        int message; // 0: accepted
        const char* line;
    } cases[] = {
        {13, {"5", "1", "2", "3", "4", "5"}, 0, "V 1 1 1 2 13 5 0 0 0 0 0 V1"},
        {1, {"1", "1E-6", "1E-6", "0", "9", "0"}, 250, ""},
        {1, {"1", "1E-6", "2E-6", "0", "9", "0"}, 0, "V 1 1 1 2 1 1 1E-6 2E-6 0 0 0 V1"},
        {0, {"1", "0", "0", "0", "1E-6", "0"}, 695, ""},
        {0, {"0", "-1", "-1", "-1", "-1", "-1"}, 0, "V 1 1 1 2 0 0 -1 -1 -1 -1 -1 V1"},
        {3, {"1", "0", "10", "0", "0", "0"}, 0, "V 1 1 1 2 3 1 0 10 0 0 0 V1"},
        {3, {"1", "-1", "10", "0", "0", "0"}, 733, ""},
        {14, {"1", "10", "10", "0", "0", "0"}, 208, ""},
        {10, {"1", "1E3", "1E-6", "0", "0", "0"}, 270, ""},
        {9, {"1", "50", "x", "", "", ""}, 200, ""},
    };
    // All cases write to the same row. An accepted panel rewrites the type and all six parameters,
    // so nothing from an earlier case shows in the line compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GeneratorPanel g;
        g.row = 0, g.code = c.code, g.p = c.p, g.name = "V1";
        const Applied r = ApplyGeneratorPanel(s, g, true, Files);
        EXPECT_EQ(r ? r->message : 0, c.message);
        if (!r)
            EXPECT_EQ(Line(0), c.line);
    }
    GeneratorPanel g;
    g.row = 0, g.code = 13, g.p = {"1"}, g.name = "my 'gen'";
    ASSERT_FALSE(ApplyGeneratorPanel(s, g, true, Files));
    // The blank and both quotes each become "_". A quote left in the name could be read as the
    // start of the data-file part at the end of the line.
    EXPECT_EQ(GetItemName(Line(0)), "my__gen_");
}

TEST_F(Panels, GeneratorDataFiles) {
    Set({"I 1 1 1 2 15 2 0 1E-6 0 0 0 I1 'time.dat'"});
    GeneratorPanel g;
    // Code 15 needs a file of time data, and freq.dat is not found as that kind, so the panel is
    // refused although the name is known.
    g.row = 0, g.code = 15, g.tdatScale = "3", g.tdatDelay = "0", g.tdatRep = "0";
    g.tdatName = "I1", g.tdatFile = "freq.dat";
    Applied r = ApplyGeneratorPanel(s, g, true, Files);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, 912);
    EXPECT_EQ(r->focus, "TdatFileName");
    // Unchecked (a cancelled Browse): the line keeps its file.
    ASSERT_FALSE(ApplyGeneratorPanel(s, g, false, Files));
    // The new scale of 3 is written, but freq.dat is not, because it was never checked.
    EXPECT_EQ(Line(0), "I 1 1 1 2 15 3 0 0 0 0 0 I1 'time.dat'");
    // Code 16 reads its own set of panel fields, so the scale, name and file entered for code 15
    // are still in the panel but do not reach the line.
    g.code = 16, g.fdatScale = "2", g.fdatName = "I_f", g.fdatFile = "freq.dat";
    ASSERT_FALSE(ApplyGeneratorPanel(s, g, true, Files));
    EXPECT_EQ(Line(0), "I 1 1 1 2 16 2 0 0 0 0 0 I_f 'freq.dat'");
    g.fdatFile = "time.dat";
    r = ApplyGeneratorPanel(s, g, true, Files);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->focus, "FdatFileName");
}

TEST_F(Panels, SetGeneratorTypeRewritesOnlyTheCode) {
    Set({"V 1 1 1 2 1 1 1E-6 2E-6 0 0 0 V1 'x.dat'"});
    SetGeneratorType(s, 0, 2);
    // The parameters and the file stay as they were under the old type; only field 6 changes.
    EXPECT_EQ(Line(0), "V 1 1 1 2 2 1 1E-6 2E-6 0 0 0 V1 'x.dat'");
}

TEST(PlotSpans, ViewPlot) {
    struct Case {
        const char* line;
        // The length of the time axis if one was given, or 0 for none. A constant source is
        // planned over 0.1 s by default, and over 2 ms when the axis ends there.
        double axisMax;
        // 482 covers sources for which no span can be planned, among them those read from a data
        // file; 653 is the answer to a zero amplitude.
        int message;
        // In seconds. For the cosine of 50 Hz it is two periods, 2 / 50 = 40 ms.
        double span;
        const char* title;
    } cases[] = {
        {"V 1 1 1 2 0 1 1E-6 2E-6 1E-6 1E-6 0 V1", 0, 0, 10e-6, "Pulse"},
        {"V 1 1 1 2 1 1 1E-6 50E-6 0 0 0 V1", 0, 0, 500e-6, "DEXP"},
        {"V 1 1 1 2 1 1 1E-6 50E-6 0 0 1000 V1", 0, 0, 1.5e-3, "DEXP"},
        {"V 1 1 1 2 4 1 1E6 10 0 0 0 V1", 0, 0, 20e-6, "DCOS"},
        {"V 1 1 1 2 5 1 1E-6 0 0 0 0 V1", 0, 0, 4e-6, "Gauss"},
        {"V 1 1 1 2 9 1 50 0 0 0 0 V1", 0, 0, 40e-3, "COS"},
        {"V 1 1 1 2 13 1 0 0 0 0 0 V1", 0, 0, 0.1, "DC"},
        {"V 1 1 1 2 13 1 0 0 0 0 0 V1", 2e-3, 0, 2e-3, "DC"},
        {"V 1 1 1 2 8 1 0 0 0 0 0 V1", 0, 0, 0.1, "Step"},
        {"V 1 1 1 2 8 1 1E-3 0 0 0 50 V1", 0, 0, 4e-3, "Step"}, // no repetition
        {"V 1 1 1 2 7 2 1E-6 0 0 0 0 V1", 0, 0, 1.1e-6, "Dirac"},
        // A damped sine of 0 Hz has no span and never decays.
        {"V 1 1 1 2 3 1 0 10 0 0 0 V1", 0, 482, 0, ""},
        {"V 1 1 1 2 4 1 0 10 0 0 100 V1", 0, 482, 0, ""},
        {"V 1 1 1 2 10 1 1E3 1E-6 1E6 0 0 V1", 0, 482, 0, ""},
        {"V 1 1 1 2 14 1 10 100 0 0 0 V1", 0, 482, 0, ""},
        {"V 1 1 1 2 15 1 0 0 0 0 0 V1 'a.dat'", 0, 482, 0, ""},
        {"V 1 1 1 2 16 1 0 0 0 0 0 V1 'a.dat'", 0, 482, 0, ""},
        {"V 1 1 1 2 0 0 1E-6 2E-6 1E-6 1E-6 0 V1", 0, 653, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const PlotPlan p = PlanPlot(c.line, c.axisMax);
        EXPECT_EQ(p.message, c.message);
        if (c.message == 0) {
            // The tolerance scales with the span, because the expected values run from about a
            // microsecond to a tenth of a second.
            EXPECT_NEAR(p.span, c.span, 1e-12 * c.span);
            EXPECT_EQ(p.title.english, c.title);
            // Fields count from 1 with the letter first, so field 6 is the type code.
            EXPECT_EQ(p.code, std::stoi(GetField(c.line, 6)));
        }
    }
}

} // namespace
} // namespace schematic
