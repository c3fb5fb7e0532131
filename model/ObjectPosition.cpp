/*
 * Carries position, size and origin between the model and a set of entry fields, and checks what
 * was entered. ReadObjectPosition and ApplyObjectPosition must stay inverse: one subtracts the
 * owner's origin from the stored offset, the other adds it back. CheckObjectPosition needs no
 * project and reports the first broken rule as a message number, a group (0 size, 1 position, 2
 * origin) and an axis.
 */
#include "model/ObjectPosition.h"

#include "model/Project.h"

namespace {

RealPoint OffsetOf(const boxer& b) {
    return {b.OffsetX, b.OffsetY, b.OffsetZ};
}
RealPoint SizeOf(const zon& z) {
    return {z.RealSizeX, z.RealSizeY, z.RealSizeZ};
}
RealPoint OriginOf(const zon& z) {
    return {z.OriginX, z.OriginY, z.OriginZ};
}
double At(const RealPoint& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}
RealPoint Minus(const RealPoint& a, const RealPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

PositionFields ReadObjectPosition(const Project& project, int zone, int unit) {
    PositionFields f;
    const zon& z = project.ZoneList.at(size_t(zone));
    if (unit >= 0) {
        const fenhet& u = z.FunctionUnits.at(size_t(unit));
        f.CaptionMessage = 631;
        f.Name = u.Name;
        f.OwnerName = z.Name;
        f.ShowPosition = true;
        f.Locked = u.PositionLocked;
        f.OwnerSize = SizeOf(z);
        f.OwnerOrigin = OriginOf(z);
        // An offset of 5 with an owner origin of -2 is shown as 7, and applying 7 stores 5 again.
        f.Position = Minus(OffsetOf(u), f.OwnerOrigin);
        return f;
    }
    f.Zone = true;
    f.Name = z.Name;
    f.Size = SizeOf(z);
    f.Origin = OriginOf(z);
    f.OriginMode = z.Reserved;
    f.Locked = z.PositionLocked;
    // A parent index beyond the list counts as no parent, so the zone is treated as a top one and
    // the list is not indexed with it.
    const bool nested = z.ParentZone >= 0 && size_t(z.ParentZone) < project.ZoneList.size();
    f.CaptionMessage = nested ? 621 : 620;
    f.ShowPosition = nested;
    if (nested) {
        const zon& owner = project.ZoneList[size_t(z.ParentZone)];
        f.OwnerName = owner.Name;
        f.OwnerSize = SizeOf(owner);
        f.OwnerOrigin = OriginOf(owner);
    }
    f.Position = Minus(OffsetOf(z), f.OwnerOrigin);
    return f;
}

void ApplyObjectPosition(Project& project, int zone, int unit, const PositionFields& f) {
    zon& z = project.ZoneList.at(size_t(zone));
    // Both branches yield a boxer reference, so the writes below reach the object in the model and
    // not a copy.
    boxer& b = unit >= 0 ? static_cast<boxer&>(z.FunctionUnits.at(size_t(unit))) : z;
    b.OffsetX = f.Position.x + f.OwnerOrigin.x;
    b.OffsetY = f.Position.y + f.OwnerOrigin.y;
    b.OffsetZ = f.Position.z + f.OwnerOrigin.z;
    b.PositionLocked = f.Locked;
    if (!f.Locked)
        b.updateRealPosition(project);
    if (unit >= 0)
        return;
    z.RealSizeX = f.Size.x, z.RealSizeY = f.Size.y, z.RealSizeZ = f.Size.z;
    z.OriginX = f.Origin.x, z.OriginY = f.Origin.y, z.OriginZ = f.Origin.z;
    z.Reserved = f.OriginMode;
}

// A size of 4, 2, 6 gives -2, -1, -3, the lowest origin that CheckObjectPosition accepts.
RealPoint CornerOrigin(const RealPoint& size) {
    return {-size.x / 2, -size.y / 2, -size.z / 2};
}

PositionCheck CheckObjectPosition(const PositionEntry& e) {
    // Numbers first, group by group in the order of the dialog.
    const std::pair<const PositionEntry::Triple*, bool> groups[] = {
        {&e.Size, e.ShowSize}, {&e.Position, e.ShowPosition}, {&e.Origin, e.ShowOrigin}};
    // Runs before any comparison, so the zeros filled in below stand only for groups that are not
    // shown.
    for (int g = 0; g < 3; ++g)
        if (groups[g].second)
            for (int a = 0; a < 3; ++a)
                if (!(*groups[g].first)[size_t(a)])
                    return {200, g, a};
    auto value = [](const PositionEntry::Triple& t) {
        return RealPoint{t[0].value_or(0), t[1].value_or(0), t[2].value_or(0)};
    };
    const RealPoint size = value(e.Size), pos = value(e.Position), origin = value(e.Origin);
    if (e.ShowSize)
        for (int a = 0; a < 3; ++a)
            if (!(At(size, a) > 0))
                return {281, 0, a};
    if (e.ShowOrigin && e.Special)
        for (int a = 0; a < 3; ++a)
            if (At(origin, a) < -At(size, a) / 2 || At(origin, a) > At(size, a) / 2)
                return {282, 2, a};
    // A negative owner size means there is nothing to fit into, which ends the checks.
    if (e.OwnerSize.x < 0 || e.OwnerSize.y < 0 || e.OwnerSize.z < 0)
        return {};
    if (e.ShowSize)
        for (int a = 0; a < 3; ++a)
            if (At(size, a) > At(e.OwnerSize, a))
                return {283, 0, a};
    // The owner's limits as seen from its origin: size 10 with origin -5 gives 0 to 10.
    auto low = [&](int a) { return -At(e.OwnerSize, a) / 2 - At(e.OwnerOrigin, a); };
    auto high = [&](int a) { return At(e.OwnerSize, a) / 2 - At(e.OwnerOrigin, a); };
    if (e.ShowPosition && e.Locked)
        for (int a = 0; a < 3; ++a)
            if (At(pos, a) < low(a) || At(pos, a) > high(a))
                return {284, 1, a};
    // The whole box must fit, not just its centre: within 0 to 10, a size of 4 allows positions 2
    // to 8.
    if (e.ShowPosition && e.ShowOrigin)
        for (int a = 0; a < 3; ++a)
            if (At(pos, a) - At(size, a) / 2 < low(a) || At(pos, a) + At(size, a) / 2 > high(a))
                return {285, 1, a};
    return {};
}
