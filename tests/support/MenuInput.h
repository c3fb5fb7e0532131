#pragma once
// A menu item chosen as the user chooses it: a click on the menu's title in
// the window's menu bar, then a click on the item, which must be shown and
// enabled there.
#include "platform/forms/Controls.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace testsupport {

inline void ChooseMenuItem(QMenuBar& bar, QMenu& menu, const char* item) {
    UserClick(bar, bar.actionGeometry(menu.menuAction()).center());
    ASSERT_TRUE(menu.isVisible()) << "menu " << menu.objectName().toStdString() << " did not open";
    auto& a = forms::Find<QAction>(menu, item);
    ASSERT_TRUE(menu.actions().contains(&a)) << item;
    ASSERT_TRUE(a.isVisible() && a.isEnabled()) << item << " cannot be chosen";
    UserClick(menu, menu.actionGeometry(&a).center());
    forms::ProcessPendingEvents();
    EXPECT_FALSE(menu.isVisible()) << "menu " << menu.objectName().toStdString() << " stayed open";
}

// The same in the window's one menu bar, the menu by its name.
inline void Choose(QWidget& window, const char* menu, const char* item) {
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_TRUE(bar) << "no menu bar";
    ChooseMenuItem(*bar, forms::Find<QMenu>(window, menu), item);
}

} // namespace testsupport
