// Pages, auxiliary windows and the dock sites, with named stand-in tool windows.
#include "ShellFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QStackedWidget>

namespace {

QDockWidget* StandIn(TMainForm& f, const char* name) {
    auto* w = new QDockWidget(name);
    w->setObjectName(name);
    f.RegisterToolWindow(w);
    return w;
}

} // namespace

TEST_F(ShellTest, OtherPagesHideTheAuxiliaryWindowsOnceAndTheDrawingPageBringsThemBack) {
    auto& f = MakeWithProject();
    FirstActivationPending = false; // no start project wanted here
    f.show();
    QDockWidget* overview = StandIn(f, "VisaZonLista");
    QWidget view3d, details;
    f.RegisterAuxWindow("TView3D", &view3d);
    f.RegisterAuxWindow("VisaDetaljer", &details);
    overview->show();
    view3d.show();
    f.Databas1Click();
    EXPECT_FALSE(overview->isVisible());
    EXPECT_FALSE(view3d.isVisible());
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    f.Tillbehr1Click(); // already hidden: the flags stay
    EXPECT_EQ(f.PageControl1->currentIndex(), 2);
    f.Systemanalys1Click();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(view3d.isVisible());
    EXPECT_FALSE(details.isVisible());
    // Again on the drawing page: the windows of the last switch come back.
    overview->hide();
    f.Systemanalys1Click();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(f.Action("Systemanalys1")->isChecked());
    EXPECT_FALSE(f.Action("Databas1")->isChecked());
}

TEST_F(ShellTest, OtherPagesHideTheDrawingCommandsAndPalettes) {
    auto& f = MakeWithProject();
    FirstActivationPending = false; // no start project wanted here
    f.show();
    QDockWidget* tools = StandIn(f, "ToolBox");
    tools->show();
    const char* items[] = {"Plottfnster1", "Redigera1", "Simulering",
                           "Verktyg1",     "Projekt1",  "Nyttprojekt1",
                           "Spara1",       "N10",       "Spararitytasombildifil1",
                           "Zoom1"};
    f.Databas1Click();
    for (const char* item : items)
        EXPECT_FALSE(f.Action(item)->isVisible()) << item;
    EXPECT_FALSE(tools->isVisible());
    EXPECT_TRUE(f.Action("Avsluta1")->isVisible());
    f.Systemanalys1Click();
    for (const char* item : items)
        EXPECT_TRUE(f.Action(item)->isVisible()) << item;
}

TEST_F(ShellTest, DockSitesTakeOnlyTheirWindows) {
    auto& f = Make();
    FirstActivationPending = false; // no start project wanted here
    f.show();
    QDockWidget* tools = StandIn(f, "ToolBox");
    QDockWidget* info = StandIn(f, "ObjectInfo");
    EXPECT_FALSE(f.DockToolWindow(tools, "Left"));
    EXPECT_FALSE(f.DockToolWindow(tools, "Right"));
    EXPECT_FALSE(f.DockToolWindow(info, "Top"));
    EXPECT_FALSE(f.DockToolWindow(info, "Bottom"));
    EXPECT_FALSE(tools->isAreaAllowed(Qt::LeftDockWidgetArea));
    EXPECT_FALSE(info->isAreaAllowed(Qt::BottomDockWidgetArea));
    EXPECT_EQ(f.DockSideOf("ToolBox"), "None");
    EXPECT_TRUE(f.DockToolWindow(tools, "Top"));
    EXPECT_EQ(f.DockSideOf("ToolBox"), "Top");
    EXPECT_EQ(f.DockSideOf("NoSuchWindow"), "None");
}

TEST_F(ShellTest, FirstWindowInAnEmptySideGetsTheStandardWidth) {
    auto& f = Make();
    f.resize(1200, 800);
    FirstActivationPending = false; // no start project wanted here
    f.show();
    QDockWidget* overview = StandIn(f, "VisaZonLista");
    overview->setWidget(new QWidget);
    ASSERT_TRUE(f.DockToolWindow(overview, "Left"));
    QCoreApplication::processEvents();
    EXPECT_NEAR(overview->width(), 150, 10);
    QDockWidget* list = StandIn(f, "WindowList");
    list->setWidget(new QWidget);
    f.resizeDocks({overview}, {260}, Qt::Horizontal);
    QCoreApplication::processEvents();
    const int before = overview->width();
    ASSERT_TRUE(f.DockToolWindow(list, "Left"));
    QCoreApplication::processEvents();
    EXPECT_EQ(overview->width(), before); // a second window keeps the width
}

TEST_F(ShellTest, FirstActivationDocksAndShowsToolWindowsBySettings) {
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    QDockWidget* tools = StandIn(f, "ToolBox");
    QDockWidget* mini = StandIn(f, "Mini");
    QDockWidget* info = StandIn(f, "ObjectInfo");
    QDockWidget* list = StandIn(f, "WindowList");
    f.ShowTool = false;
    f.ToolDock = "Bottom";
    f.ShowMini = true;
    f.MiniDock = "right"; // not a side name: floats
    f.ShowObjInfo = true;
    f.ObjInfoDock = "Right";
    f.ShowWindowList = true;
    f.WindowListDock = "Top"; // not a side of this window: floats
    f.FormActivate();
    EXPECT_TRUE(tools->isHidden());
    EXPECT_EQ(f.DockSideOf("ToolBox"), "None");
    EXPECT_FALSE(mini->isHidden());
    EXPECT_EQ(f.DockSideOf("Mini"), "None");
    EXPECT_EQ(f.DockSideOf("ObjectInfo"), "Right");
    EXPECT_FALSE(info->isHidden());
    EXPECT_TRUE(f.Action("Visaobjektinformation1")->isChecked());
    EXPECT_EQ(f.DockSideOf("WindowList"), "None");
    EXPECT_FALSE(list->isHidden());
}

// Without a saved place the viewing options and the miniature open at the
// main window's right edge over the drawing area, never over the menus; the
// miniature is a fifth of the drawing area; a saved place wins.
TEST_F(ShellTest, ToolWindowsWithoutASavedPlaceOpenOverTheDrawingArea) {
    auto& f = Make();
    f.CommandLine = {"yrla"};
    f.ShowWelcome = false;
    QDockWidget* options = StandIn(f, "ShowAlt");
    options->setWidget(new QWidget);
    QDockWidget* mini = StandIn(f, "Mini");
    mini->setWidget(new QWidget);
    f.ShowAlt = f.ShowMini = true;
    f.MiniDock = "None";
    f.show();
    f.FormActivate();
    QCoreApplication::processEvents();
    const QRect canvas(f.PBox->mapToGlobal(QPoint(0, 0)), f.PBox->size());
    for (QDockWidget* w : {options, mini}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->isHidden());
        EXPECT_GE(w->frameGeometry().top(), canvas.top());
        EXPECT_LE(w->frameGeometry().right(), f.frameGeometry().right());
        EXPECT_GT(w->frameGeometry().left(), f.frameGeometry().center().x());
    }
    EXPECT_FALSE(options->frameGeometry().intersects(mini->frameGeometry()));
    EXPECT_NEAR(mini->width(), f.PBox->width() / 5, 2);
    EXPECT_NEAR(mini->height(), f.PBox->height() / 5, 2);

    auto& g = Make();
    g.CommandLine = {"yrla"};
    g.ShowWelcome = false;
    FirstActivationPending = true;
    QDockWidget* saved = StandIn(g, "ShowAlt");
    g.ShowAlt = true;
    g.ShowAltLeft = 300, g.ShowAltTop = 200;
    // The first window's project is left as a recovery copy; the second offers it.
    Script().ExpectMessage().WithCaption(Msg(2));
    g.FormActivate();
    EXPECT_EQ(saved->pos(), QPoint(300, 200));
}

TEST_F(ShellTest, ViewItemsFollowAndToggleTheirWindows) {
    auto& f = Make();
    FirstActivationPending = false; // no start project wanted here
    f.show();
    EXPECT_FALSE(f.Action("Visaversikt1")->isEnabled()); // no window yet
    QDockWidget* overview = StandIn(f, "VisaZonLista");
    EXPECT_TRUE(f.Action("Visaversikt1")->isEnabled());
    overview->show();
    f.Visa1Click();
    EXPECT_TRUE(f.Action("Visaversikt1")->isChecked());
    f.Action("Visaversikt1")->trigger();
    EXPECT_TRUE(overview->isHidden());
    f.Action("Visazonlista1")->trigger(); // the pop-up command only shows
    EXPECT_FALSE(overview->isHidden());
    EXPECT_FALSE(f.Action("Visaversikt1")->isChecked());
}
