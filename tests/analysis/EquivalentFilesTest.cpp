/*
 * Tests the conversion of node names between file and grid order, and the saving of an equivalent
 * under a new or existing name. The fixture writes a temporary equivalent with its working files
 * into one folder and points the target at another. Each test adjusts the save request, runs it,
 * then reads back the target and looks at which files are left. A successful save clears the
 * working files, while a failed one must leave them.
 */
#include "analysis/EquivalentFiles.h"

#include "platform/matrix/MatFile.h"
#include "tests/results/queries/ekvmatfiltext2yrla/EquivalentFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;
using equivalentfixture::Read;
using matrix::MatValue;

TEST(EquivalentNodeNames, GridOrderChangesAndBlanks) {
    const std::vector<std::string> file = {"In", "Out", "Ref"};
    const std::vector<std::string> rows = GridRowsOf(file, 3);
    // The grid shows the file's lines in reverse, with the last one on top.
    EXPECT_EQ(rows, (std::vector<std::string>{"Ref", "Out", "In"}));
    // Rows without a line of their own show nothing.
    EXPECT_EQ(GridRowsOf({"A"}, 2), (std::vector<std::string>{"", "A"}));
    EXPECT_FALSE(NodeNamesChanged(rows, file));
    // `blank` is the index of the first blank row from 0, or -1. `stored` is trimmed and back in
    // file order: " In" counts as a change although it is stored just as before, and the row " \t"
    // at index 1 is stored as an empty line.
    const struct {
        std::vector<std::string> rows;
        bool changed;
        int blank;
        std::vector<std::string> stored;
    } cases[] = {
        {{"Ref", "Out", " In"}, true, -1, {"In", "Out", "Ref"}},
        {{"Ref", "out", "In"}, true, -1, {"In", "out", "Ref"}},
        {{"Ref", " \t", "In"}, true, 1, {"In", "", "Ref"}},
        {{"", "Out", ""}, true, 0, {"", "Out", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NodeNamesChanged(c.rows, file), c.changed);
        EXPECT_EQ(FirstBlankNodeName(c.rows), c.blank);
        EXPECT_EQ(FileLinesOf(c.rows), c.stored);
    }
}

class SaveEquivalent : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(bin_);
        fs::create_directories(lib_);
        temporary_ = equivalentfixture::Write(bin_);
        save_.Source = temporary_;
        save_.Target = lib_ / "filter port.mat";
        save_.Notes = {"Mätt på plats", "", "Åska"};
        save_.NotesFile = bin_ / "ekvant.txt";
        save_.InfoFile = bin_ / "ekvinfo.txt";
        save_.NodeNamesFile = bin_ / "nodnames.txt";
        save_.TemporaryEquivalent = temporary_;
    }
    // Nothing but the target itself where it was written.
    void ExpectNoLeftovers(const fs::path& folder, size_t files) {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            (void)e;
            ++n;
        }
        EXPECT_EQ(n, files);
    }

    // dir_ must be declared before the paths, which are initialised from it.
    TempDir dir_;
    fs::path bin_ = dir_ / "Bin", lib_ = dir_ / "Equivalents", temporary_;
    EquivalentSave save_;
};

TEST_F(SaveEquivalent, NewEquivalentGetsNotesAndNamesAndLeavesNoWorkingFiles) {
    const matrix::MatVariables before = matrix::LoadMat(temporary_);
    save_.NodeNames = std::vector<std::string>{"Ingång", "Ut", "Ref"};
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    const matrix::MatVariables saved = matrix::LoadMat(save_.Target);
    // Each note becomes one cell, and the empty line between them is kept.
    EXPECT_EQ(saved.Get("txt"), MatValue::CellRow({MatValue::Text("Mätt på plats"),
                                                   MatValue::Text(""), MatValue::Text("Åska")}));
    EXPECT_EQ(
        saved.Get("Nodnamn"),
        MatValue::CellRow({MatValue::Text("Ingång"), MatValue::Text("Ut"), MatValue::Text("Ref")}));
    // Saving may replace only the notes and names; the other variables must come through equal.
    for (const char* name : {"U0", "Z", "nP", "nf", "fmax", "typ", "nollber", "info"})
        EXPECT_EQ(saved.Get(name), before.Get(name)) << name;
    // The source was the temporary equivalent itself, so it goes together with the text files.
    ExpectNoLeftovers(bin_, 0);
    ExpectNoLeftovers(lib_, 1);
}

// A new target takes the mode of the source, while a replaced target keeps its own.
TEST_F(SaveEquivalent, ModeOfTheReplacedFileOrOfTheSource) {
    using fs::perms;
    const perms source =
        perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    const perms kept = perms::owner_read | perms::owner_write | perms::group_read;
    fs::permissions(temporary_, source);
    // The save removes the temporary equivalent, so a separate source is needed for saving twice.
    const fs::path copy = lib_ / "source.mat";
    fs::copy_file(temporary_, copy);
    save_.Source = copy;
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    EXPECT_EQ(fs::status(save_.Target).permissions(), source);
    fs::permissions(save_.Target, kept);
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    EXPECT_EQ(fs::status(save_.Target).permissions(), kept);
}

// Without NodeNames in the request, the names already in the equivalent stay, here a single empty
// text.
TEST_F(SaveEquivalent, UnchangedNamesComeFromTheEquivalent) {
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    EXPECT_EQ(matrix::LoadMat(save_.Target).Get("Nodnamn"),
              MatValue::CellRow({MatValue::Text("")}));
}

TEST_F(SaveEquivalent, FailedCopyKeepsEveryFileAndNamesTheTarget) {
    const std::string bytes = Read(temporary_);
    // The target's parent is an ordinary file, so nothing can be written below it.
    ASSERT_EQ(base::WriteFileAtomic(lib_ / "plain", "a file, not a folder"), "");
    save_.Target = lib_ / "plain" / "x.mat";
    const std::string error = SaveEquivalentAs(save_);
    // rfind from position 0 tests that the message starts with the path.
    EXPECT_EQ(error.rfind(save_.Target.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(Read(temporary_), bytes);
    EXPECT_TRUE(fs::exists(save_.NotesFile));
    EXPECT_TRUE(fs::exists(save_.NodeNamesFile));
    ExpectNoLeftovers(lib_, 1);
}

TEST_F(SaveEquivalent, UnreadableSourceLeavesAnOldTargetAsItWas) {
    ASSERT_EQ(base::WriteFileAtomic(save_.Target, "an older equivalent"), "");
    // The source is overwritten with text that is no matrix file. The error must name the source,
    // and the old target must keep its bytes.
    ASSERT_EQ(base::WriteFileAtomic(temporary_, "no matrix file"), "");
    const std::string error = SaveEquivalentAs(save_);
    EXPECT_EQ(error.rfind(temporary_.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(Read(save_.Target), "an older equivalent");
    EXPECT_TRUE(fs::exists(temporary_));
}

// With source and target the same file, the matrices must survive the rewrite and only the texts
// change.
TEST_F(SaveEquivalent, OntoItselfStoresTheTextsOnly) {
    const fs::path own = lib_ / "own.mat";
    fs::copy_file(temporary_, own);
    const matrix::MatVariables before = matrix::LoadMat(own);
    save_.Source = save_.Target = own;
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    const matrix::MatVariables after = matrix::LoadMat(own);
    EXPECT_EQ(after.Get("U0"), before.Get("U0"));
    EXPECT_EQ(after.Get("Z"), before.Get("Z"));
    EXPECT_EQ(after.Get("txt").Numel(), 3);
    // The computation's temporary equivalent of an earlier run goes too.
    EXPECT_FALSE(fs::exists(temporary_));
    ExpectNoLeftovers(lib_, 1);
}

// Here the target is the very file a save normally removes, so loading it afterwards shows that
// the removal was skipped.
TEST_F(SaveEquivalent, SavedAsTheTemporaryEquivalentKeepsIt) {
    save_.Source = lib_ / "reviewed.mat";
    fs::copy_file(temporary_, save_.Source);
    save_.Target = temporary_;
    EXPECT_EQ(SaveEquivalentAs(save_), "");
    EXPECT_EQ(matrix::LoadMat(temporary_).Get("txt").Numel(), 3);
}

} // namespace
} // namespace analysis::test
