/*
 * Drives the engine through one run by changing the shared EngineState that Engine() returns.
 * SetMedium fixes the wave number that phases and fields read, BuildWires fills WireList and
 * numbers the unknowns, and PrepareRun finds joins, has the junction list built and sizes the
 * system. FarField and NearField sum the shares of wires and junctions and need a solved
 * CurrentVector, while SetupPlaneWave needs an ExcitationVector that is already sized.
 */
#include "solver/engine/Steps.h"

#include "solver/engine/Cavity.h"
#include "solver/engine/ConCur.h"
#include "solver/engine/Stop.h"
#include "solver/engine/Wire.h"

#include <cmath>

namespace engine {

namespace {

// Principal square root in polar form, angle 0 at w = 0.
Complex PolarSqrt(Complex w) {
    const double modulus = std::sqrt(std::abs(w));
    // Halving the atan2 angle keeps the root in the right half plane, so a lossy medium with Im(w)
    // < 0 gets Im(k) < 0 and exp(-jkr) decays with distance.
    const double angle = (w == Complex(0, 0)) ? 0.0 : std::atan2(w.imag(), w.real()) / 2;
    return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

} // namespace

void SetMedium(double frequency) {
    EngineState& s = Engine();
    s.Omega = TwoPi * frequency;
    // The lossless values are set first, so a lossy cavity of an earlier call leaves nothing
    // behind.
    s.WaveNumber = Complex(s.Omega * std::sqrt(Eps0 * Mu0), 0);
    s.Epsilon = Complex(Eps0, 0);
    if (s.UseFreeSpace == 0 && s.CavityLossy != 0) {
        if (s.CavityUseQ != 0) {
            const Complex u = 1.0 - ImagUnit / s.CavityQ;
            s.WaveNumber = s.Omega * PolarSqrt(Mu0 * Eps0 * u);
            s.Epsilon = Eps0 * u;
        } else {
            s.Epsilon = Eps0 - ImagUnit * s.CavitySigma / s.Omega;
            s.WaveNumber = s.Omega * PolarSqrt(Mu0 * s.Epsilon);
        }
    }
}

int BuildWires(const std::vector<WireRow>& wires) {
    EngineState& s = Engine();
    s.WireList.clear();
    int first = 0;
    for (const WireRow& w : wires) {
        // Basis counts 3 and 5 give the first unknowns 0 and 3 and a return value of 8.
        s.WireList.push_back(std::make_unique<Wire>(w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, w.radius,
                                                    w.basisCount, first));
        first += w.basisCount;
    }
    return first;
}

int WireUnknowns() {
    int nw = 0;
    for (const auto& w : Engine().WireList)
        nw += w->BasisCount;
    return nw;
}

int PrepareJunctions(bool pecGroundPlane, bool pmcGroundPlane) {
    EngineState& s = Engine();
    // The search is quadratic in the wires: an abort point a wire.
    for (std::size_t a = 0; a < s.WireList.size(); ++a) {
        SafePoint();
        FindWireJunctions(*s.WireList[a], static_cast<int>(a));
    }
    s.Simul.PecGroundPlane = pecGroundPlane ? 1 : 0;
    s.Simul.PmcGroundPlane = pmcGroundPlane ? 1 : 0;
    // Contacts come after the joins because an end on the plane or a wall gives up its join, and
    // before BuildJunctionList so that the marks are final when it runs.
    if (s.Simul.PecGroundPlane || !s.UseFreeSpace)
        for (auto& w : s.WireList)
            FindWireContacts(*w);
    const int nw = WireUnknowns();
    BuildJunctionList(nw);
    return nw + static_cast<int>(s.JunctionList.size());
}

namespace {

void SizeVectors(int n) {
    EngineState& s = Engine();
    // Zeroed for the run because plane waves are added to what the vector already holds.
    s.ExcitationVector.setZero(n);
    s.CurrentVector.setZero(n);
    s.LoadR.assign(n, 0.0);
    s.LoadL.assign(n, 0.0);
    s.LoadC.assign(n, 0.0);
    s.PivotVector.assign(n, 0);
}

} // namespace

void SizeRunState(int n) {
    Engine().ZMatrix.setZero(n, n);
    SizeVectors(n);
}

void SizeRunStateForFill(int n) {
    // Eigen frees a matrix of another size before it allocates, and leaves
    // the new one unwritten.
    Engine().ZMatrix.resize(n, n);
    SizeVectors(n);
}

int PrepareRun(bool pecGroundPlane, bool pmcGroundPlane) {
    const int n = PrepareJunctions(pecGroundPlane, pmcGroundPlane);
    SizeRunState(n);
    Engine().Simul.AbortRequested = 0;
    return n;
}

std::pair<Complex, Complex> FarField(double thetaDeg, double phiDeg) {
    const EngineState& s = Engine();
    Complex eTheta = 0, ePhi = 0;
    for (const auto& w : s.WireList)
        w->AddFarField(eTheta, ePhi, thetaDeg, phiDeg);
    for (const auto& j : s.JunctionList)
        j->AddFarField(eTheta, ePhi, thetaDeg, phiDeg);
    return {eTheta, ePhi};
}

std::array<Complex, 6> NearField(double x, double y, double z) {
    const EngineState& s = Engine();
    std::array<Complex, 6> f{};
    if (!s.UseFreeSpace) {
        RequireGreensLibrary();
        for (const auto& w : s.WireList)
            w->AddCavityNearField(f[0], f[1], f[2], f[3], f[4], f[5], x, y, z);
        for (const auto& j : s.JunctionList)
            j->AddCavityNearField(f[0], f[1], f[2], f[3], f[4], f[5], x, y, z);
        return f;
    }
    for (const auto& w : s.WireList)
        w->AddNearField(f[0], f[1], f[2], f[3], f[4], f[5], x, y, z);
    for (const auto& j : s.JunctionList)
        j->AddNearField(f[0], f[1], f[2], f[3], f[4], f[5], x, y, z);
    return f;
}

// Takes radians where FarField takes degrees. A second call adds a second wave on top of the
// first.
void SetupPlaneWave(double theta, double phi, double gamma) {
    const EngineState& s = Engine();
    for (const auto& w : s.WireList)
        w->AddPlaneWave(theta, phi, gamma);
    for (const auto& j : s.JunctionList)
        j->AddPlaneWave(theta, phi, gamma);
}

} // namespace engine
