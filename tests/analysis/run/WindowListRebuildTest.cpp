// The shown window list follows the result windows by itself: each fill of the
// result presentation, and a table window closed, minimised or restored by
// the user, rebuilds it (nobody presses U).
#include "platform/forms/Controls.h"
#include "results/forms/FrekvensTabell.h"
#include "tests/analysis/run/ResultToolsFixture.h"

namespace {

using WindowListRebuild = ResultTools;

// Runs the six ways of filling the presentation one after another on the same plot object. Each
// opens a window of its own, which must be in the list straight after the fill, under the right
// root and with the right state, although the test never asks for a rebuild.
TEST_F(WindowListRebuild, EachFillOfTheResultPresentationShowsItsWindow) {
    const struct {
        const char* name;
        const char* lines;
        std::function<void(TPlotResult&, const QString&)> fill;
        std::function<QWidget*(TPlotResult&)> window;
        // Root 0 holds the voltage windows and root 1 the current windows. In the next field -1
        // stands for a window that is not minimised.
        int root;
        int state; // the defaults open frequency windows minimised
    } cases[] = {
        {"voltage time plot", "0 1\n1 3\n",
         [](TPlotResult& p, const QString& f) { p.ShowTimePlots(f, 1, true, true, false); },
         [](TPlotResult& p) { return p.TransVTime; }, 0, -1},
        {"current time plot", "0 1\n1 3\n",
         [](TPlotResult& p, const QString& f) { p.ShowTimePlots(f, 1, true, false, false); },
         [](TPlotResult& p) { return p.TransITime; }, 1, -1},
        {"voltage frequency plot", "1 1 0\n10 2 1\n",
         [](TPlotResult& p, const QString& f) {
             p.ShowFrequencyPlots(f, 1, true, true, true, false, false, 1, 1);
         },
         [](TPlotResult& p) { return p.TransVFreq; }, 0, TWindowList::MinimisedState},
        {"current frequency plot", "1 1 0\n10 2 1\n",
         [](TPlotResult& p, const QString& f) {
             p.ShowFrequencyPlots(f, 1, true, false, false, false, false, 1, 3);
         },
         [](TPlotResult& p) { return p.TransIFreq; }, 1, TWindowList::MinimisedState},
        {"voltage table", "50 1 1\n",
         [](TPlotResult& p, const QString& f) { p.ShowFrequencyTables(f, 1, true, true, false); },
         [](TPlotResult& p) { return p.FrekvensVTabell; }, 0, TWindowList::MinimisedState},
        {"current table", "50 1 1\n",
         [](TPlotResult& p, const QString& f) { p.ShowFrequencyTables(f, 1, true, false, false); },
         [](TPlotResult& p) { return p.FrekvensITabell; }, 1, TWindowList::MinimisedState},
    };
    int listed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Path("data.dat");
        ASSERT_EQ(base::WriteFileAtomic(file, c.lines), "");
        // The window must not exist before its own fill; otherwise finding it in the list would
        // prove nothing about this fill.
        ASSERT_EQ(c.window(Plot()), nullptr);
        c.fill(Plot(), QString::fromStdString(file));
        QWidget* window = c.window(Plot());
        ASSERT_NE(window, nullptr);
        QTreeWidgetItem* node = Find(window);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent(), Root(c.root));
        EXPECT_EQ(Of(node).StateImage, c.state);
        ++listed;
        // The windows of earlier cases stay open, so the total grows by one each time: after the
        // fourth case two under each root make 4. A window listed twice or lost in a rebuild would
        // upset the sum.
        EXPECT_EQ(Root(0)->childCount() + Root(1)->childCount(), listed);
    }
}

TEST_F(WindowListRebuild, TableWindowReportsMinimiseRestoreAndClose) {
    const std::string file = Path("table.dat");
    ASSERT_EQ(base::WriteFileAtomic(file, "50 1 1\n"), "");
    // Used again after each close to bring the table back. The same window object is shown again,
    // so the pointer taken below serves for the whole test.
    const auto fill = [&] {
        Plot().ShowFrequencyTables(QString::fromStdString(file), 1, true, true, false);
    };
    fill();
    TFrekvensTabell* table = Plot().FrekvensVTabell;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isMinimized()); // the default opens it minimised

    // Restored and minimised again from its title bar.
    table->setWindowState(Qt::WindowNoState);
    // Looked up again after each change of state, since a rebuild may replace the nodes and one
    // kept from before could be stale.
    ASSERT_NE(Find(table), nullptr);
    EXPECT_EQ(Of(Find(table)).StateImage, -1);
    table->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(Of(Find(table)).StateImage, TWindowList::MinimisedState);

    // Closed by its button, in either state it is to return to; by Ctrl+Q in its grid.
    for (const bool createMinimised : {true, false}) {
        SCOPED_TRACE(createMinimised ? "opens minimised" : "opens normal");
        fill();
        // Set after the fill, and the window state is then set to match, so that closing is tried
        // once from minimised and once from normal.
        table->CreateMinimised = createMinimised;
        table->setWindowState(createMinimised ? Qt::WindowMinimized : Qt::WindowNoState);
        ASSERT_NE(Find(table), nullptr);
        forms::Click(*table->OkBtn);
        // Closing only hides the window, which is why it can still be asked here, but its node
        // must be gone.
        EXPECT_FALSE(table->isVisible());
        EXPECT_EQ(Find(table), nullptr);
    }
    fill();
    ASSERT_NE(Find(table), nullptr);
    forms::PressKey(*table->Tabell, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(Find(table), nullptr);
    // Comes last, when the list has been through all the rebuilds above, to check that none of
    // them left a node pointing at a window no longer there.
    ExpectNoDanglingNode();
}

} // namespace
