/*
 * Turns clicks on the schematic into a new cable. AddRoutePoint collects points in the route,
 * using HitTestCablePoint to see what lies under each; the first click on a port or junction opens
 * the route and a later one closes it. ValidateNewCable then picks the zone that will own the
 * cable from the kinds and zones of both ends, and CreateCableInZone builds it there. In route
 * points -1 means "none" and ports count from 0, while the cable itself stores them from 1.
 */
#include "model/Routing.h"

#include "model/Deletion.h"
#include "model/Placement.h"

namespace {

enum Kind { None, UnitPort, ZonePort, Junction };

// A junction outranks a port when a point carries both. A plain bend in the route has neither and
// gives None.
Kind KindOf(const SePoint& p) {
    if (p.Junction != -1)
        return Junction;
    if (p.Port != -1)
        return p.FunctionUnit != -1 ? UnitPort : ZonePort;
    return None;
}

int ParentOf(const Project& project, int zone) {
    return zone >= 0 && size_t(zone) < project.ZoneList.size()
               ? project.ZoneList[size_t(zone)].ParentZone
               : -1;
}

// A zone port on zone `portZone` may meet an object of zone `other`.
bool PortMeets(const Project& project, int portZone, int other) {
    // The port is reached either from inside its own zone or from the zone around it.
    return other == portZone || other == ParentOf(project, portZone);
}

bool SameObject(const SePoint& a, const SePoint& b) {
    return a.Zone == b.Zone && a.FunctionUnit == b.FunctionUnit && a.Port == b.Port &&
           a.Junction == b.Junction;
}

// Squared, so no root is needed; the long long products keep long distances from overflowing int.
long long Distance2(const SePoint& p, int x, int y) {
    const long long dx = x - p.X, dy = y - p.Y;
    return dx * dx + dy * dy;
}

} // namespace

// Even when it returns false, zone holds the deepest zone at the point (or -1), which
// AddRoutePoint needs for bends.
bool HitTestCablePoint(const Project& project, int x, int y, int& zone, int& unit, int& port,
                       int& junction) {
    zone = unit = port = junction = -1;
    zone = DeepestZoneAt(project, x, y);
    if (zone < 0)
        return false;
    const zon& z = project.ZoneList[size_t(zone)];
    z.hitTest(x, y, port);
    int unitPort = -1;
    // A function unit lies over its zone, so its result replaces a zone port found above, even
    // when no port of the unit was hit.
    if (z.hitFenhet(x, y, unit, unitPort))
        port = unitPort;
    z.hitKnut(x, y, junction);
    if (port == -1 && junction == -1)
        return false;
    if (port >= 1)
        port -= 1;
    return true;
}

// Returns true while the route stays open. False means that it did not start or has just ended,
// and only in the latter case is outcome set.
bool AddRoutePoint(Project& project, CableRoute& route, bool starting, int x, int y,
                   RouteOutcome& outcome) {
    int zone = -1, unit = -1, port = -1, junction = -1;
    const bool hit = HitTestCablePoint(project, x, y, zone, unit, port, junction);
    if (starting) {
        route.DrawnRoute.clear();
        if (!hit)
            return false;
        route.DrawnRoute.emplace_back(zone, unit, port, junction, x, y);
        route.CableStarted = true;
        return true;
    }
    // Points within 5 of the last one are ignored, so a double click does not end the route on the
    // spot. An offset of (3, 4) gives 25 and is too near; (4, 4) gives 32 and counts.
    const bool far = route.DrawnRoute.empty() || Distance2(route.DrawnRoute.back(), x, y) > 25;
    if (hit) {
        if (!far)
            return true;
        route.DrawnRoute.emplace_back(zone, unit, port, junction, x, y);
        route.CableStarted = false;
        outcome = ValidateNewCable(project, route);
        return false;
    }
    if (far)
        route.DrawnRoute.emplace_back(zone, -1, -1, -1, x, y);
    return true;
}

RouteOutcome ValidateNewCable(Project& project, const CableRoute& route) {
    const auto& r = route.DrawnRoute;
    if (r.size() < 2)
        return {};
    const SePoint &s = r.front(), &e = r.back();
    if (SameObject(s, e))
        return {};
    const Kind ks = KindOf(s), ke = KindOf(e);
    // Without the ends only the bends are checked: of four points, numbers 1 and 2. A route of two
    // points then passes, having no bends.
    auto inZone = [&](int zone, bool ends) {
        for (size_t i = ends ? 0 : 1; i < r.size() - (ends ? 0 : 1); ++i)
            if (r[i].Zone != zone)
                return false;
        return true;
    };
    auto create = [&](int zone) { return CreateCableInZone(project, r, zone); };
    if (ks == UnitPort && ke == UnitPort)
        return s.Zone == e.Zone ? create(s.Zone) : RouteOutcome{92};
    if (ks == Junction && ke == Junction)
        return s.Zone == e.Zone ? create(s.Zone) : RouteOutcome{93};
    if (ks == ZonePort && ke == ZonePort) {
        const int zs = s.Zone, ze = e.Zone, ps = ParentOf(project, zs), pe = ParentOf(project, ze);
        // Two ports of one zone can be joined inside it or around it. If every point lies in the
        // zone, the cable belongs to it; otherwise all bends must lie in the parent, which then
        // owns the cable.
        if (zs == ze) {
            if (inZone(zs, true))
                return create(zs);
            return inZone(ps, false) ? create(ps) : RouteOutcome{90};
        }
        if (ps == pe)
            return inZone(ps, false) ? create(ps) : RouteOutcome{90};
        // One zone encloses the other, and the outer one gets the cable.
        if (ze == ps)
            return create(ze);
        if (zs == pe)
            return create(zs);
        return {95};
    }
    if ((ks == ZonePort && (ke == UnitPort || ke == Junction)) ||
        ((ks == UnitPort || ks == Junction) && ke == ZonePort)) {
        const SePoint& portEnd = ks == ZonePort ? s : e;
        const SePoint& other = ks == ZonePort ? e : s;
        // The unit or junction fixes the owning zone, since only a zone port can be reached from
        // two sides.
        return PortMeets(project, portEnd.Zone, other.Zone) ? create(other.Zone) : RouteOutcome{95};
    }
    if ((ks == UnitPort && ke == Junction) || (ks == Junction && ke == UnitPort))
        return s.Zone == e.Zone ? create(s.Zone) : RouteOutcome{95};
    return {96};
}

// Takes the route by value because it may add a point to it.
RouteOutcome CreateCableInZone(Project& project, std::vector<SePoint> route, int zone) {
    if (zone < 0 || size_t(zone) >= project.ZoneList.size() || route.size() < 2)
        return {};
    if (route.size() == 2) {
        const SePoint &a = route[0], &b = route[1];
        // A straight cable gets a bend halfway, for example x = 15 between 10 and 20. It is given
        // the target zone, so it passes the check below. a and b are read before the insertion,
        // which invalidates them.
        route.insert(route.begin() + 1,
                     SePoint(zone, -1, -1, -1, TruncateToInt(a.X + (b.X - a.X) * 0.5),
                             TruncateToInt(a.Y + (b.Y - a.Y) * 0.5)));
    }
    for (size_t i = 1; i + 1 < route.size(); ++i)
        if (route[i].Zone != zone)
            return {90};
    const SePoint &s = route.front(), &e = route.back();
    const Kind ks = KindOf(s), ke = KindOf(e);
    if (ks == None || ke == None)
        return {91};
    zon& z = project.ZoneList[size_t(zone)];
    if (ks == ZonePort && z.Locked)
        return {};
    // End connection: owner, port number, zone-kind, junction flag, junction.
    struct Conn {
        int Owner, Port;
        bool OnZone, AtJunction;
        int Junction;
    };
    auto conn = [&](const SePoint& p, Kind k) -> Conn {
        if (k == UnitPort)
            return {p.FunctionUnit, p.Port + 1, false, false, -1};
        if (k == ZonePort)
            return {p.Zone, p.Port + 1, true, false, -1};
        // A junction also sets OnZone, so AtJunction has to be looked at first to tell it from a
        // zone port.
        return {zone, -1, true, true, p.Junction};
    };
    const Conn c1 = conn(s, ks), c2 = conn(e, ke);
    z.addSenhet(project, s.X, s.Y, c1.Owner, c1.Port, c1.OnZone, c1.AtJunction, c1.Junction);
    // Relies on addSenhet having appended the new cable at the end of the list.
    const int cable = int(z.Cables.size()) - 1;
    for (size_t i = 1; i + 1 < route.size(); ++i)
        z.addRoutePoint(cable, route[i].X, route[i].Y);
    z.finishSenhet(cable, e.X, e.Y, c2.Owner, c2.Port, c2.OnZone, c2.AtJunction, c2.Junction);
    // Each end's connection table grows by one layer for the new cable; an end without a table is
    // skipped.
    for (int end = 1; end <= 2; ++end)
        if (i3Darray* t =
                EndTable(project, zone, project.ZoneList[size_t(zone)].Cables.back(), end))
            t->addZlayer();
    return {0, zone, cable};
}
