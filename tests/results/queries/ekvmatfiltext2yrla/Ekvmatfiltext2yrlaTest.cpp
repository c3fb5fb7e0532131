/*
 * Exports the texts of an equivalent's MAT-file to a notes, a description and a node name file,
 * and compares both the files and the returned figures. The input is either the full equivalent
 * from the shared fixture or a small file of six variables whose type, highest frequency and notes
 * each test chooses. Every test has its own temporary folder, but the cases within a test write to
 * the same paths, so each result must be read before the next run. Damaged and missing files must
 * end in a ModuleError.
 */
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"

#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "tests/results/queries/ekvmatfiltext2yrla/EquivalentFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using equivalentfixture::Read;
using matrix::MatValue;

class EquivalentTexts : public ::testing::Test {
protected:
    // The result holds the type code, the node count, the frequency count and the highest
    // frequency in Hz. In these tests sveng 0 gives the Swedish description and 1 the English one.
    Eigen::RowVector4d Run(const fs::path& mat, double sveng) {
        return ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(mat, notes_, info_, names_, sveng);
    }
    // A small file of the six variables the texts are made from.
    fs::path Small(const std::string& typ, double fmax, MatValue txt) {
        // Each call writes the same small.mat again, so a path from an earlier call leads to the
        // newest contents.
        const fs::path file = dir_ / "small.mat";
        matrix::SaveMat(
            file,
            {{"typ", MatValue::Text(typ)},
             {"txt", std::move(txt)},
             {"nP", MatValue::Scalar(4)},
             {"nf", MatValue::Scalar(101)},
             {"fmax", MatValue::Scalar(fmax)},
             {"Nodnamn", MatValue::CellRow({MatValue::Text("a"), MatValue::Text("b")})}},
            matrix::MatSaveMode::Write);
        return file;
    }

    // Must stay declared before the paths, since members are initialised in order of declaration
    // and the paths are built from it.
    TempDir dir_;
    fs::path notes_ = dir_ / "ekvant.txt", info_ = dir_ / "ekvinfo.txt",
             names_ = dir_ / "nodnames.txt";
};

TEST_F(EquivalentTexts, CoreEquivalentGivesTypeCountsAndDescription) {
    const fs::path mat = equivalentfixture::Write(dir_.path());
    // The fixture has 3 nodes and 4 frequencies evenly spread from 0 to 3 MHz; type 0 stands for
    // an equivalent.
    EXPECT_EQ(Run(mat, 0), Eigen::RowVector4d(0, 3, 4, 3e6));
    EXPECT_EQ(Read(info_), "Antal noder: 3\nAntal frekvenser: 4\nHögsta frekvens: 3 MHz\n");
    EXPECT_EQ(Run(mat, 1), Eigen::RowVector4d(0, 3, 4, 3e6));
    EXPECT_EQ(Read(info_),
              "Number of nodes: 3\nNumber of frequencies: 4\nHighest frequency: 3 MHz\n");
}

// The object information window's figures: read only, nothing written.
TEST_F(EquivalentTexts, FiguresAloneWriteNothing) {
    const fs::path mat = equivalentfixture::Write(dir_.path());
    fs::remove(info_); // the computation's own description beside the file
    EXPECT_EQ(ekvmatfiltext2yrla::EquivalentFigures(mat), Eigen::RowVector3d(3, 4, 3e6));
    // One expression covers all three text files: a single one on disk makes it true and fails the
    // test.
    EXPECT_FALSE(fs::exists(info_) || fs::exists(notes_) || fs::exists(names_));
    ASSERT_EQ(base::WriteFileAtomic(dir_ / "text.mat", "not a matrix file\n"), "");
    EXPECT_THROW(ekvmatfiltext2yrla::EquivalentFigures(dir_ / "text.mat"), matrix::ModuleError);
    EXPECT_THROW(ekvmatfiltext2yrla::EquivalentFigures(dir_ / "missing.mat"), matrix::ModuleError);
}

TEST_F(EquivalentTexts, FrequencyTextAndType) {
    // The unit changes at 1 MHz: 999999 stays in Hz, while 1e6 is written as 1 MHz. An unknown
    // type gives -1, but the description and the names are still written.
    const struct {
        const char* typ;
        double fmax;
        double type;
        const char* line;
    } cases[] = {
        {"Ekvivalent", 1e6, 0, "Highest frequency: 1 MHz"},
        {"Equivalent", 999999, 0, "Highest frequency: 999999 Hz"},
        {"equivalent", 2.5e8, 0, "Highest frequency: 250 MHz"},
        {"Result", 1.5e6, -1, "Highest frequency: 1.5 MHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        const Eigen::RowVector4d r = Run(Small(c.typ, c.fmax, MatValue::Cell(0, 0, {})), 1);
        // The 4 comes from nP, not from the name list, which holds only two names in these files.
        EXPECT_EQ(r, Eigen::RowVector4d(c.type, 4, 101, c.fmax));
        // The highest frequency is the third line of the description, after the node and frequency
        // counts.
        EXPECT_EQ(base::SplitLines(Read(info_)).at(2), c.line);
        EXPECT_EQ(Read(names_), "a\nb\n");
    }
    // Four nodes: the first line in the language asked for.
    Run(Small("Ekvivalent", 1e6, MatValue::Cell(0, 0, {})), 0);
    EXPECT_EQ(base::SplitLines(Read(info_)).at(0), "Antal noder: 4");
    Run(Small("Ekvivalent", 1e6, MatValue::Cell(0, 0, {})), 1);
    EXPECT_EQ(base::SplitLines(Read(info_)).at(0), "Number of nodes: 4");
}

TEST_F(EquivalentTexts, NotesOneLinePerText) {
    const struct {
        const char* what;
        MatValue txt;
        const char* file;
    } cases[] = {
        {"empty list", MatValue::Cell(0, 0, {}), ""},
        {"cell with an empty text in the middle",
         MatValue::CellRow({MatValue::Text("Första"), MatValue::Text(""), MatValue::Text("Åska")}),
         "Första\n\nÅska\n"},
        {"character matrix", MatValue::CharMatrix({"ab", "cd"}), "ab\ncd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run(Small("Ekvivalent", 1e6, c.txt), 0);
        // Read returns the error in angle brackets when it fails, so an empty text here proves
        // that the notes file was written and is empty, not that it is absent.
        EXPECT_EQ(Read(notes_), c.file);
    }
}

TEST_F(EquivalentTexts, UnreadableFilesAreModuleErrors) {
    ASSERT_EQ(base::WriteFileAtomic(dir_ / "text.mat", "not a matrix file\n"), "");
    // Holds what the export needs except Nodnamn, so the missing names alone must cause the
    // refusal.
    matrix::SaveMat(dir_ / "no_names.mat",
                    {{"typ", MatValue::Text("Ekvivalent")},
                     {"txt", MatValue::Cell(0, 0, {})},
                     {"nP", MatValue::Scalar(1)},
                     {"nf", MatValue::Scalar(1)},
                     {"fmax", MatValue::Scalar(0)}},
                    matrix::MatSaveMode::Write);
    // A number as txt is neither a cell list nor a character matrix, the two forms that hold
    // notes.
    const fs::path numeric = Small("Ekvivalent", 1e6, MatValue::Scalar(3));
    for (const fs::path& file :
         {dir_ / "missing.mat", dir_ / "text.mat", dir_ / "no_names.mat", numeric}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_THROW(Run(file, 0), matrix::ModuleError);
    }
    // Checked after all four files, so none of the refusals may leave a description behind.
    EXPECT_FALSE(fs::exists(info_));
}

} // namespace
