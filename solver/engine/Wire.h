#pragma once
// One straight wire of the structure with its triangle basis functions, the
// contacts of its ends, and its share of the currents, fields and plane-wave
// excitation.
#include "solver/engine/EngineState.h"

#include <string>

namespace engine {

class Wire {
public:
    int StartJoin = -1;
    int EndJoin = -1;
    unsigned char StartJoinsStart = 0;
    unsigned char EndJoinsStart = 0;
    int GroundContact = 0;
    unsigned char SaveCurrent = 1;
    int StartOnWall = 0;
    int EndOnWall = 0;
    Vec3 Start;
    Vec3 End;
    double Radius = 0;
    double Length = 0;
    double SegmentLength = 0;
    Vec3 Direction;
    int BasisCount = 0;
    int FirstUnknown = 0;

    Wire(double x1, double y1, double z1, double x2, double y2, double z2, double radius,
         int basisCount, int firstUnknown);

    void ComputeLength();
    void ComputeDirection();

    int GetBasisCount() const { return BasisCount; }
    double GetSegmentLength() const { return SegmentLength; }
    double GetRadius() const { return Radius; }
    int GetFirstUnknown() const { return FirstUnknown; }
    Vec3 GetStart() const { return Start; }
    Vec3 GetEnd() const { return End; }
    Vec3 GetDirection() const { return Direction; }
    // Point at position s, counted in segments from Start.
    Vec3 PointAt(double s) const;
    Vec3 ChargePointBefore(int i) const { return PointAt(i - 0.5); }
    Vec3 ChargePointAfter(int i) const { return PointAt(i + 0.5); }

    // Adds the far field in direction (theta, phi), degrees.
    void AddFarField(Complex& eTheta, Complex& ePhi, double thetaDeg, double phiDeg) const;
    // Adds the plane-wave excitation; angles in radians.
    void AddPlaneWave(double theta, double phi, double gamma) const;
    // Adds E and H at (x, y, z) in free space or above the ground plane.
    void AddNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy, Complex& hz,
                      double x, double y, double z) const;
    // Adds E at (x, y, z) inside the cavity; H is left unchanged.
    void AddCavityNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy,
                            Complex& hz, double x, double y, double z) const;
    // The wire's N + 2 current rows (end 1, the basis functions, end 2).
    std::string CurrentRows(int wireNumber, int firstPoint, int precision) const;
};

// Records joins of later wires to wire `a` (ends closer than 0.001 radius).
void FindWireJunctions(Wire& wire, int a);
// Marks ends on the plane z = 0 and, in a cavity run, on the cavity walls.
void FindWireContacts(Wire& wire);

// exp(j*k*m) for a real m with the complex wave number.
Complex PhaseFactor(double m);

// Direction (theta, phi) in radians: r-hat and the sines and cosines.
struct Angles {
    Vec3 rhat;
    double ct, st, cp, sp;
    // Unit incident field -cos(gamma)*theta-hat + sin(gamma)*phi-hat.
    Vec3 Polarisation(double gamma) const;
};
Angles MakeAngles(double theta, double phi);

// Adds to (Ex, Ey, Ez, Hx, Hy, Hz) the complete E and H of the short element current*length*u seen
// at the distance vector d; the distance is raised to minDistance, d is kept.
void AddShortElementNearField(Complex (&f)[6], Vec3 u, Complex current, double length, Vec3 d,
                              double minDistance);

void AddFieldsTo(const Complex (&f)[6], Complex& ex, Complex& ey, Complex& ez, Complex& hx,
                 Complex& hy, Complex& hz);

// Current entering the wire at its start (atStart) or end from the junctions.
Complex JunctionCurrentAt(int wireIndex, bool atStart);

} // namespace engine
