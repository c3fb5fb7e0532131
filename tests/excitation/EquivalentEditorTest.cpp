// The equivalent editor and the EMP dialog as a user works them: the example
// equivalent built by clicks and typing, saved byte for byte, reopened
// without a save; the summary; a bad file; the preview; the EMP file.
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/DefEkvNew.h"
#include "excitation/ShowSummary.h"
#include "excitation/SpecEmpNew.h"
#include "excitation/equivalent/EkvFile.h"
#include "platform/base/Files.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "results/forms/VisaGraf.h"
#include "tests/excitation/equivalent/EkvExample.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using forms::CurrentScript;

using ekvexample::kExample;

// Works the equivalent editor and the EMP dialog through mouse positions, clicks and typed text,
// and compares the files they save byte for byte. In the equivalent editor a press on the drawing
// stores the values of the element selected before and then selects the one under the pointer, so
// a test presses an empty spot before it reads Ekv. File, message and list dialogs are answered
// from the script, which must be filled before the click that raises them. Each fixture owns its
// dialog and a temporary folder for the files.
std::string Bytes(const std::filesystem::path& p) {
    std::string text, error;
    base::ReadFile(p, text, error);
    return text;
}

class EquivalentEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        d = forms::Create<TDefEkvNew>();
        d->show();
    }
    void TearDown() override {
        d->close();
        delete d;
    }
    // Selects the impedance at a point of the drawing and types its values, which stay in the
    // panel until the next press or OK stores them. The ASSERT returns from this helper only, so
    // after a miss the calling test carries on.
    void Impedance(int x, int y, const char* r, const char* l, const char* c) {
        d->PBoxMouseDown(x, y);
        ASSERT_FALSE(d->ImpedansPanel->isHidden()) << x << ", " << y;
        d->rt->SetText(r);
        d->lt->SetText(l);
        d->ct->SetText(c);
    }
    // Builds the two-wire Thevenin example of the file format by clicks.
    void BuildExample() {
        d->Memo1->setPlainText("Test");
        // Set before the clicks, because V(1,2) and the other elements of the second wire need a
        // count of 2.
        d->NoTradUpDown->setValue(2);
        d->PBoxMouseDown(15, 139);
        EXPECT_EQ(d->StatusPanel0->text(), "Markerat objekt: V(1,1)");
        // A new generator starts as a trapezoid, which is why no waveform is clicked here as it is
        // for V(1,2).
        ASSERT_TRUE(d->trapets->isChecked());
        d->trapetsamp->SetText("100");
        d->trapetsta->SetText("1n");
        d->trapetstb->SetText("50n");
        d->trapetstc->SetText("20n");
        d->PBoxMouseDown(45, 76);
        EXPECT_EQ(d->StatusPanel0->text(), "Markerat objekt: V(1,2)");
        forms::Click(*d->dexp);
        d->dexpamp->SetText("50");
        d->dexpstig->SetText("10n");
        d->dexphalv->SetText("500n");
        d->dexpdelay->SetText("1u");
        Impedance(15, 112, "50", "0", "100p");
        // Applies to the element still selected, so it has to come before the next Impedance call
        // moves the selection on.
        forms::Click(*d->linf);
        Impedance(45, 49, "0", "0", "20p");
        forms::Click(*d->rinf);
        forms::Click(*d->linf);
        Impedance(45, 112, "150", "1u", "0");
        // The ground impedance stays selected with its values still in the panel; callers store
        // them with OK or another press.
        Impedance(52, 220, "0.1", "100n", "0");
        EXPECT_EQ(d->StatusPanel0->text(), "Markerat objekt: Jordimpedans");
        EXPECT_EQ(d->zlabel->text(), "Zjord");
    }
    TempDir dir;
    TDefEkvNew* d = nullptr;
};

TEST_F(EquivalentEditorTest, ExampleSavedByteForByteAndReopenedWithoutSave) {
    BuildExample();
    const std::filesystem::path file = dir / "ex.ekv";
    CurrentScript()
        .ExpectSaveFile()
        .WithFilter("Elmiljöekvivalent (*.ekv)|*.ekv")
        .Answer(QString::fromStdString(file.string()));
    forms::Click(*d->OkBtn);
    EXPECT_EQ(Bytes(file), kExample);
    EXPECT_EQ(d->EkvFileName, file.string());

    // Reopened on the file: nothing changed, no save dialog.
    d->close();
    // Showing the editor again reads EkvFileName back in, so the checks below see the file's
    // contents and not leftovers.
    d->show();
    EXPECT_EQ(d->NoTradEdit->text(), "2");
    EXPECT_FALSE(d->IsModified());
    // A value changed and changed back: still no save dialog.
    Impedance(45, 112, "151", "1u", "0");
    d->PBoxMouseDown(30, 139); // commits, selects nothing
    EXPECT_TRUE(d->IsModified());
    // Being modified is a matter of contents, not of having been touched: OK stores the 150, finds
    // the equivalent equal to the file again and asks nothing.
    Impedance(45, 112, "150", "1u", "0");
    forms::Click(*d->OkBtn);
    EXPECT_EQ(Bytes(file), kExample);
    EXPECT_TRUE(d->ImpedansPanel->isHidden());
}

TEST_F(EquivalentEditorTest, FreshOkAsksAndCancelKeepsEditing) {
    CurrentScript().ExpectSaveFile().Cancel();
    forms::Click(*d->OkBtn);
    EXPECT_EQ(d->ModalResult(), forms::mrNone);
    // A failed write says why and keeps the name and the editor.
    const std::filesystem::path file = dir / "x.ekv";
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(file.string()));
    CurrentScript().ExpectMessage().Containing("x.ekv");
    // Makes the next atomic write fail, which is the one behind this OK. The chosen name is taken
    // over only after a successful write, so EkvFileName stays empty.
    base::FailNthAtomicWrite(1);
    forms::Click(*d->OkBtn);
    EXPECT_EQ(d->ModalResult(), forms::mrNone);
    EXPECT_EQ(d->EkvFileName, "");
    EXPECT_FALSE(base::FileExists(file));
}

TEST_F(EquivalentEditorTest, BadFileLeavesTheEditorUnchanged) {
    BuildExample();
    const excitation::Equivalent before = d->Ekv;
    const std::filesystem::path file = dir / "bad.ekv";
    // Three lines read well before abc fails on the fourth, so the reader is partway through when
    // it gives up and must not have touched Ekv or the wire count. An empty return from the write
    // means success.
    ASSERT_EQ(base::WriteFileAtomic(file, "*x\r\n3\r\n1\r\n1 1 1 abc\r\n"), "");
    CurrentScript().ExpectMessage().Containing("bad.ekv, line 4");
    EXPECT_FALSE(d->ReadEkvFile(file.string()));
    EXPECT_EQ(d->Ekv, before);
    EXPECT_EQ(d->NoTradEdit->text(), "2");
}

TEST_F(EquivalentEditorTest, SummaryAndPreview) {
    BuildExample();
    // Stores the ground impedance left in the panel, so that the text taken next is complete.
    d->PBoxMouseDown(30, 139);
    const std::string before = excitation::EkvText(d->Ekv);
    CurrentScript().ExpectForm<TShowSummary>([](TShowSummary& s) {
        EXPECT_EQ(s.GenTable->rowCount(), 3);
        // The three impedances of the wires and the ground one, which comes last at index 3 with
        // its 0.1 in column 2.
        EXPECT_EQ(s.ImpTable->rowCount(), 4);
        EXPECT_EQ(s.ImpTable->item(3, 0)->text(), "Jord");
        EXPECT_EQ(s.ImpTable->item(3, 2)->text(), "0.1");
        forms::Click(*s.OkBtn);
    });
    forms::Click(*d->SammanStBtn);
    EXPECT_EQ(excitation::EkvText(d->Ekv), before);
    // A wrong cell is reported and the summary stays open until cancelled.
    CurrentScript().ExpectForm<TShowSummary>([](TShowSummary& s) {
        // Column 4 holds the capacitance; the refused -1 must not reach Ekv, as the comparison
        // after the summary checks.
        s.ImpTable->item(1, 4)->setText("-1");
        CurrentScript().ExpectMessage().WithText("Capacitance must be larger or equal to zero");
        forms::Click(*s.OkBtn);
        EXPECT_EQ(s.ModalResult(), forms::mrNone);
        forms::Click(*s.CancelBtn);
    });
    forms::Click(*d->SammanStBtn);
    EXPECT_EQ(excitation::EkvText(d->Ekv), before);

    // Another waveform shows the element's values under its labels until stored.
    d->PBoxMouseDown(15, 139);
    forms::Click(*d->qexp);
    // Values carry over by position: the trapezoid's first, 100, appears as the amplitude and its
    // fourth, 20n, as the delay.
    EXPECT_EQ(d->qexpamp->TypedNumber().value_or(0), 100);
    EXPECT_EQ(d->qexpdelay->TypedNumber().value_or(0), 20e-9);
    // Switching back keeps the next press from storing the generator as another waveform.
    forms::Click(*d->trapets);

    // Two presses, two curves; the DEXP generator (1, 2).
    d->PBoxMouseDown(45, 76);
    forms::Click(*d->Button1);
    forms::Click(*d->Button1);
    ASSERT_TRUE(d->PreviewPlot);
    // The second press adds its curve to the plot already open; closing the editor then closes
    // that plot and clears the pointer.
    EXPECT_EQ(d->PreviewPlot->Chart1->SeriesCount(), 2);
    d->close();
    EXPECT_FALSE(d->PreviewPlot);
}

TEST_F(EquivalentEditorTest, ReadButtonUsesTheLibraryFolderAndDefault) {
    testsupport::StubProgram program(dir.path());
    program.LibraryFolders().PathPorts = dir.path().string() + "/";
    program.DefaultFiles().DefaultEquivalentFile = "Not defined";
    const std::filesystem::path file = dir / "lib.ekv";
    ASSERT_EQ(base::WriteFileAtomic(file, kExample), "");
    // The read button uses the global ListFiles, so the test creates it and afterwards deletes and
    // clears it.
    ListFiles = forms::Create<TListFiles>();
    CurrentScript().ExpectForm<TListFiles>([&](TListFiles& l) {
        EXPECT_EQ(l.Folder, program.LibraryFolders().PathPorts);
        EXPECT_EQ(l.Extension, "*.ekv");
        EXPECT_EQ(l.FileName, "Not defined");
        // Stands in for the user's choice: FileName is the file the editor then loads, while
        // DefaultFile is written back to the program's default files.
        l.FileName = file.string();
        l.DefaultFile = file.string();
        l.SetModalResult(forms::mrOk);
    });
    forms::Click(*d->ReadBtn);
    delete ListFiles;
    ListFiles = nullptr;
    EXPECT_EQ(d->EkvFileName, file.string());
    EXPECT_EQ(program.DefaultFiles().DefaultEquivalentFile, file.string());
    EXPECT_EQ(d->StatusPanel1->text(), QString::fromStdString("Fil: " + file.string()));
    EXPECT_EQ(excitation::EkvText(d->Ekv), kExample);
    EXPECT_EQ(d->Memo1->toPlainText(), "Test");
}

class SpecEmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        d = forms::Create<TSpecEmpNew>();
        d->show();
    }
    void TearDown() override {
        d->close();
        delete d;
    }
    TempDir dir;
    TSpecEmpNew* d = nullptr;
};

TEST_F(SpecEmpTest, HempWrittenReadBackAndUnchangedOkWritesNothing) {
    EXPECT_TRUE(d->peakcheck->isChecked());
    EXPECT_EQ(d->e0t->text(), "");
    forms::Click(*d->peakcheck); // E0 it is
    d->e0t->SetText("65000");
    d->alfat->SetText("4e7");
    d->betat->SetText("6e8");
    d->Memo1->setPlainText("HEMP");
    const std::filesystem::path file = dir / "hemp.emp";
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(file.string()));
    forms::Click(*d->OkBtn);
    // The file holds the peak, not E0. The curve peaks at ln(15) / 5.6e8 = 4.836 ns, where the two
    // exponentials differ by 0.76918, and 65000 × 0.76918 rounds to 49997.
    EXPECT_EQ(Bytes(file), "*HEMP\r\n1\r\n4E+07\r\n6E+08\r\n49997\r\n0\r\n");

    d->close();
    d->show(); // reads EmpFile
    EXPECT_TRUE(d->peakcheck->isChecked());
    EXPECT_EQ(d->e0t->TypedNumber().value_or(0), 49997);
    forms::Click(*d->OkBtn); // unchanged: no dialog
    EXPECT_EQ(d->ModalResult(), forms::mrOk);

    // The rise box shows the times; cleared, the rates of their 5-digit texts.
    forms::Click(*d->stigcheck);
    // For rates of 4e7 and 6e8 the rise from 10 to 90 % of the peak takes 2.4694 ns, and the width
    // at half the peak is 22.981 ns.
    EXPECT_NEAR(d->alfat->TypedNumber().value_or(0), 2.4694e-9, 1e-16);
    EXPECT_NEAR(d->betat->TypedNumber().value_or(0), 22.981e-9, 1e-15);
    forms::Click(*d->stigcheck);
    EXPECT_EQ(d->alfat->TypedNumber().value_or(0), 3.9999e7);
    EXPECT_EQ(d->betat->TypedNumber().value_or(0), 5.9999e8);
    // Rounding the times left 3.9999e7 where the file has 4e7, so the pulse counts as changed and
    // OK asks for a file.
    CurrentScript().ExpectSaveFile().Cancel();
    forms::Click(*d->OkBtn);
    EXPECT_EQ(d->ModalResult(), forms::mrNone);

    // Two plots, two curves.
    forms::Click(*d->Button1);
    forms::Click(*d->Button1);
    ASSERT_TRUE(d->Graph);
    EXPECT_EQ(d->Graph->Chart1->SeriesCount(), 2);
}

TEST_F(SpecEmpTest, OpensOnTheLibrarysSwedishPulseAndRefusesABadFile) {
    testsupport::StubProgram program(dir.path());
    program.LibraryFolders().PathEMP = dir.path().string() + "/";
    const std::filesystem::path svensk = dir / "Svensk.emp";
    // The first number, 2, selects qexp, where the double exponential is 1; the fourth, 10, is the
    // amplitude. Bare line feeds are accepted although the dialog writes CR LF.
    ASSERT_EQ(base::WriteFileAtomic(svensk, "*S\n2\n2\n1\n10\n1e-9\n"), "");
    // SetUp showed the dialog before the library folder was set, so it has to be shown again to
    // look there.
    d->close();
    d->show();
    EXPECT_EQ(d->EmpFile, svensk.string());
    EXPECT_TRUE(d->qexp->isChecked());
    EXPECT_EQ(d->e0t->TypedNumber().value_or(0), 10);
    EXPECT_EQ(d->Memo1->toPlainText(), "S");
    // A file with a word for a number: the message, every field as it was.
    const std::filesystem::path bad = dir / "bad.emp";
    ASSERT_EQ(base::WriteFileAtomic(bad, "1\n4e7\nx\n1\n0\n"), "");
    CurrentScript().ExpectMessage().Containing("bad.emp, line 3");
    EXPECT_FALSE(d->ReadEmpFile(bad.string()));
    // The first line of the bad file names another waveform, so nothing may be applied until the
    // whole file has been read.
    EXPECT_TRUE(d->qexp->isChecked());
    EXPECT_EQ(d->e0t->TypedNumber().value_or(0), 10);
    EXPECT_EQ(d->Memo1->toPlainText(), "S");
}

TEST_F(SpecEmpTest, ShortDexpTimesShowQuestionMarksAndWriteNothing) {
    forms::Click(*d->peakcheck);
    d->e0t->SetText("1");
    d->alfat->SetText("1n");
    // A double exponential is at least about 4.29 times as wide at half peak as its 10 to 90 %
    // rise, the limit being equal rates. Here 4n / 1n is only 4, so no pair of real rates fits.
    d->betat->SetText("4n");
    d->stigcheck->setChecked(true);
    const std::filesystem::path file = dir / "short.emp";
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(file.string()));
    CurrentScript().ExpectMessage().Containing("No real double exponential");
    forms::Click(*d->OkBtn);
    EXPECT_EQ(d->ModalResult(), forms::mrNone);
    EXPECT_FALSE(base::FileExists(file));
    EXPECT_EQ(d->EmpFile, "");
    CurrentScript().ExpectMessage().Containing("No real double exponential");
    // Going from E0 to peak needs the same rates, so it fails with the same message and the field
    // gets a question mark instead of a number.
    forms::Click(*d->peakcheck);
    EXPECT_EQ(d->e0t->text(), "?");
}

} // namespace
