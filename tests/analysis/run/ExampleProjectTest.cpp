// The shipped example project from the main window: opened through the file
// dialog, computed by the real core, its curves checked against the matched
// line's closed form (half the step at each end, the far end 5 ns later).
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/SystemAnalysis.h"
#include "canvas/Canvas.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "results/common/ResultData.h"
#include "results/forms/PlotResult.h"
#include "results/forms/VisaGraf.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

const fs::path kExample = fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";

class ExampleProjectTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        MakeWithProject();
        run = SystemAnalysisOf(*form);
        ASSERT_NE(run, nullptr);
        // A copy: the result file is written beside the project.
        const fs::path copy = root / kExample.filename();
        fs::copy_file(kExample, copy);
        Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
        form->ppnaprojekt1Click();
        ASSERT_EQ(form->Model.CurrentProjectFile, copy.string());
    }
    void TearDown() override {
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
    // The menu's computation at every point, its time or frequency dialog
    // answered by `answer`.
    // With `spectraOnly` the results are shown only in minimised windows and
    // the offer to change the settings is declined.
    template <class Dialog>
    void RunFromTheMenu(std::function<void(Dialog&)> answer, bool spectraOnly = false) {
        Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
            forms::Click(f, "MarkAllBtn");
            forms::Click(f, "OkBtn");
        });
        Script().ExpectForm<Dialog>(answer);
        if (spectraOnly)
            Script().ExpectMessage().WithText(Msg(385)).Answer(forms::mrNo);
        form->Action("Startaberkning1")->trigger();
    }
    // The curve index of terminal A1 of `port` among the run's names.
    int Index(const QString& port) const {
        const QStringList& names = run->PlotResult().WireNames;
        for (int k = 0; k < names.size(); ++k)
            if (names[k].startsWith("A1") && names[k].contains(port))
                return k;
        ADD_FAILURE() << "no curve of A1 at " << port.toStdString() << " in "
                      << names.join(", ").toStdString();
        return -1;
    }
    const chart::Series* TimeCurve(int index) const {
        TVisaGraf* w = run->PlotResult().TransVTime;
        if (!w || index < 0 || index >= w->Chart1->SeriesCount())
            return nullptr;
        return w->Chart1->SeriesAt(index);
    }
    // The curve's value at the first sample at or after t.
    static double At(const chart::Series& s, double t) {
        for (int k = 0; k < s.Count(); ++k)
            if (s.X(k) >= t - 1e-15)
                return s.Y(k);
        return NAN;
    }

    TSystemAnalysis* run = nullptr;
};

TEST_F(ExampleProjectTest, StepReachesTheLoadHalvedAfterTheLinesDelay) {
    RunFromTheMenu<TSetSampl>([](TSetSampl& f) {
        forms::Click(f, "TimeDomain");
        f.AntSamp->setText("1001");
        f.SampInt->setText("100n");
        forms::Click(f, "OkBtn");
    });
    const chart::Series* load = TimeCurve(Index("P2"));
    const chart::Series* source = TimeCurve(Index("P1"));
    ASSERT_NE(load, nullptr);
    ASSERT_NE(source, nullptr);
    // 1 V behind 50 ohm into a matched 50 ohm line: 0.5 V at the source from
    // 10 ns, at the load 5 ns later.
    EXPECT_NEAR(At(*load, 14.8e-9), 0.0, 0.02);
    EXPECT_NEAR(At(*load, 15.2e-9), 0.5, 0.02);
    EXPECT_NEAR(At(*load, 99.9e-9), 0.5, 0.02);
    EXPECT_NEAR(At(*source, 9.8e-9), 0.0, 0.02);
    EXPECT_NEAR(At(*source, 10.2e-9), 0.5, 0.02);
    EXPECT_NEAR(At(*source, 60e-9), 0.5, 0.02);
}

TEST_F(ExampleProjectTest, LogarithmicSweepSeesOnlyTheLinesDelay) {
    // The source swept in frequency instead of stepped.
    eport& source = form->Model.ZoneList[0].FunctionUnits[0].Ports[0];
    for (std::string& line : source.Circuit)
        if (!line.empty() && line[0] == 'V')
            line = "V 1 0 1 1 14 1 1000000 1000000000 0 0 0 V1";
    constexpr int kCount = 31;
    RunFromTheMenu<TDefSpiceFreq>(
        [](TDefSpiceFreq& f) {
            forms::Click(f, "log");
            f.fstart->setText("1e6");
            f.fstop->setText("1e9");
            f.fantal->setText(QString::number(kCount));
            forms::Click(f, "OkBtn");
        },
        true);
    const int load = Index("P2"), src = Index("P1");
    ASSERT_GE(load, 0);
    ASSERT_GE(src, 0);
    // The result file itself: its columns keep every digit.
    const matrix::MatVariables vars =
        results::LoadResultVariables(form->ResultFile, {"f", "Vf", "nollber"});
    const Eigen::VectorXd f = results::RealVector(vars.Get("f"));
    const Eigen::MatrixXcd vf = results::ComplexMatrix(vars.Get("Vf"));
    results::Flags skipped = results::FlagVector(vars.Get("nollber"));
    // The column of curve k: curves whose node was not computed have none.
    auto column = [&](int k) {
        return int(std::count(skipped.begin(), skipped.begin() + k, false));
    };
    ASSERT_FALSE(skipped[size_t(load)]);
    ASSERT_FALSE(skipped[size_t(src)]);
    ASSERT_EQ(f.size(), kCount);
    ASSERT_EQ(vf.rows(), kCount);
    EXPECT_NEAR(f(0), 1e6, 1e-3);
    EXPECT_NEAR(f(kCount - 1), 1e9, 1);
    for (Eigen::Index n = 0; n < f.size(); ++n) {
        const std::complex<double> ratio = vf(n, column(load)) / vf(n, column(src));
        SCOPED_TRACE(f(n));
        EXPECT_NEAR(std::abs(ratio), 1.0, 1e-9);
        // -360 degrees times f times 5 ns, wrapped to (-180, 180].
        const double expected = std::remainder(-360.0 * f(n) * 5e-9, 360.0);
        const double diff =
            std::remainder(std::arg(ratio) * 180 / std::numbers::pi - expected, 360.0);
        EXPECT_NEAR(diff, 0.0, 1e-6);
    }
}

} // namespace
