// The column-file and conversion fuzz targets' seeds and found inputs, replayed
// through the same checks in the ordinary build.
#include "tests/results/fuzz/ColumnFileCheck.h"
#include "tests/results/fuzz/EquivalentTextsCheck.h"
#include "tests/results/fuzz/MatConversionsCheck.h"
#include "tests/results/fuzz/PlotTextFilesCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzSeeds, ColumnFiles) {
    const auto files = fuzzseeds::Files("results", "column_file");
    // Without this an empty list of seeds would make the loop run no times and the test pass
    // unnoticed.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // EXPECT lets the remaining seeds run after one fails; the trace above tells which seed
        // the message belongs to.
        EXPECT_EQ(columnfilecheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

TEST(FuzzSeeds, MatConversions) {
    const auto files = fuzzseeds::Files("results", "mat_conversions");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // This check has no other result than the empty text, so a seed fails here only through an
        // exception that is not a ModuleError, or a crash.
        EXPECT_EQ(matconversionscheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

TEST(FuzzSeeds, PlotTextFiles) {
    const auto files = fuzzseeds::Files("results", "plot_text_files");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(plottextfilescheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

TEST(FuzzSeeds, EquivalentTexts) {
    const auto files = fuzzseeds::Files("results", "equivalent_texts");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The check gets only the bytes, so the texts it stores back go into its scratch copy and
        // the seed stays as it was.
        EXPECT_EQ(equivalenttextscheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

} // namespace
