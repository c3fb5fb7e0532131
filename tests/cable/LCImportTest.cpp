// Matrices read from other programs' files: row breaking, the triangle
// completion and the refusals of files that do not fit.
#include "cable/LCImport.h"
#include "tests/cable/fuzz/LCImportCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cable::MatrixRows;

TEST(EntryMatrix, RowsFollowTheRowNumbers) {
    const MatrixRows expected{{1e-7, 2e-8}, {2e-8, 1.5e-7}};
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"one entry a line", "1 1 1e-7\n1 2 2e-8\n2 1 2e-8\n2 2 1.5e-7\n"},
        {"any layout, no final line break", "1 1 1e-7 1 2\t2e-8\r\n2 1 2e-8\n\n 2 2 1.5e-7"},
        // The column is not used: values go in file order.
        {"columns ignored", "1 7 1e-7\n1 9 2e-8\n2 0 2e-8\n2 0 1.5e-7\n"},
    };
    for (const Case& c : cases) {
        const cable::ImportedMatrix m = cable::ReadEntryMatrix(c.text);
        EXPECT_EQ(m.error, "") << c.what;
        EXPECT_EQ(m.rows, expected) << c.what;
    }
}

TEST(EntryMatrix, FilesThatDoNotFitAreRefused) {
    const char* cases[] = {
        "",                                     // no entries
        "1 1 1e-7\n1 2",                        // ends inside an entry
        "1 1 1e-7\n1 2 x\n2 1 0\n2 2 1\n",      // a value that is no number
        "1 1.5 1e-7\n",                         // a column that is no whole number
        "1 1 1e-7\n1 2 2e-8\n1 3 0\n2 1 2e-8\n", // rows of three and one
    };
    for (const char* text : cases) {
        const cable::ImportedMatrix m = cable::ReadEntryMatrix(text);
        EXPECT_NE(m.error, "") << text;
        EXPECT_TRUE(m.rows.empty()) << text;
    }
}

// A PUL.DAT line: indices, value, then a text whose tenth character marks
// the matrix it belongs to.
std::string Pul(int i, int j, const char* value, char marker) {
    return std::to_string(i) + " " + std::to_string(j) + " " + value + "         " + marker +
           "(" + std::to_string(i) + "," + std::to_string(j) + ")\n";
}

TEST(PulDat, UpperTrianglesBecomeSymmetricMatrices) {
    std::string text;
    const char* L[] = {"4e-7", "1e-7", "5e-8", "4.5e-7", "1.1e-7", "5e-7"};
    const char* C[] = {"3e-11", "-1e-11", "-2e-12", "3.5e-11", "-1.2e-11", "4e-11"};
    int k = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j, ++k)
            text += Pul(i, j, L[k], 'L');
    k = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j, ++k)
            text += Pul(i, j, C[k], 'C');
    const cable::ImportedPair p = cable::ReadPulDat(text);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.L, (MatrixRows{{4e-7, 1e-7, 5e-8}, {1e-7, 4.5e-7, 1.1e-7}, {5e-8, 1.1e-7, 5e-7}}));
    EXPECT_EQ(p.C, (MatrixRows{{3e-11, -1e-11, -2e-12},
                               {-1e-11, 3.5e-11, -1.2e-11},
                               {-2e-12, -1.2e-11, 4e-11}}));
}

// One conductor: both lines have row 1; only the marker ends the first run.
TEST(PulDat, TheMarkerSeparatesTheMatricesOfOneConductor) {
    const cable::ImportedPair p = cable::ReadPulDat(Pul(1, 1, "2.5e-7", 'L') + Pul(1, 1, "1e-10", 'C'));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.L, (MatrixRows{{2.5e-7}}));
    EXPECT_EQ(p.C, (MatrixRows{{1e-10}}));
}

TEST(PulDat, FilesThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no numbers", "L matrix\n"},
        // The first run claims 10^9 conductors: refused before any matrix is sized.
        {"huge N", Pul(1, 1, "1", 'L') + Pul(1, 1000000000, "1", 'L')},
        {"too short", Pul(1, 1, "1", 'L') + Pul(1, 2, "1", 'L') + Pul(2, 2, "1", 'L')},
        {"index beyond N",
         Pul(1, 1, "1", 'L') + Pul(1, 2, "1", 'L') + Pul(3, 2, "1", 'L') + Pul(1, 1, "1", 'C') +
             Pul(1, 2, "1", 'C') + Pul(2, 2, "1", 'C')},
        {"index 0",
         Pul(1, 1, "1", 'L') + Pul(1, 2, "1", 'L') + Pul(2, 2, "1", 'L') + Pul(1, 1, "1", 'C') +
             Pul(0, 2, "1", 'C') + Pul(2, 2, "1", 'C')},
        {"an entry twice, one missing",
         Pul(1, 1, "1", 'L') + Pul(1, 2, "1", 'L') + Pul(1, 2, "1", 'L') + Pul(1, 1, "1", 'C') +
             Pul(1, 2, "1", 'C') + Pul(2, 2, "1", 'C')},
    };
    for (const Case& c : cases) {
        const cable::ImportedPair p = cable::ReadPulDat(c.text);
        EXPECT_NE(p.error, "") << c.what;
        EXPECT_TRUE(p.L.empty() && p.C.empty()) << c.what;
    }
}

// Lines far beyond any fixed buffer: a 30-conductor matrix on one line, and
// PUL.DAT lines whose trailing text runs to hundreds of characters.
TEST(LCImportLines, NoLineLengthLimit) {
    std::string one;
    for (int i = 1; i <= 30; ++i)
        for (int j = 1; j <= 30; ++j)
            one += std::to_string(i) + " " + std::to_string(j) + " " +
                   (i == j ? "2.5e-7 " : "1e-8 ");
    ASSERT_GT(one.size(), 4096u);
    const cable::ImportedMatrix m = cable::ReadEntryMatrix(one);
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.rows.size(), 30u);
    EXPECT_DOUBLE_EQ(m.rows[29][29], 2.5e-7);
    EXPECT_DOUBLE_EQ(m.rows[2][4], 1e-8);

    const std::string tail(500, 'x');
    std::string pul;
    for (char marker : {'L', 'C'})
        for (int i = 1; i <= 2; ++i)
            for (int j = i; j <= 2; ++j) {
                pul += Pul(i, j, marker == 'L' ? "3e-7" : "4e-11", marker);
                pul.insert(pul.size() - 1, tail);
            }
    const cable::ImportedPair p = cable::ReadPulDat(pul);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.L, (MatrixRows{{3e-7, 3e-7}, {3e-7, 3e-7}}));
    EXPECT_EQ(p.C, (MatrixRows{{4e-11, 4e-11}, {4e-11, 4e-11}}));
}

TEST(BareParText, CapacitanceFirstThenInductance) {
    EXPECT_EQ(cable::MatrixRowText({1e-7, -2.5e-8}, false), "1E-7  -2.5E-8");
    EXPECT_EQ(cable::MatrixRowText({0.25, 3}, true), "  0.25  3");
    EXPECT_EQ(cable::BareParText({"c1", "c2"}, {"l1", "l2"}), "c1\nc2\nl1\nl2\n");
}

} // namespace

namespace {

TEST(LCImportFuzzSeeds, EverySeedPasses) {
    struct Target {
        const char* name;
        std::string (*check)(std::string_view);
    };
    for (const Target t : {Target{"entry_matrix", lcimportcheck::CheckEntries},
                           Target{"pul_dat", lcimportcheck::CheckPulDat}}) {
        const std::vector<std::filesystem::path> files = fuzzseeds::Files("cable", t.name);
        EXPECT_GE(files.size(), 2u) << t.name;
        for (const std::filesystem::path& file : files)
            EXPECT_EQ(t.check(fuzzseeds::Bytes(file)), "") << file.filename();
    }
}

} // namespace
