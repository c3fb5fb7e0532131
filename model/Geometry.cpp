/*
 * Works out where zones, function units, ports, junctions and cables lie on the drawing, what the
 * mouse hits, and the real positions that follow from the drawing. A move or resize first cuts its
 * step down to what the crossing and containment rules allow, then shifts the object and passes
 * the same step on to what it holds. Cable ends have no motion of their own: they are set from the
 * port or junction they are attached to, and coupling units on the end segments are then
 * recomputed from the route points. Real positions come last, because they are read from the
 * drawing coordinates just changed. Port numbers count from 1, while zone, unit, junction and
 * route point indexes count from 0.
 */
#include "model/Project.h"
#include "model/RealPosition.h"

#include <algorithm>
#include <cmath>

namespace {

// A rectangle in drawing units: left, right, bottom, top (y upward).
struct Box {
    int L, R, B, T;
};

// Y is the top edge and the box hangs down from it: X 10, Y 100, Width 50, Height 30 gives L 10, R
// 60, B 70, T 100.
Box BoxOf(const boxer& b) {
    return {b.X, b.X + b.Width, b.Y - b.Height, b.Y};
}
Box Around(int x, int y, int half) {
    return {x - half, x + half, y - half, y + half};
}

// The sign is tested before the cast, since -1 cast to size_t would be a huge number. Callers rely
// on this to treat -1 as "none".
bool ValidIndex(int i, size_t size) {
    return i >= 0 && size_t(i) < size;
}

// The crossing rule: a mover may not jump over or into an obstacle it does not
// overlap yet; touching counts as crossing. A violated axis is refused, not clamped.
void Cross(const Box& m, const Box& o, int& dx, int& dy) {
    // Each test needs the mover to be wholly on one side now and to reach the obstacle after the
    // step, with the spans on the other axis meeting. With m.R 40 and o.L 50, a dx of 10 is
    // refused and 9 passes. The dy tests below see a dx that may already be 0.
    if (dx < 0 && m.L >= o.R && m.L + dx <= o.R && o.B <= m.T + dy && m.B + dy <= o.T)
        dx = 0;
    if (dx > 0 && m.R <= o.L && m.R + dx >= o.L && o.B <= m.T + dy && m.B + dy <= o.T)
        dx = 0;
    if (dy < 0 && m.B >= o.T && m.B + dy <= o.T && m.L + dx <= o.R && m.R + dx >= o.L)
        dy = 0;
    if (dy > 0 && m.T <= o.B && m.T + dy >= o.B && m.L + dx <= o.R && m.R + dx >= o.L)
        dy = 0;
}

// The mover must stay strictly inside, tested per side in the direction of the move.
void Contain(const Box& m, const Box& p, int& dx, int& dy) {
    // Only the side being moved toward is tested, so a box already touching or outside its parent
    // can still be moved back in. With p.L 0 and m.L 5, a dx of -5 is refused and -4 passes.
    if ((dx < 0 && m.L + dx <= p.L) || (dx > 0 && m.R + dx >= p.R))
        dx = 0;
    if ((dy > 0 && m.T + dy >= p.T) || (dy < 0 && m.B + dy <= p.B))
        dy = 0;
}

// Obstacles of a zone in their order: child zones, function units, junctions,
// inner route points of its cables.
template <typename Visit> void ForEachObstacle(const Project& project, const zon& z, Visit visit) {
    // A child index that no longer fits the zone list is passed over.
    for (int c : z.ChildZones)
        if (ValidIndex(c, project.ZoneList.size()))
            visit(BoxOf(project.ZoneList[size_t(c)]));
    for (const fenhet& f : z.FunctionUnits)
        visit(BoxOf(f));
    for (const knut& k : z.Junctions)
        visit(Around(k.X, k.Y, 7));
    // The first and last route points are left out, as they sit on ports or junctions. Writing the
    // bound as i + 1 < size keeps an empty list from wrapping below zero.
    for (const senhet& s : z.Cables)
        for (size_t i = 1; i + 1 < s.RoutePoints.size(); ++i)
            visit(Around(s.RoutePoints[i].X, s.RoutePoints[i].Y, 5));
}

void CrossAll(const Project& project, const zon& z, const Box& mover, int& dx, int& dy) {
    // dx and dy are shared by all the visits, so a step refused by one obstacle stays refused for
    // the next. The mover may be in the list itself; it overlaps its own box and so does not block
    // itself.
    ForEachObstacle(project, z, [&](const Box& o) { Cross(mover, o, dx, dy); });
}

// trunc(value x 10) / 10, with value x 10 first snapped to an integer within
// 1e-9 so that a rounding error cannot cost a tenth (0.8 stays 0.8).
double TruncateToTenth(double value) {
    double tenths = value * 10;
    const double nearest = std::round(tenths);
    if (std::fabs(tenths - nearest) <= 1e-9)
        tenths = nearest;
    return std::trunc(tenths) / 10;
}

// Keeps the value within half the size on either side of zero: for size 6, a value of 4 becomes 3.
// The absolute value keeps the lower bound below the upper one even for a negative size.
double Limit(double value, double size) {
    const double half = std::fabs(0.5 * size);
    return std::min(std::max(value, -half), half);
}

// A zone's frame on screen, for positions relative to its centre as a fraction
// of its size. A zone narrower than one pixel is measured in drawing units.
struct ZoneFrame {
    const CanvasView& view;
    const zon& z;
    int sxL = 0, syT = 0, sxR = 0, syB = 0;

    // The corners are converted once, here, and the zone and view are held by reference. A frame
    // is therefore good only while the zone stays put and should not outlive the call that made
    // it.
    ZoneFrame(const CanvasView& v, const zon& zone) : view(v), z(zone) {
        view.WorldToScreen(z.X, z.Y, sxL, syT);
        view.WorldToScreen(z.X + z.Width, z.Y - z.Height, sxR, syB);
    }
    double FractionX(int x, int y) const {
        const int w = sxR - sxL;
        if (w <= 0)
            return double(x - (z.X + z.Width / 2)) / z.Width;
        int sx = 0, sy = 0;
        view.WorldToScreen(x, y, sx, sy);
        // With sxL 100 and sxR 300, a point at screen x 250 gives (250 - 200) / 200 = 0.25, a
        // quarter of the width right of the centre.
        return double(sx - (sxL + w / 2)) / w;
    }
    double FractionY(int x, int y) const {
        const int h = syB - syT;
        if (h <= 0)
            return double(y - (z.Y - z.Height / 2)) / z.Height;
        int sx = 0, sy = 0;
        view.WorldToScreen(x, y, sx, sy);
        // Screen y grows downward, so the point is subtracted from the centre to make upward
        // positive, as in the drawing units branch. With syT 100 and syB 200, screen y 125 gives
        // 0.25.
        return double((syT + h / 2) - sy) / h;
    }
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Sum of the offsets of a zone and its enclosing zones, the outermost excepted.
Vec3 AccumulatedOffset(const Project& project, int index) {
    Vec3 sum;
    // The guard bounds the climb by the number of zones, so parent links that form a loop cannot
    // hang it. An index outside the list ends the climb with the sum so far, which is zero if the
    // first index was invalid.
    for (size_t guard = 0; guard <= project.ZoneList.size(); ++guard) {
        if (!ValidIndex(index, project.ZoneList.size()))
            break;
        const zon& z = project.ZoneList[size_t(index)];
        // The outermost zone is the origin, so its own offset is not added. For zone C inside B
        // inside outermost A, the sum is the offset of C plus that of B.
        if (z.ParentZone == -1)
            break;
        sum.x += z.OffsetX;
        sum.y += z.OffsetY;
        sum.z += z.OffsetZ;
        index = z.ParentZone;
    }
    return sum;
}

// Compares addresses, not contents: the zone must be the element in the project's list, and a copy
// of it gives -1.
int IndexOf(const Project& project, const zon& z) {
    for (size_t i = 0; i < project.ZoneList.size(); ++i)
        if (&project.ZoneList[i] == &z)
            return int(i);
    return -1;
}

// The point of segment (a, b) nearest p as a fraction 0..1 of its length.
double Projection(double px, double py, const xypoint& a, const xypoint& b) {
    const double ux = b.X - a.X, uy = b.Y - a.Y;
    const double len2 = ux * ux + uy * uy;
    // Two route points on the same spot have no direction to project on, and the division below
    // would fail.
    if (len2 == 0)
        return 0;
    // For a (0, 0), b (10, 0) and p (4, 3) this is 40 / 100 = 0.4. A point beyond either end is
    // clamped to that end.
    return std::clamp(((px - a.X) * ux + (py - a.Y) * uy) / len2, 0.0, 1.0);
}

// SegmentPos is the lasting record of where a unit sits; X and Y are worked out from it. Between
// (0, 0) and (100, 40), a SegmentPos of 0.25 gives (25, 10). A unit whose point indexes do not fit
// the list keeps its place.
void Rederive(kenhet& k, const std::vector<xypoint>& points) {
    if (!ValidIndex(k.Point1, points.size()) || !ValidIndex(k.Point2, points.size()))
        return;
    const xypoint& p1 = points[size_t(k.Point1)];
    const xypoint& p2 = points[size_t(k.Point2)];
    const int x = TruncateToInt(p1.X + double(p2.X - p1.X) * k.SegmentPos);
    const int y = TruncateToInt(p1.Y + double(p2.Y - p1.Y) * k.SegmentPos);
    // The same as moving it by the difference, without the difference's overflow.
    k.X = x;
    k.Y = y;
}

enum class Edge { Left, Right, Top, Bottom };

// The cable must have at least one route point; both callers check this first. Units on the
// segment that ends here are recomputed at once, so they stay on the line.
void SetEnd(senhet& s, bool first, int x, int y) {
    xypoint& p = first ? s.RoutePoints.front() : s.RoutePoints.back();
    p.X = x;
    p.Y = y;
    s.rederiveAt(first ? 0 : int(s.RoutePoints.size()) - 1);
}

// The ends of a cable attached to a port follow it, with the coupling units of
// the end segments. (A junction end holds port -1 and never matches.)
void DragCableEnds(senhet& s, bool zoneSide, int owner, int portNumber, const eport& port) {
    if (s.RoutePoints.empty())
        return;
    // The owner index counts zones or function units, depending on the side flag, so the flag has
    // to match too. The two ends are tested separately because both may be attached to the same
    // port.
    if (s.OnZone1 == zoneSide && s.Port1 == portNumber && s.Owner1 == owner)
        SetEnd(s, true, port.X, port.Y);
    if (s.OnZone2 == zoneSide && s.Port2 == portNumber && s.Owner2 == owner)
        SetEnd(s, false, port.X, port.Y);
}

} // namespace

RealPoint AbsoluteZoneCentre(const Project& project, int zone) {
    const Vec3 v = AccumulatedOffset(project, zone);
    return {v.x, v.y, v.z};
}

// ---- boxes ---------------------------------------------------------------

bool boxer::hitTest(int px, int py, int& port) const {
    // Outside the 8 unit margin `port` is left as the caller had it; inside, it becomes -1 or a
    // port number.
    if (!(X - 8 < px && px < X + Width + 8 && Y - Height - 8 < py && py < Y + 8))
        return false;
    port = -1;
    // The loop does not stop at a hit, so where ports overlap the last one in the list wins.
    for (size_t i = 0; i < Ports.size(); ++i)
        if (Ports[i].X - 8 < px && px < Ports[i].X + 8 && Ports[i].Y - 8 < py &&
            py < Ports[i].Y + 8)
            port = int(i) + 1;
    return true;
}

// Near a corner the two edge tests and the corner test can all be true. With X 0, Y 100 and Height
// 50, the point (3, 97) is on the left edge, the top edge and the top left corner, so a caller
// that wants the corner must ask for it first.
bool boxer::onLeftEdge(int px, int py) const {
    return X - 8 < px && px < X + 8 && Y - Height < py && py < Y;
}
bool boxer::onRightEdge(int px, int py) const {
    return X + Width - 8 < px && px < X + Width + 8 && Y - Height < py && py < Y;
}
bool boxer::onTopEdge(int px, int py) const {
    return X < px && px < X + Width && Y - 8 < py && py < Y + 8;
}
bool boxer::onBottomEdge(int px, int py) const {
    return X < px && px < X + Width && Y - Height - 8 < py && py < Y - Height + 8;
}

namespace {
bool NearCorner(int px, int py, int cx, int cy) {
    return cx - 8 < px && px < cx + 8 && cy - 8 < py && py < cy + 8;
}
} // namespace

bool boxer::onTopLeftCorner(int px, int py) const {
    return NearCorner(px, py, X, Y);
}
bool boxer::onTopRightCorner(int px, int py) const {
    return NearCorner(px, py, X + Width, Y);
}
bool boxer::onBottomLeftCorner(int px, int py) const {
    return NearCorner(px, py, X, Y - Height);
}
bool boxer::onBottomRightCorner(int px, int py) const {
    return NearCorner(px, py, X + Width, Y - Height);
}

// The first unit in list order wins, and `port` is what its hitTest reported. On a miss `unit` is
// -1 and `port` is unchanged.
bool zon::hitFenhet(int px, int py, int& unit, int& port) const {
    for (size_t i = 0; i < FunctionUnits.size(); ++i)
        if (FunctionUnits[i].hitTest(px, py, port)) {
            unit = int(i);
            return true;
        }
    unit = -1;
    return false;
}

bool eport::hitSymbol(const Project& project, int px, int py) const {
    if (!HasTestGenerator)
        return false;
    const CanvasView& v = project.View;
    int sx = 0, sy = 0, qx = 0, qy = 0;
    v.WorldToScreen(X, Y, sx, sy);
    v.WorldToScreen(px, py, qx, qy);
    // The symbol is a circle of radius 10 x Zoom on screen, its centre offset from the port by
    // about d both across and up or down. At Zoom 1, d is 15 + 7.07 = 22.07, so SideCode 1 puts
    // the centre 21.07 left of and above the port.
    const double d = 15 * v.Zoom + 10 * v.Zoom * 0.707;
    double cx = 0, cy = 0;
    switch (SideCode) {
    case 1:
        cx = sx - d + 1, cy = sy - d + 1;
        break;
    case 2:
        cx = sx + d - 1, cy = sy - d + 1;
        break;
    case 3:
        cx = sx + d - 1, cy = sy + d - 1;
        break;
    case 4:
        cx = sx - d + 1, cy = sy + d - 1;
        break;
    default:
        return false;
    }
    // The distance is compared squared, which saves a root, and in long long, since the square of
    // a large screen distance would not fit an int.
    const long long ex = (long long)qx - TruncateToInt(cx), ey = (long long)qy - TruncateToInt(cy);
    return double(ex * ex + ey * ey) <= 100 * v.Zoom * v.Zoom;
}

void boxer::updateRealPosition(const Project& project) {
    // The outermost zone defines the origin, so its offset is zero on all axes. In the other cases
    // OffsetZ is left alone, because a flat drawing says nothing about height.
    if (ParentZone == -1) {
        OffsetX = OffsetY = OffsetZ = 0;
        return;
    }
    if (!ValidIndex(ParentZone, project.ZoneList.size()))
        return;
    const zon& p = project.ZoneList[size_t(ParentZone)];
    // Distance between the two centres, scaled from drawing units to the parent's real size. A box
    // at X 120, Width 40 in a parent at X 0, Width 200, RealSizeX 10 has its centre 40 units right
    // of the parent's, giving 40 x 10 / 200 = 2. The parent's width and height must not be zero.
    const double x = double(X + Width / 2 - p.X - p.Width / 2) * p.RealSizeX / p.Width;
    const double y = double(Y - Height / 2 - p.Y + p.Height / 2) * p.RealSizeY / p.Height;
    OffsetX = TruncateToTenth(x);
    OffsetY = TruncateToTenth(y);
}

void zon::updatePortRealPositions(const Project& project, int portIndex) {
    const ZoneFrame frame(project.View, *this);
    auto update = [&](eport& p) {
        p.RealX = Limit(frame.FractionX(p.X, p.Y) * RealSizeX, RealSizeX);
        p.RealY = Limit(frame.FractionY(p.X, p.Y) * RealSizeY, RealSizeY);
    };
    // An index that names no port, such as -1, means every port of the zone. RealZ is not touched,
    // and the limit keeps a port within the zone's real size.
    if (ValidIndex(portIndex, Ports.size()))
        update(Ports[size_t(portIndex)]);
    else
        for (eport& p : Ports)
            update(p);
}

// The ports of a function unit have no real place of their own and take that of the unit. Call it
// after updateRealPosition, or they receive the old offsets.
void fenhet::copyRealPositionToPorts() {
    for (eport& p : Ports) {
        p.RealX = OffsetX;
        p.RealY = OffsetY;
        p.RealZ = OffsetZ;
    }
}

// Route points are stored relative to the centre of this zone. The zone must be an element of the
// project's list, since its own offset is found through its address there.
void zon::updateCableRealPositions(const Project& project, bool endsOnly, bool onlyUnset) {
    const int self = IndexOf(project, *this);
    const Vec3 own = AccumulatedOffset(project, self);
    const ZoneFrame frame(project.View, *this);
    auto placeEnd = [&](xypoint& point, bool onZone, bool atJunction, int owner, int port,
                        int junction) {
        if (onZone && !atJunction) {
            if (!ValidIndex(owner, project.ZoneList.size()))
                return;
            const zon& o = project.ZoneList[size_t(owner)];
            if (!ValidIndex(port - 1, o.Ports.size()))
                return;
            const eport& p = o.Ports[size_t(port - 1)];
            const Vec3 acc = AccumulatedOffset(project, owner);
            // Both offsets are measured from the outermost zone, so their difference takes the
            // owner's centre into this zone's frame. With own 5, owner 7 and the port at -1, the
            // end lies at 1. For a port of this zone itself the offsets cancel and the port's
            // position remains.
            point.RealX = acc.x - own.x + p.RealX;
            point.RealY = acc.y - own.y + p.RealY;
            point.RealZ = acc.z - own.z + p.RealZ;
        } else if (onZone) {
            if (!ValidIndex(junction, Junctions.size()))
                return;
            const knut& k = Junctions[size_t(junction)];
            point.RealX = k.RealX;
            point.RealY = k.RealY;
            point.RealZ = k.RealZ;
        } else {
            if (!ValidIndex(owner, FunctionUnits.size()))
                return;
            // A unit's offset is already relative to this zone, so nothing has to be added or
            // subtracted.
            const fenhet& f = FunctionUnits[size_t(owner)];
            point.RealX = f.OffsetX;
            point.RealY = f.OffsetY;
            point.RealZ = f.OffsetZ;
        }
    };
    for (senhet& s : Cables) {
        if (s.RoutePoints.empty())
            continue;
        placeEnd(s.RoutePoints.front(), s.OnZone1, s.AtJunction1, s.Owner1, s.Port1, s.Junction1);
        placeEnd(s.RoutePoints.back(), s.OnZone2, s.AtJunction2, s.Owner2, s.Port2, s.Junction2);
        if (endsOnly)
            continue;
        for (size_t i = 1; i + 1 < s.RoutePoints.size(); ++i) {
            xypoint& p = s.RoutePoints[i];
            // A point with all three coordinates at zero counts as unset, so one truly placed at
            // the zone's centre is computed again as well. RealZ is not written for inner points.
            if (onlyUnset && !(p.RealX == 0 && p.RealY == 0 && p.RealZ == 0))
                continue;
            p.RealX = frame.FractionX(p.X, p.Y) * RealSizeX;
            p.RealY = frame.FractionY(p.X, p.Y) * RealSizeY;
        }
    }
}

// ---- ports ---------------------------------------------------------------

void boxer::addEport(const Project& project, int nodeNumber, int x, int y) {
    Ports.emplace_back(project, nodeNumber, project.NextObjectNumber(2), x, y);
}

// `portNumber` counts from 1. The port moves first, because the cable ends copy its new
// coordinates. Cables of all zones are searched, since an end names its port by zone index,
// wherever the cable itself is stored.
void eport::moveOnZone(Project& project, int dx, int dy, int zoneIndex, int portNumber) {
    if (!ValidIndex(zoneIndex, project.ZoneList.size()))
        return;
    std::vector<eport>& ports = project.ZoneList[size_t(zoneIndex)].Ports;
    if (!ValidIndex(portNumber - 1, ports.size()))
        return;
    eport& port = ports[size_t(portNumber - 1)];
    port.X += dx;
    port.Y += dy;
    for (zon& z : project.ZoneList)
        for (senhet& s : z.Cables)
            DragCableEnds(s, true, zoneIndex, portNumber, port);
}

void eport::moveOnFenhet(Project& project, int dx, int dy, int zoneIndex, int unitIndex,
                         int portNumber) {
    if (!ValidIndex(zoneIndex, project.ZoneList.size()))
        return;
    zon& z = project.ZoneList[size_t(zoneIndex)];
    if (!ValidIndex(unitIndex, z.FunctionUnits.size()))
        return;
    std::vector<eport>& ports = z.FunctionUnits[size_t(unitIndex)].Ports;
    if (!ValidIndex(portNumber - 1, ports.size()))
        return;
    eport& port = ports[size_t(portNumber - 1)];
    port.X += dx;
    port.Y += dy;
    // Only this zone's cables are searched, because a unit index has meaning only within its own
    // zone.
    for (senhet& s : z.Cables)
        DragCableEnds(s, false, unitIndex, portNumber, port);
}

// Slides a port along the edge it sits on and hands back the step really taken. This port must be
// the one that the indexes and `portNumber` name, and unitIndex -1 stands for the zone itself. The
// indexes are used here before any check.
void eport::moveAlongEdge(Project& project, int& dx, int& dy, int zoneIndex, int unitIndex,
                          int portNumber) {
    zon& z = project.ZoneList[size_t(zoneIndex)];
    const boxer& box =
        unitIndex == -1 ? static_cast<const boxer&>(z) : z.FunctionUnits[size_t(unitIndex)];
    int newX = X, newY = Y;
    // A side edge frees only y, and a top or bottom edge only x; a corner port may go either way.
    // For a box with Y 50 and Height 50, a port on the left edge at y 20 asked to move by (7, 40)
    // stops at y 50, so the step becomes (0, 30).
    if (X == box.X || X == box.X + box.Width)
        newY = std::clamp(Y + dy, box.Y - box.Height, box.Y);
    if (Y == box.Y || Y == box.Y - box.Height)
        newX = std::clamp(X + dx, box.X, box.X + box.Width);
    dx = newX - X;
    dy = newY - Y;
    if (unitIndex == -1)
        moveOnZone(project, dx, dy, zoneIndex, portNumber);
    else
        moveOnFenhet(project, dx, dy, zoneIndex, unitIndex, portNumber);
}

void eport::resizeGenTable(int rows, int columns) {
    // The cells are copied out first and put back one by one, so what survives does not depend on
    // how resize treats old contents. Cells count from 1, and those beyond the smaller of the two
    // sizes are dropped.
    const i2Darray old = TestGeneratorConnections;
    TestGeneratorConnections.resize(rows, columns);
    for (int i = 1; i <= std::min(rows, old.sizeX()); ++i)
        for (int j = 1; j <= std::min(columns, old.sizeY()); ++j)
            TestGeneratorConnections(i, j) = old(i, j);
}

// ---- moving and resizing boxes -------------------------------------------

void zon::moveBy(Project& project, int& dx, int& dy, int zoneIndex, bool check) {
    const bool hasParent = ValidIndex(ParentZone, project.ZoneList.size());
    if (check && hasParent) {
        const zon& p = project.ZoneList[size_t(ParentZone)];
        // Containment goes first, so the crossing test works with the step that is left after it.
        Contain(BoxOf(*this), BoxOf(p), dx, dy);
        CrossAll(project, p, BoxOf(*this), dx, dy);
    }
    X += dx;
    Y += dy;
    if (!PositionLocked)
        updateRealPosition(project);
    // Only inner route points and coupling units shift here; the ends follow below as their ports
    // and junctions move. Units on the end segments are not shifted twice, because setting an end
    // recomputes them from the route points.
    for (senhet& s : Cables)
        s.moveBy(dx, dy);
    // This zone has already moved, so a child's offset, measured against it, comes out the same.
    // The index test keeps a zone that names itself as parent from moving itself without end.
    for (size_t i = 0; i < project.ZoneList.size(); ++i)
        if (project.ZoneList[i].ParentZone == zoneIndex && int(i) != zoneIndex) {
            // moveBy takes its step by reference, so each child gets a copy and cannot alter the
            // step for the others.
            int cdx = dx, cdy = dy;
            project.ZoneList[i].moveBy(project, cdx, cdy, int(i), false);
        }
    for (size_t f = 0; f < FunctionUnits.size(); ++f) {
        int fdx = dx, fdy = dy;
        FunctionUnits[f].moveBy(project, fdx, fdy, zoneIndex, int(f), false);
    }
    for (size_t j = 0; j < Junctions.size(); ++j)
        Junctions[j].moveBy(project, dx, dy, zoneIndex, int(j), false);
    for (size_t n = 1; n <= Ports.size(); ++n)
        eport::moveOnZone(project, dx, dy, zoneIndex, int(n));
    // Cables of the parent may end on this zone's ports, and those ends now have a new real
    // position. Inner points did not move with this zone, so only ends are updated.
    if (!PositionLocked && hasParent)
        project.ZoneList[size_t(ParentZone)].updateCableRealPositions(project, true, false);
}

// As for zones, the caller's step is cut down when `check` is set. This unit must be the one at
// `unitIndex`, since its ports are moved through the indexes.
void fenhet::moveBy(Project& project, int& dx, int& dy, int zoneIndex, int unitIndex, bool check) {
    zon& z = project.ZoneList[size_t(zoneIndex)];
    if (check) {
        Contain(BoxOf(*this), BoxOf(z), dx, dy);
        CrossAll(project, z, BoxOf(*this), dx, dy);
    }
    X += dx;
    Y += dy;
    if (!PositionLocked)
        updateRealPosition(project);
    for (size_t n = 1; n <= Ports.size(); ++n)
        eport::moveOnFenhet(project, dx, dy, zoneIndex, unitIndex, int(n));
    // The offsets were renewed above, and the ports and then the cable ends take them over. A
    // locked position keeps all of these real values while the drawing still moves.
    if (!PositionLocked) {
        copyRealPositionToPorts();
        z.updateCableRealPositions(project, true, false);
    }
}

namespace {

// One edge of a zone (unit -1) or function unit moves by `delta`; the other
// edges stay. See the rules in order below.
void ResizeEdge(Project& project, Edge edge, int& delta, int zoneIndex, int unitIndex) {
    zon& z = project.ZoneList[size_t(zoneIndex)];
    const bool isZone = unitIndex == -1;
    boxer& b = isZone ? static_cast<boxer&>(z) : z.FunctionUnits[size_t(unitIndex)];
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // A locked zone keeps its width but may still change height.
    if (isZone && z.Locked && horizontal) {
        delta = 0;
        return;
    }
    // A positive delta moves an edge right or up, so it shrinks the box at the left and bottom and
    // enlarges it at the right and top.
    const int newSize = edge == Edge::Left    ? b.Width - delta
                        : edge == Edge::Right ? b.Width + delta
                        : edge == Edge::Top   ? b.Height + delta
                                              : b.Height - delta;
    // The step is refused whole rather than cut to fit: at Width 60, moving the left edge by 15
    // would leave 45 and does nothing, while 10 leaves 50 and is allowed.
    if (newSize < 50)
        delta = 0;
    const bool growing = edge == Edge::Left    ? delta < 0
                         : edge == Edge::Right ? delta > 0
                         : edge == Edge::Top   ? delta > 0
                                               : delta < 0;
    const zon* enclosing = nullptr;
    if (!isZone)
        enclosing = &z;
    else if (ValidIndex(z.ParentZone, project.ZoneList.size()))
        enclosing = &project.ZoneList[size_t(z.ParentZone)];
    const Box box = BoxOf(b);
    if (enclosing && delta != 0) {
        const Box e = BoxOf(*enclosing);
        if ((edge == Edge::Left && box.L + delta <= e.L) ||
            (edge == Edge::Right && box.R + delta >= e.R) ||
            (edge == Edge::Top && box.T + delta >= e.T) ||
            (edge == Edge::Bottom && box.B + delta <= e.B))
            delta = 0;
        // Only a growing box can run into its neighbours. Passing the whole box as mover is
        // correct, since the crossing rule looks just at the leading edge and the span across it,
        // and those are the same for a grown box.
        if (growing && delta != 0) {
            int dx = horizontal ? delta : 0, dy = horizontal ? 0 : delta;
            CrossAll(project, *enclosing, box, dx, dy);
            delta = horizontal ? dx : dy;
        }
    }
    if (isZone && !growing && delta != 0) {
        // The new edge must stay outside everything the zone holds.
        const int at = (edge == Edge::Left    ? box.L
                        : edge == Edge::Right ? box.R
                        : edge == Edge::Top   ? box.T
                                              : box.B) +
                       delta;
        // Touching counts as blocked, as in the crossing rule: a left edge brought to 20 is
        // refused by an obstacle whose L is 20. Function units skip this step and have only their
        // ports to look after.
        auto blocks = [&](const Box& o) {
            return (edge == Edge::Left && at >= o.L) || (edge == Edge::Right && at <= o.R) ||
                   (edge == Edge::Top && at <= o.T) || (edge == Edge::Bottom && at >= o.B);
        };
        bool blocked = false;
        ForEachObstacle(project, z, [&](const Box& o) { blocked = blocked || blocks(o); });
        if (blocked)
            delta = 0;
    }
    auto drag = [&](int n, int dx, int dy) {
        if (isZone)
            eport::moveOnZone(project, dx, dy, zoneIndex, n);
        else
            eport::moveOnFenhet(project, dx, dy, zoneIndex, unitIndex, n);
    };
    // Ports on the moving edge go along by the full step. They are compared with `box`, the
    // outline from before the resize.
    if (delta != 0)
        for (size_t i = 0; i < b.Ports.size(); ++i) {
            const eport& p = b.Ports[i];
            if ((edge == Edge::Left && p.X <= box.L) || (edge == Edge::Right && p.X >= box.R))
                drag(int(i) + 1, delta, 0);
            else if ((edge == Edge::Top && p.Y >= box.T) || (edge == Edge::Bottom && p.Y <= box.B))
                drag(int(i) + 1, 0, delta);
        }
    switch (edge) {
    case Edge::Left:
        // The opposite edge must stay put: X 10, Width 100 and delta -5 become X 5, Width 105,
        // with the right edge still at 110.
        b.X += delta, b.Width -= delta;
        break;
    case Edge::Right:
        b.Width += delta;
        break;
    case Edge::Top:
        b.Y += delta, b.Height += delta;
        break;
    case Edge::Bottom:
        // Y is the top edge and stays, so moving the bottom changes just the height; a negative
        // delta makes it larger.
        b.Height -= delta;
        break;
    }
    // Ports of the neighbouring edges left beyond a shrunk edge land on it.
    const Box now = BoxOf(b);
    // If the left edge comes to 20, a port on the top edge at x 12 is dragged by 8. Ports already
    // moved with the edge lie exactly on it and are not moved again.
    for (size_t i = 0; i < b.Ports.size(); ++i) {
        const eport& p = b.Ports[i];
        if (edge == Edge::Left && p.X < now.L)
            drag(int(i) + 1, now.L - p.X, 0);
        else if (edge == Edge::Right && p.X > now.R)
            drag(int(i) + 1, now.R - p.X, 0);
        else if (edge == Edge::Top && p.Y > now.T)
            drag(int(i) + 1, 0, now.T - p.Y);
        else if (edge == Edge::Bottom && p.Y < now.B)
            drag(int(i) + 1, 0, now.B - p.Y);
    }
}

} // namespace

// The step is passed by reference, so the caller reads back 0 when the resize was refused. Unit -1
// selects the zone itself.
void zon::resizeLeft(Project& project, int& dx, int zoneIndex) {
    ResizeEdge(project, Edge::Left, dx, zoneIndex, -1);
}
void zon::resizeRight(Project& project, int& dx, int zoneIndex) {
    ResizeEdge(project, Edge::Right, dx, zoneIndex, -1);
}
void zon::resizeTop(Project& project, int& dy, int zoneIndex) {
    ResizeEdge(project, Edge::Top, dy, zoneIndex, -1);
}
void zon::resizeBottom(Project& project, int& dy, int zoneIndex) {
    ResizeEdge(project, Edge::Bottom, dy, zoneIndex, -1);
}
void fenhet::resizeLeft(Project& project, int& dx, int zoneIndex, int unitIndex) {
    ResizeEdge(project, Edge::Left, dx, zoneIndex, unitIndex);
}
void fenhet::resizeRight(Project& project, int& dx, int zoneIndex, int unitIndex) {
    ResizeEdge(project, Edge::Right, dx, zoneIndex, unitIndex);
}
void fenhet::resizeTop(Project& project, int& dy, int zoneIndex, int unitIndex) {
    ResizeEdge(project, Edge::Top, dy, zoneIndex, unitIndex);
}
void fenhet::resizeBottom(Project& project, int& dy, int zoneIndex, int unitIndex) {
    ResizeEdge(project, Edge::Bottom, dy, zoneIndex, unitIndex);
}

// ---- factories -----------------------------------------------------------

void zon::addFenhet(const Project& project, int x, int width, int y, int height, int zoneIndex) {
    FunctionUnits.emplace_back(project, project.NextObjectNumber(1), x, width, y, height,
                               zoneIndex);
}

// Starts a cable with its first point and first end. addRoutePoint then adds inner points in
// drawing order and finishSenhet adds the last, which is why front and back can stand for the two
// ends everywhere else.
void zon::addSenhet(const Project& project, int x, int y, int owner1, int port1, bool onZone1,
                    bool atJunction1, int junction1) {
    senhet s(project, project.NextObjectNumber(3), owner1, port1, onZone1);
    s.RoutePoints.emplace_back(x, y);
    s.AtJunction1 = atJunction1;
    s.Junction1 = junction1;
    Cables.push_back(std::move(s));
}

void zon::addRoutePoint(int cable, int x, int y) {
    Cables[size_t(cable)].RoutePoints.emplace_back(x, y);
}

// `cable` is used unchecked and must be the index of a started cable. The point added here becomes
// the second end.
void zon::finishSenhet(int cable, int x, int y, int owner2, int port2, bool onZone2,
                       bool atJunction2, int junction2) {
    senhet& s = Cables[size_t(cable)];
    s.RoutePoints.emplace_back(x, y);
    s.Owner2 = owner2;
    s.Port2 = port2;
    s.OnZone2 = onZone2;
    s.AtJunction2 = atJunction2;
    s.Junction2 = junction2;
}

void zon::addKnut(const Project& project, int nodeNumber, int x, int y) {
    Junctions.emplace_back(project, nodeNumber, project.NextObjectNumber(4), x, y);
}

// Counts this zone and all zones below it: two children, one of them with a child of its own, give
// 4. A zone listed as its own child is skipped, as it would recurse without end.
int zon::countTree(const Project& project) const {
    int n = 1;
    for (int c : ChildZones)
        if (ValidIndex(c, project.ZoneList.size()) && &project.ZoneList[size_t(c)] != this)
            n += project.ZoneList[size_t(c)].countTree(project);
    return n;
}

// ---- cables, junctions, coupling units ------------------------------------

void senhet::addKenhet(const Project& project, int px, int py, int i1, int i2) {
    const xypoint& P = RoutePoints[size_t(i1)];
    const xypoint& Q = RoutePoints[size_t(i2)];
    const xypoint& l = P.X <= Q.X ? P : Q;
    const xypoint& r = P.X <= Q.X ? Q : P;
    int x = 0, y = 0;
    double t = 0;
    if (l.X == r.X) {
        x = l.X;
        y = py;
        t = double(py - P.Y) / double(Q.Y - P.Y);
    } else if (l.Y == r.Y) {
        x = px;
        y = l.Y;
        t = double(px - P.X) / double(Q.X - P.X);
    } else {
        const double k = double(r.Y - l.Y) / double(r.X - l.X);
        const double m = double(double(l.Y) * r.X - double(l.X) * r.Y) / double(r.X - l.X);
        // On a flatter line x is taken from the click and y computed; on a steep one it is the
        // other way round, because a small change of x would make y jump. From (0, 0) to (100,
        // 50), a click at x 40 gives y 20 and t 0.4.
        if (std::fabs(k) < 2) {
            x = px;
            y = TruncateToInt(px * k + m);
        } else {
            x = TruncateToInt((py - m) / k);
            y = py;
        }
        t = double(x - P.X) / double(Q.X - P.X);
    }
    CouplingUnits.emplace_back(project, project.NextObjectNumber(5), x, y, i1, i2, t);
}

// Returns the index of the inner route point hit, 0 for a segment with its two points in `first`
// and `second`, or -1 for nothing. Index 0 is an end and is not tested as a point, so 0 is free to
// mean a segment.
int senhet::hitRoutePoint(int px, int py, int& first, int& second) const {
    const int count = int(RoutePoints.size());
    // Points are tried before segments, so that near a bend the point is picked rather than a line
    // running into it.
    for (int i = 1; i <= count - 2; ++i) {
        const xypoint& p = RoutePoints[size_t(i)];
        if (p.X - 8 < px && px < p.X + 8 && p.Y - 8 < py && py < p.Y + 8) {
            first = second = i;
            return i;
        }
    }
    for (int i = 0; i <= count - 2; ++i) {
        const xypoint& a = RoutePoints[size_t(i)];
        const xypoint& b = RoutePoints[size_t(i + 1)];
        const xypoint& l = a.X <= b.X ? a : b;
        const xypoint& r = a.X <= b.X ? b : a;
        const int ymin = std::min(a.Y, b.Y), ymax = std::max(a.Y, b.Y);
        bool hit = false;
        // Nearly upright and nearly level segments get a plain band 5 wide on each side, since the
        // strict bounding box test further down would leave them little or no room. The last 5
        // units at each end do not count.
        if (std::abs(r.X - l.X) <= 5 && l.X - 5 < px && px < l.X + 5 && ymin + 5 < py &&
            py < ymax - 5)
            hit = true;
        else if (std::abs(r.Y - l.Y) <= 5 && l.X + 5 < px && px < r.X - 5 && l.Y - 5 < py &&
                 py < l.Y + 5)
            hit = true;
        else if (l.X < px && px < r.X && ymin < py && py < ymax && l.X != r.X) {
            const double k = double(r.Y - l.Y) / double(r.X - l.X);
            const double m = (double(l.Y) * r.X - double(l.X) * r.Y) / double(r.X - l.X);
            // Distance from the click to the line y = kx + m. For a segment from (0, 0) to (100,
            // 100) and a click at (50, 53) it is 3 / 1.41, about 2.1, which is a hit.
            const double line = std::fabs(px * k - py + m) / std::sqrt(k * k + 1);
            const double da = std::hypot(px - a.X, py - a.Y);
            const double db = std::hypot(px - b.X, py - b.Y);
            hit = line < 5 && da > 5 && db > 5;
        }
        if (hit) {
            first = i;
            second = i + 1;
            return 0;
        }
    }
    first = second = 0;
    return -1;
}

// The first cable in list order wins. `result` carries the return value of hitRoutePoint, so 0 is
// a segment hit and not a failure; the segment's point indexes are not passed on.
bool zon::hitSenhet(int px, int py, int& cable, int& result) const {
    for (size_t i = 0; i < Cables.size(); ++i) {
        int a = 0, b = 0;
        const int r = Cables[i].hitRoutePoint(px, py, a, b);
        if (r != -1) {
            cable = int(i);
            result = r;
            return true;
        }
    }
    cable = result = -1;
    return false;
}

bool knut::hitTest(int px, int py) const {
    return X - 8 < px && px < X + 8 && Y - 8 < py && py < Y + 8;
}

bool zon::hitKnut(int px, int py, int& junction) const {
    for (size_t i = 0; i < Junctions.size(); ++i)
        if (Junctions[i].hitTest(px, py)) {
            junction = int(i);
            return true;
        }
    junction = -1;
    return false;
}

bool kenhet::hitTest(int px, int py) const {
    return X - 5 < px && px < X + 5 && Y - 5 < py && py < Y + 5;
}

void kenhet::moveBy(int dx, int dy) {
    X += dx;
    Y += dy;
}

// A route point belongs to the segments on both sides of it, so units that start or end there are
// all recomputed.
void senhet::rederiveAt(int index) {
    for (kenhet& k : CouplingUnits)
        if (k.Point1 == index || k.Point2 == index)
            Rederive(k, RoutePoints);
}

void senhet::moveRoutePoint(Project& project, int dx, int dy, int zoneIndex, int pointIndex) {
    // The two ends are refused, because they follow their port or junction.
    if (pointIndex < 1 || pointIndex > int(RoutePoints.size()) - 2)
        return;
    const zon& z = project.ZoneList[size_t(zoneIndex)];
    xypoint& p = RoutePoints[size_t(pointIndex)];
    const Box m = Around(p.X, p.Y, 5);
    // The same rule as Contain: the point's box of 5 on each side must stay strictly inside the
    // zone. The step is passed by value, so the caller does not learn of a refusal.
    if ((dx < 0 && z.X >= m.L + dx) || (dx > 0 && m.R + dx >= z.X + z.Width))
        dx = 0;
    if ((dy > 0 && m.T + dy >= z.Y) || (dy < 0 && z.Y - z.Height >= m.B + dy))
        dy = 0;
    CrossAll(project, z, m, dx, dy);
    p.X += dx;
    p.Y += dy;
    rederiveAt(pointIndex);
}

// Leaves the two ends to the ports and junctions that hold them.
void senhet::moveBy(int dx, int dy) {
    for (size_t i = 1; i + 1 < RoutePoints.size(); ++i) {
        RoutePoints[i].X += dx;
        RoutePoints[i].Y += dy;
    }
    for (kenhet& k : CouplingUnits)
        k.moveBy(dx, dy);
}

// `index` is the place the new point will take, from 1 to count - 1, so it splits the segment
// between index - 1 and index.
void senhet::insertRoutePoint(int index) {
    const int count = int(RoutePoints.size());
    if (index < 1 || index > count - 1)
        return;
    // Copies are needed, as the insert shifts or reallocates the elements that references would
    // point to.
    const xypoint a = RoutePoints[size_t(index - 1)];
    const xypoint b = RoutePoints[size_t(index)];
    const xypoint mid(a.X + (b.X - a.X) / 2, a.Y + (b.Y - a.Y) / 2);
    RoutePoints.insert(RoutePoints.begin() + index, mid);
    // Units keep their place: later segments shift, the split segment's units
    // go to the half that holds them.
    for (kenhet& k : CouplingUnits) {
        if (k.Point1 >= index) {
            ++k.Point1;
            ++k.Point2;
        } else if (k.Point1 == index - 1 && k.Point2 == index) {
            const double px = a.X + (b.X - a.X) * k.SegmentPos;
            const double py = a.Y + (b.Y - a.Y) * k.SegmentPos;
            // Rounding may put the midpoint slightly off the middle, so the dividing fraction is
            // measured rather than taken as one half.
            const double split = Projection(mid.X, mid.Y, a, b);
            if (k.SegmentPos <= split) {
                k.SegmentPos = Projection(px, py, a, mid);
            } else {
                // With a (0, 0), b (100, 0) and the new point at (50, 0), a unit at 0.75 lies at x
                // 75, which is 0.5 of the second half.
                k.SegmentPos = Projection(px, py, mid, b);
                k.Point1 = index;
                k.Point2 = index + 1;
            }
            Rederive(k, RoutePoints);
        }
    }
}

void senhet::deleteRoutePoint(int index) {
    const int count = int(RoutePoints.size());
    // Needs at least two inner points, so one inner point remains after the deletion. The ends
    // cannot be deleted.
    if (count < 4 || index < 1 || index > count - 2)
        return;
    const xypoint a = RoutePoints[size_t(index - 1)];
    const xypoint gone = RoutePoints[size_t(index)];
    const xypoint b = RoutePoints[size_t(index + 1)];
    RoutePoints.erase(RoutePoints.begin() + index);
    // Units of the two merged segments move onto the new one; later ones shift back.
    for (kenhet& k : CouplingUnits) {
        if (k.Point1 > index) {
            --k.Point1;
            --k.Point2;
        } else if (k.Point1 == index - 1 || k.Point1 == index) {
            // The unit's place is worked out on its old segment before being projected on the
            // merged one. With points at x 0, 50 and 100 on a level line, a unit halfway along the
            // second segment lies at 75 and gets 0.75. Where the route had a bend, it lands at the
            // nearest place on the new line.
            const xypoint& p1 = k.Point1 == index ? gone : a;
            const xypoint& p2 = k.Point1 == index ? b : gone;
            const double px = p1.X + (p2.X - p1.X) * k.SegmentPos;
            const double py = p1.Y + (p2.Y - p1.Y) * k.SegmentPos;
            k.SegmentPos = Projection(px, py, a, b);
            k.Point1 = index - 1;
            k.Point2 = index;
            Rederive(k, RoutePoints);
        }
    }
}

void knut::moveBy(Project& project, int dx, int dy, int zoneIndex, int junctionIndex, bool check) {
    zon& z = project.ZoneList[size_t(zoneIndex)];
    if (check) {
        // As a mover the junction reaches 5 to the left and up and 7 to the right and down, while
        // as an obstacle to others it takes 7 on every side.
        const Box m{X - 5, X + 7, Y - 7, Y + 5};
        Contain(m, BoxOf(z), dx, dy);
        CrossAll(project, z, m, dx, dy);
    }
    X += dx;
    Y += dy;
    // Junction indexes belong to this zone, so only its cables can be attached. Both ends are
    // tested, since a cable may start and finish at the same junction.
    for (senhet& s : z.Cables) {
        if (s.RoutePoints.empty())
            continue;
        if (s.Junction1 == junctionIndex)
            SetEnd(s, true, X, Y);
        if (s.Junction2 == junctionIndex)
            SetEnd(s, false, X, Y);
    }
}

void knut::resizeConnections(int first, int second) {
    // The third dimension is fixed at 1. Old entries are saved first and copied back, and a table
    // that had no third dimension yet has nothing to give.
    const i3Darray old = Connections;
    Connections.resize(first, second, 1);
    for (int i = 1; i <= std::min(first, old.sizeX()); ++i)
        for (int j = 1; j <= std::min(second, old.sizeY()); ++j)
            if (old.sizeZ() >= 1)
                Connections(i, j, 1) = old(i, j, 1);
}

void senhet::setConductorCount(int n) {
    // Keeps the first min(n, old size) values, counted from 1: going from 5 to 3 drops the last
    // two. All seven arrays must go through this together, or their lengths would no longer agree.
    auto keep = [n](auto& array) {
        const auto old = array;
        const int m = std::min(n, old.size());
        array.resize(n);
        for (int j = 1; j <= m; ++j)
            array(j) = old(j);
    };
    // The caller keeps WireCount in step; the loads follow one per shield.
    keep(LoadR1);
    keep(LoadL1);
    keep(LoadC1);
    keep(LoadR2);
    keep(LoadL2);
    keep(LoadC2);
    keep(ConductorCodes);
}
