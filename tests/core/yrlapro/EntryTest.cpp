// The module called by argument list: its declared counts and absent inputs.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include <span>
#include <vector>

namespace yrlapro::test {
namespace {

class ArgumentList : public RunFixture {
protected:
    // Calls the entry by argument list with `outputs` requested outputs and the
    // first `inputs` of: the computation file, the result file, a third name.
    std::string Call(int outputs, int inputs) {
        const fs::path in =
            Write("stsp.pkt", ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                                              {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                               "C 2 1 2 0 1e-06 0 C1", "A 2 1 A1"}));
        result_ = dir_ / "result.mat";
        std::vector<matrix::MatValue> args;
        for (const fs::path& p : {in, result_, dir_ / "third"})
            args.push_back(matrix::MatValue::Text(p.string()));
        std::vector<matrix::MatValue> out(size_t(std::max(outputs, 0)));
        std::string error;
        const bool ok = matrix::RunModule(
            [] { InitializeModule_yrlapro(); },
            [&] { mlxYrlapro(outputs, out, inputs, std::span(args).first(size_t(inputs))); },
            [] { TerminateModule_yrlapro(); }, [&](const std::string& t) { error = t; });
        return ok ? std::string() : error;
    }
};

TEST_F(ArgumentList, DeclaredCountsAndAbsentInputs) {
    const struct {
        int outputs, inputs;
        std::string error;
        bool resultFile;
    } cases[] = {
        {1, 2,
         "Run-time Error: File: yrlapro Line: 1 Column: 1 The function \"yrlapro\" was called "
         "with more than the declared number of outputs (0).",
         false},
        {0, 3,
         "Run-time Error: File: yrlapro Line: 1 Column: 1 The function \"yrlapro\" was called "
         "with more than the declared number of inputs (2).",
         false},
        {0, 0, "Undefined variable 'filin'", false},
        // The whole run is made; it stops where the result file is first needed.
        {0, 1, "Undefined variable 'filut'", false},
        {0, 2, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputs) + " outputs, " + std::to_string(c.inputs) +
                     " inputs");
        fs::remove(dir_ / "result.mat");
        EXPECT_EQ(Call(c.outputs, c.inputs), c.error);
        EXPECT_EQ(fs::exists(dir_ / "result.mat"), c.resultFile);
    }
}

// The list entry runs the same body: the RC step's voltage matches the one of
// the typed entry to the last bit.
TEST_F(ArgumentList, RunsTheBodyOfTheTypedEntry) {
    ASSERT_EQ(Call(0, 2), "");
    const matrix::MatVariables listed = Result();
    ASSERT_EQ(RunFile(dir_ / "stsp.pkt"), "");
    const matrix::MatVariables typed = Result();
    ASSERT_TRUE(typed.Contains("Vt") && listed.Contains("Vt"));
    EXPECT_EQ(listed.Get("Vt").Real(), typed.Get("Vt").Real());
}

// The system simulation switches the shared functions' warnings off: a damped
// cosine of negative frequency, which warns in the circuit module, runs
// without a word.
TEST_F(RunFixture, SharedFunctionsDoNotWarn) {
    const std::string file =
        ComputationFile("flin", "1e5 1e6 10", 2, {"1 0 0"}, "0 1",
                        {"V 1 0 1 1 4 1 -1e6 5 0 0 0 V1", "R 1 1 2 1 1000 R1", "A 2 1 A1"});
    const fs::path in = Write("stsp.pkt", file);
    result_ = dir_ / "result.mat";
    std::vector<std::string> printed;
    EXPECT_TRUE(matrix::RunModule(
        [] { InitializeModule_yrlapro(); }, [&] { mlfYrlapro(in, result_); },
        [] { TerminateModule_yrlapro(); }, [&](const std::string& t) { printed.push_back(t); }));
    EXPECT_TRUE(printed.empty()) << printed.front();
    EXPECT_TRUE(fs::exists(result_));
}

// A file name of the computation file: one of the Windows form has "\"
// separators; one of this system keeps a "\" of a folder's name.
TEST(ComputationFileNames, ResolveAgainstTheFilesFolder) {
    RunState s;
    s.folder = "/work/Bin";
    const struct {
        const char* written;
        const char* resolved;
    } cases[] = {
        {"a.par", "/work/Bin/a.par"},
        {"sub\\a.par", "/work/Bin/sub/a.par"},
        {"\\lib\\a.par", "/lib/a.par"},
        {"/home/back\\slash/a.par", "/home/back\\slash/a.par"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Resolve(c.written).string(), c.resolved) << c.written;
}

} // namespace
} // namespace yrlapro::test
