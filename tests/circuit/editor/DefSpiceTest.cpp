// The circuit editor's window through its handlers: placing, the panels, the
// file commands and "View plot", at pitch 60 in the window's drawing area.
#include "analysis/forms/FormRunDialogs.h"
#include "analysis/forms/SetSampl.h"
#include "circuit/analysis/CircuitComputation.h"
#include "circuit/analysis/DefSpiceBerPkt.h"
#include "circuit/editor/Forms.h"
#include "circuit/editor/SetSpiceStartUp.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/DefEnterPlate.h"
#include "excitation/DefTDatFile.h"
#include "excitation/Forms.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/chart/Series.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Script.h"
#include "platform/matrix/MatFile.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/VisaGraf.h"
#include "tests/excitation/TypedConversion.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

namespace fs = std::filesystem;
using schematic::Tool;

// Each test gets a newly created editor window whose working folders lie in a temporary folder. A
// test drives it by pixel clicks, widget clicks or direct handler calls, then compares the
// circuit's text lines, the panels and the files. Answers to message boxes and dialogs are queued
// on the script before the action that raises them, because that action does not return until the
// dialog is answered.
class Editor : public ::testing::Test {
protected:
    // The folder root is set before the forms are created, so a folder they look up already lies
    // in the temporary one.
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path());
        CreateCircuitEditorForms();
        e = DefSpice;
        e->resize(1200, 800);
        e->Mode = circuiteditor::Opening::StandAlone;
        e->CurrentFile = base::LoadStr(0);
        e->show();
        // Scroll is set to zero so that a grid position gives the same pixel in each test.
        e->Circuit.view.scrollX = e->Circuit.view.scrollY = 0;
        e->Repaint();
    }
    // Undoes SetUp with the forms going before the root is put back. The temporary folder still
    // exists here, since the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        e->hide();
        DeleteCircuitEditorForms();
        sys::WorkingFolders::UseRoot({});
    }
    forms::Script& Script() { return forms::CurrentScript(); }
    // Asks the view at the time of the call, so a test that changes pitch or scroll gets pixels
    // for the new setting. The result is cut to a whole pixel.
    int Px(double x) const { return int(e->Circuit.view.PixelX(x)); }
    int Py(double y) const { return int(e->Circuit.view.PixelY(y)); }
    // A full left click at window pixels, not grid units: move, press, release.
    void Click(Tool tool, int x, int y, Qt::KeyboardModifiers keys = {}) {
        // A placement has already put the tool back to the pointer, so a following click with
        // Tool::Pointer skips ChooseTool. The mouse events alone then have to apply the open
        // panel.
        if (e->ActiveTool() != tool)
            e->ChooseTool(tool);
        e->MouseMove(x, y);
        e->MouseDown(Qt::LeftButton, keys, x, y);
        e->MouseUp(x, y);
    }
    const std::vector<std::string>& Lines() const { return e->Circuit.Lines(); }
    // "View plot" of a current generator on frequency data `file`: the chart
    // with its real and imaginary curves, or null when they are not there.
    chart::Chart* PlotFrequencyData(const std::string& file) {
        // The sixth field of a generator line, counting the letter as the first, is its type; 16
        // is the one that takes frequency data. The file name stands last, in quotes.
        e->Circuit.Reset({{}, {"I 1 1 1 2 16 1 0 0 0 0 0 I1 '" + file + "'"}});
        // Selecting the item and repainting fills the panel from its line. The button below reads
        // the file name from that panel, so both steps must come first.
        e->Circuit.Select(0);
        e->Repaint();
        EXPECT_EQ(e->FdatFileName->text().toStdString(), file);
        forms::Click(*e, "VisaFDatGraf");
        // The ASSERT macros of gtest need a function returning void, so failure is handed back as
        // null and the callers assert on it.
        if (!e->PlotWindow || e->PlotWindow->Chart1->SeriesCount() != 2)
            return nullptr;
        chart::Chart& chart = *e->PlotWindow->Chart1;
        EXPECT_EQ(chart.SeriesAt(0)->title, "FDAT-Re");
        EXPECT_EQ(chart.SeriesAt(1)->title, "FDAT-Im");
        return &chart;
    }

    // Outlives the window: TearDown deletes the forms before this member removes the folder.
    TempDir dir;
    // The global form, not owned here; it is valid only between SetUp and TearDown.
    TDefSpice* e = nullptr;
};

TEST_F(Editor, PlacingOpensThePanelAndARejectedValueKeepsIt) {
    // Halfway between columns 2 and 3 and two pixels off row 1, so the resistor lies along the row
    // from (2,1) to (3,1).
    Click(Tool::R, Px(2.5), Py(1) - 2);
    ASSERT_EQ(Lines(), std::vector<std::string>{"R 2 1 3 1 100 R1"});
    EXPECT_EQ(e->ActiveTool(), Tool::Pointer); // one placement, then the pointer
    ASSERT_TRUE(e->PanelRLC->isVisibleTo(e));
    EXPECT_EQ(e->rlcvalue->text(), "100");
    EXPECT_FALSE(e->ResFileLabel->isVisibleTo(e)); // no file read
    // A negative resistance is refused. The click on an empty spot is what tries to apply the
    // panel, and after the refusal both the stored line and the open panel must be as before.
    e->rlcvalue->setText("-5");
    Script().ExpectMessage().WithText(base::LoadStr(707)).Answer(forms::mrOk);
    Click(Tool::Pointer, Px(6.5), Py(3));
    EXPECT_EQ(Lines()[0], "R 2 1 3 1 100 R1");
    EXPECT_TRUE(e->PanelRLC->isVisibleTo(e));
    // The comma becomes a point in the stored line. The space in the name becomes an underscore,
    // because spaces separate the fields of a line.
    e->rlcvalue->setText("150,5");
    e->rlcname->setText("R in");
    Click(Tool::Pointer, Px(6.5), Py(3));
    EXPECT_EQ(Lines()[0], "R 2 1 3 1 150.5 R_in");
    EXPECT_FALSE(e->PanelRLC->isVisibleTo(e));
}

// The panels take the number forms of every numeric field ("1n", "2,5k");
// a value that is none is refused naming its field and what it holds.
TEST_F(Editor, ValueFieldsTakeTheProgramsNumbersAndARefusalNamesTheField) {
    Click(Tool::C, Px(1.5), Py(1) - 2);
    e->rlcvalue->setText("1n");
    Click(Tool::Pointer, Px(6.5), Py(3));
    // The prefix is resolved on entry: "1n" is stored as 1E-9.
    ASSERT_EQ(Lines(), std::vector<std::string>{"C 1 1 2 1 1E-9 0 C1"});
    // On column 3, halfway between rows 0 and 1, so the source stands upright.
    Click(Tool::V, Px(3), Py(0.5));
    ASSERT_TRUE(e->PanelGen->isVisibleTo(e));
    // The button's index agrees with the type number in the line: a DC source has 13 in its sixth
    // field too.
    forms::Click(*e->GenTypes[13]); // DC
    e->GenValues[0]->setText("2,5k");
    Click(Tool::Pointer, Px(6.5), Py(3));
    EXPECT_EQ(schematic::GetItemValue(Lines()[1], 1), "2500");
    // Goes back to the capacitor, the first line, so that its panel opens again in place of the
    // generator's.
    e->Circuit.Select(0);
    e->Repaint();
    e->rlcinitvalue->setText("1.5x");
    // The expected text takes the field's label as it reads now, so it must be built after the
    // repaint that set the panel up for the capacitor.
    Script()
        .ExpectMessage()
        .WithText(base::LoadStr(200) + ": " + e->rlcinitlabel->text().toStdString() +
                  " \"1.5x\"")
        .Answer(forms::mrOk);
    Click(Tool::Pointer, Px(6.5), Py(3));
    // Nothing left in the script proves that the message really came up; the unchanged line alone
    // would not show it.
    EXPECT_EQ(Script().Pending(), 0);
    EXPECT_EQ(Lines()[0], "C 1 1 2 1 1E-9 0 C1");
    EXPECT_TRUE(e->PanelRLC->isVisibleTo(e));
    // Qt reports focus only in the active window. Where the desktop does not activate the test
    // window, the second half lets the check pass.
    EXPECT_TRUE(e->rlcinitvalue->hasFocus() || !e->isActiveWindow());
}

// The typed inductance is still only in the panel when the save starts; no click elsewhere has
// applied it.
TEST_F(Editor, SaveAppliesTheOpenPanelFirstAndReadsBack) {
    Click(Tool::L, Px(1.5), Py(1) - 2);
    e->rlcvalue->setText("2E-6");
    const std::string file = (dir / "c.ckt").string();
    Script().ExpectSaveFile().Answer(file.c_str());
    e->Spara1Click();
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file, text, error));
    // The last line is written without a line end.
    EXPECT_EQ(text, "L 1 1 2 1 2E-6 0 L1");
    EXPECT_EQ(e->CurrentFile, file);
    // A fresh load gives the same circuit.
    e->Circuit.Reset();
    // The circuit was emptied just before, so the lines compared next can only come from the file.
    ASSERT_TRUE(e->LoadCircuit(file));
    EXPECT_EQ(Lines(), std::vector<std::string>{"L 1 1 2 1 2E-6 0 L1"});
    // Reading a file back must not count as a change, or an untouched circuit would be taken for
    // an edited one.
    EXPECT_FALSE(schematic::IsModified(e->Circuit.text, file));
}

// A file cut in the middle of a line is refused through File > Open with its
// line and what is wrong; nothing of it is kept, so no save can write the loss.
TEST_F(Editor, ACutFileIsRefusedWithItsLineAndNothingIsWritten) {
    const fs::path file = dir / "cut.ckt";
    const std::string bytes = "*a filter\r\nR 1 1 2 1 100 R1\r\nC 2 1 2 2 1E-9";
    ASSERT_EQ(base::WriteFileAtomic(file, bytes), "");
    // Plays the user picking the file in the list. The step runs inside the trigger below, while
    // the captured path is still in scope.
    Script().ExpectForm<TListFiles>([&](TListFiles& f) {
        f.FileName = file.string();
        f.SetModalResult(forms::mrOk);
    });
    Script()
        .ExpectMessage()
        .WithCaption(base::LoadStr(1))
        .WithText(base::LoadStr(35) + "\n" + file.string() +
                  ", line 3: a \"C\" line has 8 fields, this one 6 (is it cut short?)")
        .Answer(forms::mrOk);
    e->ppna1->trigger();
    EXPECT_EQ(Script().Pending(), 0);
    // Still the value from SetUp: a refused file does not become the current one, so a later save
    // cannot be aimed at it.
    EXPECT_EQ(e->CurrentFile, base::LoadStr(0));
    EXPECT_TRUE(Lines().empty());
    e->Spara1->trigger(); // an empty circuit: nothing to save, no dialog
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file, text, error));
    // Compared after the save attempt, so this covers both the refused load and the save.
    EXPECT_EQ(text, bytes);
}

// A picture file of a type the editor cannot write is refused in a box titled
// "Error !".
TEST_F(Editor, APictureOfAnUnknownTypeIsRefusedInAnErrorBox) {
    Click(Tool::R, Px(1.5), Py(1) - 2);
    // With the new resistor's panel applied beforehand, the file type is the only thing left to
    // complain about.
    e->ApplyPanels();
    Script().ExpectSaveFile().Answer((dir / "c.txt").string().c_str());
    Script()
        .ExpectMessage()
        .WithCaption(base::LoadStr(1))
        .WithText(base::LoadStr(50))
        .Answer(forms::mrOk);
    // The action is looked up by object name; the assertion stops the test before a null pointer
    // is used if the name changes.
    QAction* save = e->findChild<QAction*>("Sparabild1");
    ASSERT_TRUE(save);
    save->trigger();
    EXPECT_EQ(Script().Pending(), 0);
    EXPECT_FALSE(fs::exists(dir / "c.txt"));
}

// The folder "none" is not created, so the write fails. Only the file name is looked for in the
// message, and the current file keeps its starting value.
TEST_F(Editor, AFailedSaveSaysWhyAndKeepsTheCurrentFile) {
    Click(Tool::C, Px(1.5), Py(1) - 2);
    e->ApplyPanels();
    Script().ExpectSaveFile().Answer((dir / "none" / "c.ckt").string().c_str());
    Script().ExpectMessage().Containing("c.ckt").Answer(forms::mrOk);
    e->Spara1Click();
    EXPECT_EQ(e->CurrentFile, base::LoadStr(0));
}

// The plot window's curve against the waveform's closed form.
TEST_F(Editor, ViewPlot) {
    struct Case {
        const char* line;
        // Time of the last plotted point. For the 50 Hz case it is 40 ms, two periods; for the
        // damped cosine of 1 MHz it is 20 µs, twenty periods.
        double span;
        std::function<double(double)> f; // nullptr: only the span is checked
    } cases[] = {
        {"V 1 1 1 2 1 1 2.47E-9 22.98E-9 0 0 0 V1", 229.8e-9,
         [](double t) { return 1.300 * (std::exp(-4e7 * t) - std::exp(-6e8 * t)); }},
        {"V 1 1 1 2 4 1 1E6 10 0 0 0 V1", 20e-6,
         [](double t) { return std::exp(-M_PI * 1e5 * t) * std::cos(2 * M_PI * 1e6 * t); }},
        {"V 1 1 1 2 9 2 50 0 0 0 0 V1", 40e-3, nullptr},
        // Trapezoid: rise 1, flat 2, fall 1 µs after a 1 µs delay.
        {"V 1 1 1 2 0 3 1E-6 2E-6 1E-6 1E-6 0 V1", 10e-6,
         [](double t) {
             // u is the time in µs. At u = 1.5 the rise gives 3 * 0.5 = 1.5, from 2 to 4 the value
             // is 3, at 4.5 the fall gives 1.5 again, and from 5 on it is 0.
             const double u = t * 1e6;
             return 3 * (u < 1 ? 0 : u < 2 ? u - 1 : u < 4 ? 1 : u < 5 ? 5 - u : 0);
         }},
        // Gauss of 1 µs: half width 1 µs about its peak at 1.5314 µs.
        {"V 1 1 1 2 5 2 1E-6 0 0 0 0 V1", 4e-6,
         [](double t) {
             // x is the distance from the peak in units of 1 µs. At x = 0.5 the exponent is -ln 2,
             // so the value is 1, half the amplitude of 2. At t = 0 it is about 0.0015 of the
             // peak.
             const double x = (t - 1.5314e-6) / 1e-6;
             return 2 * std::exp(-4 * std::log(2.0) * x * x);
         }},
    };
    for (const Case& c : cases) {
        // Names the generator line in a failure, since the cases share the same checks.
        SCOPED_TRACE(c.line);
        e->Circuit.Reset({{}, {c.line}});
        e->Circuit.Select(0);
        e->Repaint();
        ASSERT_TRUE(e->PanelGen->isVisibleTo(e));
        e->VisaGrafBtnClick();
        ASSERT_TRUE(e->PlotWindow);
        chart::Chart& chart = *e->PlotWindow->Chart1;
        // The last series is taken as the curve just plotted, so the check does not depend on what
        // an earlier case left in the chart.
        const chart::Series& s = *chart.SeriesAt(chart.SeriesCount() - 1);
        ASSERT_EQ(s.Count(), 1000);
        EXPECT_NEAR(s.X(999), c.span, 1e-9 * c.span);
        if (!c.f)
            continue;
        // The peak is taken from the closed form at the curve's own times. The error limit is 1 %
        // of that peak, 0.03 for the trapezoid of height 3, because an error relative to each
        // value would mean nothing where the waveform is zero.
        double peak = 0, worst = 0;
        for (int i = 0; i < s.Count(); ++i)
            peak = std::max(peak, std::abs(c.f(s.X(i))));
        for (int i = 0; i < s.Count(); ++i)
            worst = std::max(worst, std::abs(s.Y(i) - c.f(s.X(i))));
        EXPECT_LT(worst, 0.01 * peak);
    }
    // A Dirac pulse's area is its P1.
    e->Circuit.Reset({{}, {"V 1 1 1 2 7 2E-9 1E-6 0 0 0 0 V1"}});
    e->Circuit.Select(0);
    e->Repaint();
    e->VisaGrafBtnClick();
    {
        const chart::Series& s =
            *e->PlotWindow->Chart1->SeriesAt(e->PlotWindow->Chart1->SeriesCount() - 1);
        // An ideal pulse has no height to compare, so the drawn one is integrated by the
        // trapezoidal rule and must give 2E-9 within 1 %.
        double area = 0;
        for (int i = 1; i < s.Count(); ++i)
            area += 0.5 * (s.Y(i) + s.Y(i - 1)) * (s.X(i) - s.X(i - 1));
        EXPECT_NEAR(area, 2e-9, 0.02e-9);
    }
    // Types without a plot are refused.
    e->Circuit.Reset({{}, {"V 1 1 1 2 14 1 10 100 0 0 0 V1"}});
    e->Circuit.Select(0);
    e->Repaint();
    Script().ExpectMessage().WithText(base::LoadStr(482)).Answer(forms::mrOk);
    e->VisaGrafBtnClick();
}

TEST_F(Editor, FrequencyDataPlotsItsRealAndImaginaryParts) {
    const std::string three = (dir / "f.dat").string(), two = (dir / "t.dat").string();
    ASSERT_EQ(base::WriteFileAtomic(three, "1 2 3\n10 4 -5\n100 6 7\n"), "");
    ASSERT_EQ(base::WriteFileAtomic(two, "0 1\n1 2\n"), "");
    chart::Chart* plotted = PlotFrequencyData(three);
    ASSERT_TRUE(plotted);
    // Kept through the refusals below to show that the plot window stays and still holds the two
    // curves of the good file.
    chart::Chart& chart = *plotted;
    EXPECT_EQ(chart.SeriesAt(1)->Count(), 3);
    EXPECT_EQ(chart.SeriesAt(1)->X(1), 10);
    // The columns are frequency, real part, imaginary part: the row "10 4 -5" gives X = 10 and -5
    // on the second curve.
    EXPECT_EQ(chart.SeriesAt(1)->Y(1), -5);
    // Refused naming the file, the line and why: two columns, and the last
    // line cut inside its numbers or ending in a word, which would show a
    // point less.
    const std::string word = (dir / "w.dat").string(), cut = (dir / "c.dat").string();
    ASSERT_EQ(base::WriteFileAtomic(word, "1 2 3\n10 4 -5\n1e8 0.1 abc"), "");
    // "4e" breaks off inside a number, so the row counts 2 numbers instead of 3, whereas "abc" in
    // the other file is quoted as no number at all.
    ASSERT_EQ(base::WriteFileAtomic(cut, "1 2 3\n10 4 -5\n1e8 0.1 4e"), "");
    // Belongs only to the two files whose last line has no line end; the file with two columns
    // ends properly and gets no such remark.
    const std::string cutHere = ", and no line end follows it: the file was cut inside this line";
    const std::pair<std::string, std::string> refused[] = {
        {two, two + ": it holds 2 columns, and 3 are needed"},
        {word, word + ", line 3: \"abc\" is no number" + cutHere},
        {cut, cut + ", line 3: 2 numbers where line 1 holds 3" + cutHere},
    };
    for (const auto& [file, why] : refused) {
        // The name goes straight into the panel field, so the plot has to use what the panel shows
        // and not the name stored in the circuit line.
        e->FdatFileName->setText(QString::fromStdString(file));
        Script().ExpectMessage().WithText(base::LoadStr(379) + ": " + why).Answer(forms::mrOk);
        forms::Click(*e, "VisaFDatGraf");
        EXPECT_EQ(chart.SeriesCount(), 2);
    }
}

// A MAT-file goes through its column text, which is gone afterwards; one whose
// frequency axis is stored gives magnitudes only and is refused.
TEST_F(Editor, FrequencyDataFromAMatFile) {
    using matrix::MatValue;
    Eigen::MatrixXcd u0(3, 1);
    // The magnitudes are 5, 2 and 1, so a curve of magnitudes could not pass for the real parts 3,
    // 0, 1 or the imaginary parts 4, -2, 0.
    u0 << std::complex<double>(3, 4), std::complex<double>(0, -2), std::complex<double>(1, 0);
    Eigen::MatrixXd f(1, 3);
    f << 0, 1e6, 2e6;
    const std::string good = (dir / "g.mat").string(), magnitudes = (dir / "m.mat").string();
    // No frequency axis is stored here. It has to be built from the count and the highest
    // frequency: with 3 points up to 2 MHz, the last point lies at 2E6.
    matrix::SaveMat(good,
                    {{"typ", MatValue::Text("fdata")},
                     {"nf", MatValue::Scalar(3)},
                     {"fmax", MatValue::Scalar(2e6)},
                     {"U0", MatValue::Complex(u0)}},
                    matrix::MatSaveMode::Write);
    // The same values with the axis stored. The converted text then has two columns, frequency and
    // magnitude, which is why the refusal speaks of 2 columns.
    matrix::SaveMat(magnitudes,
                    {{"typ", MatValue::Text("FDAT")},
                     {"f", MatValue::Double(f)},
                     {"U0", MatValue::Complex(u0)}},
                    matrix::MatSaveMode::Write);
    // The converted text file is private and goes however the plot ends.
    const auto leftover = [] {
        std::error_code ec;
        // With an error code passed, a folder that cannot be opened gives an empty range and no
        // exception, so the answer is then false. rfind from position 0 tests whether the name
        // begins with "td".
        for (const auto& e :
             std::filesystem::directory_iterator(sys::WorkingFolders::BinFolder(), ec))
            if (e.path().filename().string().rfind("td", 0) == 0)
                return true;
        return false;
    };
    chart::Chart* plotted = PlotFrequencyData(good);
    ASSERT_TRUE(plotted);
    chart::Chart& chart = *plotted;
    ASSERT_EQ(chart.SeriesAt(1)->Count(), 3);
    EXPECT_EQ(chart.SeriesAt(0)->X(2), 2e6);
    EXPECT_EQ(chart.SeriesAt(0)->Y(0), 3);
    EXPECT_EQ(chart.SeriesAt(1)->Y(0), 4);
    EXPECT_EQ(chart.SeriesAt(1)->Y(1), -2);
    EXPECT_FALSE(leftover());
    e->FdatFileName->setText(QString::fromStdString(magnitudes));
    Script()
        .ExpectMessage()
        .WithText(base::LoadStr(379) + ": " + magnitudes + ": it holds 2 columns, and 3 are needed")
        .Answer(forms::mrOk);
    forms::Click(*e, "VisaFDatGraf");
    EXPECT_EQ(chart.SeriesCount(), 2);
    // Checked once more because the refusal leaves the plot by another path than the successful
    // one.
    EXPECT_FALSE(leftover());
}

TEST_F(Editor, TimeDataDefinedInTheTimeDataEditor) {
    // The button further down opens one of these forms, so they must exist before it is clicked.
    CreateExcitationForms();
    const std::string file = (dir / "t.dat").string(), other = (dir / "u.dat").string();
    ASSERT_EQ(base::WriteFileAtomic(file, "0 0\n1E-6 1\n2E-6 0\n"), "");
    ASSERT_EQ(base::WriteFileAtomic(other, "0 0\n1E-6 2\n"), "");
    e->Circuit.Reset({{}, {"V 1 1 1 2 15 1 0 0 0 0 0 V1 '" + file + "'"}});
    e->Circuit.Select(0);
    e->Repaint();
    // The time data editor must come up with the generator's file already loaded; its last row
    // gives the 2 µs. Closing with mrOk hands the changed name back, and it ends up in the
    // generator's line.
    Script().ExpectForm<TDefTDatFile>([&](TDefTDatFile& t) {
        EXPECT_TRUE(t.FileLoaded);
        EXPECT_EQ(t.LastTime, 2e-6);
        t.TdatFileName = other; // as a save under another name leaves it
        t.SetModalResult(forms::mrOk);
    });
    forms::Click(*e, "CreateTdatBtn");
    EXPECT_EQ(Lines()[0], "V 1 1 1 2 15 1 0 0 0 0 0 V1 '" + other + "'");
    // A file that is not there: asked first, No ends it.
    e->TdatFileName->setText("missing.dat");
    // Answering No must end it there: no step for the time data editor is queued.
    Script().ExpectMessage().WithText(base::LoadStr(372)).Answer(forms::mrNo);
    forms::Click(*e, "CreateTdatBtn");
    DeleteExcitationForms();
}

// The two calculators of the Tools menu, opened while the editor waits
// (shown modally), take what the user types and close with the editor.
TEST_F(Editor, CalculatorsBesideTheWaitingEditorTakeTypedInputAndCloseWithIt) {
    CreateExcitationForms();
    // SetUp showed the window without waiting; it is hidden so that ShowModal can show it modally.
    e->hide();
    // Runs while ShowModal waits below, which is the situation under test: the calculators must
    // accept input beside a modal window.
    Script().ExpectForm<TDefSpice>([](TDefSpice& d) {
        d.findChild<QAction*>("Omvandlingarfrdexpqexp1")->trigger();
        ExpectTypedHempConversion(*PulsParamConvert);
        d.findChild<QAction*>("Berknainduktansfrintagsplt1")->trigger();
        TDefEnterPlate& plate = *DefEnterPlate;
        ASSERT_TRUE(plate.isVisible());
        // A homogeneous plate 0.5 x 0.3 m, two screws per edge: 34.05 nH.
        testsupport::UserClick(*plate.HomoCheck);
        testsupport::UserType(*plate.breddt, "0.5");
        testsupport::UserType(*plate.hojdt, "0.3");
        testsupport::UserClick(*plate.ComputeBtn);
        // A field that holds no number counts as 0 and fails the comparison.
        EXPECT_NEAR(plate.IndValue->TypedNumber().value_or(0), 34.05e-9, 0.005e-9);
        // Ends the modal wait; without it ShowModal would not return.
        d.close();
    });
    e->ShowModal();
    // Lets events still queued from the closing take effect before visibility is checked.
    forms::ProcessPendingEvents();
    // The casts give the two form pointers a common type, which the braced list needs.
    for (QWidget* calculator : {static_cast<QWidget*>(PulsParamConvert),
                                static_cast<QWidget*>(DefEnterPlate)}) {
        EXPECT_FALSE(calculator->isVisible()) << calculator->objectName().toStdString();
        EXPECT_EQ(calculator->parentWidget(), nullptr); // they outlive the editor
    }
    DeleteExcitationForms();
}

// Compute on a Dirac of 1 mV·s into a 10 + 10 ohm divider over 60 points of
// 2.95 ms (dt = 50 us): one sample of A/dt, halved, on the point nearest its
// instant, the last one included; one beyond the end is refused.
TEST_F(Editor, ComputeGivesADiracOnTheRunsLastInstantItsSample) {
    testsupport::StubProgram program{dir.path()};
    fs::create_directories(program.workingFolder);
    analysis::FormRunDialogs dialogs;
    // Hands out the local object by address, so it must stay alive for as long as the editor may
    // compute.
    program.SharedRunDialogs = [&] { return &dialogs; };
    const double A = 1e-3, dt = 5e-5;
    const struct {
        const char* instant;
        // The nearest point is the instant divided by dt: 0.002949 / 5E-5 = 58.98, hence 59. The
        // instant 0.00296 gives 59.2 and would round to 59 too, but it lies after the end at
        // 0.00295 and is refused.
        int point; // -1: refused
    } cases[] = {{"0.00295", 59}, {"0.002949", 59}, {"0.00296", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant);
        const std::vector<std::string> lines{std::string("V 0 0 0 1 7 0.001 ") + c.instant +
                                                 " 0 0 0 0 V1",
                                             "R 0 1 1 1 10 R1", "R 1 0 1 1 10 R2"};
        e->Circuit.Reset({{}, lines});
        // One output is asked for, the voltage over R2, hence the single curve expected below.
        e->Analysis->Points().Points.Def = {"v(R2)"};
        e->Repaint();
        // Queued before the message, because the run settings are asked for first and the refusal
        // follows from them. 60 points over 0.00295 s make 59 steps of 50 µs.
        Script().ExpectForm<TSetSampl>([](TSetSampl& f) {
            f.AntSamp->SetText("60");
            f.SampInt->SetText("0.00295");
            f.TimeDomain->setChecked(true);
            forms::Click(f, "OkBtn");
        });
        if (c.point < 0)
            Script()
                .ExpectMessage()
                .WithCaption(base::LoadStr(1))
                .WithText("No active generator is connected: V1 acts only after the end of the "
                          "run, from 0.00296 s (the run ends at 0.00295 s)")
                .Answer(forms::mrOk);
        testsupport::UserClick(*e->compauto);
        EXPECT_EQ(Script().Pending(), 0);
        TVisaGraf* w = e->Analysis->TimeVoltageWindow;
        // Either no window or an empty one will do, since the earlier cases have already opened
        // it.
        if (c.point < 0) {
            EXPECT_TRUE(!w || w->Chart1->SeriesCount() == 0);
            continue;
        }
        ASSERT_TRUE(w);
        ASSERT_EQ(w->Chart1->SeriesCount(), 1);
        const chart::Series& s = *w->Chart1->SeriesAt(0);
        ASSERT_EQ(s.Count(), 60);
        EXPECT_NEAR(s.X(59), 2.95e-3, 1e-12);
        // Each point is checked, so a pulse on the wrong point or spread over two would fail. The
        // expected sample is 0.5 * 1E-3 / 5E-5 = 10 V.
        for (int k = 0; k < s.Count(); ++k)
            EXPECT_NEAR(s.Y(k), k == c.point ? 0.5 * A / dt : 0.0, 1e-9) << k;
        // The refused case comes last and accepts no curve in the window, so this case's curve
        // must be gone by then.
        e->findChild<QAction*>("Stngallaresultatfnster1")->trigger();
    }
}

TEST_F(Editor, HelpAndPrintNameTheCircuitWindow) {
    EXPECT_EQ(forms::HelpContextFor(&forms::Find<QPushButton>(*e, "HelpBtn")), 92);
    // Cancelled, so only the caption is checked and nothing is printed.
    Script().ExpectPrintSetup().WithCaption("Print - Circuit diagram").Cancel();
    e->Skrivut1Click();
}

TEST_F(Editor, DefaultSettings) {
    // The message is queued from inside the dialog's own step, just before the click that raises
    // it. The refused OK leaves the dialog open, and the same dialog is then corrected and
    // accepted.
    Script().ExpectForm<TSetSpiceStartUp>([this](TSetSpiceStartUp& d) {
        // A coupling factor beyond 1 is refused, -1 taken.
        d.mutualt->setText("1.0001");
        Script().ExpectMessage().WithText(base::LoadStr(689)).Answer(forms::mrOk);
        forms::Click(d, "OkBtn");
        EXPECT_TRUE(d.isVisible());
        d.mutualt->setText("-1");
        d.rest->setText("150,5");
        d.GenTypeCombo->setCurrentIndex(10); // TDAT
        d.UpDown1->setValue(40);
        forms::Click(d, "OkBtn");
    });
    e->Defaultinstllningar1Click();
    EXPECT_EQ(e->Circuit.defaults.mutual, -1);
    EXPECT_EQ(e->Circuit.defaults.res, 150.5);
    EXPECT_EQ(e->Circuit.view.pitch, 40);
    // Set again after the pitch changed from 60 to 40, so that the click below lands in the
    // visible area.
    e->Circuit.view.scrollX = e->Circuit.view.scrollY = 0;
    Click(Tool::V, Px(2) + 1, Py(1.5));
    ASSERT_EQ(Lines().size(), 1u);
    // The list position is not the type number: entry 10 stands for type 15.
    EXPECT_EQ(schematic::GetField(Lines()[0], 6), "15");
    EXPECT_TRUE(e->PanelTdat->isVisibleTo(e));
}

TEST_F(Editor, SettingsReadEitherDecimalMark) {
    {
        // The block ends the registry object before the settings are read back.
        sys::Registry r;
        r.WriteString("Circuit", "DefaultRes", "150,5");
        r.WriteString("Circuit", "DefaultInd", "2.5e-6");
        r.WriteString("Circuit", "DefaultCap", "not a number");
        r.WriteInteger("Circuit", "DefaultGenType", 11);
    }
    // The window already existed when the values were written, so they have to be read again
    // explicitly.
    e->ReadSettings();
    EXPECT_EQ(e->Circuit.defaults.res, 150.5);
    EXPECT_EQ(e->Circuit.defaults.ind, 2.5e-6);
    EXPECT_EQ(e->Circuit.defaults.cap, 1e-11); // the default
    e->Circuit.Reset();
    Click(Tool::I, Px(2) + 1, Py(1.5));
    ASSERT_EQ(Lines().size(), 1u);
    // The stored setting 11 is a list position as well and gives type 13.
    EXPECT_EQ(schematic::GetField(Lines()[0], 6), "13"); // DC
}

// Calls StepTool directly, without wheel events. Pointer and B are neighbours, so one step forward
// and one back return to B; from C, forward leads to D.
TEST_F(Editor, TheWheelStepsThroughTheTools) {
    e->ChooseTool(Tool::B);
    e->StepTool(true);
    EXPECT_EQ(e->ActiveTool(), Tool::Pointer);
    e->StepTool(false);
    EXPECT_EQ(e->ActiveTool(), Tool::B);
    e->ChooseTool(Tool::C);
    e->StepTool(true);
    EXPECT_EQ(e->ActiveTool(), Tool::D);
}

} // namespace
