#pragma once
// Junction basis function: a triangle across a joint of two wires, across a
// wire end on the ground plane (into the image) or onto a cavity wall.
#include "solver/engine/EngineState.h"

namespace engine {

class ConCur {
public:
    int WireIndex = 0;
    int OtherWireIndex = -1;
    int Orientation = 1;
    unsigned char AtWireStart = 0;
    unsigned char AtOtherStart = 0;
    unsigned char IsTerminal = 0;
    double Radius = 0;
    double StartRadius = 0;
    double EndRadius = 0;
    Vec3 Start;
    Vec3 End;
    double Length = 0;
    Vec3 Direction;
    double StartSegmentLength = 0;
    double EndSegmentLength = 0;
    int MatrixIndex = 0;

    ConCur(double sx, double sy, double sz, double ex, double ey, double ez, double radius,
           double startSegmentLength, double endSegmentLength, int wireIndex, int otherWireIndex,
           unsigned char atWireStart, unsigned char atOtherStart, int orientation, int matrixIndex);

    void ComputeLength();
    void ComputeDirection();

    double GetLength() const { return Length; }
    double GetRadius() const { return Radius; }
    double GetStartSegmentLength() const { return StartSegmentLength; }
    double GetEndSegmentLength() const { return EndSegmentLength; }
    int GetMatrixIndex() const { return MatrixIndex; }
    Vec3 GetDirection() const { return Direction; }
    Vec3 GetStart() const { return Start; }
    Vec3 GetEnd() const { return End; }
    Vec3 GetMidpoint() const { return Start + (Length / 2) * Direction; }

    void AddPlaneWave(double theta, double phi, double gamma) const;
    void AddFarField(Complex& eTheta, Complex& ePhi, double thetaDeg, double phiDeg) const;
    void AddNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy, Complex& hz,
                      double x, double y, double z) const;
    // Adds E at (x, y, z) inside the cavity; H is left unchanged.
    void AddCavityNearField(Complex& ex, Complex& ey, Complex& ez, Complex& hx, Complex& hy,
                            Complex& hz, double x, double y, double z) const;
};

// Empties JunctionList and builds the junctions of the wires' joins and
// contacts; `wireUnknowns` is the number of wire unknowns (NW).
void BuildJunctionList(int wireUnknowns);

} // namespace engine
