// The cavity solver with the library beside the program: resonances of a
// floor probe, reciprocity, and free space as the limit of a large lossy box.
#include "CavitySupport.h"

#include "solver/engine/ConCur.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

constexpr double Lx = 1.0, Ly = 0.6, Lz = 0.8;

class CavityPhysics : public CavityTest {};

// Input impedance of a 5 cm probe (radius 1 mm) standing on the floor at
// (x, y), fed at its wall junction.
Complex ProbeImpedance(double x, double y, double f) {
    const int n = PrepareCavityRun({{x, y, 0, x, y, 0.05, 1e-3, 3}}, f);
    EXPECT_EQ(engine::Engine().JunctionList.size(), 1u);
    engine::FillMatrix();
    SolveWith({{n - 1, 1.0}});
    return 1.0 / engine::Engine().CurrentVector[n - 1];
}

// Poles of X_in between fmin and fmax. Between poles X rises (Foster), so
// a fall between two samples holds a pole; bisection keeps the sample before
// it on the rising branch. Away from poles and zeros R_in is negligible.
std::vector<double> ProbePoles(double x, double y, double fmin, double fmax) {
    std::vector<double> poles;
    const double step = 2e6;
    double f0 = fmin;
    Complex z0 = ProbeImpedance(x, y, f0);
    for (double f1 = f0 + step; f1 < fmax; f1 += step) {
        const Complex z1 = ProbeImpedance(x, y, f1);
        if (std::abs(z1.imag()) > 50) {
            EXPECT_LT(std::abs(z1.real()), 1e-4 * std::abs(z1.imag())) << f1;
        }
        if (z1.imag() < z0.imag()) {
            double a = f0, b = f1;
            while (b - a > 0.05e6) {
                const double m = (a + b) / 2;
                (ProbeImpedance(x, y, m).imag() > z0.imag() ? a : b) = m;
            }
            poles.push_back((a + b) / 2);
        }
        f0 = f1;
        z0 = z1;
    }
    return poles;
}

// f_mnp = (c/2) sqrt((m/Lx)^2 + (n/Ly)^2 + (p/Lz)^2).
double ModeFrequency(int m, int n, int p) {
    return C0 / 2 * std::sqrt(std::pow(m / Lx, 2) + std::pow(n / Ly, 2) + std::pow(p / Lz, 2));
}

bool HasPoleNear(const std::vector<double>& poles, double f) {
    for (double p : poles)
        if (std::abs(p - f) <= 0.005 * f)
            return true;
    return false;
}

// TM110, TM111, TM112, TM310, TM311: odd in m and n, coupled at the centre.
const double CentreModes[] = {291.35e6, 346.40e6, 474.67e6, 514.43e6, 547.49e6};

TEST_F(CavityPhysics, FloorProbeAtTheCentre) {
    EXPECT_NEAR(ModeFrequency(1, 1, 0), CentreModes[0], 0.01e6);
    EXPECT_NEAR(ModeFrequency(3, 1, 1), CentreModes[4], 0.01e6);
    SetCavity(Lx, Ly, Lz, 0, 1e-6, false);
    const std::vector<double> poles = ProbePoles(Lx / 2, Ly / 2, 230e6, 560e6);
    EXPECT_EQ(poles.size(), std::size(CentreModes));
    for (double f : CentreModes)
        EXPECT_TRUE(HasPoleNear(poles, f)) << f;
    // TM210, TM211 (zero at the centre) and the TE-only 239.95 and 312.28 MHz.
    for (double f : {390.24e6, 432.89e6, 239.95e6, 312.28e6})
        EXPECT_FALSE(HasPoleNear(poles, f)) << f;
}

TEST_F(CavityPhysics, FloorProbeOffCentreSeesTM210AndTM211) {
    SetCavity(Lx, Ly, Lz, 0, 1e-6, false);
    const std::vector<double> poles = ProbePoles(Lx / 4, Ly / 3, 380e6, 440e6);
    for (double f : {390.24e6, 432.89e6})
        EXPECT_TRUE(HasPoleNear(poles, f)) << f;
}

TEST_F(CavityPhysics, LossyFloorProbePeaksAtTheResonances) {
    SetCavity(Lx, Ly, Lz, 1000, 1e-6, false);
    for (double f : CentreModes) {
        const double r = ProbeImpedance(Lx / 2, Ly / 2, f).real();
        EXPECT_GT(r, 3 * ProbeImpedance(Lx / 2, Ly / 2, f * 0.995).real()) << f;
        EXPECT_GT(r, 3 * ProbeImpedance(Lx / 2, Ly / 2, f * 1.005).real()) << f;
    }
}

// A floor probe and a bent free wire (two wires, one junction): the two-port
// admittances agree both ways, with and without losses.
TEST_F(CavityPhysics, Reciprocity) {
    for (double q : {0.0, 100.0}) {
        SetCavity(Lx, Ly, Lz, q, 1e-6, false);
        const int n = PrepareCavityRun({{0.5, 0.3, 0, 0.5, 0.3, 0.05, 1e-3, 3},
                                        {0.2, 0.2, 0.3, 0.2, 0.2, 0.5, 1e-3, 3},
                                        {0.2, 0.2, 0.5, 0.35, 0.3, 0.55, 1.5e-3, 3}},
                                       4.1e8);
        ASSERT_EQ(engine::Engine().JunctionList.size(), 2u);
        engine::FillMatrix();
        const engine::CMatrix z = engine::Engine().ZMatrix;
        const double scale = z.cwiseAbs().maxCoeff();
        EXPECT_LE((z - z.transpose()).cwiseAbs().maxCoeff(), 1e-10 * scale) << q;
        // Port 1 the probe's wall junction, port 2 the bent wire's junction.
        int p1 = -1, p2 = -1;
        for (const auto& j : engine::Engine().JunctionList)
            (j->WireIndex == 0 ? p1 : p2) = j->MatrixIndex;
        ASSERT_GE(p1, 0);
        ASSERT_GE(p2, 0);
        const auto lu = z.partialPivLu();
        engine::CVector v = engine::CVector::Zero(n);
        v[p1] = 1;
        const Complex y21 = lu.solve(v)[p2];
        v.setZero();
        v[p2] = 1;
        const Complex y12 = lu.solve(v)[p1];
        EXPECT_LE(std::abs(y12 - y21), 1e-10 * std::abs(y12)) << q;
        EXPECT_GT(std::abs(y12), 0.0);
    }
}

// The library's per-thread caches leave the threaded fill bitwise serial.
TEST_F(CavityPhysics, ThreadedFillWithTheLibraryIsBitwiseSerial) {
    SetCavity(Lx, Ly, Lz, 1000, 1e-4, false);
    PrepareCavityRun({{0.5, 0.3, 0, 0.5, 0.3, 0.1, 1e-3, 4},
                      {0.2, 0.2, 0.3, 0.2, 0.2, 0.5, 1e-3, 5},
                      {0.2, 0.2, 0.5, 0.35, 0.3, 0.55, 1.5e-3, 4}},
                     6e8);
    engine::FillMatrixCavity(1);
    const engine::CMatrix serial = engine::Engine().ZMatrix;
    engine::Engine().ZMatrix.setZero();
    engine::FillMatrixCavity(4);
    EXPECT_TRUE(engine::Engine().ZMatrix == serial);
}

// A half-wave dipole at the centre of a 10-wavelength cube with Q = 10: the
// walls are too far away through the losses to matter.
TEST_F(CavityPhysics, LargeLossyCubeApproachesFreeSpace) {
    SetCavity(10, 10, 10, 10, 1e-4, false);
    const int n = PrepareCavityRun({{5, 5, 4.75, 5, 5, 5.25, 1e-3, 9}}, F1m);
    engine::FillMatrix();
    SolveWith({{4, 1.0}});
    const Complex cavity = 1.0 / engine::Engine().CurrentVector[4];
    // Free-space kernels with the same complex k and eps.
    engine::Engine().UseFreeSpace = 1;
    engine::Engine().ZMatrix.setZero(n, n);
    engine::FillMatrix();
    SolveWith({{4, 1.0}});
    const Complex free = 1.0 / engine::Engine().CurrentVector[4];
    EXPECT_LT(std::abs(cavity - free), 0.01 * std::abs(free)) << cavity << ' ' << free;
}

} // namespace
