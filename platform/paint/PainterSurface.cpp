/*
 * Paints shapes and text on a QImage through QPainter. Drawing methods other than SetPixel hand a
 * lambda to Paint, which runs it on the open Frame's painter or on one opened for that call.
 * Outlined shapes first load pen and brush from the public state through SetUp, while text takes
 * its font from the cache that Metrics keeps, so measuring and drawing agree. MoveTo only records
 * a position, which LineTo draws from and then moves on.
 */
#include "platform/paint/PainterSurface.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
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
    // Qt rejects a point size of 0 or less, so such sizes become 1.
    q.setPointSize(std::max(1, f.Size));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

// Shapes take the pen on their outline and the brush inside, within
// (l, t) .. (r - 1, b - 1).
QRect Box(int l, int t, int r, int b) {
    // A one-pixel pen makes a drawn QRect one pixel larger than its width and height. A box from 0
    // to 10 therefore gets width 9, and its outline lands on pixels 0 and 9.
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

} // namespace

QColor PlatformColor(int color) {
    // Only the low byte picks the system colour: 0x80000005 is negative as an int and gives index
    // 5, white.
    if (color < 0)
        return SystemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The surface's own image starts null, so it needs Resize before drawing has any pixels to land
// on.
PainterSurface::PainterSurface() : Image(own_) {}

PainterSurface::PainterSurface(QImage& target) : Image(target) {}

// Defined here because destroying frame_ needs the complete QPainter type, which the header only
// declares.
PainterSurface::~PainterSurface() = default;

void PainterSurface::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An image of the right size keeps its pixels and resolution; a new one has undefined contents
    // until it is filled.
    if (Image.width() == width && Image.height() == height)
        return;
    Image = QImage(width, height, QImage::Format_RGB32);
    // 3780 dots per metre x 0.0254 is about 96 per inch, so a 12-point font is 16 pixels high.
    Image.setDotsPerMeterX(3780);
    Image.setDotsPerMeterY(3780);
}

PainterSurface::Frame::Frame(PainterSurface& surface) : surface_(surface) {
    // Only the outermost frame finds frame_ empty and sets opened_, so only its destructor ends
    // the painter. A frame must end before its surface does.
    if (!surface_.frame_) {
        surface_.frame_ = std::make_unique<QPainter>(&surface_.Image);
        opened_ = true;
    }
}

PainterSurface::Frame::~Frame() {
    if (opened_)
        surface_.frame_.reset();
}

template <class Draw> void PainterSurface::Paint(Draw draw) {
    // A QImage accepts one active painter at a time, so an open frame's painter has to be reused.
    if (frame_) {
        draw(*frame_);
        return;
    }
    QPainter p(&Image);
    draw(p);
}

// Sets pen and brush in full each time, since a frame's painter still holds what the previous call
// set, such as the text colour.
void PainterSurface::SetUp(QPainter& p) const {
    QPen pen(PlatformColor(PenColor));
    pen.setWidth(std::max(1, PenWidth));
    if (PenDotted)
        pen.setStyle(Qt::DotLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    if (BrushClear)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(PlatformColor(BrushColor));
}

const QFontMetrics& PainterSurface::Metrics() {
    const int dotsX = Image.dotsPerMeterX(), dotsY = Image.dotsPerMeterY();
    // Metrics depend on the image's resolution as well as on the font, so a change of either
    // rebuilds the cache. That ends the life of references returned earlier.
    if (!fontCache_ || !(fontCache_->font == Font) || fontCache_->dotsX != dotsX ||
        fontCache_->dotsY != dotsY) {
        const QFont f = ToQFont(Font);
        fontCache_.reset();
        fontCache_.emplace(FontCache{Font, dotsX, dotsY, f, QFontMetrics(f, &Image)});
    }
    return fontCache_->metrics;
}

void PainterSurface::Rectangle(int l, int t, int r, int b) {
    Paint([&](QPainter& p) {
        SetUp(p);
        p.drawRect(Box(l, t, r, b));
    });
}

void PainterSurface::RoundRect(int l, int t, int r, int b, int w, int h) {
    Paint([&](QPainter& p) {
        SetUp(p);
        // The corner sizes are full widths and heights, while Qt takes radii: 10 becomes 5.0.
        p.drawRoundedRect(Box(l, t, r, b), w / 2.0, h / 2.0);
    });
}

void PainterSurface::Ellipse(int l, int t, int r, int b) {
    Paint([&](QPainter& p) {
        SetUp(p);
        p.drawEllipse(Box(l, t, r, b));
    });
}

void PainterSurface::MoveTo(int x, int y) {
    penX_ = x, penY_ = y;
}

void PainterSurface::LineTo(int x, int y) {
    Paint([&](QPainter& p) {
        SetUp(p);
        p.drawLine(penX_, penY_, x, y);
    });
    penX_ = x, penY_ = y;
}

void PainterSurface::TextOut(int x, int y, const std::string& text) {
    if (text.empty())
        return;
    // Must come before the lambda runs: it also fills fontCache_, whose font the lambda uses.
    const QFontMetrics& m = Metrics();
    const QString s = QString::fromStdString(text);
    Paint([&](QPainter& p) {
        p.setFont(fontCache_->qfont);
        if (!BrushClear)
            p.fillRect(QRect(x, y, m.horizontalAdvance(s), m.height()), PlatformColor(BrushColor));
        p.setPen(PlatformColor(Font.Color));
        // y is the top of the text but Qt draws from the baseline: y 20 with an ascent of 11 draws
        // at 31.
        p.drawText(x, y + m.ascent(), s);
    });
}

int PainterSurface::TextWidth(const std::string& text) {
    return Metrics().horizontalAdvance(QString::fromStdString(text));
}

int PainterSurface::TextHeight(const std::string&) {
    return Metrics().height();
}

void PainterSurface::SetPixel(int x, int y, int color) {
    if (Image.rect().contains(x, y))
        Image.setPixel(x, y, PlatformColor(color).rgb());
}

void PainterSurface::FillRect(int l, int t, int r, int b) {
    Paint([&](QPainter& p) {
        // With no outline to allow for, the full width is used: 0 to 10 fills 10 pixels.
        p.fillRect(QRect(l, t, std::max(0, r - l), std::max(0, b - t)), PlatformColor(BrushColor));
    });
}

void PainterSurface::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const ArcAngles a = ArcSpan(l, t, r, b, x1, y1, x2, y2);
    const double rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
    // Qt measures an ellipse's angles along its parameter, not along the ray.
    const auto parameter = [&](double w) { return std::atan2(rx * std::sin(w), ry * std::cos(w)); };
    const double pi2 = 2 * std::numbers::pi;
    // With rx 20 and ry 10, a ray at 45 degrees becomes a parameter of about 63.4 degrees.
    const double start = parameter(a.Start);
    // A whole ellipse is decided from the span, because both its ends map to the same parameter.
    // Otherwise atan2 may wrap: from 170 to -170 degrees gives -340, and adding a full turn gives
    // 20.
    double span = a.Span >= pi2 - 1e-12 ? pi2 : parameter(a.Start + a.Span) - start;
    if (span <= 0)
        span += pi2;
    // Qt counts arc angles in sixteenths of a degree, so a quarter turn is 1440.
    const double degrees16 = 180 / std::numbers::pi * 16;
    Paint([&](QPainter& p) {
        SetUp(p);
        p.drawArc(Box(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)),
                  int(std::lround(start * degrees16)), int(std::lround(span * degrees16)));
    });
}

void PainterSurface::Polygon(const std::vector<SurfacePoint>& points) {
    QPolygon polygon;
    for (const SurfacePoint& q : points)
        polygon << QPoint(q.X, q.Y);
    Paint([&](QPainter& p) {
        SetUp(p);
        p.drawPolygon(polygon);
    });
}
