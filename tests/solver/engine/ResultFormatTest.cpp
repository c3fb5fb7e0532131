// The result files of a run as their readers see them: the half-wave dipole
// at three frequencies under a comma-decimal locale, a sweep, and the reader.
#include "SimulSupport.h"

#include "platform/base/Numbers.h"

#include <clocale>
#include <cstring>
#include <optional>

namespace enginetest {
namespace {

using engine::ResultKind;

// Checks the current, far-field, near-field and S-parameter files of a small dipole run in two
// ways: as raw text cut into lines and fields, and as the numbers the reader returns. The
// fixture's input fixes the grid, and the line counts in the tests follow from it, so a change
// there has to be carried into them. The sweep test calls Run once per point on the same files.
// The ResultReader tests need no run: they pass text straight to ReadResultText and hold its
// answers against base::ParseDouble.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> out;
    for (int k = 1;; ++k) {
        // Fields count from 1, and an empty view means the line has no k-th field, which ends the
        // loop.
        const std::string_view f = base::BlankSeparatedField(line, k);
        if (f.empty())
            return out;
        out.emplace_back(f);
    }
}

class ResultFormat : public SimulationTest {
protected:
    engine::SimulationInput DipoleInput(int precision) const {
        engine::SimulationInput in = Input({Dipole(0.5, 1e-3, 11)}, 280);
        // With nofreq = 3 the run computes 280, 290 and 300 MHz, one block per frequency in the
        // result files.
        in.stopfreq = 300;
        in.nofreq = 3;
        in.VoltGrid = {SourceCells(1, 0.5, 1.0)};
        in.compfarfield = true;
        in.thetastart = 0;
        in.thetastop = 90;
        // Gives theta = 0, 30, 60 and 90 at a single phi, so a far-field block is a marker and 4
        // rows.
        in.thetainc = 30;
        in.phistart = in.phistop = 0;
        in.compnearfield = true;
        in.xstart = 0;
        in.xstop = 1;
        // Gives x = 0, 0.5 and 1, so a near-field block is a marker and 3 rows.
        in.xstep = 0.5;
        in.compspar = true;
        in.FilePrecision = precision;
        return in;
    }
};

TEST_F(ResultFormat, HalfWaveDipoleUnderACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "sv_SE.UTF-8"))
        GTEST_SKIP() << "no sv_SE.UTF-8 locale";
    const engine::SimulationInput in = DipoleInput(6);
    const RunResult r = Run(in);
    // Restored before the first ASSERT: a failing one leaves the test at once and would keep the
    // comma locale for the tests after it.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(r.status, RunStatus::Completed) << r.message;
    // 280 MHz has exponent 8, beyond the 6 digits of precision, so the general format turns to
    // exponent notation and drops the trailing zeros.
    const char* markers[] = {"2.8e+08", "2.9e+08", "3e+08"};

    const std::string current = Text(in.currentfile);
    EXPECT_EQ(current.find(','), std::string::npos);
    const auto lines = base::SplitLines(current);
    ASSERT_EQ(lines.size(), 1u + 3 * 14);
    EXPECT_EQ(lines[0], "n wire x y z re im abs arg");
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(lines[1 + 14 * b], "-1 -1 " + std::string(markers[b]) + " 0 0 0 0 0 0");
        for (int n = 0; n <= 12; ++n) {
            const auto f = Fields(lines[2 + 14 * b + n]);
            ASSERT_EQ(f.size(), 9u);
            EXPECT_EQ(f[0], std::to_string(n));
            EXPECT_EQ(f[1], "1");
            // No current flows at the open ends, and it is written as a plain 0 in the real,
            // imaginary, amplitude and phase columns.
            if (n == 0 || n == 12) {
                EXPECT_EQ(std::vector<std::string>(f.begin() + 5, f.end()),
                          std::vector<std::string>(4, "0"));
            }
        }
    }

    const std::string far = Text(in.farfieldfile);
    EXPECT_EQ(far.find(','), std::string::npos);
    const auto farLines = base::SplitLines(far);
    ASSERT_EQ(farLines.size(), 1u + 3 * 5);
    EXPECT_EQ(farLines[0], "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB");
    for (int b = 0; b < 3; ++b) {
        const auto marker = Fields(farLines[1 + 5 * b]);
        ASSERT_EQ(marker.size(), 8u);
        EXPECT_EQ(marker[2], markers[b]);
        // A field that is no number becomes 0 here and fails the comparison, so this also checks
        // that Pin can be read.
        EXPECT_GT(base::ParseDouble(marker[3]).value_or(0), 0); // Pin
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Fields(farLines[2 + 5 * b + i])[0], std::to_string(30 * i));
    }

    const auto nearLines = base::SplitLines(Text(in.nearfieldfile));
    ASSERT_EQ(nearLines.size(), 1u + 3 * 4);
    EXPECT_EQ(nearLines[1], "-1 -1 2.8e+08 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(Fields(nearLines[3])[0], "0.5");

    const std::string spar = Text(in.sparfile);
    EXPECT_EQ(spar.find(','), std::string::npos);
    const auto sLines = base::SplitLines(spar);
    // Header, port count and one line per frequency; unlike the other files this one has no marker
    // lines.
    ASSERT_EQ(sLines.size(), 5u);
    EXPECT_EQ(sLines[0], "freq s11Re s11Im s12Re s12Im...");
    EXPECT_EQ(sLines[1], "1");
    for (int b = 0; b < 3; ++b) {
        // One port gives the frequency, the real part and the imaginary part. The blank that ends
        // the line belongs to the layout and adds no field.
        EXPECT_EQ(Fields(sLines[2 + b]).size(), 3u);
        EXPECT_EQ(sLines[2 + b].back(), ' ');
        EXPECT_EQ(Fields(sLines[2 + b])[0], markers[b]);
    }
}

TEST_F(ResultFormat, ReaderGivesTheRunsValues) {
    engine::SimulationInput in = DipoleInput(6);
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    // Read before the second run, which writes to the same file names.
    std::vector<engine::ResultData> six;
    for (ResultKind k : {ResultKind::Current, ResultKind::FarField, ResultKind::NearField,
                         ResultKind::SParameters})
        six.push_back(Read(k == ResultKind::Current     ? in.currentfile
                           : k == ResultKind::FarField  ? in.farfieldfile
                           : k == ResultKind::NearField ? in.nearfieldfile
                                                        : in.sparfile,
                           k));
    in.FilePrecision = 17;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    const engine::ResultData current = Read(in.currentfile, ResultKind::Current);

    // At 17 digits the file holds the solution itself, bit for bit.
    const int n = StartRun({Dipole(0.5, 1e-3, 11)}, 280e6);
    // Index 5 is the centre source of the file run: position 0.5 along 11 basis functions is (11 -
    // 1) * 0.5 = 5.
    SolveWith({{5, 1.0}});
    ASSERT_EQ(current.blocks.size(), 3u);
    ASSERT_EQ(current.blocks[0].rows.size(), 13u);
    for (int k = 0; k < n; ++k) {
        // Row 0 is the start of the wire, so basis function k is in row k + 1.
        const auto& row = current.blocks[0].rows[k + 1];
        EXPECT_EQ(Complex(row[5], row[6]), engine::Engine().CurrentVector[k]) << k;
    }
    engine::ClearLists();

    // At 6 digits every number is the 17-digit one rounded.
    const engine::ResultData exact[] = {current, Read(in.farfieldfile, ResultKind::FarField),
                                        Read(in.nearfieldfile, ResultKind::NearField),
                                        Read(in.sparfile, ResultKind::SParameters)};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(six[k].blocks.size(), exact[k].blocks.size());
        for (std::size_t b = 0; b < exact[k].blocks.size(); ++b) {
            ASSERT_EQ(six[k].blocks[b].rows.size(), exact[k].blocks[b].rows.size());
            for (std::size_t i = 0; i < exact[k].blocks[b].rows.size(); ++i)
                for (std::size_t j = 0; j < exact[k].blocks[b].rows[i].size(); ++j) {
                    // The 17-digit text gives back the exact double, so rounding it once to 6
                    // digits must reproduce the number the first run wrote. This also needs both
                    // runs to compute identical values.
                    const double e = exact[k].blocks[b].rows[i][j];
                    EXPECT_EQ(six[k].blocks[b].rows[i][j], *base::ParseDouble(base::FormatG(e, 6)));
                }
        }
    }
}

TEST_F(ResultFormat, SweepWritesOneHeaderAndABlockPerPoint) {
    engine::SimulationInput in = DipoleInput(6);
    in.compnearfield = false;
    in.compeff = true;
    ScriptedObserver obs;
    const double values[] = {0, 0.25, 0.5};
    // The fourth argument is true for the first point alone. The later calls add to the files, as
    // the three blocks below show; starting afresh would leave one.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Run(in, obs, true, i == 0, values[i]).status, RunStatus::Completed);
    const engine::ResultData far = Read(in.farfieldfile, ResultKind::FarField);
    // The input still asks for three frequencies, but a sweep point gives one block, so there are
    // 3 and not 9.
    ASSERT_EQ(far.blocks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // In a sweep the marker carries the swept value in place of the frequency.
        EXPECT_EQ(far.blocks[i].value, values[i]);
        EXPECT_EQ(far.blocks[i].rows.size(), 4u);
    }
    EXPECT_EQ(Read(in.currentfile, ResultKind::Current).blocks.size(), 3u);
    EXPECT_EQ(Read(in.sparfile, ResultKind::SParameters).blocks.size(), 3u);
    EXPECT_EQ(obs.headings, 1);
    ASSERT_EQ(obs.power.size(), 3u);
    EXPECT_EQ(obs.power[1].value, 0.25);
}

struct ReaderCase {
    const char* name;
    ResultKind kind;
    const char* text;
    bool ok;
};

TEST(ResultReader, AcceptsTheLayoutsAndRefusesBrokenOnes) {
    // A refused text should break one rule and be well formed otherwise: the comma row has its
    // full 8 fields, so the field count cannot be what refuses it. Two ports need 1 + 2 * 2 * 2 =
    // 9 numbers in a row. With 40000 ports a row would need about 3.2e9 numbers, more than a
    // 32-bit int can hold, so the count has to be checked against the text before it is used for
    // sizes.
    const ReaderCase cases[] = {
        {"current block", ResultKind::Current,
         "n wire x y z re im abs arg\n-1 -1 1e+09 0 0 0 0 0 0\n0 1 0 0 0 0 0 0 0\n", true},
        {"header with a trailing blank", ResultKind::Current,
         "n wire x y z re im abs arg \n-1 -1 1e+09 0 0 0 0 0 0\n", false},
        // Every line is written with its end: a file cut inside its last line.
        {"last line without its end", ResultKind::Current,
         "n wire x y z re im abs arg\n-1 -1 1e+09 0 0 0 0 0 0\n0 1 0 0 0 0.5 0 0.5 0", false},
        {"blanks after the last line end", ResultKind::Current,
         "n wire x y z re im abs arg\n-1 -1 1e+09 0 0 0 0 0 0\n  ", true},
        {"row before a marker", ResultKind::Current,
         "n wire x y z re im abs arg\n0 1 0 0 0 0 0 0 0\n", false},
        {"short row", ResultKind::FarField,
         "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n-1 -1 1 2 0 0 0 0\n0 0 1\n",
         false},
        {"comma decimal", ResultKind::FarField,
         "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n-1 -1 1 2 0 0 0 0\n"
         "0 0 1,5 0 0 0 0 0\n",
         false},
        {"two ports", ResultKind::SParameters,
         "freq s11Re s11Im s12Re s12Im...\n2\n1e+06 1 0 0 0 0 0 1 0 \n", true},
        {"port count beyond the text", ResultKind::SParameters,
         "freq s11Re s11Im s12Re s12Im...\n40000\n1 2 \n", false},
        {"negative port count", ResultKind::SParameters, "freq s11Re s11Im s12Re s12Im...\n-1\n",
         false},
    };
    for (const ReaderCase& c : cases) {
        engine::ResultData data;
        std::string error;
        EXPECT_EQ(engine::ReadResultText(c.text, c.kind, data, error), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

// A field reads as base::ParseDouble reads it alone, to the bit, or is
// refused where ParseDouble refuses it: the reader's own path for plain
// numbers must not widen or narrow the rules.
TEST(ResultReader, NumbersReadAsTheLocaleFreeRulesReadThem) {
    // No entry holds a blank or a newline, which would change the row instead of the number.
    // Several sit on a rounding edge: 2.4e-324 is below half the smallest double and goes to 0,
    // while 2.5e-324 goes up to it; 9007199254740993 is 2^53 + 1 and has no double of its own.
    const char* const fields[] = {
        "1.5", "1,5", "+1.5", "-1.5", "+-1", "-+1", "++1", "--1", "inf", "-inf", "+inf",
        "Inf", "nan", "NaN", "-nan", "infinity", "1e400", "-1e400", "1e-400", "-1e-400",
        "0x10", "0x1p3", ".5", "5.", "-.5", "+.5", "-.", ".", "-", "+", "1e", "1e+", "1e-",
        "e5", ".e5", "1e5.", "1.2.3", "1E5", "1e+05", "1E-05", "00012", "-0", "0.0",
        "1.7976931348623157e308", "1.7976931348623159e308", "1.797693134862316e308",
        "4.9e-324", "2.4e-324", "2.5e-324", "1d5", "1_000", "1e5e5", "1.5f", "0.1e-0",
        "123456789012345678901234567890", "0.30000000000000004", "9007199254740993",
        "1\r5", "1.5\x01", "0.000123", "0.0", "007", "-0e5", "0e5000", "1e0005", "1e00005",
        "999999999999999", "9999999999999999", "1.0000000000000001", "123456789012345e-22",
        "123456789012345e22", "1e23", "1e-23", "0.1e-22", "2.2250738585072011e-308"};
    // Digits far beyond the point, brought back by the exponent.
    const std::string zeros = "0." + std::string(1000, '0') + "1e1000";
    std::vector<std::string> all(std::begin(fields), std::end(fields));
    all.push_back(zeros);
    for (const std::string& f : all) {
        // Puts the field into the real-part column, index 5, of the third line; the checks below
        // rely on both places.
        const std::string text = std::string(engine::CurrentHeader) +
                                 "\n-1 -1 1 0 0 0 0 0 0\n0 1 0 0 0 " + f + " 0 0 0\n";
        engine::ResultData data;
        std::string error;
        const std::optional<double> want = base::ParseDouble(f);
        if (f == zeros)
            ASSERT_EQ(want, 0.1);
        const bool read = engine::ReadResultText(text, ResultKind::Current, data, error);
        ASSERT_EQ(read, want.has_value()) << f << ": " << error;
        if (read) {
            const double got = data.blocks[0].rows[0][5];
            // Compares bytes because == takes -0 and 0 as equal.
            EXPECT_EQ(std::memcmp(&got, &*want, sizeof got), 0) << f << " read as " << got;
        } else {
            EXPECT_EQ(error, "Line 3: not a number") << f;
        }
    }
    // The rules themselves, as the writers rely on them.
    const struct {
        // The loop above would pass if the reader and ParseDouble were wrong in the same way, so
        // this table states the answers outright. An empty value means the field is refused.
        const char* field;
        std::optional<double> value;
    } rules[] = {{"1,5", {}},        {"+1.5", 1.5}, {"inf", {}},          {"nan", {}},
                 {"1e400", {}},      {"1e-400", 0}, {"5.", 5},            {".5", 0.5},
                 {"-0", -0.0},       {"+-1", {}},   {"4.9e-324", 4.9e-324}};
    for (const auto& r : rules)
        EXPECT_EQ(base::ParseDouble(r.field), r.value) << r.field;
}

} // namespace
} // namespace enginetest
