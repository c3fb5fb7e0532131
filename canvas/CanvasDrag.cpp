/*
 * Turns the hit tests of a box into grip flags, and the flags of a hold into one cursor and one
 * status text. Both the grips and the looks work by overwriting: tests run in a fixed order and
 * the last match decides, so reordering the lines changes what the user sees.
 */
#include "canvas/CanvasDrag.h"

#include "model/Objects.h"

bool EdgeGrip::Take(const boxer& box, int x, int y) {
    bool hit = false;
    if (box.onRightEdge(x, y))
        Right = hit = true;
    if (box.onLeftEdge(x, y))
        Left = hit = true;
    if (box.onTopEdge(x, y))
        Left = Right = false, Top = hit = true;
    if (box.onBottomEdge(x, y))
        Left = Right = false, Bottom = hit = true;
    // If the left edge, bottom edge and this corner all match, Left gives way to Bottom and Bottom
    // to BottomLeft, which still moves both sides.
    if (box.onBottomLeftCorner(x, y))
        Left = Right = Bottom = false, BottomLeft = hit = true;
    if (box.onBottomRightCorner(x, y))
        Left = Right = Bottom = BottomLeft = false, BottomRight = hit = true;
    if (box.onTopLeftCorner(x, y))
        Left = Right = Bottom = BottomLeft = BottomRight = false, TopLeft = hit = true;
    if (box.onTopRightCorner(x, y))
        Left = Right = Bottom = BottomLeft = BottomRight = TopLeft = false, TopRight = hit = true;
    // Reports the hits of this call alone; flags set before it do not count.
    return hit;
}

CanvasCursor EdgeGrip::Cursor() const {
    CanvasCursor c = CanvasCursor::Default;
    if (Right || Left)
        c = CanvasCursor::SizeWE;
    if (Top || Bottom)
        c = CanvasCursor::SizeNS;
    if (BottomLeft)
        c = CanvasCursor::SizeNESW;
    if (BottomRight || TopLeft)
        c = CanvasCursor::SizeNWSE;
    // With Top and TopRight both held, this replaces the vertical arrow chosen above.
    if (TopRight)
        c = CanvasCursor::SizeNESW;
    return c;
}

namespace {

struct Look {
    CanvasCursor Cursor = CanvasCursor::Default;
    int Text = 0;
};

// Cursor and text are replaced together, so they describe the same part: a unit held along with a
// zone edge shows the edge's size cursor and text 628.
Look LookOf(const CanvasDrag& d) {
    Look l;
    auto take = [&l](bool held, CanvasCursor c, int text) {
        if (held)
            l = {c, text};
    };
    take(d.Zone, CanvasCursor::MoveZone, 623);
    take(d.Unit, CanvasCursor::MoveUnit, 624);
    take(d.Junction, CanvasCursor::MoveJunction, 625);
    take(d.CouplingUnit, CanvasCursor::MoveCouplingUnit, 626);
    take(d.RoutePoint, CanvasCursor::MoveNode, 627);
    take(d.ZoneEdges.Any(), d.ZoneEdges.Cursor(), 628);
    take(d.ZonePort, CanvasCursor::MovePort, 629);
    take(d.UnitEdges.Any(), d.UnitEdges.Cursor(), 628);
    take(d.UnitPort, CanvasCursor::MovePort, 629);
    take(d.Pan, CanvasCursor::HandGrab, 630);
    return l;
}

} // namespace

CanvasCursor CanvasDrag::Cursor() const {
    return LookOf(*this).Cursor;
}

int CanvasDrag::StatusText() const {
    return LookOf(*this).Text;
}
