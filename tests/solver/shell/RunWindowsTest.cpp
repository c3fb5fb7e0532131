// The run windows: the solution-method dialog's checks, the summary's
// layout and colours, and a run shown through the observer.
#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "solver/engine/Simulation.h"
#include "solver/shell/SelectSolution.h"
#include "solver/shell/ShowPower.h"
#include "solver/shell/SimulObserver.h"
#include "solver/shell/Summary.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace {

// Each expectation is queued before Choose, because the dialog is modal and the lambda has to work
// its controls while that call is still running.
TEST(SelectSolution, StoresAResidualAndRefusesZero) {
    TSelectSolution dialog;
    bool useLU = true;
    double tolerance = 1e-4;
    forms::CurrentScript().ExpectForm<TSelectSolution>([](TSelectSolution& d) {
        // Choose was given useLU = true, so the residual field starts disabled; checking
        // RadioButton2 enables it.
        EXPECT_FALSE(d.NumEdit1->isEnabled());
        d.RadioButton2->setChecked(true);
        EXPECT_TRUE(d.NumEdit1->isEnabled());
        d.NumEdit1->setText("1e-6");
        forms::Click(d, "Button1");
    });
    ASSERT_TRUE(dialog.Choose(useLU, tolerance));
    EXPECT_FALSE(useLU);
    EXPECT_DOUBLE_EQ(tolerance, 1e-6);

    // LU chosen, the residual still checked: 0 is refused, the dialog stays.
    useLU = true;
    // tolerance still holds 1e-6 from the first round, so a refused 0 that leaked through would
    // show in the last check.
    forms::CurrentScript().ExpectForm<TSelectSolution>([](TSelectSolution& d) {
        d.NumEdit1->setText("0");
        forms::Click(d, "Button1");
        // mrNone means Button1 did not end the dialog, so Button2 has to close it or Choose would
        // not return.
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        forms::Click(d, "Button2");
    });
    forms::CurrentScript().ExpectMessage().WithCaption("Error !").Containing(
        "Residual must be greater than zero");
    EXPECT_FALSE(dialog.Choose(useLU, tolerance));
    EXPECT_TRUE(useLU);
    EXPECT_DOUBLE_EQ(tolerance, 1e-6);
}

// One window is filled twice, so the second Fill must undo both the shown group and the red text
// left by the first.
TEST(Summary, CavityGroupAndMemoryColours) {
    TSummary summary;
    engine::RunSummary s;
    s.cavity = true;
    s.ql = "INF";
    s.mem = "16.06 MB";
    s.memShort = true;
    summary.Fill(s);
    // isHidden reads the widget's own flag; isVisible would be false here in either case, since
    // the window is never shown.
    EXPECT_FALSE(summary.GroupBoxCavity->isHidden());
    EXPECT_EQ(summary.ql->text(), "INF");
    EXPECT_EQ(summary.mem->text(), "16.06 MB");
    EXPECT_TRUE(summary.mem->styleSheet().contains("red"));
    EXPECT_FALSE(summary.totmem->styleSheet().contains("red"));
    s.cavity = false;
    s.memShort = false;
    summary.Fill(s);
    EXPECT_TRUE(summary.GroupBoxCavity->isHidden());
    EXPECT_FALSE(summary.mem->styleSheet().contains("red"));
}

// Gives each test a one-wire, one-source input and a private folder; a test sets its display flags
// in in_ before calling Run.
class ObservedRun : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this suite side by side.
        std::string pattern = (std::filesystem::temp_directory_path() / "solver-shell-run-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        in_.WireGrid = {{"1", "0", "0", "-0.25", "0", "0", "0.25", "0.001", "11"}};
        in_.VoltGrid = {{"1", "0.5", "1", "0", ""}};
        // Equal start and stop give a single frequency, hence the single data row expected in the
        // power window.
        in_.startfreq = in_.stopfreq = 300;
        in_.currentfile = (dir_ / "run.current.dat").string();
        in_.compeff = true;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // The default locale belongs to the whole process, so a test that changes it would
        // otherwise affect those run after it.
        QLocale::setDefault(QLocale::c());
    }
    engine::RunResult Run(TSimulObserver& observer) { return engine::RunEngine(in_, observer); }
    std::filesystem::path dir_;
    engine::SimulationInput in_;
};

// Aborting from the summary must end the run as Cancelled before the current file is created or
// any power text is written.
TEST_F(ObservedRun, SummaryAbortTouchesNoFile) {
    TSummary summary;
    TShowPower power;
    TSimulObserver observer(&summary, &power);
    in_.showsum = true;
    forms::CurrentScript().ExpectForm<TSummary>([](TSummary& s) {
        EXPECT_EQ(s.nobas->text(), "11");
        EXPECT_TRUE(s.GroupBoxCavity->isHidden());
        forms::Click(s, "abort");
    });
    EXPECT_EQ(Run(observer).status, engine::RunStatus::Cancelled);
    // SetUp only names this file, so its existence would mean the run had created it.
    EXPECT_FALSE(std::filesystem::exists(in_.currentfile));
    EXPECT_TRUE(power.RichEdit1->toPlainText().isEmpty());
}

TEST_F(ObservedRun, PowerWindowInTheUsersDecimalMark) {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    TShowPower power;
    TSimulObserver observer(nullptr, &power);
    // Starts non-empty so that the final isEmpty check proves the observer called SetStatus and
    // left an empty text.
    QString status = "before";
    observer.SetStatus = [&](const QString& s) { status = s; };
    in_.showtime = true;
    forms::CurrentScript().ExpectMessage().WithCaption("Computation done!");
    EXPECT_EQ(Run(observer).status, engine::RunStatus::Completed);
    const QStringList lines = power.RichEdit1->toPlainText().split('\n');
    // An ASSERT, because the checks below index lines[2], which must exist.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Frequency [Hz]    Input power [W]"));
    // The input 300 appears as 3,0000E+08 under a heading in Hz, with the Swedish decimal comma.
    EXPECT_TRUE(lines[2].startsWith("  3,0000E+08")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("100,00")) << lines[2].toStdString();
    EXPECT_TRUE(status.isEmpty());
}

} // namespace
