/*
 * Converts colours byte by byte with red lowest, so 0x0000FF is pure red; a QColor's alpha is
 * dropped.
 */
#include "platform/forms/Colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QColor ColorFromTColor(int color) {
    if (color < 0)
        return QApplication::palette().color(QPalette::Button);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int TColorFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
