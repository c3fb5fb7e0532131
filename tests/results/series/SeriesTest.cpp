// Curves from column lines: time curves, the frequency formats against values
// worked by hand, the angle units, and files with a field that is no number.
#include "results/series/Series.h"

#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"
#include "results/common/ResultData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace {

using namespace results;

TEST(ResultSeries, TimeCurvesTakeOneFieldPerCurve) {
    const auto [curves, complete] = TimeCurves({"0 1 -2", "1e-3 3,5 4"}, 2);
    EXPECT_TRUE(complete);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0], (Curve{{0, 1e-3}, {1, 3.5}}));
    EXPECT_EQ(curves[1], (Curve{{0, 1e-3}, {-2, 4}}));
}

TEST(ResultSeries, AFieldThatIsNoNumberSpoilsTheFile) {
    struct Case {
        std::vector<std::string> lines;
        int count;
    } const cases[] = {
        {{"0 1 2", "1 Inf 2"}, 2},
        {{"0 1 2", "1 2"}, 2}, // a missing field
        {{"NaN 1 2"}, 1},
        {{"0 1"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TimeCurves(c.lines, c.count).complete) << c.lines.back();
        EXPECT_FALSE(ReadComplexColumns(c.lines, c.count / 2 + 1).complete) << c.lines.back();
    }
    // A time curve keeps the points read before the failing field.
    const auto [curves, complete] = TimeCurves({"0 1 2", "1 3 Inf", "2 5 6"}, 2);
    EXPECT_FALSE(complete);
    EXPECT_EQ(curves[0], (Curve{{0, 1}, {1, 3}}));
    EXPECT_EQ(curves[1], (Curve{{0}, {2}}));
    const ComplexColumns columns = ReadComplexColumns({"0 1 2 3 4", "1 5 6 7 x"}, 2);
    EXPECT_FALSE(columns.complete);
    EXPECT_EQ(columns.x, (std::vector<double>{0, 1}));
    EXPECT_EQ(columns.z[0].size(), 2u);
    EXPECT_EQ(columns.z[1].size(), 1u);
}

// Files of many lines are read in blocks on several threads: the first field
// that is no number still ends every curve where a line-by-line reading
// would, whichever block it falls in and whatever later blocks hold.
TEST(ResultSeries, AFieldThatIsNoNumberEndsTheCurvesAsReadLineByLine) {
    constexpr int kLines = 100;
    // Line i: x = i, time curve k = 10 i + k; complex curve k = (i, k).
    const auto file = [](int badLine, int badField) {
        std::vector<std::string> lines;
        for (int i = 0; i < kLines; ++i) {
            std::string line = i == badLine && badField == 1 ? "x" : std::to_string(i);
            for (int f = 2; f <= 7; ++f)
                line += " " + (i == badLine && f == badField
                                   ? std::string("x")
                                   : std::to_string(f % 2 == 0 ? 10 * i + (f - 2) / 2 : f));
            lines.push_back(line);
        }
        // A later block's own bad field changes nothing.
        if (badLine >= 0 && badLine < 90)
            lines[95] = "95 x x x x x x";
        return lines;
    };
    struct Case {
        int badLine, badField; // field 1 is x
        size_t timePoints[3];  // of the first three time curves
        size_t xs, complexPoints[3];
    };
    for (const Case c :
         {Case{-1, 0, {100, 100, 100}, 100, {100, 100, 100}},
          Case{70, 3, {71, 70, 70}, 71, {70, 70, 70}}, Case{33, 4, {34, 34, 33}, 34, {34, 33, 33}},
          Case{64, 1, {64, 64, 64}, 64, {64, 64, 64}}, Case{0, 2, {0, 0, 0}, 1, {0, 0, 0}}}) {
        SCOPED_TRACE("bad line " + std::to_string(c.badLine) + ", field " +
                     std::to_string(c.badField));
        const std::vector<std::string> lines = file(c.badLine, c.badField);
        const auto [curves, complete] = TimeCurves(lines, 3);
        EXPECT_EQ(complete, c.badLine < 0);
        ASSERT_EQ(curves.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(curves[k].x.size(), c.timePoints[k]) << "curve " << k;
            ASSERT_EQ(curves[k].y.size(), c.timePoints[k]) << "curve " << k;
            for (size_t i = 0; i < curves[k].x.size(); ++i) {
                ASSERT_EQ(curves[k].x[i], double(i));
                // Curve k is field k + 2: 10 i + k/2 on even fields, else the field's number.
                const size_t f = k + 2;
                ASSERT_EQ(curves[k].y[i],
                          f % 2 == 0 ? 10.0 * double(i) + double(k / 2) : double(f));
            }
        }
        const ComplexColumns columns = ReadComplexColumns(lines, 3);
        EXPECT_EQ(columns.complete, c.badLine < 0);
        ASSERT_EQ(columns.x.size(), c.xs);
        ASSERT_EQ(columns.z.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(columns.z[k].size(), c.complexPoints[k]) << "curve " << k;
            for (size_t i = 0; i < columns.z[k].size(); ++i)
                ASSERT_EQ(columns.z[k][i],
                          std::complex<double>(10.0 * double(i) + double(k), double(2 * k + 3)));
        }
    }
}

// Each field of a line as the one field reader cuts it and the number
// reader reads it: runs of blanks, a tab inside a field, decimal commas, and
// marks that make no number.
TEST(ResultSeries, EveryFieldReadsAsTheFieldReaderGivesIt) {
    const char* const lines[] = {
        "0   1,5 \t-2.0e-3\t  3 \t 4",
        "1e-3 ,5 4, 7",
        "2 1,2,3 5 6",
        "3 1.5,0 5 6",
        "4\t5 6 7",
        "5 6 7 8 9 10 11",
    };
    for (const std::string line : lines) {
        const int fields = int(base::SplitFields(line, kResultLineFields).size());
        std::vector<std::optional<double>> expected;
        for (int k = 1; k <= fields; ++k)
            expected.push_back(base::ParseDouble(base::Field(line, k, kResultLineFields)));
        const bool all = std::all_of(expected.begin(), expected.end(),
                                     [](const auto& v) { return v.has_value(); });
        const auto [curves, complete] = TimeCurves({line}, fields - 1);
        EXPECT_EQ(complete, all) << line;
        for (int k = 0; all && k < fields - 1; ++k)
            EXPECT_EQ(curves[size_t(k)], (Curve{{*expected[0]}, {*expected[size_t(k) + 1]}}))
                << line << " curve " << k;
        const ComplexColumns columns = ReadComplexColumns({line}, (fields - 1) / 2);
        EXPECT_EQ(columns.complete, all) << line;
        for (size_t k = 0; all && k < columns.z.size(); ++k)
            EXPECT_EQ(columns.z[k][0],
                      std::complex<double>(*expected[2 * k + 1], *expected[2 * k + 2]))
                << line << " curve " << k;
    }
}

TEST(ResultSeries, ArgumentInRadiansAndDegrees) {
    struct Case {
        std::complex<double> z;
        double degrees;
    } const cases[] = {
        {{1, 0}, 0},  {{0, 1}, 90},     {{-1, 0}, 180}, {{0, -2}, -90},
        {{1, 1}, 45}, {{-1, -1}, -135}, {{0, 0}, 0}, // no angle: 0
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Argument(c.z, AngleUnit::Degrees), c.degrees, 1e-12) << c.z;
        EXPECT_NEAR(Argument(c.z, AngleUnit::Radians), c.degrees * std::acos(-1.0) / 180, 1e-15)
            << c.z;
    }
}

TEST(ResultSeries, FrequencyFormatsOfAComplexCurve) {
    // Curve 1 (the second) at 0, 10 and 20 Hz: 3 + 4j, 0, -2j.
    const ComplexColumns columns =
        ReadComplexColumns({"0 9 9 3 4", "10 9 9 0 0", "20 9 9 0 -2"}, 2);
    ASSERT_TRUE(columns.complete);
    const std::vector<double> f{0, 10, 20};

    auto pair = FrequencyCurves(columns, 1, FrequencyFormat::Magnitude, 2, false);
    EXPECT_EQ(pair.first, (Curve{f, {10, 0, 4}}));
    EXPECT_TRUE(pair.second.x.empty());
    // A log scale has no place for f = 0 nor for |z| = 0.
    pair = FrequencyCurves(columns, 1, FrequencyFormat::Magnitude, 2, true);
    EXPECT_EQ(pair.first, (Curve{{20}, {4}}));

    pair = FrequencyCurves(columns, 1, FrequencyFormat::RealImaginary, 2, true);
    EXPECT_EQ(pair.first, (Curve{f, {3, 0, 0}}));
    EXPECT_EQ(pair.second, (Curve{f, {4, 0, -2}}));

    pair = FrequencyCurves(columns, 1, FrequencyFormat::MagnitudeAngle, 2, false);
    EXPECT_EQ(pair.first, (Curve{f, {10, 0, 4}}));
    ASSERT_EQ(pair.second.y.size(), 3u);
    EXPECT_NEAR(pair.second.y[0], std::atan(4.0 / 3), 1e-15);
    EXPECT_EQ(pair.second.y[1], 0);
    EXPECT_NEAR(pair.second.y[2], -std::acos(-1.0) / 2, 1e-15);
}

TEST(ResultSeries, ColumnLinesAreTrimmedAndAMissingFileGivesNone) {
    const std::string file = ::testing::TempDir() + "/series-lines.txt";
    std::ofstream(file, std::ios::binary) << "  0 1\t\r\n\t2 3 \n";
    const auto lines = ReadColumnLines(file);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"0 1", "2 3"}));
    EXPECT_FALSE(ReadColumnLines(file + ".gone"));
}

// A conversion's table gives the curves its written file gives, number for
// number: values rounded as the file writes them, zero columns, and the
// reading that stops at the first field that is no number (inf or nan, in x
// or in a curve) or a missing one.
TEST(ResultSeries, ATableGivesTheCurvesOfItsWrittenFile) {
    std::string folder = (std::filesystem::temp_directory_path() / "series-table-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "t.dat";
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> power(-25, 25);
    const auto table = [&](Eigen::Index rows, Eigen::Index cols) {
        Eigen::MatrixXd t(rows, cols);
        for (Eigen::Index c = 0; c < cols; ++c)
            for (Eigen::Index r = 0; r < rows; ++r)
                t(r, c) = mantissa(random) * std::pow(10.0, power(random));
        t(0, 1) = 1234567.5e-3; // a half in the seventh figure
        t(1, 1) = -0.0;
        return t;
    };
    struct Case {
        const char* what;
        Eigen::Index row, col; // where `value` goes; row -1: nowhere
        double value;
        int timeCount, complexCount;
    };
    const Case cases[] = {
        {"every field a number", -1, 0, 0, 8, 4},
        {"a nan in a curve", 3, 4, nan, 8, 4},
        {"an inf in the first line", 0, 2, -inf, 8, 4},
        {"a nan in x", 5, 0, nan, 8, 4},
        {"more curves than columns", -1, 0, 0, 9, 5},
    };
    for (const Case& c : cases) {
        ColumnTable kept{file, table(7, 9), {false, false, false, true}};
        if (c.row >= 0)
            kept.values(c.row, c.col) = c.value;
        WriteColumnFile(file, kept.values, kept.zeroColumns);
        const std::vector<std::string> lines = ReadColumnLines(file).value();
        const TimeCurveSet fromTable = TableTimeCurves(kept, c.timeCount);
        const TimeCurveSet fromFile = TimeCurves(lines, c.timeCount);
        EXPECT_EQ(fromTable.complete, fromFile.complete) << c.what;
        EXPECT_EQ(fromTable.curves, fromFile.curves) << c.what;
        const auto one = TimeCurvesOverOneX(kept, c.timeCount);
        ASSERT_EQ(one.has_value(), fromFile.complete) << c.what;
        for (size_t k = 0; one && k < fromFile.curves.size(); ++k)
            EXPECT_EQ((Curve{one->x, one->y[k]}), fromFile.curves[k]) << c.what << " " << k;
        const ComplexColumns zTable = TableComplexColumns(kept, c.complexCount);
        const ComplexColumns zFile = ReadComplexColumns(lines, c.complexCount);
        EXPECT_EQ(zTable.complete, zFile.complete) << c.what;
        EXPECT_EQ(zTable.x, zFile.x) << c.what;
        EXPECT_EQ(zTable.z, zFile.z) << c.what;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
