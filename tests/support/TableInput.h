#pragma once
// A table's cells clicked and typed into as the user does it.
#include "tests/support/WindowInput.h"

#include <QTableWidget>

namespace testsupport {

inline void ClickCell(QTableWidget& grid, int row, int column) {
    UserClick(*grid.viewport(), grid.visualRect(grid.model()->index(row, column)).center());
}

// Clicks the cell, starts editing it with F2, types `text` over what it holds
// and ends with Tab (Return would also press a dialog's default button).
inline void TypeInCell(QTableWidget& grid, int row, int column, const QString& text) {
    ClickCell(grid, row, column);
    UserKey(grid, Qt::Key_F2);
    UserKey(grid, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        UserKey(grid, Qt::Key_Backspace);
    for (const QChar c : text)
        UserKey(grid, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    UserKey(grid, Qt::Key_Tab);
}

} // namespace testsupport
