// Replays the solver file readers' fuzz seeds (and the inputs the fuzzer
// found, once added there) through the fuzz targets' own checks.
#include "tests/solver/project/fuzz/ReaderChecks.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(SolverReaderFuzzSeeds, EverySeedPassesItsCheck) {
    const struct {
        const char* name;
        std::string (*check)(std::string_view);
    } targets[] = {{"solver_companions", projectfuzz::CheckCompanions},
                   {"solver_project", projectfuzz::CheckProject},
                   {"solver_frequency_file", projectfuzz::CheckFrequencyFile}};
    for (const auto& target : targets) {
        const auto files = fuzzseeds::Files("solver/project", target.name);
        ASSERT_FALSE(files.empty()) << target.name;
        for (const auto& file : files)
            EXPECT_EQ(target.check(fuzzseeds::Bytes(file)), "") << file;
    }
}

// Inputs that stressed the readers' edges: values at the end of the double
// range, overlong tags, a star inside a tag.
TEST(SolverReaderFuzzSeeds, EdgeInputsRoundTrip) {
    const std::string inputs[] = {
        std::string("\0", 1) + "0\n1.7976931348623157e308 0 0 0 0 1 2 4.9e-324 t\n",
        std::string("\1", 1) + "1 0.5 1 0 a b *tag*with*stars\n",
        std::string("\3", 1) + "1 0.5 -1e-300 0 0\n",
        std::string("\2", 1) + "1 0.5 1 0\n2",
    };
    for (const auto& input : inputs)
        EXPECT_EQ(projectfuzz::CheckCompanions(input), "") << input;
}
