// The field post-processing and data-file windows: opened from the main
// window's menus with the result pages' files, and each run once through its
// files with the dialogs answered.
#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "solver/engine/ResultFiles.h"
#include "solver/project/FrequencyFiles.h"
#include "solver/shell/ComputeFarField.h"
#include "solver/shell/ComputeRadPower.h"
#include "solver/shell/FileConversionTimeToFreq.h"
#include "solver/shell/Interpolate.h"
#include "solver/shell/MainWindow.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace postfieldforms {
namespace {

// Binary mode keeps every line end a single byte, so offsets counted in the string also hold in
// the file on disk. An existing file is replaced. The temporary stream is closed when the
// statement ends, so the form can read the text straight after.
void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// A z-directed one-segment dipole (0, 1, 0 A over 10 mm) at 299.8 MHz.
void WriteDipole(const std::filesystem::path& file) {
    // The current rises from 0 to 1 A and falls back to 0 between z = 0.095 and 0.105. The area
    // under that triangle is 1 A · 10 mm / 2 = 5e-3 A·m, the moment that the far-field check
    // relies on.
    Write(file, std::string(engine::CurrentHeader) +
                    "\n-1 -1 299800000 0 0 0 0 0 0\n0 1 0 0 0.095 0 0 0 0\n"
                    "1 1 0 0 0.1 1 0 1 0\n2 1 0 0 0.105 0 0 0 0\n");
}

} // namespace

// Checks that the menu entries exist and are enabled, and that an opened window takes over the
// file names which the result pages hold at that moment. The edits are therefore filled before the
// actions are triggered.
TEST(PostFieldMenus, OpenTheirWindowsWithTheResultPagesFiles) {
    quill::SolverSettings settings;
    settings.ShowKavloMeny = true;
    TMain w(settings);
    for (const char* name :
         {"Computefarfield1", "Computeradiatedpower1", "Convert1", "Interpolatedatafile1"}) {
        QAction* a = w.findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    // The names are only handed over here; nothing has been analysed yet. This is why "Compute" is
    // still expected to be disabled once the window is open.
    w.rescurrentfile->setText("/p/a.current.dat");
    w.resfarfieldfile->setText("/p/a.farfield.dat");
    w.resnearfieldfile->setText("/p/a.nearfield.dat");
    w.findChild<QAction*>("Computefarfield1")->trigger();
    w.findChild<QAction*>("Computeradiatedpower1")->trigger();
    // The windows are found by type as children of the main window, which owns them, so these
    // pointers must not be used after `w` is gone.
    auto* field = w.findChild<TComputeFarField*>();
    auto* power = w.findChild<TComputeRadPower*>();
    ASSERT_TRUE(field && power);
    EXPECT_EQ(field->CurrentFileName, "/p/a.current.dat");
    EXPECT_EQ(field->NearFieldFileName, "/p/a.nearfield.dat");
    EXPECT_EQ(power->FarFieldFileName, "/p/a.farfield.dat");
    EXPECT_TRUE(field->isVisible());
    EXPECT_FALSE(field->ComputeBtn->isEnabled());
    field->close();
    power->close();
}

// A PEC geometry beside the file: the box is ticked, the far field of the
// dipole and its image is written; the power of that file is listed; a PMC
// choice asks first, and "No" writes nothing.
TEST(ComputeFarFieldForm, FileAnalysisComputationAndPower) {
    TempDir dir;
    WriteDipole(dir / "d.current.dat");
    // The geometry file shares the stem "d" with the current file and has to exist before
    // SelectFile, because the plane is looked up during the file analysis.
    Write(dir / "d.geo", "* dipole\n1\n");
    quill::SolverSettings settings;
    // Twelve digits are needed for the 1e-9 comparison below: the expected field is about 1.88,
    // and six written digits would already be off by up to 5e-6.
    settings.FilePrecision = 12;
    TComputeFarField form(settings);
    form.SelectFile(Q(dir / "d.current.dat"));
    EXPECT_EQ(form.nofreqlabel->text(), "File contains one frequency and 3 current elements");
    EXPECT_EQ(form.gplabel->text(), "PEC ground plane is defined in geometry file");
    EXPECT_TRUE(form.pecplane->isChecked());
    EXPECT_TRUE(form.ComputeBtn->isEnabled());
    EXPECT_EQ(form.FarFieldFileName, Q(dir / "d.farfield.dat"));

    // Answers are queued before the click, because ComputeBtnClick opens its dialogs itself and
    // returns only when the run is over. They are listed in the order in which the run asks: first
    // the file name, then the closing message.
    forms::CurrentScript()
        .ExpectSaveFile()
        .WithFileName(Q(dir / "d.farfield.dat"))
        .Answer(Q(dir / "d.farfield.dat"));
    // The end says where the file went.
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Computation done!")
        .WithText("Far-field written to\n" + Q(dir / "d.farfield.dat"));
    form.ComputeBtnClick();
    EXPECT_FALSE(form.Busy());
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error))
        << error;
    // The test leaves the angle fields alone, so these 31 · 121 = 3751 directions are the window's
    // default grid.
    ASSERT_EQ(data.blocks.at(0).rows.size(), 31u * 121u);
    // θ = 0: twice the free-space field of a vertical element is 0 there; at
    // 90° the pair adds in phase: 2·ωμ0·Ih/(4π).
    const auto& last = data.blocks[0].rows.back();
    // With μ0 = 4πe-7 the expression reduces to 2·ω·1e-7·5e-3. For ω = 1.8837e9 this gives about
    // 1.8837, where the factor 2 comes from the image in the PEC plane.
    const double omega = 2 * M_PI * 299.8e6;
    EXPECT_NEAR(last[2], 2 * omega * 4e-7 * M_PI * 5e-3 / (4 * M_PI), 1e-9);

    // The two plane boxes exclude each other: choosing PMC has to clear the PEC tick that the
    // geometry file had set.
    form.pmcplane->click();
    EXPECT_FALSE(form.pecplane->isChecked());
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .Containing("PMC plane")
        .Answer(forms::mrNo);
    // The result of the first run is removed, so that the file's absence afterwards proves that
    // "No" stopped the run. Only the question is queued, since it comes before a file name is
    // asked for.
    std::filesystem::remove(dir / "d.farfield.dat");
    form.ComputeBtnClick();
    EXPECT_FALSE(std::filesystem::exists(dir / "d.farfield.dat"));

    // Near field without a plane: the question, then a refused z-start.
    form.pmcplane->click();
    form.ComputeNearField->setChecked(true);
    EXPECT_TRUE(form.NearFieldPanel->isVisibleTo(&form));
    // PEC is ticked again, so the grid may not reach below the plane at z = 0. A z-start of -0.1
    // is refused by a message, and no save dialog is queued because the run should not get that
    // far.
    form.pecplane->click();
    form.zstartt->setText("-0.1");
    forms::CurrentScript().ExpectMessage().WithText("z-start should be greater or equal to 0");
    form.ComputeBtnClick();

    // This header has only some of the expected column names, so the first line alone is enough to
    // reject the file. The message must name the file, the line and the header that was wanted.
    Write(dir / "x.dat", "n wire x y z\n");
    forms::CurrentScript().ExpectMessage().WithText(
        Q("The specified file is not a current file\n\"" + (dir / "x.dat").string() +
          "\", line 1: not the header \"" + engine::CurrentHeader + "\""));
    form.SelectFile(Q(dir / "x.dat"));
    // The file chosen before stays chosen.
    EXPECT_TRUE(form.ComputeBtn->isEnabled());
    EXPECT_EQ(form.cfile->text(), "d.current.dat");
}

// While computing only "Abort" lives and a close waits; "Abort" stops before
// the next block, which leaves the earlier ones in the file.
TEST(ComputeFarFieldForm, BusyStateAndAbort) {
    TempDir dir;
    // One block of three elements, written twice under different frequencies. With two blocks the
    // results can tell a run that was stopped early (0 blocks) from a complete one (2 blocks).
    const std::string lines = "0 1 0 0 0.095 0 0 0 0\n1 1 0 0 0.1 1 0 1 0\n2 1 0 0 0.105 0 0 0 0\n";
    Write(dir / "d.current.dat", std::string(engine::CurrentHeader) + "\n-1 -1 1e8 0 0 0 0 0 0\n" +
                                     lines + "-1 -1 2e8 0 0 0 0 0 0\n" + lines);
    quill::SolverSettings settings;
    TComputeFarField form(settings);
    form.SelectFile(Q(dir / "d.current.dat"));
    bool checked = false;
    // A zero timer fires only when events are processed, and nothing processes them before
    // ComputeBtnClick does so during its run. The lambda therefore sees the window in the middle
    // of a computation, and `checked` proves that it ran at all.
    QTimer::singleShot(0, &form, [&] {
        checked = true;
        EXPECT_TRUE(form.Busy());
        EXPECT_FALSE(form.CloseBtn->isEnabled());
        EXPECT_FALSE(form.BrowseBtn->isEnabled());
        EXPECT_FALSE(form.FarFieldPanel->isEnabled());
        EXPECT_TRUE(form.AbortBtn->isVisibleTo(&form));
        form.AbortBtn->click();
    });
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.farfield.dat"));
    forms::CurrentScript()
        .ExpectMessage()
        .WithText("Computation aborted!")
        .WithCaption("Computation done!");
    form.ComputeBtnClick();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(form.Busy());
    EXPECT_TRUE(form.CloseBtn->isEnabled());
    // An aborted run still leaves a file that reads as a far-field result, so the read has to
    // succeed even though no block was written.
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error));
    EXPECT_EQ(data.blocks.size(), 0u); // the abort came before the first block

    // A close asked for while computing closes the window once it is done.
    form.show();
    QTimer::singleShot(0, &form, [&] { EXPECT_FALSE(form.close()); }); // waits
    // Only the save dialog is queued for this run: the window is to go away when the run ends,
    // with no closing message expected.
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.farfield.dat"));
    form.ComputeBtnClick();
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error));
    // Both blocks are present, which shows that a waiting close lets the computation finish
    // instead of aborting it.
    EXPECT_EQ(data.blocks.size(), 2u);
}

// Covers the whole path of the power window: choosing a file, listing one line per frequency with
// the columns under their titles, saving the list, and the value itself against a closed form.
TEST(ComputeRadPowerForm, ListsAndSavesThePower) {
    TempDir dir;
    std::string text = std::string(engine::FarFieldHeader) + "\n";
    for (double f : {1e8, 2e8}) {
        text += engine::BlockMarker(engine::ResultKind::FarField, f, 6);
        // θ takes 19 values and φ takes 37, which makes the 703 directions reported below. The
        // amplitude is 1 in every direction, so the power depends only on how the grid is summed.
        for (int th = 0; th <= 180; th += 10)
            for (int ph = 0; ph <= 360; ph += 10)
                text += std::to_string(th) + ' ' + std::to_string(ph) + " 1 0 0 0 -300 -300\n";
    }
    Write(dir / "c.farfield.dat", text);
    quill::SolverSettings settings;
    TComputeRadPower form(settings);
    // The window must be visible and its events processed before the positions of text and labels
    // are compared; without that the layout has not settled and the coordinates mean nothing.
    form.show();
    forms::CurrentScript().ExpectOpenFile().Answer(Q(dir / "c.farfield.dat"));
    forms::Click(*form.BrowseBtn);
    EXPECT_EQ(form.nofreqlabel->text(), "File contains 2 frequencies and 703 directions");
    forms::Click(*form.ComputeBtn);
    QApplication::processEvents();
    EXPECT_EQ(form.ResultMemo->document()->blockCount(), 2);
    // One line a block, not wrapped, each column under its title.
    EXPECT_EQ(form.ResultMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    for (QTextBlock b = form.ResultMemo->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.layout()->lineCount(), 1);
    // Gives the x of a character in the form's coordinates. The cursor rectangle is relative to
    // the memo's viewport, so it is mapped to the form, where it can be compared with a label.
    const auto columnX = [&](int position) {
        QTextCursor at(form.ResultMemo->document());
        at.setPosition(position);
        return form.ResultMemo->viewport()
            ->mapTo(&form, form.ResultMemo->cursorRect(at).topLeft())
            .x();
    };
    const QString first = form.ResultMemo->document()->firstBlock().text();
    // Gives the x at which a title's text starts, in the same coordinates: the left edge of the
    // label inside its frame, plus its margin.
    const auto titleX = [&](const char* name) {
        auto* title = form.findChild<QLabel*>(name);
        return title->mapTo(&form, title->contentsRect().topLeft()).x() + title->margin();
    };
    EXPECT_NEAR(titleX("Label2"), columnX(1), 3);
    // The second column starts just after the last blank of the line; searching from the end keeps
    // the check independent of how many blanks separate the columns.
    EXPECT_NEAR(titleX("Label3"), columnX(static_cast<int>(first.lastIndexOf(' ')) + 1), 3);
    // Widening the window must not pull the titles away from their columns, so the alignment is
    // measured again after the new layout.
    form.resize(form.width() + 200, form.height());
    QApplication::processEvents();
    EXPECT_NEAR(titleX("Label3"), columnX(static_cast<int>(first.lastIndexOf(' ')) + 1), 3);
    // The text to be saved starts with the nine digits of the frequency and a blank, so the power
    // begins at offset 10, where it is parsed further down.
    const std::string saved = form.SavedText();
    EXPECT_EQ(saved.substr(0, 10), "100000000 ");
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "p.dat"));
    forms::Click(*form.MultiLineButton1);
    std::ifstream in(dir / "p.dat", std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, saved);
    // Δθ cot(Δθ/2)·2π/η for |E| = 1 on a 10° grid.
    const double d = 10 * M_PI / 180, eta = std::sqrt(4e-7 * M_PI / 8.85415e-12);
    EXPECT_NEAR(std::stod(saved.substr(10)), 2 * M_PI / eta * d / std::tan(d / 2), 1e-12);
}

// Takes a small table through analysis, range and resampling, then asks for a range beyond the
// data. Values between two points must lie on the straight line that joins them.
TEST(InterpolateForm, CreatesTheResampledFile) {
    TempDir dir;
    Write(dir / "in.dat", "x y1 y2\n0 0 10\n1 10 20\n2 20 40\n");
    quill::SolverSettings settings;
    TInterpolate form(settings);
    // Setting the text is enough to start the analysis, so the counts can be checked without
    // another call. The title line counts as the one comment line.
    form.OrgFileNameEdit->setText(Q(dir / "in.dat"));
    EXPECT_TRUE(form.Analyzed());
    EXPECT_EQ(form.nocolslabel->text(), "3");
    EXPECT_EQ(form.nocomlineslabel->text(), "1");
    // This copies the x range of the data into the edits. It needs an analysed file, and the
    // number of points is still free to be set afterwards.
    form.SetOrgXvaluesBtnClick();
    EXPECT_EQ(form.StopXEdit->text(), "2");
    // Five points from 0 to 2 give a step of 2 / 4 = 0.5. At x = 1.5 the columns lie halfway
    // between 10 and 20 and between 20 and 40, hence 15 and 30. The title line is not carried
    // over.
    form.NoPointsEdit->setText("5");
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "out.dat"));
    form.CreateFileBtnClick();
    std::ifstream in(dir / "out.dat", std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, "0 0 10\n0.5 5 15\n1 10 20\n1.5 15 30\n2 20 40\n");

    // The data end at x = 2, so a stop value of 3 would need extrapolation. It is refused before a
    // file name is asked for.
    form.StopXEdit->setText("3");
    forms::CurrentScript().ExpectMessage().WithText(
        "Stop X-value cannot be greater than stop X-value of original data file!");
    form.CreateFileBtnClick();
}

// Builds two time signals whose source is known, converts them into the two frequency files, and
// then checks two refusals in the same window.
TEST(TimeConversionForm, WritesBothFilesAndRefusesBadInput) {
    TempDir dir;
    std::string high = "t u\n", low = "t u\n";
    for (int i = 0; i < 64; ++i) {
        // A constant plus exactly three periods in 64 samples, so the signal repeats without a
        // jump. It is divided as by a source of 10 ohms loaded with 1000 and with 50 ohms: factors
        // of 1000/1010 and 50/60.
        const double u = 0.5 + std::cos(2 * M_PI * 3 * i / 64.0);
        high += std::to_string(i) + "e-9 " + std::to_string(u * 1000 / 1010) + "\n";
        low += std::to_string(i) + "e-9 " + std::to_string(u * 50 / 60) + "\n";
    }
    Write(dir / "high.txt", high);
    Write(dir / "low.txt", low);
    quill::SolverSettings settings;
    TFileConversionTimeToFreq form(settings);
    form.UhighFileName->setText(Q(dir / "high.txt"));
    form.UlowFileName->setText(Q(dir / "low.txt"));
    forms::CurrentScript().ExpectSaveFile().WithFileName("Uo(f)").Answer(Q(dir / "u0.dat"));
    forms::CurrentScript().ExpectSaveFile().WithFileName("Z(f)").Answer(Q(dir / "z.dat"));
    form.Button4Click();
    for (const char* name : {"u0.dat", "z.dat"}) {
        const quill::FrequencyRange range = quill::ReadFrequencyFileRange(dir / name);
        EXPECT_TRUE(range.valid) << name;
        // A real signal of 64 samples has 64 / 2 + 1 = 33 independent frequencies, from zero up to
        // half the sampling rate.
        EXPECT_EQ(range.dataLines, 33) << name;
    }

    form.Rlowt->setText("1000");
    forms::CurrentScript().ExpectMessage().WithText(
        "The high resistance must be larger than the low");
    form.Button4Click();
    // The resistance is put back first, so that the missing file is the only reason left for a
    // refusal.
    form.Rlowt->setText("50");
    form.UlowFileName->setText(Q(dir / "missing.txt"));
    forms::CurrentScript().ExpectMessage().WithText(
        "The specified file for Ulow(t) couldn't be found");
    form.Button4Click();
}

} // namespace postfieldforms

namespace postfieldforms {
namespace {

// The three windows shown without waiting, each as its menu command opens it.
forms::Form* OpenFromMenu(TMain& w, const char* command) {
    // Triggers the command and returns the first visible window of the three types. Callers must
    // have closed the window opened before, or that one could be returned instead. The result is
    // null when none is showing.
    w.findChild<QAction*>(command)->trigger();
    // Closed windows can remain as hidden children of the main window, so being a child is not
    // enough and visibility is tested as well.
    for (forms::Form* form : w.findChildren<forms::Form*>(QString(), Qt::FindDirectChildrenOnly))
        if (form->isVisible() &&
            (qobject_cast<TComputeFarField*>(form) || qobject_cast<TComputeRadPower*>(form) ||
             qobject_cast<TInterpolate*>(form)))
            return form;
    return nullptr;
}

// Judges from the outside what a user would notice: a wait cursor still set, or "Close" or
// "Browse..." still disabled. It complements the window's own Busy(), which could be reset while
// one of these is left behind.
bool Busy(QWidget& form) {
    return QApplication::overrideCursor() != nullptr ||
           !forms::Find<QPushButton>(form, "CloseBtn").isEnabled() ||
           !forms::Find<QPushButton>(form, "BrowseBtn").isEnabled();
}

} // namespace

// "Close", Esc and the title bar's close each close the window, which the
// menu command then shows again.
TEST(PostFieldWindows, CloseButtonEscAndTitleBarCloseThem) {
    quill::SolverSettings settings;
    TMain w(settings);
    const std::pair<const char*, std::function<void(forms::Form&)>> ways[] = {
        {"Close", [](forms::Form& f) { forms::Click(f, "CloseBtn"); }},
        {"Esc", [](forms::Form& f) { forms::PressKey(f, Qt::Key_Escape); }},
        {"title bar",
         [](forms::Form& f) {
             // Closing the native window takes the route of the title bar rather than calling the
             // widget's close(). The handle exists because the window has been shown, and pending
             // events are processed so that the close has arrived before the check.
             f.windowHandle()->close();
             forms::ProcessPendingEvents();
         }},
    };
    // All three ways are tried on each window in turn with one main window, so each opening after
    // the first also checks that the command shows the window again.
    for (const char* command :
         {"Computefarfield1", "Computeradiatedpower1", "Interpolatedatafile1"})
        for (const auto& [way, close] : ways) {
            forms::Form* form = OpenFromMenu(w, command);
            ASSERT_NE(form, nullptr) << command;
            close(*form);
            EXPECT_FALSE(form->isVisible()) << command << " by " << way;
            // If a way of closing fails, the window is hidden here all the same; otherwise
            // OpenFromMenu would find it for the next command and report misleading failures.
            form->hide();
        }
}

// A failure of any kind in the file analysis or the computation (here a
// logic error and running out of memory, which the readers do not catch)
// ends in the window's error box; the window is idle again, computes again
// and closes.
TEST(ComputeFarFieldForm, AnyFailureLeavesTheWindowUsable) {
    TempDir dir;
    WriteDipole(dir / "d.current.dat");
    const QString file = Q(dir / "d.current.dat");
    // Each case replaces one step of the window with a function that throws. `nearField` picks the
    // computation, and `message` is the exact text of the error box.
    const struct {
        const char* name;
        std::function<void(TComputeFarField&)> inject;
        bool nearField;
        const char* message;
    } cases[] = {
        {"analysis",
         [](TComputeFarField& f) {
             f.Analyse = [](const std::string&, postfield::ElementTables&, std::string&) -> bool {
                 throw std::bad_alloc();
             };
         },
         false, "Not enough memory to finish the computation"},
        {"far field",
         [](TComputeFarField& f) {
             f.FarFieldRun = [](auto&&...) -> postfield::RunOutcome {
                 throw std::logic_error("index out of range");
             };
         },
         false, "index out of range"},
        {"near field",
         [](TComputeFarField& f) {
             // An int is not a std::exception and carries no text, so this reaches the last
             // handler, which can only report an unknown error.
             f.NearFieldRun = [](auto&&...) -> postfield::RunOutcome { throw 42; };
         },
         true, "The computation ended with an unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quill::SolverSettings settings;
        TMain w(settings);
        w.rescurrentfile->setText(file);
        auto* form = static_cast<TComputeFarField*>(OpenFromMenu(w, "Computefarfield1"));
        ASSERT_NE(form, nullptr);
        // The real steps are kept before one is replaced, because the second half of the test puts
        // them back into the same window.
        const auto analyse = form->Analyse;
        const auto farField = form->FarFieldRun;
        const auto nearField = form->NearFieldRun;
        c.inject(*form);
        if (c.nearField)
            forms::Click(*form->ComputeNearField);
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        // A failing analysis shows its error during "Browse...", so there is no file to compute
        // from: "Compute" is not clicked and no save dialog is queued. In the other cases the file
        // is accepted and the error follows the save dialog.
        const bool failsInAnalysis = !c.nearField && std::string(c.name) == "analysis";
        if (!failsInAnalysis)
            forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.field.dat"));
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(c.message);
        forms::Click(*form->BrowseBtn);
        if (!failsInAnalysis)
            forms::Click(*form->ComputeBtn);
        // The window's own flag and its visible state are checked separately, and "Compute" must
        // be back in the place that "Abort" takes during a run.
        EXPECT_FALSE(form->Busy());
        EXPECT_FALSE(Busy(*form));
        EXPECT_TRUE(form->ComputeBtn->isVisibleTo(form));
        EXPECT_FALSE(form->AbortBtn->isVisibleTo(form));

        // The same window computes once the failure is gone.
        form->Analyse = analyse;
        form->FarFieldRun = farField;
        form->NearFieldRun = nearField;
        // The file is chosen again in every case, since a failed analysis left none chosen.
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.field.dat"));
        forms::CurrentScript()
            .ExpectMessage()
            .WithCaption("Computation done!")
            .WithText(Q(std::string(c.nearField ? "Near" : "Far") + "-field written to\n" +
                        (dir / "d.field.dat").string()));
        forms::Click(*form->BrowseBtn);
        forms::Click(*form->ComputeBtn);
        EXPECT_TRUE(std::filesystem::exists(dir / "d.field.dat"));
        // All cases write to the same name, so the file is removed to keep the next case's
        // existence check from being met by this one.
        std::filesystem::remove(dir / "d.field.dat");
        forms::Click(*form->CloseBtn);
        EXPECT_FALSE(form->isVisible());
    }
}

namespace {

// Three blocks of the same lines: the text and where each of its lines
// begins (starts[n] for line n + 1, starts.back() the end).
struct BlockFile {
    std::string text;
    std::vector<std::size_t> starts;
};
// Builds the text line by line. With three rows it has 1 + 3 · (1 + 3) = 13 lines, with six rows 1
// + 3 · (1 + 6) = 22.
BlockFile ThreeBlocks(const char* header, const std::vector<std::string>& rows) {
    BlockFile f;
    const auto add = [&](const std::string& line) {
        // The offset is taken before the line is appended, so starts[n] is also the length of the
        // text up to the end of line n.
        f.starts.push_back(f.text.size());
        f.text += line + '\n';
    };
    add(header);
    for (const char* frequency : {"1e+08", "2e+08", "3e+08"}) {
        // A marker has as many fields as the rows of its kind: nine in a current file and eight in
        // a far-field file. The header's content decides which ending is used.
        add(std::string("-1 -1 ") + frequency + " 0 0 0 0" +
            (header == std::string(engine::CurrentHeader) ? " 0 0" : " 0"));
        for (const std::string& row : rows)
            add(row);
    }
    f.starts.push_back(f.text.size());
    return f;
}

BlockFile CurrentFile() {
    return ThreeBlocks(engine::CurrentHeader,
                       {"0 1 0 0 0.095 0 0 0 0", "1 1 0 0 0.1 1 0 1 0", "2 1 0 0 0.105 0 0 0 0"});
}

// θ 0 and 90, φ 0, 180 and 360: six directions a block.
BlockFile FarFieldFile() {
    std::vector<std::string> rows;
    for (const char* th : {"0", "90"})
        for (const char* ph : {"0", "180", "360"})
            rows.push_back(std::string(th) + ' ' + ph + " 1 0 0 0 -300 -300");
    return ThreeBlocks(engine::FarFieldHeader, rows);
}

// A place to cut one of those files, and what is said of the rest: when it
// is chosen (empty: taken, `taken` its count text) and when a computation
// meets it after it was chosen whole. `path` stands for the file's name.
struct Cut {
    const char* where;
    // The number of bytes kept, so an offset taken from `starts` cuts exactly between two lines.
    std::size_t at;
    std::string chosen, taken, computed;
};

std::string Named(std::string text, const std::string& path) {
    for (std::size_t at; (at = text.find("<file>")) != std::string::npos;)
        text.replace(at, 6, path);
    return text;
}

// Lines 1 header, 2 and 6 and 10 markers, 13 the last.
std::vector<Cut> CurrentFileCuts(const BlockFile& f) {
    const std::string cut = "the file was cut inside this line";
    const std::string block3 = "Block 3 of \"<file>\" (frequency 3e+08 Hz): ";
    // Cuts inside a line are reported by line number, cuts between lines by what the block lacks.
    // Cutting at starts[12] keeps 12 lines, so block 3 has two of its three elements. At starts[9]
    // two whole blocks remain: a valid file when chosen, but too short for a computation that
    // counted three.
    return {
        {"inside the header", 5,
         "The specified file is not a current file\n\"<file>\", line 1: " + cut, "",
         "\"<file>\": line 1 is not the header"},
        {"after the header", f.starts[1], "The specified current file is empty", "",
         "\"<file>\" ends before block 1"},
        {"before the last line end", f.text.size() - 1, "\"<file>\", line 13: " + cut, "",
         "\"<file>\", line 13: " + cut},
        {"inside a number of the last line", f.text.size() - 3, "\"<file>\", line 13: " + cut, "",
         "\"<file>\", line 13: " + cut},
        {"inside the last block's marker", f.starts[9] + 10, "\"<file>\", line 10: " + cut, "",
         "\"<file>\", line 10: " + cut},
        {"at a line end inside the last block", f.starts[12],
         block3 + "2 current lines, 3 in the first block", "",
         block3 + "2 current lines, 3 in the first block"},
        {"after the last block's marker", f.starts[10],
         block3 + "0 current lines, 3 in the first block", "",
         block3 + "0 current lines, 3 in the first block"},
        {"at the end of block 2", f.starts[9], "",
         "File contains 2 frequencies and 3 current elements", "\"<file>\" ends before block 3"},
    };
}

// Lines 1 header, 2 and 9 and 16 markers, 22 the last.
std::vector<Cut> FarFieldFileCuts(const BlockFile& f) {
    const std::string cut = "the file was cut inside this line";
    const std::string block3 = "Block 3 of \"<file>\" (frequency 3e+08 Hz): ";
    // Dropping the last three bytes turns the final "-300" into "-3", which still reads as a
    // number. Only the missing line end gives the cut away, which is why an unfinished last line
    // is refused even when all its digits are there. `computed` stays empty, as these files are
    // not cut after being chosen.
    return {
        {"inside the header", 7,
         "The specified file is not a far-field file\n\"<file>\", line 1: " + cut, "", ""},
        {"after the header", f.starts[1], "The specified far-field file is empty", "", ""},
        {"before the last line end", f.text.size() - 1, "\"<file>\", line 22: " + cut, "", ""},
        {"inside a number of the last line", f.text.size() - 3, "\"<file>\", line 22: " + cut, "",
         ""},
        {"inside the last block's marker", f.starts[15] + 4, "\"<file>\", line 16: " + cut, "", ""},
        {"at a line end inside the last block", f.starts[21],
         block3 + "5 direction lines, 6 in the first block", "", ""},
        {"after the last block's marker", f.starts[16],
         block3 + "0 direction lines, 6 in the first block", "", ""},
        {"at the end of block 2", f.starts[15], "", "File contains 2 frequencies and 6 directions",
         ""},
    };
}

// Chooses `file` through the window's "Browse...", with the error it gives.
void Choose(forms::Form& form, const std::string& file, const std::string& error = {}) {
    // The answers are queued before the click. An empty `error` means that the file should be
    // accepted without a message; otherwise the placeholder in it becomes the name of the file.
    forms::CurrentScript().ExpectOpenFile().Answer(Q(file));
    if (!error.empty())
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(
            forms::Q(Named(error, file)));
    forms::Click(form, "BrowseBtn");
}

// With `good` chosen, chooses each cut of it as `path`: one refused leaves
// `good` chosen with its counts and "Compute" (`kept` checks the rest), one
// taken shows its counts and is followed by `good` again. `chosen` is the
// window's file.
void ChooseEachCut(forms::Form& form, const BlockFile& whole, const std::string& good,
                   const std::string& path, const std::vector<Cut>& cuts,
                   const std::function<QString()>& chosen, const std::function<void()>& kept) {
    // The counts are read once at the start, so `good` must already have been chosen when this is
    // called.
    auto& counts = forms::Find<QLabel>(form, "nofreqlabel");
    const QString goodCounts = counts.text();
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.where);
        Write(path, whole.text.substr(0, c.at));
        Choose(form, path, c.chosen);
        if (c.chosen.empty()) {
            EXPECT_EQ(counts.text(), forms::Q(c.taken));
            EXPECT_EQ(chosen(), Q(path));
            // An accepted cut has replaced the chosen file. Choosing `good` again restores the
            // starting point that the next cut is compared with.
            Choose(form, good);
            continue;
        }
        // After a refusal the file name, the counts and the "Compute" button must all still belong
        // to `good`; a partial update would let a run mix two files.
        EXPECT_EQ(chosen(), Q(good));
        EXPECT_EQ(counts.text(), goodCounts);
        EXPECT_TRUE(counts.isVisibleTo(&form));
        EXPECT_TRUE(forms::Find<QPushButton>(form, "ComputeBtn").isEnabled());
        kept();
    }
}

} // namespace

// A current file cut anywhere is refused when it is chosen, naming the file
// and the line or block, unless the cut left whole blocks; the file chosen
// before stays chosen, with its counts, and computes.
TEST(ComputeFarFieldForm, CutCurrentFilesAreRefusedAndKeepTheFileBefore) {
    TempDir dir;
    const BlockFile whole = CurrentFile();
    const std::string good = (dir / "g.current.dat").string(),
                      path = (dir / "c.current.dat").string();
    Write(good, whole.text);
    quill::SolverSettings settings;
    TMain w(settings);
    auto* form = static_cast<TComputeFarField*>(OpenFromMenu(w, "Computefarfield1"));
    ASSERT_NE(form, nullptr);
    Choose(*form, good);
    ASSERT_EQ(form->nofreqlabel->text(), "File contains 3 frequencies and 3 current elements");
    ChooseEachCut(
        *form, whole, good, path, CurrentFileCuts(whole), [&] { return form->CurrentFileName; },
        [&] {
            EXPECT_EQ(form->cfile->text(), "g.current.dat");
            EXPECT_EQ(form->FarFieldFileName, Q(dir / "g.farfield.dat"));
            EXPECT_TRUE(form->gplabel->isVisibleTo(form));
            // The analysed tables are checked as well as the labels, since the computation works
            // from them and a refused file must not have overwritten them.
            EXPECT_EQ(form->Tables().noFrequencies, 3);
        });
    // The final run shows that the kept state is usable and not just displayed: all three blocks
    // of the good file reach the output.
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "g.farfield.dat"));
    forms::CurrentScript().ExpectMessage().WithCaption("Computation done!");
    forms::Click(*form->ComputeBtn);
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "g.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error))
        << error;
    EXPECT_EQ(data.blocks.size(), 3u);
    forms::Click(*form->CloseBtn);
}

// A current file chosen whole and cut before "Compute": the computation says
// where, and the far-field or near-field file of that name is left as it was,
// with no temporary file beside it.
TEST(ComputeFarFieldForm, ComputationFromACutFileKeepsTheEarlierFile) {
    TempDir dir;
    const BlockFile whole = CurrentFile();
    const std::string path = (dir / "c.current.dat").string();
    quill::SolverSettings settings;
    TMain w(settings);
    auto* form = static_cast<TComputeFarField*>(OpenFromMenu(w, "Computefarfield1"));
    ASSERT_NE(form, nullptr);
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Both kinds of run use the same window, each with its own output name.
    for (const bool nearField : {false, true}) {
        SCOPED_TRACE(nearField ? "near field" : "far field");
        forms::Click(nearField ? *form->ComputeNearField : *form->ComputeFarField);
        const std::filesystem::path out = dir / (nearField ? "c.nearfield.dat" : "c.farfield.dat");
        // The whole file is written anew for each kind, because the loop over the cuts leaves it
        // truncated.
        Write(path, whole.text);
        forms::CurrentScript().ExpectOpenFile().Answer(Q(path));
        forms::Click(*form->BrowseBtn);
        forms::CurrentScript().ExpectSaveFile().WithFileName(Q(out)).Answer(Q(out));
        forms::CurrentScript().ExpectMessage().WithCaption("Computation done!").Containing(Q(out));
        forms::Click(*form->ComputeBtn);
        // The complete output is the reference. Finding the third marker in it makes sure that the
        // comparisons below are made against a full result and not an empty string.
        const std::string earlier = read(out);
        ASSERT_NE(earlier.find("-1 -1 3e+08"), std::string::npos);
        for (const Cut& c : CurrentFileCuts(whole)) {
            SCOPED_TRACE(c.where);
            // The file is cut without being chosen again, so the window still holds the counts of
            // three blocks, and the run itself has to notice the difference.
            Write(path, whole.text.substr(0, c.at));
            forms::CurrentScript().ExpectSaveFile().Answer(Q(out));
            forms::CurrentScript().ExpectMessage().WithCaption("Error").Containing(
                forms::Q(Named(c.computed, path)));
            forms::Click(*form->ComputeBtn);
            // The save dialog was answered with the name of the earlier result, yet its bytes must
            // be unchanged: a failed run may not replace a complete file with a partial one.
            EXPECT_EQ(read(out), earlier);
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
            EXPECT_TRUE(form->ComputeBtn->isEnabled());
            EXPECT_FALSE(form->Busy());
        }
    }
    forms::Click(*form->CloseBtn);
}

// A far-field file cut anywhere is refused when it is chosen, naming the
// file and the line or block, unless the cut left whole blocks; the file
// chosen before stays chosen with its counts and its listed power.
TEST(ComputeRadPowerForm, CutFarFieldFilesAreRefusedAndKeepTheFileBefore) {
    TempDir dir;
    const BlockFile whole = FarFieldFile();
    const std::string good = (dir / "g.farfield.dat").string(),
                      path = (dir / "c.farfield.dat").string();
    Write(good, whole.text);
    quill::SolverSettings settings;
    TMain w(settings);
    auto* form = static_cast<TComputeRadPower*>(OpenFromMenu(w, "Computeradiatedpower1"));
    ASSERT_NE(form, nullptr);
    Choose(*form, good);
    ASSERT_EQ(form->nofreqlabel->text(), "File contains 3 frequencies and 6 directions");
    forms::Click(*form->ComputeBtn);
    // The list is remembered as text, so that a refused file can be shown to leave the earlier
    // result on screen.
    const QString listed = form->ResultMemo->toPlainText();
    ASSERT_EQ(form->ResultMemo->document()->blockCount(), 3);
    ChooseEachCut(
        *form, whole, good, path, FarFieldFileCuts(whole), [&] { return form->FarFieldFileName; },
        [&] {
            EXPECT_EQ(form->fffile->text(), "g.farfield.dat");
            EXPECT_EQ(form->ResultMemo->toPlainText(), listed);
        });
    // The memo is emptied first, so that equal text afterwards can only come from a new
    // computation with the good file.
    form->ResultMemo->clear();
    forms::Click(*form->ComputeBtn);
    EXPECT_EQ(form->ResultMemo->toPlainText(), listed);
    forms::Click(*form->CloseBtn);
}

// Injects a failure into the analysis and then into the computation of the power window. Each must
// end in the error box and leave the window able to complete the same job.
TEST(ComputeRadPowerForm, AnyFailureLeavesTheWindowUsable) {
    TempDir dir;
    std::string text = std::string(engine::FarFieldHeader) + "\n" +
                       engine::BlockMarker(engine::ResultKind::FarField, 1e8, 6);
    for (int th = 0; th <= 180; th += 90)
        for (int ph = 0; ph <= 360; ph += 90)
            text += std::to_string(th) + ' ' + std::to_string(ph) + " 1 0 0 0 -300 -300\n";
    Write(dir / "c.farfield.dat", text);
    const QString file = Q(dir / "c.farfield.dat");
    const struct {
        const char* name;
        std::function<void(TComputeRadPower&)> inject;
        const char* message;
    } cases[] = {
        {"analysis",
         [](TComputeRadPower& f) {
             f.Analyse = [](const std::string&, postfield::FarFieldCounts&, std::string&) -> bool {
                 throw std::bad_alloc();
             };
         },
         "Not enough memory to finish the computation"},
        {"computation",
         [](TComputeRadPower& f) {
             f.Compute = [](const std::string&,
                            const postfield::FarFieldCounts&) -> postfield::PowerResult {
                 throw std::out_of_range("vector::at");
             };
         },
         "vector::at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quill::SolverSettings settings;
        TMain w(settings);
        auto* form = static_cast<TComputeRadPower*>(OpenFromMenu(w, "Computeradiatedpower1"));
        ASSERT_NE(form, nullptr);
        const auto analyse = form->Analyse;
        const auto compute = form->Compute;
        c.inject(*form);
        const bool failsInAnalysis = std::string(c.name) == "analysis";
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        // One error is queued for either case. It appears during "Browse..." when the analysis
        // fails, and only at "Compute" when the computation does.
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(c.message);
        forms::Click(*form->BrowseBtn);
        if (!failsInAnalysis)
            forms::Click(*form->ComputeBtn);
        EXPECT_FALSE(Busy(*form));
        // "Compute" needs an analysed file: it stays disabled after a failed analysis, but after a
        // failed computation the file is still chosen and the run can be repeated.
        EXPECT_EQ(form->ComputeBtn->isEnabled(), !failsInAnalysis);
        EXPECT_TRUE(form->ResultMemo->toPlainText().isEmpty());

        form->Analyse = analyse;
        form->Compute = compute;
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        forms::Click(*form->BrowseBtn);
        forms::Click(*form->ComputeBtn);
        EXPECT_EQ(form->ResultMemo->document()->blockCount(), 1);
        forms::Click(*form->CloseBtn);
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace postfieldforms
