// The window list and the main window's result tools through the real main
// window, its menu commands and the plot windows' own reports.
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "results/forms/ConvertASCIIToMatfile.h"
#include "results/forms/FrekvensTabell.h"
#include "tests/analysis/run/ResultToolsFixture.h"

#include <QAction>

namespace {

TEST_F(ResultTools, FourEmptyRootsThenTheWindowsAsTheyOpen) {
    ASSERT_EQ(list->Tree->topLevelItemCount(), 4);
    const char* roots[] = {"Voltage", "Current", "Radiated emission", "Plot window"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Root(i)->text(0), roots[i]);
        EXPECT_EQ(Root(i)->childCount(), 0);
        EXPECT_EQ(Of(Root(i)).Kind, "Root");
        EXPECT_TRUE(Root(i)->isExpanded());
    }
    QAction* open = form->Action("ppnanyttplottfnster1");
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    ASSERT_EQ(form->PlotWindows.size(), 1u);
    auto* free = qobject_cast<TVisaGraf*>(form->PlotWindows[0].data());
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->windowTitle(), "Plot window (1)");
    EXPECT_TRUE(free->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(Root(3)->childCount(), 1);
    EXPECT_EQ(Root(3)->child(0)->text(0), "Plot window (1)");

    TVisaGraf* time = TimeVoltages();
    ASSERT_EQ(Root(0)->childCount(), 1);
    EXPECT_EQ(Of(Root(0)->child(0)).Kind, "Plot");
    EXPECT_EQ(Of(Root(0)->child(0)).Wnd, time);
    EXPECT_EQ(Of(Root(0)->child(0)).Image, TWindowList::PlotImage);

    // A minimise seen by the window itself reaches the list unasked.
    time->showMinimized();
    EXPECT_EQ(Of(Find(time)).StateImage, TWindowList::MinimisedState);
    time->Chart1->LeftAxis().automatic = true;
    DoubleClick(time);
    EXPECT_FALSE(time->isMinimized());
    EXPECT_EQ(Of(Find(time)).StateImage, -1);
    EXPECT_FALSE(time->Chart1->LeftAxis().automatic); // auto-scaled
    // A plain double click on a normal window minimises it; Alt alone does nothing.
    DoubleClick(time, Qt::AltModifier);
    EXPECT_FALSE(time->isMinimized());
    DoubleClick(time);
    EXPECT_TRUE(time->isMinimized());
    Select(time);
    Key(Qt::Key_R);
    EXPECT_FALSE(time->isMinimized());
    Key(Qt::Key_M);
    EXPECT_TRUE(time->isMinimized());

    // Closing a result window removes its node.
    time->showNormal();
    time->close();
    EXPECT_EQ(Find(time), nullptr);
    EXPECT_EQ(Root(0)->childCount(), 0);

    form->Closing = true;
    list->UpdateList();
    EXPECT_EQ(list->Tree->topLevelItemCount(), 0);
    form->Closing = false;
}

TEST_F(ResultTools, TransformWindowsNestUnderTheirPlot) {
    TVisaGraf* time = TimeVoltages();
    auto* fft = new TVisaGraf(time);
    auto* fftOfFft = new TVisaGraf(fft);
    fft->setWindowTitle("FFT");
    fftOfFft->setWindowTitle("FFT 2");
    time->FFTWindow = fft;
    fft->FFTWindow = fftOfFft;
    list->UpdateList();
    QTreeWidgetItem* node = Find(time);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->childCount(), 1);
    EXPECT_EQ(node->child(0)->text(0), "FFT");
    ASSERT_EQ(node->child(0)->childCount(), 1);
    EXPECT_EQ(node->child(0)->child(0)->text(0), "FFT 2");
    fftOfFft->Closed = true; // a closed window is never listed
    list->UpdateList();
    EXPECT_EQ(Find(time)->child(0)->childCount(), 0);
}

TEST_F(ResultTools, ClosingFromTheListAndCloseAllLeaveNoDanglingNode) {
    QAction* open = form->Action("ppnanyttplottfnster1");
    open->trigger();
    open->trigger();
    QPointer<QWidget> first = form->PlotWindows[0];
    TVisaGraf* time = TimeVoltages();
    list->UpdateList();
    // Shift + double click asks; No leaves window and tree as they were.
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .WithText(base::LoadStr(484))
        .Answer(forms::mrNo);
    DoubleClick(first, Qt::ShiftModifier);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Root(3)->childCount(), 2);
    // Delete closes the selected free window and takes it out of the list.
    Select(first);
    Key(Qt::Key_Delete);
    EXPECT_EQ(form->PlotWindows.size(), 1u);
    EXPECT_EQ(Root(3)->childCount(), 1);
    ExpectNoDanglingNode();
    // Close all through the list's own menu item.
    list->findChild<QAction*>("Stngallafnster1")->trigger();
    EXPECT_TRUE(form->PlotWindows.empty());
    EXPECT_FALSE(time->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ExpectNoDanglingNode();
    EXPECT_EQ(Root(0)->childCount(), 0);
    EXPECT_EQ(Root(3)->childCount(), 0);
    // Actions on a root do nothing.
    DoubleClickOn(Root(0));
    list->Tree->setCurrentItem(Root(0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(list->Tree->topLevelItemCount(), 4);
}

TEST_F(ResultTools, CtrlDoubleClickDeletesAPlotsCurves) {
    TVisaGraf* time = TimeVoltages();
    list->UpdateList();
    forms::CurrentScript().ExpectMessage().WithText(base::LoadStr(820)).Answer(forms::mrYes);
    DoubleClick(time, Qt::ControlModifier);
    EXPECT_EQ(time->Chart1->SeriesCount(), 0);
    EXPECT_TRUE(time->isVisible());
}

TEST_F(ResultTools, MainMenuOpensTheChooserAndTheNoteReader) {
    QAction* convert = form->Action("ConvertTextFile");
    ASSERT_TRUE(convert->isEnabled());
    forms::CurrentScript().ExpectForm<TConvertASCIIToMatfile>(
        [](TConvertASCIIToMatfile& f) { forms::Click(f, "CloseBtn"); });
    convert->trigger();
    EXPECT_TRUE(form->Action("Plottaberknadstrmochspnning1")->isEnabled());
}

} // namespace
