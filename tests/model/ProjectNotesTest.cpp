/*
 * Checks how the "*" lines at the head of a project file are read as notes, and that the fuzz
 * seeds pass the fuzz target's own check. The fixture gives each of its tests a fresh temporary
 * directory, and Write puts exact bytes there, so line ends and code pages reach the reader
 * unchanged. The table test gives ReadLeadingNotes explicit limits, while the preview test relies
 * on those built into ProjectNotesPreview.
 */
#include "model/ProjectNotes.h"

#include "platform/base/Files.h"
#include "tests/model/fuzz/NotesCheck.h"
#include "tests/support/ReplayFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

class ProjectNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "notes-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string; dir is
        // set only once the directory exists.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& bytes) {
        EXPECT_EQ(base::WriteFileAtomic(dir / name, bytes), "");
        return dir / name;
    }
    fs::path dir;
};

TEST_F(ProjectNotesTest, LeadingStarLinesOnly) {
    using Lines = std::vector<std::string>;
    // maxLength counts the star: with 4, "*abcdef" is cut to "*abc" and gives "abc". The rest of
    // that line is skipped, so "xy" comes next.
    const struct {
        const char* what;
        std::string bytes;
        size_t maxLength, maxLines;
        Lines notes;
    } cases[] = {
        {"CR LF", "*one\r\n*two\r\n3 2\r\n*not a note\r\n", 100, 100, {"one", "two"}},
        {"LF, no end", "*one\n*", 100, 100, {"one", ""}},
        {"none", "3 2\r\n", 100, 100, {}},
        {"empty line ends them", "*a\r\n\r\n*b\r\n", 100, 100, {"a"}},
        {"cut lines", "*abcdef\r\n*xy\r\n", 4, 100, {"abc", "xy"}},
        {"line count", "*1\n*2\n*3\n", 100, 2, {"1", "2"}},
        {"empty file", "", 100, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto notes = ReadLeadingNotes(Write("f.pro", c.bytes), c.maxLength, c.maxLines);
        ASSERT_TRUE(notes.has_value());
        EXPECT_EQ(*notes, c.notes);
    }
    // A path that can't be read as a file gives no value, unlike an empty file, which gives an
    // empty list.
    EXPECT_FALSE(ReadLeadingNotes(dir / "missing.pro", 100, 100).has_value());
    EXPECT_FALSE(ReadLeadingNotes(dir, 100, 100).has_value());
}

TEST_F(ProjectNotesTest, PreviewReadsTheProjectOfAnySelectedName) {
    // An older file's notes in the Windows code page come out as UTF-8.
    Write("p.pro", "*\xC5ska\r\n" + std::string(3000, '*') + "\r\n3 2\r\n");
    // No p.mat exists here: the preview has to find p.pro beside the selected name. For q.mat
    // there is no q.pro, so it gives no value.
    const auto notes = ProjectNotesPreview(dir / "p.mat");
    ASSERT_TRUE(notes.has_value());
    ASSERT_EQ(notes->size(), 2u);
    EXPECT_EQ((*notes)[0], "Åska");
    EXPECT_EQ((*notes)[1].size(), 2046u); // the line cut at 2047 characters, "*" dropped
    EXPECT_FALSE(ProjectNotesPreview(dir / "q.mat").has_value());
}

// The fuzz target's seeds pass its check in the ordinary build too.
TEST(ProjectNotesReplay, SeedsPassTheFuzzCheck) {
    const auto files =
        testsupport::FilesIn(fs::path(YRLA_SOURCE_DIR) / "tests/model/fuzz/seeds/notes");
    // Without this, an empty or misplaced seed folder would let the loop pass without checking
    // anything.
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        std::string bytes, error;
        ASSERT_TRUE(base::ReadFile(file, bytes, error)) << error;
        EXPECT_EQ(notescheck::Check(bytes), "") << file.filename();
    }
}

} // namespace
