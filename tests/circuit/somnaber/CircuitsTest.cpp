// Controlled sources, the reader's messages and the faults it must not repeat.
#include "RunCircuit.h"

#include <cmath>

namespace somnaber::test {
namespace {

// 1 V across the 1 kΩ control resistor Rc (1 mA through it, top to ground);
// each source drives a 1 kΩ load; by hand every output is 1 V.
struct ControlledCase {
    const char* name;
    int kind;
    const char* gain;
    bool throughLead; // the control current taken through a lead in series with Rc
    bool swapped = false; // control points given in the other order: the output turns
};

class ControlledSources : public CircuitRun, public ::testing::WithParamInterface<ControlledCase> {};

TEST_P(ControlledSources, OneVoltOut) {
    const ControlledCase& c = GetParam();
    // Control points: negative first, positive second; the current counts from
    // the positive point through the element to the negative one.
    const std::string control = c.throughLead ? (c.swapped ? "1 2 1 1" : "1 1 1 2")
                                              : (c.swapped ? "1 1 1 0" : "1 0 1 1");
    const std::string text = std::string("EN\nflist\n") +
                             "V 0 0 0 2 13 1 0 0 0 0 0 V1\n"
                             "X 0 2 1 2 1\n"
                             "R 1 0 1 1 1000 Rc\n"
                             "X 1 1 1 2 2\n"
                             "Y 3 0 3 1 " + control + " " + std::to_string(c.kind) + " " + c.gain +
                             " Y1\n"
                             "R 4 0 4 1 1000 RL\n"
                             "X 3 1 4 1 3\n"
                             "v(RL)\n";
    ASSERT_EQ(Run(text), "");
    EXPECT_NEAR(Cplx("VIsinus")(0, 0).real(), c.swapped ? -1 : 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlledSources,
    ::testing::Values(ControlledCase{"VoltageToVoltage", 1, "1", false},
                      ControlledCase{"CurrentToVoltageByResistor", 2, "1000", false},
                      ControlledCase{"CurrentToVoltageByLead", 2, "1000", true},
                      ControlledCase{"VoltageToCurrent", 3, "0.001", false},
                      ControlledCase{"CurrentToCurrentByResistor", 4, "1", false},
                      ControlledCase{"CurrentToCurrentByLead", 4, "1", true},
                      ControlledCase{"VoltageToVoltageSwapped", 1, "1", false, true},
                      ControlledCase{"CurrentToVoltageByResistorSwapped", 2, "1000", false, true},
                      ControlledCase{"CurrentToVoltageByLeadSwapped", 2, "1000", true, true},
                      ControlledCase{"VoltageToCurrentSwapped", 3, "0.001", false, true},
                      ControlledCase{"CurrentToCurrentByResistorSwapped", 4, "1", false, true},
                      ControlledCase{"CurrentToCurrentByLeadSwapped", 4, "1", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ControlledSourceLists : public CircuitRun {};

TEST_F(ControlledSourceLists, TwoSourcesThroughOneLeadAndSourcesOfZeroGain) {
    // 1 mA through Rc and the lead above it controls Y1 (1 kΩ) and Y2 (2 kΩ);
    // Y3 and Y4 of gain 0 open their outputs and leave the list; Y5 copies
    // the voltage across Rc.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 2 13 1 0 0 0 0 0 V1\nX 0 2 1 2 1\nR 1 0 1 1 1000 Rc\nX 1 1 1 2 2\n"
                  "Y 3 0 3 1 1 1 1 2 2 1000 Y1\nR 4 0 4 1 1000 R3\nX 3 1 4 1 3\n"
                  "Y 5 0 5 1 1 1 1 2 2 2000 Y2\nR 6 0 6 1 1000 R5\nX 5 1 6 1 4\n"
                  "Y 7 0 7 1 1 0 1 1 3 0 Y3\nY 8 0 8 1 1 0 1 1 4 0 Y4\n"
                  "Y 9 0 9 1 1 0 1 1 1 1 Y5\nR 10 0 10 1 1000 R9\nX 9 1 10 1 5\nv(R3)\nv(R5)\nv(R9)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_NEAR(v(0, 0).real(), 1, 1e-12);
    EXPECT_NEAR(v(0, 1).real(), 2, 1e-12);
    EXPECT_NEAR(v(0, 2).real(), 1, 1e-12);
}

TEST_F(ControlledSourceLists, CurrentOfAVoltageSourceControls) {
    // The 1 mA that V1 drives from its lower end up through itself, taken
    // from control point 2 (bottom) to control point 1 (top): 1 V out, as
    // through Rc.
    for (const char* kindAndGain : {"2 1000", "4 1"}) {
        SCOPED_TRACE(kindAndGain);
        ASSERT_EQ(Run(std::string("EN\nflist\nV 0 0 0 2 13 1 0 0 0 0 0 V1\nX 0 2 1 2 1\nR 1 0 1 1 1000 Rc\n"
                                  "X 1 1 1 2 2\nY 3 0 3 1 0 2 0 0 ") +
                          kindAndGain + " Y1\nR 4 0 4 1 1000 RL\nX 3 1 4 1 3\nv(RL)\n"),
                  "");
        EXPECT_NEAR(Cplx("VIsinus")(0, 0).real(), 1, 1e-12);
    }
}

TEST_F(ControlledSourceLists, CurrentControlWithoutAnElementIsZero) {
    // Control points that no element joins carry no current: a voltage
    // output of 0 shorts the divider's middle, a current output of 0 is open.
    for (const auto& [kind, want] : {std::pair{"2", 0.0}, std::pair{"4", 0.5}}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Run(std::string("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\n"
                                  "Y 2 0 2 1 7 5 7 6 ") +
                          kind + " 5 Y1\nX 1 1 2 1 1\nv(R2)\n"),
                  "");
        EXPECT_NEAR(Cplx("VIsinus")(0, 0).real(), want, 1e-12);
    }
}

struct MessageCase {
    const char* name;
    std::string file;
    std::string message; // a part of the message
};

class Messages : public CircuitRun, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, NameTheCause) {
    const std::string error = Run(GetParam().file);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(trans_));
}

const std::string kRc = "V 0 0 0 1 8 1 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\nC 1 0 1 1 1E-6 0 C1\nv(C1)\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Messages,
    ::testing::Values(
        MessageCase{"OnlyGround", "EN\ntid 1 10\nR 3 0 5 0 10 R1\n",
                    "Node list is empty.    Only grounded nodes defined."},
        MessageCase{"OnlyGroundSwedish", "SV\ntid 1 10\nR 3 0 5 0 10 R1\n",
                    "Nodlistan är tom.    Endast jordnoder definierade."},
        MessageCase{"PortsWithoutGround",
                    "EN\ntid 1 10\nV 0 1 0 2 8 1 0 0 0 0 0 V1\nR 0 2 1 2 1 R1\nX 0 1 1 1 1\n"
                    "A 0 2 P1\nA 1 1 P2\nA 1 2 P3\n",
                    "Beräkning i punkterna  P1 och P2 P3 kräver att kretsen har kontakt med jord"},
        MessageCase{"DanglingOnly", "EN\ntid 1 10\nR 0 1 1 1 10 R1\nR 1 1 2 1 10 R2\n",
                    "Node list is empty."},
        MessageCase{"NoGenerator", "EN\ntid 1 10\nR 0 0 0 1 10 R1\nR 0 1 1 0 10 R2\n",
                    "No active generator is connected"},
        MessageCase{"ParallelSources",
                    "EN\ntid 1 10\nV 0 0 0 1 8 1 0 0 0 0 0 V1\nV 1 0 1 1 8 2 0 0 0 0 0 V2\n"
                    "X 0 1 1 1 1\nR 1 1 2 1 10 R1\nR 2 0 2 1 10 R2\n",
                    "Voltage generators cannot be in parallel"},
        MessageCase{"UnknownAnalysis", "EN\ntime 1 10\n" + kRc, "unknown analysis \"time\""},
        MessageCase{"TextNumber", "EN\ntid 1 10\nV 0 0 0 1 8 1 0 0 0 0 0 V1\nR 0 1 1 1 1e3*2 R1\n"
                                  "C 1 0 1 1 1E-6 0 C1\n",
                    "line 4: field 6 \"1e3*2\" is not a number"},
        MessageCase{"TextNumberSwedish",
                    "SV\ntid 1 10\nV 0 0 0 1 8 1 0 0 0 0 0 V1\nR 0 1 1 1 1e3*2 R1\nC 1 0 1 1 1E-6 0 C1\n",
                    "circuit.kt, rad 4: fält 6 \"1e3*2\" är inte ett tal"},
        MessageCase{"UnknownAnalysisSwedish", "SV\ntime 1 10\n" + kRc, "rad 2: okänd analys \"time\""},
        MessageCase{"ShortLineSwedish", "SV\ntid 1 10\nV 0 0 0 1 8 1 0 V1\n",
                    "rad 3: en \"V\"-rad behöver 13 fält"},
        MessageCase{"ShortGeneratorLine", "EN\ntid 1 10\nV 0 0 0 1 8 1 0 V1\n",
                    "a \"V\" line needs 13 fields"},
        MessageCase{"LogFromZero", "EN\nflog 0 1000 11\n" + kRc, "not valid for logarithmic stepping"},
        MessageCase{"OnePoint", "EN\ntid 0.001 1\n" + kRc, "at least 2 time points"},
        MessageCase{"RepeatedOnOneFrequency",
                    "EN\nflist 1000\nV 0 0 0 1 0 1 1E-4 2E-4 1E-4 0 5000 V1\nR 0 1 1 1 1000 R1\n"
                    "C 1 0 1 1 1E-6 0 C1\nv(C1)\n",
                    "need at least two analysis frequencies"},
        MessageCase{"HugeCount", "EN\ntid 0.001 1E12\n" + kRc, "is not valid"},
        // Two inductors in parallel at DC: nothing fixes how they share the current.
        MessageCase{"SingularAtDc",
                    "EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 10 R1\n"
                    "L 1 0 1 1 0.001 0 L1\nL 2 0 2 1 0.002 0 L2\nX 1 1 2 1 1\nv(R1)\n",
                    "singular at DC"},
        MessageCase{"ResistorFromFileInTime",
                    "EN\ntid 1 10\nV 0 0 0 1 8 1 0 0 0 0 0 V1\nR 0 1 1 1 -50 R1 'z data.dat'\n"
                    "R 1 0 1 1 10 R2\nv(R2)\n",
                    "R1 ('z data.dat')"},
        MessageCase{"ResistorFileMissing",
                    "EN\nflin 0 1000 11\nV 0 0 0 1 7 1 0 0 0 0 0 V1\nR 0 1 1 1 -50 R1 'z.dat'\n"
                    "R 1 0 1 1 10 R2\nv(R2)\n",
                    "z.dat kunde inte öppnas"},
        MessageCase{"FdatWithoutDataSource", "EN\nfdat\n" + kRc, "needs an FDAT generator"}),
    [](const auto& info) { return std::string(info.param.name); });

// 1 mA drawn from the first node of I1 and fed into its second, each node on
// 1 kΩ to ground: −1 V and +1 V in every kind of solution. A point naming no
// element reads 0 and keeps its column.
struct InjectionCase {
    const char* name;
    std::string analysis;
    int code;
    std::string result;
};

class CurrentInjection : public CircuitRun, public ::testing::WithParamInterface<InjectionCase> {};

TEST_P(CurrentInjection, DrawsFromTheFirstNodeIntoTheSecond) {
    const InjectionCase& c = GetParam();
    ASSERT_EQ(Run("EN\n" + c.analysis + "\nI 1 1 2 1 " + std::to_string(c.code) +
                  " 0.001 0 0 0 0 0 I1\nR 1 0 1 1 1000 R1\nR 2 0 2 1 1000 R2\nv(R1)\nv(NONE)\nv(R2)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx(c.result);
    ASSERT_GE(v.rows(), 1);
    ASSERT_EQ(v.cols(), 3);
    for (Index k = 0; k < v.rows(); ++k) {
        EXPECT_NEAR(std::abs(v(k, 0) - -1.0), 0, 1e-12) << k;
        EXPECT_EQ(v(k, 1), 0.0) << k;
        EXPECT_NEAR(std::abs(v(k, 2) - 1.0), 0, 1e-12) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Analyses, CurrentInjection,
                         ::testing::Values(InjectionCase{"DcSteadyState", "flist", 13, "VIsinus"},
                                           InjectionCase{"DcInTime", "tid 0.001 3", 13, "VIt"},
                                           InjectionCase{"StepInTime", "tid 0.001 3", 8, "VIt"},
                                           InjectionCase{"DiracOnASweep", "flin 0 1000 3", 7, "VIf"}),
                         [](const auto& info) { return std::string(info.param.name); });

class Nodes : public CircuitRun {};

TEST_F(Nodes, GroundConnectionActsThroughItsLead) {
    // As the grounding dialogs write it: J at row 1 and a lead down to row 0;
    // the J line's object numbers make a second point that touches nothing.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\nX 1 0 1 1 1\n"
                  "J 1 1 -1 5 -1 G1\ni(R1)\n"),
              "");
    EXPECT_NEAR(std::abs(Cplx("VIsinus")(0, 0)), 1e-3, 1e-15);
}

TEST_F(Nodes, FloatingCircuitTakesItsFirstGeneratorsFirstNodeAsReference) {
    // Nothing on row 0: V1's lower end is the reference; a 1 V divider, and a
    // voltage-controlled source copying the divider's middle against that reference.
    ASSERT_EQ(Run("EN\nflist\nV 0 1 0 2 13 1 0 0 0 0 0 V1\nR 0 2 1 2 1000 R1\nR 1 1 1 2 1000 R2\n"
                  "X 0 1 1 1 1\nX 1 1 3 1 2\nY 3 1 3 2 0 1 1 2 1 2 Y1\nR 3 2 4 2 1000 R3\nR 4 1 4 2 1000 R4\n"
                  "X 3 1 4 1 3\nv(R2)\nv(R4)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_NEAR(v(0, 0).real(), 0.5, 1e-12);
    EXPECT_NEAR(v(0, 1).real(), 0.5, 1e-12); // 2 × 0.5 V halved by R3, R4
}

class Faults : public CircuitRun {};

TEST_F(Faults, ZeroResistorWrittenWithDecimalsIsAShort) {
    for (const char* zero : {"0", "0.0", "0E0"}) {
        SCOPED_TRACE(zero);
        ASSERT_EQ(Run(std::string("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 ") + zero +
                      " R0\nR 1 0 1 1 100 RL\nv(RL)\ni(R0)\n"),
                  "");
        const Eigen::MatrixXcd v = Cplx("VIsinus");
        EXPECT_NEAR(v(0, 0).real(), 1, 1e-12);
        EXPECT_NEAR(std::fabs(v(0, 1).real()), 0.01, 1e-12); // its current as a branch variable
    }
}

TEST_F(Faults, DroppedControlledSourceLeavesTheOthersAlone) {
    // Y1's control points touch nothing, so it goes; Y2 still follows Rc.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nX 0 1 1 1 1\nR 1 0 1 1 1000 Rc\n"
                  "Y 3 0 3 1 7 5 7 6 1 1 Y1\nR 4 0 4 1 1000 R3\nX 3 1 4 1 2\n"
                  "Y 5 0 5 1 1 0 1 1 1 2 Y2\nR 6 0 6 1 1000 R5\nX 5 1 6 1 3\nv(R3)\nv(R5)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_NEAR(std::abs(v(0, 0)), 0, 1e-12);
    EXPECT_NEAR(v(0, 1).real(), 2, 1e-12);
}

TEST_F(Faults, PulsesAreKeptOutsideTimeWindows) {
    // Only a time window can start a pulse too late; a Dirac on a log sweep stays.
    ASSERT_EQ(Run("EN\nflog 10 1000 3\nV 0 0 0 1 7 1 0 0 0 0 0 V1\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    for (Index k = 0; k < 3; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - 0.5), 0, 1e-12);
}

TEST_F(Faults, PulseStartingAfterTheWindowIsDropped) {
    // A step starting at 2 s in a 1 s window is gone: the voltage source is a short.
    ASSERT_EQ(Run("EN\ntid 1 11\nV 0 0 0 1 0 1 0.1 1 0.1 2 0 V1\nI 1 0 1 1 13 0.001 0 0 0 0 0 I1\n"
                  "R 0 1 1 1 1000 R1\nR 1 0 1 1 1000 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    for (Index k = 0; k < 11; ++k)
        EXPECT_NEAR(v(k, 0), 0.5, 1e-12); // 1 mA into 1 kΩ ∥ 1 kΩ
}

TEST_F(Faults, EachPulseIsDroppedByItsOwnDelayField) {
    // The only generator, delayed past a 1 s window at the field its code
    // keeps the delay in, never acts: the circuit has no active generator,
    // and the message says that it acts after the run's end, and when.
    // Delayed into the window it runs. The other fields stay inside it.
    struct Case {
        const char* code;
        const char* fields; // fields 8-11, "{d}" the delay
    };
    const Case cases[] = {
        {"0", "0.1 0.1 0.1 {d}"}, // trapezoid: rise, width, fall, delay
        {"1", "0.01 0.1 {d} 0"},  // DEXP: rise, width, delay
        {"2", "0.01 0.1 {d} 0"},  // QEXP
        {"3", "10 5 {d} 0"},      // DSIN: frequency, Q, delay
        {"4", "10 5 {d} 0"},      // DCOS
        {"5", "0.1 {d} 0 0"},     // Gauss: width, delay
        {"6", "0.1 {d} 0 0"},     // the second Gauss
        {"7", "{d} 0 0 0"},       // Dirac: delay
        {"8", "{d} 0 0 0"},       // step: its instant
    };
    for (const Case& c : cases)
        for (const char* delay : {"2", "0.5"}) {
            std::string fields = c.fields;
            fields.replace(fields.find("{d}"), 3, delay);
            const std::string error =
                Run(std::string("EN\ntid 1 11\nV 0 0 0 1 ") + c.code + " 1 " + fields +
                    " 0 V1\nR 0 1 1 1 1000 R1\nR 1 0 1 1 1000 R2\nv(R2)\n");
            EXPECT_EQ(error, delay[0] == '2'
                                 ? "No active generator is connected: V1 acts only after the end "
                                   "of the run, from 2 s (the run ends at 1 s)"
                                 : "")
                << "code " << c.code << ", delay " << delay;
        }
}

TEST_F(Faults, ZeroAmplitudeVoltageSourceIsAShortAndBlankLinesCountForNothing) {
    // V2 of 0 V joins its ends; I1 of 0 A leaves the circuit open: a 1 V divider.
    ASSERT_EQ(Run("EN\n\n\nflist\n\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nV 0 1 0 2 13 0 0 0 0 0 0 V2\n\n"
                  "I 1 0 1 2 13 0 0 0 0 0 0 I1\nR 0 2 1 2 1000 R1\nR 1 0 1 2 1000 R2\nv(R2)\n"),
              "");
    EXPECT_NEAR(Cplx("VIsinus")(0, 0).real(), 0.5, 1e-12);
}

TEST_F(Faults, VoltageSourceWithAFreeEndStaysForItsVoltagePoint) {
    // V1 touches nothing at its upper end; its voltage point keeps it.
    const std::string lines = "V 0 0 0 1 13 5 0 0 0 0 0 V1\nV 2 0 2 1 13 1 0 0 0 0 0 V2\n"
                              "R 2 1 3 1 10 R1\nR 3 0 3 1 10 R2\n";
    ASSERT_EQ(Run("EN\nflist\n" + lines + "v(V1)\nv(R2)\n"), "");
    Eigen::MatrixXcd v = Cplx("VIsinus");
    EXPECT_NEAR(v(0, 0).real(), 5, 1e-12);
    EXPECT_NEAR(v(0, 1).real(), 0.5, 1e-12);
    // Without the point it hangs by one end and goes.
    ASSERT_EQ(Run("EN\nflist\n" + lines + "v(R2)\n"), "");
    v = Cplx("VIsinus");
    EXPECT_NEAR(v(0, 0).real(), 0.5, 1e-12);
}

// A connection point reads its node's voltage against ground, whichever
// elements meet there; a two-ended element reads its second end against its
// first (for these, the upper end against the ground end).
TEST_F(Faults, ConnectionPointsReadTheirNodeAgainstGround) {
    // 2 V DC, R1 = R2 = 1 kΩ divider: 1 V at (1, 1); R3 carries no current, so
    // (2, 1) is at 1 V too.
    ASSERT_EQ(Run("EN\nflist\nV 0 0 0 1 13 2 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\n"
                  "R 1 0 1 1 1000 R2\nR 1 1 2 1 50 R3\nA 1 1 A1\nB 2 1 B1\n"
                  "v(A1)\nv(B1)\nv(R2)\nv(V1)\nv(R3)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIsinus");
    ASSERT_EQ(v.cols(), 5);
    const double want[] = {1, 1, 1, 2, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(std::abs(v(0, k) - want[k]), 0, 1e-12) << k;
}

TEST_F(Faults, ConnectionPointBehindAnIdleResistorFollowsTheStep) {
    // A 1 V step at 10 ns; A1 hangs off the source through R1, which carries
    // no current: A1 and V1 both read 0 before the step and 1 V after it.
    ASSERT_EQ(Run("EN\ntid 4e-08 41\nV 1 0 1 1 8 1 1e-08 0 0 0 0 V1\nR 1 1 1 2 50 R1\n"
                  "A 1 2 A1\nv(A1)\nv(V1)\nv(R1)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), 41);
    for (int k : {0, 5, 9, 12, 20, 40}) {
        const double want = k < 10 ? 0 : 1; // t = k ns
        EXPECT_NEAR(v(k, 0), want, 1e-12) << k;
        EXPECT_NEAR(v(k, 1), want, 1e-12) << k;
        EXPECT_NEAR(v(k, 2), 0, 1e-12) << k;
    }
}

} // namespace
} // namespace somnaber::test
