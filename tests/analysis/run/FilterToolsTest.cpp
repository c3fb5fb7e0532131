// The main window's filter and equivalent commands through the real main
// window and scripted dialogs.
#include "analysis/run/FilterTools.h"

#include "analysis/run/SystemAnalysis.h"
#include "common/MultiLineButton.h"
#include "dialogs/Forms.h"
#include "dialogs/ShowFilterInfo.h"
#include "dialogs/VisaEkvInfo.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/MatFile.h"
#include "tests/results/queries/ekvmatfiltext2yrla/EquivalentFixture.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

using equivalentfixture::Read;

// Fixture with a main window, a filter folder of its own and the two note dialogs. The dialogs are
// reached through the global pointers VisaEkvInfo and ShowFilterInfo, so they must exist before a
// test triggers a command that shows them.
class FilterToolsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        MakeWithProject();
        filters = root / "Filter";
        fs::create_directories(filters);
        form->PathFilter = filters.string() + "/";
        form->PathPorts = filters.string() + "/";
        VisaEkvInfo = forms::Create<TVisaEkvInfo>();
        ShowFilterInfo = forms::Create<TShowFilterInfo>();
    }
    void TearDown() override {
        delete VisaEkvInfo;
        delete ShowFilterInfo;
        // The pointers outlive the fixture; null keeps a later test from using a deleted dialog.
        VisaEkvInfo = nullptr;
        ShowFilterInfo = nullptr;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
    void Trigger(const char* name) {
        QAction* a = form->Action(name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    fs::path filters;
};

// f.trm exists beforehand, so the command must ask before replacing it. The first round answers No
// and queues no further message; the second answers Yes and expects the report. Both messages give
// the bare file name, not its path.
TEST_F(FilterToolsTest, ConversionAsksBeforeReplacingAndReportsTheFileName) {
    ASSERT_EQ(base::WriteFileAtomic(filters / "f.s", "* two-port\n1e6 0.1 0 0.9 0 0.1 0\n"), "");
    ASSERT_EQ(base::WriteFileAtomic(filters / "f.trm", "older"), "");
    for (int answer : {forms::mrNo, forms::mrYes}) {
        Script()
            .ExpectOpenFile()
            .InFolder(forms::Q(form->PathFilter))
            .Answer(forms::Q((filters / "f.s").string()));
        Script()
            .ExpectMessage()
            .WithCaption(base::LoadStr(4))
            .WithText(forms::Q(base::LoadStr(664) + "'f.trm'" + base::LoadStr(665)))
            .Answer(answer);
        if (answer == forms::mrNo)
            EXPECT_EQ(Read(filters / "f.trm"), "older");
        else
            Script()
                .ExpectMessage()
                .WithCaption(base::LoadStr(3))
                .WithText(forms::Q(base::LoadStr(663) + "'f.trm'"));
        Trigger("Konverterafilterfiler1");
    }
    // The star line of f.s is carried over as the first line, so the old text has been replaced.
    EXPECT_EQ(base::SplitLines(Read(filters / "f.trm")).at(0), "* two-port");
}

// The output takes the input's name with the ending .trm, so for f.trm both are the same file and
// writing would destroy the input. One message is expected, and the content must stay as it was.
TEST_F(FilterToolsTest, FilterFileAsItsOwnInputIsRefusedAndKept) {
    ASSERT_EQ(base::WriteFileAtomic(filters / "f.trm", "* kept\n1e6 0.1 0\n"), "");
    Script().ExpectOpenFile().Answer(forms::Q((filters / "f.trm").string()));
    Script()
        .ExpectMessage()
        .WithCaption(base::LoadStr(1))
        .WithText(forms::Q(base::LoadStr(971) + "'f.trm'"));
    Trigger("Konverterafilterfiler1");
    EXPECT_EQ(Read(filters / "f.trm"), "* kept\n1e6 0.1 0\n");
}

TEST_F(FilterToolsTest, ModuleErrorShownWithoutSuccess) {
    // Five numbers follow the frequency. Values come in pairs of real and imaginary part, so one
    // is left without a partner.
    ASSERT_EQ(base::WriteFileAtomic(filters / "odd.s", "1e6 0.1 0 0.9 0 0.1\n"), "");
    Script().ExpectOpenFile().Answer(forms::Q((filters / "odd.s").string()));
    Script()
        .ExpectMessage()
        .WithCaption(base::LoadStr(1))
        .WithText("Udda antal datakolumner (real,imag)");
    Trigger("Konverterafilterfiler1");
    EXPECT_FALSE(fs::exists(filters / "odd.trm"));
}

TEST_F(FilterToolsTest, FilterNotesReviewHidesCreateNew) {
    // Six numbers after the frequency are three complex values. The dialog shows them as 2 x 2,
    // and three is the number of independent elements in a symmetric matrix of that size: n(n+1)/2
    // with n = 2.
    ASSERT_EQ(
        base::WriteFileAtomic(filters / "f.trm",
                              "* n\n 1.0e+06 1.0e-01 0.0e+00 1.0e-01 0.0e+00 1.0e-01 0.0e+00\n"),
        "");
    Script().ExpectOpenFile().Answer(forms::Q((filters / "f.trm").string()));
    Script().ExpectForm<TShowFilterInfo>([](TShowFilterInfo& d) {
        EXPECT_TRUE(d.CreateNewBtn->isHidden());
        EXPECT_EQ(d.LabelAntal->text(), "2 x 2");
        forms::Click(d, "Button2");
    });
    Trigger("Granskaanteckningarfruppmttfilter1");
    // The dialog object is kept between showings, so the button must be back after a review.
    // isHidden is used because isVisible is false for any child of a closed dialog.
    EXPECT_FALSE(ShowFilterInfo->CreateNewBtn->isHidden());
}

TEST_F(FilterToolsTest, EquivalentNotesReviewAndItsWorkingFiles) {
    const fs::path mat = filters / "eq.mat";
    // The equivalent is written to the program's folder, copied, and then removed there, so the
    // review has to take its data from the chosen file.
    fs::copy_file(equivalentfixture::Write(form->BinFolder), mat);
    fs::remove(form->BinFolder / "ekvdata.mat");
    Script().ExpectOpenFile().Answer(forms::Q(mat.string()));
    Script().ExpectForm<TVisaEkvInfo>([](TVisaEkvInfo& d) {
        EXPECT_FALSE(d.IsNewEquivalent);
        EXPECT_EQ(d.NameGrid->rowCount(), 3);
        forms::Click(d, "CancelBtn");
    });
    Trigger("Granskaanteckningarfrberknadekvivalent1");
    // The node names file is a working file of the review and must be gone once the dialog closes.
    EXPECT_FALSE(fs::exists(TVisaEkvInfo::NodeNamesFile()));
    // A file that is no equivalent opens nothing.
    ASSERT_EQ(base::WriteFileAtomic(filters / "bad.mat", "no matrix file"), "");
    Script().ExpectOpenFile().Answer(forms::Q((filters / "bad.mat").string()));
    Script().ExpectMessage().WithCaption(base::LoadStr(1));
    Trigger("Granskaanteckningarfrberknadekvivalent1");
}

TEST_F(FilterToolsTest, ComputedEquivalentOfferedWithTheRunsNodeNames) {
    equivalentfixture::Write(form->BinFolder);
    const fs::path target = filters / "saved.mat";
    Script().ExpectForm<TVisaEkvInfo>([](TVisaEkvInfo& d) {
        EXPECT_TRUE(d.IsNewEquivalent);
        EXPECT_EQ(d.OkBtn->text(), "Save");
        // The first row shows the last of the three names, while the saved file below holds them
        // in the order given.
        EXPECT_EQ(d.NameGrid->item(0, 0)->text(), "U3");
        EXPECT_TRUE(d.Memo2->toPlainText().isEmpty());
        forms::Click(d, "OkBtn");
    });
    Script().ExpectSaveFile().Answer(forms::Q(target.string()));
    // Called directly, without a menu item; the dialog and the save dialog run inside this call,
    // so both answers are queued above.
    TFilterTools::OfferComputedEquivalent({"U1", "U2", "U3"});
    // Save was the wording for the new equivalent only; the reused dialog must read OK again.
    EXPECT_EQ(VisaEkvInfo->OkBtn->text(), "OK");
    const matrix::MatVariables saved = matrix::LoadMat(target);
    EXPECT_EQ(saved.Get("Nodnamn"),
              matrix::MatValue::CellRow({matrix::MatValue::Text("U1"), matrix::MatValue::Text("U2"),
                                         matrix::MatValue::Text("U3")}));
    // The notes field was left empty, and txt is saved as an empty value, not left out.
    EXPECT_EQ(saved.Get("txt").Numel(), 0);
    // After saving, the working copy in the program's folder must be gone.
    EXPECT_FALSE(fs::exists(form->BinFolder / "ekvdata.mat"));
}

} // namespace
