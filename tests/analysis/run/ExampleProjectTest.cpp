// The shipped example project from the main window: opened through the file
// dialog, computed by the real core, its curves checked against the matched
// line's closed form (half the step at each end, the far end 5 ns later).
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/MoMRoad.h"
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
#include "shell/CreateQuillexFile.h"
#include "tests/analysis/Models.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Eventually.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>
#include <complex>
#include <iterator>
#include <numbers>
#include <sstream>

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
        WriteCopy(copy);
        Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
        form->ppnaprojekt1Click();
        ASSERT_EQ(form->Model.CurrentProjectFile, copy.string());
    }
    void TearDown() override {
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
    virtual void WriteCopy(const fs::path& copy) { fs::copy_file(kExample, copy); }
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
    // The time run the README's first example takes: 1001 points over 100 ns.
    void RunTimeDomain() {
        RunFromTheMenu<TSetSampl>([](TSetSampl& f) {
            forms::Click(f, "TimeDomain");
            f.AntSamp->setText("1001");
            f.SampInt->setText("100n");
            forms::Click(f, "OkBtn");
        });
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
    RunTimeDomain();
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

// Run over 5 ns, the step at 10 ns never acts: the run says so, naming the
// generator and its instant, in either domain, in place of zeros.
TEST_F(ExampleProjectTest, AStepAfterTheEndOfTheRunIsNamed) {
    for (const char* domain : {"TimeDomain", "FreqDomain"}) {
        SCOPED_TRACE(domain);
        Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
            forms::Click(f, "MarkAllBtn");
            forms::Click(f, "OkBtn");
        });
        Script().ExpectForm<TSetSampl>([&](TSetSampl& f) {
            forms::Click(f, domain);
            f.AntSamp->setText("101");
            f.SampInt->setText("5n");
            forms::Click(f, "OkBtn");
        });
        Script().ExpectMessage().Containing("V1 acts only after the end of the run, from 1e-08 s");
        form->Action("Startaberkning1")->trigger();
        EXPECT_EQ(Script().Pending(), 0);
    }
}

// Counts the paints a widget gets.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The steps after the computation show one by one in the status bar beside a
// bar, which the window paints meanwhile; both are gone when the windows are
// filled.
TEST_F(ExampleProjectTest, PresentationStepsShowInTheStatusBarUntilTheWindowsAreFilled) {
    FirstActivationPending = false;
    form->show();
    QStatusBar& status = *form->statusBar();
    auto* bar = status.findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    QStringList shown;
    PaintCount painted;
    status.installEventFilter(&painted);
    std::vector<int> paintsBefore; // at each message and at the end
    QObject::connect(&status, &QStatusBar::messageChanged, [&](const QString& text) {
        paintsBefore.push_back(painted.paints);
        if (!text.isEmpty())
            shown << QStringLiteral("%1 %2/%3%4")
                         .arg(text)
                         .arg(bar->value())
                         .arg(bar->maximum())
                         .arg(bar->isVisible() ? "" : " without its bar");
    });
    RunTimeDomain();
    EXPECT_THAT(shown.join('\n').toStdString(),
                ::testing::StrEq(
                    "Saving the stamp and the node names in the result file... 0/1\n"
                    "Writing the time-domain data files... 0/9\n"
                    "Plotting the voltages in the time domain... 1/9\n"
                    "Plotting the currents in the time domain... 2/9\n"
                    "Computing the spectra and writing the frequency-domain data files... 3/9\n"
                    "Plotting the voltages in the frequency domain... 4/9\n"
                    "Plotting the currents in the frequency domain... 5/9\n"
                    "Writing the table files... 6/9"));
    // Each step was painted before the next began.
    ASSERT_EQ(paintsBefore.size(), size_t(shown.size()) + 1);
    for (size_t k = 1; k < paintsBefore.size(); ++k)
        EXPECT_GT(paintsBefore[k], paintsBefore[k - 1]) << shown[qsizetype(k - 1)].toStdString();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(status.currentMessage().toStdString(), "");
    ASSERT_NE(TimeCurve(Index("P2")), nullptr);
}

// The example as saved after the pointer rested on the zone before "Load" was
// drawn: its grounding list holds the symbol of "Source" only.
class PartlyGroundedExampleTest : public ExampleProjectTest {
protected:
    void WriteCopy(const fs::path& copy) override {
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(kExample, text, error)) << error;
        // The zone's empty list, between its background file and its parent.
        const std::string empty = "Not defined\r\n0\r\n-1\r\n";
        const size_t at = text.find(empty);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, empty.size(),
                     "Not defined\r\n2\r\nJ 1 1 -1 0 -1 Source\r\nX 1 0 1 1 0\r\n-1\r\n");
        ASSERT_EQ(base::WriteFileAtomic(copy, text), "");
    }
};

TEST_F(PartlyGroundedExampleTest, LoadIsGroundedAndReadsHalfTheStep) {
    ASSERT_EQ(form->Model.ZoneList.at(0).Notes, (TextList{"J 1 1 -1 0 -1 Source", "X 1 0 1 1 0"}));
    RunTimeDomain();
    const chart::Series* load = TimeCurve(Index("P2"));
    ASSERT_NE(load, nullptr);
    // Floating, the load would draw no current and the open line's end would
    // read the whole 1 V step.
    EXPECT_NEAR(At(*load, 14.8e-9), 0.0, 0.02);
    EXPECT_NEAR(At(*load, 15.2e-9), 0.5, 0.02);
    EXPECT_NEAR(At(*load, 99.9e-9), 0.5, 0.02);
    // The run brought the list up to date, as the object information does.
    EXPECT_THAT(form->Model.ZoneList.at(0).Notes,
                ::testing::UnorderedElementsAre("J 1 1 -1 0 -1 Source", "X 1 0 1 1 0",
                                                "J 3 1 -1 1 -1 Load", "X 3 0 3 1 0"));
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

// The wire-solver road on the example as a user takes it: the 3D view's
// "Compute...", the solver dialog's "Compute..." pressed with its defaults
// (100 to 300 MHz), the real solver started as the program starts it, its
// currents imported, and the system computed on them.
class WireSolverRoadTest : public ExampleProjectTest {
protected:
    TView3D* view = nullptr;

    void SetUp() override {
        ExampleProjectTest::SetUp();
        form->PathSolver = fs::path(QUILLEX_PROGRAM).parent_path().string() + "/";
        view = AttachView3D(*form);
        ASSERT_EQ(InstallMoMRoad(*form), CreateQuillexFile);
        view->show();
    }
    void TearDown() override {
        delete CreateQuillexFile;
        CreateQuillexFile = nullptr;
        delete View3D;
        View3D = nullptr;
        ExampleProjectTest::TearDown();
    }
    senhet& Cable() { return form->Model.ZoneList.at(0).Cables.at(0); }
};

// The middle sample's current magnitude of each of `wires` in each frequency
// block of a solver current file (the samples the import takes).
std::vector<std::vector<double>> MiddleCurrents(const fs::path& file,
                                                const std::vector<int>& wires) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
    std::vector<std::vector<std::vector<double>>> blocks; // block, wire, samples
    for (const std::string& line : base::SplitLines(text)) {
        std::istringstream in(line);
        long long n = 0;
        int wire = 0;
        double x, y, z, re, im;
        if (!(in >> n >> wire >> x >> y >> z >> re >> im))
            continue; // the header
        if (n == -1) {
            blocks.emplace_back(wires.size());
            continue;
        }
        for (size_t w = 0; w < wires.size(); ++w)
            if (wire == wires[w] && !blocks.empty())
                blocks.back()[w].push_back(std::abs(std::complex<double>(re, im)));
    }
    std::vector<std::vector<double>> middles(wires.size());
    for (const auto& block : blocks)
        for (size_t w = 0; w < wires.size(); ++w)
            middles[w].push_back(block[w].empty() ? NAN : block[w][block[w].size() / 2]);
    return middles;
}

TEST_F(WireSolverRoadTest, OneWireCableRunsFromTheSolverToTheResultPlot) {
    ASSERT_EQ(Cable().WireCount, 2);
    // The solver's structure, kept for a run of our own below.
    const fs::path check = root / "check";
    fs::create_directories(check);
    std::string portWires;
    Script().ExpectForm<TCreateQuillexFile>([&](TCreateQuillexFile& d) {
        forms::Click(d, "CompBtn");
        // Copied while the series runs: the window removes them as it closes.
        fs::copy_file(d.GeoFileName, check / "B.geo");
        fs::copy_file(d.WipFileName, check / "B.wip");
        portWires = d.PortWireNumbers;
        // Three runs of the solver, each a program started.
        EXPECT_TRUE(testsupport::Eventually(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return !d.Running();
            },
            5 * testsupport::kPatience));
        EXPECT_TRUE(d.CurrentsImported);
    });
    // The spectra open minimised; the offer to change the settings is declined.
    Script().ExpectMessage().WithText(Msg(385)).Answer(forms::mrNo);
    forms::Click(*view->GenCompFile);
    EXPECT_FALSE(view->isVisible());
    // The currents into terminal A1 at the cable's two ends, over the solver's
    // ten frequencies; the references carry none.
    TVisaGraf* currents = run->PlotResult().TransIFreq;
    ASSERT_NE(currents, nullptr);
    const chart::Chart& c = *currents->Chart1;
    std::vector<const chart::Series*> ends;
    for (int k = 0; k < c.SeriesCount(); ++k)
        if (c.SeriesAt(k)->title.startsWith("A1:"))
            ends.push_back(c.SeriesAt(k));
    ASSERT_EQ(ends.size(), 2u);
    for (const chart::Series* s : ends) {
        ASSERT_EQ(s->Count(), 10);
        EXPECT_NEAR(s->X(0), 100e6, 1);
        EXPECT_NEAR(s->X(9), 300e6, 1);
    }

    // The system run built the ends' equivalent from the solver's short-circuit
    // and 100 ohm runs. The solver itself, with both port wires loaded by the
    // ports' 50 ohm, gives the same currents (the cable's first end, and its
    // port wire, at P1).
    std::istringstream numbers(portWires);
    std::vector<int> wires{std::istream_iterator<int>(numbers), {}};
    ASSERT_EQ(wires.size(), 2u);
    std::string geo, error;
    ASSERT_TRUE(base::ReadFile(check / "B.geo", geo, error)) << error;
    const QString wireCount = QString::number(base::SplitLines(geo).size() - 1);
    const std::string loads =
        std::to_string(wires[0]) + " 0.5 50 0 0\n" + std::to_string(wires[1]) + " 0.5 50 0 0\n";
    ASSERT_EQ(base::WriteFileAtomic(check / "B.imp", loads), "");
    QProcess solver;
    solver.start(QUILLEX_PROGRAM,
                 {"YRLAisCalling", QString::fromStdString((check / "B.wip").string()),
                  "wsMinimized", "CloseApp", wireCount});
    ASSERT_TRUE(solver.waitForFinished(5 * testsupport::kPatience.count()));
    const auto solved = MiddleCurrents(check / "B.current.dat", wires);
    for (size_t e = 0; e < 2; ++e) {
        ASSERT_EQ(solved[e].size(), 10u) << e;
        for (int n = 0; n < 10; ++n)
            EXPECT_NEAR(ends[e]->Y(n), solved[e][size_t(n)], 1e-3 * solved[e][size_t(n)])
                << ends[e]->title.toStdString() << " at " << ends[e]->X(n) << " Hz";
    }
}

TEST_F(WireSolverRoadTest, ACableOfTwoConductorsIsRefusedBeforeTheSolverRuns) {
    // A coaxial cable (inner conductor and shield), both conductors joined to
    // the port's terminal at both ends.
    senhet& coax = Cable();
    coax.WireCount = 3;
    coax.CableData = analysis::test::CoaxData();
    for (fenhet& u : form->Model.ZoneList.at(0).FunctionUnits) {
        i3Darray& t = u.Ports.at(0).OuterConnections;
        ASSERT_EQ(t.sizeZ(), 1);
        t.resize(2, 2, 1);
        t(1, 1, 1) = 1;
        t(2, 1, 1) = 2;
    }
    const std::string result = form->ResultFile;
    Script().ExpectForm<TCreateQuillexFile>([this](TCreateQuillexFile& d) {
        Script().ExpectMessage().WithCaption(Msg(1)).WithText(
            "Cable \"" + Cable().Name +
            "\" has 2 conductors: the MoM computation takes a cable as one wire, and its "
            "currents can drive a cable of one conductor only");
        forms::Click(d, "CompBtn");
        EXPECT_FALSE(d.Running());
        EXPECT_FALSE(fs::exists(d.GeoFileName));
        forms::Click(d, "CloseBtn");
    });
    forms::Click(*view->GenCompFile);
    EXPECT_EQ(form->ResultFile, result);
    EXPECT_EQ(run->PlotResult().TransIFreq, nullptr);
}

} // namespace
