#include "canvas/CanvasBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

// The system colours the project files use, by their index.
QColor SystemColor(int index) {
    switch (index) {
    case 5: // window
        return Qt::white;
    case 8: // window text
    case 7: // menu text
        return Qt::black;
    case 15: // button face
        return QColor(240, 240, 240);
    default:
        return QColor(192, 192, 192);
    }
}

QFont ToQFont(const SurfaceFont& f) {
    QFont q(QString::fromStdString(f.Name));
    q.setPointSize(std::max(1, f.Size));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

// Shapes take the pen on their outline and the brush inside, within
// (l, t) .. (r - 1, b - 1): the right and bottom edges lie outside, as the
// model's drawing code counts them.
void SetUp(QPainter& p, const DrawSurface& s) {
    QPen pen(PlatformColor(s.PenColor));
    pen.setWidth(std::max(1, s.PenWidth));
    if (s.PenDotted)
        pen.setStyle(Qt::DotLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    if (s.BrushClear)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(PlatformColor(s.BrushColor));
}

QRect Box(int l, int t, int r, int b) {
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

} // namespace

QColor PlatformColor(int color) {
    if (color < 0)
        return SystemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void CanvasBitmap::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (Image.width() != width || Image.height() != height) {
        Image = QImage(width, height, QImage::Format_RGB32);
        // 96 dots per inch: the label sizes the model stores in points give the
        // pixel sizes its layout was made for, whatever the screen.
        Image.setDotsPerMeterX(3780);
        Image.setDotsPerMeterY(3780);
    }
}

void CanvasBitmap::Rectangle(int l, int t, int r, int b) {
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawRect(Box(l, t, r, b));
}

void CanvasBitmap::RoundRect(int l, int t, int r, int b, int w, int h) {
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawRoundedRect(Box(l, t, r, b), w / 2.0, h / 2.0);
}

void CanvasBitmap::Ellipse(int l, int t, int r, int b) {
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawEllipse(Box(l, t, r, b));
}

void CanvasBitmap::MoveTo(int x, int y) {
    penX_ = x, penY_ = y;
}

void CanvasBitmap::LineTo(int x, int y) {
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawLine(penX_, penY_, x, y);
    penX_ = x, penY_ = y;
}

void CanvasBitmap::TextOut(int x, int y, const std::string& text) {
    if (text.empty())
        return;
    QPainter p(&Image);
    const QFont f = ToQFont(Font);
    p.setFont(f);
    const QFontMetrics m(f, &Image);
    if (!BrushClear)
        p.fillRect(QRect(x, y, m.horizontalAdvance(QString::fromStdString(text)), m.height()),
                   PlatformColor(BrushColor));
    p.setPen(PlatformColor(Font.Color));
    p.drawText(x, y + m.ascent(), QString::fromStdString(text));
}

int CanvasBitmap::TextWidth(const std::string& text) {
    return QFontMetrics(ToQFont(Font), &Image).horizontalAdvance(QString::fromStdString(text));
}

int CanvasBitmap::TextHeight(const std::string&) {
    return QFontMetrics(ToQFont(Font), &Image).height();
}

void CanvasBitmap::SetPixel(int x, int y, int color) {
    if (x >= 0 && y >= 0 && x < Image.width() && y < Image.height())
        Image.setPixel(x, y, PlatformColor(color).rgb());
}

void CanvasBitmap::FillRect(int l, int t, int r, int b) {
    QPainter p(&Image);
    p.fillRect(QRect(l, t, r - l, b - t), PlatformColor(BrushColor));
}
