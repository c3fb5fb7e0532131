// The matrix import dialog and the kind chooser that opens it: files read into
// the memos, the checks and the saved parameter file.
#include "cable/DefTra.h"
#include "cable/DefTraType.h"
#include "cable/ImpLC.h"
#include "cable/ShowCablePar.h"

#include "cable/CableData.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace {

using forms::CurrentScript;

// Covers the import dialog alone, without the chooser, so ConductorCount here is the plain matrix
// size.
class ImpLCTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<TImpLC>();
        dialog_->EnsureCreated();
        dialog_->PathCablePara = temp_.path();
    }
    QString File(const std::string& name, const std::string& body) {
        const std::filesystem::path p = temp_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, body), "");
        return QString::fromStdString(p.string());
    }
    std::string Bytes(const QString& path) {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(path.toStdString(), text, error)) << error;
        return text;
    }
    // Declared before the dialog, so the folder still exists when the dialog is destroyed.
    TempDir temp_;
    std::unique_ptr<TImpLC> dialog_;
};

TEST_F(ImpLCTest, EntryFilesAreSavedCapacitanceFirst) {
    // The last row ends with the file, without an entry of a further row.
    const QString ind = File("a.ind", "1 1 4.5e-7\n1 2 1.1e-7\n2 1 1.1e-7\n2 2 4.5e-7\n");
    const QString cdx = File("a.cdx", "1 1 9.86e-11 1 2 -4.1e-11\n2 1 -4.1e-11 2 2 9.86e-11\n");
    const QString saved = QString::fromStdString((temp_ / "a.par").string());
    CurrentScript().ExpectForm<TImpLC>([&](TImpLC& d) {
        EXPECT_FALSE(d.PulBox->isVisible());
        // OK with both memos empty is refused with text 34. Once the inductances are in and the
        // capacitances are still missing, the text is 58.
        CurrentScript().ExpectMessage().WithText(base::LoadStr(34));
        forms::Click(d, "Button1");
        CurrentScript().ExpectOpenFile().Answer(ind);
        forms::Click(d, "Button4");
        // The memo shows a rebuilt matrix and not the file's text: four lines of single entries
        // become two rows, and 4.5e-7 is written as 4.5E-7.
        EXPECT_EQ(d.Memo1->toPlainText(), "4.5E-7  1.1E-7\n1.1E-7  4.5E-7");
        CurrentScript().ExpectMessage().WithText(base::LoadStr(58));
        forms::Click(d, "Button1");
        CurrentScript().ExpectOpenFile().Answer(cdx);
        forms::Click(d, "Button5");
        CurrentScript().ExpectSaveFile().InFolder(QString::fromStdString(temp_.path().string()))
            .Answer(saved);
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog_->ParFileName, saved);
    // The matrix size without the reference; the chooser adds one to it for its own count.
    EXPECT_EQ(dialog_->ConductorCount, 2);
    const std::string text = Bytes(saved);
    // The capacitance rows come first although the inductances were loaded first, so the order of
    // loading does not decide the layout of the file.
    EXPECT_EQ(text, "9.86E-11  -4.1E-11\n-4.1E-11  9.86E-11\n4.5E-7  1.1E-7\n1.1E-7  4.5E-7\n");
    // The cable data reader takes the file as it stands.
    const cable::CableData data = cable::ReadCableDataText(text);
    // The saved file is bare rows of numbers, which the reader classifies as having no keyword.
    EXPECT_EQ(data.Flavour, cable::ParFlavour::NoKeyword);
}

TEST_F(ImpLCTest, BadFilesChangeNothingAndMismatchedMatricesAreRefused) {
    // This format lists just the upper triangle, six entries marked L and then six marked C for
    // three conductors; the lower half has to be filled in by symmetry.
    const QString pul3 = File(
        "p.dat", "1 1 4e-7         L\n1 2 1e-7         L\n1 3 5e-8         L\n"
                 "2 2 4e-7         L\n2 3 1e-7         L\n3 3 4e-7         L\n"
                 "1 1 3e-11         C\n1 2 -1e-11         C\n1 3 -2e-12         C\n"
                 "2 2 3e-11         C\n2 3 -1e-11         C\n3 3 3e-11         C\n");
    // A lone entry in column 5 does not make up a matrix.
    const QString bad = File("bad.dat", "1 5 4e-7         L\n");
    const QString cdx2 = File("b.cdx", "1 1 1e-10\n1 2 0\n2 1 0\n2 2 1e-10\n");
    CurrentScript().ExpectForm<TImpLC>([&](TImpLC& d) {
        d.ComboBox1->setCurrentIndex(1);
        EXPECT_FALSE(d.KestroBox->isVisible());
        CurrentScript().ExpectOpenFile().Answer(pul3);
        forms::Click(d, "Button6");
        EXPECT_EQ(d.Memo3->toPlainText().split('\n').size(), 3);
        // The last row is built from entries (1,3), (2,3) and (3,3), the first two of them
        // mirrored below the diagonal.
        EXPECT_EQ(d.Memo4->toPlainText().split('\n')[2], "  -2E-12  -1E-11  3E-11");
        CurrentScript().ExpectOpenFile().Answer(bad);
        // Containing is used because the message may carry more than the numbered text.
        CurrentScript().ExpectMessage().Containing(base::LoadStr(50));
        forms::Click(d, "Button6");
        // The refused file leaves the matrix loaded earlier in place.
        EXPECT_EQ(d.Memo3->toPlainText().split('\n').size(), 3);
        // Switching back keeps the other format's memos; OK uses only the
        // visible pair: three inductance rows against two capacitance rows.
        d.ComboBox1->setCurrentIndex(0);
        // Puts the 3 by 3 inductances into the memo of the first format, to be set against the 2
        // by 2 capacitances loaded next.
        d.Memo1->setPlainText(d.Memo3->toPlainText());
        CurrentScript().ExpectOpenFile().Answer(cdx2);
        forms::Click(d, "Button5");
        CurrentScript().ExpectMessage().WithText(base::LoadStr(227));
        forms::Click(d, "Button1");
        // mrNone means that the refused OK did not end the modal run.
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        // A cancelled save dialog keeps the dialog open, nothing written.
        d.ComboBox1->setCurrentIndex(1);
        CurrentScript().ExpectSaveFile().Cancel();
        forms::Click(d, "Button1");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    // Neither the refused OK nor the cancelled save has set a name.
    EXPECT_EQ(dialog_->ParFileName, "Not defined");
}

// Starts the chooser with ComputeFromGeometry unset, which is the state the first half of its test
// relies on.
class DefTraTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<TDefTraType>();
        dialog_->EnsureCreated();
        dialog_->MatrixDialog().PathCablePara = temp_.path();
    }
    TempDir temp_;
    std::unique_ptr<TDefTraType> dialog_;
};

TEST_F(DefTraTypeTest, ChoicesOpenTheirTools) {
    dialog_->ConductorCount = 3;
    dialog_->ParFileName = "before.par";
    // Without the editor the first choice is not offered.
    CurrentScript().ExpectForm<TDefTraType>([](TDefTraType& d) {
        EXPECT_FALSE(d.RadioButton1->isEnabled());
        EXPECT_TRUE(d.RadioButton2->isChecked());
        // Choosing RadioButton4 gives message 190 and leaves the chooser open, so the same session
        // can go on to the matrix dialog.
        d.RadioButton4->setChecked(true);
        CurrentScript().ExpectMessage().WithText(base::LoadStr(190));
        forms::Click(d, "Button1");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        // The matrix dialog gets the conductors without the reference;
        // cancelled, nothing changes.
        CurrentScript().ExpectForm<TDefTra>([](TDefTra& t) {
            // Three conductors less the reference leave 2.
            EXPECT_EQ(forms::Find<QLineEdit>(t, "Size").text(), "2");
            forms::Click(t, "CancelBtn");
        });
        d.RadioButton3->setChecked(true);
        forms::Click(d, "Button1");
    });
    // The chooser ends with mrOk even though the matrix dialog was cancelled. A caller has to look
    // at the name and the count, not at the result, to learn whether anything changed.
    EXPECT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog_->ConductorCount, 3);
    EXPECT_EQ(dialog_->ParFileName, "before.par");

    QString opened;
    // Setting the function is what makes the first choice available the next time the chooser is
    // shown. It receives the current ParFileName, and opened is captured by reference so that the
    // test can see it.
    dialog_->ComputeFromGeometry = [&](const QString& name) { opened = name; };
    CurrentScript().ExpectForm<TDefTraType>([](TDefTraType& d) {
        EXPECT_TRUE(d.RadioButton1->isEnabled());
        d.RadioButton1->setChecked(true);
        forms::Click(d, "Button1");
    });
    EXPECT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(opened, "before.par");
}

TEST(ShowCableParTest, DecimalsRebuildTheListing) {
    TShowCablePar w;
    w.EnsureCreated();
    // One-conductor results, with the single value 299792458 as the number whose rounding is
    // followed below.
    w.Results = {Eigen::MatrixXd::Constant(1, 1, 5e-11), Eigen::MatrixXd::Constant(1, 1, 2.5e-7),
                 Eigen::MatrixXd::Constant(1, 1, 50), Eigen::VectorXd::Constant(1, 299792458),
                 Eigen::MatrixXd::Constant(1, 1, 5e-11), Eigen::MatrixXd::Constant(1, 1, 50)};
    w.RowNames = {"L1"};
    w.ShowParameters();
    // The whole line is compared, leading blank included. Three decimals are in force at the
    // start, so 2.99792458 is rounded to 2.998.
    EXPECT_TRUE(w.Memo1->toPlainText().split('\n').contains(" 2.998E+08"));
    // Changing the value is enough to rebuild the listing; ShowParameters is not called again.
    // With one decimal 2.99792458 becomes 3.0.
    w.nodec->setValue(1);
    EXPECT_TRUE(w.Memo1->toPlainText().split('\n').contains(" 3.0E+08"));
    w.nodec->setValue(40); // the control keeps 17
    // The eight decimals of 2.99792458 are followed by nine zeros, which makes 17.
    EXPECT_TRUE(w.Memo1->toPlainText().split('\n').contains(" 2.99792458000000000E+08"));
}

} // namespace
