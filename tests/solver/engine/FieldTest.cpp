// Far field, plane-wave excitation and near field: reciprocity, the
// sinusoidal-current closed forms and the boundary conditions of the planes.
#include "Support.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;

// Two-port admittances (Y21, Y12) of ports p1 and p2 by two LU solutions.
std::pair<Complex, Complex> TransferAdmittances(int p1, int p2) {
    engine::EngineState& s = Engine();
    s.ExcitationVector.setZero();
    s.ExcitationVector[p1] = 1.0;
    engine::SolveLU(); // the factors stay in ZMatrix
    const Complex y21 = s.CurrentVector[p2];
    const Complex y11 = s.CurrentVector[p1];
    s.ExcitationVector.setZero();
    s.ExcitationVector[p2] = 1.0;
    engine::SolveFactored();
    const Complex y12 = s.CurrentVector[p1];
    const Complex y22 = s.CurrentVector[p2];
    // Open-circuit transfer impedances of the inverse 2x2.
    const Complex det = y11 * y22 - y12 * y21;
    return {-y21 / det, -y12 / det};
}

TEST(Reciprocity, ParallelDipolesAQuarterWaveApart) {
    const int n = 81;
    StartRun({Dipole(0.5, 1e-3, n), {0.25, 0, -0.25, 0.25, 0, 0.25, 1e-3, n}}, F1m);
    const auto [z21, z12] = TransferAdmittances(n / 2, n + n / 2);
    EXPECT_LT(RelDiff(z12, z21), 1e-10);
    EXPECT_LT(RelDiff(z21, Complex(42.6, -38.5)), 0.05);
}

TEST(Reciprocity, TiltedPairFedOffCentre) {
    StartRun({Dipole(0.5, 1e-3, 31), {0.3, 0.1, -0.2, 0.45, 0.05, 0.25, 2e-3, 23}}, F1m);
    const auto [z21, z12] = TransferAdmittances(9, 31 + 15);
    EXPECT_LT(RelDiff(z12, z21), 1e-10);
}

// Receiving equals transmitting: the port current under a 1 V/m wave from
// (theta, phi), gamma = 0, is 4*pi*E_theta/(j*omega*mu0) of the pattern sent
// with 1 V at that port. Bent structure with junctions.
TEST(Reciprocity, PlaneWaveCurrentEqualsTransmittedPattern) {
    StartRun({{0, 0, 0.3, 0, 0, 0, 1e-3, 9},
              {0, 0, 0, 0.2, 0.1, 0, 1e-3, 7},
              {0.2, 0.1, 0, 0.2, 0.1, -0.25, 1.5e-3, 8}},
             F1m);
    ASSERT_EQ(Engine().JunctionList.size(), 2u);
    const int port = 12; // wire 2, off centre
    engine::EngineState& s = Engine();
    const double w = s.Omega;
    SolveWith({{port, 1.0}});
    const engine::CVector sent = s.CurrentVector;
    for (auto [theta, phi] : {std::pair{30.0, 20.0}, {90.0, 0.0}, {135.0, -70.0}}) {
        s.CurrentVector = sent;
        const Complex eTheta = engine::FarField(theta, phi).first;
        const Complex expected = 4 * M_PI * eTheta / (engine::ImagUnit * w * engine::Mu0);
        s.ExcitationVector.setZero();
        engine::SetupPlaneWave(theta * M_PI / 180, phi * M_PI / 180, 0.0);
        engine::SolveFactored();
        EXPECT_LT(RelDiff(s.CurrentVector[port], expected), 1e-9) << theta << " " << phi;
    }
}

TEST(PlaneWave, BroadsideWaveOnAWireAlongY) {
    // From +x with gamma = 90 degrees the field is 1 V/m along +y.
    StartRun({{0, -0.1, 0, 0, 0.1, 0, 1e-3, 3}}, F1m);
    engine::EngineState& s = Engine();
    s.ExcitationVector.setZero();
    engine::SetupPlaneWave(M_PI / 2, 0, M_PI / 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::abs(s.ExcitationVector[i] - Complex(0.05, 0)), 0.0, 1e-15);
}

// Half-wave dipole carrying I_m sin(k(h - |z|)): Ez and H_phi against the
// closed forms of the sinusoidal current.
TEST(NearField, SinusoidalCurrentClosedForms) {
    engine::EngineState& s = Engine();
    engine::ClearLists();
    engine::SetMedium(F1m);
    const double k = s.WaveNumber.real();
    const double h = M_PI / (2 * k);
    const int n = 101;
    engine::BuildWires({Dipole(2 * h, 1e-3, n)});
    engine::PrepareRun(false, false);
    const Complex im(0.3, -0.2);
    const engine::Wire& wire = *s.WireList[0];
    for (int i = 1; i <= n; ++i)
        s.CurrentVector[i - 1] = im * std::sin(k * (h - std::abs(wire.PointAt(i).z)));
    const Complex j = engine::ImagUnit;
    for (double rho : {0.1, 0.2, 0.5})
        for (double z : {0.0, 0.1, 0.3}) {
            const double r1 = std::hypot(rho, z - h), r2 = std::hypot(rho, z + h);
            const Complex e1 = std::exp(-j * k * r1), e2 = std::exp(-j * k * r2);
            const Complex ez = -j * 30.0 * im * (e1 / r1 + e2 / r2);
            const Complex hphi = j * im * (e1 + e2) / (4 * M_PI * rho);
            const auto f = engine::NearField(rho, 0, z);
            EXPECT_LT(RelDiff(f[2], ez), 0.01) << rho << " " << z;
            EXPECT_LT(RelDiff(f[4], hphi), 0.01) << rho << " " << z;
        }
}

// On the plane: tangential E vanishes over PEC, tangential H over PMC, for
// wires and junctions alike (a wire standing on the PEC plane included).
TEST(NearField, PlaneBoundaryConditions) {
    for (bool pmc : {false, true}) {
        StartRun({{0, 0, 0.1, 0.2, 0, 0.1, 1e-3, 5},
                  {0.2, 0, 0.1, 0.25, 0.15, 0.3, 1e-3, 6},
                  {0.4, 0, 0, 0.4, 0, 0.2, 1e-3, 4}},
                 F1m, !pmc, pmc);
        SolveWith({{2, 1.0}, {13, 0.5}});
        for (auto [x, y] : {std::pair{0.05, 0.02}, {0.3, -0.1}, {0.4, 0.05}}) {
            const auto f = engine::NearField(x, y, 0.0);
            const int t = pmc ? 3 : 0; // Hx, Hy or Ex, Ey
            const double normal = std::abs(f[t + 2]) + 1e-300;
            EXPECT_LT(std::abs(f[t]), 1e-10 * normal) << pmc;
            EXPECT_LT(std::abs(f[t + 1]), 1e-10 * normal) << pmc;
        }
    }
}

} // namespace
} // namespace enginetest
