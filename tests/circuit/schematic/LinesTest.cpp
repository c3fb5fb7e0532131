// The field functions other dialogs and the editor take circuit lines apart with.
#include "circuit/schematic/Lines.h"

#include <gtest/gtest.h>

namespace schematic {
namespace {

TEST(CircuitLines, Fields) {
    struct Case {
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {"  V 1 2   1 3 0", 3, "2"},    {"  V 1 2   1 3 0", 7, ""},
        {"R 1 1 2 1 100 R1", 0, "R"},   {"R 1 1 2 1 100 R1\r", 7, "R1"},
        {"R 1 1 2 1 0,5 R1", 6, "0,5"}, // no decimal-mark change on a plain field
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.line, c.n), c.field) << c.line << " / " << c.n;
}

TEST(CircuitLines, ValuesAcceptBothDecimalMarks) {
    EXPECT_EQ(ParseNumber("150,5"), 150.5);
    EXPECT_EQ(ParseNumber("150.5"), 150.5);
    EXPECT_EQ(ParseNumber("1E-6"), 1e-6);
    EXPECT_FALSE(ParseNumber("1,5.0"));
    EXPECT_FALSE(ParseNumber("R1"));
    EXPECT_EQ(GetItemValue("M L1 L2 0.8 M1", -2), "0.8");
    EXPECT_EQ(GetItemValue("R 1 1 2 1 0,5 R1", 0), "0,5");
    // The name is never a value.
    EXPECT_EQ(GetItemValue("R 1 1 2 1 0.5 R1", 1), "");
    EXPECT_EQ(GetItemValue("R 1 1 2 1 -100 R1 'f.dat'", 1), "");
}

TEST(CircuitLines, NamesAndDataFiles) {
    struct Case {
        const char* line;
        const char* name;
        const char* file;
        const char* generatorFile;
    } cases[] = {
        {"V 1 1 1 2 15 1 0 0 0 0 0 Gen_1 'C:\\data\\f.dat'", "Gen_1", "C:\\data\\f.dat",
         "C:\\data\\f.dat"},
        {"R 1 1 2 1 -100 R1 'my file.dat'", "R1", "my file.dat", ""},
        {"I 1 1 1 2 16 1 0 0 0 0 0 I1 ' x.dat '", "I1", "x.dat", "x.dat"},
        {"L 1 1 2 1 1E-6 0 L1", "L1", "", ""},
        {"X 1 1 2 1 3", "", "", ""},
        {"C 1 1 2 1 1E-11 0 'C1'", "'C1'", "", ""},    // only R, V and I carry a file
        {"V 1 1 1 2 0 1 0 0 0 0 0 V1 '", "'", "", ""}, // a lone last "'" is no file part
        {"A 2 3 A1", "A1", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GetItemName(c.line), c.name);
        EXPECT_EQ(GetItemFileName(c.line), c.file);
        EXPECT_EQ(GetGeneratorFileName(c.line), c.generatorFile);
    }
}

TEST(CircuitLines, SettingTheDataFile) {
    EXPECT_EQ(WithFileName("R 1 1 2 1 -100 R1", "a.dat"), "R 1 1 2 1 -100 R1 'a.dat'");
    EXPECT_EQ(WithFileName("R 1 1 2 1 -100 R1 'old.dat'", " b.dat "), "R 1 1 2 1 -100 R1 'b.dat'");
    EXPECT_EQ(WithFileName("L 1 1 2 1 1E-6 0 L1", "a.dat"), "L 1 1 2 1 1E-6 0 L1");
    EXPECT_EQ(WithFileName("V 1 1 1 2 15 1 0 0 0 0 0 V1 'a.dat'", "  "),
              "V 1 1 1 2 15 1 0 0 0 0 0 V1 'a.dat'");
    EXPECT_EQ(WithoutFileName("V 1 1 1 2 15 1 0 0 0 0 0 V1 'a.dat'"),
              "V 1 1 1 2 15 1 0 0 0 0 0 V1");
}

TEST(CircuitLines, Ends) {
    struct Case {
        const char* line;
        Ends ends;
    } cases[] = {
        {"R 1 2 3 4 100 R1", {1, 2, 3, 4}},
        {"A 5 6 A1", {5, 6, 5, 6}},
        {"J 7 1 -1 0 -1 Zone_1", {7, 1, 7, 1}},
        {"M L1 L2 0.8 M1", {}},
        {"R 1 2 3.5 4 100 R1", {}},
        {"R 1 2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetItemEnds(c.line), c.ends) << c.line;
    EXPECT_EQ(WithEnds("R 1 2 2 2 100 R1 'a b.dat'", {3, 1, 3, 2}), "R 3 1 3 2 100 R1 'a b.dat'");
    EXPECT_EQ(WithEnds("A 1 2 A1", {4, 5, 4, 5}), "A 4 5 A1");
}

TEST(CircuitLines, MutualNames) {
    using Names = std::pair<std::string, std::string>;
    EXPECT_EQ(GetMutualInductorNames("M L1 L2 0.8 M1"), Names("L1", "L2"));
    // A field that is the last of the line is not an inductor name.
    EXPECT_EQ(GetMutualInductorNames("M L1"), Names("", ""));
}

// "," turns into "." only in numbers: a "," in a name or a path stays, so a
// saved path still names the same file.
TEST(CircuitLines, FileFormChangesOnlyNumbers) {
    struct Case {
        const char* line;
        const char* file;
    } cases[] = {
        {"R 1 1 2 1 0,5 R1", "R 1 1 2 1 0.5 R1"},
        {"R 1 1 2 1 -0,5 R,1 'C:\\a,b\\f,1.dat'", "R 1 1 2 1 -0.5 R,1 'C:\\a,b\\f,1.dat'"},
        {"M L,1 L,2 0,8 M,1", "M L,1 L,2 0.8 M,1"},
        {"X 1 1 2 1 0", "X 1 1 2 1 0"},
        {"  L 1 1 2 1 1,5E-6 0,1 L1  ", "L 1 1 2 1 1.5E-6 0.1 L1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileForm(c.line), c.file) << c.line;
    EXPECT_EQ(NameRule(" my gen,1 "), "my_gen_1");
}

} // namespace
} // namespace schematic
