/*
 * Checks how the table form spreads its columns and what closing it does.
 */
#include "results/forms/FrekvensTabell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(FrekvensTabell, ColumnsShareTheWidthLeftOfTheFirst) {
    TFrekvensTabell t(nullptr);
    t.Tabell->setColumnCount(6);
    t.Tabell->setColumnWidth(0, 90);
    // Of the 620 pixels 90 go to the first column, and the other five get 100 each, which leaves
    // 30 unshared.
    t.Tabell->resize(620, 200);
    t.FitColumns();
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(t.Tabell->columnWidth(c), 100);
    // Now only 20 pixels remain beside the first column, and the other widths stay untouched.
    t.Tabell->setColumnWidth(0, 600);
    t.Tabell->setColumnWidth(1, 77);
    t.FitColumns();
    EXPECT_EQ(t.Tabell->columnWidth(1), 77);
}

TEST(FrekvensTabell, CtrlQClosesAndClosingHides) {
    TFrekvensTabell t(nullptr);
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(&t, &q);
    EXPECT_FALSE(t.IsClosed);
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(&t, &ctrlQ);
    EXPECT_TRUE(t.IsClosed);
    EXPECT_FALSE(t.isVisible());
    EXPECT_TRUE(t.windowState().testFlag(Qt::WindowMinimized));
}

} // namespace
