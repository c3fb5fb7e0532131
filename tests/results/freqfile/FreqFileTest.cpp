/*
 * Checks the conversion of saved simulation results into the frequency tables V.dat and I.dat. A
 * test fills a set of variables, Convert or ConvertCircuit saves it and runs the converter on that
 * file, and Table reads the rows back. A row holds the frequency and then a real and an imaginary
 * part for each node or branch. The returned pair tells how many voltages and currents were
 * written. Time signals, frequency sweeps, sinusoidal lines and DC values are the sources covered.
 */
#include "results/freqfile/FreqFile.h"
#include "results/freqfile/SpectralLines.h"

#include "tests/results/common/ResultFixture.h"

#include "platform/matrix/Module.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace results::test {
namespace {

using matrix::MatValue;
using cd = std::complex<double>;
using Rows = std::vector<std::vector<double>>;
constexpr double pi = std::numbers::pi;

class FreqFile : public ResultFiles {
protected:
    // Both output paths stay the same within a test, so after a second call the tables hold the
    // second result.
    Eigen::RowVector2d Convert(const matrix::MatVariables& vars) {
        return mlfMat2freqfile(Save(vars), Path("V.dat"), Path("I.dat"));
    }
    Eigen::RowVector2d ConvertCircuit(const matrix::MatVariables& vars) {
        return mlfMatsom2freqfile(Save(vars), Path("V.dat"), Path("I.dat"));
    }
};

MatValue OneCurve(std::vector<cd> values) {
    Eigen::MatrixXcd m(Eigen::Index(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        m(Eigen::Index(i), 0) = values[i];
    return MatValue::Complex(m);
}

TEST_F(FreqFile, TimeSignalToSpectrum) {
    // T is seven steps of 1 µs, the distance from the first sample to the last, although there are
    // eight samples.
    const double A = 2, phi = 0.3, c = 1.5, T = 7e-6;
    Eigen::VectorXd t(8);
    Eigen::MatrixXd v(8, 2);
    for (int m = 0; m < 8; ++m) {
        t(m) = m * 1e-6;
        v(m, 0) = c;
        v(m, 1) = A * std::cos(2 * pi * m / 8 + phi);
    }
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0, 0}));
    vars.Set("t", MatValue::Double(t));
    vars.Set("Vt", MatValue::Double(v));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(2, 0));
    const Rows rows = Table("V.dat");
    ASSERT_EQ(rows.size(), 5u);
    // The rows stand at multiples of 1/T, about 142857 Hz, not of 1/(8 µs).
    for (size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(rows[k][0], double(k) / T, 1e-6 * double(k) / T + 1e-9);
    EXPECT_NEAR(rows[0][1], T * c, 1e-12);
    EXPECT_NEAR(rows[0][2], 0, 1e-15);
    // The second node sits in columns 3 and 4. Its one full cycle over the eight samples falls on
    // row 1 with half the span, 3.5 µs, as weight.
    EXPECT_NEAR(rows[1][3], 3.5e-6 * A * std::cos(phi), 1e-11);
    EXPECT_NEAR(rows[1][4], 3.5e-6 * A * std::sin(phi), 1e-11);
    EXPECT_NEAR(rows[2][3], 0, 1e-11);

    vars.Set("t", MatValue::Double(t.head(7)));
    vars.Set("Vt", MatValue::Double(v.topRows(7)));
    Convert(vars);
    // Seven points give 7/2 + 1 = 4 rows in whole numbers; padding to eight would have given 5.
    EXPECT_EQ(Table("V.dat").size(), 4u);
}

TEST(SpectralLines, UniformityIsTestedOnTheSizeOfTheSecondDifference) {
    Eigen::VectorXd uniform = Eigen::VectorXd::LinSpaced(5, 0, 1);
    Eigen::VectorXd shrinking(4), growing(4);
    // The steps 1, 0.5, 0.25 have negative second differences, which a comparison without the
    // absolute value would take for uniform.
    shrinking << 0, 1, 1.5, 1.75;
    growing << 0, 0.25, 0.75, 1.75;
    EXPECT_TRUE(IsUniform(uniform));
    EXPECT_FALSE(IsUniform(shrinking));
    EXPECT_FALSE(IsUniform(growing));
}

TEST_F(FreqFile, NonUniformTimeIsResampledToTheStoredCount) {
    Eigen::VectorXd t(5);
    t << 0, 1, 1.5, 1.75, 2;
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("t", MatValue::Double(t));
    vars.Set("Vt", MatValue::Double(Eigen::VectorXd::Constant(5, 3.0)));
    Convert(vars);
    Rows rows = Table("V.dat");
    ASSERT_EQ(rows.size(), 3u); // 5 uniform points over 2 s
    EXPECT_NEAR(rows[1][0], 0.5, 1e-12);
    vars.Set("ntmin", MatValue::Scalar(9));
    Convert(vars);
    // ntmin raises the number of points from 5 to 9, so there are 9/2 + 1 = 5 rows.
    EXPECT_EQ(Table("V.dat").size(), 5u);
}

TEST_F(FreqFile, LineWithoutSweepStandsOnZero) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("fsinus", Column({100}));
    vars.Set("Vsinus", OneCurve({cd(1, 2)}));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(1, 0));
    // The line becomes a flat top with steep sides. Its width is 100/4 = 25 Hz, so it runs from
    // 87.5 to 112.5, and each side takes 25 · 1e-4 = 0.0025 Hz.
    EXPECT_EQ(Table("V.dat"),
              (Rows{{87.5, 0, 0}, {87.5025, 1, 2}, {112.4975, 1, 2}, {112.5, 0, 0}}));
}

TEST_F(FreqFile, LineOnAZeroSweepPeaksAtItsAmplitudeAsPhysicalSpectrum) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0, 1}));
    std::vector<double> f;
    for (int k = 0; k <= 10; ++k)
        f.push_back(10.0 * k);
    f[0] = 1e-9; // f(2) == f(3) − f(2): written as exactly 0
    vars.Set("f", Column(f));
    vars.Set("Vf", MatValue::Complex(Eigen::MatrixXcd::Zero(11, 1)));
    // The second line, at 500 Hz, lies beyond the sweep's end at 100 Hz and leaves no rows.
    vars.Set("fsinus", Column({50, 500}));
    vars.Set("Vsinus", OneCurve({cd(3, 4), cd(7, 7)}));
    Convert(vars);
    const Rows rows = Table("V.dat");
    // The four corners of the line at 50 Hz take the place of the sweep point there.
    ASSERT_EQ(rows.size(), 11u - 1 + 4);
    EXPECT_EQ(rows.front()[0], 0);
    double peak = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u); // "  0" fields of the node not computed read as 0
        EXPECT_LE(row[0], 100);
        // The line is stored divided by twice the 10 Hz step: |3 + 4i| = 5 is written as 0.25, and
        // the factor 20 brings it back.
        peak = std::max(peak, 20 * std::hypot(row[1], row[2]));
    }
    EXPECT_NEAR(peak, 5, 1e-12);
    EXPECT_NE(Read("V.dat").find("  0  0"), std::string::npos);
}

TEST_F(FreqFile, DcOnlyAndNothing) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("logIber", Flags({1}));
    // With no results to write, the pair is zero and no file is created.
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(0, 0));
    EXPECT_FALSE(std::filesystem::exists(Path("V.dat")));

    vars.Set("V_DC", MatValue::Scalar(4));
    vars.Set("I_DC", MatValue::Scalar(-1));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(1, 1));
    // A DC value is a single row at frequency 0 with no imaginary part.
    EXPECT_EQ(Table("V.dat"), (Rows{{0, 4, 0}}));
    EXPECT_EQ(Table("I.dat"), (Rows{{0, -1, 0}}));
}

TEST_F(FreqFile, CloseLinesMergeWithPeriodicResults) {
    LineList lines;
    // Deliberately out of order: the merge also sorts the list. 100 and 101 become one line at
    // their mean, 100.5, with the sum of their values, 1 + 2 = 3, while 0 and 300 stay alone.
    lines.f = {100, 0, 101, 300};
    lines.rows = {{Eigen::RowVectorXcd::Constant(1, 1.0), Eigen::RowVectorXcd::Constant(1, 5.0),
                   Eigen::RowVectorXcd::Constant(1, 2.0), Eigen::RowVectorXcd::Constant(1, 4.0)}};
    MergeCloseLines(lines, 10);
    EXPECT_EQ(lines.f, (std::vector<double>{0, 100.5, 300}));
    EXPECT_EQ(lines.rows[0][1](0), cd(3));
}

TEST_F(FreqFile, CircuitVoltagesOnly) {
    auto vars = EmptyCircuitResult();
    vars.Set("vilog", Flags({1}));
    vars.Set("fsinus", Column({0, 100}));
    vars.Set("VIsinus", OneCurve({cd(2), cd(1, 2)}));
    EXPECT_EQ(ConvertCircuit(vars), Eigen::RowVector2d(1, 0));
    EXPECT_FALSE(std::filesystem::exists(Path("I.dat")));
    // df = min(100/4, 100/100) = 1; the DC line at 0 and the line at 100 Hz.
    const Rows rows = Table("V.dat");
    // Four corners for each of the two lines; row 5 is the start of the flat top of the line at
    // 100 Hz.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], (std::vector<double>{100.0 - 0.5 + 1e-4, 1, 2}));

    auto empty = EmptyCircuitResult();
    empty.Set("vilog", Flags({1}));
    // A circuit result with nothing to convert throws, where Convert returns a pair of zeros.
    EXPECT_THROW(ConvertCircuit(empty), matrix::ModuleError);
}

} // namespace
} // namespace results::test
