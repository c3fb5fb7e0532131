// The wire solver's currents into the result file: picking the middle sample
// of each wanted wire, creating the file and appending later runs to it, and
// refusing what is not sound without touching the file.
#include "shell/extractmomdata/Extractmomdata.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "solver/engine/ResultFiles.h"
#include "tests/shell/extractmomdata/CurrentFileText.h"
#include "tests/shell/extractmomdata/fuzz/CurrentFileCheck.h"
#include "tests/support/LastLineCases.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace momdata;

namespace {

using currenttext::CurrentText;
using currenttext::SampleCurrent;

// Parses text held in memory; "test" takes the place of the file name in the error messages.
CurrentFile Read(const std::string& text, const std::set<int>& keep) {
    return Qlxcurrent(currentcheck::SourceOf(text), keep, "test");
}

// Gives the message of the ModuleError the call throws, or an empty string when it returns.
// Another type of exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const matrix::ModuleError& e) {
        return e.Message();
    }
    return "";
}

} // namespace

// Gives each test a temporary folder with the three files of a run. dir has to stay declared
// before the paths, which are built from it in member order. The result file does not exist until
// a run or a test writes it.
class Extract : public ::testing::Test {
protected:
    TempDir dir;
    fs::path current = dir / "B.current.dat";
    fs::path wireList = dir / "B.~xt";
    fs::path result = dir / "result.mat";

    void Put(const fs::path& file, const std::string& text) {
        // WriteFileAtomic returns an error text, empty on success. A failed ASSERT leaves only
        // Put, so the test itself goes on.
        ASSERT_EQ(base::WriteFileAtomic(file, text), "");
    }
    std::string Bytes(const fs::path& file) {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
        return text;
    }
    // tradn lists the wire numbers as text, and kodv is the code that ends up after the last comma
    // of each stored name.
    void Run(const std::string& tradn, const std::string& kodv, const std::string& ohm = "100") {
        mlfExtractmomdata(current.string(), tradn, kodv, wireList.string(), result.string(), ohm);
    }
    // An empty cell becomes an empty string here, without being asked for its text.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        const matrix::MatVariables stored = matrix::LoadMat(result, {"Nodnamn"});
        for (const matrix::MatValue& v : stored.Get("Nodnamn").Items())
            out.push_back(v.IsEmpty() ? "" : v.Text());
        return out;
    }
    // Has a Python script check the result, as a second opinion beside matrix::LoadMat. args goes
    // into the shell command unchanged, so callers must quote names that hold blanks or bars.
    bool Scipy(const std::string& args) {
        const std::string command = "/usr/bin/python3 '" YRLA_SOURCE_DIR
                                    "/tests/shell/extractmomdata/check_mom_mat.py' '" +
                                    result.string() + "' " + args;
        const int status = std::system(command.c_str());
        // Only a normal exit with status 0 counts: -1 means no process was started, and one ended
        // by a signal has no exit status.
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST(CurrentFile, MiddleSamplesOfTheWantedWires) {
    // Wires 1, 2, 3 of 7, 5 and 9 samples (indexes 0 to 20), and a wire of six
    // samples whose middle is the upper of its two.
    const CurrentFile file =
        Read(CurrentText({1e8}, {{1, 0, 7}, {2, 7, 5}, {3, 12, 9}, {4, 21, 6}}), {1, 3, 4});
    // first, last and middle count from 1, the sample indexes from 0. Wire 3 spans 13 to 21,
    // middle (13 + 21) / 2 = 17, which is sample index 16; wire 4 gives (22 + 27) / 2 = 24.5,
    // rounded up to 25. Wire 2 is not among the wanted ones, yet its span is recorded.
    const struct {
        int wire;
        long long first, last, middle;
    } spans[] = {{1, 1, 7, 4}, {2, 8, 12, 10}, {3, 13, 21, 17}, {4, 22, 27, 25}};
    for (const auto& s : spans) {
        ASSERT_TRUE(file.wires.count(s.wire)) << s.wire;
        EXPECT_EQ(file.wires.at(s.wire).first, s.first) << s.wire;
        EXPECT_EQ(file.wires.at(s.wire).last, s.last) << s.wire;
        EXPECT_EQ(file.wires.at(s.wire).Middle(), s.middle) << s.wire;
    }
    // The matrix has one row per frequency and one column per wire asked for.
    const Eigen::MatrixXcd I = MiddleCurrents(file, {1, 3});
    ASSERT_EQ(I.rows(), 1);
    ASSERT_EQ(I.cols(), 2);
    EXPECT_EQ(I(0, 0), SampleCurrent(3, 0));
    EXPECT_EQ(I(0, 1), SampleCurrent(16, 0));
    // First 8, last 13: (8 + 13) / 2 = 10.5 gives 11, sample index 10 of the
    // second wire of a structure 7 + 6.
    const CurrentFile even = Read(CurrentText({1e6}, {{1, 0, 7}, {2, 7, 6}}), {2});
    EXPECT_EQ(MiddleCurrents(even, {2})(0, 0), SampleCurrent(10, 0));
}

TEST(CurrentFile, WantedWiresAreTakenByTheirNumber) {
    // Only wires 2 and 4 saved: each middle lies within its own samples.
    const CurrentFile file = Read(CurrentText({5e6, 6e6}, {{2, 5, 5}, {4, 15, 7}}), {2, 4});
    // Wire 2 holds indexes 5 to 9 and wire 4 holds 15 to 21, so the middles are 7 and 18 although
    // wires 1 and 3 are absent. SampleCurrent adds 1000 per block, so a current taken from the
    // wrong block would show.
    const Eigen::MatrixXcd I = MiddleCurrents(file, WireNumbers("2 4 "));
    ASSERT_EQ(I.rows(), 2);
    for (std::size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(I(Eigen::Index(b), 0), SampleCurrent(7, b));
        EXPECT_EQ(I(Eigen::Index(b), 1), SampleCurrent(18, b));
    }
    // A wire the file lacks is refused, not skipped: a dropped column would shift the currents
    // against their names.
    EXPECT_EQ(ErrorOf([&] { MiddleCurrents(file, {2, 3}); }), "Wire 3 is not in the current file");
}

// The last block has index 10000 and frequency 1e6 * 10001 = 1.0001e10. With sample indexes 0 to 2
// the middle is 1, so its current is 10000001 - 0.5i.
TEST(CurrentFile, TenThousandAndOneBlocksAreAllKept) {
    std::vector<double> f(10001);
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = 1e6 * double(k + 1);
    const CurrentFile file = Read(CurrentText(f, {{1, 0, 3}}), {1});
    ASSERT_EQ(file.f.size(), 10001u);
    EXPECT_EQ(file.f.back(), 1.0001e10);
    const Eigen::MatrixXcd I = MiddleCurrents(file, {1});
    EXPECT_EQ(I(10000, 0), SampleCurrent(1, 10000));
}

TEST(CurrentFile, LinesThatAreNotWhatTheirPlaceAsksForAreRefused) {
    const std::string header = "n wire x y z re im abs arg\n";
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Line 1 of the current file test is no block marker: the file holds no frequency"},
        {"0 1 0 0 0 1 1 1 0\n", "Line 2 of the current file test is no block marker"},
        {"-1 -1 x 0\n0 1 0 0 0 1 1 1 0\n",
         "Line 2 of the current file test is no block marker with"},
        {"-1 -1 1e6\n0 1 0 0 0 1 1 1 0\nx -1 2e6\n",
         "Line 4 of the current file test is no block marker with"},
        {"-1 -1 1e6\n0 1 0 0 0 1\n", "Line 3 of the current file test is no current sample"},
        {"-1 -1 1e6\n0.5 1 0 0 0 1 1 1 0\n",
         "Line 3 of the current file test is no current sample"},
        {"-1 -1 1e6\n0 1 0 0 0 1 1e2x 1 0\n",
         "Line 3 of the current file test is no current sample"},
        {"-1 -1 1e6\n0 0 0 0 0 1 1 1 0\n", "Line 3 of the current file test names no wire"},
        {"-1 -1 1e6\n0 1e12 0 0 0 1 1 1 0\n", "Line 3 of the current file test names no wire"},
        {"-1 -1 1e6\n0 x 0 0 0 1 1 1 0\n", "Line 3 of the current file test names no wire"},
        // Two lines run together where a line end was lost.
        {"-1 -1 1e6\n0 1 0 0 0 1 1 1 0\n1 1 0 0 1 1 1 1 02 1 0 0 2 1 1 1 0\n",
         "Line 4 of the current file test has 17 fields, the lines before it 9"},
    };
    for (const auto& c : cases) {
        const std::string e = ErrorOf([&] { Read(header + c.text, {1}); });
        // rfind at position 0 tests for a prefix, so the table may give just the beginning of a
        // message.
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.text << " -> " << e;
    }
}

TEST(CurrentFile, ABlockThatDoesNotRepeatTheFirstIsRefusedNamingIt) {
    // 83 sample lines a block (wires of 13, 8, 54 and 8 samples), 20 blocks
    // at 10, 20, ... 200 MHz.
    std::vector<double> f;
    for (int k = 1; k <= 20; ++k)
        f.push_back(1e7 * k);
    const std::vector<currenttext::Wire> wires{{1, 0, 13}, {2, 13, 8}, {3, 21, 54}, {4, 75, 8}};
    const std::string whole = CurrentText(f, wires);
    std::vector<currenttext::Wire> swapped = wires;
    // The second and fourth wires both have 8 samples, so swapping their numbers keeps 83 lines in
    // the block. Only a comparison of the wires themselves can find the difference.
    std::swap(swapped[1].number, swapped[3].number);
    const std::string lastSwapped = CurrentText({2e8}, swapped);
    // Nineteen blocks that agree, then the swapped one without its own header line. Its currents
    // are numbered as block 0's, which does not matter, as the wires are what is compared.
    const std::string otherWires = CurrentText({f.begin(), f.end() - 1}, wires) +
                                   lastSwapped.substr(lastSwapped.find('\n') + 1);
    // The first block is the measure for the later ones. When it is the one cut, to 82 lines, the
    // message therefore names block 2, the first that differs from it.
    const struct {
        std::string text, error;
    } cases[] = {
        {currenttext::WithBlockCut(whole, 15, 22),
         "Block 15 of \"test\" (frequency 1.5e+08 Hz): 22 current lines, 83 in the first block"},
        {currenttext::WithBlockCut(whole, 20, 50),
         "Block 20 of \"test\" (frequency 2e+08 Hz): 50 current lines, 83 in the first block"},
        {currenttext::WithBlockCut(whole, 1, 82),
         "Block 2 of \"test\" (frequency 2e+07 Hz): 83 current lines, 82 in the first block"},
        {otherWires, "Block 20 of \"test\" (frequency 2e+08 Hz): the wires differ from the "
                     "first block's"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { Read(c.text, {2, 4}); }), c.error);
    // The whole file, and a file of one block, are read.
    EXPECT_EQ(Read(whole, {2, 4}).f.size(), 20u);
    // A lone block has no other to differ from, so 22 lines are accepted. They still hold wire 2
    // whole, as samples 14 to 21.
    EXPECT_EQ(Read(currenttext::WithBlockCut(CurrentText({1e7}, wires), 1, 22), {2}).f.size(), 1u);
}

// A current file's last line without its line end, read from the file: whole
// with all its fields, each a number, as a hand-made file may end; with a
// field missing or a number cut short (inside the currents themselves too),
// the file was cut inside that line and is refused naming it.
TEST_F(Extract, ALastLineWithoutItsLineEndIsWholeOnlyWithAllItsFields) {
    const std::string whole = CurrentText({1e8, 2e8}, {{1, 0, 3}, {2, 3, 3}});
    const std::size_t lastLine = lastline::LastLine(whole);
    // Searching from size - 2 skips the final line end and finds the one before the last line.
    const std::size_t lastStart = whole.rfind('\n', whole.size() - 2) + 1;
    // The positions used below rest on this exact line: index 5 of the second block, with 5 + 1000
    // = 1005 and -0.5 * 5 = -2.5.
    ASSERT_EQ(whole.substr(lastStart), "5 2 0 0 0.1 1005 -2.5 1 0\n");
    const std::string named =
        "Line " + std::to_string(lastLine) + " of the current file " + current.string() + " ";
    const std::string cut = ": " + std::string(engine::kCutLine);
    const auto fewer = [&](int fields) {
        return named + "has no line end and " + std::to_string(fields) +
               " of the 9 fields of the line before it" + cut;
    };
    const std::string noNumber = named + "has no line end and a field that is no number" + cut;
    std::vector<std::pair<std::string, std::string>> cases; // text, error ("" reads)
    for (const lastline::Case& c : lastline::Cases(whole))
        cases.emplace_back(c.text, c.expect == lastline::Expect::Reads ? ""
                                   : c.kind == std::string("short")    ? fewer(8)
                                                                       : noNumber);
    // Both cuts leave a number that still parses: im + 3 ends the line at "-2." with 7 fields, and
    // im - 2 ends it at 100 instead of 1005 with 6. Only the count of fields shows that the line
    // is incomplete.
    const std::size_t im = whole.find("-2.5", lastStart);
    cases.emplace_back(whole.substr(0, im + 3), fewer(7));            // inside im
    cases.emplace_back(whole.substr(0, im - 2), fewer(6));            // inside re
    cases.emplace_back(whole + "  ", "");                             // blanks after the end
    cases.emplace_back(whole.substr(0, whole.size() - 1) + "\r", ""); // a lone CR ends it
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text.substr(lastStart));
        Put(current, text);
        const std::string e = ErrorOf([&] {
            // Wire 2 has 3 samples in each of the 2 blocks, so 6 are kept, the last being index 5
            // of block 1. A failed ASSERT returns from the lambda alone, but the failure is still
            // recorded.
            const CurrentFile file = Qlxcurrent(current, {2});
            // Read whole: the last sample as written.
            ASSERT_EQ(file.samples.at(2).size(), 6u);
            EXPECT_EQ(file.samples.at(2).back().value, SampleCurrent(5, 1));
        });
        EXPECT_EQ(e, error);
    }
}

// One bad item refuses the whole list, and the message quotes both the item and the list. Forms
// that a general number parser would take, such as 1e2 and 2.0, are refused too. An empty list is
// valid and means no wires.
TEST(CurrentFile, WireNumbersAreStrictIntegers) {
    EXPECT_EQ(WireNumbers("2 4 "), (std::vector<int>{2, 4}));
    EXPECT_EQ(WireNumbers(""), std::vector<int>{});
    for (const char* bad : {"1e2x", "1e2", "2.0", "-1", "0", "+3", "2,4"})
        EXPECT_EQ(ErrorOf([&] { WireNumbers(std::string("1 ") + bad + " "); }),
                  std::string("'") + bad + "' in the wire numbers '1 " + bad +
                      " ' is no wire number")
            << bad;
}

// The middles of wires 2, 3 and 4 are indexes 5, 9 and 12, with real parts 1005, 1009 and 1012 at
// the second frequency. A second run over the same frequencies adds its columns, names and code
// after the first run's.
TEST_F(Extract, TwoRunsGrowTheNamesAndCurrents) {
    Put(current, CurrentText({1e8, 2e8}, {{1, 0, 3}, {2, 3, 5}, {3, 8, 3}, {4, 11, 3}}));
    // A cable name with a comma keeps it: only the code after the last comma changes.
    Put(wireList, "K1 - 2\r\nK,2 - 3\r\nK3 - 4\r\n");
    Run("2 3 4 ", "0 0 0");
    ASSERT_TRUE(Scipy("2 3 'K1 - 2,0 0 0|K,2 - 3,0 0 0|K3 - 4,0 0 0' "
                      "'5:-2.5,9:-4.5,12:-6;1005:-2.5,1009:-4.5,1012:-6'"));
    // The result path is given without its extension the second time.
    result = dir / "result";
    Run("2 3 4 ", "1 0 0");
    result = dir / "result.mat";
    EXPECT_FALSE(fs::exists(dir / "result"));
    const matrix::MatVariables v = matrix::LoadMat(result);
    // Two runs of three wires make 6 columns. Row 1, column 4 is the second frequency of the
    // second run's second wire, wire 3, whose middle index is 9. antal_noder stays at 3, the wires
    // of one run.
    EXPECT_EQ(v.Get("Ifr").Cols(), 6);
    EXPECT_EQ(v.Get("Ifr").AsComplex()(1, 4), SampleCurrent(9, 1));
    EXPECT_EQ(v.Get("logIber").Real(), Eigen::MatrixXd::Ones(6, 1));
    EXPECT_EQ(v.Get("vkod").Numel(), 2);
    EXPECT_EQ(v.Get("vkod").Item(1).Text(), "1 0 0");
    EXPECT_EQ(v.Get("antal_noder").ToScalar(), 3);
    EXPECT_EQ(v.Get("Ohm").ToScalar(), 100);
    EXPECT_EQ(v.Get("f").Real(), (Eigen::MatrixXd(2, 1) << 1e8, 2e8).finished());
    EXPECT_EQ(Names(), (std::vector<std::string>{"K1 - 2,0 0 0", "K,2 - 3,0 0 0", "K3 - 4,0 0 0",
                                                 "K1 - 2,1 0 0", "K,2 - 3,1 0 0", "K3 - 4,1 0 0"}));
    EXPECT_EQ(v.size(), 20u);
}

// No wire numbers and an empty name list still make a valid run: the file is written, with one
// frequency and no wires.
TEST_F(Extract, AZoneWithoutPortWiresGivesAnEmptyRun) {
    Put(current, CurrentText({1e8}, {{1, 0, 3}}));
    Put(wireList, "");
    Run("", "0");
    ASSERT_TRUE(Scipy("1 0 ''"));
}

TEST_F(Extract, AnExistingFileThatCannotTakeTheRunIsLeftAsItWas) {
    Put(current, CurrentText({1e8}, {{1, 0, 3}, {2, 3, 3}}));
    Put(wireList, "K - 1\r\nK - 2\r\n");
    // Puts the given bytes in place as the result, tries a run, and expects both the message and
    // the same bytes afterwards.
    const auto refused = [&](const std::string& bytes, const std::string& error) {
        Put(result, bytes);
        EXPECT_NE(ErrorOf([&] { Run("1 2 ", "1 0"); }).find(error), std::string::npos) << error;
        EXPECT_EQ(Bytes(result), bytes);
    };
    refused("not a MAT-file at all", "result.mat");
    // A sound file without the run's variables.
    matrix::SaveMat(result, {{"Ifr", matrix::MatValue::Scalar(1)}}, matrix::MatSaveMode::Write);
    refused(Bytes(result), "holds no 'vkod'");
    // A file of another number of frequencies.
    fs::remove(result);
    // The old file had to go first, since a run on it is refused for lacking vkod. This run makes
    // a sound file of one frequency, before the current file changes to two.
    Run("1 2 ", "0 0");
    Put(current, CurrentText({1e8, 2e8}, {{1, 0, 3}, {2, 3, 3}}));
    refused(Bytes(result), "has 1 frequencies, the current file 2");
}

// Each case spoils one argument and keeps the others usable, so the message shows which check
// refused it. No result exists beforehand, so its absence afterwards shows that a refused run
// leaves no new file behind.
TEST_F(Extract, RefusalsWriteNothing) {
    Put(current, CurrentText({1e8}, {{1, 0, 3}, {2, 3, 3}}));
    Put(wireList, "K - 1\r\n");
    const struct {
        std::string curfil, tradn, nodnamnsfil, ohm, error;
    } cases[] = {
        {(dir / "none.current.dat").string(), "1 ", wireList.string(), "100",
         "strömfilen kunde inte öppnas"},
        {current.string(), "1e2x ", wireList.string(), "100", "'1e2x' in the wire numbers"},
        {current.string(), "3 ", wireList.string(), "100", "Wire 3 is not in the current file"},
        {current.string(), "1 ", (dir / "none.~xt").string(), "100", "could not be opened"},
        {current.string(), "1 ", wireList.string(), "1e2x", "'1e2x' is no number"},
    };
    for (const auto& c : cases) {
        const std::string e = ErrorOf([&] {
            mlfExtractmomdata(c.curfil, c.tradn, "0", c.nodnamnsfil, result.string(), c.ohm);
        });
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
        EXPECT_FALSE(fs::exists(result)) << c.error;
    }
}
