// The zone shield lines: writing, reading, what a change needs saving, and the
// fuzz target's seeds replayed.
#include "shield/skafile/SkaFile.h"

#include "platform/base/Files.h"
#include "tests/shield/skafile/fuzz/SkaCheck.h"
#include "tests/support/LastLineCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using shield::AttenuationPoint;
using shield::ShieldType;
using shield::SkaOutcome;
using Lines = std::vector<std::string>;

shield::SkaRead Parse(const Lines& lines) {
    return shield::ParseSkaLines(lines);
}

// The cases are spelled exactly as the writer spells them, so reading and writing must return the
// same lines: 5.76e7 comes back as "5.76e+07", and type 2 ends its last line with a 0 after the
// thickness. A change to the number format or to the order of the lines shows up here.
TEST(SkaFile, EachTypeWrittenReadAndWrittenAgainIsIdentical) {
    const Lines cases[] = {
        {"*Zone A", "1 3.75", "5.76e+07 1", "0.1 0.004"},
        {"2 3.75", "5.76e+07 1", "0.001 0"},
        {"*", "3 1", "1000 10", "100000 50", "1e+07 50", "1e+09 30"},
        {"3 0", "500 0", "2.5e+06 62.5"},
    };
    for (const Lines& lines : cases) {
        const shield::SkaRead r = Parse(lines);
        ASSERT_EQ(r.outcome, SkaOutcome::Ok) << lines[0];
        EXPECT_EQ(shield::SkaLines(r.shield), lines);
    }
    // Reading and writing with the same mistake would still give identical lines, so the fields
    // are also checked by value: "0.1 0.004" must put 0.004 in the wire diameter, and the flag 0
    // after type 3 must mean a linear axis.
    const shield::ShieldDescription mesh = Parse(cases[0]).shield;
    EXPECT_EQ(mesh.type, ShieldType::Mesh);
    EXPECT_DOUBLE_EQ(mesh.R, 3.75);
    EXPECT_DOUBLE_EQ(mesh.sigma, 5.76e7);
    EXPECT_DOUBLE_EQ(mesh.wireDiameter, 0.004);
    EXPECT_DOUBLE_EQ(Parse(cases[1]).shield.thickness, 0.001);
    EXPECT_FALSE(Parse(cases[3]).shield.logAxis);
}

TEST(SkaFile, NotesAndLineEnds) {
    shield::ShieldDescription s;
    s.R = 1;
    // The writer puts one star before every note and the reader takes just one off. A note that
    // itself begins with a star therefore becomes "**starred" and survives, an empty note becomes
    // a lone "*", and the 300 characters show that a long note is not cut.
    s.notes = {"*starred", "", std::string(300, 'x')};
    const Lines lines = shield::SkaLines(s);
    EXPECT_EQ(lines[0], "**starred");
    EXPECT_EQ(lines[1], "*");
    EXPECT_EQ(Parse(lines).shield.notes, s.notes);
    // CR LF reads as LF.
    std::string crlf;
    for (const std::string& l : lines)
        crlf += l + "\r\n";
    EXPECT_EQ(Parse(base::SplitLines(crlf)).shield.notes, s.notes);
    EXPECT_EQ(base::SplitLines(shield::SkaText(lines)), lines);
    // A decimal comma reads as a point.
    EXPECT_DOUBLE_EQ(Parse({"2 3,75", "5,76e7 1", "0,001 0"}).shield.R, 3.75);
}

// Points are read pair by pair until something is not a number. "x 5" ends the list, and the two
// points before it stand while "6 7" is dropped, but a lone "5" is half a pair and fails the whole
// read. Fewer than two points is an outcome of its own, which hands back the default points
// instead of the one that was read.
TEST(SkaFile, FrequencyPointEdgeCases) {
    const struct {
        const char* what;
        Lines lines;
        SkaOutcome outcome;
        std::vector<AttenuationPoint> points;
    } cases[] = {
        {"trailing empty line", {"3 1", "1 2", "3 4", ""}, SkaOutcome::Ok, {{1, 2}, {3, 4}}},
        {"repeated pair read once", {"3 1", "1 2", "1 2", "3 4"}, SkaOutcome::Ok, {{1, 2}, {3, 4}}},
        {"rest of the flag line skipped",
         {"3 1 7 8", "1 2", "3 4"},
         SkaOutcome::Ok,
         {{1, 2}, {3, 4}}},
        {"reading stops at junk",
         {"3 1", "1 2", "3 4", "x 5", "6 7"},
         SkaOutcome::Ok,
         {{1, 2}, {3, 4}}},
        {"one point", {"3 1", "1 2"}, SkaOutcome::TooFewPoints, shield::DefaultAttenuationPoints()},
        // Cut inside its last point: a frequency without its attenuation.
        {"last point cut to its frequency", {"3 1", "1 2", "3 4", "5"}, SkaOutcome::Failed, {}},
        {"no flag", {"3"}, SkaOutcome::Failed, {}},
    };
    for (const auto& c : cases) {
        const shield::SkaRead r = Parse(c.lines);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        // After a failure the points mean nothing, so the empty lists in the table are not
        // compared.
        if (c.outcome != SkaOutcome::Failed) {
            EXPECT_EQ(r.shield.points, c.points) << c.what;
        }
    }
}

// In turn: no lines at all, notes without a description, a missing last number, a word for a
// number, a type that is not whole, a type beyond 3, and a value that is not finite.
TEST(SkaFile, IllFormedDescriptionsFail) {
    const Lines cases[] = {
        {},
        {"*only notes"},
        {"1 3.75", "5.76e+07 1", "0.1"},
        {"2 3.75", "5.76e+07 one", "0.001 0"},
        {"1.5 3.75", "5.76e+07 1", "0.1 0.004"},
        {"4 3.75", "5.76e+07 1", "0.1 0.004"},
        {"1 3.75", "inf 1", "0.1 0.004"},
    };
    for (const Lines& lines : cases)
        EXPECT_EQ(Parse(lines).outcome, SkaOutcome::Failed) << ::testing::PrintToString(lines);
}

// Each type's file without its last line end, as hand-made files end: whole,
// it reads as the ended file does; a number short or a field that is no
// number, it fails at its last line.
TEST(SkaFile, LastLineWithoutItsLineEnd) {
    const std::string wholes[] = {
        "*Zone A\n1 3.75\n5.76e+07 1\n0.1 0.004\n",
        "2 3.75\n5.76e+07 1\n0.001 0\n",
        "3 1\n1000 10\n100000 50\n1e+09 30\n",
    };
    for (const std::string& whole : wholes) {
        const shield::SkaRead ended = shield::ParseSkaText(whole);
        ASSERT_EQ(ended.outcome, SkaOutcome::Ok) << whole;
        for (const lastline::Case& c : lastline::Cases(whole)) {
            const shield::SkaRead r = shield::ParseSkaText(c.text);
            // A cut last line must not pass as a shorter valid number, so each variant either
            // reads to the same description as the ended file, compared through its written lines,
            // or fails with the last line named.
            if (c.expect == lastline::Expect::Reads) {
                EXPECT_EQ(r.outcome, SkaOutcome::Ok) << c.kind << ": " << c.text;
                EXPECT_EQ(shield::SkaLines(r.shield), shield::SkaLines(ended.shield)) << c.text;
            } else {
                EXPECT_EQ(r.outcome, SkaOutcome::Failed) << c.kind << ": " << c.text;
                EXPECT_EQ(r.line, lastline::LastLine(whole)) << c.kind << ": " << c.text;
            }
        }
    }
    // A note or a line of blanks at the end needs no line end.
    EXPECT_EQ(shield::ParseSkaText("*n\n2 3.75\n5.76e+07 1\n0.001 0\n*end").outcome,
              SkaOutcome::Ok);
    EXPECT_EQ(shield::ParseSkaText("2 3.75\n5.76e+07 1\n0.001 0\n  ").outcome, SkaOutcome::Ok);
}

// The radius on the type line does not count as a change: "1 1" against "1 3.75" needs no saving,
// while another type on that same line does. Notes count like values, and so does their number.
TEST(SkaFile, WhatNeedsSaving) {
    const Lines stored = {"*n", "1 3.75", "5.76e+07 1", "0.1 0.004"};
    const struct {
        const char* what;
        Lines current;
        bool differs;
    } cases[] = {
        {"same", stored, false},
        {"only the radius", {"*n", "1 1", "5.76e+07 1", "0.1 0.004"}, false},
        {"another type", {"*n", "2 3.75", "5.76e+07 1", "0.1 0"}, true},
        {"a note", {"*m", "1 3.75", "5.76e+07 1", "0.1 0.004"}, true},
        {"a value", {"*n", "1 3.75", "5.76e+07 1", "0.1 0.003"}, true},
        {"a line more", {"*n", "*m", "1 3.75", "5.76e+07 1", "0.1 0.004"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shield::SkaLinesDiffer(c.current, stored), c.differs) << c.what;
}

TEST(SkaFile, RadiusAndFiles) {
    // Both values are three times the volume over the surface: 3 · 500 / 400 = 3.75 for the 10 ×
    // 10 × 5 m zone, and 3 · 8 / 24 = 1 for the cube.
    EXPECT_DOUBLE_EQ(shield::EquivalentRadius(10, 10, 5), 3.75);
    EXPECT_DOUBLE_EQ(shield::EquivalentRadius(2, 2, 2), 1);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ska_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    shield::ShieldDescription s;
    // Only the radius is set, so the rest of the expected text pins the defaults of a new
    // description: a mesh of 0.1 m with 4 mm wire.
    s.R = 3.75;
    ASSERT_EQ(shield::WriteSkaFile(dir / "a.ska", s), "");
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(dir / "a.ska", text, error));
    EXPECT_EQ(text, "1 3.75\n5.76e+07 1\n0.1 0.004\n");
    EXPECT_EQ(shield::ReadSkaFile(dir / "a.ska").outcome, SkaOutcome::Ok);
    EXPECT_EQ(shield::ReadSkaFile(dir / "missing.ska").outcome, SkaOutcome::Failed);
    fs::remove_all(dir);
}

TEST(SkaFile, FuzzSeedsPass) {
    std::vector<fs::path> files;
    for (const auto& e :
         fs::directory_iterator(fs::path(YRLA_SOURCE_DIR) / "tests/shield/skafile/fuzz/seeds/ska"))
        files.push_back(e.path());
    // Directory order is unspecified; sorting makes the seeds run, and fail, in the same order
    // everywhere.
    std::sort(files.begin(), files.end());
    // Without a minimum, an emptied seed folder would let the loop pass having checked nothing.
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& f : files) {
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(f, text, error)) << error;
        EXPECT_EQ(skacheck::Check(text), "") << f.filename();
    }
}

} // namespace
