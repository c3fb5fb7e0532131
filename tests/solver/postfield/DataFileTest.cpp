// Resampled column files and the Thevenin conversion of two time records,
// against hand-worked examples and the phasor closed form.
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "solver/engine/Simulation.h"
#include "solver/postfield/Interpolation.h"
#include "solver/postfield/Thevenin.h"
#include "solver/project/FrequencyFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace postfield;

// Named apart: the test sources are built as one unit.
namespace datafiletest {
namespace {

// Reads written text back as numbers. Cells must be numbers separated by single blanks; a search
// that finds no further blank yields the line's length, which makes the last cell end there and
// stops the loop.
std::vector<std::vector<double>> Rows(const std::string& text) {
    std::vector<std::vector<double>> rows;
    for (const std::string& line : base::SplitLines(text)) {
        rows.emplace_back();
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            rows.back().push_back(*base::ParseDouble(line.substr(at, end - at)));
            at = end + 1;
        }
    }
    return rows;
}

} // namespace

TEST(Interpolation, ExamplesByHand) {
    // The expected rows are linear between neighbours. In the uneven case x = 0.55 lies halfway
    // from 0.1 to 1, so y = 3 + 0.5 * (-6 - 3) = -1.5. Data lines on both sides of a note or blank
    // line still form one table.
    struct Case {
        const char* name;
        const char* text;
        bool csv;
        double start, stop;
        int points;
        std::vector<std::vector<double>> want;
    } cases[] = {
        {"three rows",
         "0 0 10\n1 10 20\n2 20 40\n",
         false,
         0,
         2,
         5,
         {{0, 0, 10}, {0.5, 5, 15}, {1, 10, 20}, {1.5, 15, 30}, {2, 20, 40}}},
        {"uneven steps", "0 1\n0.1 3\n1 -6\n", false, 0.1, 1, 3, {{0.1, 3}, {0.55, -1.5}, {1, -6}}},
        {"comments between data",
         "x y\n0 1\n* note\n1 2\n\n2 4\n",
         false,
         0,
         2,
         3,
         {{0, 1}, {1, 2}, {2, 4}}},
        {"decimal comma", "0 1,5\n1 2,5\n", false, 0, 1, 2, {{0, 1.5}, {1, 2.5}}},
        {"three-column CSV",
         "t,a,b\n0,1,2\n1,3,4\n2,5,8\n",
         true,
         0,
         2,
         5,
         {{0, 1, 2}, {0.5, 2, 3}, {1, 3, 4}, {1.5, 4, 6}, {2, 5, 8}}},
        {"start above stop", "0 0\n2 20\n", false, 2, 0, 3, {{2, 20}, {1, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const ColumnAnalysis a = AnalyseColumnText(c.text, c.csv);
        ASSERT_TRUE(a.ok) << c.name;
        // The range check gets the bounds in ascending order, while the resampling gets them as
        // given: start 2 and stop 0 must produce the rows 2, 1, 0.
        EXPECT_EQ(CheckInterpolationRange(a, std::min(c.start, c.stop), std::max(c.start, c.stop),
                                          c.points),
                  "")
            << c.name;
        const auto rows = Rows(InterpolatedText(c.text, c.csv, a, c.start, c.stop, c.points, 15));
        // The sizes are asserted before indexing, so a missing row or column ends the test here
        // and is not read past the end.
        ASSERT_EQ(rows.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), c.want[i].size()) << c.name;
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                EXPECT_NEAR(rows[i][j], c.want[i][j], 1e-13) << c.name << " row " << i;
        }
    }
    const ColumnAnalysis counted = AnalyseColumnText("x y\n0 1\n* note\n1 2\n\n2 4\n", false);
    // The header, the note and the blank line are counted alike, which makes three.
    EXPECT_EQ(counted.comments, 3);
    EXPECT_EQ(counted.rows, 3);
    // One column has no y to interpolate, and one row spans no interval, so both are refused.
    EXPECT_FALSE(AnalyseColumnText("1\n2\n", false).ok);
    EXPECT_FALSE(AnalyseColumnText("0 1\n", false).ok);
}

TEST(Interpolation, EndsAndZeroWidthIntervals) {
    // Just past the last x (rounding): the end value, not the line beyond.
    EXPECT_EQ(InterpolateAt({0, 1, 2}, {0, 10, 30}, 2 + 1e-15), 30);
    // A first interval of zero width holds no slope: the next one decides.
    EXPECT_EQ(InterpolateAt({0, 0, 1}, {5, 7, 9}, 0), 7);
    // Halfway between the second 0 and 1, the value is the mean of 7 and 9; the 5 of the
    // zero-width interval plays no part.
    EXPECT_EQ(InterpolateAt({0, 0, 1}, {5, 7, 9}, 0.5), 8);
    EXPECT_EQ(InterpolateAt({0, 1, 1}, {5, 7, 9}, 1), 7);

    // "Take X values": the shortest text reading back exactly passes the check.
    const ColumnAnalysis a = AnalyseColumnText("0.1 1\n0.30000000000000004 2\n", false);
    ASSERT_TRUE(a.ok);
    const double stop = *base::ParseDouble(base::FormatShortest(a.xLast));
    EXPECT_EQ(CheckInterpolationRange(a, a.xFirst, stop, 2), "");
    // Rounding is forgiven but a real overshoot is not: 1e-12 past the last x is already refused.
    EXPECT_NE(CheckInterpolationRange(a, a.xFirst, 0.3 + 1e-12, 2), "");
    EXPECT_EQ(CheckInterpolationRange(a, 0, 0.2, 2),
              "Start X-value cannot be smaller than start X-value of original data file!");
    EXPECT_EQ(CheckInterpolationRange(a, 0.1, 0.2, 1), "Number of points must be atleast two!");
}

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSamples = 1024;
constexpr double kStep = 1e-9;

double Phase(int m) {
    // The phase step from m to m + 1 is 0.37 * (2m + 1), so it differs from line to line and a
    // result shifted by one line or one sample would not match.
    return 0.37 * m * m;
}

// The voltage over R of U0(t) = 0.5 + Σ cos(ωm t + φm) behind Z(m).
template <class Impedance> std::vector<double> Record(double r, Impedance z) {
    std::vector<double> u(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        double v = 0.5 * r / (r + z(0).real());
        for (int m = 1; m < kSamples / 2; ++m) {
            const Complex phasor = std::polar(1.0, Phase(m)) * r / (r + z(m));
            v += (phasor * std::polar(1.0, 2 * kPi * m * i / kSamples)).real();
        }
        u[static_cast<std::size_t>(i)] = v;
    }
    return u;
}

Complex SeriesRL(int m) {
    // 10 ohms in series with 1 µH at line m's frequency. At m = 100 that is 97.65625 MHz and a
    // reactance of 613.592 ohms, the number checked below.
    return {10, 2 * kPi * m / (kSamples * kStep) * 1e-6};
}

} // namespace

TEST(Thevenin, SeriesSourceFromTwoRecords) {
    // Two loads give two equations, Uh = U0 * Rh / (Rh + Z) and the same with Rl. Together they
    // fix Z = Rh * Rl * (Uh - Ul) / (Rh * Ul - Rl * Uh), and U0 then follows from either one.
    const auto uh = Record(1000, SeriesRL), ul = Record(50, SeriesRL);
    const TheveninResult r = TheveninEquivalent(uh, ul, kStep, 1000, 50, false);
    ASSERT_GE(r.lines.size(), 512u);
    EXPECT_EQ(r.lines[0].frequency, 0);
    EXPECT_NEAR(r.lines[0].z.real(), 10, 1e-9);
    EXPECT_NEAR(r.lines[0].u0.real(), 0.5, 1e-9);
    for (int m = 1; m < 512; ++m) {
        const TheveninLine& l = r.lines[static_cast<std::size_t>(m)];
        EXPECT_NEAR(l.frequency, m / (kSamples * kStep), 1e-3);
        EXPECT_LE(std::abs(l.z - SeriesRL(m)), 1e-9 * std::abs(SeriesRL(m))) << m;
        EXPECT_LE(std::abs(l.u0 - std::polar(1.0, Phase(m))), 1e-9) << m;
    }
    EXPECT_NEAR(r.lines[100].z.imag(), 613.592, 5e-4);

    // Phase correction: Z = -3 + j4 is written as 3 + j4, U0 follows from it.
    auto negative = [](int) { return Complex(-3, 4); };
    const auto nh = Record(1000, negative), nl = Record(50, negative);
    const TheveninResult c = TheveninEquivalent(nh, nl, kStep, 1000, 50, true);
    const TheveninLine& l = c.lines[7];
    EXPECT_LE(std::abs(l.z - Complex(3, 4)), 1e-9);
    // The recorded line still stems from the uncorrected Z. U0 rebuilt with 3 + j4 has a magnitude
    // of about 1.006 instead of 1, so a U0 left over from before the correction would fail.
    const Complex uh7 = std::polar(1.0, Phase(7)) * 1000.0 / (1000.0 + Complex(-3, 4));
    EXPECT_LE(std::abs(l.u0 - uh7 * (1000.0 + Complex(3, 4)) / 1000.0), 1e-9);
}

TEST(Thevenin, LinesWithoutADividerAreLeftOut) {
    // ul = uh/16 over 1024 and 64 ohms: every denominator is exactly 0.
    std::vector<double> uh = Record(1000, SeriesRL), ul = uh;
    // Dividing by a power of two changes only the exponent, so no rounding disturbs the ratio.
    // With loads of 1024 and 64 both products in the denominator are then 64 * uh and cancel
    // exactly.
    for (double& v : ul)
        v /= 16;
    const TheveninResult r = TheveninEquivalent(uh, ul, kStep, 1024, 64, false);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.dropped.size(), 513u);
    EXPECT_NE(DroppedLinesText(r, kStep, uh.size()).find("513"), std::string::npos);
    EXPECT_EQ(FrequencyFileText(r.lines, false, 6), "");

    // Equal records: Z = 0 and U0 = Uh wherever the spectrum is not zero.
    const TheveninResult same = TheveninEquivalent(uh, uh, kStep, 1000, 50, false);
    ASSERT_EQ(same.lines.size(), 513u);
    // Exact equality holds because the difference of two identical spectra is exactly zero.
    EXPECT_EQ(same.lines[5].z, Complex(0, 0));
    EXPECT_LE(
        std::abs(same.lines[5].u0 - std::polar(1.0, Phase(5)) * 1000.0 / (1000.0 + SeriesRL(5))),
        1e-12);
}

TEST(Thevenin, TimeRecords) {
    // A single unreadable CSV record refuses the whole text. One spacing of 1.02 among later
    // samples is refused, but the same deviation in the first spacing is accepted with step 1, so
    // the step must not be taken from the first two samples alone.
    struct Case {
        const char* name;
        const char* text;
        bool csv;
        std::size_t samples; // 0: refused
        double step;
    } cases[] = {
        {"csv with a line end", "t,u\n0,1\n1e-9,2\n2e-9,3\n", true, 3, 1e-9},
        {"csv without one", "t,u\n0,1\n1e-9,2", true, 2, 1e-9},
        {"csv record unreadable", "t,u\n0,1\nx,2\n2e-9,3\n", true, 0, 0},
        {"column file", "time volt\n0 1\n1e-9 2\n2e-9 3\n3e-9 4\n", false, 4, 1e-9},
        {"decimal comma", "0;1,5\n0,5;2\n1;2,5\n", false, 3, 0.5},
        {"fifth step 2 % off", "0 0\n1 0\n2 0\n3 0\n4.02 0\n5.02 0\n", false, 0, 0},
        {"first step off", "0 0\n1.02 0\n2.02 0\n3.02 0\n4.02 0\n", false, 5, 1},
        {"three columns", "0 1 2\n1 2 3\n", false, 0, 0},
        {"one sample", "0 1\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        const TimeRecord r = ReadTimeRecordText(c.text, c.csv);
        // A refused record counts as 0 samples whatever its values hold, and its step is not
        // looked at. The step tolerance is relative, as the steps range from 1e-9 to 1.
        EXPECT_EQ(r.valid ? r.values.size() : 0u, c.samples) << c.name;
        if (c.samples)
            EXPECT_NEAR(r.step, c.step, 1e-12 * c.step) << c.name;
    }
}

// Written V(f)/Z(f) files pass the run's check and give their values back;
// at 2^20 points and 1 ns neighbouring frequencies stay apart.
TEST(Thevenin, FrequencyFilesReadBack) {
    TempDir dir;
    // The order is frequency, U0, Z. The flag passed as true below selects the impedances, which
    // is why the values read back are those of Z.
    const std::vector<TheveninLine> lines{
        {0, {0.5, 0}, {10, 0}}, {1e6, {1, -2}, {10, 6.2832}}, {2e6, {0.25, 3}, {10, 12.566}}};
    const auto file = dir / "z.dat";
    ASSERT_EQ(base::WriteFileAtomic(file, FrequencyFileText(lines, true, 6)), "");
    const quill::FrequencyRange range = quill::ReadFrequencyFileRange(file);
    EXPECT_TRUE(range.valid);
    EXPECT_EQ(range.dataLines, 3);
    Complex z;
    std::string error;
    // 1.5 MHz lies midway between the last two lines, so the result is the mean of both: an
    // imaginary part of 9.4246.
    ASSERT_TRUE(engine::InterpolateFrequencyFile(file.string(), 1.5e6, z, error)) << error;
    EXPECT_NEAR(z.real(), 10, 1e-12);
    EXPECT_NEAR(z.imag(), (6.2832 + 12.566) / 2, 1e-12);
    // At a frequency listed in the file the stored value must come back exactly, without
    // interpolation error.
    ASSERT_TRUE(engine::InterpolateFrequencyFile(file.string(), 1e6, z, error)) << error;
    EXPECT_EQ(z, Complex(10, 6.2832));

    // The spacing here is about 953.7 Hz near 100.02 MHz. Rounded to six significant digits both
    // frequencies would read 1.00019e8, so the frequency column needs more digits; the checks
    // below demand that it reads back exactly.
    const double m = 1 << 20;
    std::vector<TheveninLine> close;
    for (int k : {104877, 104878})
        close.push_back({k / (m * 1e-9), {1, 0}, {1, 0}});
    const auto rows = Rows(FrequencyFileText(close, false, 6));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], close[0].frequency);
    EXPECT_EQ(rows[1][0], close[1].frequency);
}

} // namespace datafiletest
