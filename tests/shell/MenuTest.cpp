// The main window's menus against the table of texts: names, captions, hints,
// shortcuts, start states and the File menu's order; later commands are greyed.
#include "ShellFixture.h"

#include "platform/forms/Kit.h"
#include "shell/MenuTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>

TEST_F(ShellTest, MenuItemsCarryTheirTableTexts) {
    auto& f = Make();
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        const char* keys;
        bool visible, enabled, checked;
    };
    const Case cases[] = {
        {"Nyttprojekt1", "New project", "Close active project and create a new", "Ctrl+N", true,
         true, false},
        {"Klistrain1", "Paste...", "Paste object from clipboard", "Ctrl+V", true, false, false},
        {"Visaritverktyg1", "Drawing tools", "Show toolbox with drawing tools", "", true, false,
         true},
        {"visagrid", "Show grid points while moving",
         "Show grid points during movement and size changes", "", false, false, true},
        {"Berknafltinduceradstrmikablar1", "Compute field-induced current in cables with MoM...",
         "Run 3D MoM-computation of induced currents in cables", "Ctrl+Alt+F", true, false, false},
        {"Systemanalys1", "System analysis", "Show system analysis module", "", false, false, true},
        {"Innehll1", "Help on YRLA...", "Open help file", "F1", true, true, false},
        {"ElmiljhandbokenUlka1", "Ulka handbook...", "", "", false, false, false},
        {"Manual1", "User's guide...", "", "", true, true, false},
        {"Anteckningar1", "Notes...", "Edit notes for active project", "Ctrl+Alt+N", true, true,
         false},
        {"Sammanbindningsenhet1", "Cable...", "", "", true, false, false},
        {"E1", "Port...", "", "", true, false, false},
        {"mru3", "", "Open recently used file", "", false, false, false},
    };
    // Qt reports a hidden item as disabled too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = f.Action(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(c.keys)));
        EXPECT_EQ(a->isVisible(), c.visible);
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_EQ(a->isChecked(), c.checked);
        // Without the canvas its items wait, saying so; connected, they say their own hint.
        if (a->statusTip() == forms::Q(base::NotAvailableText()))
            a->setEnabled(true);
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.hint));
    }
}

// Greyed because nothing does their work yet: the hint says so until the
// item is connected and enabled; an item greyed by a state (nothing copied)
// keeps its own hint.
TEST_F(ShellTest, UnconnectedItemsSayTheyAreNotAvailableYet) {
    auto& f = Make();
    const QString notYet = forms::Q(base::NotAvailableText());
    for (const char* name : {"Grafiskkretsdefiniering1", "BerknaSNRochBEP1", "Berknafltpknning1"}) {
        SCOPED_TRACE(name);
        QAction* a = f.Action(name);
        EXPECT_TRUE(a->isVisible());
        EXPECT_FALSE(a->isEnabled());
        EXPECT_EQ(a->statusTip(), notYet);
        EXPECT_EQ(a->toolTip(), notYet);
        EXPECT_TRUE(f.Menu(name == std::string("Berknafltpknning1") ? "Simulering" : "Verktyg1")
                        ->toolTipsVisible());
    }
    QAction* circuit = f.Action("Grafiskkretsdefiniering1");
    forms::MarkAvailable(circuit);
    EXPECT_TRUE(circuit->isEnabled());
    EXPECT_EQ(circuit->statusTip(), "Open window for circuit analysis");
    EXPECT_EQ(circuit->toolTip(), "Circuit analysis"); // its text, as every item's
    // Greyed again by a state, it keeps its hint.
    circuit->setEnabled(false);
    EXPECT_EQ(circuit->statusTip(), "Open window for circuit analysis");

    QAction* paste = f.Action("Klistrain1");
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(paste->statusTip(), "Paste object from clipboard");
    QAction* undo = f.Action("ngrasenastendring1");
    f.Redigera1Click();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->statusTip(), "Resets to status before latest modification");
}

TEST_F(ShellTest, EveryTableEntryIsBuiltInOrder) {
    auto& f = Make();
    int count = 0;
    const MenuEntry* table = MainMenuTable(count);
    EXPECT_EQ(count, 128);
    QStringList bar;
    for (QAction* a : f.menuBar()->actions())
        bar << a->menu()->objectName();
    EXPECT_EQ(bar, (QStringList{"Arkiv1", "Redigera1", "Visa1", "Simulering", "Verktyg1",
                                "Instllningar1", "Plottfnster1", "Projekt1", "Hjlp1"}));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(table[i].Name);
        if (!*table[i].Parent)
            continue;
        QMenu* parent = f.Menu(table[i].Parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_TRUE(parent->actions().contains(f.Action(table[i].Name)));
    }
}

TEST_F(ShellTest, FileMenuReadsInItsOrder) {
    auto& f = Make();
    QStringList captions;
    for (QAction* a : f.Menu("Arkiv1")->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(
        captions,
        (QStringList{"New project", "Open project...", "Import filed project...", "-", "Save",
                     "Save as...", "File project...", "Save drawing area as picture in file...",
                     "-", "Printer setup...", "Print...", "-", "", "", "", "", "", "-", "Exit"}));
}

// A separator shows no text, and none leads a menu: the Settings menu's
// first shown item is a command although hidden items come before its first
// separator.
TEST_F(ShellTest, SeparatorsCarryNoTextAndCollapseAtTheTop) {
    auto& f = Make();
    for (QMenu* menu : f.findChildren<QMenu*>()) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_TRUE(menu->separatorsCollapsible());
        for (QAction* a : menu->actions())
            if (a->isSeparator())
                EXPECT_EQ(a->text(), "");
    }
    // N7 follows only hidden items: the menu gives it no room.
    QMenu* settings = f.Menu("Instllningar1");
    EXPECT_TRUE(settings->actionGeometry(f.Action("N7")).isEmpty());
    EXPECT_FALSE(settings->actionGeometry(f.Action("N9")).isEmpty());
}

TEST_F(ShellTest, HighlightedItemHintGoesToPanelZero) {
    auto& f = Make();
    QStatusTipEvent tip(f.Action("Spara1")->statusTip());
    QCoreApplication::sendEvent(&f, &tip);
    EXPECT_EQ(f.StatusPanel[0]->text(), "Save active project in file");
    QStatusTipEvent none(QString{});
    QCoreApplication::sendEvent(&f, &none);
    EXPECT_EQ(f.StatusPanel[0]->text(), "");
}
