#pragma once
// Colours as the settings and project files store them: a TColor is
// 0x00BBGGRR, or negative for a system colour.
class QColor;

// A TColor as a Qt colour; a system colour is the palette's button colour.
QColor ColorFromTColor(int color);
int TColorFromColor(const QColor& color);
