/*
 * Paints the model's drawing calls on an image in memory. A shape call opens its own QPainter,
 * takes over the pen and brush fields as they stand at that moment and closes the painter on
 * return, so a changed field takes effect from the next call. Resize has to come before drawing,
 * because a new CanvasBitmap holds a null image. Outlined boxes go through Box, which bridges the
 * model's and Qt's ways of counting the right and bottom edges.
 */
#include "canvas/CanvasBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cmath>
#include <numbers>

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
    // Qt rejects point sizes that are not positive, so zero or less becomes 1.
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

// Qt's outline of a QRect reaches one pixel past its width, so one is taken off: l = 10, r = 20
// gives width 9 and, with a one-pixel pen, paints columns 10 to 19. Reversed or empty boxes shrink
// to size 0.
QRect Box(int l, int t, int r, int b) {
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

} // namespace

QColor PlatformColor(int color) {
    // The low byte of a negative value is the index: 0x80000005 gives index 5, white.
    if (color < 0)
        return SystemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void CanvasBitmap::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps what is drawn; a new size gives undefined pixels that the caller has
    // to fill.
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
    // Qt takes the radii of the corner ellipse, the caller gives its full width and height.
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
    // Here y is the top of the text, but Qt draws from the baseline, hence the added ascent.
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

void CanvasBitmap::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const ArcAngles a = ArcSpan(l, t, r, b, x1, y1, x2, y2);
    // With rx = 20 and ry = 10, a ray at 45 degrees meets the ellipse at parameter atan2(20, 10),
    // about 63 degrees.
    const double rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
    // Qt measures an ellipse's angles along its parameter, not along the ray.
    const auto parameter = [&](double w) { return std::atan2(rx * std::sin(w), ry * std::cos(w)); };
    const double pi2 = 2 * std::numbers::pi;
    const double start = parameter(a.Start);
    // A full turn is set directly, since its start and end parameters coincide and their
    // difference would be about zero.
    double span = a.Span >= pi2 - 1e-12 ? pi2 : parameter(a.Start + a.Span) - start;
    // atan2 jumps from +180 to -180 degrees: on a circle, 170 to 190 degrees gives -170 - 170 =
    // -340, and adding a turn restores 20.
    if (span <= 0)
        span += pi2;
    const double degrees16 = 180 / std::numbers::pi * 16;
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawArc(Box(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)),
              int(std::lround(start * degrees16)), int(std::lround(span * degrees16)));
}

void CanvasBitmap::Polygon(const std::vector<SurfacePoint>& points) {
    QPolygon polygon;
    for (const SurfacePoint& q : points)
        polygon << QPoint(q.X, q.Y);
    QPainter p(&Image);
    SetUp(p, *this);
    p.drawPolygon(polygon);
}
