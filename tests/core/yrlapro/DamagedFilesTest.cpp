// Damaged computation files: cut short or with a line replaced, every run
// either ends in the module's error with a text or writes a result file that
// reads back; rows that once crashed the module or asked for unbounded memory
// are refused with a message that names what is wrong.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "tests/core/kinds/RefusedGeneratorRows.h"
#include "tests/core/yrlapro/fuzz/NetlistCheck.h"

#include "platform/base/Files.h"

namespace yrlapro::test {
namespace {

class DamagedFilesTest : public RunFixture {
protected:
    // The run's error, or "" when it wrote a result file that reads back.
    std::string RunToCleanEnd(const std::string& text) {
        const netlistcheck::Outcome o = netlistcheck::Run(text, dir_);
        EXPECT_EQ(o.fault, "");
        return o.error;
    }
};

std::vector<std::string> Samples() {
    return {
        ComputationFile(
            "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
            {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "D 2 1 3 1 0.7 0 0.1 1e6 0 0 0 D1",
             "C 3 1 3 0 1e-06 0 C1", "S 3 1 4 0 2.5e-4 0 0 1 0 0 S1", "L 2 1 2 2 1e-3 0 L1",
             "L 3 1 3 2 1e-3 0 L2", "X 3 2 3 0 W1", "M L1 L2 0.5", "Y 2 2 2 0 1 1 2 1 4 0.01 Y1",
             "A 3 1 A1"}),
        ComputationFile("flin", "0 1000 11", 3, {"1 2 0"}, "0 1 2",
                        {"V 1 0 1 1 14 1 0 1e4 0 0 0 V1", "R 1 1 2 1 10 R1", "L 2 1 3 1 0.001 0 L1",
                         "C 3 1 3 0 1e-06 0 C1", "A 1 1 A1", "A 2 1 A2"}) +
            "PC P1\r\n0 1 2\r\n0\r\nKO K1\r\n0 1 2\r\n0\r\n4\r\nMatrisdata\r\nLC\r\n2e-7\r\n"
            "1e-10\r\n0 1 5\r\n2\r\nA 1 1 A1\r\nR 1 1 1 0 75 R\r\n",
    };
}

TEST_F(DamagedFilesTest, EveryRunEndsInAnErrorOrAReadableResult) {
    const std::string garbage[] = {"", "x", "-1", "1e400", "0 0 0 0 0 0 0 0", "K", "P", "Z"};
    for (const std::string& sample : Samples()) {
        ASSERT_EQ(RunToCleanEnd(sample), "");
        const std::vector<std::string> lines = base::SplitLines(sample);
        for (size_t cut = 0; cut <= lines.size(); ++cut) {
            std::string text;
            for (size_t i = 0; i < lines.size() && i < cut; ++i)
                text += lines[i] + "\n";
            SCOPED_TRACE("cut before line " + std::to_string(cut + 1));
            RunToCleanEnd(text);
            for (const std::string& g : garbage) {
                std::string damaged;
                for (size_t i = 0; i < lines.size(); ++i)
                    damaged += (i == cut ? g : lines[i]) + "\n";
                SCOPED_TRACE("line replaced by \"" + g + "\"");
                RunToCleanEnd(damaged);
            }
        }
    }
}

// A 1 m line of 10 ns (1 ns steps) between 25 Ω and 100 Ω; `axis` and
// `length` replace the time axis and the cable length.
std::string LineFile(const std::string& axis, const std::string& length) {
    return "Diagnostik\r\n-1\r\ntid\r\n" + axis + "\r\nNästa nodnummer\r\n3\r\nAnslutningar\r\n"
           "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Room\r\n0 1 2\r\n5\r\n"
           "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 25 RS\r\nR 3 1 3 0 100 RL\r\n"
           "A 2 1 A1\r\nA 3 1 A2\r\nKO K1\r\n0 1 2\r\n" +
           length + "\r\n4\r\nMatrisdata\r\nLC\r\n5e-07\r\n2e-10\r\n0\r\n0\r\n";
}

// A bare wire over a plane given by its geometry rows: `rows` between the
// reference plane and "Topologi".
std::string GeometryFile(const std::vector<std::string>& rows) {
    std::string s = "Diagnostik\r\n-1\r\ntid\r\n5E-8 51\r\nNästa nodnummer\r\n3\r\nAnslutningar\r\n"
                    "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Room\r\n0 1 2\r\n5\r\n"
                    "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 50 RS\r\nR 3 1 3 0 50 RL\r\n"
                    "A 2 1 A1\r\nA 3 1 A2\r\nKO K1\r\n0 1 2\r\n3\r\n" +
                    std::to_string(rows.size() + 4) + "\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n";
    for (const std::string& r : rows)
        s += r + "\r\n";
    return s + "Topologi\r\n1\r\n0\r\n0\r\n";
}

const char* const kWire = "0 0.06 0.001 0 1 1 1e9 W1";

struct Refusal {
    const char* name;
    std::string file;
    std::vector<const char*> message; // parts the error text holds
};

std::vector<Refusal> Refusals() {
    const char* const V = "V 1 0 1 1 8 1 0 0 0 0 0 V1";
    return {
        {"DiodeRowShortOfItsNumbers",
         ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                         {V, "R 1 1 2 1 1000 R1", "D 2 1 3 1 7 0 0 1", "C 3 1 3 0 1e-06 0 C1",
                          "A 3 1 A1"}),
         {"Diode 1", "too few fields"}},
        {"KLetterInAnElementBlock",
         ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                         {V, "R 1 1 2 1 1000 R1", "R 2 1 4 1 1000 R2", "K 4 1 4 0", "A 2 1 A1"}),
         {"K 4 1 4 0", "not a component letter"}},
        {"PointOnANodeThatIsNowhere",
         ComputationFile("tid", "0.001 11", 2, {"1 6 0"}, "0 1",
                         {V, "R 1 1 2 1 1000 R1", "R 2 1 2 0 1000 R2", "A 2 1 A1"}),
         {"Computation point 1", "node 6"}},
        {"PointOnANegativeNode",
         ComputationFile("tid", "0.001 11", 2, {"1 -7 0"}, "0 1",
                         {V, "R 1 1 2 1 1000 R1", "R 2 1 2 0 1000 R2", "A 2 1 A1"}),
         {"Computation point 1", "node -7"}},
        {"GeneratorCodeBeyondAnInt",
         ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                         {"V 1 0 1 1 5555555555 1 0 0 0 0 0 V1", "R 1 1 1 0 1000 R1", "A 1 1 A1"}),
         {"inte implementerad"}},
        {"FrequencyGeneratorCodeBeyondAnInt",
         ComputationFile("flin", "0 1000 11", 2, {"1 0 0"}, "0 1",
                         {"V 1 0 1 1 5555555555 1 0 0 0 0 0 V1", "R 1 1 1 0 1000 R1", "A 1 1 A1"}),
         {"inte implementerad"}},
        {"TimeStepOfTenToTheMinusSixty", LineFile("1E-58 101", "1"),
         {"Cable K1", "delay of", "time step of 1e-60 s", "more than the run can hold"}},
        {"CableOfTenThousandKilometres", LineFile("1E-7 101", "1e7"),
         {"Cable K1", "delay of 100000000 time steps", "time step of"}},
        {"ShieldTypeNaN", GeometryFile({"0 0 1 1", "0 0.01 0.001 0.0012 1 1 5.8e7 0 0 5.8e7 NaN S1", kWire}),
         {"cable K1", "shield type"}},
        {"ShieldTypeHuge",
         GeometryFile({"0 0 1 1", "0 0.01 0.001 0.0012 1 1 5.8e7 0 0 5.8e7 1e254 S1", kWire}),
         {"cable K1", "shield type"}},
        {"GeometryCountsBeyondItsRows", GeometryFile({"1000000 1000000 0 0"}),
         {"cable K1", "2000000", "the cable has 0"}},
    };
}

TEST_F(DamagedFilesTest, HostileRowsAreRefusedWithTheirReason) {
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.name);
        const std::string error = RunToCleanEnd(r.file);
        ASSERT_FALSE(error.empty());
        for (const char* part : r.message)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// The same files with the fault mended run through.
TEST_F(DamagedFilesTest, TheMendedFilesRun) {
    EXPECT_EQ(RunToCleanEnd(ComputationFile(
                  "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                  {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                   "D 2 1 3 1 0.7 0 0.1 1e6 0 0 0 D1", "C 3 1 3 0 1e-06 0 C1", "A 3 1 A1"})),
              "");
    EXPECT_EQ(RunToCleanEnd(GeometryFile({"0 0 0 1", kWire})), "");
    EXPECT_EQ(RunToCleanEnd(LineFile("1E-7 101", "1")), "");
}

TEST_F(DamagedFilesTest, ShieldFileLineMayBeginWithAnyLetter) {
    // Only "Topologi" ends a cable's geometry, not a file name beginning with
    // T; a shield's name may be empty.
    const std::string error = RunToCleanEnd(GeometryFile(
        {"0 0 1 1", "0 0.06 0.003 0.0002 0 1 0 1 1 5.8e7 3", "Tshield.ztr", "0 0.06 0.001 0 1 1 1e9 W1"}));
    // The geometry is read (the run may still refuse the cable's connections).
    EXPECT_EQ(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(error.find("values,"), std::string::npos) << error;
}

// A generator row with a duration the editor's panel refuses is refused from
// the file, naming its line, in time and frequency runs alike.
class RefusedGeneratorTest : public RunFixture,
                             public ::testing::WithParamInterface<kinds::test::RefusedRow> {};

TEST_P(RefusedGeneratorTest, NamesTheLineAndTheValue) {
    for (const auto& [keyword, axis] :
         {std::pair{"tid", "0.003 301"}, std::pair{"flin", "0 99500 101"}}) {
        const std::string error = Run(ComputationFile(
            keyword, axis, 2, {"1 0 0"}, "0 1",
            {"R 1 1 2 1 1000 R1", "V 1 0 1 1 " + std::string(GetParam().fields) + " V1",
             "C 2 1 2 0 1e-06 0 C1", "A 2 1 A1"}));
        EXPECT_NE(error.find(", line 14: V1: " + std::string(GetParam().message)),
                  std::string::npos)
            << keyword << ": " << error;
    }
}

// A lit wire of 1 m over the ground between two 50 Ω loads in a frequency run
// whose step (995 Hz) a repetition of 1 kHz and more exceeds; `generator` is
// its generator line, line 30.
std::string FieldCoupledFile(const std::string& generator) {
    return ComputationFile("flin", "0 99500 101", 9, {"7 0 0"}, "0 7 8",
                           {"R 1 1 1 0 50 R1", "A 1 1 A1", "R 2 1 2 0 50 R2", "A 2 1 A2"}) +
           "KF K1\r\n0 7 8\r\n1\r\n6\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n0 0 0 1\r\n" + kWire +
           "\r\nTopologi\r\n1\r\n0\r\n0\r\n0 180 0\r\n" + generator + "\r\n";
}

// The generator line of a field-coupled cable, as it stands and behind a mesh
// shield (code 17, then the generator), gets the checks of every other row.
TEST_P(RefusedGeneratorTest, FieldCoupledCableNamesItsGeneratorLine) {
    const std::string fields = GetParam().fields;
    for (const std::string& line : {fields, "17 " + fields + " 1 0.5 0.01 0.001 5.8e7 1"}) {
        const std::string error = Run(FieldCoupledFile(line));
        EXPECT_NE(error.find("stsp.pkt, line 30: cable K1: " + std::string(GetParam().message)),
                  std::string::npos)
            << line << ": " << error;
    }
}

TEST_F(DamagedFilesTest, FieldCoupledCableWithARepeatedTrapezoidRuns) {
    EXPECT_EQ(RunToCleanEnd(FieldCoupledFile("0 1 1e-4 2e-4 1e-4 0 1e4")), "");
    EXPECT_EQ(
        RunToCleanEnd(FieldCoupledFile("17 0 1 1e-4 2e-4 1e-4 0 1e4 1 0.5 0.01 0.001 5.8e7 1")),
        "");
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedGeneratorTest, ::testing::ValuesIn(kinds::test::kRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace yrlapro::test
