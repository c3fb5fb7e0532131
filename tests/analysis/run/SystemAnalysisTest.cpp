// The system computation from the main window: the menu command and the
// canvas's double click, through the real dialogs (answered by the script),
// the real core and the real result windows.
#include "analysis/run/SystemAnalysis.h"
#include "analysis/forms/DefDiffVolt.h"
#include "analysis/forms/SelectEkvType.h"
#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/MoMRoad.h"
#include "analysis/run/SetFreq.h"
#include "analysis/run/SetInOut.h"
#include "canvas/Canvas.h"
#include "common/NumEdit.h"
#include "dialogs/VisaEkvInfo.h"
#include "platform/base/Files.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/MatFile.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "results/stamps/Stamps.h"
#include "shell/CompInProgress.h"
#include "shell/CreateQuillexFile.h"
#include "tests/analysis/Models.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cmath>

namespace analysis::test {
namespace {

constexpr int kH = 400;

// Records the files it is given; computes nothing.
struct FakeCore : SimulationCore {
    int calls = 0;
    std::string network;
    void Compute(const fs::path& file, const fs::path&) override {
        ++calls;
        std::string error;
        base::ReadFile(file, network, error);
    }
};

class SystemAnalysisTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddCanvasForms();
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        TMainForm& f = MakeWithProject();
        f.Model.View = CanvasView{};
        f.Model.View.PaintBoxHeight = kH;
        canvas = static_cast<TCanvas*>(f.Canvas);
        run = SystemAnalysisOf(f);
        ASSERT_NE(run, nullptr);
    }
    void TearDown() override {
        AttachCanvas = nullptr;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }

    // Model (a) drawn: U1 and U2 with their ports on the top edges, and a
    // junction J between them.
    void DrawnModelA() {
        Project a = ModelA();
        zon& room = a.ZoneList[0];
        room.X = 0, room.Y = 390, room.Width = 580, room.Height = 380;
        fenhet* units[] = {&room.FunctionUnits[0], &room.FunctionUnits[1]};
        for (int k = 0; k < 2; ++k) {
            units[k]->X = 50 + 250 * k, units[k]->Y = 300, units[k]->Width = units[k]->Height = 100;
            units[k]->Ports[0].X = 100 + 250 * k, units[k]->Ports[0].Y = 300;
        }
        knut j;
        j.Name = "J";
        j.X = 250, j.Y = 100;
        j.Connections = Table(1, 2, 1);
        room.Junctions.push_back(j);
        form->Model.ZoneList = a.ZoneList;
    }

    void DoubleClick(int x, int y, Qt::KeyboardModifiers m = {}) {
        int sx = 0, sy = 0;
        form->Model.View.WorldToScreen(x, y, sx, sy);
        canvas->PBoxDblClick();
        canvas->PBoxMouseDown(Qt::LeftButton, m, sx, sy);
    }

    // Time domain, 1001 points over 100 ns.
    static void ExpectTimePoints() {
        forms::CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
            forms::Click(f, "TimeDomain");
            f.AntSamp->setText("1001");
            f.SampInt->setText("100n");
            forms::Click(f, "OkBtn");
        });
    }

    // Every point computed, in the frequency domain.
    static void ExpectFrequencyRunAtEveryPoint() {
        forms::CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
            forms::Click(f, "MarkAllBtn");
            forms::Click(f, "OkBtn");
        });
        forms::CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
            forms::Click(f, "FreqDomain");
            forms::Click(f, "OkBtn");
        });
    }

    TVisaGraf* TimeVoltages() const { return run->PlotResult().TransVTime; }

    // The curve's value at time t (the sample at or just after t).
    static double At(const chart::Series& s, double t) {
        for (int k = 0; k < s.Count(); ++k)
            if (s.X(k) >= t - 1e-15)
                return s.Y(k);
        return NAN;
    }
    const chart::Series* Curve(const QString& title) const {
        const chart::Chart& c = *TimeVoltages()->Chart1;
        for (int k = 0; k < c.SeriesCount(); ++k)
            if (c.SeriesAt(k)->title == title)
                return c.SeriesAt(k);
        return nullptr;
    }
    // A matched 50 ohm line of 5 ns behind a 1 V step at 10 ns: 0 at the far
    // end before 15 ns, half the step from then on.
    void ExpectFarEndStep(const QString& title) const {
        const chart::Series* far = Curve(title);
        ASSERT_NE(far, nullptr) << title.toStdString();
        EXPECT_NEAR(At(*far, 14.8e-9), 0.0, 0.02);
        EXPECT_NEAR(std::fabs(At(*far, 15.2e-9)), 0.5, 0.02);
        EXPECT_NEAR(std::fabs(At(*far, 99.9e-9)), 0.5, 0.02);
    }

    TCanvas* canvas = nullptr;
    TSystemAnalysis* run = nullptr;
};

TEST_F(SystemAnalysisTest, MenuRunPlotsTheCurvesAndStampsTheResult) {
    DrawnModelA();
    QAction* command = form->Action("Startaberkning1");
    ASSERT_TRUE(command->isEnabled());
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    ExpectTimePoints();
    command->trigger();

    // An unsaved project's result goes to the working folder.
    EXPECT_EQ(form->ResultFile, (form->BinFolder / "result.mat").string());
    ASSERT_TRUE(fs::exists(form->ResultFile));
    ASSERT_NE(TimeVoltages(), nullptr);
    // Two terminals at each port and the junction's two nodes.
    EXPECT_EQ(TimeVoltages()->Chart1->SeriesCount(), 6);
    ExpectFarEndStep("A1:P2");
    // The near end sees half the step from 10 ns (the line's input impedance).
    const chart::Series* nearEnd = Curve("A1:P1");
    ASSERT_NE(nearEnd, nullptr);
    EXPECT_NEAR(std::fabs(At(*nearEnd, 9.8e-9)), 0.0, 0.02);
    EXPECT_NEAR(std::fabs(At(*nearEnd, 10.2e-9)), 0.5, 0.02);
    // The main window's window commands reach the new windows.
    EXPECT_NE(std::find(form->ResultWindows.begin(), form->ResultWindows.end(), TimeVoltages()),
              form->ResultWindows.end());
    form->Minimeraallaresultatochplottfnster1Click();
    EXPECT_TRUE(TimeVoltages()->windowState() & Qt::WindowMinimized);

    // The stamp: time, "Not defined" for an unsaved project.
    const fs::path names = form->BinFolder / "stamp.txt";
    results::mlfGettimename(form->ResultFile, names);
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(names, text, error)) << error;
    const std::vector<std::string> lines = base::SplitLines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), std::string("2026-12-17; 01:30").size());
    EXPECT_EQ(lines[1], "Not defined");
}

// Each run writes the recovery copy first. One that cannot be written (a full
// disk: the atomic writer fails part-way) is told at the first run, not at
// every run, and the runs go on.
TEST_F(SystemAnalysisTest, ARecoveryCopyThatCannotBeWrittenIsToldOnceAndTheRunsGoOn) {
    DrawnModelA();
    const fs::path backup = form->Model.BackupFile();
    form->Model.Writer = [backup](const fs::path& path, std::string_view text) {
        if (path == backup)
            base::FailNthAtomicWrite(1);
        const std::string reason = base::WriteFileAtomic(path, text);
        base::FailNthAtomicWrite(0);
        return reason;
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
            forms::Click(f, "MarkAllBtn");
            forms::Click(f, "OkBtn");
        });
        ExpectTimePoints();
        if (k == 0)
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(986) + backup.string() +
                                                                  ": Input/output error");
        Choose("Simulering", "Startaberkning1");
        EXPECT_TRUE(fs::exists(form->ResultFile));
        EXPECT_FALSE(fs::exists(backup));
    }
}

// The user's input while a run computes reaches the program when the event
// loop next runs, as the window system delivers it: during the run's
// progress steps or once it has ended. A click with the junction tool, the
// shortcut of the command and its menu chosen again by two clicks, given
// while the core computes, must neither act in the run nor after it: no
// junction, no second run. The progress window is on the screen, centred,
// before the core starts.
TEST_F(SystemAnalysisTest, InputGivenWhileARunComputesIsDroppedNotActedOnLater) {
    DrawnModelA();
    const size_t junctions = form->Model.ZoneList[0].Junctions.size();
    // The menu once, to know where its item shows.
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) { forms::Click(f, "CancelBtn"); });
    Choose("Simulering", "Startaberkning1");
    QMenu& menu = *form->Menu("Simulering");
    QMenuBar& bar = *form->menuBar();
    const QPoint title = bar.actionGeometry(menu.menuAction()).center();
    const QPoint item =
        menu.geometry().topLeft() + menu.actionGeometry(form->Action("Startaberkning1")).center();
    canvas->SelectTool(TCanvas::rvknut);
    int sx = 0, sy = 0;
    form->Model.View.WorldToScreen(200, 150, sx, sy); // free room between the units
    ASSERT_TRUE(form->PBox->rect().contains(sx, sy));

    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } painted;
    CompInProgress = new TCompInProgress;
    CompInProgress->installEventFilter(&painted);
    struct ImpatientCore : SimulationCore {
        std::function<void()> whileComputing;
        int calls = 0;
        bool progressPainted = false;
        QPoint progressCentre{-1000, -1000}; // from the screen's centre
        void Compute(const fs::path&, const fs::path&) override {
            ++calls;
            if (whileComputing)
                whileComputing();
        }
    } core;
    core.whileComputing = [&] {
        core.progressPainted = CompInProgress->isVisible() && painted.paints > 0;
        core.progressCentre = CompInProgress->frameGeometry().center() -
                              CompInProgress->screen()->availableGeometry().center();
        QTimer::singleShot(0, form.get(), [&] {
            testsupport::UserClick(*form->PBox, QPoint(sx, sy));
            testsupport::UserKey(*form->PBox, Qt::Key_L, Qt::ControlModifier);
            testsupport::UserClick(bar, title);
            if (QWidget* popup = QApplication::activePopupWidget())
                testsupport::UserClick(*popup, popup->mapFromGlobal(item));
        });
    };
    run->SetCore(&core);
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    ExpectTimePoints();
    Choose("Simulering", "Startaberkning1");
    forms::ProcessPendingEvents(); // the event loop's turn after the run
    forms::ProcessPendingEvents();

    EXPECT_EQ(core.calls, 1);
    EXPECT_TRUE(core.progressPainted);
    EXPECT_LE(core.progressCentre.manhattanLength(), 2); // centred on the screen
    EXPECT_EQ(form->Model.ZoneList[0].Junctions.size(), junctions);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(CompInProgress->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy cursor has gone
    // The window takes input again.
    testsupport::UserClick(*form->PBox, QPoint(sx, sy));
    EXPECT_EQ(form->Model.ZoneList[0].Junctions.size(), junctions + 1);
    delete CompInProgress;
    CompInProgress = nullptr;
}

TEST_F(SystemAnalysisTest, SettingsThatPlotNothingAskToChangeThem) {
    DrawnModelA();
    // Time curves switched off: only the spectra are shown, in minimised windows
    // (the default), so the run offers the settings, which open on Yes.
    Script().ExpectForm<TPlotSettings>([](TPlotSettings& f) {
        f.TVolt->setChecked(false);
        f.TCurr->setChecked(false);
        forms::Click(f, "OkBtn");
    });
    form->Action("Resultatpresentation1")->trigger();
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    ExpectTimePoints();
    Script().ExpectMessage().WithCaption("Information").WithText(Msg(385)).Answer(forms::mrYes);
    Script().ExpectForm<TPlotSettings>([](TPlotSettings& f) { forms::Click(f, "CancelBtn"); });
    form->Action("Startaberkning1")->trigger();
    EXPECT_EQ(TimeVoltages(), nullptr);
    ASSERT_NE(run->PlotResult().TransVFreq, nullptr);
    EXPECT_TRUE(run->PlotResult().TransVFreq->windowState() & Qt::WindowMinimized);
}

TEST_F(SystemAnalysisTest, MenuRunCancelledOrWithoutPointsComputesNothing) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) { forms::Click(f, "CancelBtn"); });
    form->Action("Startaberkning1")->trigger();
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) { forms::Click(f, "OkBtn"); });
    form->Action("Startaberkning1")->trigger();
    EXPECT_EQ(core.calls, 0);
    EXPECT_FALSE(fs::exists(form->NetworkFile));
}

TEST_F(SystemAnalysisTest, ShiftDoubleClickOnAUnitPortComputesADifferentialVoltage) {
    DrawnModelA();
    Script().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        EXPECT_EQ(f.PortName->text(), "P2 on U2 in Room");
        ASSERT_EQ(f.AvailList->count(), 2);
        f.AvailList->item(0)->setSelected(true);
        f.Sp1ListDragDrop(f.AvailList, -1);
        f.AvailList->clearSelection();
        f.AvailList->item(1)->setSelected(true);
        f.Sp2ListDragDrop(f.AvailList, -1);
        forms::Click(f, "OkBtn");
    });
    ExpectTimePoints();
    DoubleClick(350, 300, Qt::ShiftModifier);
    ASSERT_NE(TimeVoltages(), nullptr);
    ASSERT_EQ(TimeVoltages()->Chart1->SeriesCount(), 1);
    // A1 less the port's reference: the far end's voltage.
    ExpectFarEndStep("A1 - Ref.:P2");

    // The next plain press is no double click.
    int sx = 0, sy = 0;
    form->Model.View.WorldToScreen(350, 300, sx, sy);
    canvas->PBoxMouseDown(Qt::LeftButton, {}, sx, sy);
}

TEST_F(SystemAnalysisTest, DoubleClicksThatComputeNothing) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    // A junction: the differential dialog first, then the refusal.
    Script().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        EXPECT_EQ(f.PortName->text(), "J in Room");
        forms::Click(f, "CancelBtn");
    });
    DoubleClick(250, 100, Qt::ShiftModifier);
    Script().ExpectMessage().WithCaption("Error !").WithText(Msg(474));
    DoubleClick(250, 100);
    // A right double click does not make the next press a computation.
    int sx = 0, sy = 0;
    form->Model.View.WorldToScreen(350, 300, sx, sy);
    canvas->PBoxDblClick();
    canvas->PBoxMouseDown(Qt::RightButton, {}, sx, sy);
    canvas->PBoxMouseDown(Qt::LeftButton, {}, sx, sy);
    canvas->PBoxMouseUp(Qt::LeftButton, {}, sx, sy);
    // Ctrl: an equivalent, whose choice can be cancelled.
    Script().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) { forms::Click(f, "CancelBtn"); });
    DoubleClick(350, 300, Qt::ControlModifier);
    // An empty spot.
    DoubleClick(500, 100);
    EXPECT_EQ(core.calls, 0);
}

TEST_F(SystemAnalysisTest, ZonePortAsksForTheSideWhichStays) {
    Project b = ModelB();
    zon& inner = b.ZoneList[1];
    b.ZoneList[0].X = 0, b.ZoneList[0].Y = 390, b.ZoneList[0].Width = 580,
    b.ZoneList[0].Height = 380;
    inner.X = 300, inner.Y = 300, inner.Width = 200, inner.Height = 200;
    inner.Ports[0].X = 300, inner.Ports[0].Y = 200;
    form->Model.ZoneList = b.ZoneList;
    FakeCore core;
    run->SetCore(&core);
    for (const bool inside : {false, true}) {
        Script().ExpectForm<TSetInOut>([inside](TSetInOut& f) {
            EXPECT_FALSE(f.CancelBtn->isVisibleTo(&f));
            // The side is taken however the dialog closes.
            forms::Click(f, inside ? "inside" : "outside");
            f.close();
        });
        Script().ExpectForm<TSetSampl>([](TSetSampl& f) { forms::Click(f, "OkBtn"); });
        DoubleClick(300, 200);
        EXPECT_EQ(run->SetInOut().inside->isChecked(), inside);
        const QString label = inside ? "ZP in Inner (inside)" : "ZP in Inner (outside)";
        ASSERT_FALSE(run->PlotResult().WireNames.isEmpty());
        EXPECT_TRUE(run->PlotResult().WireNames[0].endsWith(":" + label))
            << run->PlotResult().WireNames[0].toStdString();
    }
    EXPECT_EQ(core.calls, 2);
}

TEST_F(SystemAnalysisTest, OverlappingObjectsZonePortOfTheLaterZoneWins) {
    Project b = ModelB();
    b.ZoneList[0].X = 0, b.ZoneList[0].Y = 390, b.ZoneList[0].Width = 580,
    b.ZoneList[0].Height = 380;
    zon& inner = b.ZoneList[1];
    inner.X = 300, inner.Y = 300, inner.Width = 200, inner.Height = 200;
    // The outer zone's port, the inner zone's port and a unit's port on one spot.
    eport op = Port("OP");
    op.X = 300, op.Y = 200;
    b.ZoneList[0].Ports.push_back(op);
    inner.Ports[0].X = 300, inner.Ports[0].Y = 200;
    fenhet& u1 = b.ZoneList[0].FunctionUnits[0];
    u1.X = 250, u1.Y = 250, u1.Width = u1.Height = 100;
    u1.Ports[0].X = 300, u1.Ports[0].Y = 200;
    form->Model.ZoneList = b.ZoneList;
    Script().ExpectForm<TSetInOut>([](TSetInOut& f) {
        forms::Click(f, "inside");
        forms::Click(f, "OKBtn");
    });
    Script().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        EXPECT_EQ(f.PortName->text(), "ZP in Inner (inside)");
        forms::Click(f, "CancelBtn");
    });
    DoubleClick(302, 198, Qt::ShiftModifier);
}

TEST_F(SystemAnalysisTest, CtrlDoubleClickComputesAnEquivalentAtChosenTerminals) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    Script().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) {
        forms::Click(f, "AllNodesCheck");
        forms::Click(f, "OkBtn");
    });
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        // The clicked port is chosen and cannot be changed.
        EXPECT_FALSE(f.MarkAllBtn->isVisibleTo(&f));
        EXPECT_FALSE(f.CheckListBox1->isEnabled());
        ASSERT_NE(f.CheckListBox1->currentItem(), nullptr);
        EXPECT_EQ(f.CheckListBox1->currentItem()->text(), "P2 on U2 in Room");
        EXPECT_EQ(f.CheckListBox1->currentItem()->checkState(), Qt::Checked);
        forms::Click(f, "OkBtn");
    });
    // An equivalent is computed in the frequency domain only.
    Script().ExpectForm<TSetSampl>([](TSetSampl& f) {
        EXPECT_FALSE(f.TimeDomain->isEnabled());
        EXPECT_TRUE(f.FreqDomain->isChecked());
        forms::Click(f, "OkBtn");
    });
    DoubleClick(350, 300, Qt::ControlModifier);
    ASSERT_EQ(core.calls, 1);
    EXPECT_NE(core.network.find("Ekvivalentnoder"), std::string::npos);
    // Nothing is plotted after an equivalent run.
    EXPECT_EQ(TimeVoltages(), nullptr);
}

TEST_F(SystemAnalysisTest, ComputedEquivalentIsOfferedForSavingWithTheRunsNodeNames) {
    DrawnModelA();
    VisaEkvInfo = forms::Create<TVisaEkvInfo>();
    const fs::path saved = root / "equivalent.mat";
    Script().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) { forms::Click(f, "OkBtn"); });
    Script().ExpectForm<TSetSampl>([](TSetSampl& f) { forms::Click(f, "OkBtn"); });
    std::vector<std::string> offered;
    Script().ExpectForm<TVisaEkvInfo>([&](TVisaEkvInfo& d) {
        EXPECT_TRUE(d.IsNewEquivalent);
        EXPECT_EQ(d.OkBtn->text(), "Save");
        EXPECT_TRUE(d.Memo1->toPlainText().startsWith("Number of nodes: "));
        for (int r = d.NameGrid->rowCount() - 1; r >= 0; --r)
            offered.push_back(forms::S(d.NameGrid->item(r, 0)->text()));
        forms::Click(d, "OkBtn");
    });
    Script().ExpectSaveFile().Answer(forms::Q(saved.string()));
    DoubleClick(350, 300, Qt::ControlModifier);
    ASSERT_FALSE(offered.empty());
    EXPECT_FALSE(offered.front().empty());
    const matrix::MatVariables v = matrix::LoadMat(saved);
    EXPECT_EQ(v.Get("typ").Text(), "Equivalent");
    std::vector<matrix::MatValue> names;
    for (const std::string& n : offered)
        names.push_back(matrix::MatValue::Text(n));
    EXPECT_EQ(v.Get("Nodnamn"), matrix::MatValue::CellRow(names));
    EXPECT_EQ(v.Get("nP").ToScalar(), double(offered.size()));
    // The computation's temporary equivalent is gone once saved.
    EXPECT_FALSE(fs::exists(form->BinFolder / "ekvdata.mat"));
    delete VisaEkvInfo;
    VisaEkvInfo = nullptr;
}

// The computation holds 10^7 frequencies: 10^8 points in the frequency domain
// are refused in the dialog, which names the limit, not a working file.
TEST_F(SystemAnalysisTest, MorePointsThanTheComputationHoldsAreRefusedInTheDialog) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    Script().ExpectForm<TSetSampl>([this](TSetSampl& f) {
        forms::Click(f, "FreqDomain");
        f.AntSamp->setText("100000000");
        Script().ExpectMessage().WithCaption(Msg(1)).WithText(
            "The number of points must not be above 19999999");
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Click(f, "CancelBtn");
    });
    form->Action("Startaberkning1")->trigger();
    EXPECT_EQ(core.calls, 0);
}

// "No" leaves the equivalent port's own circuit out (no element lines); every
// other port is written in full. "Yes" writes that port in full too.
TEST_F(SystemAnalysisTest, EquivalentChoiceDecidesOnlyThePortsOwnCircuit) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    const std::string source =
        "PP P1\r\n5 6\r\n3\r\nV 1 0 1 1 8 1 1e-08 0 0 0 0 V1\r\nR 1 1 1 2 50 R1\r\nA 1 2 A1\r\n";
    const struct {
        const char* button;
        std::string equivalentPort;
    } cases[] = {
        {"DoNotInclPort", "PP P2\r\n7 8\r\n0\r\nKO K1"},
        {"InclPort", "PP P2\r\n7 8\r\n2\r\nR 1 0 1 1 50 R1\r\nA 1 1 A1\r\nKO K1"},
    };
    for (const auto& c : cases) {
        Script().ExpectForm<TSelectEkvType>([&c](TSelectEkvType& f) {
            forms::Click(f, c.button);
            forms::Click(f, "OkBtn");
        });
        Script().ExpectForm<TSetSampl>([](TSetSampl& f) { forms::Click(f, "OkBtn"); });
        const int before = core.calls;
        DoubleClick(350, 300, Qt::ControlModifier);
        ASSERT_EQ(core.calls, before + 1) << c.button;
        EXPECT_NE(core.network.find(c.equivalentPort), std::string::npos) << c.button << "\n"
                                                                          << core.network;
        EXPECT_NE(core.network.find(source), std::string::npos) << c.button << "\n" << core.network;
    }
}

// An equivalent as the only source: its points and highest frequency give the
// proposed time, (101 - 1) / 100 MHz = 1 us.
TEST_F(SystemAnalysisTest, AnEquivalentAloneProposesTheTimeItSpans) {
    DrawnModelA();
    const fs::path equivalent = root / "equivalent.mat";
    matrix::SaveMat(equivalent,
                    {{"typ", matrix::MatValue::Text("Ekvivalent")},
                     {"nP", matrix::MatValue::Scalar(1)},
                     {"nf", matrix::MatValue::Scalar(101)},
                     {"fmax", matrix::MatValue::Scalar(1e8)}},
                    matrix::MatSaveMode::Write);
    form->Model.ZoneList[0].FunctionUnits[0].Ports[0].Circuit = {"E", equivalent.string(),
                                                                 "A 1 1 A1"};
    FakeCore core;
    run->SetCore(&core);
    Script().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    double proposed = 0;
    Script().ExpectForm<TSetSampl>([&proposed](TSetSampl& f) {
        EXPECT_FALSE(f.TimeDomain->isEnabled());
        proposed = f.SampInt->GetFloatValue();
        forms::Click(f, "CancelBtn");
    });
    form->Action("Startaberkning1")->trigger();
    EXPECT_NEAR(proposed, 1e-6, 1e-12);
    EXPECT_EQ(core.calls, 0);
}

TEST_F(SystemAnalysisTest, TestGeneratorThatIsNotReadyComputesNothing) {
    DrawnModelA();
    FakeCore core;
    run->SetCore(&core);
    eport& port = form->Model.ZoneList[0].FunctionUnits[1].Ports[0];
    port.HasTestGenerator = true;
    port.SideCode = 1;
    // A point on the generator's symbol, away from the port itself.
    int hx = 0, hy = 0;
    bool found = false;
    for (int dx = -60; dx <= 60 && !found; ++dx)
        for (int dy = -60; dy <= 60 && !found; ++dy)
            if (std::abs(dx) > 10 && std::abs(dy) > 10 &&
                port.hitSymbol(form->Model, port.X + dx, port.Y + dy))
                hx = port.X + dx, hy = port.Y + dy, found = true;
    ASSERT_TRUE(found);
    const std::string file = Path("gen.ckt");
    std::ofstream(file) << "V 1 0 1 1 8 1 1e-08 0 0 0 0 V1\n";
    const struct {
        std::string file;
        int rows;
        std::vector<std::array<int, 2>> connected; // (row, column) entries set
        int message;
    } cases[] = {
        {Msg(0), 2, {{1, 1}, {2, 1}}, 661},
        {Path("missing.ckt"), 2, {{1, 1}, {2, 1}}, 661},
        {file, 2, {{1, 1}}, 662},
        {file, 1, {{1, 1}, {1, 2}}, 662}, // a table of one row
    };
    for (const auto& c : cases) {
        port.TestGeneratorFile = c.file;
        port.TestGeneratorConnections.resize(c.rows, 2);
        for (const auto& [r, k] : c.connected)
            port.TestGeneratorConnections(r, k) = 1;
        Script().ExpectMessage().WithCaption("Error !").WithText(Msg(c.message));
        DoubleClick(hx, hy);
    }
    EXPECT_EQ(core.calls, 0);
}

TEST_F(SystemAnalysisTest, HiddenFrequencyCommandWritesItsFileInTheWorkingFolder) {
    QAction* command = form->Action("Frekvens1");
    EXPECT_FALSE(command->isVisible());
    Script().ExpectForm<TSetFreq>([](TSetFreq& f) { forms::Click(f, "OKBtn"); });
    command->trigger();
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(form->BinFolder / "frekvens.txt", text, error)) << error;
    EXPECT_EQ(text, "fsvp\r\n1e+06 1e+09 100 2\r\n");
}

} // namespace
// "Compute..." of the 3D view: the wire-solver dialog, then every computation
// point, then the computation on the dialog's currents and sweep.
TEST_F(SystemAnalysisTest, ComputeOfThe3DViewRunsOnTheWireSolversCurrents) {
    form->Model.ZoneList = ModelA().ZoneList;
    FakeCore core;
    run->SetCore(&core);
    TView3D* view = AttachView3D(*form);
    struct Cleanup {
        ~Cleanup() {
            delete CreateQuillexFile;
            CreateQuillexFile = nullptr;
            delete View3D;
            View3D = nullptr;
        }
    } cleanup;
    EXPECT_FALSE(view->GenCompFile->isEnabled());
    ASSERT_EQ(InstallMoMRoad(*form), CreateQuillexFile);
    ASSERT_TRUE(view->GenCompFile->isEnabled());
    view->show();
    // The dialog as a finished series leaves it, or closed without one.
    const auto expectDialog = [this](bool finished) {
        Script().ExpectForm<TCreateQuillexFile>([this, finished](TCreateQuillexFile& d) {
            if (finished) {
                form->ResultFile = (form->BinFolder / "result.mat").string();
                ASSERT_EQ(base::WriteFileAtomic(form->ResultFile, "currents"), "");
                d.StartFrequency = 100;
                d.StopFrequency = 5e6;
                d.FrequencyCount = 6;
                d.ExcitationText = "0 1 1E-9 2E-9 3E-9 0 0";
                d.CurrentsImported = true;
            }
            forms::Click(d, "CloseBtn");
        });
    };
    expectDialog(false);
    forms::Click(*view->GenCompFile);
    EXPECT_EQ(core.calls, 0);
    EXPECT_TRUE(view->isVisible());

    // The unsaved project's result file has the solver's name: its currents
    // are copied, not asked about.
    expectDialog(true);
    forms::Click(*view->GenCompFile);
    EXPECT_FALSE(view->isVisible());
    ASSERT_EQ(core.calls, 1);
    const std::string copy = (form->BinFolder / "wiresolver_input.mat").string();
    EXPECT_NE(core.network.find("flin\r\n100 5000000 6\r\n"), std::string::npos) << core.network;
    EXPECT_NE(core.network.find(copy + "\r\n0 1 1E-9 2E-9 3E-9 0 0\r\n"), std::string::npos)
        << core.network;
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(copy, text, error));
    EXPECT_EQ(text, "currents");

    // A new computation whose solver files cannot be written leaves no
    // currents: Close then computes nothing against the earlier series'.
    Script().ExpectForm<TCreateQuillexFile>([this](TCreateQuillexFile& d) {
        ASSERT_TRUE(d.CurrentsImported);
        d.GeoFileName = (root / "q" / "B.geo").string();
        // A folder in the project file's place.
        fs::create_directories(root / "q" / "B.wip" / "x");
        d.startfreq->SetText("200M");
        Script().ExpectMessage().WithCaption(Msg(1));
        forms::Click(*d.CompBtn);
        EXPECT_FALSE(d.CurrentsImported);
        EXPECT_FALSE(d.Running());
        forms::Click(d, "CloseBtn");
    });
    view->show();
    forms::Click(*view->GenCompFile);
    EXPECT_EQ(core.calls, 1);
}

} // namespace analysis::test

namespace analysis::test {
namespace {

// A frequency run with a cosine source: both result tables open, and each
// holds what the result file holds, which is the matched line's closed form.
TEST_F(SystemAnalysisTest, SinusoidalRunOpensBothTablesWithTheResultFilesValues) {
    DrawnModelA();
    // 1 V at 1 MHz behind 50 ohm into the matched 5 ns line.
    form->Model.ZoneList[0].FunctionUnits[0].Ports[0].Circuit = {"V 1 0 1 1 9 1 1e6 0 0 0 0 V1",
                                                                 "R 1 1 1 2 50 R1", "A 1 2 A1"};
    // The plot settings as a new user finds them.
    ExpectFrequencyRunAtEveryPoint();
    form->Action("Startaberkning1")->trigger();

    ASSERT_TRUE(fs::exists(form->ResultFile));
    const matrix::MatVariables vars = matrix::LoadMat(form->ResultFile);
    const Eigen::MatrixXcd v = vars.Get("Vsinus").AsComplex();
    const Eigen::MatrixXcd i = vars.Get("Isinus").AsComplex();
    ASSERT_EQ(v.rows(), 1);
    ASSERT_GT(v.cols(), 0);
    ASSERT_GT(i.cols(), 0);
    const TPlotResult& shown = run->PlotResult();
    ASSERT_NE(shown.FrekvensVTabell, nullptr);
    ASSERT_NE(shown.FrekvensITabell, nullptr);
    EXPECT_TRUE(shown.FrekvensVTabell->isVisible());
    EXPECT_TRUE(shown.FrekvensITabell->isVisible());

    // Each row: name, frequency, magnitude, phase in degrees, real and imaginary
    // part. The file holds the computed points only (voltages where "nollber"
    // is 0, currents where "logIber" is 1); the others show 0.
    const auto expectTable = [](const TFrekvensTabell& table, const Eigen::MatrixXcd& values,
                                const Eigen::MatrixXd& flags, bool computedWhere) {
        const QTableWidget& t = *table.Tabell;
        ASSERT_EQ(t.rowCount(), flags.size());
        int column = 0;
        for (int k = 0; k < t.rowCount(); ++k) {
            const bool computed = (flags(k) != 0) == computedWhere;
            ASSERT_TRUE(!computed || column < values.cols());
            const std::complex<double> z = computed ? values(0, column++) : 0.0;
            const auto cell = [&](int c) { return t.item(k, c)->text().toDouble(); };
            EXPECT_EQ(cell(1), 1e6) << k;
            EXPECT_NEAR(cell(2), std::abs(z), 1e-3 * std::abs(z)) << k;
            EXPECT_NEAR(cell(4), z.real(), 1e-3 * std::abs(z)) << k;
            EXPECT_NEAR(cell(5), z.imag(), 1e-3 * std::abs(z)) << k;
            EXPECT_NEAR(cell(3), std::abs(z) > 0 ? std::arg(z) * 180 / M_PI : 0, 0.01) << k;
        }
        EXPECT_EQ(column, values.cols());
    };
    expectTable(*shown.FrekvensVTabell, v, vars.Get("nollber").Real(), false);
    expectTable(*shown.FrekvensITabell, i, vars.Get("logIber").Real(), true);

    // The matched line: half the source at both ends, 5 ns later at the far end,
    // and 10 mA through it.
    const QTableWidget& vt = *shown.FrekvensVTabell->Tabell;
    bool nearSeen = false, farSeen = false;
    for (int k = 0; k < vt.rowCount(); ++k) {
        const QString name = vt.item(k, 0)->text();
        const double mag = vt.item(k, 2)->text().toDouble();
        const double phase = vt.item(k, 3)->text().toDouble();
        if (name == "A1:P1") {
            nearSeen = true;
            EXPECT_NEAR(mag, 0.5, 1e-3);
            EXPECT_NEAR(phase, 0, 0.01);
        } else if (name == "A1:P2") {
            farSeen = true;
            EXPECT_NEAR(mag, 0.5, 1e-3);
            EXPECT_NEAR(phase, -360 * 1e6 * 5e-9, 0.01);
        }
    }
    EXPECT_TRUE(nearSeen && farSeen);
    for (int k = 0; k < i.cols(); ++k)
        EXPECT_NEAR(std::abs(i(0, k)), 0.01, 1e-5) << k;
}

} // namespace
} // namespace analysis::test

#include "dialogs/EditAnslutNew.h"
#include "dialogs/EditPort.h"
#include "model/ConnectionEditor.h"
#include "shield/ShieldCon.h"

namespace analysis::test {
namespace {

// A cable of a plain wire W and two screened wires (W #1, S1 #2, in1 #3,
// S2 #4, in2 #5). At U2 a 1 V, 1 kHz source behind 50 ohm drives each
// screen; at U1 both screens go to the reference, S1 through 10 ohm and S2
// through 30 ohm entered in the connection editor. Saved, opened again and
// computed, each source sees its own screen's resistance: 1 V · R / (50 + R).
TEST_F(SystemAnalysisTest, ScreensOfACableWithAPlainWireKeepTheirOwnPigtailsToTheCore) {
    DrawnModelA();
    zon& room = form->Model.ZoneList[0];
    senhet& k = room.Cables[0];
    // Drawn from U1's port to U2's, as the project file wants a cable.
    k.RoutePoints = {xypoint(100, 300), xypoint(350, 300)};
    k.WireCount = 6;
    k.CableData = {"Matrisdata", "LC"};
    for (int r = 0; r < 5; ++r) {
        std::string row;
        for (int c = 0; c < 5; ++c)
            row += (c ? " " : "") + std::string(r == c ? "2.5e-07" : "0");
        k.CableData.push_back(row);
    }
    for (int r = 0; r < 5; ++r) {
        std::string row;
        for (int c = 0; c < 5; ++c)
            row += (c ? " " : "") + std::string(r == c ? "1e-10" : "0");
        k.CableData.push_back(row);
    }
    for (const char* line : {"Topologi", "5", "7 5", "1 1 1 3 0 W", "2 1 2 3 0 S1", "3 1 3 3 0 in1",
                             "4 1 2 3 0 S1", "2 1 4 3 0 S2", "3 1 5 3 0 in2", "4 1 4 3 0 S2"})
        k.CableData.push_back(line);
    k.setConductorCount(0);
    eport& p1 = room.FunctionUnits[0].Ports[0];
    p1.Circuit = {"R 1 0 1 1 1e9 R1", "A 1 1 A1"};
    p1.OuterConnections = Table(5, 2, 1);
    eport& p2 = room.FunctionUnits[1].Ports[0];
    p2.Circuit = {"V 1 0 1 1 9 1 1000 0 0 0 0 V1", "R 1 1 1 2 50 R1", "A 1 2 A1",
                  "V 2 0 2 1 9 1 1000 0 0 0 0 V2", "R 2 1 2 2 50 R2", "A 2 2 A2"};
    p2.OuterConnections = Table(5, 3, 1);
    p2.OuterConnections(2, 1, 1) = 4; // S1 (closing row 4) to A1
    p2.OuterConnections(4, 2, 1) = 7; // S2 (closing row 7) to A2

    // The screens joined to U1's reference and their pigtails entered, by mouse.
    EditAnslutNew = forms::Create<TEditAnslutNew>();
    EditAnslutNew->resize(700, 520);
    ShieldCon = forms::Create<TShieldCon>();
    TEditPort::CableConnection = [](CableConnectionRequest& r) { return EditAnslutNew->Open(r); };
    std::unique_ptr<TEditPort> port(forms::Create<TEditPort>());
    port->ZoneIndex = 0, port->FunitIndex = 0, port->PortIndex = 0;
    struct Screen {
        int closingRow;
        const char* resistance;
    };
    const Screen screens[] = {{4, "10"}, {7, "30"}};
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
            const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
            for (const Screen& s : screens) {
                c.PBoxMouseDown(Qt::LeftButton, l.LeftX(), l.RowY(s.closingRow));
                c.PBoxMouseDown(Qt::LeftButton, l.RightX(), l.TerminalY(2)); // "Ref."
                ASSERT_NE(c.Editor()->M(s.closingRow, 2), 0);
                Script().ExpectForm<TShieldCon>([&s](TShieldCon& dlg) {
                    dlg.impedansClick();
                    dlg.r1t->SetText(s.resistance);
                    dlg.l1t->SetText("0");
                    dlg.c1t->SetText("0");
                    forms::Click(dlg, "OkBtn");
                });
                const ShieldBoxCorners b =
                    ShieldBoxOn(l.LeftX(), l.RowY(s.closingRow), l.RightX(), l.TerminalY(2));
                c.PBoxMouseDown(Qt::LeftButton, int((b.FromX + b.ToX) / 2),
                                int((b.FromY + b.ToY) / 2));
            }
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, "ConnectionBtn");
        forms::Click(d, "OKBtn");
    });
    port->ShowModal();
    TEditPort::CableConnection = nullptr;

    // Through the project file.
    const std::string file = Path("screens.pro");
    Script().ExpectSaveFile().Answer(QString::fromStdString(file));
    form->Sparasom1Click();
    ASSERT_TRUE(form->ReadProjectFile(file));
    const senhet& read = form->Model.ZoneList[0].Cables[0];
    ASSERT_EQ(read.LoadR1.size(), 2);
    // S2's conductor less the plain wires (4 - 1) is past the two shields: it
    // takes the free index 2, and the recorded conductor number says whose it is.
    EXPECT_EQ(read.LoadR1(1), 10);
    EXPECT_EQ(read.ConductorCodes(1), 2);
    EXPECT_EQ(read.LoadR1(2), 30);
    EXPECT_EQ(read.ConductorCodes(2), 4);

    ExpectFrequencyRunAtEveryPoint();
    form->Action("Startaberkning1")->trigger();
    ASSERT_NE(run->PlotResult().FrekvensVTabell, nullptr);
    const QTableWidget& t = *run->PlotResult().FrekvensVTabell->Tabell;
    std::map<std::string, double> shown;
    for (int r = 0; r < t.rowCount(); ++r)
        shown[t.item(r, 0)->text().toStdString()] = t.item(r, 2)->text().toDouble();
    EXPECT_NEAR(shown["A1:P2"], 10.0 / 60, 1e-3);
    EXPECT_NEAR(shown["A2:P2"], 30.0 / 80, 1e-3);
    delete EditAnslutNew, EditAnslutNew = nullptr;
    delete ShieldCon, ShieldCon = nullptr;
}

} // namespace
} // namespace analysis::test
