// The SPICE dialect of the export, rule by rule, on the deck's text.
#include "SpiceFixture.h"

#include "core/pulses/Generators.h"
#include "platform/base/Numbers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

namespace convert2spice::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A step source, a resistor and a capacitor to ground.
const std::vector<std::string> kRc = {"*step response", "V 1 0 1 1 8 1 0 0 0 0 0 V1",
                                      "R 1 1 2 1 1000 R1", "C 2 0 2 1 1E-6 0 C1", "v(C1)"};

// The deck line whose first word is `name`, "" for none.
std::string LineOf(const std::string& deck, const std::string& name) {
    // The match is exact and case-sensitive on the whole first word, and the first such line wins.
    // An element that was only written as a comment starts with "*V1", say, so asking for "V1"
    // gives "" and a test can tell it from an exported one.
    for (const std::string& l : Lines(deck))
        if (!Words(l).empty() && Words(l)[0] == name)
            return l;
    return {};
}

class Dialect : public SpiceFolder {};

TEST_F(Dialect, TitleLineFirstEndLastGroundIsNodeZero) {
    // Both points with y = 0, (1,0) and (2,0), become node 0 although no lead joins them. Each
    // element line names the element's second end first, so R1 drawn from (1,1) to (2,1) is "2 1".
    // The note and the v(C1) line leave no trace in the deck.
    const Netlist n = Deck(kRc);
    EXPECT_EQ(n.text, "* Circuit\n"
                      "V1 1 0 PULSE(0 1 0 0 0)\n"
                      "R1 2 1 1000\n"
                      "C1 2 0 1e-06\n"
                      ".end\n");
    EXPECT_TRUE(n.unexported.empty());
}

TEST_F(Dialect, ValuesArePlainNumbersNeverSuffixes) {
    // SPICE reads "1M" as a milli: every value is written as a plain number.
    const struct {
        std::string stored, written;
    } cases[] = {{"1000000", "1e+06"}, {"1E6", "1e+06"},      {"0.001", "0.001"},
                 {"1E-3", "0.001"},    {"4.7E-9", "4.7e-09"}, {"250", "250"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same stored text goes through a resistor and an inductor, so both kinds must use the
        // same number format. The inductor's initial current of 0 adds nothing to its line.
        const Netlist n = Deck({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 " + c.stored + " R1",
                                "L 2 0 2 1 " + c.stored + " 0 L1"});
        EXPECT_EQ(LineOf(n.text, "R1"), "R1 2 1 " + c.written);
        EXPECT_EQ(LineOf(n.text, "L1"), "L1 2 0 " + c.written);
    }
    EXPECT_THAT(ErrorOf({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 1k R1", "C 2 0 2 1 1E-6 0 C1"}),
                HasSubstr("\"1k\" is not a number"));
}

// Three resistors compete for one name: "1" once prefixed, "R1", and "r1", which differs only in
// case. Folding each name to upper case before the insert makes the set collide wherever SPICE
// would.
TEST_F(Dialect, NamesAreUniqueAfterTheNameRule) {
    // "1" becomes R1 by the name rule; SPICE names ignore case.
    const Netlist n = Deck({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 10 1", "R 2 1 3 1 10 R1",
                            "R 3 1 4 1 10 r1", "R 4 0 4 1 10 R/4", "C 3 0 3 1 1E-6 0 C1"});
    std::set<std::string> seen;
    for (const std::string& l : Lines(n.text)) {
        if (l.empty() || l[0] == '*' || l[0] == '.')
            continue;
        std::string name = Words(l)[0];
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_TRUE(seen.insert(name).second) << l;
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
                  std::string::npos);
    }
    // Nodes 2 and 1 belong to the first resistor in the circuit, so the earlier line keeps the
    // plain name and the later ones have to give way.
    EXPECT_EQ(LineOf(n.text, "R1"), "R1 2 1 10");
    EXPECT_EQ(LineOf(n.text, "R_4"), "R_4 4 0 10"); // "/" is no SPICE name character
}

TEST_F(Dialect, ZeroOhmResistorIsAZeroVoltSource) {
    // SPICE replaces R = 0 by a small resistance; a 0 V source is the short.
    const Netlist n = Deck({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 0 R1", "R 2 0 2 1 50 R2"});
    // The source stands between the same nodes, in the same order, as the resistor would have. Its
    // name is the resistor's with a V in front, as SPICE takes the element kind from the first
    // letter.
    EXPECT_EQ(LineOf(n.text, "VR1"), "VR1 2 1 0");
    EXPECT_EQ(LineOf(n.text, "R1"), "");
}

TEST_F(Dialect, CouplingAboveOneIsRefusedNamingTheLine) {
    const std::vector<std::string> pair = {
        "V 1 0 1 1 13 1 0 0 0 0 0 V1", "L 2 0 2 1 0.001 0 L1", "X 1 1 2 1 1",
        "L 3 0 3 1 0.004 0 L2",        "R 3 1 4 1 100 R1",     "X 4 0 4 1 2"};
    std::vector<std::string> lines = pair;
    // The pair has six lines, so the coupling appended here is the seventh, the number the message
    // must give.
    lines.push_back("M L1 L2 1.2 M1");
    const std::string error = ErrorOf(lines);
    EXPECT_THAT(error, HasSubstr("Line 7"));
    EXPECT_THAT(error, HasSubstr("M1"));
    EXPECT_THAT(error, HasSubstr("1.2"));
    lines.back() = "M L1 L2 -1 M1";
    // A factor of exactly -1 is still accepted and keeps its sign. The name M1 gets a K in front,
    // the letter SPICE needs for a coupling.
    EXPECT_EQ(LineOf(Deck(lines).text, "KM1"), "KM1 L1 L2 -1");
}

TEST_F(Dialect, CouplingNamesFollowTheInductorsNames) {
    // The coupling refers to the first inductor by its stored name "1", while the deck calls it
    // L1. The K line must use the deck's name, or it would point at an inductor that is not there.
    const Netlist n = Deck({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "L 1 1 2 1 0.001 0 1",
                            "L 2 0 2 1 0.004 0 L2", "M 1 L2 0.5 1"});
    EXPECT_EQ(LineOf(n.text, "K1"), "K1 L1 L2 0.5");
}

TEST_F(Dialect, DexpIsAnExpWithNonZeroDelaysAndTheModulesShape) {
    for (const std::string delay : {"0", "2E-6"}) {
        SCOPED_TRACE(delay);
        // The generator row is kind 1, amplitude 3, time constants 1 us and 50 us, then the delay
        // under test.
        const Netlist n = Deck({"V 1 0 1 1 1 3 1E-6 5E-5 " + delay + " 0 0 V1", "R 1 1 1 0 50 R1"});
        const std::string line = LineOf(n.text, "V1");
        ASSERT_THAT(line, HasSubstr("EXP("));
        std::string args = line.substr(line.find('(') + 1);
        args.pop_back();
        const std::vector<std::string> w = Words(args);
        ASSERT_EQ(w.size(), 6u);
        double p[6];
        for (int k = 0; k < 6; ++k)
            p[k] = std::stod(w[size_t(k)]);
        // SPICE treats a zero delay as not given (TD2 becomes TD1 plus a step).
        EXPECT_GT(p[2], 0);
        // Equal delays make both exponentials start together. If they differed, SPICE would run
        // the first alone for a while, and the difference of two exponentials compared below would
        // not hold.
        EXPECT_EQ(p[2], p[4]);
        // The SPICE shape against the module's waveform of the same generator.
        const double td = std::stod(delay);
        // 2001 points over 400 us lie 0.2 us apart and reach eight of the slow time constants. The
        // 2 us delay falls on a sample, at index 10.
        Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(2001, 0, 4e-4);
        const Eigen::VectorXd ours =
            pulses::tgenerator(t, {1, 3, 1e-6, 5e-5, td, 0, 0}, {}, pulses::Variant::Circuit);
        for (Eigen::Index k = 0; k < t.size(); ++k) {
            // With a start value of 0 and equal delays, the constant parts of SPICE's two EXP
            // terms cancel and this difference remains. p[0] is therefore not used.
            const double s =
                t(k) < p[2]
                    ? 0
                    : p[1] * (std::exp(-(t(k) - p[4]) / p[5]) - std::exp(-(t(k) - p[2]) / p[3]));
            ASSERT_NEAR(s, ours(k), 3e-5) << t(k);
        }
    }
}

TEST_F(Dialect, TimeDataIsAnInlinePiecewiseLinearSource) {
    // The file holds a unit shape that the source's amplitude of 2 multiplies: 1 becomes 2 and 0.5
    // becomes 1. Each further point goes on its own "+" continuation line.
    Write("pulse.tdat", "0 0\r\n1e-6 1\r\n3e-6 0.5\r\n");
    const Netlist n = Deck({"V 1 0 1 1 15 2 0 0 0 0 0 V1 'pulse.tdat'", "R 1 1 1 0 50 R1"});
    EXPECT_EQ(n.text, "* Circuit\n"
                      "V1 1 0 PWL(0 0\n"
                      "+ 1e-06 2\n"
                      "+ 3e-06 1)\n"
                      "R1 1 0 50\n"
                      ".end\n");
    // A repeated one, or a file that is not there, stays a comment and is named.
    for (const std::string& v : {std::string("V 1 0 1 1 15 2 0 0 0 0 1000 V1 'pulse.tdat'"),
                                 std::string("V 1 0 1 1 15 2 0 0 0 0 0 V1 'gone.tdat'")}) {
        const Netlist m = Deck({v, "R 1 1 1 0 50 R1"});
        EXPECT_THAT(m.unexported, ElementsAre("V1"));
        EXPECT_EQ(LineOf(m.text, "V1"), "");
    }
}

TEST_F(Dialect, SourcesSpiceHasAreSourceStatements) {
    const struct {
        std::string wave, statement;
    } cases[] = {
        {"13 5 0 0 0 0 0", "DC 5"},
        {"0 2 1E-6 3E-6 2E-6 1E-6 0", "PULSE(0 2 1e-06 1e-06 2e-06 3e-06)"},
        {"0 2 1E-6 3E-6 2E-6 1E-6 10000", "PULSE(0 2 1e-06 1e-06 2e-06 3e-06 1e-04)"},
        {"8 3 2E-6 0 0 0 0", "PULSE(0 3 2e-06 0 0)"},
        {"9 2 50 0 0 0 0", "SIN(0 2 50 0 0 90)"},
        {"9 2 50 0.005 0 0 0", "SIN(0 2 50 0 0 0)"},
    };
    // The trapezoid's numbers change order: the row has rise, width, fall, delay, while PULSE
    // wants delay, rise, fall, width. A repetition rate of 10000 per second becomes a period of
    // 1e-04 s. Kind 9 is a cosine, so it is a SIN with phase 90; its delay goes into the phase, 90
    // - 360 * 50 * 0.005 = 0 degrees, and not into SPICE's delay field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        const Netlist n = Deck({"V 1 0 1 1 " + c.wave + " V1", "R 1 1 1 0 50 R1"});
        EXPECT_EQ(LineOf(n.text, "V1"), "V1 1 0 " + c.statement);
        EXPECT_TRUE(n.unexported.empty());
    }
}

TEST_F(Dialect, WhatSpiceCannotTakeIsACommentNamedInTheResult) {
    const Netlist n = Deck({"V 1 0 1 1 5 1 1E-6 0 0 0 0 V1", "D 1 1 2 1 0.7 0 0.1 1E6 0 0 0 D1",
                            "S 2 1 3 1 0 0 0 1 0 0 S1", "R 3 0 3 1 10 R1",
                            "R 2 0 2 1 -50 R2 'z.dat'", "A 3 1 A1"});
    // A1 is missing from this list although it gets a comment line too. R2 is on it with a value
    // of -50 and a data file; the next test shows that a data file alone does not keep a resistor
    // of 50 Ohm out.
    EXPECT_THAT(n.unexported, ElementsAre("V1", "D1", "S1", "R2"));
    const std::vector<std::string> lines = Lines(n.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "* Circuit");
    EXPECT_EQ(lines.back(), ".end");
    EXPECT_EQ(lines[1], "R1 3 0 10");
    // Element lines first, then the comments in circuit order.
    EXPECT_EQ(lines[2], "*V1 0 1 5 1 1E-6 0 0 0 0");
    // Comment lines keep the stored order of the ends, first to second, and the stored spelling of
    // the numbers (1E6, not 1e+06), unlike element lines.
    EXPECT_EQ(lines[3], "*D1 1 2 0.7 0 0.1 1E6 0 0 0");
    EXPECT_EQ(lines[6], "*A1 3");
}

TEST_F(Dialect, TheNameOfALineWithADataFileComesBeforeItsQuotedPath) {
    // The paths contain spaces, so taking the last word of the line as the name would give
    // "1.dat'" instead of Vin.
    const Netlist n = Deck({"V 1 0 1 1 13 5 0 0 0 0 0 Vin 'C:\\my data\\v 1.dat'",
                            "R 1 1 2 1 50 Rload 'C:\\my data\\r 1.dat'", "R 2 0 2 1 50 R2"});
    EXPECT_EQ(LineOf(n.text, "Vin"), "Vin 1 0 DC 5");
    EXPECT_EQ(LineOf(n.text, "Rload"), "Rload 2 1 50");
}

TEST_F(Dialect, NothingLeftIsTomNodlista) {
    // Each circuit empties differently: a resistor with both ends on ground, a coupling without
    // its inductors, and a chain with an open end. In the last, R2 goes first, which leaves R1
    // hanging, and then the source has no load.
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{"R 1 0 2 0 10 R1"}, std::vector<std::string>{"M L1 L2 0.5 M1"},
          // a chain of two resistors that only hangs from a source
          std::vector<std::string>{"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 10 R1",
                                   "R 2 1 3 1 10 R2"}}) {
        EXPECT_EQ(Deck(lines).text, "* Tom nodlista\n.end\n");
    }
    // A file with no component at all is an error, unlike one whose components all drop out.
    EXPECT_THAT(ErrorOf({"*only a note", "v(C1)"}), HasSubstr("no component"));
}

TEST_F(Dialect, LeadsJoinNodesAndALeadToGroundMakesNodeZero) {
    // The first two leads merge (1,1), (2,1) and (3,1) into node 1. The group 2 leads run from
    // (4,2) down to (5,0), so R2's upper end is ground. R3 goes from (6,1), which is node 2, to
    // (7,1), which is node 1, hence "1 2".
    const Netlist n = Deck({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "X 1 1 2 1 1", "X 2 1 3 1 1",
                            "R 3 1 4 1 10 R1", "R 4 1 4 2 10 R2", "X 4 2 5 2 2", "X 5 2 5 1 2",
                            "X 5 1 5 0 2", "R 6 1 7 1 10 R3", "X 6 1 4 1 3", "X 7 1 3 1 3"});
    EXPECT_EQ(LineOf(n.text, "V1"), "V1 1 0 DC 1");
    EXPECT_EQ(LineOf(n.text, "R1"), "R1 2 1 10");
    EXPECT_EQ(LineOf(n.text, "R2"), "R2 0 2 10");
    // R3 sits across R1's two nodes through leads
    EXPECT_EQ(LineOf(n.text, "R3"), "R3 1 2 10");
}

TEST_F(Dialect, ACircuitWithoutGroundTakesItsFirstSourcesFirstNode) {
    // as the circuit module does; SPICE needs a node 0
    const Netlist n =
        Deck({"V 1 1 1 2 13 1 0 0 0 0 0 V1", "R 1 2 2 2 10 R1", "R 2 1 2 2 10 R2", "X 1 1 2 1 1"});
    // No point has y = 0 here. V1's first end (1,1) becomes node 0 and takes (2,1) along through
    // the lead, which is why R2 ends on 0 as well.
    EXPECT_EQ(LineOf(n.text, "V1"), "V1 1 0 DC 1");
    EXPECT_EQ(LineOf(n.text, "R1"), "R1 2 1 10");
    EXPECT_EQ(LineOf(n.text, "R2"), "R2 2 0 10");
}

// SPICE's PULSE, SIN and DC at time t; a zero rise or fall is a jump.
double SpiceSource(const std::string& statement, double t) {
    // Expects a whole statement on one line; whatever is neither DC nor SIN is read as PULSE.
    const std::string kind = statement.substr(0, statement.find_first_of("( "));
    std::string args = statement.substr(kind.size() + 1);
    if (!args.empty() && args.back() == ')')
        args.pop_back();
    std::vector<double> p;
    for (const std::string& w : Words(args))
        p.push_back(std::stod(w));
    if (kind == "DC")
        return p[0];
    // The damping p[4] is left out, so this holds only while it is 0. All six values must be
    // present, since the phase is p[5].
    if (kind == "SIN")
        return p[0] + p[1] * std::sin(2 * M_PI * p[2] * (t - p[3]) + p[5] * M_PI / 180);
    // PULSE(V1 V2 TD TR TF PW [PER])
    double x = t - p[2];
    if (x < 0)
        return p[0];
    // Folding comes after the delay is taken off and times before it have returned, so the delay
    // happens once and only the pulse repeats.
    if (p.size() > 6)
        x = std::fmod(x, p[6]);
    // a width not given lasts the whole run
    const double tr = p[3], tf = p[4], pw = p.size() > 5 ? p[5] : INFINITY;
    // The strict comparison also guards the division: with a zero rise x < 0 is false here. The
    // fall below is protected the same way, because x is already past tr + pw.
    if (x < tr)
        return p[0] + (p[1] - p[0]) * x / tr;
    if (x <= tr + pw)
        return p[1];
    if (x < tr + pw + tf)
        return p[1] + (p[0] - p[1]) * (x - tr - pw) / tf;
    return p[0];
}

TEST_F(Dialect, SourceStatementsFollowTheModulesWaveforms) {
    // Corners on the module's time points, where its waveforms are exact.
    const double dt = 1e-7;
    // Steps of 0.1 us up to 100 us cover four periods of the repeated trapezoid, which takes 2 us
    // of delay and then 5 + 10 + 4 us out of every 25.
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(1001, 0, 1000 * dt);
    const std::vector<double> rows[] = {
        {0, 2, 1e-6, 3e-6, 2e-6, 1e-6, 0},      // trapezoid
        {0, -1.5, 5e-6, 1e-5, 4e-6, 2e-6, 4e4}, // repeated every 25 us
        {8, 3, 2e-6, 0, 0, 0, 0},               // step
        {9, 2, 2e4, 7e-6, 0, 0, 0},             // cosine with a delay
        {13, -4, 0, 0, 0, 0, 0},                // DC
    };
    for (const std::vector<double>& row : rows) {
        std::string wave;
        for (double v : row)
            wave += base::FormatShortest(v) + " ";
        SCOPED_TRACE(wave);
        const std::string line =
            LineOf(Deck({"V 1 0 1 1 " + wave + "V1", "R 1 1 1 0 50 R1"}).text, "V1");
        // The rfind from position 0 is a prefix test. The prefix is seven characters long, which
        // is where the statement is cut off below.
        ASSERT_EQ(line.rfind("V1 1 0 ", 0), 0u);
        const std::string statement = line.substr(7);
        const Eigen::VectorXd ours = pulses::tgenerator(t, row, {}, pulses::Variant::Circuit);
        // The tolerance is 1e-9 times 4, the largest amplitude among the rows.
        for (Eigen::Index k = 0; k < t.size(); ++k)
            ASSERT_NEAR(SpiceSource(statement, t(k)), ours(k), 1e-9 * 4)
                << statement << " at " << t(k);
    }
}

TEST_F(Dialect, TheModuleReadsAFileAndWritesTheDeckAtomically) {
    const fs::path in = Write("in.ckt", "*note\r\nV 1 0 1 1 13 1 0 0 0 0 0 V1\r\nR 1 1 1 0 50 R1");
    const fs::path out = Write("out.cir", "old");
    InitializeModule_convert2spice();
    EXPECT_TRUE(mlfConvert2spice(in, out).empty());
    TerminateModule_convert2spice();
    EXPECT_EQ(Read(out), "* Circuit\nV1 1 0 DC 1\nR1 1 0 50\n.end\n");
    // A file that cannot be read names itself; the old deck stays.
    const fs::path gone = dir_ / "gone.ckt";
    std::string error;
    Write("out.cir", "old");
    // RunModule turns the exception into a false result and hands its text to the last callback,
    // so the message can be compared word for word.
    const bool ok = matrix::RunModule(
        [] { InitializeModule_convert2spice(); }, [&] { mlfConvert2spice(gone, out); },
        [] { TerminateModule_convert2spice(); }, [&](const std::string& t) { error = t; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Filen '" + gone.string() + "' gick inte att öppna");
    // The output was reset to "old" before this run, so any write made ahead of the failure would
    // show here.
    EXPECT_EQ(Read(out), "old");
}

} // namespace
} // namespace convert2spice::test
