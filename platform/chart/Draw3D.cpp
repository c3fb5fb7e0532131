/*
 * Draws projected 3D shapes with a QPainter and shows them in a widget whose view is turned by
 * dragging with the left button. Render fills the background and hands OnPaint a TCanvas3D made
 * for that picture's size; the canvas projects each point to a pixel before drawing. The widget
 * paints from buffer_, which is rebuilt only when dirty_ is set or the size differs. A change to
 * what OnPaint draws or to Options therefore needs a call of Repaint to show, as the drag itself
 * does.
 */
#include "platform/chart/Draw3D.h"

#include "platform/forms/Colors.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include <cmath>

using view3d::Point3;
using view3d::Primitive;

// The view's centre is the middle of the picture in whole pixels. The projector is built from xc_
// and yc_, so those members must be declared before it. Zoom is a percentage: 150 gives a factor
// of 1.5.
TCanvas3D::TCanvas3D(QPainter& painter, const view3d::ViewOptions& options, QSize size)
    : p_(painter), xc_(size.width() / 2), yc_(size.height() / 2), projector_(options, xc_, yc_),
      zoom_(options.Zoom / 100.0) {}

void TCanvas3D::SetPen(const view3d::Pen& pen) {
    QPen q(ColorFromTColor(pen.Color));
    // Qt treats width 0 as a hairline that ignores scaling, so the width is kept at 1 or more.
    q.setWidth(std::max(1, pen.Width));
    q.setStyle(pen.Dotted ? Qt::DotLine : Qt::SolidLine);
    p_.setPen(q);
}

void TCanvas3D::SetBrush(int color, bool solid) {
    p_.setBrush(solid ? QBrush(ColorFromTColor(color)) : QBrush(Qt::NoBrush));
}

namespace {
QPoint At(const view3d::Pixel& px) {
    return {px.X, px.Y};
}
} // namespace

// The line is left out whole when either end has no projection; it is not cut at the edge of the
// view.
void TCanvas3D::Line(const Point3& a, const Point3& b) {
    const auto pa = projector_.Project(a.X, a.Y, a.Z);
    const auto pb = projector_.Project(b.X, b.Y, b.Z);
    if (pa && pb)
        p_.drawLine(At(*pa), At(*pb));
}

void TCanvas3D::Text(const Point3& at, const QString& text, int color) {
    const auto pa = projector_.Project(at.X, at.Y, at.Z);
    if (!pa)
        return;
    // Text takes its colour from the pen, so the caller's pen is put back for the shapes that
    // follow.
    const QPen saved = p_.pen();
    p_.setPen(ColorFromTColor(color));
    // The point is the text's top left, as the canvas writes it.
    p_.drawText(QPoint(pa->X, pa->Y + p_.fontMetrics().ascent()), text);
    p_.setPen(saved);
}

void TCanvas3D::Dot(const Point3& at) {
    if (const auto pa = projector_.Project(at.X, at.Y, at.Z))
        p_.drawPoint(At(*pa));
}

// Only the centre is projected. The radius follows the zoom and not the depth: 4 at a zoom of 150
// becomes 6 pixels.
void TCanvas3D::Sphere(const Point3& centre, double radius) {
    const auto pa = projector_.Project(centre.X, centre.Y, centre.Z);
    if (!pa)
        return;
    // The disc grows with the zoom; a radius below a pixel still shows.
    const double r = std::max(1.0, radius * zoom_);
    p_.drawEllipse(QPointF(pa->X, pa->Y), r, r);
}

// The corners must come in order around the outline, as the polygon joins them in turn and closes
// itself. One corner without a projection drops the whole plane.
void TCanvas3D::Plane(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    QPolygon polygon;
    for (const Point3* q : {&a, &b, &c, &d}) {
        const auto px = projector_.Project(q->X, q->Y, q->Z);
        if (!px)
            return;
        polygon << At(*px);
    }
    p_.drawPolygon(polygon);
}

// Items are painted in list order with no depth test, so a later one covers an earlier one and the
// scene must already be sorted.
void TCanvas3D::Draw(const view3d::Scene& scene) {
    for (const Primitive& item : scene.Items) {
        SetPen(item.Stroke);
        switch (item.Shape) {
        case Primitive::Kind::Line:
            Line(item.A, item.B);
            break;
        case Primitive::Kind::Text:
            Text(item.A, QString::fromStdString(item.Label), item.Stroke.Color);
            break;
        case Primitive::Kind::Dot:
            Dot(item.A);
            break;
        case Primitive::Kind::Sphere:
            SetBrush(item.Fill, item.Filled);
            Sphere(item.A, item.Radius);
            break;
        case Primitive::Kind::Plane:
            SetBrush(item.Fill, item.Filled);
            Plane(item.A, item.B, item.C, item.D);
            break;
        }
    }
}

TDraw3D::TDraw3D(QWidget* parent) : QWidget(parent) {
    setObjectName("Draw3D1");
    // Qt then does not clear the background first, so paintEvent has to cover the whole widget,
    // which the buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 100);
}

void TDraw3D::Repaint() {
    dirty_ = true;
    // Only queues a paint, so several calls in a row cost one redraw.
    update();
}

void TDraw3D::Render(QPainter& painter, QSize size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), size), Color);
    if (OnPaint) {
        TCanvas3D canvas(painter, Options, size);
        // Shapes drawn before the first SetBrush are outlines only.
        painter.setBrush(Qt::NoBrush);
        OnPaint(canvas);
    }
    if (Bevel) {
        // A lowered bevel: dark above and left, light below and right.
        const QRect r(QPoint(0, 0), size - QSize(1, 1));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.restore();
}

// Renders afresh through OnPaint and leaves buffer_ and dirty_ alone.
QImage TDraw3D::Picture() {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    Render(p, size());
    return image;
}

void TDraw3D::paintEvent(QPaintEvent*) {
    if (dirty_ || buffer_.size() != size()) {
        buffer_ = Picture();
        dirty_ = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void TDraw3D::resizeEvent(QResizeEvent*) {
    dirty_ = true;
}

void TDraw3D::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    last_ = event->position().toPoint();
}

void TDraw3D::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    const QPoint d = now - last_;
    // Moved on with each event, so d is the step since the last move and not since the press.
    last_ = now;
    if (d.isNull())
        return;
    Options.Rotation = view3d::StepAngle(Options.Rotation, d.x(), FullCircle);
    Options.Elevation = view3d::StepAngle(Options.Elevation, d.y(), FullCircle);
    // Comes before the callback, which already finds the new angles in Options while the picture
    // is still to be painted.
    Repaint();
    if (OnViewChanged)
        OnViewChanged();
}

void TDraw3D::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the drag.
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}
