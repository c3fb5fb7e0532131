#include "results/common/ColumnFile.h"
#include "results/common/ResultData.h"

#include "tests/results/common/ResultFixture.h"
#include "tests/support/SaveFaults.h"

#include "platform/base/Files.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>

namespace results::test {
namespace {

TEST(ColumnFile, FieldsOfALine) {
    struct Case {
        const char* line;
        bool numeric;
        std::vector<double> fields;
    };
    const Case cases[] = {
        {"1,5;2,5", true, {1.5, 2.5}},
        {"1.5 2.5", true, {1.5, 2.5}},
        {"1.0,2.0", true, {}},
        {"1,5,3 1.5,3 ,7", true, {7}}, // a second decimal mark of either kind
        {"1 - 2", true, {1, 2}},
        {"1;2;", true, {1, 2}},
        {"  1   2  ", true, {1, 2}},
        {"\t1e-3\t-4E+2", true, {1e-3, -400}},
        {"----------", true, {}},
        {"Time Voltage", false, {}},
        {"", false, {}},
        {"1 Inf", false, {1}},
        {"1 \xc3\xa9", false, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericLine(c.line), c.numeric) << c.line;
        EXPECT_EQ(NumericFields(c.line), c.fields) << c.line;
        EXPECT_EQ(CountNumericFields(c.line), int(c.fields.size())) << c.line;
    }
    EXPECT_FALSE(ConvertField("NaN"));
    EXPECT_FALSE(ConvertField("inf"));
}

TEST(ColumnFile, GetField) {
    struct Case {
        const char* line;
        int n;
        const char* field;
    };
    const Case cases[] = {
        {"  1.234E-5   2,5  x ", 1, "1.234E-5"},
        {"  1.234E-5   2,5  x ", 2, "2.5"},
        {"  1.234E-5   2,5  x ", 3, "x"},
        {"  1.234E-5   2,5  x ", 4, ""},
        {"", 1, ""},
        {"a b", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::Field(c.line, c.n, kResultLineFields), c.field) << c.line << " " << c.n;
}

class CheckFile : public ResultFiles {};

TEST_F(CheckFile, ColumnCountsOfFiles) {
    struct Case {
        std::string text;
        int columns;
    };
    const std::string longLine = "1 2 " + std::string(20000, ' ') + "3";
    const Case cases[] = {
        {"Time Voltage\n0 1 2\n1 2 3\n", 3},
        {"0 1\r\n1 2\r\n", 2},
        {"0 1\n--------\n1 2", 0},
        {"0 1\n0 1 2\n0 1", 0},
        {"1.0,2.0\n", 0},
        {"7\n8\n", 0},
        {"header only\n", 0},
        {"", 0},
        {longLine + "\n" + longLine, 3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(base::WriteFileAtomic(Path("c.dat"), c.text), "");
        EXPECT_EQ(CheckColumnFile(Path("c.dat")), c.columns) << c.text.substr(0, 40);
    }
    EXPECT_EQ(CheckColumnFile(Path("missing.dat")), 0);
}

// A last line without its line end is read when it is whole by the column
// rules and refused at its line when a number is missing or a field is none.
TEST(ColumnFile, RefusalsNameTheLineAndWhy) {
    const std::string cut = ", and no line end follows it: the file was cut inside this line";
    struct Case {
        const char* text;
        size_t line; // 0: read
        std::string reason;
    };
    const Case cases[] = {
        {"0 1\n1 0.5\n2 0.000", 0, ""}, // "0.000" of 0.000123457 is whole by the rules
        {"0 1\n1 0.5\n2 0.000123457\n", 0, ""},
        {"0 1\r\n1 0.5\r\n2 0.5", 0, ""},
        {"0 1\n1 0.5\nend", 0, ""}, // a last line of words is skipped
        {"0 1\n1 0.5\n2", 3, "1 number where line 1 holds 2" + cut},
        {"0 1\n1 0.5\n2 -", 3, "1 number where line 1 holds 2" + cut},
        {"0 1\n1 0.5\n2 1e", 3, "1 number where line 1 holds 2" + cut},
        {"0 1\n1 0.5\n2 x", 3, "\"x\" is no number" + cut},
        {"0 1\n1 0.5\n2 0.5 1e-", 3, "\"1e-\" is no number" + cut},
        {"0 1\n1 0.5\n1 - 2", 0, ""}, // only the last field can be cut
        {"0 1\n1 0.5\n1 x 2", 0, ""},
        {"0 1\n1 0.5\n1 x 2 y", 3, "\"y\" is no number" + cut},
        {"0 1\n1 0.5\n2\n", 3, "1 number where line 1 holds 2"},
        {"t U\n0 1 2\n1 2\n3 4 5\n", 3, "2 numbers where line 2 holds 3"},
        {"0 1\n  \n", 2, "0 numbers where line 1 holds 2"},
        {"7\n8\n", 1, "the first line of numbers holds 1 number, and columns need 2 or more"},
        {"5", 1, "the first line of numbers holds 1 number, and columns need 2 or more" + cut},
        {"words only\n", 0, "no line holds numbers"},
        {"", 0, "no line holds numbers"},
    };
    for (const Case& c : cases) {
        const std::optional<LineFault> fault = ColumnTextFault(c.text);
        EXPECT_EQ(fault.has_value(), !c.reason.empty()) << c.text;
        if (!fault)
            EXPECT_GT(CheckColumnText(c.text), 1) << c.text;
        else {
            EXPECT_EQ(fault->line, c.line) << c.text;
            EXPECT_EQ(fault->reason, c.reason) << c.text;
        }
    }
    EXPECT_EQ(ColumnFaultText("No columns", "/d/a.dat", {3, "why"}),
              "No columns: /d/a.dat, line 3: why");
}

TEST_F(CheckFile, SaveFaultsKeepTheOldFile) {
    const Eigen::MatrixXd table = Eigen::MatrixXd::Identity(3, 2);
    savefaults::ExpectSaveFaultsKeepOldFile(Path("Vt.dat"), [&](const std::filesystem::path& path) {
        try {
            WriteColumnFile(path, table, {});
        } catch (const matrix::ModuleError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            return std::string(e.what());
        }
        return std::string();
    });
}

TEST_F(CheckFile, WrittenUnderACommaLocaleWithPoints) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    Eigen::MatrixXd table(2, 3);
    table << 0, 1.5, 0, 1e-3, -2.25e10, 0;
    WriteColumnFile(Path("t.dat"), table, {false, false, true});
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(Read("t.dat"), "   0.000000e+00   1.500000e+00  0\n"
                             "   1.000000e-03  -2.250000e+10  0");
    if (!comma)
        GTEST_LOG_(INFO) << "no comma locale installed; written under the C locale";
}

// A large table is formatted in blocks of lines: every line once, in order,
// one line end between lines and none after the last.
TEST_F(CheckFile, LargeTableKeepsEveryLineInOrder) {
    const Eigen::Index rows = 20011, cols = 21;
    Eigen::MatrixXd table(rows, cols);
    for (Eigen::Index r = 0; r < rows; ++r)
        for (Eigen::Index c = 0; c < cols; ++c)
            table(r, c) = double(r) + 0.125 * double(c);
    std::vector<bool> zero(size_t(cols), false);
    zero[3] = true;
    WriteColumnFile(Path("big.dat"), table, zero);
    const std::string text = Read("big.dat");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    std::vector<std::string_view> lines;
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(std::string_view(text).substr(from, end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    ASSERT_EQ(Eigen::Index(lines.size()), rows);
    for (Eigen::Index r = 0; r < rows; ++r) {
        const std::vector<double> v = NumericFields(lines[size_t(r)]);
        ASSERT_EQ(Eigen::Index(v.size()), cols) << r;
        EXPECT_EQ(v[3], 0) << r;
        for (Eigen::Index c : {Eigen::Index(0), cols - 1})
            EXPECT_NEAR(v[size_t(c)], table(r, c), 1e-6 * (double(r) + 3)) << r << " " << c;
    }
}

// The field of a value is to_chars's "%.6e" text, right-aligned in 15
// characters, and reads back as the reader reads that text: checked on the
// values where a rounding can go wrong (halves, the last figure carried over,
// the edges of the quick path, powers of ten, tiny and huge values) and on
// random values of every size.
TEST(ValueFields, AsToCharsWritesAndTheReaderReads) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1234567.5, // a half: to the even figure
                                  1234568.5,
                                  9999999.5, // carried over into the next power
                                  9.9999995,
                                  9.99999949999,
                                  1.0000005,
                                  0.1,
                                  1e-15,
                                  9.99999999e-16,
                                  1e21,
                                  9.9999999e20,
                                  1e22,
                                  1e-300,
                                  4.9406564584124654e-324,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  inf,
                                  -inf,
                                  std::nan("")};
    for (int p = -30; p <= 30; ++p)
        for (double m : {1.0, 9.9999995, 5.0000005, 2.5})
            values.push_back(m * std::pow(10.0, p));
    std::mt19937_64 random(20261228);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> power(-40, 40);
    for (int k = 0; k < 200000; ++k)
        values.push_back((k % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, power(random)));
    for (int k = 0; k < 20000; ++k) // any bit pattern, nan and inf among them
        values.push_back(std::bit_cast<double>(random()));
    for (const double v : values) {
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        const std::string text(buf, end.ptr);
        std::string field;
        AppendValueField(field, v);
        ASSERT_EQ(field, std::string(15 - text.size(), ' ') + text) << v;
        const std::optional<double> read = base::ParseDouble(text);
        const std::optional<double> written = ValueAsWritten(v);
        ASSERT_EQ(written.has_value(), read.has_value()) << text;
        if (read)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*written), std::bit_cast<std::uint64_t>(*read))
                << text;
    }
}

// Lines are formatted a round of blocks at a time on the worker threads and
// written in order: on two threads a table of wide lines takes several
// rounds, and the file is the lines one after another, each field as
// AppendValueField writes it.
TEST_F(CheckFile, RoundsOfBlocksWriteTheLinesInOrder) {
    const Eigen::Index rows = 301, cols = 2001;
    Eigen::MatrixXd table(rows, cols);
    std::mt19937_64 random(7);
    std::normal_distribution<double> value(0.0, 1e-3);
    for (Eigen::Index c = 0; c < cols; ++c)
        for (Eigen::Index r = 0; r < rows; ++r)
            table(r, c) = value(random);
    std::vector<bool> zero(size_t(cols), false);
    zero[5] = zero[size_t(cols) - 1] = true;
    std::string expected;
    for (Eigen::Index r = 0; r < rows; ++r) {
        if (r > 0)
            expected += '\n';
        for (Eigen::Index c = 0; c < cols; ++c) {
            if (zero[size_t(c)])
                expected += "  0";
            else
                AppendValueField(expected, table(r, c));
        }
    }
    for (int threads : {2, 1, 5}) {
        matrix::SetWorkerThreads(threads);
        WriteColumnFile(Path("wide.dat"), table, zero);
        matrix::SetWorkerThreads(0);
        EXPECT_TRUE(Read("wide.dat") == expected) << threads << " threads";
    }
    // No rows: an empty file.
    WriteColumnFile(Path("empty.dat"), Eigen::MatrixXd(0, 3), {});
    EXPECT_EQ(Read("empty.dat"), "");
}

TEST_F(CheckFile, UnwritableFileIsAnError) {
    EXPECT_THROW(WriteColumnFile(Path("no/such/dir/t.dat"), Eigen::MatrixXd::Zero(1, 1), {}),
                 matrix::ModuleError);
}

} // namespace
} // namespace results::test
