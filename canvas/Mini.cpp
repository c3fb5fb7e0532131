/*
 * Shows the project scaled down in a dock window and turns drags in it into pans of the canvas.
 * The paint box is a plain widget, so its paint, resize and mouse events are handled in
 * eventFilter. Render reads the model and the canvas's view afresh, and leaves its results in
 * MiniBitmap and MarkerKind. A drag runs from MouseDown through MouseMove to MouseUp, with the
 * last position kept between events so that the canvas receives steps, scaled by MiniPanRatio.
 */
#include "canvas/Mini.h"

#include "canvas/Canvas.h"
#include "canvas/Cursors.h"
#include "platform/paint/PainterSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

TMini::TMini(TCanvas& canvas, QWidget* parent) : QDockWidget(parent), canvas_(canvas) {
    setObjectName("Mini");
    setWindowTitle("Drawing area");
    PBox = new QWidget(this);
    PBox->setObjectName("PBox");
    PBox->setMinimumSize(40, 30);
    PBox->installEventFilter(this);
    setWidget(PBox);
}

void TMini::UpdatePanRatio() {
    const QWidget* main = canvas_.PaintBox();
    const int cw = PBox->width(), ch = PBox->height();
    if (!main || cw <= 0 || ch <= 0)
        return;
    // Whole-number quotients, the smaller one wins: a canvas of 1000 x 600 over a box of 200 x 100
    // gives min(5, 6) = 5. The early return above keeps the former ratio.
    MiniPanRatio = std::min(main->width() / cw, main->height() / ch);
}

// The bitmap and MarkerKind are up to date on return, while the screen follows with the next paint
// event.
void TMini::DrawMiniature() {
    Render();
    PBox->update();
}

void TMini::Render() {
    const int cw = std::max(1, PBox->width()), ch = std::max(1, PBox->height());
    MiniBitmap = QImage(cw, ch, QImage::Format_RGB32);
    MiniBitmap.fill(PBox->palette().color(QPalette::Window));
    const Project& p = canvas_.Model();
    double s = 1.0;
    int cx = cw / 2, cy = ch / 2;
    // The first zone sets scale and centre for the whole picture. In a box of 200 x 100, a zone of
    // 1000 x 400 gives 0.9 * min(0.2, 0.25) = 0.18, about 180 x 72 pixels with a margin around it.
    // Without zones, or with an empty first one, the scale stays 1.
    if (!p.ZoneList.empty()) {
        const zon& z = p.ZoneList[0];
        if (z.Width > 0 && z.Height > 0)
            s = 0.9 * std::min(double(cw) / z.Width, double(ch) / z.Height);
        cx = z.X + z.Width / 2;
        // Y is the zone's top edge and drawing coordinates grow upwards, so the centre lies below
        // it by half the height.
        cy = z.Y - z.Height / 2;
    }
    // Flips the y axis as it scales: at s = 0.5, a point 40 units above the centre lands 20 pixels
    // above the middle.
    auto px = [&](int x, int y) {
        return QPoint(int(cw / 2 + (x - cx) * s), int(ch / 2 - (y - cy) * s));
    };
    QPainter g(&MiniBitmap);
    auto box = [&](const boxer& b) {
        g.setPen(PlatformColor(b.LineColor));
        g.setBrush(PlatformColor(b.FillColor));
        g.drawRect(QRect(px(b.X, b.Y), px(b.X + b.Width, b.Y - b.Height)));
    };
    // Zones, units and cables take separate passes, so that no zone's fill hides a unit and no
    // unit's fill hides a cable.
    for (const zon& z : p.ZoneList)
        box(z);
    for (const zon& z : p.ZoneList)
        for (const fenhet& f : z.FunctionUnits)
            box(f);
    for (const zon& z : p.ZoneList)
        for (const senhet& c : z.Cables) {
            QPolygon line;
            for (const xypoint& r : c.RoutePoints)
                line << px(r.X, r.Y);
            g.setPen(PlatformColor(c.LineColor));
            g.drawPolyline(line);
        }
    int wx = 0, wy = 0;
    const QWidget* main = canvas_.PaintBox();
    // The middle of the canvas's paint box, taken back to drawing coordinates, is the point to
    // mark.
    p.View.ScreenToWorld(main ? main->width() / 2 : 0, main ? main->height() / 2 : 0, wx, wy);
    const QPoint m = px(wx, wy);
    const int d = m.x(), gy = m.y();
    // Within 5 pixels of a side, or beyond it, an arrow replaces the cross: with cw = 200, at d <=
    // 5 or d >= 195.
    const bool left = d <= 5, right = d >= cw - 5, top = gy <= 5, bottom = gy >= ch - 5;
    QPen pen(Qt::red);
    pen.setWidth(left || right || top || bottom ? 2 : 1);
    g.setPen(pen);
    auto poly = [&](std::initializer_list<QPoint> pts) { g.drawPolyline(QPolygon(pts)); };
    if (!left && !right && !top && !bottom) {
        MarkerKind = 0;
        poly({{d - 3, gy}, {d + 4, gy}});
        poly({{d, gy - 3}, {d, gy + 4}});
    } else if (left && !top && !bottom) {
        // Arrows for a single side follow the mark along that side; corner arrows have a fixed
        // place.
        MarkerKind = 1;
        poly({{18, gy}, {0, gy}, {8, gy - 5}});
        poly({{0, gy}, {8, gy + 5}});
    } else if (left && top) {
        MarkerKind = 2;
        poly({{11, 11}, {0, 0}});
        poly({{0, 1}, {8, 1}});
        poly({{1, 1}, {1, 8}});
    } else if (left) {
        MarkerKind = 3;
        poly({{11, ch - 12}, {0, ch - 1}, {7, ch - 1}});
        poly({{1, ch - 1}, {1, ch - 8}});
    } else if (right && !top && !bottom) {
        MarkerKind = 4;
        poly({{cw - 19, gy}, {cw - 1, gy}, {cw - 9, gy - 5}});
        poly({{cw - 1, gy}, {cw - 9, gy + 5}});
    } else if (right && top) {
        MarkerKind = 5;
        poly({{cw - 11, 10}, {cw - 1, 0}});
        poly({{cw, 0}, {cw - 8, 1}});
        poly({{cw - 1, 1}, {cw - 1, 8}});
    } else if (right) {
        MarkerKind = 6;
        poly({{cw - 12, ch - 12}, {cw - 1, ch - 1}, {cw - 8, ch - 1}});
        poly({{cw - 1, ch - 1}, {cw - 1, ch - 8}});
    } else if (top) {
        // Reached only when neither left nor right applies, so d is inside the picture.
        MarkerKind = 7;
        poly({{d, 18}, {d, 0}, {d - 5, 8}});
        poly({{d, 0}, {d + 5, 8}});
    } else {
        MarkerKind = 8;
        poly({{d, ch - 19}, {d, ch - 1}, {d - 5, ch - 9}});
        poly({{d, ch - 1}, {d + 5, ch - 9}});
    }
}

void TMini::MouseDown(int x, int y) {
    lastX_ = x, lastY_ = y;
    MiniDragging = true;
    PBox->setCursor(CursorOf(CanvasCursor::HandGrab));
}

void TMini::MouseMove(int x, int y) {
    if (!MiniDragging)
        return;
    canvas_.MiniPan(x - lastX_, y - lastY_, MiniPanRatio);
    // Moving the start along makes the next call pass only the new step: a press at x = 10 and
    // moves to 14 and 17 pan by 4 and then 3, not 4 and 7.
    lastX_ = x, lastY_ = y;
}

void TMini::MouseUp() {
    MiniDragging = false;
    PBox->unsetCursor();
}

bool TMini::eventFilter(QObject* watched, QEvent* event) {
    // True keeps an event from the paint box's own handling; resizing returns false, so the widget
    // still sees it.
    if (watched != PBox)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        // Drawn afresh at every paint: a window just shown shows the drawing
        // as it is, not as it was when the canvas last changed.
        Render();
        QPainter p(PBox);
        p.drawImage(0, 0, MiniBitmap);
        return true;
    }
    case QEvent::Resize:
        // The ratio is renewed only while the window is visible, the picture in either case.
        if (isVisible())
            UpdatePanRatio();
        DrawMiniature();
        return false;
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        MouseDown(at.x(), at.y());
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        MouseMove(at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        MouseUp();
        return true;
    default:
        return false;
    }
}
