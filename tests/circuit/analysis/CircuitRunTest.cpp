// The circuit editor's computation commands through their handlers, with the
// shared time-points and frequency dialogs answered by the script, the real
// circuit module and the real result windows.
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/FormRunDialogs.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/SystemAnalysis.h"
#include "circuit/analysis/CircuitComputation.h"
#include "circuit/analysis/DefSpiceBerPkt.h"
#include "circuit/editor/Forms.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/VisaGraf.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Points = std::vector<std::string>;

// A unit step through 50 ohm onto 1 uF, v(C1) and i(R1) chosen.
const Lines kExample{"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"};
const Points kPoints{"v(C1)", "i(R1)"};

QString Msg(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

class CircuitRun : public ::testing::Test {
public:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path());
        fs::create_directories(program.workingFolder);
        program.SharedRunDialogs = [this] { return &dialogs; };
        CreateCircuitEditorForms();
        e = DefSpice;
        e->Options = {};
        e->Options.DeleteTempFile = false;
    }
    void TearDown() override {
        DeleteCircuitEditorForms();
        sys::WorkingFolders::UseRoot({});
    }
    forms::Script& Script() { return forms::CurrentScript(); }
    circuitanalysis::CircuitComputation& Run() { return *e->Analysis; }

    void Use(const Lines& lines, const Points& chosen = kPoints) {
        e->Circuit.Reset({{}, lines});
        TDefSpiceBerPkt& p = Run().Points();
        p.Points.Def = chosen;
        p.RefreshPoints(lines);
        ASSERT_EQ(p.DefinedPoints(), chosen);
    }
    fs::path File() const { return program.workingFolder / "~t.~kt"; }
    // The computation file's analysis line, or "" when none was written.
    std::string AnalysisLine() const {
        std::string text, error;
        if (!base::ReadFile(File(), text, error))
            return "";
        const auto lines = base::SplitLines(text);
        return lines.size() > 1 ? lines[1] : "";
    }
    std::string FileText() const {
        std::string text, error;
        base::ReadFile(File(), text, error);
        return text;
    }
    // The time-points dialog answered with N points over T seconds.
    void AnswerTimePoints(int n, double t, bool time, std::function<void(TSetSampl&)> check = {}) {
        Script().ExpectForm<TSetSampl>([=](TSetSampl& f) {
            if (check)
                check(f);
            f.AntSamp->SetText(QString::number(n));
            f.SampInt->SetText(QString::number(t));
            (time ? f.TimeDomain : f.FreqDomain)->setChecked(true);
            forms::Click(f, "OkBtn");
        });
    }
    chart::Chart& ChartOf(TVisaGraf* w) {
        EXPECT_NE(w, nullptr);
        return *w->Chart1;
    }

    TempDir dir;
    testsupport::StubProgram program{dir.path()};
    analysis::FormRunDialogs dialogs;
    TDefSpice* e = nullptr;
};

// The automatic choice, one case a row: the message shown or the analysis
// line written (nothing written after a message).
TEST_F(CircuitRun, AutomaticChoice) {
    const std::string R = "R 1 1 2 1 50 R1", C = "C 2 0 2 1 1E-6 0 C1";
    const std::string D = "D 2 0 2 1 0.7 0 0.01 1E6 1 0 0 D1";
    const struct Case {
        const char* what;
        Lines lines;
        Points points;
        int message;
        std::function<void(CircuitRun&)> dialogs;
        const char* line;
    } cases[] = {
        {"no points", kExample, {}, 700, nullptr, ""},
        {"a generator without amplitude",
         {"V 1 0 1 1 8 0 0 0 0 0 0 V1", R, C},
         kPoints,
         739,
         nullptr,
         ""},
        {"SSIN with DC",
         {"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1", "I 2 0 2 1 13 1 0 0 0 0 0 I1", R, C},
         kPoints,
         751,
         nullptr,
         ""},
        {"FDAT with DC",
         {"V 1 0 1 1 16 1 0 0 0 0 0 V1 'spectrum.dat'", "I 2 0 2 1 13 1 0 0 0 0 0 I1", R, C},
         kPoints,
         817,
         nullptr,
         ""},
        {"SSIN with a diode",
         {"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1", R, C, D},
         kPoints,
         815,
         nullptr,
         ""},
        {"SSIN alone",
         {"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1", R, C},
         kPoints,
         0,
         [](CircuitRun& t) {
             t.Script().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
                 EXPECT_EQ(f.fstart->GetFloatValue(), 1000);
                 EXPECT_EQ(f.fstop->GetFloatValue(), 1e6);
                 EXPECT_EQ(f.fantal->GetIntValue(), 512);
                 f.log->setChecked(true);
                 forms::Click(f, "OkBtn");
             });
         },
         "flog 1000 1000000 512"},
        {"a step, frequency domain chosen", kExample, kPoints, 0,
         [](CircuitRun& t) {
             t.AnswerTimePoints(512, 1e-3, false, [](TSetSampl& f) {
                 // A step at delay 0 alone proposes one period of no repetition.
                 EXPECT_EQ(f.ProposedTotalTime, 1e-17);
                 EXPECT_EQ(f.ProposedPoints, 512);
                 EXPECT_TRUE(f.FreqDomain->isEnabled());
             });
         },
         "flin 0 255500 257"},
        {"DC and a charged capacitor",
         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", R, "C 2 0 2 1 1E-6 5 C1"},
         kPoints,
         0,
         [](CircuitRun& t) { t.AnswerTimePoints(512, 1e-3, true); },
         "tid 0.001 512"},
        {"a diode and a trapezoid",
         {"V 1 0 1 1 0 1 1E-6 2E-6 1E-6 0 0 V1", R, C, D},
         kPoints,
         0,
         [](CircuitRun& t) {
             t.AnswerTimePoints(512, 1e-4, true, [](TSetSampl& f) {
                 EXPECT_TRUE(f.TimeDomain->isChecked());
                 EXPECT_FALSE(f.FreqDomain->isEnabled());
             });
         },
         "tid 0.0001 512"},
        {"a diode and DC only",
         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", R, C, D},
         kPoints,
         0,
         [](CircuitRun& t) {
             t.AnswerTimePoints(256, 1e-3, true, [](TSetSampl& f) {
                 EXPECT_TRUE(f.TimeDomain->isChecked());
                 EXPECT_FALSE(f.FreqDomain->isEnabled());
             });
         },
         "tid 0.001 256"},
        {"only DC and COS",
         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "I 2 0 2 1 9 1E-3 1000 0 0 0 0 I1", R, C},
         kPoints,
         0,
         nullptr,
         "flist"},
        {"a cancelled dialog", kExample, kPoints, 0,
         [](CircuitRun& t) {
             t.Script().ExpectForm<TSetSampl>([](TSetSampl& f) { forms::Click(f, "CancelBtn"); });
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(File(), ec);
        Use(c.lines, c.points);
        if (c.message)
            Script()
                .ExpectMessage()
                .WithCaption("Error !")
                .WithText(Msg(c.message))
                .WithIcon(forms::Icon::Warning);
        if (c.dialogs)
            c.dialogs(*this);
        e->Utfrberkning1Click();
        EXPECT_EQ(AnalysisLine(), c.line);
        EXPECT_EQ(Script().Pending(), 0);
    }
}

// The computation file of the example as the module reads it, and its
// results: v(C1) = 1 - exp(-t / RC) with RC = 50 us.
TEST_F(CircuitRun, ExampleEndToEnd) {
    Use(kExample);
    // Notes stay out of the computation file.
    e->Circuit.Reset({{"A step into an RC"}, kExample});
    AnswerTimePoints(512, 1e-3, true);
    e->Utfrberkning1Click();
    EXPECT_EQ(FileText(), "EN\ntid 0.001 512\nV 1 0 1 1 8 1 0 0 0 0 0 V1\nR 1 1 2 1 50 R1\n"
                          "C 2 0 2 1 1E-6 0 C1\nv(C1)\ni(R1)\n");
    TVisaGraf* v = Run().TimeVoltageWindow;
    TVisaGraf* i = Run().TimeCurrentWindow;
    ASSERT_NE(v, nullptr);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(v->windowTitle(), "Voltage - Time domain");
    EXPECT_EQ(i->windowTitle(), "Current - Time domain");
    EXPECT_EQ(ChartOf(v).BottomAxis().title, "Time [s]");
    EXPECT_EQ(ChartOf(v).LeftAxis().title, "Amplitude [V]");
    EXPECT_EQ(ChartOf(i).LeftAxis().title, "Amplitude [A]");
    EXPECT_FALSE(ChartOf(v).titleVisible);
    ASSERT_EQ(ChartOf(v).SeriesCount(), 1);
    ASSERT_EQ(ChartOf(i).SeriesCount(), 1);
    EXPECT_EQ(ChartOf(v).SeriesAt(0)->title, "v(C1)");
    EXPECT_EQ(ChartOf(i).SeriesAt(0)->title, "i(R1)");
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(i->pos() - v->pos(), QPoint(100, 100));
    // The curve read at 50 us, linearly between its points.
    const chart::Series& s = *ChartOf(v).SeriesAt(0);
    ASSERT_EQ(s.Count(), 512);
    const auto& t = s.XValues();
    const auto& y = s.YValues();
    EXPECT_NEAR(t.back(), 1e-3, 1e-9);
    size_t k = 0;
    while (t[k + 1] < 50e-6)
        ++k;
    const double at = y[k] + (y[k + 1] - y[k]) * (50e-6 - t[k]) / (t[k + 1] - t[k]);
    const double exact = 1 - std::exp(-1.0);
    // The module steps by backward Euler: at 25.55 steps per time constant
    // the error is about 1.1 %, and it shrinks with the step (below).
    EXPECT_NEAR(at, exact, 0.015 * exact);
    // The current of R1 starts at 1 V / 50 ohm in magnitude and dies away.
    const auto& current = ChartOf(i).SeriesAt(0)->YValues();
    EXPECT_NEAR(std::abs(current.front()), 0.02, 0.02 * 0.05);
    EXPECT_LT(std::abs(current.back()), 1e-6);

    // A second run adds its curve to the first.
    AnswerTimePoints(512, 1e-3, true);
    e->Utfrberkning1Click();
    EXPECT_EQ(ChartOf(v).SeriesCount(), 2);
    EXPECT_EQ(ChartOf(v).SeriesAt(1)->title, "v(C1)");
    EXPECT_EQ(ChartOf(i).SeriesCount(), 2);
    // "Close all result windows" empties and closes them; they are made again.
    e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    EXPECT_EQ(ChartOf(v).SeriesCount(), 0);
    EXPECT_EQ(ChartOf(i).SeriesCount(), 0);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(i->isVisible());
    AnswerTimePoints(512, 1e-3, true);
    e->Utfrberkning1Click();
    EXPECT_EQ(Run().TimeVoltageWindow, v);
    EXPECT_EQ(ChartOf(v).SeriesCount(), 1);
    EXPECT_TRUE(v->isVisible());

    // Four times the points: a quarter of the error, within 1 %.
    e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    AnswerTimePoints(2048, 1e-3, true);
    e->Utfrberkning1Click();
    const chart::Series& fine = *ChartOf(v).SeriesAt(0);
    ASSERT_EQ(fine.Count(), 2048);
    k = 0;
    while (fine.XValues()[k + 1] < 50e-6)
        ++k;
    const auto& tf = fine.XValues();
    const auto& yf = fine.YValues();
    const double atFine = yf[k] + (yf[k + 1] - yf[k]) * (50e-6 - tf[k]) / (tf[k + 1] - tf[k]);
    EXPECT_NEAR(atFine, exact, 0.01 * exact);
    EXPECT_NEAR((at - exact) / (atFine - exact), 4, 0.4);
}

// A cosine source gives the steady state at its own frequency: at
// f = 1 / (2 pi RC), v(C1) = 1/sqrt(2) at -45 degrees.
TEST_F(CircuitRun, FrequencyWindowsByFormat) {
    const double f = 1 / (2 * M_PI * 50e-6);
    const std::string cosine = "V 1 0 1 1 9 1 " + base::FloatToStr(f) + " 0 0 0 0 V1";
    Use({cosine, "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"});
    e->Options.FreqPlotFormat = 3;
    e->Options.ShowTimeDomainResults = false;
    e->Utfrberkning1Click();
    EXPECT_EQ(AnalysisLine(), "flist");
    EXPECT_EQ(Run().TimeVoltageWindow, nullptr);
    TVisaGraf* v = Run().FreqVoltageWindow;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Voltage - Frequency domain");
    chart::Chart& c = ChartOf(v);
    EXPECT_EQ(c.BottomAxis().title, "Frequency [Hz]");
    EXPECT_EQ(c.RightAxis().title, "Phase angle");
    EXPECT_FALSE(c.RightAxis().otherSide); // at the right, where its room is
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(0)->title, "abs(v(C1))");
    EXPECT_EQ(c.SeriesAt(1)->title, "arg(v(C1))");
    EXPECT_EQ(c.SeriesAt(0)->vertAxis, chart::AxisId::Left);
    EXPECT_EQ(c.SeriesAt(1)->vertAxis, chart::AxisId::Right);
    // The converter draws the line as a narrow bar around its frequency.
    const auto& magnitude = c.SeriesAt(0)->YValues();
    ASSERT_GE(magnitude.size(), 1u);
    const size_t top =
        size_t(std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin());
    EXPECT_NEAR(c.SeriesAt(0)->XValues()[top], f, 0.01 * f);
    EXPECT_NEAR(magnitude[top], 1 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(c.SeriesAt(1)->YValues()[top], -M_PI / 4, 1e-6);
    // Where the bar is zero the phase is 0, not atan2's guess.
    EXPECT_EQ(c.SeriesAt(1)->YValues().front(), 0);
    // The current window opens 100 pixels right of and below the voltage window.
    TVisaGraf* i = Run().FreqCurrentWindow;
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->pos() - v->pos(), QPoint(100, 100));
    EXPECT_EQ(ChartOf(i).SeriesAt(0)->title, "abs(i(R1))");

    // Format 2: the real and the imaginary part, both on the left axis.
    e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    e->Options.FreqPlotFormat = 2;
    e->Utfrberkning1Click();
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(0)->title, "re(v(C1))");
    EXPECT_NEAR(c.SeriesAt(0)->YValues()[top], 0.5, 1e-6);
    EXPECT_NEAR(c.SeriesAt(1)->YValues()[top], -0.5, 1e-6);

    // Frequency results off: no conversion, no frequency window.
    e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    e->Options.ShowFrequencyDomainResults = false;
    e->Options.ShowTimeDomainResults = true;
    e->Utfrberkning1Click();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(c.SeriesCount(), 0);
    EXPECT_FALSE(base::FileExists(program.workingFolder / "CirVfreq.dat"));
}

// "Time..." on a cosine source computes its steady state: 200 points over two
// periods, whatever time points were set, and the time window says so; a
// time run of a step leaves the note out.
TEST_F(CircuitRun, ASteadyStateInTheTimeWindowSaysHowItIsDrawn) {
    const double f = 1000;
    Use({"V 1 0 1 1 9 1 1000 0 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"}, {"v(C1)"});
    QAction* time = e->findChild<QAction*>("Tid1");
    ASSERT_TRUE(time);
    time->trigger();
    EXPECT_EQ(AnalysisLine(), "flist");
    chart::Chart& c = ChartOf(Run().TimeVoltageWindow);
    ASSERT_EQ(c.SeriesCount(), 1);
    const auto& t = c.SeriesAt(0)->XValues();
    EXPECT_EQ(t.size(), 200u);
    EXPECT_NEAR(t.back(), 2 / f, 1e-12);
    EXPECT_TRUE(c.titleVisible);
    ASSERT_EQ(c.titleLines.size(), 3);
    EXPECT_EQ(c.titleLines[0], "Voltage");
    EXPECT_TRUE(c.titleLines[1].startsWith("Steady state")) << c.titleLines[1].toStdString();
    EXPECT_TRUE(c.titleLines[2].contains("two periods")) << c.titleLines[2].toStdString();

    e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    Use(kExample, {"v(C1)"});
    AnswerTimePoints(64, 1e-3, true);
    time->trigger();
    EXPECT_EQ(AnalysisLine(), "tid 0.001 64");
    EXPECT_EQ(c.SeriesAt(0)->XValues().size(), 64u);
    EXPECT_FALSE(c.titleVisible);
}

// A time run's curve starts at t = 0 from the initial values and the sources
// at t = 0, each later point one step on: an RC charged by a step reads 0 at
// t = 0 (not the value one step later), an inductor entered with 10 mA, drawn
// from ground up, drives -1 V into 100 Ohm. Against the closed forms.
TEST_F(CircuitRun, TheTimeCurveStartsFromTheInitialValues) {
    const struct {
        const char* title;
        Lines lines;
        std::string point;
        std::function<double(double)> exact;
    } cases[] = {
        {"RC step",
         {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "C 2 0 2 1 1E-11 0 C1"},
         "v(C1)",
         [](double t) { return 1 - std::exp(-t / 1e-8); }},
        {"inductor entered with 10 mA",
         {"L 1 0 1 1 1E-6 0.01 L1", "X 1 1 2 1 1", "R 2 0 2 1 100 R1"},
         "v(R1)",
         [](double t) { return -std::exp(-t / 1e-8); }},
    };
    QAction* compute = e->findChild<QAction*>("Utfrberkning1");
    ASSERT_TRUE(compute);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Use(c.lines, {c.point});
        AnswerTimePoints(201, 4e-8, true);
        compute->trigger();
        ASSERT_EQ(AnalysisLine(), "tid 4E-8 201");
        chart::Chart& chart = ChartOf(Run().TimeVoltageWindow);
        ASSERT_EQ(chart.SeriesCount(), 1);
        const auto& t = chart.SeriesAt(0)->XValues();
        const auto& v = chart.SeriesAt(0)->YValues();
        ASSERT_EQ(v.size(), 201u);
        EXPECT_EQ(t[0], 0);
        EXPECT_NEAR(v[0], c.exact(0), 1e-6);
        // Backward Euler at dt = τ/50: first order, within 1 % of the jump.
        for (size_t k : {25u, 50u, 200u})
            EXPECT_NEAR(v[k], c.exact(t[k]), 0.01) << t[k];
        e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    }
}

// The example in the frequency domain through the time-points dialog.
TEST_F(CircuitRun, ExampleInTheFrequencyDomain) {
    Use(kExample, {"v(C1)"});
    e->Options.FreqPlotFormat = 3;
    AnswerTimePoints(512, 1e-3, false);
    e->Utfrberkning1Click();
    EXPECT_EQ(AnalysisLine(), "flin 0 255500 257");
    TVisaGraf* v = Run().FreqVoltageWindow;
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(ChartOf(v).SeriesCount(), 2);
    EXPECT_EQ(ChartOf(v).SeriesAt(0)->title, "abs(v(C1))");
    EXPECT_EQ(ChartOf(v).SeriesAt(1)->vertAxis, chart::AxisId::Right);
    EXPECT_EQ(ChartOf(v).SeriesAt(0)->Count(), 257);
    EXPECT_EQ(Run().FreqCurrentWindow, nullptr);
}

TEST_F(CircuitRun, ManualChoices) {
    const std::string R = "R 1 1 2 1 50 R1", C = "C 2 0 2 1 1E-6 0 C1";
    // "Time..." on DC and a diode asks for time points, the time domain only.
    Use({"V 1 0 1 1 13 1 0 0 0 0 0 V1", R, C, "D 2 0 2 1 0.7 0 0.01 1E6 1 0 0 D1"});
    AnswerTimePoints(256, 1e-3, true, [](TSetSampl& f) {
        EXPECT_TRUE(f.TimeDomain->isChecked());
        EXPECT_FALSE(f.FreqDomain->isEnabled());
    });
    e->Tid1Click();
    EXPECT_EQ(AnalysisLine(), "tid 0.001 256");
    // The submenu offers "Frequency..." to linear circuits only.
    e->Avanceradberkning1Click();
    EXPECT_FALSE(e->Frekvens1->isEnabled());

    // "Time..." on DC and a charged capacitor: the steady state, no dialog.
    Use({"V 1 0 1 1 13 1 0 0 0 0 0 V1", R, "C 2 0 2 1 1E-6 5 C1"});
    e->Tid1Click();
    EXPECT_EQ(AnalysisLine(), "flist");
    e->Avanceradberkning1Click();
    EXPECT_TRUE(e->Frekvens1->isEnabled());

    // A charged capacitor alone: only a time run sees it.
    Use({R, "C 2 0 2 1 1E-6 5 C1", "X 1 0 1 1 0"}, {"v(C1)"});
    AnswerTimePoints(256, 1e-3, true);
    e->Tid1Click();
    EXPECT_EQ(AnalysisLine(), "tid 0.001 256");
    // ... and "Frequency..." counts no charge as an excitation.
    Script().ExpectMessage().WithText(Msg(739));
    e->Frekvens1Click();

    // "Frequency..." with logarithmic stepping keeps the trapezoid source.
    const std::string trapezoid = "V 1 0 1 1 0 1 1E-6 2E-6 1E-6 0 0 V1";
    Use({trapezoid, R, C});
    Script().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_EQ(f.fstart->GetFloatValue(), 0);
        EXPECT_NEAR(f.fstop->GetFloatValue(), 256 / (8e-6 + 1e-17), 1e-3 * 256 / 8e-6);
        f.fstart->SetText("1000");
        f.fstop->SetText("1E6");
        f.fantal->SetText("31");
        f.log->setChecked(true);
        forms::Click(f, "OkBtn");
    });
    e->Options.FreqPlotFormat = 1;
    e->Frekvens1Click();
    EXPECT_EQ(FileText(),
              "EN\nflog 1000 1000000 31\n" + trapezoid + "\n" + R + "\n" + C + "\nv(C1)\ni(R1)\n");
    // The source's spectrum drives the circuit: at 1 kHz the pulse is its
    // area (3 us V) and the RC divides it by |1 + j w RC|.
    chart::Chart& window = ChartOf(Run().FreqVoltageWindow);
    const chart::Series& s = *window.SeriesAt(window.SeriesCount() - 1);
    ASSERT_EQ(s.Count(), 31);
    EXPECT_NEAR(s.XValues()[0], 1000, 1e-9);
    EXPECT_NEAR(s.XValues()[30], 1e6, 1e-3);
    const double wRC = 2 * M_PI * 1000 * 50e-6;
    EXPECT_NEAR(s.YValues()[0], 3e-6 / std::hypot(1, wRC), 3e-6 * 0.01);
}

TEST_F(CircuitRun, FailuresShowOneBoxAndWriteNothingStale) {
    // A circuit without ground: the module's own message, no result window.
    Use({"V 1 1 1 2 13 1 0 0 0 0 0 V1", "R 1 2 2 2 50 R1", "C 2 1 2 2 1E-6 0 C1"});
    Script().ExpectMessage().WithCaption("Error !").WithIcon(forms::Icon::Warning);
    e->Utfrberkning1Click();
    EXPECT_EQ(Run().TimeVoltageWindow, nullptr);
    EXPECT_EQ(Run().FreqVoltageWindow, nullptr);
    EXPECT_FALSE(base::FileExists(program.workingFolder / "CircuitRes.mat"));
    // The computation file stays with DeleteTempFile off, also after a failure;
    // with it on, it goes.
    EXPECT_TRUE(base::FileExists(File()));
    e->Options.DeleteTempFile = true;
    Script().ExpectMessage().WithCaption("Error !");
    e->Utfrberkning1Click();
    EXPECT_FALSE(base::FileExists(File()));

    // A computation file that cannot be written: a message, no module run on
    // an old file.
    Use({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"});
    base::FailNthAtomicWrite(1);
    Script().ExpectMessage().WithCaption("Error !").Containing("~t.~kt");
    e->Utfrberkning1Click();
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(Run().FreqVoltageWindow, nullptr);
    EXPECT_FALSE(base::FileExists(program.workingFolder / "CircuitRes.mat"));

    // A generator value that is no number ends the command with its text.
    Use({"V 1 0 1 1 8 one 0 0 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"});
    Script().ExpectMessage().WithCaption("Error !").Containing("one");
    e->Utfrberkning1Click();
    EXPECT_FALSE(base::FileExists(File()));
}

} // namespace

namespace {

std::vector<std::string> Items(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i)->text().toStdString());
    return items;
}

// The system computation's dialogs are the circuit computation's: what one
// keeps with "Use the same values next time" the other shows.
TEST_F(CircuitRun, OneFrequencyDialogForTheCircuitAndTheSystemRun) {
    auto* system = new TSystemAnalysis(program);
    Use({"V 1 0 1 1 14 1 1E3 1E6 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"});
    Script().ExpectForm<TDefSpiceFreq>([&](TDefSpiceFreq& f) {
        EXPECT_EQ(&f, &system->Dialogs.DefSpiceFreq());
        f.fstart->SetText("2000");
        f.fstop->SetText("5E5");
        f.fantal->SetText("100");
        f.NoSuggestion->setChecked(true);
        f.log->setChecked(true);
        forms::Click(f, "OkBtn");
    });
    e->Utfrberkning1Click();
    EXPECT_EQ(AnalysisLine(), "flog 2000 500000 100");
    // The system run proposes others; the kept values are shown.
    Script().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_EQ(f.fstart->GetFloatValue(), 2000);
        EXPECT_EQ(f.fstop->GetFloatValue(), 5e5);
        EXPECT_EQ(f.fantal->GetIntValue(), 100);
        f.fantal->SetText("64");
        forms::Click(f, "OkBtn");
    });
    const analysis::FrequencyChoice c = system->Dialogs.Frequencies(512, 0, 1e9, 0);
    ASSERT_TRUE(c.Ok);
    EXPECT_EQ(c.Count, 64);
    EXPECT_EQ(c.Spacing, analysis::FrequencyChoice::Logarithmic);
    // And back: the circuit's next run shows what the system run kept.
    Script().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_EQ(f.fantal->GetIntValue(), 64);
        forms::Click(f, "OkBtn");
    });
    e->Utfrberkning1Click();
    EXPECT_EQ(AnalysisLine(), "flog 2000 500000 64");
    // The time points too.
    Use(kExample);
    Script().ExpectForm<TSetSampl>([&](TSetSampl& f) {
        EXPECT_EQ(&f, &system->Dialogs.SetSampl());
        forms::Click(f, "CancelBtn");
    });
    e->Utfrberkning1Click();
}

TEST_F(CircuitRun, PointsDialog) {
    Use(kExample, {});
    Script().ExpectForm<TDefSpiceBerPkt>([](TDefSpiceBerPkt& f) {
        EXPECT_EQ(Items(*f.AvailList),
                  (Points{"v(R1)", "v(C1)", "v(V1)", "i(R1)", "i(C1)", "i(V1)"}));
        EXPECT_TRUE(Items(*f.DefList).empty());
        f.AvailList->item(3)->setSelected(true);
        f.AvailList->item(1)->setSelected(true);
        forms::Click(f, "toright");
        EXPECT_EQ(Items(*f.DefList), (Points{"v(C1)", "i(R1)"}));
        EXPECT_TRUE(f.DefList->item(0)->isSelected() && f.DefList->item(1)->isSelected());
        EXPECT_EQ(Items(*f.AvailList), (Points{"v(R1)", "v(V1)", "i(C1)", "i(V1)"}));
        // A drop is taken only from the other list.
        EXPECT_FALSE(f.AvailListDragOver(f.AvailList));
        EXPECT_TRUE(f.AvailListDragOver(f.DefList));
        EXPECT_FALSE(f.DefListDragOver(f.DefList));
        EXPECT_TRUE(f.DefListDragOver(f.AvailList));
        forms::Click(f, "CancelBtn");
    });
    e->Definieraberkningspunkter1Click();
    // Cancel keeps the moves; a renamed component loses its point.
    EXPECT_EQ(Run().Points().DefinedPoints(), kPoints);
    Lines renamed = kExample;
    renamed[1] = "R 1 1 2 1 50 R5";
    Script().ExpectForm<TDefSpiceBerPkt>([](TDefSpiceBerPkt& f) {
        EXPECT_EQ(Items(*f.DefList), Points{"v(C1)"});
        EXPECT_EQ(Items(*f.AvailList), (Points{"v(R5)", "v(V1)", "i(R5)", "i(C1)", "i(V1)"}));
        // "<" puts a point back at the end; ">>" gives the standard order.
        f.DefList->item(0)->setSelected(true);
        forms::Click(f, "toleft");
        EXPECT_EQ(Items(*f.AvailList).back(), "v(C1)");
        forms::Click(f, "alltoright");
        EXPECT_TRUE(Items(*f.AvailList).empty());
        EXPECT_EQ(Items(*f.DefList),
                  (Points{"v(R5)", "v(C1)", "v(V1)", "i(R5)", "i(C1)", "i(V1)"}));
        forms::Click(f, "OKBtn");
    });
    e->Circuit.Reset({{}, renamed});
    e->Definieraberkningspunkter1Click();
    EXPECT_EQ(Run().Points().DefinedPoints().size(), 6u);

    // The columns follow the longest name and the list's width.
    TDefSpiceBerPkt& f = Run().Points();
    f.RefreshPoints({"R 1 1 2 1 50 R_load_12", "C 2 0 2 1 1E-6 0 C1"});
    f.alltoleftClick();
    f.show();
    f.resize(f.minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(f.Columns(), 0);
    f.resize(1600, 400);
    QApplication::processEvents();
    EXPECT_GE(f.Columns(), 2);
    f.hide();

    // The editor closing empties both lists.
    Run().Closing(nullptr);
    EXPECT_TRUE(f.Points.Avail.empty());
    EXPECT_TRUE(f.DefinedPoints().empty());
}

} // namespace

namespace {

// A result file whose curves do not match the chosen points adds no curve
// (not even an empty one); a matching one adds its curves after the others.
TEST_F(CircuitRun, CurvesMustMatchTheChosenPoints) {
    Use(kExample, {"v(C1)", "i(R1)"});
    const fs::path file = program.workingFolder / "CirVtime.dat";
    ASSERT_EQ(base::WriteFileAtomic(file, "  0.000000e+00   1.000000e+00   2.000000e+00\n"
                                          "  1.000000e-06   3.000000e+00   4.000000e+00"),
              "");
    Run().ShowTimeResults(true, file, 2);
    EXPECT_TRUE(Run().TimeVoltageWindow == nullptr ||
                Run().TimeVoltageWindow->Chart1->SeriesCount() == 0);
    Use(kExample, {"v(C1)", "v(R1)"});
    Run().ShowTimeResults(true, file, 2);
    ASSERT_NE(Run().TimeVoltageWindow, nullptr);
    chart::Chart& c = *Run().TimeVoltageWindow->Chart1;
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(1)->title, "v(R1)");
    EXPECT_EQ(c.SeriesAt(1)->YValues(), (std::vector<double>{2, 4}));
    // A missing result file shows nothing and leaves the text files alone.
    Run().ShowCircuitResults({});
    EXPECT_TRUE(base::FileExists(file));
    EXPECT_EQ(c.SeriesCount(), 2);
}

} // namespace

namespace {

// The tool buttons apply an open property panel first; a rejected value
// keeps the panel and starts nothing.
TEST_F(CircuitRun, ToolButtonsApplyTheOpenPanelFirst) {
    Use(kExample);
    e->Circuit.Select(1);
    e->Repaint();
    ASSERT_TRUE(e->PanelRLC->isVisibleTo(e));
    e->rlcvalue->setText("-5");
    Script().ExpectMessage().WithText(base::LoadStr(707));
    e->compautoClick();
    EXPECT_EQ(AnalysisLine(), "");
    EXPECT_TRUE(e->PanelRLC->isVisibleTo(e));
    // An accepted value goes into the line the run writes.
    e->rlcvalue->setText("100");
    AnswerTimePoints(512, 1e-3, true);
    e->compautoClick();
    EXPECT_EQ(AnalysisLine(), "tid 0.001 512");
    EXPECT_NE(FileText().find("R 1 1 2 1 100 R1\n"), std::string::npos);
    Script().ExpectForm<TDefSpiceBerPkt>([](TDefSpiceBerPkt& f) { forms::Click(f, "OKBtn"); });
    e->defberpointsClick();
}

} // namespace
