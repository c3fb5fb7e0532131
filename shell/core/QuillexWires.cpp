/*
 * Builds the wire model of a zone's cables, writes it as geometry text and counts its unknowns.
 * BuildWires turns route segments into wires and adds vertical port wires at open cable ends. Port
 * numbers and junctions refer to wires by their place in the vector, so the order must not change
 * afterwards. CountUnknowns fills in junctions and ground codes, which GeometryFileText does not
 * need.
 */
#include "shell/core/QuillexWires.h"

#include "model/Objects.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace {

struct Point {
    double x, y, z;
    bool operator==(const Point&) const = default;
};

double Distance(const Point& a, const Point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

Point First(const Twire& w) { return {w.x1, w.y1, w.z1}; }
Point Second(const Twire& w) { return {w.x2, w.y2, w.z2}; }

bool HasWire(const std::vector<Twire>& wires, const Point& a, const Point& b) {
    for (const Twire& w : wires)
        if ((First(w) == a && Second(w) == b) || (First(w) == b && Second(w) == a))
            return true;
    return false;
}

// Truncating after adding 1 gives at least one basis function, however short the wire: 10 per
// wavelength, 0.75 m and a wavelength of 3 m give trunc(3.5) = 3.
int BasisCount(int perWavelength, double length, double lambdaMin) {
    return static_cast<int>(std::trunc(perWavelength * length / lambdaMin + 1));
}

// The port wire from a raised cable end straight down to the ground plane.
void AddPortWire(WireStructure& out, const Point& p, const senhet& cable, int perWavelength,
                 double lambdaMin, double radius) {
    const Point g{p.x, p.y, 0};
    // Cables that end at the same point share one port wire, numbered once and named after the
    // first of them.
    if (HasWire(out.Wires, p, g))
        return;
    out.Wires.emplace_back(p.x, p.y, p.z, g.x, g.y, g.z, radius,
                           BasisCount(perWavelength, std::fabs(p.z), lambdaMin), cable.Name);
    const std::string number = std::to_string(out.Wires.size());
    out.PortWireNumbers += number + " ";
    out.WireSaveList.push_back(cable.Name + " - " + number);
}

} // namespace

Twire::Twire(double x1_, double y1_, double z1_, double x2_, double y2_, double z2_,
             double radius_, int basisCount_, std::string tag_)
    : x1(x1_), y1(y1_), z1(z1_), x2(x2_), y2(y2_), z2(z2_), radius(radius_),
      basisCount(basisCount_), tag(std::move(tag_)) {}

void Twire::findJunctions(std::vector<Twire>& wires, int a) const {
    // Ends closer than a thousandth of the radius count as joined. Only an end still at -1 is set,
    // so it keeps the first wire it met.
    const double t = 0.001 * radius;
    for (size_t i = static_cast<size_t>(a) + 1; i < wires.size(); ++i) {
        Twire& p = wires[i];
        if (Distance(First(*this), First(p)) < t && p.junction1 == -1)
            p.junction1 = a;
        if (Distance(First(*this), Second(p)) < t && p.junction2 == -1)
            p.junction2 = a;
        if (Distance(Second(*this), First(p)) < t && p.junction1 == -1)
            p.junction1 = a;
        if (Distance(Second(*this), Second(p)) < t && p.junction2 == -1)
            p.junction2 = a;
    }
}

// Runs after findJunctions, because an end on the ground drops the junction found for it and would
// otherwise be counted twice.
void Twire::checkGround() {
    groundCode = 0;
    if (std::fabs(z1) < radius) {
        groundCode = 1;
        junction1 = -1;
    }
    if (std::fabs(z2) < radius) {
        groundCode = 2;
        junction2 = -1;
    }
}

bool BuildWires(const zon& zone, double lambdaMin, int basisPerWavelength, double wireRadius,
                WireStructure& out) {
    const double h = zone.RealSizeZ;
    const int n = basisPerWavelength;
    const double r = wireRadius;
    bool raised = false;
    auto raise = [&](Point& p) {
        // An end at twice the radius lies outside checkGround's limit of one radius, so a cable
        // lying on the plane is not taken for a ground contact.
        if (std::fabs(p.z) < 2 * r) {
            p.z = 2 * r;
            raised = true;
        }
    };
    for (const senhet& cable : zone.Cables) {
        const size_t p = cable.RoutePoints.size();
        const bool startIsPort = !(cable.OnZone1 && cable.AtJunction1);
        const bool endIsPort = !(cable.OnZone2 && cable.AtJunction2);
        for (size_t s = 0; s + 1 < p; ++s) {
            const xypoint& ra = cable.RoutePoints[s];
            const xypoint& rb = cable.RoutePoints[s + 1];
            // Shifts heights by half the zone's height: with h = 2 a route point at -1 comes to 0,
            // the ground plane.
            Point a{ra.RealX, ra.RealY, ra.RealZ + h / 2};
            Point b{rb.RealX, rb.RealY, rb.RealZ + h / 2};
            const double length = Distance(a, b);
            // Counted from the route before raising, so lifting an end does not alter the number.
            const int count = BasisCount(n, length, lambdaMin);
            raise(a);
            raise(b);
            if (!HasWire(out.Wires, a, b))
                out.Wires.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, r, count, cable.Name);
            if (s == 0 && startIsPort)
                AddPortWire(out, a, cable, n, lambdaMin, r);
            if (s + 2 == p && endIsPort)
                AddPortWire(out, b, cable, n, lambdaMin, r);
        }
    }
    return raised;
}

std::string GeometryFileText(const std::vector<Twire>& wires) {
    std::string text = "1\n";
    for (const Twire& w : wires) {
        for (double v : {w.x1, w.y1, w.z1, w.x2, w.y2, w.z2})
            text += base::FormatG(v, 6) + " ";
        text += std::to_string(w.basisCount) + " " + base::FormatG(w.radius, 6) + " " + w.tag +
                "\n";
    }
    return text;
}

int CountUnknowns(std::vector<Twire>& wires) {
    int unknowns = 0;
    for (const Twire& w : wires)
        unknowns += w.basisCount;
    for (size_t a = 0; a < wires.size(); ++a)
        wires[a].findJunctions(wires, static_cast<int>(a));
    for (Twire& w : wires)
        w.checkGround();
    // Two joined wires with 4 and 3 basis functions, the second reaching the ground with its far
    // end, give 7 + 1 + 1 = 9. The junction is stored on the later wire only, so two joined ends
    // add one unknown, not two.
    for (const Twire& w : wires)
        unknowns += (w.junction1 != -1) + (w.junction2 != -1) + (w.groundCode == 1) +
                    (w.groundCode == 2);
    return unknowns;
}
