/*
 * Stores edited notes and node names into an equivalent's MAT-file and checks what the file then
 * holds. SetUp writes a full equivalent and keeps its loaded variables, which later serve as the
 * reference for everything that must not change. The stored texts are also exported again, so that
 * the two directions are tested against each other. A missing notes file counts as no notes, while
 * one that exists but cannot be read must stop the write.
 */
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"

#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"
#include "tests/results/queries/ekvmatfiltext2yrla/EquivalentFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using equivalentfixture::Read;
using matrix::MatValue;

class StoreEquivalentTexts : public ::testing::Test {
protected:
    void SetUp() override {
        mat_ = equivalentfixture::Write(dir_.path());
        // Taken before any test stores texts; a later load would compare the changed file with
        // itself.
        before_ = matrix::LoadMat(mat_);
    }
    // Every variable but the two texts as the core wrote it, in its place.
    void ExpectOthersUnchanged() {
        const matrix::MatVariables after = matrix::LoadMat(mat_);
        // Names are compared as well as values, so an added, lost or moved variable is caught even
        // though the loop skips the two texts.
        EXPECT_EQ(after.Names(), before_.Names());
        for (const auto& [name, value] : before_) {
            if (name != "txt" && name != "Nodnamn") {
                EXPECT_EQ(after.Get(name), value) << name;
            }
        }
    }

    // Declared first because the paths below are built from it when the fixture is constructed.
    TempDir dir_;
    fs::path mat_;
    matrix::MatVariables before_;
    fs::path notes_ = dir_ / "ekvant.txt", info_ = dir_ / "ekvinfo.txt",
             names_ = dir_ / "nodnames.txt";
};

TEST_F(StoreEquivalentTexts, NotesAndRenamedNodesRoundTrip) {
    ASSERT_EQ(before_.size(), 10u);
    ASSERT_EQ(before_.Get("Z").Dimensions(), (MatValue::Dims{3, 3, 4}));
    // The notes use CR LF and the names plain LF, and the empty line in the middle must survive as
    // an empty text of its own.
    ASSERT_EQ(base::WriteFileAtomic(notes_, "Mätning på kabel\r\n\r\nÅska\r\n"), "");
    ASSERT_EQ(base::WriteFileAtomic(names_, "Ingång\nUt 2\nRef\n"), "");
    yrla2matfiltext::mlfYrla2matfiltext(notes_, names_, mat_);
    const matrix::MatVariables after = matrix::LoadMat(mat_);
    EXPECT_EQ(after.Get("txt"), MatValue::CellRow({MatValue::Text("Mätning på kabel"),
                                                   MatValue::Text(""), MatValue::Text("Åska")}));
    EXPECT_EQ(after.Get("Nodnamn"),
              MatValue::CellRow(
                  {MatValue::Text("Ingång"), MatValue::Text("Ut 2"), MatValue::Text("Ref")}));
    ExpectOthersUnchanged();

    // Removed so that the files compared below can only come from the export, not from the texts
    // written above.
    fs::remove(notes_);
    fs::remove(names_);
    EXPECT_EQ(ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(mat_, notes_, info_, names_, 1),
              Eigen::RowVector4d(0, 3, 4, 3e6));
    // The notes come back with plain LF line ends, since the CR was not stored as part of the
    // text.
    EXPECT_EQ(Read(notes_), "Mätning på kabel\n\nÅska\n");
    EXPECT_EQ(Read(names_), "Ingång\nUt 2\nRef\n");
}

TEST_F(StoreEquivalentTexts, MissingTextFileStoresAnEmptyList) {
    ASSERT_EQ(base::WriteFileAtomic(names_, "A\nB\nC\n"), "");
    yrla2matfiltext::mlfYrla2matfiltext(dir_ / "no-notes.txt", names_, mat_);
    // The variable must still exist but be empty; dropping it would also break the name comparison
    // in ExpectOthersUnchanged.
    EXPECT_EQ(matrix::LoadMat(mat_).Get("txt").Numel(), 0);
    ExpectOthersUnchanged();
    ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(mat_, notes_, info_, names_, 0);
    EXPECT_EQ(Read(notes_), "");
}

TEST_F(StoreEquivalentTexts, RefusedWritesLeaveTheFileAlone) {
    // The whole file is kept as bytes, because a rewrite with equal variables would still be a
    // write.
    const std::string bytes = Read(mat_);
    // A folder where the notes should be cannot be read as a file.
    fs::create_directory(notes_);
    EXPECT_THROW(yrla2matfiltext::mlfYrla2matfiltext(notes_, names_, mat_), matrix::ModuleError);
    EXPECT_EQ(Read(mat_), bytes);
    // Here the notes file is merely absent, which is allowed, so it is the missing MAT-file that
    // must be refused and not created.
    EXPECT_THROW(yrla2matfiltext::mlfYrla2matfiltext(info_, names_, dir_ / "none.mat"),
                 matrix::ModuleError);
    EXPECT_FALSE(fs::exists(dir_ / "none.mat"));
}

} // namespace
