// The call by argument list and the line splitter the reader and the netlist
// export share.
#include "RunCircuit.h"

#include <optional>

namespace somnaber::test {
namespace {

// Checks the line splitter lazrad against a table of sample lines, then drives mlxSomnaber with
// full, short, overlong and wrongly typed argument lists. ArgumentList::Call writes the circuit
// text, clears old result files and runs the entry between the module's initialize and terminate
// calls. It folds the outcome into one string, empty for success and otherwise the reported error.
// AbsentInputs builds on Call and pairs each shortened list with the error to expect and whether
// the result file is there afterwards.
struct SplitCase {
    const char* name;
    std::string line;
    LineWords::Form form;
    std::vector<std::string> words;
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesItsForm) {
    const LineWords got = lazrad(GetParam().line);
    EXPECT_EQ(got.form, GetParam().form);
    EXPECT_EQ(got.words, GetParam().words);
}

using F = LineWords::Form;
// A single word is a List only when no blank touches it; a blank on either side makes it Text.
// From two words on, surrounding blanks make no difference. An empty line is a List holding one
// empty word, while a line of blanks is Empty and holds none, so callers must tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineSplitting,
    ::testing::Values(
        SplitCase{"FourWords", "R 0 1 R1", F::List, {"R", "0", "1", "R1"}},
        SplitCase{"RunsOfBlanksAndBlanksAround", "  R   0 1 R1 ", F::List, {"R", "0", "1", "R1"}},
        SplitCase{"TwoWordsBlanksBehind", "a b   ", F::List, {"a", "b"}},
        SplitCase{"NoBlank", "tid", F::List, {"tid"}},
        SplitCase{"EmptyLine", "", F::List, {""}},
        SplitCase{"WordBlankBefore", "  flist", F::Text, {"flist"}},
        SplitCase{"WordBlankBehind", "flist ", F::Text, {"flist"}},
        SplitCase{"WordBlanksBothSides", "   flist  ", F::Text, {"flist"}},
        SplitCase{"BlanksOnly", "    ", F::Empty, {}},
        SplitCase{"OneBlank", " ", F::Empty, {}},
        SplitCase{"TabIsNoSeparator", "a\tb c", F::List, {"a\tb", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A step into an RC low-pass: time runs need only the computation file and the result file.
const std::string kRcTime = "EN\ntid 0.001 11\nV 0 0 0 1 8 1 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\n"
                            "C 1 0 1 1 1E-6 0 C1\nv(C1)\n";
// A DC source: its frequency run writes the periodic text file.
const std::string kDcList = "EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\n"
                            "R 1 0 1 1 1000 R2\nv(R2)\n";

class ArgumentList : public CircuitRun {
protected:
    // Calls the entry by argument list with the first `inputs` of the four file names.
    std::string Call(const std::string& text, int outputs, int inputs) {
        const fs::path in = Write("circuit.kt", text);
        // Old results go first, so that a later fs::exists speaks of this call and not of an
        // earlier one in the same folder.
        for (const fs::path& p : {mat_, trans_, perm_})
            fs::remove(p);
        std::vector<matrix::MatValue> args;
        // The entry declares four inputs; the fifth name exists so that a call with inputs = 5 can
        // be refused. More than five would overrun the span taken below.
        for (const fs::path& p : {in, mat_, trans_, perm_, dir_ / "fifth"})
            args.push_back(matrix::MatValue::Text(p.string()));
        std::vector<matrix::MatValue> out(size_t(std::max(outputs, 0)));
        std::string error;
        const bool ok = matrix::RunModule(
            [] { InitializeModule_somnaber(); },
            [&] { mlxSomnaber(outputs, out, inputs, std::span(args).first(size_t(inputs))); },
            [] { TerminateModule_somnaber(); }, [&](const std::string& t) { error = t; });
        return ok ? std::string() : error;
    }
};

TEST_F(ArgumentList, RefusesMoreOutputsOrInputsThanDeclared) {
    EXPECT_EQ(Call(kRcTime, 1, 4),
              "Run-time Error: File: somnaber Line: 1 Column: 1 The function \"somnaber\" was called "
              "with more than the declared number of outputs (0).");
    EXPECT_EQ(Call(kRcTime, 0, 5),
              "Run-time Error: File: somnaber Line: 1 Column: 1 The function \"somnaber\" was called "
              "with more than the declared number of inputs (4).");
    // Call removed the file beforehand, so its absence shows that neither refused call got as far
    // as writing results.
    EXPECT_FALSE(fs::exists(mat_));
}

TEST_F(ArgumentList, RunsTheSameBodyAsTheTypedEntry) {
    ASSERT_EQ(Call(kRcTime, 0, 4), "");
    const Eigen::MatrixXd v = Real("VIt");
    // Eleven points make ten steps of 0.1 ms. With R·C = 1 ms, row 1 is 1 − 1/1.1, about 0.0909.
    ASSERT_EQ(v.rows(), 11);
    // Backward Euler on τ = 1 ms with dt = 0.1 ms: row k (t = k·dt) is 1 − (1/1.1)^k.
    for (int k = 0; k < 11; ++k)
        EXPECT_NEAR(v(k, 0), 1 - std::pow(1 / 1.1, k), 1e-9) << k;
}

struct AbsentCase {
    const char* name;
    const std::string* file;
    int inputs;
    std::string error;      // "" when the run does not need what is left out
    bool resultFile;        // the result file exists afterwards
};

class AbsentInputs : public ArgumentList, public ::testing::WithParamInterface<AbsentCase> {};

TEST_P(AbsentInputs, StopWhenFirstNeeded) {
    EXPECT_EQ(Call(*GetParam().file, 0, GetParam().inputs), GetParam().error);
    EXPECT_EQ(fs::exists(mat_), GetParam().resultFile);
}

// Arguments are missed at first use, not at the start. The DC run with three inputs therefore
// fails on filutperm with its result file already written, whereas a time run finishes with two.
INSTANTIATE_TEST_SUITE_P(
    Calls, AbsentInputs,
    ::testing::Values(AbsentCase{"NoInputs", &kRcTime, 0, "Undefined variable 'filin'", false},
                      AbsentCase{"OnlyTheComputationFile", &kRcTime, 1, "Undefined variable 'filut'", false},
                      AbsentCase{"TimeRunNeedsNoTextFiles", &kRcTime, 2, "", true},
                      AbsentCase{"DcRunNeedsThePeriodicFile", &kDcList, 3,
                                 "Undefined variable 'filutperm'", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The number sits in the second place, so the error must mention filut; the rest of its wording is
// left open.
TEST_F(ArgumentList, InputThatIsNoTextIsRefused) {
    const fs::path in = Write("circuit.kt", kRcTime);
    const std::vector<matrix::MatValue> args{matrix::MatValue::Text(in.string()),
                                             matrix::MatValue::Scalar(3)};
    std::vector<matrix::MatValue> out;
    std::string error;
    EXPECT_FALSE(matrix::RunModule([] { InitializeModule_somnaber(); }, [&] { mlxSomnaber(0, out, 2, args); },
                                   [] { TerminateModule_somnaber(); },
                                   [&](const std::string& t) { error = t; }));
    EXPECT_NE(error.find("filut"), std::string::npos) << error;
}

} // namespace
} // namespace somnaber::test
