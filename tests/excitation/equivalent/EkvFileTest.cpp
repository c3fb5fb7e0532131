// The ".ekv" writer and reader: the two-wire Thevenin example byte for byte,
// the passive form, what the reader accepts and what it refuses, the change
// test, and the wire count's resize.
#include "excitation/equivalent/EkvFile.h"
#include "platform/base/Files.h"
#include "tests/excitation/equivalent/EkvExample.h"
#include "tests/excitation/equivalent/fuzz/FileChecks.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace excitation {
namespace {

namespace fs = std::filesystem;

using ekvexample::kExample;

// The example as an editor holds it: a fresh two-wire equivalent, the values set.
Equivalent Example() {
    // The arrays have one row and column more than there are wires, for the reference, so N = 2
    // goes with ResizeArrays(3). Indexes start at 1, and (3, 3) holds the earth impedance.
    Equivalent e;
    e.N = 2;
    e.ResizeArrays(3);
    e.Notes = {"Test"};
    auto gen = [&](int i, int j, EquivalentGenerator type, double p1, double p2, double p3,
                   double p4) {
        // The fifth parameter is not set here; it keeps its zero and appears as the last field of
        // the generator records.
        e.GenType(i, j) = int(type);
        e.GenP1(i, j) = p1, e.GenP2(i, j) = p2, e.GenP3(i, j) = p3, e.GenP4(i, j) = p4;
    };
    gen(1, 1, EquivalentGenerator::Trapezoid, 100, 1e-9, 5e-8, 2e-8);
    gen(1, 2, EquivalentGenerator::Dexp, 50, 1e-8, 5e-7, 1e-6);
    auto imp = [&](int i, int j, double r, double l, double c) {
        e.ImpR(i, j) = r, e.ImpL(i, j) = l, e.ImpC(i, j) = c;
    };
    // Elements (1, 3) and (2, 3) are left as ResizeArrays made them, which the expected text shows
    // as -1 -1 0.
    imp(1, 1, 50, -1, 1e-10);
    imp(1, 2, -1, -1, 2e-11);
    imp(2, 2, 150, 1e-6, 0);
    imp(3, 3, 0.1, 1e-7, 0);
    return e;
}

TEST(EkvFile, ExampleByteForByteAndAFixedPoint) {
    EXPECT_EQ(EkvText(Example()), kExample);
    const EkvRead r = ReadEkvText(kExample, "x.ekv");
    ASSERT_TRUE(r.equivalent) << r.error;
    // The file stores the array size, 3, and the reader takes one off to get the wire count.
    EXPECT_EQ(r.equivalent->N, 2);
    EXPECT_TRUE(r.equivalent->Thevenin);
    EXPECT_FALSE(r.equivalent->Passive);
    // Writing what was just read must give the same bytes, otherwise opening and saving a file
    // would change it.
    EXPECT_EQ(EkvText(*r.equivalent), kExample);
}

TEST(EkvFile, PassiveRecordsAndReadBack) {
    Equivalent e = Example();
    e.Passive = true;
    const std::string text = EkvText(e);
    const auto lines = base::SplitLines(text);
    for (size_t k = 3; k < 9; ++k)
        EXPECT_TRUE(lines[k].ends_with(" -1 0 0 0 0 0")) << lines[k];
    const EkvRead r = ReadEkvText(text, "p.ekv");
    ASSERT_TRUE(r.equivalent) << r.error;
    EXPECT_TRUE(r.equivalent->Passive);
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) {
            // The -1 does not survive as a type: the reader sets Passive and gives the elements
            // type 1 with zero values. The former generator values are therefore lost, while the
            // impedances are kept.
            EXPECT_EQ(r.equivalent->GenType(i, j), 1);
            EXPECT_EQ(r.equivalent->GenP1(i, j), 0);
        }
    EXPECT_EQ(r.equivalent->ImpR(2, 2), 150);
}

// A one-wire file whose records are given as text (generators then impedances).
std::string OneWire(const std::string& notes, const std::string& records,
                    const char* eol = "\r\n") {
    // One wire means array size 2, hence the fixed first number and three records of either kind:
    // 1 1, 1 2 and 2 2.
    return notes + "2" + eol + "1" + eol + records;
}

TEST(EkvFile, ReaderAcceptsWhatTheFormatAllows) {
    const std::string gens = "1 1 2.7 1 2 3 4 5\n1 2 1 0 0 0 0 0\n2 2 1 0 0 0 0 0\n";
    {
        SCOPED_TRACE("R -5 reads as -1, type 2.7 as 2");
        // Any negative R or L becomes -1, as both -5 and -0.5 do here, and the type loses its
        // fraction.
        const EkvRead r =
            ReadEkvText(OneWire("", gens + "1 1 -5 -0.5 -2\n1 2 -1 -1 0\n2 2 1 2 3\n"), "a");
        ASSERT_TRUE(r.equivalent) << r.error;
        EXPECT_EQ(r.equivalent->ImpR(1, 1), -1);
        EXPECT_EQ(r.equivalent->ImpL(1, 1), -1);
        EXPECT_EQ(r.equivalent->GenType(1, 1), 2);
        EXPECT_EQ(r.equivalent->GenP5(1, 1), 5);
    }
    {
        SCOPED_TRACE("records in another order land by their own indexes");
        // Both groups are shuffled, but the generator records still come before the impedance
        // records.
        const EkvRead r =
            ReadEkvText(OneWire("", "2 2 1 0 0 0 0 0\n1 2 1 0 0 0 0 0\n1 1 3 7 1e-9 5e-8 0 0\n"
                                    "2 2 0.5 1e-7 0\n1 1 42 0 0\n1 2 -1 -1 0\n"),
                        "b");
        ASSERT_TRUE(r.equivalent) << r.error;
        EXPECT_EQ(r.equivalent->GenType(1, 1), 3);
        EXPECT_EQ(r.equivalent->GenP1(1, 1), 7);
        EXPECT_EQ(r.equivalent->ImpR(1, 1), 42);
        EXPECT_EQ(r.equivalent->ImpR(2, 2), 0.5);
    }
    {
        SCOPED_TRACE("a 300-character note and LF-only lines read as CR LF ones");
        const std::string note(300, 'n');
        const std::string imps = "1 1 1 0 0\n1 2 -1 -1 0\n2 2 0 0 0\n";
        const EkvRead lf = ReadEkvText(OneWire("*" + note + "\n*\n", gens + imps, "\n"), "c");
        std::string crlf;
        // Rebuilds the same content with CR LF so that the two readings can be compared as whole
        // equivalents.
        for (const std::string& l : base::SplitLines("*" + note + "\n*\n2\n1\n" + gens + imps))
            crlf += l + "\r\n";
        const EkvRead cr = ReadEkvText(crlf, "d");
        ASSERT_TRUE(lf.equivalent && cr.equivalent);
        EXPECT_EQ(*lf.equivalent, *cr.equivalent);
        // The leading star is removed from a note, and a line with a star alone stays as an empty
        // note.
        EXPECT_EQ(lf.equivalent->Notes, (std::vector<std::string>{note, ""}));
    }
    {
        SCOPED_TRACE("the largest equivalent, 100 wires");
        Equivalent e;
        // 100 wires give array size 101, the top of the range 2 to 101 that the reader allows. The
        // text then has 101 · 102 / 2 = 5151 generator records and as many impedance records.
        e.N = 100;
        e.ResizeArrays(101);
        e.GenP1(37, 90) = 12.5;
        const EkvRead r = ReadEkvText(EkvText(e), "big");
        ASSERT_TRUE(r.equivalent) << r.error;
        EXPECT_EQ(r.equivalent->N, 100);
        EXPECT_EQ(r.equivalent->GenP1(37, 90), 12.5);
    }
}

TEST(EkvFile, BadFilesAreRefusedWithFileAndLine) {
    const std::string good = EkvText(Example());
    // Cuts the text just before its last record, so the two headers still promise one more than
    // there is.
    std::string missingRecord = good.substr(0, good.rfind("3 3 0.1"));
    std::string iAboveN = good, jBelowI = good, word = good;
    iAboveN.replace(iAboveN.find("2 2 150"), 3, "4 4");
    jBelowI.replace(jBelowI.find("2 3 -1 -1 0"), 3, "2 1");
    word.replace(word.find("150"), 3, "abc");
    struct Case {
        const char* name;
        std::string text, says;
    };
    const Case cases[] = {
        {"n 0", "0\r\n1\r\n", "line 1"},
        {"n 1", "*a\r\n1\r\n1\r\n", "line 2"},
        {"n 102", "102\r\n1\r\n", "outside 2 to 101"},
        {"n 2147483647", "2147483647\r\n1\r\n", "outside 2 to 101"},
        {"n past int", "99999999999\r\n1\r\n", "not a whole number"},
        {"a missing record", missingRecord, "ends before"},
        {"i > n", iAboveN, "line 13"},
        {"j < i", jBelowI, "line 14"},
        {"abc", word, "line 13: an impedance value is not a number: \"abc\""},
        {"empty", "", "ends before"},
    };
    for (const Case& c : cases) {
        const EkvRead r = ReadEkvText(c.text, "lib/x.ekv");
        EXPECT_FALSE(r.equivalent) << c.name;
        EXPECT_NE(r.error.find("lib/x.ekv"), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
    }
}

class EkvFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this fixture do not share
        // files.
        dir_ = fs::temp_directory_path() /
               ("ekv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(EkvFiles, ChangeTestAgainstTheStoredFile) {
    const fs::path file = dir_ / "x.ekv";
    Equivalent e = Example();
    // A missing file counts as modified, so an equivalent that was never stored is not mistaken
    // for a saved one.
    EXPECT_TRUE(IsModified(e, file)) << "no file yet";
    ASSERT_EQ(WriteEkvFile(file, e), "");
    EXPECT_FALSE(IsModified(e, file));
    e.ImpR(2, 2) = 151;
    EXPECT_TRUE(IsModified(e, file));
    e.ImpR(2, 2) = 150;
    EXPECT_FALSE(IsModified(e, file));
    // A file of another writer with other number texts counts as changed.
    std::string other = kExample;
    // 150.0 and 150 are the same number, so this shows that the comparison is made on the text and
    // not on the values.
    other.replace(other.find("150"), 3, "150.0");
    ASSERT_EQ(base::WriteFileAtomic(file, other), "");
    EXPECT_TRUE(IsModified(e, file));
    EXPECT_EQ(fs::directory_iterator(dir_)->path(), file) << "no temporary left";
}

TEST_F(EkvFiles, FailedWriteSaysWhyAndKeepsTheFile) {
    const fs::path file = dir_ / "x.ekv";
    ASSERT_EQ(WriteEkvFile(file, Example()), "");
    Equivalent e = Example();
    e.Notes = {"changed"};
    // Armed after the first write has succeeded, so that the failure hits the second one and there
    // is an older file to preserve.
    base::FailNthAtomicWrite(1);
    const std::string error = WriteEkvFile(file, e);
    EXPECT_NE(error.find("x.ekv"), std::string::npos) << error;
    // The old note must still be there, which shows that the failed write did not touch the stored
    // file.
    const EkvRead r = ReadEkvFile(file);
    ASSERT_TRUE(r.equivalent);
    EXPECT_EQ(r.equivalent->Notes, std::vector<std::string>{"Test"});
}

TEST(EquivalentResize, WireCountMovesTheEarth) {
    Equivalent e = Example();
    // This value has to stay at (2, 3) when the arrays grow, where it then belongs to wire 3
    // instead of the reference.
    e.GenP1(2, 3) = 9; // an unused element of the old reference column
    e.ResizeArrays(4); // two wires to three
    EXPECT_EQ(e.GenP1(1, 1), 100);
    EXPECT_EQ(e.GenType(1, 2), 2);
    EXPECT_EQ(e.ImpR(2, 2), 150);
    EXPECT_EQ(e.GenP1(2, 3), 9);
    // The earth impedance is the one that moves, from (3, 3) to (4, 4), because the reference is
    // the last index. Without the move, wire 3 would inherit 0.1 ohm and 1e-7 H.
    EXPECT_EQ(e.ImpR(4, 4), 0.1) << "the earth follows the reference";
    EXPECT_EQ(e.ImpL(4, 4), 1e-7);
    EXPECT_EQ(e.ImpR(3, 3), 0) << "wire 3's own branch is a new short";
    EXPECT_EQ(e.ImpL(3, 3), 0);
    EXPECT_EQ(e.GenType(3, 3), 1);
    EXPECT_EQ(e.GenP1(3, 3), 0);
    EXPECT_EQ(e.GenType(1, 4), 1);
    EXPECT_EQ(e.ImpC(3, 4), 0);
    // Shrinking does the reverse: (4, 4) goes back to (3, 3) and replaces the zeros that wire 3
    // had there.
    e.ResizeArrays(3); // and back
    EXPECT_EQ(e.ImpR(3, 3), 0.1);
    EXPECT_EQ(e.ImpL(3, 3), 1e-7);
    EXPECT_EQ(e.ImpR(2, 2), 150);
}

TEST(EkvFuzzSeeds, PassTheTargetsCheck) {
    const auto files = fuzzseeds::Files("excitation/equivalent", "ekv");
    // At least three seeds are required because an empty list, for example from a wrong folder,
    // would let the loop pass without checking anything.
    ASSERT_GE(files.size(), 3u);
    for (const auto& f : files)
        EXPECT_EQ(equivalentcheck::CheckEkv(fuzzseeds::Bytes(f)), "") << f;
    for (const auto& f : fuzzseeds::Files("excitation/equivalent", "emp"))
        EXPECT_EQ(equivalentcheck::CheckEmp(fuzzseeds::Bytes(f)), "") << f;
}

} // namespace
} // namespace excitation
