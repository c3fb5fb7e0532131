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

void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// A z-directed one-segment dipole (0, 1, 0 A over 10 mm) at 299.8 MHz.
void WriteDipole(const std::filesystem::path& file) {
    Write(file, std::string(engine::CurrentHeader) +
                    "\n-1 -1 299800000 0 0 0 0 0 0\n0 1 0 0 0.095 0 0 0 0\n"
                    "1 1 0 0 0.1 1 0 1 0\n2 1 0 0 0.105 0 0 0 0\n");
}

} // namespace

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
    w.rescurrentfile->setText("/p/a.current.dat");
    w.resfarfieldfile->setText("/p/a.farfield.dat");
    w.resnearfieldfile->setText("/p/a.nearfield.dat");
    w.findChild<QAction*>("Computefarfield1")->trigger();
    w.findChild<QAction*>("Computeradiatedpower1")->trigger();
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
    Write(dir / "d.geo", "* dipole\n1\n");
    quill::SolverSettings settings;
    settings.FilePrecision = 12;
    TComputeFarField form(settings);
    form.SelectFile(Q(dir / "d.current.dat"));
    EXPECT_EQ(form.nofreqlabel->text(), "File contains one frequency and 3 current elements");
    EXPECT_EQ(form.gplabel->text(), "PEC ground plane is defined in geometry file");
    EXPECT_TRUE(form.pecplane->isChecked());
    EXPECT_TRUE(form.ComputeBtn->isEnabled());
    EXPECT_EQ(form.FarFieldFileName, Q(dir / "d.farfield.dat"));

    forms::CurrentScript()
        .ExpectSaveFile()
        .WithFileName(Q(dir / "d.farfield.dat"))
        .Answer(Q(dir / "d.farfield.dat"));
    form.ComputeBtnClick();
    EXPECT_FALSE(form.Busy());
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error))
        << error;
    ASSERT_EQ(data.blocks.at(0).rows.size(), 31u * 121u);
    // θ = 0: twice the free-space field of a vertical element is 0 there; at
    // 90° the pair adds in phase: 2·ωμ0·Ih/(4π).
    const auto& last = data.blocks[0].rows.back();
    const double omega = 2 * M_PI * 299.8e6;
    EXPECT_NEAR(last[2], 2 * omega * 4e-7 * M_PI * 5e-3 / (4 * M_PI), 1e-9);

    form.pmcplane->click();
    EXPECT_FALSE(form.pecplane->isChecked());
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .Containing("PMC plane")
        .Answer(forms::mrNo);
    std::filesystem::remove(dir / "d.farfield.dat");
    form.ComputeBtnClick();
    EXPECT_FALSE(std::filesystem::exists(dir / "d.farfield.dat"));

    // Near field without a plane: the question, then a refused z-start.
    form.pmcplane->click();
    form.ComputeNearField->setChecked(true);
    EXPECT_TRUE(form.NearFieldPanel->isVisibleTo(&form));
    form.pecplane->click();
    form.zstartt->setText("-0.1");
    forms::CurrentScript().ExpectMessage().WithText("z-start should be greater or equal to 0");
    form.ComputeBtnClick();

    Write(dir / "x.dat", "n wire x y z\n");
    forms::CurrentScript().ExpectMessage().WithText("The specified file is not a current file");
    form.SelectFile(Q(dir / "x.dat"));
    EXPECT_FALSE(form.ComputeBtn->isEnabled());
}

// While computing only "Abort" lives and a close waits; "Abort" stops before
// the next block, which leaves the earlier ones in the file.
TEST(ComputeFarFieldForm, BusyStateAndAbort) {
    TempDir dir;
    const std::string lines = "0 1 0 0 0.095 0 0 0 0\n1 1 0 0 0.1 1 0 1 0\n2 1 0 0 0.105 0 0 0 0\n";
    Write(dir / "d.current.dat", std::string(engine::CurrentHeader) + "\n-1 -1 1e8 0 0 0 0 0 0\n" +
                                     lines + "-1 -1 2e8 0 0 0 0 0 0\n" + lines);
    quill::SolverSettings settings;
    TComputeFarField form(settings);
    form.SelectFile(Q(dir / "d.current.dat"));
    bool checked = false;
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
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error));
    EXPECT_EQ(data.blocks.size(), 0u); // the abort came before the first block

    // A close asked for while computing closes the window once it is done.
    form.show();
    QTimer::singleShot(0, &form, [&] { EXPECT_FALSE(form.close()); }); // waits
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.farfield.dat"));
    form.ComputeBtnClick();
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(engine::ReadResultFile((dir / "d.farfield.dat").string(),
                                       engine::ResultKind::FarField, data, error));
    EXPECT_EQ(data.blocks.size(), 2u);
}

TEST(ComputeRadPowerForm, ListsAndSavesThePower) {
    TempDir dir;
    std::string text = std::string(engine::FarFieldHeader) + "\n";
    for (double f : {1e8, 2e8}) {
        text += engine::BlockMarker(engine::ResultKind::FarField, f, 6);
        for (int th = 0; th <= 180; th += 10)
            for (int ph = 0; ph <= 360; ph += 10)
                text += std::to_string(th) + ' ' + std::to_string(ph) + " 1 0 0 0 -300 -300\n";
    }
    Write(dir / "c.farfield.dat", text);
    quill::SolverSettings settings;
    TComputeRadPower form(settings);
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
    const auto columnX = [&](int position) {
        QTextCursor at(form.ResultMemo->document());
        at.setPosition(position);
        return form.ResultMemo->viewport()
            ->mapTo(&form, form.ResultMemo->cursorRect(at).topLeft())
            .x();
    };
    const QString first = form.ResultMemo->document()->firstBlock().text();
    const auto titleX = [&](const char* name) {
        auto* title = form.findChild<QLabel*>(name);
        return title->mapTo(&form, title->contentsRect().topLeft()).x() + title->margin();
    };
    EXPECT_NEAR(titleX("Label2"), columnX(1), 3);
    EXPECT_NEAR(titleX("Label3"), columnX(static_cast<int>(first.lastIndexOf(' ')) + 1), 3);
    form.resize(form.width() + 200, form.height());
    QApplication::processEvents();
    EXPECT_NEAR(titleX("Label3"), columnX(static_cast<int>(first.lastIndexOf(' ')) + 1), 3);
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

TEST(InterpolateForm, CreatesTheResampledFile) {
    TempDir dir;
    Write(dir / "in.dat", "x y1 y2\n0 0 10\n1 10 20\n2 20 40\n");
    quill::SolverSettings settings;
    TInterpolate form(settings);
    form.OrgFileNameEdit->setText(Q(dir / "in.dat"));
    EXPECT_TRUE(form.Analyzed());
    EXPECT_EQ(form.nocolslabel->text(), "3");
    EXPECT_EQ(form.nocomlineslabel->text(), "1");
    form.SetOrgXvaluesBtnClick();
    EXPECT_EQ(form.StopXEdit->text(), "2");
    form.NoPointsEdit->setText("5");
    forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "out.dat"));
    form.CreateFileBtnClick();
    std::ifstream in(dir / "out.dat", std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, "0 0 10\n0.5 5 15\n1 10 20\n1.5 15 30\n2 20 40\n");

    form.StopXEdit->setText("3");
    forms::CurrentScript().ExpectMessage().WithText(
        "Stop X-value cannot be greater than stop X-value of original data file!");
    form.CreateFileBtnClick();
}

TEST(TimeConversionForm, WritesBothFilesAndRefusesBadInput) {
    TempDir dir;
    std::string high = "t u\n", low = "t u\n";
    for (int i = 0; i < 64; ++i) {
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
        EXPECT_EQ(range.dataLines, 33) << name;
    }

    form.Rlowt->setText("1000");
    forms::CurrentScript().ExpectMessage().WithText(
        "The high resistance must be larger than the low");
    form.Button4Click();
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
    w.findChild<QAction*>(command)->trigger();
    for (forms::Form* form : w.findChildren<forms::Form*>(QString(), Qt::FindDirectChildrenOnly))
        if (form->isVisible() &&
            (qobject_cast<TComputeFarField*>(form) || qobject_cast<TComputeRadPower*>(form) ||
             qobject_cast<TInterpolate*>(form)))
            return form;
    return nullptr;
}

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
             f.windowHandle()->close();
             forms::ProcessPendingEvents();
         }},
    };
    for (const char* command :
         {"Computefarfield1", "Computeradiatedpower1", "Interpolatedatafile1"})
        for (const auto& [way, close] : ways) {
            forms::Form* form = OpenFromMenu(w, command);
            ASSERT_NE(form, nullptr) << command;
            close(*form);
            EXPECT_FALSE(form->isVisible()) << command << " by " << way;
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
        const auto analyse = form->Analyse;
        const auto farField = form->FarFieldRun;
        const auto nearField = form->NearFieldRun;
        c.inject(*form);
        if (c.nearField)
            forms::Click(*form->ComputeNearField);
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        const bool failsInAnalysis = !c.nearField && std::string(c.name) == "analysis";
        if (!failsInAnalysis)
            forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.field.dat"));
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(c.message);
        forms::Click(*form->BrowseBtn);
        if (!failsInAnalysis)
            forms::Click(*form->ComputeBtn);
        EXPECT_FALSE(form->Busy());
        EXPECT_FALSE(Busy(*form));
        EXPECT_TRUE(form->ComputeBtn->isVisibleTo(form));
        EXPECT_FALSE(form->AbortBtn->isVisibleTo(form));

        // The same window computes once the failure is gone.
        form->Analyse = analyse;
        form->FarFieldRun = farField;
        form->NearFieldRun = nearField;
        forms::CurrentScript().ExpectOpenFile().Answer(file);
        forms::CurrentScript().ExpectSaveFile().Answer(Q(dir / "d.field.dat"));
        forms::Click(*form->BrowseBtn);
        forms::Click(*form->ComputeBtn);
        EXPECT_TRUE(std::filesystem::exists(dir / "d.field.dat"));
        std::filesystem::remove(dir / "d.field.dat");
        forms::Click(*form->CloseBtn);
        EXPECT_FALSE(form->isVisible());
    }
}

// A current file cut short, here inside its last line and inside its last
// block's marker, is refused with the file and the line named, not read as a
// frequency fewer.
TEST(ComputeFarFieldForm, RefusesACutCurrentFile) {
    TempDir dir;
    const std::string whole = std::string(engine::CurrentHeader) +
                              "\n-1 -1 299800000 0 0 0 0 0 0\n0 1 0 0 0.095 0 0 0 0\n"
                              "1 1 0 0 0.1 1 0 1 0\n2 1 0 0 0.105 0 0 0 0\n"
                              "-1 -1 3e+08 0 0 0 0 0 0\n0 1 0 0 0.095 0 0 0 0\n"
                              "1 1 0 0 0.1 0.5 0 0.5 0\n2 1 0 0 0.105 0 0 0 0\n";
    const std::string path = (dir / "c.current.dat").string();
    const std::string cutLine = std::string(", line 9: ") + engine::kCutLine;
    const size_t secondMarker = whole.find("-1 -1 3e");
    // Each cut leaves a last line without its line end.
    const struct {
        std::string text;
        std::string message;
    } cuts[] = {
        {whole.substr(0, whole.size() - 1), "\"" + path + "\"" + cutLine},
        {whole.substr(0, whole.size() - 3), "\"" + path + "\"" + cutLine},
        {whole.substr(0, secondMarker + 10), "\"" + path + "\", line 6: " + engine::kCutLine},
    };
    quill::SolverSettings settings;
    TMain w(settings);
    auto* form = static_cast<TComputeFarField*>(OpenFromMenu(w, "Computefarfield1"));
    ASSERT_NE(form, nullptr);
    for (const auto& c : cuts) {
        Write(path, c.text);
        forms::CurrentScript().ExpectOpenFile().Answer(Q(path));
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(c.message);
        forms::Click(*form->BrowseBtn);
        EXPECT_FALSE(form->ComputeBtn->isEnabled()) << c.text;
    }
    Write(path, whole);
    forms::CurrentScript().ExpectOpenFile().Answer(Q(path));
    forms::Click(*form->BrowseBtn);
    EXPECT_EQ(form->nofreqlabel->text(), "File contains 2 frequencies and 3 current elements");
    EXPECT_TRUE(form->ComputeBtn->isEnabled());
    forms::Click(*form->CloseBtn);
}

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
        forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(c.message);
        forms::Click(*form->BrowseBtn);
        if (!failsInAnalysis)
            forms::Click(*form->ComputeBtn);
        EXPECT_FALSE(Busy(*form));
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
