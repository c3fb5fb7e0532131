/*
 * Checks the readers for plot text files: notes at the top of a file, the import preview and the
 * column files of the solver. For the preview, the proposed skip and column counts are what
 * ReadPreviewGrid takes as its last two arguments. Nearly all cases hand over the text itself, so
 * the rules for lines and columns are tested without files on disk. The two reads by path name
 * files that do not exist and check the empty answer.
 */
#include "results/common/PlotTextFiles.h"



#include <gtest/gtest.h>


namespace {

using Lines = std::vector<std::string>;

TEST(NoteLines, TopLinesWithAStarWithoutIt) {
    // Only the unbroken run of star lines at the very top counts, so *late after 4 5 is left out.
    // Just the star and the line end go: "* three" keeps its leading space.
    const struct {
        const char* text;
        Lines notes;
    } cases[] = {
        {"*one\n*two\n* three\n4 5\n*late\n", {"one", "two", " three"}},
        {"*\n*x", {"", "x"}},
        {"*a\r\n*b\r\n", {"a", "b"}},
        {"1 2\n*not a note\n", {}},
        {"", {}},
        {"\n*after an empty line\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(results::NoteLines(c.text), c.notes);
    }
}

TEST(NoteLines, LongLinesStayWholeAndMissingFilesGiveNothing) {
    const std::string longNote(10'000, 'n');
    EXPECT_EQ(results::NoteLines("*" + longNote + "\n1 2\n"), Lines{longNote});
    EXPECT_FALSE(results::ReadNoteLines("/nonexistent/notes.dat"));
}

TEST(ImportPreview, Proposals) {
    // A later, longer line can raise the column count: "1 2\n3 4 5" gives 3, not the 2 of its
    // first line.
    const struct {
        const char* text;
        int skip, columns;
    } cases[] = {
        {"Time Voltage\n1 2\n3 4\n", 1, 2},
        {"1 2\n3 4\n", 0, 2},
        {"head\nmore head\n1 2 3 4\n", 2, 4},
        {"", 0, 0},
        {"1\t2\t3\n", 0, 3},
        {"x y\n1 2\n3 4 abc 5\n", 1, 2}, // counting stops at a word that is no number
        {"1 2\n3 4 5", 0, 3},       // a last line without a line end counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(results::ProposeSkipLines(c.text), c.skip);
        EXPECT_EQ(results::ProposeColumns(c.text), c.columns);
    }
    // An empty line passes as data, and neither a comma nor an exponent turns a line into text.
    EXPECT_TRUE(results::IsDataLine(""));
    EXPECT_TRUE(results::IsDataLine("-1.5E+3, 2e-1"));
    EXPECT_FALSE(results::IsDataLine("1 2 x"));
}

TEST(ImportPreview, GridReadsAcrossLineEndsAndDropsTheRest) {
    const auto grid = results::ReadPreviewGrid("head\n1 2 9\n3\n4\n5 6\n", 1, 2);
    ASSERT_EQ(grid.columns, 2);
    // Row 1 ends on its own line (9 dropped); row 2 takes 3 and 4 from two lines.
    ASSERT_EQ(grid.rows.size(), 4u);
    EXPECT_EQ(grid.rows[0], (Lines{"1", "2"}));
    EXPECT_EQ(grid.rows[1], (Lines{"3", "4"}));
    EXPECT_EQ(grid.rows[2], (Lines{"5", "6"}));
    // The grid has a row for each of the four lines after the skipped one. Joining 3 and 4 uses up
    // one line more than a row, so the last row stays blank.
    EXPECT_EQ(grid.rows[3], (Lines{"", ""}));
    EXPECT_EQ(results::ReadPreviewGrid("0.1234567890123456 1e300\n", 0, 2).rows[0],
              (Lines{"0.123456789012346", "1e+300"}));
}

TEST(ImportPreview, GridStopsAtTextAndKeepsToTheFile) {
    const auto grid = results::ReadPreviewGrid("1 2\n3 x\n5 6\n", 0, 2);
    EXPECT_EQ(grid.rows[0], (Lines{"1", "2"}));
    // The x ends the reading for good: its own cell stays empty, and so does the next row,
    // although 5 6 are numbers.
    EXPECT_EQ(grid.rows[1], (Lines{"3", ""}));
    EXPECT_EQ(grid.rows[2], (Lines{"", ""}));
    // A column count far beyond the file's words sizes nothing huge.
    const auto wide = results::ReadPreviewGrid("1 2\n", 0, 2'000'000'000);
    EXPECT_EQ(wide.columns, 2);
    EXPECT_TRUE(results::ReadPreviewGrid("", 0, 3).rows.empty());
}

TEST(SolverColumnFiles, CountsColumnsAndHeaderLines) {
    const struct {
        const char* text;
        bool csv;
        int columns, header;
    } cases[] = {
        {"time,ch1,ch2\n0,1,2\n1,3,4\n", true, 3, 1},
        {"time,ch1,ch2\n0,1,2\n1,3,4", true, 3, 1},
        {"a\nb\n", true, 0, 2},
        {"h\n1\n", true, 0, 1},
        {"1 2\n3 4\n", false, 2, 0},
        {"x y\n1 2\n3 4\n", false, 2, 1},
        {"1 2\n3 4 5\n", false, 0, 0},
    };
    // Zero columns is the answer for plain text whose rows differ in length, as 1 2 and 3 4 5, and
    // for CSV lines with a single field. Header lines can still be counted then, as for h.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto check = results::CheckColumnTextCounted(c.text, c.csv);
        EXPECT_EQ(check.columns, c.columns);
        EXPECT_EQ(check.headerLines, c.header);
    }
    EXPECT_TRUE(results::IsCsvName("scope.CsV"));
    EXPECT_FALSE(results::IsCsvName("scope.csv.dat"));
    EXPECT_EQ(results::CheckColumnFileCounted("/nonexistent.csv").columns, 0);
}

TEST(SolverColumnFiles, CsvCurveTakesXFromFieldOne) {
    const char* text = "time,ch1,ch2\r\n0,1,2\r\n1,3,4\r\n2,5\r\n3,x,7\r\n";
    std::vector<double> xs, ys;
    results::ReadCsvCurve(text, 3, 1, xs, ys);
    // Field 3 is missing in the row 2,5, so that row drops out. The x in field 2 of the last row
    // does no harm, since that field is not asked for.
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(ys, (std::vector<double>{2, 4, 7}));
    xs.clear(), ys.clear();
    results::ReadCsvCurve(text, 2, 1, xs, ys);
    // With field 2 it is the other way round: 2,5 stays and 3,x,7 drops out.
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(ys, (std::vector<double>{1, 3, 5}));
    // Without skipping, the header line adds nothing either.
    xs.clear(), ys.clear();
    results::ReadCsvCurve(text, 2, 0, xs, ys);
    EXPECT_EQ(xs.size(), 3u);
}

} // namespace
