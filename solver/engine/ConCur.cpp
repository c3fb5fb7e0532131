/*
 * Builds the junction basis functions and adds up their plane-wave excitation and their fields.
 * Each one is handled as a straight element with uniform current, its phase or distance taken at
 * the midpoint. BuildJunctionList needs the wires with their joins and contacts already set, and
 * gives each junction the matrix index that the other methods use in the excitation and current
 * vectors. The field methods need solved currents and add to their arguments, so the caller clears
 * these before summing over elements.
 */
#include "solver/engine/ConCur.h"

#include "solver/engine/Wire.h"

namespace engine {

ConCur::ConCur(double sx, double sy, double sz, double ex, double ey, double ez, double radius,
               double startSegmentLength, double endSegmentLength, int wireIndex,
               int otherWireIndex, unsigned char atWireStart, unsigned char atOtherStart,
               int orientation, int matrixIndex)
    : WireIndex(wireIndex), OtherWireIndex(otherWireIndex), Orientation(orientation),
      AtWireStart(atWireStart), AtOtherStart(atOtherStart), IsTerminal(0),
      Radius(radius), Start{sx, sy, sz}, End{ex, ey, ez}, StartSegmentLength(startSegmentLength),
      EndSegmentLength(endSegmentLength), MatrixIndex(matrixIndex) {
    // The length comes first because the direction divides by it; Start and End must not coincide.
    ComputeLength();
    ComputeDirection();
}

void ConCur::ComputeLength() {
    Length = Distance(End, Start);
}

void ConCur::ComputeDirection() {
    Direction = {(End.x - Start.x) / Length, (End.y - Start.y) / Length,
                 (End.z - Start.z) / Length};
}

namespace {

void Append(int wireUnknowns, Vec3 a, Vec3 b, double radius, double startSegment, double endSegment,
            int wire, int other, unsigned char atWireStart, unsigned char atOtherStart,
            int orientation, unsigned char terminal, double startRadius, double endRadius) {
    auto& list = Engine().JunctionList;
    // Junction unknowns follow the wire unknowns, counted from 0: with 10 wire unknowns the third
    // junction gets index 12. The size must be read before the push_back.
    const int index = wireUnknowns + static_cast<int>(list.size());
    auto j =
        std::make_unique<ConCur>(a.x, a.y, a.z, b.x, b.y, b.z, radius, startSegment, endSegment,
                                 wire, other, atWireStart, atOtherStart, orientation, index);
    j->IsTerminal = terminal;
    j->StartRadius = startRadius;
    j->EndRadius = endRadius;
    // A joint of two wires takes the mean radius, 2 mm for wires of 1 and 3 mm; a terminal keeps
    // its own wire's.
    if (!terminal)
        j->Radius = (startRadius + endRadius) / 2;
    list.push_back(std::move(j));
}

// Centre of the first or last segment of a wire.
Vec3 FirstCentre(const Wire& w) {
    return w.ChargePointBefore(1);
}
Vec3 LastCentre(const Wire& w) {
    return w.ChargePointAfter(w.BasisCount);
}

} // namespace

void BuildJunctionList(int wireUnknowns) {
    EngineState& s = Engine();
    s.JunctionList.clear();
    for (std::size_t wi = 0; wi < s.WireList.size(); ++wi) {
        const Wire& w = *s.WireList[wi];
        const int idx = static_cast<int>(wi);
        const double r = w.Radius, h = w.SegmentLength;
        if (w.StartJoin != -1) {
            const Wire& v = *s.WireList[w.StartJoin];
            const Vec3 a = w.StartJoinsStart ? FirstCentre(v) : LastCentre(v);
            // The element runs from the other wire into this one, so it follows this wire's
            // direction. Where two starts meet it runs against the other wire, hence orientation
            // -1.
            Append(wireUnknowns, a, FirstCentre(w), r, v.SegmentLength, h, idx, w.StartJoin, 1,
                   w.StartJoinsStart, w.StartJoinsStart ? -1 : 1, 0, v.Radius, r);
        }
        if (w.EndJoin != -1) {
            const Wire& v = *s.WireList[w.EndJoin];
            const Vec3 b = w.EndJoinsStart ? FirstCentre(v) : LastCentre(v);
            // Here the element leaves this wire, so the signs are the reverse: +1 when it enters
            // the other wire at its start.
            Append(wireUnknowns, LastCentre(w), b, r, h, v.SegmentLength, idx, w.EndJoin, 0,
                   w.EndJoinsStart, w.EndJoinsStart ? 1 : -1, 0, r, v.Radius);
        }
        // The element crosses the plane into its own image: a first centre at z = 0.05 m starts it
        // at z = -0.05 m. An end on a cavity wall is left to the branches below, so it doesn't get
        // two junctions.
        if (w.GroundContact == 1 && w.StartOnWall == 0)
            Append(wireUnknowns, Mirror(FirstCentre(w)), FirstCentre(w), r, h, h, idx, -1, 1, 0, 1,
                   1, r, r);
        if (w.GroundContact == 2 && w.EndOnWall == 0)
            Append(wireUnknowns, LastCentre(w), Mirror(LastCentre(w)), r, h, h, idx, -1, 0, 1, 1, 1,
                   r, r);
        // On a wall the element stops at the wire end itself, with segment length 0 on that side,
        // as no image half is added.
        if (w.StartOnWall == 1)
            Append(wireUnknowns, w.Start, FirstCentre(w), r, 0, h, idx, -1, 1, 0, 1, 1, r, r);
        if (w.EndOnWall == 1)
            Append(wireUnknowns, LastCentre(w), w.End, r, h, 0, idx, -1, 0, 0, 1, 1, r, r);
    }
}

namespace {

// Direction of the image element: PEC (-ux, -uy, uz), PMC (ux, uy, -uz).
Vec3 ImageDirection(Vec3 u, bool pmc) {
    return pmc ? Vec3{u.x, u.y, -u.z} : Vec3{-u.x, -u.y, u.z};
}

// The image applies under PMC, and under PEC unless the element already
// holds its own image (a ground-plane junction).
bool HasImage(const ConCur& j) {
    const TSimul& simul = Engine().Simul;
    return (simul.PecGroundPlane && !j.IsTerminal) || simul.PmcGroundPlane;
}

} // namespace

void ConCur::AddPlaneWave(double theta, double phi, double gamma) const {
    EngineState& s = Engine();
    // Angles are in radians here, while AddFarField takes degrees.
    const Angles an = MakeAngles(theta, phi);
    const Vec3 e = an.Polarisation(gamma);
    const Vec3 m = GetMidpoint();
    s.ExcitationVector[MatrixIndex] += Length * Dot(e, Direction) * PhaseFactor(Dot(an.rhat, m));
    if (GroundPlane(s)) {
        // This is the field dotted with the conducting plane's image direction; a magnetic wall
        // reverses all three signs. Ground junctions get this term too, as the test above is
        // GroundPlane and not HasImage.
        double sigma = -e.x * Direction.x - e.y * Direction.y + e.z * Direction.z;
        if (s.Simul.PmcGroundPlane)
            sigma = -sigma;
        s.ExcitationVector[MatrixIndex] += Length * sigma * PhaseFactor(Dot(an.rhat, Mirror(m)));
    }
}

void ConCur::AddFarField(Complex& eTheta, Complex& ePhi, double thetaDeg, double phiDeg) const {
    const EngineState& s = Engine();
    const Angles an = MakeAngles(thetaDeg * 0.017453292519943295, phiDeg * 0.017453292519943295);
    const Complex current = s.CurrentVector[MatrixIndex];
    const Vec3 m = GetMidpoint();
    const double c = Mu0 * (0.25 * (1 / Pi)) * Length;
    const Complex a = c * current * PhaseFactor(Dot(an.rhat, m));
    // The field is -jw times the vector potential. The image terms below use +jw for x and y and
    // -jw for z, which gives the same signs as ImageDirection under PEC.
    const Complex mjw = s.Omega * -ImagUnit;
    Complex vx = mjw * a * Direction.x, vy = mjw * a * Direction.y, vz = mjw * a * Direction.z;
    if (HasImage(*this)) {
        Complex ai = c * current * PhaseFactor(Dot(an.rhat, Mirror(m)));
        if (s.Simul.PmcGroundPlane)
            ai = -ai;
        const Complex jw = ImagUnit * s.Omega;
        vx += jw * ai * Direction.x;
        vy += jw * ai * Direction.y;
        vz -= jw * ai * Direction.z;
    }
    // Only the components across the viewing direction are kept, and no distance factor is
    // applied.
    eTheta += an.ct * an.cp * vx + an.ct * an.sp * vy - an.st * vz;
    ePhi += -an.sp * vx + an.cp * vy;
}

void ConCur::AddNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy,
                          Complex& hz, double x, double y, double z) const {
    const EngineState& s = Engine();
    const Complex current = s.CurrentVector[MatrixIndex];
    const Vec3 r{x, y, z};
    const Vec3 m = GetMidpoint();
    Complex f[6] = {};
    AddShortElementNearField(f, Direction, current, Length, r - m, Radius);
    // The image carries the same current at the mirrored midpoint; its sign sits entirely in the
    // direction.
    if (HasImage(*this))
        AddShortElementNearField(f, ImageDirection(Direction, s.Simul.PmcGroundPlane != 0), current,
                                 Length, r - Mirror(m), Radius);
    AddFieldsTo(f, ex, ey, ez, hx, hy, hz);
}

} // namespace engine
