// The line-parameter kind chooser ending with OK in the import of L and C and
// in the matrix dialog: the file and the conductor count it hands on.
#include "cable/DefTraType.h"
#include "cable/DefTra.h"
#include "cable/ImpLC.h"
#include "cable/ParFile.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <memory>
#include <type_traits>

namespace {

using forms::CurrentScript;

// Runs the chooser together with the real tool it opens. Both tools save into the same temporary
// folder, which is also the working root, so the working file of the matrix dialog lands there
// too.
class ChooserOk : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(temp_.path());
        chooser_ = std::make_unique<TDefTraType>();
        chooser_->EnsureCreated();
        chooser_->ImportDialog().PathCablePara = temp_.path();
        chooser_->MatrixDialog().PathCablePara = temp_.path();
        // This file does not exist in the folder, so a changed name can only come from the tool,
        // and the matrix dialog has to fall back on its working file.
        chooser_->ParFileName = "before.par";
    }
    void TearDown() override {
        chooser_.reset();
        sys::WorkingFolders::UseRoot({});
    }
    QString File(const std::string& name, const std::string& body) {
        const std::filesystem::path p = temp_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, body), "");
        return QString::fromStdString(p.string());
    }
    // Chooses `choice` and presses OK; `tool` answers the tool it opens.
    template <class Tool, class Answer> int Choose(const char* choice, Answer tool) {
        // The chooser's handler is queued first and the tool's second, in the order the forms
        // appear. The tool's handler may refer to locals of the test, because ShowModal returns
        // before Choose does.
        CurrentScript().ExpectForm<TDefTraType>([choice](TDefTraType& d) {
            forms::Click(d, choice);
            forms::Click(d, "Button1");
        });
        CurrentScript().ExpectForm<Tool>([this, tool](Tool& t) {
            // The import replaces the chooser on the screen; the matrix
            // dialog opens over it.
            EXPECT_EQ(chooser_->isVisible(), (std::is_same_v<Tool, TDefTra>));
            tool(t);
        });
        return chooser_->ShowModal();
    }

    // Declared before the chooser so that the folder is destroyed after it.
    TempDir temp_;
    std::unique_ptr<TDefTraType> chooser_;
};

TEST_F(ChooserOk, ImportedMatricesGiveTheirFileAndOneConductorMore) {
    // A count that the 2 by 2 files cannot produce, so the 3 checked below must come from the
    // import.
    chooser_->ConductorCount = 7;
    // Entries are row, column and value. The first file has one entry to a line and the second has
    // two, and both give a 2 by 2 matrix.
    const QString ind = File("a.ind", "1 1 4.5e-7\n1 2 1.1e-7\n2 1 1.1e-7\n2 2 4.5e-7\n");
    const QString cdx = File("a.cdx", "1 1 9.86e-11 1 2 -4.1e-11\n2 1 -4.1e-11 2 2 9.86e-11\n");
    const QString saved = QString::fromStdString((temp_ / "pair.par").string());
    const int result = Choose<TImpLC>("RadioButton2", [&](TImpLC& d) {
        // The file dialog opens inside the click, so its answer is queued just before it.
        CurrentScript().ExpectOpenFile().Answer(ind);
        forms::Click(d, "Button4");
        CurrentScript().ExpectOpenFile().Answer(cdx);
        forms::Click(d, "Button5");
        CurrentScript().ExpectSaveFile().Answer(saved);
        forms::Click(d, "Button1");
    });
    EXPECT_EQ(result, forms::mrOk);
    EXPECT_EQ(chooser_->ParFileName, saved);
    EXPECT_EQ(chooser_->ConductorCount, 3); // two conductors and the reference
    EXPECT_TRUE(std::filesystem::exists(saved.toStdString()));
}

TEST_F(ChooserOk, CancelledImportChangesNothing) {
    chooser_->ConductorCount = 7;
    Choose<TImpLC>("RadioButton2", [](TImpLC& d) { forms::Click(d, "Button2"); });
    // Name and count are both kept, so a caller can go on using what it had before.
    EXPECT_EQ(chooser_->ParFileName, "before.par");
    EXPECT_EQ(chooser_->ConductorCount, 7);
}

TEST_F(ChooserOk, EnteredMatrixGivesTheWorkingFileAndItsSize) {
    // Five conductors with the reference: the dialog offers four, two are entered.
    chooser_->ConductorCount = 5;
    const int result = Choose<TDefTra>("RadioButton3", [](TDefTra& t) {
        // The chooser counts the reference and the matrix does not: 5 - 1 = 4.
        EXPECT_EQ(forms::Find<QLineEdit>(t, "Size").text(), "4");
        forms::Click(t, "RadioButton2"); // capacitance only
        // Shrinks the grid from four to two before the cells are filled.
        forms::Find<QSpinBox>(t, "UpDown1").setValue(2);
        auto& grid = forms::Find<QTableWidget>(t, "StringGrid1");
        grid.item(0, 0)->setText("40");
        // Cell (1,0) is not typed; its value in the saved file, checked below, comes from
        // mirroring this entry.
        grid.item(0, 1)->setText("-18.5");
        grid.item(1, 1)->setText("25");
        forms::Find<TNumEdit>(t, "eps").setText("2.25");
        forms::Click(t, "OKBtn");
    });
    EXPECT_EQ(result, forms::mrOk);
    const QString working = QString::fromStdString((temp_ / "~temp.~").string());
    EXPECT_EQ(chooser_->ParFileName, working);
    // Two entered conductors and the reference give 3, in place of the 5 at the start.
    EXPECT_EQ(chooser_->ConductorCount, 3);
    const cable::MatrixParRead read = cable::ReadMatrixPar(working.toStdString());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.first.rows(), 2);
    EXPECT_DOUBLE_EQ(read.first(1, 0), -18.5e-12);
    // Shown again, the dialog starts from that count.
    Choose<TDefTra>("RadioButton3", [](TDefTra& t) {
        // The count of 3 left by the first round, less the reference, gives 2.
        EXPECT_EQ(forms::Find<QLineEdit>(t, "Size").text(), "2");
        forms::Click(t, "CancelBtn");
    });
    EXPECT_EQ(chooser_->ConductorCount, 3);
}

} // namespace
