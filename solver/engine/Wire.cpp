/*
 * Models a straight wire as N basis functions at the inner nodes of N + 1 equal segments and
 * treats each as a short current element. The constructor derives the geometry, then
 * FindWireJunctions and FindWireContacts mark how the ends connect. AddPlaneWave writes into the
 * shared ExcitationVector, and once the system is solved the far field, near field and current
 * rows read CurrentVector from FirstUnknown on. A ground plane enters these sums through an image
 * of each element.
 */
#include "solver/engine/Wire.h"

#include "solver/engine/ConCur.h"

#include "platform/base/Numbers.h"

#include <cmath>

namespace engine {

Wire::Wire(double x1, double y1, double z1, double x2, double y2, double z2, double radius,
           int basisCount, int firstUnknown)
    : Start{x1, y1, z1}, End{x2, y2, z2}, Radius(radius), BasisCount(basisCount),
      FirstUnknown(firstUnknown) {
    // The length must come first, because ComputeDirection divides by it. The two ends therefore
    // have to be distinct.
    ComputeLength();
    ComputeDirection();
}

void Wire::ComputeLength() {
    Length = Distance(End, Start);
    // A wire of 1 m with 4 basis functions has 5 segments of 0.2 m, and basis function i peaks at
    // 0.2 * i.
    SegmentLength = Length / (BasisCount + 1);
}

void Wire::ComputeDirection() {
    Direction = {(End.x - Start.x) / Length, (End.y - Start.y) / Length,
                 (End.z - Start.z) / Length};
}

Vec3 Wire::PointAt(double s) const {
    const double f = s / (BasisCount + 1) * Length;
    return Start + f * Direction;
}

// Only later wires are marked, and only while their join is still -1, so with calls in rising
// order the lowest wire at a node becomes its hub. If wires 0, 1 and 2 meet at a point, 1 and 2
// both join 0 and the call for wire 1 changes nothing, which gives two joins for three wires.
void FindWireJunctions(Wire& w, int a) {
    auto& list = Engine().WireList;
    const double t = 0.001 * w.Radius;
    for (std::size_t b = a + 1; b < list.size(); ++b) {
        Wire& p = *list[b];
        const double d1 = Distance(w.Start, p.Start);
        const double d2 = Distance(w.Start, p.End);
        const double d3 = Distance(w.End, p.Start);
        const double d4 = Distance(w.End, p.End);
        if (t > d1 && p.StartJoin == -1) {
            p.StartJoin = a;
            p.StartJoinsStart = 1;
        }
        if (t > d2 && p.EndJoin == -1) {
            p.EndJoin = a;
            p.EndJoinsStart = 1;
        }
        if (t > d3 && p.StartJoin == -1) {
            p.StartJoin = a;
            p.StartJoinsStart = 0;
        }
        if (t > d4 && p.EndJoin == -1) {
            p.EndJoin = a;
            p.EndJoinsStart = 0;
        }
    }
}

// The tolerance here is a full radius, much wider than that of the joins. A contact clears the
// join of the same end, so this has to run after FindWireJunctions. If both ends lie on the plane,
// GroundContact ends up as 2.
void FindWireContacts(Wire& w) {
    const EngineState& s = Engine();
    const double a = w.Radius;
    w.GroundContact = 0;
    if (std::abs(w.Start.z) < a) {
        w.GroundContact = 1;
        w.StartJoin = -1;
    }
    if (std::abs(w.End.z) < a) {
        w.GroundContact = 2;
        w.EndJoin = -1;
    }
    // Cleared before the free-space return so that no wall mark survives outside a cavity.
    w.StartOnWall = 0;
    w.EndOnWall = 0;
    if (s.UseFreeSpace)
        return;
    auto onWall = [&](Vec3 p) {
        return std::abs(p.x) < a || std::abs(p.x - s.CavityLx) < a || std::abs(p.y) < a ||
               std::abs(p.y - s.CavityLy) < a || std::abs(p.z) < a ||
               std::abs(p.z - s.CavityLz) < a;
    };
    if (onWall(w.Start)) {
        w.StartOnWall = 1;
        w.StartJoin = -1;
    }
    if (onWall(w.End)) {
        w.EndOnWall = 1;
        w.EndJoin = -1;
    }
}

// Each junction unknown counts fully for its own wire and with the sign Orientation for the other
// one. An end that no junction names gets 0, the current of a free end.
Complex JunctionCurrentAt(int wireIndex, bool atStart) {
    const EngineState& s = Engine();
    Complex sum = 0;
    for (const auto& j : s.JunctionList) {
        const Complex current = s.CurrentVector[j->MatrixIndex];
        if (j->WireIndex == wireIndex && (j->AtWireStart != 0) == atStart)
            sum += current;
        if (j->OtherWireIndex == wireIndex && (j->AtOtherStart != 0) == atStart)
            sum += static_cast<double>(j->Orientation) * current;
    }
    return sum;
}

Complex PhaseFactor(double m) {
    // For k = k' - jk'' the product jk is k'' + jk', so the real part scales the amplitude and the
    // imaginary part turns the phase. With a real k the modulus stays 1.
    const Complex jk = ImagUnit * Engine().WaveNumber;
    const double arg = jk.imag() * m;
    return std::exp(jk.real() * m) * Complex(std::cos(arg), std::sin(arg));
}

Angles MakeAngles(double theta, double phi) {
    Angles a{};
    a.ct = std::cos(theta);
    a.st = std::sin(theta);
    a.cp = std::cos(phi);
    a.sp = std::sin(phi);
    a.rhat = {a.st * a.cp, a.st * a.sp, a.ct};
    return a;
}

Vec3 Angles::Polarisation(double gamma) const {
    const double cg = std::cos(gamma), sg = std::sin(gamma);
    // At theta = 90 degrees and gamma = 0 this gives (0, 0, 1), a field along +z.
    return {-cg * ct * cp - sg * sp, -cg * ct * sp + sg * cp, cg * st};
}

void Wire::AddFarField(Complex& eTheta, Complex& ePhi, double thetaDeg, double phiDeg) const {
    const EngineState& s = Engine();
    const Angles an = MakeAngles(thetaDeg * 0.017453292519943295, phiDeg * 0.017453292519943295);
    const bool plane = GroundPlane(s);
    const double sign = s.Simul.PmcGroundPlane ? -1.0 : 1.0;
    const Complex jw = ImagUnit * s.Omega;
    // A triangle of height 1 over two segments has the area of one segment length, hence current *
    // SegmentLength as the element's moment.
    const double c = Mu0 / (4 * Pi) * SegmentLength;
    for (int i = 1; i <= BasisCount; ++i) {
        const Complex current = s.CurrentVector[FirstUnknown + i - 1];
        const Vec3 r = PointAt(i);
        const Complex a = c * current * PhaseFactor(Dot(an.rhat, r));
        Complex ex = -jw * a * Direction.x;
        Complex ey = -jw * a * Direction.y;
        Complex ez = -jw * a * Direction.z;
        if (plane) {
            // The image in a PEC plane reverses the horizontal current and keeps the vertical one,
            // which is why x and y are added and z is subtracted below. For a PMC plane, sign
            // flips all three.
            const Complex ai = sign * c * current * PhaseFactor(Dot(an.rhat, Mirror(r)));
            ex += jw * ai * Direction.x;
            ey += jw * ai * Direction.y;
            ez -= jw * ai * Direction.z;
        }
        eTheta += ex * an.ct * an.cp + ey * an.ct * an.sp - ez * an.st;
        ePhi += -ex * an.sp + ey * an.cp;
    }
}

void Wire::AddPlaneWave(double theta, double phi, double gamma) const {
    EngineState& s = Engine();
    const Angles an = MakeAngles(theta, phi);
    const Vec3 e = an.Polarisation(gamma);
    const double t = Dot(e, Direction);
    const double sign = s.Simul.PmcGroundPlane ? -1.0 : 1.0;
    // Tangential part of the reflected wave. For a horizontal wire over PEC, ti = -t, so at z = 0,
    // where both phases agree, the two contributions cancel as the boundary condition demands.
    const double ti = sign * (-e.x * Direction.x - e.y * Direction.y + e.z * Direction.z);
    const bool plane = GroundPlane(s);
    for (int i = 1; i <= BasisCount; ++i) {
        const int n = FirstUnknown + i - 1;
        const Vec3 r = PointAt(i);
        // The phase is positive because the wave arrives from rhat, so points further in that
        // direction are reached earlier.
        s.ExcitationVector[n] += SegmentLength * t * PhaseFactor(Dot(an.rhat, r));
        if (plane)
            s.ExcitationVector[n] += SegmentLength * ti * PhaseFactor(Dot(an.rhat, Mirror(r)));
    }
}

void Wire::AddNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy,
                        Complex& hz, double x, double y, double z) const {
    const EngineState& s = Engine();
    Complex f[6] = {};
    const Vec3 r{x, y, z};
    const bool plane = GroundPlane(s);
    const Vec3 image = s.Simul.PmcGroundPlane ? Vec3{Direction.x, Direction.y, -Direction.z}
                                              : Vec3{-Direction.x, -Direction.y, Direction.z};
    for (int i = 1; i <= BasisCount; ++i) {
        const Complex current = s.CurrentVector[FirstUnknown + i - 1];
        const Vec3 ri = PointAt(i);
        // Passing Radius as the least distance keeps the field finite for points on the axis.
        AddShortElementNearField(f, Direction, current, SegmentLength, r - ri, Radius);
        if (plane)
            AddShortElementNearField(f, image, current, SegmentLength, r - Mirror(ri), Radius);
    }
    AddFieldsTo(f, ex, ey, ez, hx, hy, hz);
}

void AddFieldsTo(const Complex (&f)[6], Complex& ex, Complex& ey, Complex& ez, Complex& hx,
                 Complex& hy, Complex& hz) {
    ex += f[0];
    ey += f[1];
    ez += f[2];
    hx += f[3];
    hy += f[4];
    hz += f[5];
}

void AddShortElementNearField(Complex (&f)[6], Vec3 u, Complex current, double length, Vec3 d,
                              double minDistance) {
    const Complex k = Engine().WaveNumber;
    double r = Norm(d);
    // Only the scalar distance is raised. At d = 0 the cross product makes H vanish and E keeps
    // just its f1 term, with no division by zero.
    if (r < minDistance)
        r = minDistance;
    const Complex jkr = ImagUnit * k * r;
    const Complex phase = std::exp(-jkr);
    const Complex ch = (length * 0.25 * (1 / Pi)) * (1.0 + jkr) * phase / (r * r * r);
    const Complex j0 = current * u.x, j1 = current * u.y, j2 = current * u.z;
    f[3] += ch * (j1 * d.z - j2 * d.y);
    f[4] += ch * (j2 * d.x - j0 * d.z);
    f[5] += ch * (j0 * d.y - j1 * d.x);
    // Divides by k, so SetMedium must have set a nonzero wave number.
    const Complex ce = (-ImagUnit * EtaOver4Pi * length / k) * phase;
    const Complex k2r2 = k * k * r * r;
    const Complex f1 = (k2r2 - 1.0 - jkr) / (r * r * r);
    const Complex f2 = (3.0 + 3.0 * jkr - k2r2) / (r * r * r * r * r);
    const Complex dj = j0 * d.x + j1 * d.y + j2 * d.z;
    f[0] += ce * (f1 * j0 + f2 * dj * d.x);
    f[1] += ce * (f1 * j1 + f2 * dj * d.y);
    f[2] += ce * (f1 * j2 + f2 * dj * d.z);
}

namespace {

void AppendRow(std::string& out, int point, int wireNumber, Vec3 p, Complex current,
               int precision) {
    const double re = current.real(), im = current.imag();
    const double magnitude = std::sqrt(re * re + im * im);
    // A zero current is given phase 0 explicitly, since atan2 returns 180 degrees for a real part
    // of -0.0.
    const double phase = (re == 0 && im == 0) ? 0.0 : std::atan2(im, re) * 57.29577951308232;
    out += std::to_string(point) + ' ' + std::to_string(wireNumber);
    for (double v : {p.x, p.y, p.z, re, im, magnitude, phase}) {
        out += ' ';
        out += base::FormatG(v, precision);
    }
    out += '\n';
}

} // namespace

// Uses BasisCount + 2 point numbers: with 3 basis functions and firstPoint 10 the rows run from 10
// to 14. The wire number counts from 1, the index for JunctionCurrentAt from 0.
std::string Wire::CurrentRows(int wireNumber, int firstPoint, int precision) const {
    const EngineState& s = Engine();
    const int w = wireNumber - 1;
    std::string rows;
    AppendRow(rows, firstPoint, wireNumber, Start, JunctionCurrentAt(w, true), precision);
    for (int i = 1; i <= BasisCount; ++i)
        AppendRow(rows, firstPoint + i, wireNumber, PointAt(i),
                  s.CurrentVector[FirstUnknown + i - 1], precision);
    AppendRow(rows, firstPoint + BasisCount + 1, wireNumber, End, JunctionCurrentAt(w, false),
              precision);
    return rows;
}

} // namespace engine
