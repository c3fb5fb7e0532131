#pragma once
// A menu item chosen as the user chooses it: a click on the menu's title in
// the window's menu bar, then a click on the item.
#include "platform/forms/Controls.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace testsupport {

// Opens `menu` with a click on its title in the window's menu bar and clicks
// `item` in it; the item must be shown and enabled there, as for a user.
inline void Choose(QWidget& window, const char* menu, const char* item) {
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_TRUE(bar) << "no menu bar";
    auto& m = forms::Find<QMenu>(window, menu);
    UserClick(*bar, bar->actionGeometry(m.menuAction()).center());
    ASSERT_TRUE(m.isVisible()) << "menu " << menu << " did not open";
    auto& a = forms::Find<QAction>(m, item);
    ASSERT_TRUE(m.actions().contains(&a)) << item;
    ASSERT_TRUE(a.isVisible() && a.isEnabled()) << item << " cannot be chosen";
    UserClick(m, m.actionGeometry(&a).center());
    forms::ProcessPendingEvents();
    EXPECT_FALSE(m.isVisible()) << "menu " << menu << " stayed open";
}

} // namespace testsupport
