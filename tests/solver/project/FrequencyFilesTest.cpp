#include "solver/project/FrequencyFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace quill;

TEST(FrequencyFile, RangeOfTexts) {
    const struct {
        const char* text;
        bool valid;
        int lines;
        double low, high;
    } cases[] = {
        {"freq re im\n1e6 1 0\n2e6 3 2\n3e6 5 4\n", true, 3, 1e6, 3e6},
        {"1e6;1;0\n2e6;3;2\n", true, 2, 1e6, 2e6},
        {"1000000 1,5 0\r\n2000000 2 0\r\n", true, 2, 1e6, 2e6},
        {"0 1 0\n\n# note\n5e6\t1\t0\n", true, 2, 0, 5e6},
        {"1e6 1 0\n1e6 3 2\n", false, 0, 0, 0},
        {"2e6 1 0\n1e6 3 2\n", false, 0, 0, 0},
        {"-1e6 1 0\n1e6 3 2\n", false, 0, 0, 0},
        {"1e6 1 0\n", false, 0, 0, 0},
        {"1e6 1 0 4\n2e6 3 2 4\n", false, 0, 0, 0},
        {"1e6 1 0\n2e6 3\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const FrequencyRange r = FrequencyTextRange(c.text, false);
        EXPECT_EQ(r.valid, c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(r.dataLines, c.lines) << c.text;
        EXPECT_EQ(r.lowest, c.low) << c.text;
        EXPECT_EQ(r.highest, c.high) << c.text;
    }
    // A comma-separated file passes the column count but gives no frequency.
    EXPECT_FALSE(FrequencyTextRange("1e6,1,0\n2e6,3,2\n", true).valid);
}

class FrequencyFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string Write(const std::string& name, double f0, double f1, int n) {
        std::ofstream out(dir / name);
        for (int i = 0; i < n; ++i)
            out << (f0 + (f1 - f0) * i / (n - 1)) << " 1 0\n";
        return name;
    }
};

TEST_F(FrequencyFiles, RangeCoveredByAllFiles) {
    InputGrids g(2, 3, 2, 3);
    g.VoltGrid[0] = {"1", "0.5", "0", "0", Write("v.dat", 1e6, 10e6, 10), ""};
    g.ImpGrid[0] = {"1", "0.5", "0", "0", "0", Write("z.dat", 5e6, 20e6, 31), ""};
    g.ImpGrid[1] = {"", "0.5", "0", "0", "0", "missing.dat", ""}; // no wire id: passed over
    g.ImpGrid[2] = {"1", "0.5", "0", "0", "0", "missing.dat", ""}; // not valid: passed over
    FrequencySpan span = FrequenciesFromFiles(g, dir.path().string());
    ASSERT_TRUE(span.ok) << span.message;
    EXPECT_DOUBLE_EQ(span.startMHz, 5);
    EXPECT_DOUBLE_EQ(span.stopMHz, 10);
    EXPECT_EQ(span.count, 31);

    g.ImpGrid[0][5] = Write("far.dat", 11e6, 20e6, 4);
    span = FrequenciesFromFiles(g, dir.path().string());
    EXPECT_FALSE(span.ok);
    EXPECT_EQ(span.message,
              "Frequencies in files are not overlapping. Frequencies couldn't be determined.");

    InputGrids empty(2, 2, 2, 2);
    EXPECT_EQ(FrequenciesFromFiles(empty, dir.path().string()).message,
              "No valid voltage source nor impedance files. Frequencies couldn't be determined.");
}

TEST_F(FrequencyFiles, AnalyzeMessages) {
    EXPECT_EQ(AnalyzeFrequencyFile(dir / "none.dat"),
              std::vector<std::string>{"Error: File doesn't exist."});
    const auto good = AnalyzeFrequencyFile(dir / Write("g.dat", 1e6, 3e6, 3));
    EXPECT_EQ(good, (std::vector<std::string>{"Number of data points: 3", "Lowest frequency: 1e+06",
                                              "Highest frequency: 3e+06"}));
    EXPECT_EQ(CountFileLines(dir / "g.dat"), 3);
    EXPECT_EQ(CountFileLines(dir / "none.dat"), 0);
    const auto bad = AnalyzeFrequencyFile(dir / Write("b.dat", 1e6, 3e6, 1));
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].rfind("Error: File doesn't have a correct format.", 0), 0u);
}

TEST(FrequencyFile, CurveNames) {
    EXPECT_EQ(CurveBaseName("/x/y/gen.part.dat"), "gen");
    EXPECT_EQ(CurveBaseName("data"), "data");
    EXPECT_EQ(CurveBaseName("C:\\files\\v.dat"), "v");
}
