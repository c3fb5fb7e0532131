/*
 * Drives the plot window's menu without a user: actions are looked up by object name and
 * triggered, and the result is read back from the chart, the actions or a recording host. Dialogs
 * that a command opens are answered by expectations queued on the current script before the
 * trigger, and teardown verifies that they were all consumed. Tests that change the curves call
 * UpdateMenuStates before they read the items. The language flag and the help host outlive a
 * window, so teardown resets both.
 */
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafTitle.h"

#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using forms::CurrentScript;

// An unknown name gives null, and callers other than the caption test dereference the result at
// once, so names must match the actions' object names exactly.
QAction* Item(const TVisaGraf& g, const char* name) {
    return g.findChild<QAction*>(name);
}

class VisaGrafMenu : public ::testing::Test {
protected:
    void TearDown() override {
        CurrentScript().VerifyAllConsumed();
        base::SwedishUI = false;
        // The help test registers a host that lives in its own body and is gone by now, so the
        // pointer must not survive into the next test.
        TVisaGraf::SetHost(nullptr);
    }
    // One point is enough to make a curve count for the menu. The returned pointer lets a test
    // change the curve afterwards, for instance hide it.
    chart::Series* AddCurve(TVisaGraf& g, chart::AxisId axis = chart::AxisId::Left) {
        chart::Series* s = g.Chart1->AddSeries("c");
        s->AddXY(0, 1);
        s->vertAxis = axis;
        return s;
    }
};

TEST_F(VisaGrafMenu, CaptionsFollowTheLanguageChosenAtCreation) {
    const std::tuple<const char*, const char*, const char*> items[] = {
        {"SaveCurveInFile", "Save curve data in file...", "Spara kurvdata i fil..."},
        {"Exit", "Close", "Stäng"},
        {"Deletecurves1", "Delete curves...", "Radera kurvor..."},
        {"Movingaverage1", "Moving average...", "\"Rullande\" medelvärde..."},
        {"Sttsammastilfralltext1", "Set same style for all text...",
         "Sätt samma stil för all text..."},
        {"File1", "File", "Arkiv"},
    };
    for (bool swedish : {false, true}) {
        // Set before the window is built, since the texts are taken at creation; each pass
        // therefore needs a new window.
        base::SwedishUI = swedish;
        TVisaGraf g(nullptr);
        for (const auto& [name, english, svenska] : items) {
            ASSERT_NE(Item(g, name), nullptr) << name;
            EXPECT_EQ(Item(g, name)->text(), QString::fromUtf8(swedish ? svenska : english));
        }
        // Checked in both passes: shortcuts must not change with the language.
        EXPECT_EQ(Item(g, "EditXaxis")->shortcut(), QKeySequence("Ctrl+X"));
        EXPECT_EQ(Item(g, "Exit")->shortcut(), QKeySequence("Ctrl+Q"));
    }
}

TEST_F(VisaGrafMenu, ItemsFollowTheCurves) {
    TVisaGraf g(nullptr);
    const char* needCurve[] = {"SaveCurveInFile", "Deletecurves1", "Deleteallcurves"};
    g.UpdateMenuStates();
    for (const char* name : needCurve)
        EXPECT_FALSE(Item(g, name)->isEnabled()) << name;
    EXPECT_TRUE(Item(g, "Importcurvedatafromfile1")->isEnabled());
    EXPECT_TRUE(Item(g, "Exit")->isEnabled());
    EXPECT_FALSE(Item(g, "EditLinestyle")->isEnabled());
    EXPECT_FALSE(Item(g, "EditRightYaxis")->isVisible());
    // Pictures and analyses need a curve.
    const char* pictureAndAnalysis[] = {"SavePlotinFile",          "Print",
                                        "Copytoclipboard",         "Copytoclipboardasbitmap1",
                                        "FouriertransformFFT1",    "Algebra1",
                                        "Movingaverage1",          "Computestatisticsondata1"};
    for (const char* name : pictureAndAnalysis)
        EXPECT_FALSE(Item(g, name)->isEnabled()) << name;
    EXPECT_FALSE(Item(g, "InverseFouriertransformIFFT1")->isEnabled());

    AddCurve(g);
    g.UpdateMenuStates();
    for (const char* name : needCurve)
        EXPECT_TRUE(Item(g, name)->isEnabled()) << name;
    for (const char* name : pictureAndAnalysis)
        EXPECT_TRUE(Item(g, name)->isEnabled()) << name;
    // One curve is still too few for the inverse transform, although it enables the forward one.
    EXPECT_FALSE(Item(g, "InverseFouriertransformIFFT1")->isEnabled());
    EXPECT_TRUE(Item(g, "EditLinestyle")->isEnabled());

    // This curve serves two checks: it is the second one, which enables the inverse transform, and
    // it uses the right axis, which brings out that axis's items.
    chart::Series* right = AddCurve(g, chart::AxisId::Right);
    g.UpdateMenuStates();
    EXPECT_TRUE(Item(g, "InverseFouriertransformIFFT1")->isEnabled());
    EXPECT_TRUE(Item(g, "EditLinestyle")->isEnabled()); // the curve list
    for (const char* name : {"EditRightYaxis", "TextRightYaxis", "NumberRightYaxis"})
        EXPECT_TRUE(Item(g, name)->isVisible()) << name;
    right->active = false; // a hidden curve on the right axis does not count
    g.UpdateMenuStates();
    EXPECT_FALSE(Item(g, "EditRightYaxis")->isVisible());
}

TEST_F(VisaGrafMenu, CommandsReachTheChart) {
    TVisaGraf g(nullptr);
    AddCurve(g);
    g.UpdateMenuStates(); // as opening the menu does
    // Queued before the trigger, because the handler runs while the command has its dialog open.
    // Button1 accepts the new name; the title is read after the command returns.
    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        d.namn->setText("renamed");
        forms::Click(d, "Button1");
    });
    Item(g, "EditLinestyle")->trigger();
    EXPECT_EQ(g.Chart1->SeriesAt(0)->title, "renamed");

    Item(g, "ShowLegend")->trigger();
    EXPECT_FALSE(g.Chart1->legendVisible);
    Item(g, "ShowLegend")->trigger();
    EXPECT_TRUE(g.Chart1->legendVisible);

    // A single font answer must reach the axis labels, the axis titles and the legend alike.
    QFont big;
    big.setPointSize(31);
    CurrentScript().ExpectFont().Answer(big);
    Item(g, "Sttsammastilfralltext1")->trigger();
    EXPECT_EQ(g.Chart1->LeftAxis().labelFont.pointSize(), 31);
    EXPECT_EQ(g.Chart1->RightAxis().titleFont.pointSize(), 31);
    EXPECT_EQ(g.Chart1->legendFont.pointSize(), 31);

    // The window is a local object, so it can still be inspected after closing, which also empties
    // the chart.
    Item(g, "Exit")->trigger();
    EXPECT_TRUE(g.Closed);
    EXPECT_EQ(g.Chart1->SeriesCount(), 0);
}

TEST_F(VisaGrafMenu, BarInOrderWithHelpLast) {
    TVisaGraf g(nullptr);
    std::vector<std::string> bar;
    // Object names are compared instead of captions, so the order check does not depend on the
    // language.
    for (QAction* a : g.MainMenu1->actions())
        bar.push_back(a->objectName().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"File1", "Edit1", "Axis1", "Curves1", "Statistics1",
                                             "Text1", "Marker1", "Hjlp1"}));
}

TEST_F(VisaGrafMenu, HelpGoesThroughTheProgramsHost) {
    struct Recorder : PlotWindowHost {
        void ShowHelp(int context) override { contexts.push_back(context); }
        std::vector<int> contexts;
    } recorder;
    TVisaGraf::SetHost(&recorder);
    TVisaGraf g(nullptr);
    Item(g, "Hjlp1")->trigger();
    // Comparing the whole list also fails on a second call. The braces make a list holding the one
    // value 61, not 61 zeros.
    EXPECT_EQ(recorder.contexts, std::vector<int>{61});
}

} // namespace
