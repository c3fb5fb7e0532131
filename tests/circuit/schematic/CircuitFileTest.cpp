// The ".ckt" file: what is written, what reads back, what is refused whole.
#include "circuit/schematic/CircuitFile.h"

#include "platform/base/Files.h"
#include "tests/core/kinds/RefusedGeneratorRows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>

namespace schematic {
namespace {

// Reads a whole file back so that two saves can be compared byte for byte. A failed read is only
// recorded with EXPECT_TRUE, so the calling test goes on with whatever text was read.
std::string Bytes(const std::filesystem::path& p) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
    return text;
}

// Note lines come first, each with a leading "*". Numbers are written with "." even where the line
// holds ",", so 0,5 is saved as 0.5.
TEST(CircuitFile, Format) {
    EXPECT_EQ(FormatCircuit({}), "");
    // A note ends in CRLF even when nothing follows it, and an empty note is still written as a
    // bare "*". Component lines are only separated by CRLF, so the last one has no line end.
    EXPECT_EQ(FormatCircuit({{"first", ""}, {}}), "*first\r\n*\r\n");
    EXPECT_EQ(FormatCircuit({{"n"}, {"R 1 1 2 1 0,5 R1", "X 2 1 2 2 0"}}),
              "*n\r\nR 1 1 2 1 0.5 R1\r\nX 2 1 2 2 0");
}

// Either line end is accepted, with or without one after the last line, and blanks around a line
// are dropped. Blank lines may only trail. A text that breaks a rule gives nullopt, not the lines
// read up to that point.
TEST(CircuitFile, Parse) {
    const std::vector<std::string> two{"R 1 1 2 1 100 R1", "X 2 1 2 2 0"};
    struct Case {
        const char* text;
        std::optional<CircuitText> circuit;
    } cases[] = {
        {"", CircuitText{}},
        {"*a\n*b", CircuitText{{"a", "b"}, {}}},
        {"*a\r\n*b\r\n", CircuitText{{"a", "b"}, {}}},
        {"R 1 1 2 1 100 R1\nX 2 1 2 2 0", CircuitText{{}, two}},
        {"R 1 1 2 1 100 R1\r\nX 2 1 2 2 0\r\n", CircuitText{{}, two}},
        {"  R 1 1 2 1 100 R1\t\nX 2 1 2 2 0\n\n \n", CircuitText{{}, two}},
        {"R 1 1 2 1 100 R1\n\nX 2 1 2 2 0", std::nullopt}, // a blank line inside
        {"R 1 1 2 1 100 R1\nx 2 1 2 2 0", std::nullopt},   // lower case
        {"R 1 1 2 1 100 R1\n*late note", std::nullopt},    // notes only lead
        {"R 1 1 2 1 100 R1\nQ 1 1 2 1", std::nullopt},     // no such letter
        {"*n\nR 1 1 2 1 100 R1\ngarbage", std::nullopt},   // a bad last line is no end
    };
    // Only the circuit is compared here; the wording of the refusals is checked in the next test.
    for (const Case& c : cases)
        EXPECT_EQ(ParseCircuit(c.text).circuit, c.circuit) << c.text;
}

// A file cut or garbled anywhere is refused whole, with its line and what is
// wrong with it: a save of what was read would make the loss permanent.
TEST(CircuitFile, DamagedLinesAreRefusedWithTheirLine) {
    const std::string head = "*a filter\r\nR 1 1 2 1 100 R1\r\n";
    // Fields are counted from 1 with the letter as the first, so "1E-" in "C 2 1 3 1 1E- 0 C2" is
    // field 6. The case with a zero byte gives its length, 18, because a std::string built from
    // the bare literal would end at that byte and the fault would be lost.
    const struct {
        std::string text, message;
    } cases[] = {
        {head + "L 2 1 3 1 1E-6 0", "f.ckt, line 3: a \"L\" line has 8 fields, this one 7 (is it cut short?)"},
        {head + "V 1 0 1 1 15 1 0 0 0 0 0 V1 'pul", "f.ckt, line 3: the data-file part has no closing \"'\""},
        {head + "C 2 1 3 1 1E- 0 C2", "f.ckt, line 3: field 6 \"1E-\" is not a number"},
        {head + "C 2 1 3", "f.ckt, line 3: a \"C\" line has 8 fields, this one 4 (is it cut short?)"},
        {head + "R 1 1 2.5 1 100 R2", "f.ckt, line 3: field 4 \"2.5\" is not a whole grid coordinate"},
        {head + "M L1 L2 k M1", "f.ckt, line 3: field 4 \"k\" is not a number"},
        {head + "X 1 1 2 1 1 1", "f.ckt, line 3: a \"X\" line has 6 fields, this one 7"},
        {head + "r 2 1 3 1 100 R2", "f.ckt, line 3: \"r\" is not a component letter"},
        {head + "B3 1 1 B1", "f.ckt, line 3: \"B3\" is not a component letter"},
        {head + "B 1111111113 1 B1",
         "f.ckt, line 3: field 2 \"1111111113\" is not a grid coordinate from 0 to 100000"},
        {head + "A 1 -1 A1", "f.ckt, line 3: field 3 \"-1\" is not a grid coordinate from 0 to 100000"},
        {head + "\r\nL 2 1 3 1 1E-6 0 L1", "f.ckt, line 4: a line after the blank line that ends the circuit"},
        {head + "*late", "f.ckt, line 3: a note line after the first component line"},
        {head + std::string("R 1 1 2 1 100 \0 R1", 18),
         "f.ckt, line 3: the line holds a control character (code 0)"},
        {head + "R 1 1 2 1 100\x01 R1", "f.ckt, line 3: the line holds a control character (code 1)"},
    };
    // The name passed to ParseCircuit only opens the message; no file is read. The text is
    // compared in full, so a change of wording in the parser has to be made here too.
    for (const auto& c : cases) {
        const CircuitRead r = ParseCircuit(c.text, "f.ckt");
        EXPECT_FALSE(r.circuit) << c.text;
        EXPECT_EQ(r.error, c.message) << c.text;
    }
    // Every letter's whole line, as the editor writes it, is sound.
    for (const char* line :
         {"R 1 1 2 1 100 R1 'z.dat'", "L 1 1 2 1 1E-6 0 L1", "C 1 1 2 1 1E-9 -2,5 C1",
          "M L1 L2 0.8 M1", "V 1 0 1 1 0 1 1E-9 1E-8 1E-9 0 0 V1", "I 1 0 1 1 13 1 0 0 0 0 0 I1",
          "Y 1 0 1 1 2 0 2 1 1 1 Y1", "D 1 1 2 1 0.7 0 0.1 1E6 0 0 0 D1",
          "S 1 1 2 1 0 0 0 1 0 0 S1", "X 1 1 2 1 3", "A 1 1 A1", "B 2 1 B1",
          "J 1 1 -1 0 -1 U0"})
        EXPECT_EQ(LineFault(line), "") << line;
}

// A generator row whose times its panel refuses is refused with the file,
// its line and the generator; a circuit handed over keeps it, to be mended.
TEST(CircuitFile, GeneratorTimesThePanelRefusesAreRefusedWithTheirLine) {
    for (const kinds::test::RefusedRow& row : kinds::test::kRefusedRows) {
        for (const char* letter : {"V", "I"}) {
            const std::string text = std::string("*a filter\nR 1 1 2 1 100 R1\n") + letter +
                                     " 1 0 1 1 " + row.fields + " G1\nA 1 1 A1";
            const CircuitRead r = ParseCircuit(text, "f.ckt");
            EXPECT_FALSE(r.circuit) << text;
            EXPECT_EQ(r.error, std::string("f.ckt, line 3: G1: ") + row.message) << text;
            // With GeneratorTimes::Kept the same text must read, which shows that the times are
            // its only fault.
            EXPECT_TRUE(ParseCircuit(text, "f.ckt", GeneratorTimes::Kept).circuit) << text;
        }
    }
    // A zero amplitude never acts, whatever its times; a delay takes any value.
    for (const char* line :
         {"V 1 0 1 1 0 0 -1E-9 1E-8 1E-9 0 0 V1", "V 1 0 1 1 0 1 1E-9 1E-8 1E-9 -1E-3 0 V1"})
        EXPECT_TRUE(ParseCircuit(line).circuit) << line;
}

// The line is 414 characters long, 14 before the name and 400 in it. A reader that cut lines at a
// fixed shorter length would lose part of the name.
TEST(CircuitFile, LongLinesReadWhole) {
    const std::string line = "R 1 1 2 1 100 " + std::string(400, 'n');
    const std::optional<CircuitText> c = ParseCircuit(line).circuit;
    // An empty optional must end the test here, because the next line dereferences it.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->lines, std::vector<std::string>{line});
}

TEST(CircuitFile, SavedReadsBackByteIdenticalUnderACommaLocale) {
    // The Swedish locale writes "," as its decimal mark; the file must not.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string the returned
    // pointer refers to.
    const std::string restore = old ? old : "C";
    // If the locale is not installed, setlocale returns null and leaves the current one in force.
    // The round trip still runs, and the test reports itself as skipped at the end.
    const bool comma = std::setlocale(LC_ALL, "sv_SE.utf8") != nullptr;
    TempDir dir;
    const CircuitText c{{"A filter", " with two notes"},
                        {"R 1 1 2 1 0,5 R1", "L 2 1 3 1 1E-6 0 L1", "C 3 1 3 2 1E-11 0 C1",
                         "V 1 0 1 1 15 1,5 0 0 0 0 0 V1 'data,1.dat'", "X 3 2 4 2 0"}};
    // An empty string means the save succeeded; any other result is the reason it failed.
    ASSERT_EQ(SaveCircuit(dir / "a.ckt", c), "");
    const LoadResult back = LoadCircuit(dir / "a.ckt");
    ASSERT_EQ(back.failure, LoadFailure::None);
    // The second note starts with a blank, so this also checks that notes are not trimmed as
    // component lines are.
    EXPECT_EQ(back.circuit.notes, c.notes);
    EXPECT_EQ(back.circuit.lines[0], "R 1 1 2 1 0.5 R1");
    // The amplitude 1,5 becomes 1.5 while the "," in the file name stays; changing it there would
    // point the generator at another file.
    EXPECT_EQ(back.circuit.lines[3], "V 1 0 1 1 15 1.5 0 0 0 0 0 V1 'data,1.dat'");
    // Saving what was loaded must change nothing more: the numbers already have their "." and the
    // notes and line ends come out the same, so both files hold equal bytes.
    ASSERT_EQ(SaveCircuit(dir / "b.ckt", back.circuit), "");
    EXPECT_EQ(Bytes(dir / "a.ckt"), Bytes(dir / "b.ckt"));
    EXPECT_FALSE(IsModified(back.circuit, dir / "a.ckt"));
    // The locale belongs to the whole process, so tests that run later would otherwise get the
    // Swedish one.
    std::setlocale(LC_ALL, restore.c_str());
    if (!comma)
        GTEST_SKIP() << "no Swedish locale to check the decimal mark under";
}

// A file that is not there and a file that does not parse are told apart by the failure and by the
// message number, 30 or 35.
TEST(CircuitFile, LoadFailuresLeaveNothing) {
    TempDir dir;
    EXPECT_EQ(LoadCircuit(dir / "none.ckt").failure, LoadFailure::Missing);
    EXPECT_EQ(LoadCircuit(dir / "none.ckt").Message(), 30);
    // The text is written directly, since it has to hold a blank line between two components,
    // which the parser refuses.
    ASSERT_EQ(base::WriteFileAtomic(dir / "bad.ckt", "*n\nR 1 1 2 1 100 R1\n\nL 1 1 2 1 1 0 L1"),
              "");
    const LoadResult r = LoadCircuit(dir / "bad.ckt");
    EXPECT_EQ(r.failure, LoadFailure::Unreadable);
    EXPECT_EQ(r.Message(), 35);
    EXPECT_EQ(r.error, (dir / "bad.ckt").string() +
                           ", line 4: a line after the blank line that ends the circuit");
    // The lines before the bad one are not kept.
    EXPECT_EQ(r.circuit, CircuitText{});
}

TEST(CircuitFile, FailedSaveSaysWhyAndKeepsTheFile) {
    TempDir dir;
    ASSERT_EQ(SaveCircuit(dir / "a.ckt", {{}, {"R 1 1 2 1 100 R1"}}), "");
    // Makes the next atomic write fail, which is the one inside the following save. Passing 0
    // afterwards turns the failure off again, so that later writes work.
    base::FailNthAtomicWrite(1);
    EXPECT_NE(SaveCircuit(dir / "a.ckt", {{}, {"R 1 1 2 1 200 R1"}}), "");
    base::FailNthAtomicWrite(0);
    // The file still holds the 100 ohm line, so a failed save neither empties nor half-writes what
    // was there before.
    EXPECT_EQ(Bytes(dir / "a.ckt"), "R 1 1 2 1 100 R1");
    // A missing folder is not created; the save fails with a reason.
    EXPECT_NE(SaveCircuit(dir / "no folder" / "a.ckt", {}), "");
}

TEST(CircuitFile, IsModified) {
    TempDir dir;
    const CircuitText c{{"n"}, {"R 1 1 2 1 100 R1"}};
    // With no file to compare against, the circuit counts as modified.
    EXPECT_TRUE(IsModified(c, dir / "a.ckt"));
    ASSERT_EQ(SaveCircuit(dir / "a.ckt", c), "");
    EXPECT_FALSE(IsModified(c, dir / "a.ckt"));
    // A file written elsewhere with LF line ends holds the same lines.
    ASSERT_EQ(base::WriteFileAtomic(dir / "b.ckt", "*n\nR 1 1 2 1 100 R1"), "");
    EXPECT_FALSE(IsModified(c, dir / "b.ckt"));
    // One changed value is enough, and so is a missing note, as the next check shows.
    EXPECT_TRUE(IsModified({{"n"}, {"R 1 1 2 1 101 R1"}}, dir / "a.ckt"));
    EXPECT_TRUE(IsModified({{}, {"R 1 1 2 1 100 R1"}}, dir / "a.ckt"));
}

} // namespace
} // namespace schematic
