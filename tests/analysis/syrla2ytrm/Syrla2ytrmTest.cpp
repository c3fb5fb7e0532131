/*
 * Checks the conversion of network parameter files between scattering and admittance form, for
 * files with one to fourteen ports. The fixture writes a text to a temporary folder, runs
 * mlfSyrla2ytrm on it and reads the result back, while failures arrive as matrix::ModuleError with
 * an exact text. A data row is a frequency followed by the lower triangle of a symmetric matrix,
 * column by column, each value as real and imaginary part; Line writes such rows, and DataRows and
 * At take them apart. The last argument of the conversion gives the direction: 0 from S to Y, 1
 * from Y to S.
 */
#include "analysis/syrla2ytrm/Syrla2ytrm.h"

#include "analysis/PortFilters.h"
#include "platform/base/Files.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/Module.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <set>

namespace {

namespace fs = std::filesystem;
using cd = std::complex<double>;

std::string Read(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
    return text;
}

// One data line: the frequency, then each complex value as real and imaginary part.
std::string Line(double f, const std::vector<cd>& values) {
    std::string s = matrix::NumToStr(f);
    for (const cd& v : values)
        s += " " + matrix::NumToStr(v.real()) + " " + matrix::NumToStr(v.imag());
    return s;
}

// The data rows of a written file, notes left out.
std::vector<Eigen::RowVectorXd> DataRows(const std::string& text) {
    std::vector<Eigen::RowVectorXd> rows;
    // An empty line is passed on and not skipped as a note is, so a stray one in the output does
    // not go unnoticed.
    for (const std::string& line : base::SplitLines(text))
        if (line.empty() || line.front() != '*')
            rows.push_back(matrix::StrToNumRow(line));
    return rows;
}

// Column 0 is the frequency, so value k sits in columns 1 + 2k and 2 + 2k: the third value, k = 2,
// is in columns 5 and 6.
cd At(const Eigen::RowVectorXd& row, int k) {
    return {row(1 + 2 * k), row(2 + 2 * k)};
}

class Syrla2ytrm : public ::testing::Test {
protected:
    // Converts `text` and returns the written file.
    std::string Convert(const std::string& text, double omv = 0) {
        EXPECT_EQ(base::WriteFileAtomic(in_, text), "");
        syrla2ytrm::mlfSyrla2ytrm(in_, out_, omv);
        return Read(out_);
    }
    // The module's error text for `text`; empty when it converted.
    std::string ErrorOf(const std::string& text) {
        // Only the module's own error is turned into text; an exception of another kind passes
        // through and fails the test.
        EXPECT_EQ(base::WriteFileAtomic(in_, text), "");
        try {
            syrla2ytrm::mlfSyrla2ytrm(in_, out_, 0);
        } catch (const matrix::ModuleError& e) {
            return e.what();
        }
        return {};
    }

    // Declared before the two paths, because members are initialised in this order and both paths
    // are built from it.
    TempDir dir_;
    fs::path in_ = dir_ / "filter.s";
    fs::path out_ = dir_ / "filter.trm";
};

TEST_F(Syrla2ytrm, TwoPortsAgainstClosedForms) {
    struct Case {
        const char* what;
        std::vector<cd> S; // S11, S21, S22
        std::vector<cd> Y; // Y11, Y21, Y22 in siemens
        // Set by the digits of the expected values: the textbook ones have seven decimals, so
        // rounding alone can give 5e-8, hence 5.01e-8.
        double tolerance;
    };
    // Both the sine and the cosine of 45 degrees, so {r, -r} is a pure delay of 45 degrees with
    // magnitude 1.
    const double r = 1 / std::sqrt(2.0);
    // The first case can be followed by hand. With both ports driven alike S acts as 0.1 + 0.9 = 1
    // and the admittance is 0; driven oppositely it acts as 0.1 - 0.9 = -0.8 and gives 1.8 / 0.2 =
    // 9. Half the sum and half the difference, over 50 ohm, are Y11 = 0.09 and Y21 = -0.09.
    const Case cases[] = {
        // (1/Z0)(I - S)(I + S)^-1 by hand.
        {"symmetric real", {0.1, 0.9, 0.1}, {0.09, -0.09, 0.09}, 1e-12},
        // Pozar, Microwave Engineering, S to Y of a two-port, Z0 = 50 ohm.
        {"textbook two-port",
         {{0.3, -0.4}, {0.5, 0.2}, {-0.1, 0.25}},
         {{0.0103777, 0.0161686}, {-0.0163892, -0.0111806}, {0.0299480, -0.0040210}},
         5.01e-8},
        // A matched lossless line of 45 degrees: Y11 = -j cot(45°)/Z0, Y21 = j/(Z0 sin 45°).
        {"45 degree line", {0, {r, -r}, 0}, {{0, -0.02}, {0, 0.0282842712}, {0, -0.02}}, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = DataRows(Convert(Line(1e6, c.S) + "\n"));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), 7);
        EXPECT_EQ(rows[0](0), 1e6);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(At(rows[0], k).real(), c.Y[size_t(k)].real(), c.tolerance) << k;
            EXPECT_NEAR(At(rows[0], k).imag(), c.Y[size_t(k)].imag(), c.tolerance) << k;
        }
    }
}

TEST_F(Syrla2ytrm, NotesLayoutAndTenDigits) {
    // Only the notes ahead of the data are carried over. The note and the empty line between the
    // rows disappear, so two notes and two rows leave four lines.
    const std::string text =
        Convert("* Filter X1\n*  measured 2024\n" + Line(1e6, {0.1, 0.9, 0.1}) + "\n* dropped\n\n" +
                Line(1.5e6, {0.1, 0.9, 0.1}) + "\n");
    const std::vector<std::string> lines = base::SplitLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "* Filter X1");
    EXPECT_EQ(lines[1], "*  measured 2024");
    // The last row has no line break after it.
    EXPECT_NE(text.back(), '\n');
    for (size_t i = 2; i < 4; ++i) {
        const std::string& l = lines[i];
        // Seven fields of 17 characters less the one leading blank taken off.
        EXPECT_EQ(l.size(), 7u * 17 - 1) << l;
        EXPECT_EQ(std::count(l.begin(), l.end(), '.'), 7) << l;
    }
    // "%17.9e" fields; a positive frequency keeps one of its two leading blanks.
    EXPECT_EQ(lines[2].substr(0, 16), " 1.000000000e+06");
    EXPECT_EQ(lines[3].substr(0, 16), " 1.500000000e+06");
    EXPECT_EQ(lines[2].substr(16, 17), "  9.000000000e-02");
    // The first field takes 16 characters and the others 17, so the fourth field, the real part of
    // Y21, starts at 16 + 2 * 17 = 50.
    EXPECT_EQ(lines[2].substr(50, 17), " -9.000000000e-02");
}

// Values at the largest double, written with ten digits, read back: rounded
// to the nearest they would be past it (1.797693135e+308), and the file
// written could not be read.
TEST_F(Syrla2ytrm, TheLargestDoubleReadsBack) {
    const double max = std::numeric_limits<double>::max();
    syrla2ytrm::ParameterFile file;
    file.Notes = {"* at the edge"};
    file.Rows.resize(2, 3);
    // Each row is a frequency and one complex value. The second row's two values lie just below
    // the largest double, yet ordinary rounding to ten digits would carry them past it too, so
    // they must also be cut to 1.797693134e+308.
    file.Rows << 1e6, max, -max, 2e6, std::nextafter(max, 0.0), 1.7976931348e308;
    const std::string text = syrla2ytrm::FormatParameterText(file);
    EXPECT_NE(text.find("1.797693134e+308 -1.797693134e+308"), std::string::npos) << text;
    const syrla2ytrm::ParameterFile back = syrla2ytrm::ParseParameterText(text);
    ASSERT_EQ(back.Rows.rows(), 2);
    // Compared as a ratio, since a fixed difference means nothing at this size. Cutting the
    // largest double to ten digits changes it by about 5e-10 of its value, within the 1e-9
    // allowed.
    for (Eigen::Index r = 0; r < 2; ++r)
        for (Eigen::Index c = 0; c < 3; ++c)
            EXPECT_NEAR(back.Rows(r, c) / file.Rows(r, c), 1, 1e-9) << r << " " << c;
    // Writing the values that were read back gives the same text, so repeated saving does not
    // shrink them step by step.
    EXPECT_EQ(syrla2ytrm::FormatParameterText(back), text);
}

TEST_F(Syrla2ytrm, FineSweepKeepsEveryFrequency) {
    std::string in = "* 100 to 101 MHz in 5 kHz steps\n";
    // Neighbouring frequencies differ by 5 kHz in 100 MHz, so 100.005 MHz needs six significant
    // digits; with five, neighbours would run together.
    for (int k = 0; k <= 200; ++k)
        in += Line(100e6 + 5e3 * k, {{0.2, 0.1}, {0.7, -0.3}, {0.2, 0.1}}) + "\n";
    const auto rows = DataRows(Convert(in));
    ASSERT_EQ(rows.size(), 201u);
    // A set drops duplicates, so its final size of 201 proves that no two frequencies became
    // equal.
    std::set<double> f;
    for (size_t k = 0; k < rows.size(); ++k) {
        f.insert(rows[k](0));
        EXPECT_NEAR(rows[k](0), 100e6 + 5e3 * double(k), 1e-3);
    }
    EXPECT_EQ(f.size(), 201u);
}

TEST_F(Syrla2ytrm, ThreePortRoundTripYToSToY) {
    // A passive, reciprocal three-port admittance in siemens.
    const std::vector<cd> Y = {{0.012, 0.004}, {-0.003, 0.001}, {-0.002, -0.0015},
                               {0.02, -0.006}, {-0.004, 0.002}, {0.015, 0.003}};
    const std::string y = "* admittance\n" + Line(2e6, Y) + "\n" + Line(3e6, Y) + "\n";
    ASSERT_EQ(base::WriteFileAtomic(dir_ / "y.txt", y), "");
    // To S with 1 and back with 0; the second call reads the file the first one wrote, so the
    // rounding to ten digits happens twice.
    syrla2ytrm::mlfSyrla2ytrm(dir_ / "y.txt", dir_ / "s.txt", 1);
    syrla2ytrm::mlfSyrla2ytrm(dir_ / "s.txt", dir_ / "back.trm", 0);
    const auto s = DataRows(Read(dir_ / "s.txt"));
    const auto back = DataRows(Read(dir_ / "back.trm"));
    ASSERT_EQ(back.size(), 2u);
    // A passive network reflects less than it receives.
    EXPECT_LT(std::abs(At(s[0], 0)), 1.0);
    // The limit is 1e-9 of 0.02 siemens, about the size of the largest element, which leaves room
    // for the rounding in both files.
    for (const auto& row : back)
        for (int k = 0; k < 6; ++k)
            EXPECT_LT(std::abs(At(row, k) - Y[size_t(k)]), 1e-9 * 0.02) << k;
    EXPECT_EQ(base::SplitLines(Read(dir_ / "back.trm")).front(), "* admittance");
}

TEST_F(Syrla2ytrm, FourteenConnectionsCountEightTerminalsASide) {
    const int n = 14;
    std::vector<cd> S;
    // Fills the triangle column by column, from the diagonal down. Fourteen ports give 14 * 15 / 2
    // = 105 complex values, and with the frequency 1 + 2 * 105 = 211 columns.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            S.push_back(i == j ? cd(0.2, -0.1) : cd(0.01 * (i - j), 0.005));
    const std::string text = Convert(Line(1e6, S) + "\n");
    const auto rows = DataRows(text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 211);
    // One more than half of the fourteen connections.
    EXPECT_EQ(analysis::ReadFilterPortCount(out_), 8);
}

TEST_F(Syrla2ytrm, FirstRowShortIsASmallResistance) {
    // S11 = 0 exactly in the first row only: 2e-8 stands in for it; later rows keep 0.
    const auto rows = DataRows(Convert("1e6 0 0\n2e6 0 0\n"));
    ASSERT_EQ(rows.size(), 2u);
    const double s = 2e-8;
    // About 0.0199999992 in place of 0.02. The difference of 8e-10 survives the ten written digits
    // and is far above the tolerance, so leaving out the replacement would be noticed.
    EXPECT_NEAR(rows[0](1), (1 - s) / (1 + s) / 50, 1e-15);
    EXPECT_EQ(rows[1](1), 1.0 / 50);
}

TEST_F(Syrla2ytrm, BadInputGivesItsTextAndWritesNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The checks differ by what the row holds. Five numbers after the frequency cannot form pairs;
    // four make two complex values, which is no triangle (1, 3, 6 and so on). S = -1 makes I + S
    // zero, and the error names that row's frequency. A NaN among the values also counts as not
    // invertible, while a NaN frequency is reported by its data row, counted from 1.
    const Case cases[] = {
        {"odd value count", "1e6 0.1 0 0.9 0 0.1\n", "Udda antal datakolumner (real,imag)"},
        {"not a triangle", "1e6 0.1 0 0.9 0\n", "Fel antal kolumner"},
        {"frequency only", "1e6\n2e6\n", "Fel antal kolumner"},
        {"rows of different width", "1e6 0.1 0\n2e6 0.1 0 0.9 0 0.1 0\n",
         "Filen innehåller inga data"},
        {"words", "* n\nfreq s11 s11i\n", "Filen innehåller inga data"},
        {"blank line after the notes", "* n\n\n1e6 0.1 0\n", "Filen innehåller inga data"},
        {"notes only", "* n\n* m\n", "Filen innehåller inga data"},
        {"empty", "", "Filen innehåller inga data"},
        {"short circuit at 2 MHz", "1e6 0.1 0\n2e6 -1 0\n",
         "Matrisen I + S går inte att invertera vid frekvensen 2000000"},
        {"not a number", "1e6 NaN 0\n",
         "Matrisen I + S går inte att invertera vid frekvensen 1000000"},
        {"frequency not a number", "1e6 0.1 0\nnan 0.1 0\n", "Datarad 2 har frekvensen NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.text), c.error);
        // No case here converts, so a file found at this path would come from a failed conversion.
        EXPECT_FALSE(fs::exists(out_));
    }
}

// A conversion that fails late (at its second frequency) leaves a filter file
// of an earlier conversion as it was.
TEST_F(Syrla2ytrm, FailedConversionKeepsTheEarlierOutput) {
    const std::string earlier = "* earlier\n1.000000000e+06 9.000000000e-02 0.000000000e+00\n";
    ASSERT_EQ(base::WriteFileAtomic(out_, earlier), "");
    // The first text fails when the matrix of its second row is inverted, the second because its
    // rows differ in width. In both the first row alone would have converted.
    for (const char* text : {"1e6 0.1 0\n2e6 -1 0\n", "1e6 0.1 0\n2e6 0.1 0 0.9\n"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(ErrorOf(text), "");
        EXPECT_EQ(Read(out_), earlier);
    }
}

TEST_F(Syrla2ytrm, CommaSeparatedAndCrLfInput) {
    // Mixes commas, a tab, blanks and line ends with one or two carriage returns. The blank line
    // between the two data rows is passed over, unlike one directly after the notes, which is an
    // error in the table of bad input above.
    const std::string text =
        Convert("* n\r\r\n1e6, 0.1, 0, 0.9, 0, 0.1, 0\r\n\r\r\n2e6\t0.1 0 0.9 0 0.1 0\r\r\n");
    EXPECT_EQ(base::SplitLines(text).front(), "* n");
    const auto rows = DataRows(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0](1), 0.09, 1e-12);
    EXPECT_EQ(rows[1](0), 2e6);
}

TEST_F(Syrla2ytrm, OwnOutputAndMissingInputAreRefused) {
    const std::string trm = "* kept\n1.000000000e+06 9.000000000e-02 0.000000000e+00\n";
    ASSERT_EQ(base::WriteFileAtomic(out_, trm), "");
    EXPECT_THROW(syrla2ytrm::mlfSyrla2ytrm(out_, out_, 0), matrix::ModuleError);
    // The same file under another spelling of its path, so comparing the two paths as plain text
    // would not be enough to refuse it.
    EXPECT_THROW(syrla2ytrm::mlfSyrla2ytrm(dir_ / "." / "filter.trm", out_, 0),
                 matrix::ModuleError);
    // Input and output are one file here, so the refusal has to come before anything is written.
    EXPECT_EQ(Read(out_), trm);
    try {
        syrla2ytrm::mlfSyrla2ytrm(dir_ / "missing.s", out_, 0);
        FAIL();
    } catch (const matrix::ModuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Filen '" + (dir_ / "missing.s").string() + "' gick inte att öppna");
    }
    EXPECT_EQ(Read(out_), trm);
}

TEST_F(Syrla2ytrm, UnwritableOutputNamesTheFile) {
    ASSERT_EQ(base::WriteFileAtomic(in_, "1e6 0.1 0\n"), "");
    // An ordinary file used as if it were a folder: nothing can be created beneath it, whatever
    // rights the user running the test has.
    ASSERT_EQ(base::WriteFileAtomic(dir_ / "plain", "x"), "");
    try {
        syrla2ytrm::mlfSyrla2ytrm(in_, dir_ / "plain" / "out.trm", 0);
        FAIL();
    } catch (const matrix::ModuleError& e) {
        // rfind with start 0 matches only at the beginning, so this tests how the message starts.
        // What follows the parenthesis is left open.
        EXPECT_EQ(std::string(e.what()).rfind(
                      (dir_ / "plain" / "out.trm").string() + " kunde inte öppnas (", 0),
                  0u)
            << e.what();
    }
}

} // namespace
