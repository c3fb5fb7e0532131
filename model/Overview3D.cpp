/*
 * Turns the project's zones, ports, cables and function units into a display list of canvas
 * primitives. A painter built for one paint walks the zone list once per kind and adds each part's
 * stored offset to the absolute centre of its zone. Model points then go through a single
 * projection, which also reports whether the point can be drawn. Marks, cubes and axes have fixed
 * canvas sizes and ignore the scale. Positions are read as stored, so RefreshRealPositions has to
 * run first when the drawing has changed.
 */
#include "model/Overview3D.h"

#include "model/Project.h"
#include "model/RealPosition.h"

#include <algorithm>
#include <cmath>

using view3d::Pen;
using view3d::Point3;
using view3d::Scene;

namespace {

constexpr int kBlack = 0x000000;
constexpr int kRed = 0x0000FF; // TColor: blue green red

RealPoint Plus(const RealPoint& a, double x, double y, double z) {
    return {a.x + x, a.y + y, a.z + z};
}

// Holds references to the project and the switches, so both must outlive it. Paint moves the
// finished scene out, so one painter serves one call.
class OverviewPainter {
public:
    // The scale is canvas units per metre: a span of 10 gives 200 / 10 = 20. A zero span would
    // make it infinite, which BuildOverviewScene rules out beforehand.
    OverviewPainter(const Project& project, const OverviewShow& show, double span, int xc, int yc)
        : p_(project), show_(show), scale_(200.0 / span), xc_(xc), yc_(yc) {}

    Scene Paint() {
        // Names and origin crosses are drawn within this pass, so they go with the boxes even when
        // their own switches are on. The axes have a separate pass and do not depend on it.
        if (show_.Zones)
            Zones();
        if (show_.Ports)
            Ports();
        if (show_.Cables)
            Cables();
        if (show_.Axes && !p_.ZoneList.empty())
            Axes();
        if (show_.FunctionUnits)
            FunctionUnits();
        return std::move(scene_);
    }

private:
    // Model z and x are negated because canvas Y grows downward and canvas Z away from the viewer.
    // With scale 20 and centre (300, 200), the point (1, 2, 3) maps to (340, 140, -20). On false
    // the caller must drop the primitive and not use `out`.
    bool At(const RealPoint& r, Point3& out) const {
        return view3d::CanvasPoint(r.y * scale_ + xc_, yc_ - r.z * scale_, 0 - r.x * scale_, out);
    }
    RealPoint Centre(size_t zone) const { return AbsoluteZoneCentre(p_, int(zone)); }

    void Zones() {
        for (size_t i = 0; i < p_.ZoneList.size(); ++i) {
            const zon& z = p_.ZoneList[i];
            const RealPoint m = Centre(i);
            const RealPoint lo = Plus(m, -z.RealSizeX / 2, -z.RealSizeY / 2, -z.RealSizeZ / 2);
            const RealPoint hi = Plus(m, z.RealSizeX / 2, z.RealSizeY / 2, z.RealSizeZ / 2);
            const Pen pen{.Color = z.LineColor, .Width = z.LineWidth};
            Point3 a, b;
            if (show_.Names && At({lo.x, lo.y, hi.z}, a))
                scene_.Text(a, z.Name, kBlack);
            // Each canvas axis follows one model axis, so the corners' canvas
            // points are those of the two opposite corners combined.
            if (At(lo, a) && At(hi, b))
                scene_.Box(a, b, pen);
            // The origin is an offset from the zone's centre, not from a corner. The cross reaches
            // 5 canvas units each way whatever the span.
            if (show_.Origins && At(Plus(m, z.OriginX, z.OriginY, z.OriginZ), a)) {
                scene_.Line({a.X - 5, a.Y, a.Z}, {a.X + 5, a.Y, a.Z}, pen);
                scene_.Line({a.X, a.Y - 5, a.Z}, {a.X, a.Y + 5, a.Z}, pen);
                scene_.Line({a.X, a.Y, a.Z - 5}, {a.X, a.Y, a.Z + 5}, pen);
            }
        }
    }

    void Mark(const RealPoint& r) {
        Point3 a;
        if (!At(r, a))
            return;
        const Pen pen{.Color = kBlack, .Width = 5};
        if (show_.OpenGL)
            scene_.Sphere(a, 2.0, pen, kBlack);
        else
            scene_.Dot(a, pen);
    }

    void Ports() {
        for (size_t i = 0; i < p_.ZoneList.size(); ++i) {
            const zon& z = p_.ZoneList[i];
            const RealPoint m = Centre(i);
            for (const eport& port : z.Ports)
                Mark(Plus(m, port.RealX, port.RealY, port.RealZ));
            // A unit's ports share its place: one mark for all of them.
            for (const fenhet& f : z.FunctionUnits)
                if (!f.Ports.empty())
                    Mark(Plus(m, f.OffsetX, f.OffsetY, f.OffsetZ));
        }
    }

    void Cables() {
        for (size_t i = 0; i < p_.ZoneList.size(); ++i) {
            const RealPoint m = Centre(i);
            for (const senhet& s : p_.ZoneList[i].Cables) {
                const Pen pen{.Color = s.LineColor, .Width = s.LineWidth};
                const auto& points = s.RoutePoints;
                // Starting at 1 pairs each point with its predecessor, so a route with fewer than
                // two points draws nothing.
                for (size_t k = 1; k < points.size(); ++k) {
                    const RealPoint from =
                        Plus(m, points[k - 1].RealX, points[k - 1].RealY, points[k - 1].RealZ);
                    const RealPoint to = Plus(m, points[k].RealX, points[k].RealY, points[k].RealZ);
                    Point3 a, b;
                    if (At(from, a) && At(to, b))
                        scene_.Line(a, b, pen);
                    // Inner points only: a route of 4 points gets marks at indexes 1 and 2, its
                    // two ends none.
                    if (show_.CableNodes && k + 1 < points.size())
                        Mark(to);
                }
            }
        }
    }

    void Axes() {
        const Pen pen{.Color = kRed, .Width = 1};
        for (size_t i = 0; i < p_.ZoneList.size(); ++i) {
            const zon& z = p_.ZoneList[i];
            Point3 o;
            if (!At(Plus(Centre(i), z.OriginX, z.OriginY, z.OriginZ), o))
                continue;
            // The signs follow the projection: x comes toward the viewer (smaller Z), y goes
            // right, z goes up (smaller Y).
            const Point3 ends[3] = {
                {o.X, o.Y, o.Z - 50}, {o.X + 50, o.Y, o.Z}, {o.X, o.Y - 50, o.Z}};
            const char* names[3] = {"x", "y", "z"};
            for (int a = 0; a < 3; ++a) {
                scene_.Line(o, ends[a], pen);
                scene_.Text(ends[a], names[a], kRed);
            }
        }
    }

    void FunctionUnits() {
        const int h = show_.OpenGL ? 3 : 5;
        // Half the cube's edge in metres, so that the whole cube stays inside and not just its
        // middle. With scale 20 and h = 5 it is 0.25; in a zone 4 m wide the middle may lie 2 -
        // 0.25 = 1.75 m from the centre, and a unit at 1.9 is drawn at 1.75.
        const double margin = h / scale_;
        for (size_t i = 0; i < p_.ZoneList.size(); ++i) {
            const zon& z = p_.ZoneList[i];
            const RealPoint m = Centre(i);
            const double centre[3] = {m.x, m.y, m.z};
            const double half[3] = {z.RealSizeX / 2 - margin, z.RealSizeY / 2 - margin,
                                    z.RealSizeZ / 2 - margin};
            for (const fenhet& f : z.FunctionUnits) {
                double at[3] = {m.x + f.OffsetX, m.y + f.OffsetY, m.z + f.OffsetZ};
                // The cube is pressed into its zone's box, lower side first.
                for (int a = 0; a < 3; ++a) {
                    if (at[a] - centre[a] < -half[a])
                        at[a] = centre[a] - half[a];
                    // In a zone thinner than the cube `half` is negative and this second test
                    // decides: the middle ends at centre + half.
                    if (at[a] - centre[a] > half[a])
                        at[a] = centre[a] + half[a];
                }
                Point3 c;
                if (!At({at[0], at[1], at[2]}, c))
                    continue;
                scene_.Box({c.X - h, c.Y - h, c.Z - h}, {c.X + h, c.Y + h, c.Z + h},
                           {.Color = f.LineColor, .Width = 1});
            }
        }
    }

    const Project& p_;
    const OverviewShow& show_;
    double scale_;
    int xc_, yc_;
    Scene scene_;
};

} // namespace

double LargestZoneDimension(const Project& project) {
    double span = 0;
    for (const zon& z : project.ZoneList)
        span = std::max({span, z.RealSizeX, z.RealSizeY, z.RealSizeZ});
    return span;
}

void RefreshRealPositions(Project& project) {
    for (zon& z : project.ZoneList) {
        z.updatePortRealPositions(project, -1);
        for (fenhet& f : z.FunctionUnits)
            f.copyRealPositionToPorts();
    }
    // A second loop, because cable ends take their places from what they connect to. Within one
    // loop a cable could read a port of a later zone before that port was refreshed.
    for (zon& z : project.ZoneList)
        z.updateCableRealPositions(project, false, true);
}

Scene BuildOverviewScene(const Project& project, const OverviewShow& show, double viewSpan, int xc,
                         int yc) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // spans.
    if (!(viewSpan > 0) || !std::isfinite(viewSpan))
        return {};
    return OverviewPainter(project, show, viewSpan, xc, yc).Paint();
}
