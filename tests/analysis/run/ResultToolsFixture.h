#pragma once
// A main window with its computation attached and the window list shown, and
// helpers that find and work the list's nodes.
#include "analysis/run/ResultTools.h"
#include "analysis/run/SystemAnalysis.h"
#include "platform/base/Files.h"
#include "results/forms/PlotResult.h"
#include "results/forms/VisaGraf.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MouseInput.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

class ResultTools : public ShellTest {
protected:
    using Node = TWindowList::WLNodeData;

    void SetUp() override {
        ShellTest::SetUp();
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        MakeWithProject();
        tools = ResultToolsOf(*form);
        ASSERT_NE(tools, nullptr);
        list = tools->WindowList;
        tools->WindowListDock->show();
        ASSERT_TRUE(tools->WindowListVisible());
    }
    void TearDown() override {
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
    TPlotResult& Plot() { return SystemAnalysisOf(*form)->PlotResult(); }
    TVisaGraf* TimeVoltages() {
        const std::string file = Path("V.dat");
        EXPECT_EQ(base::WriteFileAtomic(file, "0 1\n1 3\n"), "");
        Plot().ShowTimePlots(QString::fromStdString(file), 1, true, true, false);
        SystemAnalysisOf(*form)->RegisterResultWindows();
        return Plot().TransVTime;
    }
    QTreeWidgetItem* Root(int i) const { return list->Tree->topLevelItem(i); }
    const Node& Of(QTreeWidgetItem* item) const { return *list->NodeOf(item); }
    // The node of `window`, or null.
    QTreeWidgetItem* Find(QWidget* window) const {
        for (QTreeWidgetItemIterator it(list->Tree); *it; ++it)
            if (Of(*it).Wnd == window)
                return *it;
        return nullptr;
    }
    void Select(QWidget* window) {
        QTreeWidgetItem* item = Find(window);
        ASSERT_NE(item, nullptr);
        list->Tree->setCurrentItem(item);
    }
    // A key pressed in the list, where its key filter sees it.
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list->Tree, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(list->Tree, &release);
    }
    // A double click on the window's node, as the mouse delivers it.
    void DoubleClick(QWidget* window, Qt::KeyboardModifiers m = {}) {
        QTreeWidgetItem* item = Find(window);
        ASSERT_NE(item, nullptr);
        DoubleClickOn(item, m);
    }
    void DoubleClickOn(QTreeWidgetItem* item, Qt::KeyboardModifiers m = {}) {
        list->Tree->scrollToItem(item);
        const QRect r = list->Tree->visualItemRect(item);
        ASSERT_FALSE(r.isEmpty());
        testsupport::MouseDoubleClick(*list->Tree->viewport(), r.center(), m);
    }
    // Every window node names a window that is there and listed as open.
    void ExpectNoDanglingNode() const {
        for (QTreeWidgetItemIterator it(list->Tree); *it; ++it)
            if (Of(*it).Window == 1)
                EXPECT_TRUE(Of(*it).Wnd && Of(*it).Wnd->isVisible())
                    << (*it)->text(0).toStdString();
    }

    TResultTools* tools = nullptr;
    TWindowList* list = nullptr;
};
