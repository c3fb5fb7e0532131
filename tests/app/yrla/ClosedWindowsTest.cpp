// The example computed from the main window, its plot windows closed by the
// user: the full-window cable tool minimises and restores only open windows,
// so the closed ones stay closed as they were left.
#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/SystemAnalysis.h"
#include "cable/editor/BerTraParNew.h"
#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "results/forms/PlotResult.h"
#include "results/forms/VisaGraf.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>

namespace {

class ClosedWindowsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        MakeWithProject();
        FirstActivationPending = false; // the tool shows the main window again
        const fs::path example =
            fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";
        const fs::path copy = root / example.filename();
        fs::copy_file(example, copy);
        Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
        form->ppnaprojekt1Click();
        ASSERT_EQ(form->Model.CurrentProjectFile, copy.string());
    }
    void TearDown() override {
        delete BerTraParNew;
        BerTraParNew = nullptr;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(ClosedWindowsTest, TheCableToolLeavesClosedPlotWindowsClosed) {
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    Script().ExpectForm<TSetSampl>([](TSetSampl& f) {
        forms::Click(f, "TimeDomain");
        f.AntSamp->setText("1001");
        f.SampInt->setText("100n");
        forms::Click(f, "OkBtn");
    });
    form->Action("Startaberkning1")->trigger();
    TPlotResult& plot = SystemAnalysisOf(*form)->PlotResult();
    const std::vector<TVisaGraf*> four = {plot.TransVTime, plot.TransITime, plot.TransVFreq,
                                          plot.TransIFreq};
    std::vector<Qt::WindowStates> left;
    for (TVisaGraf* w : four) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
        w->close();
        ASSERT_FALSE(w->isVisible());
        left.push_back(w->windowState());
    }
    // The spectra are made minimised: the test needs a closed window whose
    // state a restore would change.
    ASSERT_TRUE(left[2] & Qt::WindowMinimized);

    BerTraParNew = forms::Create<TBerTraParNew>();
    Script().ExpectForm<TBerTraParNew>([&](TBerTraParNew& tool) {
        for (size_t i = 0; i < four.size(); ++i)
            EXPECT_EQ(four[i]->windowState(), left[i]) << i;
        forms::Click(tool, "ReturnToYrlaBtn");
    });
    BerTraParNew->OpenFromMainWindow();
    for (size_t i = 0; i < four.size(); ++i) {
        EXPECT_FALSE(four[i]->isVisible()) << i;
        EXPECT_EQ(four[i]->windowState(), left[i]) << i;
    }
}

} // namespace
