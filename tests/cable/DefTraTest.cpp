/*
 * Runs the matrix parameter dialog through scripted sessions and checks its cells, its result and
 * the files it leaves behind. A test sets ParFileName, queues a handler that edits and clicks,
 * queues the answers to messages and file dialogs, and then calls ShowModal, during which the
 * queued steps are used up. The name decides where an edited matrix goes: a missing file leads to
 * the working file without a question, an existing one to a save dialog. The cells show picofarads
 * and microhenries while the files hold farads and henries, so expected values differ by 1e12 or
 * 1e6.
 */
#include "cable/DefTra.h"

#include "cable/ParFile.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using forms::CurrentScript;

QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Fetches the text by number, so the expectations follow the message table instead of repeating
// its wording.
QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

// A g other than 1 selects the second grid. The reference is to the live widget, so it shows what
// the dialog's handlers have changed.
QTableWidget& Grid(TDefTra& f, int g) {
    return forms::Find<QTableWidget>(f, g == 1 ? "StringGrid1" : "StringGrid2");
}

QString CellText(TDefTra& f, int g, int row, int col) {
    // A cell that has no item reads as an empty string, the same as a cell whose text is empty.
    const QTableWidgetItem* item = Grid(f, g).item(row, col);
    return item ? item->text() : QString();
}

// Types into a cell as the user does: the grid's change signal runs the handler.
void Type(TDefTra& f, int g, int row, int col, const QString& text) {
    // Needs an existing item: the grid must already be large enough for this row and column.
    Grid(f, g).item(row, col)->setText(text);
}

// Gives each test a fresh folder that serves both as the working root and as the dialog's
// parameter folder, so files from one test cannot be found by another.
class DefTraTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "deftra-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in pattern, so dir_ is taken from
        // pattern afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The root is set before the dialog is built, so that a working folder it asks for already
        // lies in the test's folder.
        sys::WorkingFolders::UseRoot(dir_);
        dialog_ = std::make_unique<TDefTra>();
        dialog_->EnsureCreated();
        dialog_->PathCablePara = dir_;
    }
    void TearDown() override {
        // The dialog goes first, while its folder still exists. The root outlives the fixture, so
        // it is cleared to keep the next test from inheriting a deleted folder.
        dialog_.reset();
        sys::WorkingFolders::UseRoot({});
        fs::remove_all(dir_);
    }
    std::string Bytes(const fs::path& path) {
        std::string data, error;
        // EXPECT is used because ASSERT cannot leave a function that returns a value; after a
        // failed read, data is returned as it stands.
        EXPECT_TRUE(base::ReadFile(path, data, error)) << error;
        return data;
    }
    fs::path WorkingFile() const { return dir_ / "~temp.~"; }

    fs::path dir_;
    std::unique_ptr<TDefTra> dialog_;
};

TEST_F(DefTraTest, OffDiagonalEditsAreMirrored) {
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        EXPECT_FALSE(f.Modified);
        // The size comes first, because the edits below need cells (0,1) and (2,2) to exist.
        forms::Find<QSpinBox>(f, "UpDown1").setValue(3);
        EXPECT_EQ(forms::Find<QLineEdit>(f, "Size").text(), "3");
        EXPECT_EQ(Grid(f, 1).rowCount(), 3);
        Type(f, 1, 0, 1, "5");
        EXPECT_EQ(CellText(f, 1, 1, 0), "5");
        // A diagonal cell is its own mirror and must keep the typed text.
        Type(f, 1, 2, 2, "7");
        EXPECT_EQ(CellText(f, 1, 2, 2), "7");
        EXPECT_TRUE(f.Modified);
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
}

TEST_F(DefTraTest, OkWithoutEditsWritesNothing) {
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) { forms::Click(f, "OKBtn"); });
    // The name changes though nothing is written, so after mrOk a caller cannot take it for
    // granted that the file exists.
    EXPECT_EQ(dialog_->ShowModal(), forms::mrOk);
    // A name that does not exist becomes the cable dialog's working file.
    EXPECT_EQ(dialog_->ParFileName, Q(WorkingFile()));
    EXPECT_FALSE(fs::exists(WorkingFile()));
    EXPECT_FALSE(fs::exists(dir_ / "missing.par"));
}

TEST_F(DefTraTest, PositiveOffDiagonalCapacitanceIsSavedNegated) {
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        forms::Click(f, "RadioButton2"); // capacitance only
        EXPECT_EQ(forms::Find<QLabel>(f, "Label2").text(), Str(433));
        forms::Find<QSpinBox>(f, "UpDown1").setValue(2);
        Type(f, 1, 0, 0, "40");
        // The comma is read as a decimal point, and mirroring copies the entry to (1,0). OK then
        // makes both off-diagonal cells negative, the sign that coupling terms have in a Maxwell
        // capacitance matrix.
        Type(f, 1, 0, 1, "18,5");
        Type(f, 1, 1, 1, "25");
        forms::Find<TNumEdit>(f, "eps").setText("2.25");
        forms::Click(f, "OKBtn");
        EXPECT_EQ(CellText(f, 1, 0, 1), "-18.5");
        EXPECT_EQ(CellText(f, 1, 1, 0), "-18.5");
    });
    ASSERT_EQ(dialog_->ShowModal(), forms::mrOk);
    const cable::MatrixParRead read = cable::ReadMatrixPar(WorkingFile());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.kind, cable::MatrixKind::Ce);
    EXPECT_EQ(read.epsText, "2.25");
    // The cell value is scaled on saving: -18.5 pF becomes -18.5e-12 F.
    EXPECT_DOUBLE_EQ(read.first(0, 1), -18.5e-12);
    EXPECT_DOUBLE_EQ(read.first(1, 0), -18.5e-12);
    EXPECT_DOUBLE_EQ(read.first(1, 1), 25e-12);
}

TEST_F(DefTraTest, PermittivityBelowOneIsRefused) {
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        forms::Click(f, "RadioButton2");
        Type(f, 1, 0, 0, "40");
        forms::Find<TNumEdit>(f, "eps").setText("0.5");
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Find<TNumEdit>(f, "eps").setText("abc");
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Click(f, "CancelBtn");
    });
    // Queued in the order of the two OK clicks: 0.5 gives 493 and the unreadable abc gives 200.
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Str(493));
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Str(200));
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    EXPECT_FALSE(fs::exists(WorkingFile()));
}

TEST_F(DefTraTest, BadCellGivesMessage382AndNothingIsWritten) {
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        forms::Click(f, "RadioButton3"); // L and C
        Type(f, 1, 0, 0, "0.75");
        // Button1 brings up the second grid. The first one holds a good value, so the refusal has
        // to come from checking the second as well.
        forms::Click(f, "Button1");
        Type(f, 2, 0, 0, "4O"); // a letter O
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Click(f, "CancelBtn");
    });
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Str(382));
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    EXPECT_FALSE(fs::exists(WorkingFile()));
}

TEST_F(DefTraTest, CapacitanceFileFillsBothGridsInPicofarads) {
    cable::MatrixPar par;
    par.kind = cable::MatrixKind::CC;
    par.first.resize(2, 2);
    // The comma initialiser fills row by row and needs the matrix sized first.
    par.first << 30e-12, -10e-12, -10e-12, 30e-12;
    par.second.resize(2, 2);
    par.second << 40e-12, -20e-12, -20e-12, 50e-12;
    const fs::path file = dir_ / "cc.par";
    // The writer returns an error text, and an empty one means success.
    ASSERT_EQ(cable::WriteMatrixPar(file, par), "");
    dialog_->ParFileName = Q(file);
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        EXPECT_TRUE(forms::Find<QRadioButton>(f, "RadioButton4").isChecked());
        EXPECT_FALSE(forms::Find<TNumEdit>(f, "eps").isVisible());
        EXPECT_EQ(forms::Find<QLineEdit>(f, "Size").text(), "2");
        EXPECT_EQ(CellText(f, 1, 0, 0), "30");
        EXPECT_EQ(CellText(f, 1, 1, 0), "-10");
        EXPECT_EQ(CellText(f, 2, 1, 1), "50");
        auto& button = forms::Find<QPushButton>(f, "Button1");
        EXPECT_EQ(button.text(), Str(428));
        forms::Click(button);
        EXPECT_TRUE(Grid(f, 2).isVisible());
        EXPECT_FALSE(Grid(f, 1).isVisible());
        EXPECT_EQ(button.text(), Str(430));
        forms::Click(button);
        // Back on the first grid the caption is text 431, not the 428 shown on opening.
        EXPECT_EQ(button.text(), Str(431));
        // Loading a file and switching grids do not count as edits, which is why OK closes without
        // a save dialog.
        EXPECT_FALSE(f.Modified);
        forms::Click(f, "OKBtn"); // nothing changed: closes without writing
    });
    // Read before ShowModal, since the handler queued above runs inside it.
    const std::string before = Bytes(file);
    EXPECT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(DefTraTest, UnknownKindGivesMessage50) {
    const fs::path file = dir_ / "geometry.par";
    // The second line is not the Matrisdata of the files that load. The dialog reports this
    // without OK being clicked and stands on RadioButton1.
    ASSERT_EQ(base::WriteFileAtomic(file, "*Kabel\nGeometridata\n0.01 0 1e+09 1 1\n"), "");
    dialog_->ParFileName = Q(file);
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        EXPECT_TRUE(forms::Find<QRadioButton>(f, "RadioButton1").isChecked());
        forms::Click(f, "CancelBtn");
    });
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Str(50));
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
}

TEST_F(DefTraTest, EditedFileIsSavedUnderTheChosenNameByteIdentical) {
    cable::MatrixPar par;
    par.kind = cable::MatrixKind::LC;
    par.first.resize(2, 2);
    par.first << 0.7485e-6, 0.5077e-6, 0.5077e-6, 1.0154e-6;
    par.second.resize(2, 2);
    par.second << 37.432e-12, -18.716e-12, -18.716e-12, 24.982e-12;
    const fs::path original = dir_ / "ribbon.par", copy = dir_ / "copy.par";
    ASSERT_EQ(cable::WriteMatrixPar(original, par), "");
    dialog_->ParFileName = Q(original);
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        // Edits that end where they began.
        const QString was = CellText(f, 1, 0, 1);
        // Modified records that a cell was edited, not that its value differs, so typing a value
        // and restoring it still leads to the save dialog.
        Type(f, 1, 0, 1, "1");
        Type(f, 1, 0, 1, was);
        EXPECT_TRUE(f.Modified);
        forms::Click(f, "OKBtn");
    });
    CurrentScript().ExpectSaveFile().WithFileName(Q(original)).InFolder(Q(dir_)).Answer(Q(copy));
    ASSERT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog_->ParFileName, Q(copy));
    // Equal bytes show that going from file to cells and back loses no digits.
    EXPECT_EQ(Bytes(copy), Bytes(original));
}

TEST_F(DefTraTest, CancelledSaveKeepsTheDialogOpen) {
    const fs::path file = dir_ / "le.par";
    // For Le the permittivity 3 stands before the matrix, and 5e-07 H appears in the cell as 0.5.
    ASSERT_EQ(base::WriteFileAtomic(file, "*n\nMatrisdata\nLe\n3\n5e-07\nTopologi\n1\n"), "");
    dialog_->ParFileName = Q(file);
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        EXPECT_EQ(forms::Find<TNumEdit>(f, "eps").GetText(), "3");
        EXPECT_EQ(CellText(f, 1, 0, 0), "0.5");
        Type(f, 1, 0, 0, "0.6");
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Click(f, "CancelBtn");
    });
    CurrentScript().ExpectSaveFile().Cancel();
    const std::string before = Bytes(file);
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(DefTraTest, ReadFileButtonLoadsTheChosenFile) {
    const fs::path file = dir_ / "lc.par";
    ASSERT_EQ(base::WriteFileAtomic(file, "*n\nMatrisdata\nLC\n1e-06\n3e-11\nTopologi\n1\n"), "");
    dialog_->ParFileName = Q(dir_ / "missing.par");
    CurrentScript().ExpectForm<TDefTra>([](TDefTra& f) {
        forms::Click(f, "ReadFileBtn");
        EXPECT_TRUE(forms::Find<QRadioButton>(f, "RadioButton3").isChecked());
        EXPECT_EQ(CellText(f, 1, 0, 0), "1");
        EXPECT_EQ(CellText(f, 2, 0, 0), "30");
        forms::Click(f, "CancelBtn");
    });
    // The ".par" files the dialog saves are listed, not only ".pul".
    CurrentScript()
        .ExpectOpenFile()
        .InFolder(Q(dir_))
        .WithFilter("Parameter file (*.par;*.pul)|*.par;*.pul")
        .Answer(Q(file));
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    // The chosen name stays even though the form was cancelled.
    EXPECT_EQ(dialog_->ParFileName, Q(file));
}

} // namespace
