/*
 * Decides whether a new zone, function unit, junction, port or coupling unit may go where the user
 * pressed or dragged, and adds it to the project if so. Rectangles are first brought to minimum
 * size and clamped, then tested against their neighbours; clicks first look up the deepest zone
 * under the point. Refusals return before the project is changed, so node and object numbers are
 * used up only by objects that are really added. The last function moves an existing coupling unit
 * along its cable.
 */
#include "model/Placement.h"

#include <algorithm>
#include <cmath>

namespace {

// Y is a box's top edge and the height goes downward from it. The comparisons include equality, so
// touching counts: a box with X = 100 and Width = 50 meets a rectangle whose Left is 150.
bool Intersects(const DrawRect& a, const boxer& b) {
    const int bl = b.X, br = b.X + b.Width, bt = b.Y, bb = b.Y - b.Height;
    return a.Left <= br && bl <= a.Right && a.Bottom <= bt && bb <= a.Top;
}

// Minimum size, then the clamp into the enclosing box; false when what is
// left is too small.
bool FitInto(DrawRect& r, const zon* e) {
    // Growth keeps the top left corner and goes right and down: a drag of 30 by 20 from (100, 300)
    // becomes 100..150 by 250..300.
    if (r.Right - r.Left < 50)
        r.Right = r.Left + 50;
    if (r.Top - r.Bottom < 50)
        r.Bottom = r.Top - 50;
    if (e) {
        r.Left = std::max(r.Left, e->X);
        r.Right = std::min(r.Right, e->X + e->Width);
        r.Top = std::min(r.Top, e->Y);
        r.Bottom = std::max(r.Bottom, e->Y - e->Height);
    }
    // Clamping can undo the growth. A drag over 180..190 grows to 230, but a zone ending at 200
    // leaves 20, so it is refused. A rectangle wholly outside comes out with a negative size and
    // fails here too.
    return r.Right - r.Left >= 50 && r.Top - r.Bottom >= 50;
}

} // namespace

int DeepestZoneAt(const Project& project, int x, int y) {
    const auto& zones = project.ZoneList;
    int found = -1, bestDepth = -1, port = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        if (!zones[i].hitTest(x, y, port))
            continue;
        int depth = 0;
        // Counts the steps up to the outermost zone. The bound on `depth` ends the walk if parent
        // links form a ring; an index outside the list ends it as well.
        for (int p = zones[i].ParentZone;
             p >= 0 && size_t(p) < zones.size() && depth <= int(zones.size());
             p = zones[size_t(p)].ParentZone)
            ++depth;
        // Equality lets the later of two equally deep zones win; bestDepth starts at -1, so the
        // first hit is always taken.
        if (depth >= bestDepth)
            found = int(i), bestDepth = depth;
    }
    return found;
}

// True means the place is free. The parameters come as left, bottom, right, top, while DrawRect
// lists Top before Bottom.
bool ZoneOverlaps(const Project& project, int parent, int left, int bottom, int right, int top) {
    if (parent < 0 || size_t(parent) >= project.ZoneList.size())
        return true;
    // A full rectangle test: corners alone miss a plus-sign crossing.
    const DrawRect r{left, top, right, bottom};
    const zon& p = project.ZoneList[size_t(parent)];
    // Child indexes outside the zone list are skipped and block nothing.
    for (int c : p.ChildZones)
        if (c >= 0 && size_t(c) < project.ZoneList.size() &&
            Intersects(r, project.ZoneList[size_t(c)]))
            return false;
    for (const fenhet& f : p.FunctionUnits)
        if (Intersects(r, f))
            return false;
    return true;
}

bool DragRectangle(const CanvasView& view, int x1, int y1, int x2, int y2, DrawRect& r) {
    if (x1 == x2 || y1 == y2)
        return false;
    // Screen y grows downward and drawing y upward, so the smaller pixel y gives Top. With no
    // width or height `r` is left as it was.
    view.ScreenToWorld(std::min(x1, x2), std::min(y1, y2), r.Left, r.Top);
    view.ScreenToWorld(std::max(x1, x2), std::max(y1, y2), r.Right, r.Bottom);
    return true;
}

Placement PlaceZone(Project& project, int enclosing, DrawRect r) {
    auto& zones = project.ZoneList;
    const bool inZone = enclosing >= 0 && size_t(enclosing) < zones.size();
    // Only the very first zone may lie outside all others; after that the user gets message 160.
    if (!inZone && !zones.empty())
        return {-1, 160};
    const zon* e = inZone ? &zones[size_t(enclosing)] : nullptr;
    if (!FitInto(r, e) || (e && e->Locked) ||
        !ZoneOverlaps(project, inZone ? enclosing : -1, r.Left, r.Bottom, r.Right, r.Top))
        return {};
    // Taken before the push, so it is the new zone's index. The push may move the list's storage,
    // after which `e` must not be used; the enclosing zone is reached by index instead.
    const int index = int(zones.size());
    zon z(project, project.NextObjectNumber(0), r.Left, r.Right - r.Left, r.Top, r.Top - r.Bottom,
          inZone ? enclosing : -1);
    zones.push_back(std::move(z));
    // The link is kept on both sides: the child got its parent in the constructor, and
    // ZoneOverlaps finds it later through this list.
    if (inZone)
        zones[size_t(enclosing)].ChildZones.push_back(index);
    zones.back().updateRealPosition(project);
    return {index, 0};
}

Placement PlaceFunctionUnit(Project& project, int zone, DrawRect r) {
    if (zone < 0 || size_t(zone) >= project.ZoneList.size())
        return {};
    const zon& z = project.ZoneList[size_t(zone)];
    if (z.Locked || !FitInto(r, &z) ||
        !ZoneOverlaps(project, zone, r.Left, r.Bottom, r.Right, r.Top))
        return {};
    zon& target = project.ZoneList[size_t(zone)];
    target.addFenhet(project, r.Left, r.Right - r.Left, r.Top, r.Top - r.Bottom, zone);
    const int index = int(target.FunctionUnits.size()) - 1;
    target.FunctionUnits.back().updateRealPosition(project);
    return {index, 0};
}

namespace {

bool OnAnyEdge(const boxer& b, int x, int y) {
    return b.onLeftEdge(x, y) || b.onRightEdge(x, y) || b.onTopEdge(x, y) || b.onBottomEdge(x, y);
}

// Moves (x, y) onto the edges it lies near; false when it is near none.
bool SnapOntoEdges(const boxer& b, int& x, int& y) {
    // The tests use the untouched point, so snapping x cannot change the outcome for y. Near a
    // corner both coordinates snap.
    const int px = x, py = y;
    bool hit = false;
    if (b.onLeftEdge(px, py))
        x = b.X, hit = true;
    if (b.onRightEdge(px, py))
        x = b.X + b.Width, hit = true;
    if (b.onTopEdge(px, py))
        y = b.Y, hit = true;
    if (b.onBottomEdge(px, py))
        y = b.Y - b.Height, hit = true;
    return hit;
}

} // namespace

SmallPlacement PlaceJunction(Project& project, int x, int y) {
    const int zi = DeepestZoneAt(project, x, y);
    if (zi < 0)
        return {};
    zon& z = project.ZoneList[size_t(zi)];
    int unit = -1, port = -1;
    // The edges are kept for ports and the inside of units is closed to junctions.
    if (OnAnyEdge(z, x, y) || z.hitFenhet(x, y, unit, port) || z.Locked)
        return {};
    z.addKnut(project, project.NodeCounter, x, y);
    project.NodeCounter += 1;
    return {zi, -1, int(z.Junctions.size()) - 1, 0, true};
}

SmallPlacement PlacePort(Project& project, int x, int y) {
    const int zi = DeepestZoneAt(project, x, y);
    if (zi < 0)
        return {};
    zon& z = project.ZoneList[size_t(zi)];
    int unit = -1, port = -1;
    // A unit under the point takes the click: if it is not near one of the unit's edges the port
    // is refused, without trying the zone's edges.
    if (z.hitFenhet(x, y, unit, port)) {
        fenhet& f = z.FunctionUnits[size_t(unit)];
        int px = x, py = y;
        if (!SnapOntoEdges(f, px, py))
            return {};
        f.addEport(project, project.NodeCounter, px, py);
        project.NodeCounter += 1;
        return {zi, unit, int(f.Ports.size()) - 1, 0, true};
    }
    int px = x, py = y;
    if (!SnapOntoEdges(z, px, py) || z.Locked)
        return {};
    z.addEport(project, project.NodeCounter, px, py);
    // A zone port advances the node counter by two, a unit port by one, so the next object must
    // not assume consecutive numbers.
    project.NodeCounter += 2;
    return {zi, -1, int(z.Ports.size()) - 1, 0, true};
}

SmallPlacement PlaceCouplingUnit(Project& project, int x, int y) {
    const int zi = DeepestZoneAt(project, x, y);
    if (zi < 0)
        return {};
    zon& z = project.ZoneList[size_t(zi)];
    if (zi > 0 && OnAnyEdge(z, x, y))
        return {zi, -1, -1, 192, true};
    if (z.Locked)
        return {};
    for (size_t c = 0; c < z.Cables.size(); ++c) {
        senhet& s = z.Cables[c];
        int first = 0, second = 0;
        // Zero means a hit on the segment between points `first` and `second`. The first cable hit
        // decides; if it is refused, later cables under the point are not tried.
        if (s.hitRoutePoint(x, y, first, second) != 0)
            continue;
        // A cable carries at most one coupling unit placed this way.
        if (!s.CouplingUnits.empty())
            return {zi, -1, -1, 650};
        if (!(s.Length > 0))
            return {zi, -1, -1, 667};
        s.addKenhet(project, x, y, first, second);
        // Here the Unit field carries the cable's index and Index the coupling unit's place in
        // that cable.
        return {zi, int(c), int(s.CouplingUnits.size()) - 1, 0, true};
    }
    return {};
}

// Turns the moved point into a fraction t of the segment, 0 at Point1 and 1 at Point2, and puts
// the unit back on the line there.
bool SlideCouplingUnit(senhet& cable, int unit, int dx, int dy) {
    if (unit < 0 || size_t(unit) >= cable.CouplingUnits.size())
        return false;
    kenhet& k = cable.CouplingUnits[size_t(unit)];
    const int n = int(cable.RoutePoints.size());
    if (k.Point1 < 0 || k.Point2 < 0 || k.Point1 >= n || k.Point2 >= n)
        return false;
    const xypoint &p1 = cable.RoutePoints[size_t(k.Point1)],
                  &p2 = cable.RoutePoints[size_t(k.Point2)];
    const double t0 = k.SegmentPos;
    const double tx = p2.X != p1.X ? double(dx + k.X - p1.X) / (p2.X - p1.X) : 0;
    const double ty = p2.Y != p1.Y ? double(dy + k.Y - p1.Y) / (p2.Y - p1.Y) : 0;
    double t = t0;
    if (tx > 0 && tx < 1)
        t = tx;
    // On a slanted segment the fraction closer to the old one wins. From (0, 0) to (100, 50) with
    // the unit at (50, 25), a delta of (20, 5) gives tx = 0.7 and ty = 0.6; 0.6 is taken and the
    // unit moves to (60, 30).
    if (ty > 0 && ty < 1 && std::abs(ty - t0) < std::abs(t - t0))
        t = ty;
    // On a vertical or horizontal segment only one axis tells anything. Its fraction is taken even
    // outside 0..1, and the clamp below brings 1.4 back to 0.99.
    if (p2.X == p1.X)
        t = ty;
    if (p2.Y == p1.Y)
        t = tx;
    t = std::clamp(t, 0.01, 0.99);
    const double nx = p1.X + t * (p2.X - p1.X), ny = p1.Y + t * (p2.Y - p1.Y);
    const int mx = TruncateToInt(nx - k.X), my = TruncateToInt(ny - k.Y);
    k.moveBy(mx, my);
    // The exact fraction is stored while the drawn place is whole units, so SegmentPos can change
    // even when the result is false.
    k.SegmentPos = t;
    return mx != 0 || my != 0;
}
