// The fuzz target's seeds and the inputs it found, replayed in the ordinary build.
#include "Fixture.h"
#include "tests/model/fuzz/PasteCheck.h"
#include "tests/model/fuzz/ReaderCheck.h"
#include "tests/support/ReplayFiles.h"

using namespace modeltest;
namespace fs = std::filesystem;

namespace {

using testsupport::FilesIn;

TEST(Replay, SeedsAreReadAndFixtureIsCurrent) {
    const fs::path seeds = fs::path(YRLA_SOURCE_DIR) / "tests/model/fuzz/seeds/project_reader";
    const auto files = FilesIn(seeds);
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(readercheck::Check(bytes), "");
        // The inputs the fuzzing found are damaged: refused, as long as safely.
        const std::string name = file.filename().string();
        if (name.starts_with("found-"))
            continue;
        // Damaged on purpose: refused with the line and the reason.
        const bool damaged = name.starts_with("refused-");
        Project p;
        const Result r = ParseProjectFile(bytes, p);
        EXPECT_EQ(r.ok(), !damaged) << r.Text;
        if (damaged) {
            EXPECT_EQ(r.Number, 36);
            EXPECT_GT(r.Line, 0);
            EXPECT_NE(r.Why, "");
        }
    }
    EXPECT_EQ(ReadBytes(seeds / "fixture.pro"), FormatProjectFile(MakeFixture()));
    Project old;
    ASSERT_TRUE(ParseProjectFile(ReadBytes(seeds / "old-cp1252.pro"), old).ok());
    EXPECT_EQ(old.Header.Notes, TextList{"Anteckning åäö"});
    EXPECT_EQ(old.ZoneList[0].Name, "Kök 1");
}

TEST(Replay, PasteSeedsPasteAndKeepTheModelReadable) {
    const fs::path seeds = fs::path(YRLA_SOURCE_DIR) / "tests/model/fuzz/seeds/paste";
    const auto files = FilesIn(seeds);
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(pastecheck::Check(ReadBytes(file)), "");
    }
    // These are valid objects of their kind, so the check walks a paste.
    for (const char* name : {"nested.zon", "radio.fen", "single.zon", "cp1252-text.zon"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadBytes(seeds / name);
        Project p = pastecheck::Target();
        PastePlan plan;
        EXPECT_TRUE(PreparePaste(p, text, CopyTextKind(text), 0, plan).ok());
    }
}

TEST(Replay, FoundInputs) {
    for (const fs::path& file : FilesIn(YRLA_TEST_DATA_DIR)) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(readercheck::Check(ReadBytes(file)), "");
    }
}

} // namespace
