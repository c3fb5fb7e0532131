#pragma once
// Small structures and helpers shared by the engine tests.
#include "solver/engine/EngineState.h"
#include "solver/engine/Fill.h"
#include "solver/engine/Solve.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include <vector>

namespace enginetest {

using engine::Complex;

inline constexpr double C0 = 299792458.0;
// lambda = 1 m.
inline constexpr double F1m = 299.792458e6;
// Input impedance of the centre-fed dipole 0.5 m long, 1 mm radius, at
// lambda = 1 m, converged in the mesh (delta gap; such models differ in X).
inline const Complex HalfWaveDipoleReference{86.5, 48.8};

// A straight centre-fed dipole along z, centred at the origin.
inline engine::WireRow Dipole(double length, double radius, int basisCount, double zc = 0) {
    return {0, 0, zc - length / 2, 0, 0, zc + length / 2, radius, basisCount};
}

// An M x M wire grid of square cells at height z, one segment per edge:
// every unknown is a junction ((M + 1)(3M - 1) of them).
inline std::vector<engine::WireRow> WireGrid(int cells, double cell, double z) {
    std::vector<engine::WireRow> wires;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j) {
            wires.push_back({j * cell, i * cell, z, (j + 1) * cell, i * cell, z, 1e-3, 0});
            wires.push_back({i * cell, j * cell, z, i * cell, (j + 1) * cell, z, 1e-3, 0});
        }
    return wires;
}

// Starts a run of `wires` (engine reset first), sets the frequency and fills.
inline int StartRun(const std::vector<engine::WireRow>& wires, double frequency, bool pec = false,
                    bool pmc = false, int threads = 0) {
    engine::ClearLists();
    engine::EngineState& s = engine::Engine();
    s.UseFreeSpace = 1;
    s.LoadsFromFiles = 0;
    s.SweepLoadsFromFiles = 0;
    s.FillThreads = threads;
    engine::BuildWires(wires);
    const int n = engine::PrepareRun(pec, pmc);
    engine::SetMedium(frequency);
    engine::FillMatrix();
    return n;
}

// Solves with the given excitation entries (unknown, volts) by LU; keeps
// the factors in ZMatrix.
inline void SolveWith(const std::vector<std::pair<int, Complex>>& sources) {
    engine::EngineState& s = engine::Engine();
    s.ExcitationVector.setZero();
    for (auto [k, v] : sources)
        s.ExcitationVector[k] = v;
    engine::SolveLU();
}

inline double RelDiff(Complex a, Complex b) {
    return std::abs(a - b) / std::abs(b);
}

} // namespace enginetest

#include <cmath>

namespace enginetest {

// Gauss-Legendre nodes and weights on [a, b].
inline void GaussLegendre(int n, double a, double b, std::vector<double>& x,
                          std::vector<double>& w) {
    x.assign(n, 0);
    w.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        double t = std::cos(M_PI * (i + 0.75) / (n + 0.5));
        double dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = t;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * t * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (t * p1 - p0) / (t * t - 1);
            const double dt = p1 / dp;
            t -= dt;
            if (std::abs(dt) < 1e-15)
                break;
        }
        x[i] = (a + b) / 2 + (b - a) / 2 * t;
        w[i] = (b - a) / (1 - t * t) / (dp * dp);
    }
}

inline double Eta0() {
    return std::sqrt(engine::Mu0 / engine::Eps0);
}

// Radiated power: integral of |rE|^2/(2 eta0) over the sphere, or over the
// upper half-space above a ground plane.
inline double RadiatedPower(bool upperHalf, int nTheta = 48, int nPhi = 48) {
    std::vector<double> u, wu;
    GaussLegendre(nTheta, upperHalf ? 0.0 : -1.0, 1.0, u, wu);
    double sum = 0;
    for (int i = 0; i < nTheta; ++i) {
        const double theta = std::acos(u[i]) * 180 / M_PI;
        for (int j = 0; j < nPhi; ++j) {
            const double phi = 360.0 * j / nPhi;
            const auto [et, ep] = engine::FarField(theta, phi);
            sum += wu[i] * (2 * M_PI / nPhi) * (std::norm(et) + std::norm(ep));
        }
    }
    return sum / (2 * Eta0());
}

// Half the real part of sum V * conj(I) over the excitation.
inline double InputPower() {
    const engine::EngineState& s = engine::Engine();
    double p = 0;
    for (Eigen::Index k = 0; k < s.ExcitationVector.size(); ++k)
        p += 0.5 * (s.ExcitationVector[k] * std::conj(s.CurrentVector[k])).real();
    return p;
}

} // namespace enginetest
