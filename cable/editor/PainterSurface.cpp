/*
 * Translates the drawing interface's calls into QPainter calls on an image that the caller owns
 * and must keep alive. Pen, brush and font colours are plain fields that may change between calls,
 * so each shape applies them through SetUp just before drawing. The current pen position is kept
 * here, since QPainter has none.
 */
#include "cable/editor/PainterSurface.h"

#include <algorithm>

namespace {

// An outline one pixel wide reaches one pixel past the QRect size, hence the extra 1: from 0 to 10
// the width is 9 and pixels 0 to 9 are drawn. Reversed edges give size 0, not a negative one.
QRect Box(int l, int t, int r, int b) {
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

} // namespace

QColor PainterSurface::Colour(int color) {
    // Red is in the low byte: 0xFF0000 gives QColor(0, 0, 255), pure blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

PainterSurface::PainterSurface(QImage& image, int pointSize)
    : image_(image), painter_(&image), font_(QString::fromStdString(Font.Name)),
      metrics_(font_, &image) {
    Font.Size = pointSize;
    font_.setPointSize(pointSize);
    painter_.setFont(font_);
    // The first metrics were taken before the point size was set and would measure text wrongly.
    metrics_ = QFontMetrics(font_, &image);
}

void PainterSurface::SetUp() {
    QPen pen(Colour(PenColor));
    pen.setWidth(std::max(1, PenWidth));
    if (PenDotted)
        pen.setStyle(Qt::DotLine);
    painter_.setPen(pen);
    if (BrushClear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(Colour(BrushColor));
}

void PainterSurface::Rectangle(int l, int t, int r, int b) {
    SetUp();
    painter_.drawRect(Box(l, t, r, b));
}

void PainterSurface::RoundRect(int l, int t, int r, int b, int w, int h) {
    SetUp();
    // w and h are whole corner widths and heights while Qt takes radii, so 10 becomes 5.
    painter_.drawRoundedRect(Box(l, t, r, b), w / 2.0, h / 2.0);
}

void PainterSurface::Ellipse(int l, int t, int r, int b) {
    SetUp();
    painter_.drawEllipse(Box(l, t, r, b));
}

void PainterSurface::MoveTo(int x, int y) {
    penX_ = x, penY_ = y;
}

void PainterSurface::LineTo(int x, int y) {
    SetUp();
    painter_.drawLine(penX_, penY_, x, y);
    penX_ = x, penY_ = y;
}

void PainterSurface::TextOut(int x, int y, const std::string& text) {
    if (text.empty())
        return;
    const QString s = QString::fromStdString(text);
    if (!BrushClear)
        painter_.fillRect(QRect(x, y, metrics_.horizontalAdvance(s), metrics_.height()),
                          Colour(BrushColor));
    painter_.setPen(Colour(Font.Color));
    // y is the top of the text but drawText wants the baseline: with an ascent of 9, y = 20 draws
    // at 29.
    painter_.drawText(x, y + metrics_.ascent(), s);
}

int PainterSurface::TextWidth(const std::string& text) {
    return metrics_.horizontalAdvance(QString::fromStdString(text));
}

int PainterSurface::TextHeight(const std::string&) {
    return metrics_.height();
}

void PainterSurface::SetPixel(int x, int y, int color) {
    if (image_.rect().contains(x, y))
        image_.setPixelColor(x, y, Colour(color));
}

void PainterSurface::FillRect(int l, int t, int r, int b) {
    // A fill has no outline, so nothing is subtracted: 0 to 10 is 10 pixels wide. BrushClear is
    // not consulted.
    painter_.fillRect(QRect(l, t, std::max(0, r - l), std::max(0, b - t)), Colour(BrushColor));
}
