/*
 * Supplies a QCursor for a canvas pointer shape, either one of Qt's own or a picture painted on a
 * transparent pixmap. CursorOf looks in its cache first and has Make build a missing cursor; Make
 * falls back on Drawn for shapes Qt does not offer. Drawn combines arrows or cross hairs, which
 * mark the hot spot, with the object picture from DrawGlyph. Strokes pass through Outlined, which
 * runs its drawing function twice.
 */
#include "canvas/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace {

constexpr int kSize = 32;

// Strokes are drawn white and wide first, then black on top, so that the
// shape reads on any background.
template <typename Draw> void Outlined(QPainter& p, Draw draw) {
    // The pen is set here for both passes, but the brush is left to the drawing function, which
    // gets the colour to tell the passes apart.
    for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
        draw(p, colour);
    }
}

// A four-way arrow centred on (c, c), reaching r pixels out.
void FourWayArrow(QPainter& p, int c, int r) {
    Outlined(p, [c, r](QPainter& q, Qt::GlobalColor) {
        q.drawLine(c - r, c, c + r, c);
        q.drawLine(c, c - r, c, c + r);
        // The arrow heads, mirrored by s: with c = 11, r = 10 and s = 1 the right tip is at x = 21
        // and its barbs run back to x = 18, at y = 8 and 14.
        for (int s : {-1, 1}) {
            q.drawLine(c + s * r, c, c + s * (r - 3), c - 3);
            q.drawLine(c + s * r, c, c + s * (r - 3), c + 3);
            q.drawLine(c, c + s * r, c - 3, c + s * (r - 3));
            q.drawLine(c, c + s * r, c + 3, c + s * (r - 3));
        }
    });
}

// Cross hairs centred on (c, c), reaching r pixels out, open in the middle.
void CrossHairs(QPainter& p, int c, int r) {
    Outlined(p, [c, r](QPainter& q, Qt::GlobalColor) {
        q.drawLine(c - r, c, c - 2, c);
        q.drawLine(c + 2, c, c + r, c);
        q.drawLine(c, c - r, c, c - 2);
        q.drawLine(c, c + 2, c, c + r);
    });
    // One black pixel in the gap marks the exact hot spot.
    p.setPen(Qt::black);
    p.drawPoint(c, c);
}

} // namespace

// Rectangles and lines follow `box`, while discs and the small squares have fixed sizes about its
// centre. Shapes without a picture draw nothing. The painter's pen and brush stay changed
// afterwards.
void DrawGlyph(QPainter& p, CanvasCursor shape, const QRect& box) {
    const QPoint mid = box.center();
    auto rect = [&](bool filled) {
        Outlined(p, [&](QPainter& q, Qt::GlobalColor colour) {
            // Grey goes in with the black pass only; an unfilled rectangle keeps its inside
            // transparent.
            q.setBrush(filled && colour == Qt::black ? QBrush(Qt::gray) : QBrush(Qt::NoBrush));
            q.drawRect(box);
        });
    };
    auto disc = [&](int radius, bool filled) {
        Outlined(p, [&](QPainter& q, Qt::GlobalColor colour) {
            // The white pass fills the disc in either case, so a hollow one is white inside and
            // not see-through.
            q.setBrush(filled || colour == Qt::white ? QBrush(colour) : QBrush(Qt::NoBrush));
            q.drawEllipse(mid, radius, radius);
        });
    };
    switch (shape) {
    case CanvasCursor::MoveZone:
    case CanvasCursor::ZoneTool:
        rect(false);
        break;
    case CanvasCursor::MoveUnit:
    case CanvasCursor::UnitTool:
        rect(true);
        break;
    case CanvasCursor::MovePort:
    case CanvasCursor::PortTool:
        disc(4, false);
        break;
    case CanvasCursor::MoveJunction:
    case CanvasCursor::JunctionTool:
        disc(3, true);
        break;
    case CanvasCursor::MoveNode:
        Outlined(p, [&](QPainter& q, Qt::GlobalColor) {
            q.drawLine(box.left(), box.bottom(), mid.x(), mid.y());
            q.drawLine(mid.x(), mid.y(), box.right(), mid.y());
            q.setBrush(Qt::black);
            q.drawRect(mid.x() - 2, mid.y() - 2, 4, 4);
        });
        break;
    case CanvasCursor::MoveCouplingUnit:
    case CanvasCursor::CouplingUnitTool:
        Outlined(p, [&](QPainter& q, Qt::GlobalColor colour) {
            q.drawLine(box.left(), mid.y(), box.right(), mid.y());
            // White in both passes: the box covers the middle of the line drawn just before it.
            q.setBrush(colour == Qt::black ? QBrush(Qt::white) : QBrush(colour));
            q.drawRect(mid.x() - 3, mid.y() - 4, 6, 8);
        });
        break;
    case CanvasCursor::CableTool:
        Outlined(p, [&](QPainter& q, Qt::GlobalColor) {
            q.drawPolyline(QPolygon({box.bottomLeft(), QPoint(box.left() + 4, box.top()),
                                     QPoint(box.right() - 3, box.top()), box.bottomRight()}));
        });
        break;
    default:
        break;
    }
}

namespace {

QCursor Drawn(CanvasCursor shape) {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Relies on the order of CanvasCursor: the tool shapes come last, from ZoneTool on. A move
    // shape added after it would get cross hairs.
    const bool tool = shape >= CanvasCursor::ZoneTool;
    // A move acts at the middle of the arrows, a tool at the crossing of the hairs.
    const int hot = tool ? 8 : 11;
    if (tool)
        CrossHairs(p, hot, 8);
    else
        FourWayArrow(p, hot, 10);
    // The object the cursor is about, in the lower right part of the picture.
    DrawGlyph(p, shape, QRect(18, 19, 12, 10));
    // Ends the painting before the pixmap is copied into the cursor.
    p.end();
    return QCursor(picture, hot, hot);
}

QCursor Make(CanvasCursor shape) {
    switch (shape) {
    case CanvasCursor::Default:
        return QCursor(Qt::ArrowCursor);
    case CanvasCursor::HandGrab:
        return QCursor(Qt::ClosedHandCursor);
    case CanvasCursor::SizeWE:
        return QCursor(Qt::SizeHorCursor);
    case CanvasCursor::SizeNS:
        return QCursor(Qt::SizeVerCursor);
    case CanvasCursor::SizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case CanvasCursor::SizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    // Moves and tools alike; a shape unknown to DrawGlyph would get its arrows or hairs alone.
    default:
        return Drawn(shape);
    }
}

} // namespace

// Cursors are made on first use because pixmaps need the running GUI application. The returned
// reference stays valid when others are added, as a std::map does not move its elements.
const QCursor& CursorOf(CanvasCursor shape) {
    static std::map<CanvasCursor, QCursor> made;
    auto it = made.find(shape);
    if (it == made.end())
        it = made.emplace(shape, Make(shape)).first;
    return it->second;
}
