#include "platform/matrix/TextFile.h"
#include "platform/base/Numbers.h"

#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
using matrix::FormatArg;
using matrix::FormatValues;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "textfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Contents(const fs::path& path) {
        std::string data, error;
        EXPECT_TRUE(base::ReadFile(path, data, error)) << error;
        return data;
    }
    void Put(const fs::path& path, const std::string& data) {
        ASSERT_EQ(base::WriteFileAtomic(path, data), "");
    }

    fs::path dir_;
};

std::string Format(const char* format, std::vector<FormatArg> args) {
    return FormatValues(format, args);
}

TEST(FormatValues, ReusesTheFormatColumnByColumn) {
    Eigen::MatrixXd m(2, 3);
    m << 1, 2, 3, //
        4, 5, 6;
    EXPECT_EQ(FormatValues("%g %g\n", m), "1 4\n2 5\n3 6\n");
    // Values left over for half a format: output stops at the conversion without one.
    EXPECT_EQ(FormatValues("%g, %g;", Eigen::RowVector3d(1, 2, 3)), "1, 2;3, ");
    // No values: the format once, its conversions empty.
    EXPECT_EQ(FormatValues("a%db\n", Eigen::MatrixXd()), "ab\n");
    // A format without conversions is not repeated for each value.
    EXPECT_EQ(Format("line\n", {1.0, 2.0}), "line\n");
}

TEST(FormatValues, ConversionsFlagsWidthAndPrecision) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* format;
        FormatArg value;
        const char* text; // as C's printf writes it in the "C" locale
    } cases[] = {
        {"%d", 42.0, "42"},
        {"%i", -7.0, "-7"},
        {"%u", 3.0, "3"},
        {"%5d|", 42.0, "   42|"},
        {"%-5d|", 42.0, "42   |"},
        {"%05d", -42.0, "-0042"},
        {"%+d", 5.0, "+5"},
        {"% d", 5.0, " 5"},
        {"%.3d", 7.0, "007"},
        {"%3i", 12345.0, "12345"},   // width is a minimum
        {"%d", 1.5, "1.500000e+00"}, // not an integer: exponent form
        {"%d", 1e20, "100000000000000000000"},
        {"%f", 3.14159265, "3.141593"},
        {"%.2f", 2.675, "2.67"}, // 2.675 is 2.67499999... in binary
        {"%8.3f|", -1.5, "  -1.500|"},
        {"%08.3f", 3.25, "0003.250"},
        {"%.0f", 2.5, "2"}, // round half to even on the exact binary value
        {"%#.0f", 3.0, "3."},
        {"%e", 12345.678, "1.234568e+04"},
        {"%15.6e", 1.0e-10, "   1.000000e-10"},
        {"%15.6e", -2.5e100, " -2.500000e+100"},
        {"%E", 0.5, "5.000000E-01"},
        {"%g", 0.0001, "0.0001"},
        {"%g", 0.00001, "1e-05"},
        {"%g", 123456.0, "123456"},
        {"%g", 1234567.0, "1.23457e+06"},
        {"%.3g", 3.14159, "3.14"},
        {"%#g", 1.0, "1.00000"},
        {"%#.3g", 0.0001, "0.000100"},
        {"%G", 1e-10, "1E-10"},
        {"%g", -0.0, "-0"},
        {"%f", inf, "Inf"},
        {"%5.1f|", -inf, " -Inf|"},
        {"%05d", std::nan(""), "  NaN"}, // no zero padding for text
        {"%s", std::string("från"), "från"},
        {"%6s|", std::string("från"), "  från|"}, // width counts characters
        {"%-6s|", std::string("ab"), "ab    |"},
        {"%.2s", std::string("abc"), "ab"},
        {"%s", 2.5, "2.5"},
        {"%s", 3.0, "3"},
        {"%c", 65.0, "A"},
        {"%c", 229.0, "å"},
        {"%d", std::string("text"), "text"},
        {"100%%", 1.0, "100%"},
        {"%q", 1.0, "%q"}, // unknown conversion stays as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(c.format, {c.value}), c.text);
    }
}

// Past the largest double a reader refuses the text: the digits that would
// round up to it are rounded toward zero instead.
TEST(FormatValues, TheLargestDoubleReadsBack) {
    const double max = std::numeric_limits<double>::max();
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {" %16.9e", max, " 1.797693134e+308"}, {"%.4e", -max, "-1.7976e+308"},
        {"%.4E", max, "1.7976E+308"},          {"%.5g", max, "1.7976e+308"},
        {"%#.5g", max, "1.7976e+308"},         {"%.5e", max, "1.79769e+308"}, // rounds down anyway
        {"%.3e", 1.79e308, "1.790e+308"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatValues(c.format, Eigen::MatrixXd::Constant(1, 1, c.value));
        EXPECT_EQ(text, c.text) << c.format;
        EXPECT_TRUE(base::ParseDouble(base::TrimBlanks(text))) << text;
    }
    // Fixed notation writes every digit: exactly the value.
    EXPECT_EQ(base::ParseDouble(FormatValues("%.0f", Eigen::MatrixXd::Constant(1, 1, max))), max);
}

TEST(FormatValues, MixedTextAndNumbers) {
    EXPECT_EQ(Format("%s: %i\n", {std::string("Antal noder"), 3.0, std::string("nf"), 100.0}),
              "Antal noder: 3\nnf: 100\n");
}

TEST(FormatValues, IgnoresTheProcessLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "sv_SE.UTF-8"));
    const std::string text = Format("%f %e %g %15.6e", {0.5, 0.25, 1.5, -3.75});
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "0.500000 2.500000e-01 1.5   -3.750000e+00");
}

TEST_F(TextFileTest, ReadsLinesWithLfAndCrLf) {
    const fs::path path = dir_ / "lines.txt";
    Put(path, "first\r\nsecond\n\nlast without end");
    matrix::TextFile file;
    ASSERT_TRUE(file.Open(path, "rt"));
    EXPECT_EQ(file.ReadLine(), "first");
    EXPECT_EQ(file.ReadLine(), "second");
    EXPECT_EQ(file.ReadLine(), ""); // an empty line is text, not the end
    EXPECT_EQ(file.ReadLine(), "last without end");
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    EXPECT_TRUE(file.Close());
}

// A reader of files that its writer ends line by line tells a last line cut
// short by its missing line end.
TEST_F(TextFileTest, TellsWhetherTheLineReadHadItsLineEnd) {
    const struct {
        const char* text;
        std::vector<bool> ended; // for each line read
    } cases[] = {
        {"a\nb\n", {true, true}}, {"a\r\nb", {true, false}},
        {"a\nb\r", {true, true}}, // a lone CR at the very end ends the line
        {"a\n\n", {true, true}},  {"a\n ", {true, false}},
    };
    const fs::path path = dir_ / "ends.txt";
    for (const auto& c : cases) {
        Put(path, c.text);
        matrix::TextFile file;
        ASSERT_TRUE(file.Open(path, "r"));
        std::vector<bool> ended;
        while (file.ReadLine())
            ended.push_back(file.LastLineEnded());
        EXPECT_EQ(ended, c.ended) << c.text;
        // The end of the file leaves the last line's answer.
        EXPECT_EQ(file.LastLineEnded(), c.ended.back()) << c.text;
    }
}

TEST_F(TextFileTest, EmptyFileAndFinalLineEnd) {
    const fs::path empty = dir_ / "empty.txt", one = dir_ / "one.txt";
    Put(empty, "");
    Put(one, "only\r\n");
    matrix::TextFile file;
    ASSERT_TRUE(file.Open(empty, "r"));
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    ASSERT_TRUE(file.Open(one, "r")); // reopening closes the first
    EXPECT_EQ(file.ReadLine(), "only");
    EXPECT_EQ(file.ReadLine(), std::nullopt);
}

TEST_F(TextFileTest, SeekMovesFromTheCurrentPosition) {
    const fs::path path = dir_ / "seek.txt";
    Put(path, "abc\ndef\nghi\n");
    matrix::TextFile file;
    ASSERT_TRUE(file.Open(path, "r"));
    EXPECT_EQ(file.ReadLine(), "abc");
    ASSERT_TRUE(file.Seek(-4)); // back to the start of the line just read
    EXPECT_EQ(file.ReadLine(), "abc");
    ASSERT_TRUE(file.Seek(2));
    EXPECT_EQ(file.ReadLine(), "f");
    EXPECT_FALSE(file.Seek(-1000)); // before the start
    EXPECT_EQ(file.ReadLine(), "ghi");
}

// Files are written whole through the atomic write: a write mode, which
// would truncate the file before anything new is in it, is refused.
TEST_F(TextFileTest, WriteModesAreRefusedAndTheFileKept) {
    const fs::path path = dir_ / "out.txt";
    Put(path, "old contents that stay\n");
    matrix::TextFile file;
    for (const char* mode : {"w", "wt", "a", "at", "r+", "w+"}) {
        EXPECT_FALSE(file.Open(path, mode)) << mode;
        EXPECT_FALSE(file.IsOpen()) << mode;
    }
    EXPECT_EQ(Contents(path), "old contents that stay\n");
}

TEST_F(TextFileTest, FailuresAreReportedNotThrown) {
    matrix::TextFile file;
    EXPECT_FALSE(file.Open(dir_ / "missing.txt", "r"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), "No such file or directory");
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    EXPECT_FALSE(file.Seek(1));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Open(dir_ / "x.txt", "r+")); // not a mode of the run time
    EXPECT_FALSE(fs::exists(dir_ / "x.txt"));
    EXPECT_FALSE(file.Open(dir_ / "no-such-dir" / "x.txt", "r"));
}

} // namespace
