#include "model/Placement.h"

#include <algorithm>

namespace {

bool Intersects(const DrawRect& a, const boxer& b) {
    const int bl = b.X, br = b.X + b.Width, bt = b.Y, bb = b.Y - b.Height;
    return a.Left <= br && bl <= a.Right && a.Bottom <= bt && bb <= a.Top;
}

// Minimum size, then the clamp into the enclosing box; false when what is
// left is too small.
bool FitInto(DrawRect& r, const zon* e) {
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
        for (int p = zones[i].ParentZone;
             p >= 0 && size_t(p) < zones.size() && depth <= int(zones.size());
             p = zones[size_t(p)].ParentZone)
            ++depth;
        if (depth >= bestDepth)
            found = int(i), bestDepth = depth;
    }
    return found;
}

bool ZoneOverlaps(const Project& project, int parent, int left, int bottom, int right, int top) {
    if (parent < 0 || size_t(parent) >= project.ZoneList.size())
        return true;
    // A full rectangle test: corners alone miss a plus-sign crossing.
    const DrawRect r{left, top, right, bottom};
    const zon& p = project.ZoneList[size_t(parent)];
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
    view.ScreenToWorld(std::min(x1, x2), std::min(y1, y2), r.Left, r.Top);
    view.ScreenToWorld(std::max(x1, x2), std::max(y1, y2), r.Right, r.Bottom);
    return true;
}

Placement PlaceZone(Project& project, int enclosing, DrawRect r) {
    auto& zones = project.ZoneList;
    const bool inZone = enclosing >= 0 && size_t(enclosing) < zones.size();
    if (!inZone && !zones.empty())
        return {-1, 160};
    const zon* e = inZone ? &zones[size_t(enclosing)] : nullptr;
    if (!FitInto(r, e) || (e && e->Locked) ||
        !ZoneOverlaps(project, inZone ? enclosing : -1, r.Left, r.Bottom, r.Right, r.Top))
        return {};
    const int index = int(zones.size());
    zon z(project, project.NextObjectNumber(0), r.Left, r.Right - r.Left, r.Top, r.Top - r.Bottom,
          inZone ? enclosing : -1);
    zones.push_back(std::move(z));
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
