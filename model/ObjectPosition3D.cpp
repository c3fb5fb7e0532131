/*
 * Moves one object of the model along one axis and works out how far it may go. ObjectList names
 * the candidates as index entries, FindPlace turns an entry into a position with a range per axis,
 * SliderPosition, TypedStep and StepValue convert between coordinates and steps, and
 * WriteCoordinate stores the result. Reading and writing both resolve the entry through Target, so
 * they accept the same objects. Entries hold indexes rather than pointers, so a list has to be
 * rebuilt after objects are inserted or deleted.
 */
#include "model/ObjectPosition3D.h"

#include "model/Project.h"
#include "platform/base/Messages.h"

#include <cmath>

namespace position3d {

namespace {

// The sign test comes first because the default index -1 would turn into a huge value when cast to
// size_t.
template <class T> bool Has(const std::vector<T>& list, int i) {
    return i >= 0 && size_t(i) < list.size();
}

// The order x, y, z makes the array index equal to the axis number used by the callers.
template <class D> std::array<D*, 3> Coordinates(D& x, D& y, D& z) {
    return {&x, &y, &z};
}

// The position the entry writes, nullopt when the model no longer holds it;
// read-only for a const project.
template <class P>
auto Target(P& p, Kind kind, const Entry& e)
    -> std::optional<std::array<decltype(&p.ZoneList[0].OffsetX), 3>> {
    // This check also covers FindPlace and WriteCoordinate, which index ZoneList with e.Zone once
    // Target has succeeded.
    if (!Has(p.ZoneList, e.Zone))
        return std::nullopt;
    auto& z = p.ZoneList[size_t(e.Zone)];
    switch (kind) {
    case Kind::Zone:
        // Zone 0 has no place to edit, and ObjectList leaves it out in the same way.
        if (e.Zone < 1)
            return std::nullopt;
        return Coordinates(z.OffsetX, z.OffsetY, z.OffsetZ);
    case Kind::FunctionUnit:
        if (!Has(z.FunctionUnits, e.Index))
            return std::nullopt;
        return Coordinates(z.FunctionUnits[size_t(e.Index)].OffsetX,
                           z.FunctionUnits[size_t(e.Index)].OffsetY,
                           z.FunctionUnits[size_t(e.Index)].OffsetZ);
    case Kind::ZonePort:
        if (!Has(z.Ports, e.Index))
            return std::nullopt;
        return Coordinates(z.Ports[size_t(e.Index)].RealX, z.Ports[size_t(e.Index)].RealY,
                           z.Ports[size_t(e.Index)].RealZ);
    case Kind::CableNode: {
        if (!Has(z.Cables, e.Index))
            return std::nullopt;
        auto& points = z.Cables[size_t(e.Index)].RoutePoints;
        // The first and last points belong to the cable's ends and are refused. With four route
        // points, indexes 1 and 2 pass while 0 and 3 fail.
        if (e.Point < 1 || size_t(e.Point) + 1 >= points.size())
            return std::nullopt;
        auto& q = points[size_t(e.Point)];
        return Coordinates(q.RealX, q.RealY, q.RealZ);
    }
    case Kind::Junction:
        if (!Has(z.Junctions, e.Index))
            return std::nullopt;
        return Coordinates(z.Junctions[size_t(e.Index)].RealX, z.Junctions[size_t(e.Index)].RealY,
                           z.Junctions[size_t(e.Index)].RealZ);
    }
    return std::nullopt;
}

// Goes through all zones, not just the one holding the moved object, and recomputes cable ends
// even where they already have a place.
void RefreshAllCableEnds(Project& p) {
    for (zon& z : p.ZoneList)
        z.updateCableRealPositions(p, true, false);
}

} // namespace

// The project is not const because listing cable nodes fills in real positions. Zone entries leave
// Index and Point at -1.
std::vector<Entry> ObjectList(Project& p, Kind kind) {
    const std::string in = base::Msg(655), on = base::Msg(656), node = base::Msg(369);
    std::vector<Entry> list;
    for (size_t zi = 0; zi < p.ZoneList.size(); ++zi) {
        const int zone = int(zi);
        switch (kind) {
        case Kind::Zone:
            if (zi > 0)
                list.push_back({p.ZoneList[zi].Name, zone});
            break;
        case Kind::FunctionUnit:
            for (size_t i = 0; i < p.ZoneList[zi].FunctionUnits.size(); ++i)
                list.push_back({p.ZoneList[zi].FunctionUnits[i].Name + in + p.ZoneList[zi].Name,
                                zone, int(i)});
            break;
        case Kind::ZonePort:
            for (size_t i = 0; i < p.ZoneList[zi].Ports.size(); ++i)
                list.push_back(
                    {p.ZoneList[zi].Ports[i].Name + on + p.ZoneList[zi].Name, zone, int(i)});
            break;
        case Kind::CableNode: {
            zon& z = p.ZoneList[zi];
            // Runs before the entries are made, so that a node picked from the list already has a
            // real position for FindPlace to read.
            z.updateCableRealPositions(p, false, true);
            for (size_t c = 0; c < z.Cables.size(); ++c)
                for (size_t k = 1; k + 1 < z.Cables[c].RoutePoints.size(); ++k)
                    list.push_back(
                        {z.Cables[c].Name + in + z.Name + ", " + node + " " + std::to_string(k),
                         zone, int(c), int(k)});
            break;
        }
        case Kind::Junction:
            for (size_t i = 0; i < p.ZoneList[zi].Junctions.size(); ++i)
                list.push_back(
                    {p.ZoneList[zi].Junctions[i].Name + in + p.ZoneList[zi].Name, zone, int(i)});
            break;
        }
    }
    return list;
}

// Gives the position together with the limits that keep the object inside its reference zone: the
// parent for a zone, the containing zone for the other kinds.
std::optional<Place> FindPlace(const Project& project, Kind kind, const Entry& entry) {
    const auto target = Target(project, kind, entry);
    if (!target)
        return std::nullopt;
    const zon& z = project.ZoneList[size_t(entry.Zone)];
    int reference = entry.Zone;
    // Stays zero for everything but zones, so units, ports, nodes and junctions are treated as
    // points that may reach the zone's faces.
    std::array<double, 3> extent{};
    if (kind == Kind::Zone) {
        reference = z.ParentZone;
        extent = {z.RealSizeX, z.RealSizeY, z.RealSizeZ};
    }
    // A parent index outside the list gives no place, since there would be no size to measure
    // against.
    if (!Has(project.ZoneList, reference))
        return std::nullopt;
    const zon& r = project.ZoneList[size_t(reference)];
    const double size[3] = {r.RealSizeX, r.RealSizeY, r.RealSizeZ};
    const double origin[3] = {r.OriginX, r.OriginY, r.OriginZ};
    Place place;
    for (int a = 0; a < 3; ++a) {
        place.Position[size_t(a)] = *(*target)[size_t(a)];
        // Half the object's size is taken off both ends because positions refer to centres. A zone
        // of size 40 in a parent of size 200 gets -100 + 20 = -80 to 80; a port in the same parent
        // gets -100 to 100.
        place.Axes[size_t(a)] = {origin[a], -size[a] / 2 + extent[size_t(a)] / 2,
                                 size[a] / 2 - extent[size_t(a)] / 2};
    }
    return place;
}

int SliderPosition(double position, const Axis& axis) {
    if (axis.Empty())
        return 0;
    // On a range of -80 to 80, position 0 gives 10000 * 80 / 160 = step 5000. The empty range was
    // ruled out above, so the divisor is positive.
    const double step = std::trunc(SlideSteps * (position - axis.Lo) / (axis.Hi - axis.Lo));
    // Written as a negated comparison so that NaN also ends at step 0.
    if (!(step > 0))
        return 0;
    // The upper limit is applied while the value is still a double, because converting one too
    // large for int is undefined.
    return step >= SlideSteps ? SlideSteps : int(step);
}

double StepValue(const Axis& axis, int step) {
    return axis.Lo + (axis.Hi - axis.Lo) * step / SlideSteps;
}

// Typed values count from the zone's origin, the range from its centre. With origin -100, a typed
// 100 becomes 0, which is step 5000 on a range of -80 to 80.
std::optional<int> TypedStep(double typed, const Axis& axis) {
    const double position = typed + axis.Origin;
    if (axis.Empty() || !std::isfinite(position) || position < axis.Lo || position > axis.Hi)
        return std::nullopt;
    return SliderPosition(position, axis);
}

std::array<bool, 3> SlidersEnabled(Kind kind, const std::array<int, 3>& steps,
                                   const std::array<Axis, 3>& axes) {
    const auto atEnd = [&](int a) {
        return steps[size_t(a)] == 0 || steps[size_t(a)] == SlideSteps;
    };
    std::array<bool, 3> enabled{};
    for (int a = 0; a < 3; ++a) {
        enabled[size_t(a)] = !axes[size_t(a)].Empty();
        // Locks the axis across a face when the port is at an end on that axis alone. Steps 0,
        // 5000, 5000 lock x; steps 0, 0, 5000 lie on an edge and lock nothing.
        if (kind == Kind::ZonePort && atEnd(a) && !atEnd((a + 1) % 3) && !atEnd((a + 2) % 3))
            enabled[size_t(a)] = false;
    }
    return enabled;
}

// Changes one coordinate and leaves the other two as they are. The value is not checked against
// the range here; callers get valid ones from StepValue.
void WriteCoordinate(Project& p, Kind kind, const Entry& e, int axis, double value) {
    auto target = Target(p, kind, e);
    if (!target || axis < 0 || axis > 2)
        return;
    *(*target)[size_t(axis)] = value;
    switch (kind) {
    case Kind::Zone:
    case Kind::FunctionUnit:
    case Kind::ZonePort:
        RefreshAllCableEnds(p);
        break;
    case Kind::CableNode:
        break;
    case Kind::Junction:
        // The cable ends on the junction go with it.
        for (senhet& s : p.ZoneList[size_t(e.Zone)].Cables) {
            // front and back are undefined on an empty list.
            if (s.RoutePoints.empty())
                continue;
            if (s.OnZone1 && s.AtJunction1 && s.Junction1 == e.Index)
                *Coordinates(s.RoutePoints.front().RealX, s.RoutePoints.front().RealY,
                             s.RoutePoints.front().RealZ)[size_t(axis)] = value;
            // Tested apart from the first end, since both ends of a cable may sit on the same
            // junction.
            if (s.OnZone2 && s.AtJunction2 && s.Junction2 == e.Index)
                *Coordinates(s.RoutePoints.back().RealX, s.RoutePoints.back().RealY,
                             s.RoutePoints.back().RealZ)[size_t(axis)] = value;
        }
        break;
    }
}

} // namespace position3d
