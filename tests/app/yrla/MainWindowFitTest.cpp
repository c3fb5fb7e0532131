// The main window as the program starts it, maximised with its tool windows
// docked, stands inside the free area of its screen: its smallest size fits,
// and its status bar and the drawing tools' close button lie on the screen.
// CTest runs it at twice the scale on screens of 1366 by 768 and 1024 by 768
// pixels (CMakeLists.txt), where the docked windows asked for more.
#include "platform/forms/ScreenFit.h"
#include "tests/app/yrla/EveryForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QStatusBar>

namespace {

namespace fs = std::filesystem;

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

QRect OnScreen(const QWidget& w) {
    return {w.mapToGlobal(QPoint(0, 0)), w.size()};
}

class MainWindowFit : public EveryForm {};

TEST_F(MainWindowFit, OpensInsideTheScreenWithItsStatusBarAndToolsWhole) {
    TMainForm& f = *form;
    f.ShowWelcome = false;
    f.CommandLine = {"yrla"};
    for (const char* copy : {"backup.pro", "undo.~1", "undo.~2"})
        fs::remove(f.BinFolder / copy);
    FirstActivationPending = true;
    f.show();
    f.FormActivate(); // maximised, the tool windows docked
    QApplication::processEvents();
    const QRect area = f.screen()->availableGeometry();
    const QSize smallest = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(smallest.width(), area.width());
    EXPECT_LE(smallest.height(), area.height());
    // Without a window manager the window stands at its own size, which the
    // fitting puts inside the area.
    f.setWindowState(Qt::WindowNoState);
    f.setGeometry(area);
    forms::FitToScreen(f);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(f.geometry())) << Text(f.geometry()) << " on " << Text(area);
    EXPECT_TRUE(f.statusBar()->isVisible());
    EXPECT_TRUE(area.contains(OnScreen(*f.statusBar())))
        << "status bar at " << Text(OnScreen(*f.statusBar())) << " on " << Text(area);
    auto* tools = f.findChild<QDockWidget*>("ToolBox");
    ASSERT_NE(tools, nullptr);
    ASSERT_FALSE(tools->isFloating());
    auto* close = tools->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(area.contains(OnScreen(*close)))
        << "the drawing tools' close button at " << Text(OnScreen(*close)) << " on " << Text(area);
}

} // namespace
