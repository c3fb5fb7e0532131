#pragma once
// Textbook references for shielded lines, written apart from the cable models:
// the internal impedance of a round wire (Bessel J of complex argument by its
// power series), the inner-surface impedance of a tube (Schelkunoff, modified
// Bessel functions by their large-argument expansions), the exact tube and
// wire at any frequency (40 digits, from the script beside these tests), the
// thin-wall transfer impedance, and the chain-parameter solution of a
// shielded line written in its inner and outer circuits' own variables.
#include "core/yrlapro/LineModels.h"

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <cstdio>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace yrlapro::test::shield_reference {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kLight = 299792458.0;

// A coax over a perfect plane, 1 cm up: inner wire 0.45 mm of copper in a tube
// of 1.5 mm inner radius and 0.25 mm wall of conductivity sigma, polyethylene.
constexpr double kCoaxInner = 0.45e-3, kCoaxA = 1.5e-3, kCoaxWall = 0.25e-3;
inline std::vector<std::string> CoaxRows(double sigma) {
    char shield[128];
    std::snprintf(shield, sizeof shield, "0 0.01 0.0015 0.00025 0 2.25 0 1 1 %.17g 1 S", sigma);
    return {"1 1 1e9 0 Ground", "0 0 1 1", shield, "0 0.01 0.00045 0 1 1 5.8e7 C1"};
}

inline double WireDcResistance(double a, double sigma) {
    return 1 / (sigma * kPi * a * a);
}

// J_n(z) by its power series (|z| up to a few tens).
inline cd BesselJ(int n, cd z) {
    cd term = 1;
    for (int k = 1; k <= n; ++k)
        term *= z / (2.0 * k);
    cd sum = term;
    const cd q = -z * z / 4.0;
    for (int k = 1; k < 400; ++k) {
        term *= q / (double(k) * double(k + n));
        sum += term;
        if (std::abs(term) < 1e-18 * std::abs(sum))
            break;
    }
    return sum;
}

// Internal impedance per metre of a round wire: k/(2πaσ)·J0(ka)/J1(ka).
inline cd WireInternalImpedance(double w, double sigma, double a) {
    const cd k = std::sqrt(cd(0, -w * kMu0 * sigma));
    return k / (2 * kPi * a * sigma) * BesselJ(0, k * a) / BesselJ(1, k * a);
}

// The sum Σ (±1)^k a_k(ν)/z^k of the large-argument expansions of I_ν and K_ν.
inline cd HankelSum(int nu, cd z, double sign) {
    cd term = 1, sum = 1;
    for (int k = 1; k < 60; ++k) {
        const cd next =
            term * (4.0 * nu * nu - (2.0 * k - 1) * (2.0 * k - 1)) / (8.0 * k * z) * sign;
        if (std::abs(next) > std::abs(term))
            break; // the expansion starts to diverge
        term = next;
        sum += term;
        if (std::abs(term) < 1e-17)
            break;
    }
    return sum;
}
inline cd BesselI(int nu, cd z) { // Re z large
    return std::exp(z) / std::sqrt(2 * kPi * z) * HankelSum(nu, z, -1);
}
inline cd BesselK(int nu, cd z) {
    return std::sqrt(kPi / (2.0 * z)) * std::exp(-z) * HankelSum(nu, z, 1);
}

// Schelkunoff's inner-surface impedance per metre of a tube a < r < b (its
// current returning inside it), for walls many skin depths from the axis.
inline cd TubeInnerSurfaceImpedance(double w, double sigma, double a, double b) {
    const cd g = std::sqrt(cd(0, w * kMu0 * sigma));
    const cd ga = g * a, gb = g * b;
    const cd num = BesselI(0, ga) * BesselK(1, gb) + BesselK(0, ga) * BesselI(1, gb);
    const cd den = BesselI(1, gb) * BesselK(1, ga) - BesselI(1, ga) * BesselK(1, gb);
    return g / (2 * kPi * a * sigma) * num / den;
}

// The thin wall of a shield: resistance R0 over the geometric-mean radius,
// corner ωg where the skin depth is the wall.
struct ThinWall {
    double R0, wg;
};
inline ThinWall Wall(double sigma, double a, double d) {
    return {1 / (2 * kPi * sigma * d * std::sqrt(a * (a + d))), 2 / (kMu0 * sigma * d * d)};
}
// A homogeneous wall's transfer impedance, R0·τ/sinh τ, τ = (1 + j)·sqrt(ω/ωg).
inline cd TubeTransferImpedance(double w, double R0, double wg) {
    const cd tau = cd(1, 1) * std::sqrt(w / wg);
    return w == 0 ? cd(R0) : R0 * tau / std::sinh(tau);
}

// A wall's three impedances per metre: its inner and outer surfaces (each
// circuit's return) and its transfer impedance.
struct WallTerms {
    cd Zii, Zoo, Zt;
};

// The exact tube a < r < b and the round wire inside it at each frequency:
// Schelkunoff's surface and transfer impedances and the wire's Bessel
// impedance, from the 40-digit script beside these tests.
struct ExactLine {
    double f;
    WallTerms wall;
    cd Zwire;
};
inline std::vector<ExactLine> ExactTubeAndWire(double sigmaTube, double a, double b,
                                               double sigmaWire, double aWire,
                                               const std::vector<double>& freqs) {
    std::string command = "/usr/bin/python3 '" YRLA_SOURCE_DIR
                          "/tests/core/yrlapro/tube_reference.py'";
    char number[40];
    for (double v : {sigmaTube, a, b, sigmaWire, aWire}) {
        std::snprintf(number, sizeof number, " %.17g", v);
        command += number;
    }
    for (double f : freqs) {
        std::snprintf(number, sizeof number, " %.17g", f);
        command += number;
    }
    std::vector<ExactLine> out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    double v[9];
    while (std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3],
                       &v[4], &v[5], &v[6], &v[7], &v[8]) == 9)
        out.push_back({v[0], {cd(v[1], v[2]), cd(v[3], v[4]), cd(v[5], v[6])}, cd(v[7], v[8])});
    if (::pclose(pipe) != 0)
        out.clear();
    return out;
}

// Conductor voltages referred to the plane from the circuits' own: the shield's
// V_s, then each wire's V_s + V'_k.
inline Eigen::MatrixXd ToGround(int m) {
    Eigen::MatrixXd T = Eigen::MatrixXd::Identity(m + 1, m + 1);
    T.col(0).setOnes();
    return T;
}

// e^A by scaling and squaring of its Taylor series.
inline Eigen::MatrixXcd Expm(const Eigen::MatrixXcd& A) {
    const double norm = A.cwiseAbs().rowwise().sum().maxCoeff();
    const int s = norm > 0.25 ? int(std::ceil(std::log2(norm / 0.25))) : 0;
    const Eigen::MatrixXcd M = A / std::pow(2.0, s);
    const Eigen::Index n = A.rows();
    Eigen::MatrixXcd sum = Eigen::MatrixXcd::Identity(n, n), term = sum;
    for (int k = 1; k < 30; ++k) {
        term = term * M / double(k);
        sum += term;
    }
    for (int i = 0; i < s; ++i)
        sum = sum * sum;
    return sum;
}

// A line of one shield around m wires in the circuits' own variables: the
// outer circuit (shield against the plane) Zo, Yo; the inner circuit (the
// wires against the shield) Zi, Yi; the wires' own impedances Zk; the wall's
// inner and outer surface impedances and its transfer impedance.
struct Circuits {
    cd Zo, Yo;
    Eigen::MatrixXcd Zi, Yi;
    Eigen::VectorXcd Zk; // empty: perfect wires
    WallTerms wall;
};

// The complete system's per-metre L and C (shield first, referred to the
// ground) in the circuits' own variables: T⁻¹·L·T⁻ᵀ and Tᵀ·C·T.
inline std::array<Eigen::MatrixXd, 2> SplitIntoCircuits(const LineParams& full) {
    const Eigen::MatrixXd T = ToGround(int(full.Lt.rows()) - 1);
    return {Eigen::MatrixXd(T.inverse() * full.Lt.real() * T.transpose().inverse()),
            Eigen::MatrixXd(T.transpose() * full.Ct.real() * T)};
}

// The circuits at ω of a cable of one shield around round wires of internal
// impedance Zwire each, from its complete system's L and C.
inline Circuits CircuitsOf(const LineParams& full, double w, cd Zwire, const WallTerms& wall) {
    const auto [L, C] = SplitIntoCircuits(full);
    const Eigen::Index m = L.rows() - 1;
    Circuits c;
    c.Zo = cd(0, w * L(0, 0));
    c.Yo = cd(0, w * C(0, 0));
    c.Zi = cd(0, w) * L.bottomRightCorner(m, m).cast<cd>();
    c.Yi = cd(0, w) * C.bottomRightCorner(m, m).cast<cd>();
    c.Zk = Eigen::VectorXcd::Constant(m, Zwire);
    c.wall = wall;
    return c;
}

// Per-metre matrices of the state [V_s, V'; I_o, I] with I_o the outer
// circuit's current (the shield's own plus the wires'):
//   −dV_s/dz = (Zo + Zoo)·I_o − Zt·ΣI,  −dV'/dz = (Zi + Zk + Zii·1·1ᵀ)·I − Zt·I_o
//   −dI_o/dz = Yo·V_s,                    −dI/dz  = Yi·V'
inline std::array<Eigen::MatrixXcd, 2> CircuitMatrices(const Circuits& c) {
    const Eigen::Index m = c.Zi.rows(), n = m + 1;
    Eigen::MatrixXcd Z = Eigen::MatrixXcd::Zero(n, n), Y = Eigen::MatrixXcd::Zero(n, n);
    Z(0, 0) = c.Zo + c.wall.Zoo;
    Z.row(0).tail(m).setConstant(-c.wall.Zt);
    Z.col(0).tail(m).setConstant(-c.wall.Zt);
    Z.bottomRightCorner(m, m) = c.Zi + Eigen::MatrixXcd::Constant(m, m, c.wall.Zii);
    if (c.Zk.size() == m)
        Z.bottomRightCorner(m, m).diagonal() += c.Zk;
    Y(0, 0) = c.Yo;
    Y.bottomRightCorner(m, m) = c.Yi;
    return {Z, Y};
}

// Two wires in a shield grounded at both ends: 1 V behind R on wire 1 at end
// 1, R at its end 2 and at both ends of wire 2. The near- and far-end
// voltages of wire 2 from the chain matrix e^{−[0 Z; Y 0]·ℓ}.
inline std::array<cd, 2> PairCrosstalk(const Circuits& c, double len, double R) {
    const auto [Z, Y] = CircuitMatrices(c);
    const Eigen::Index n = Z.rows();
    Eigen::MatrixXcd M = Eigen::MatrixXcd::Zero(2 * n, 2 * n);
    M.topRightCorner(n, n) = -Z;
    M.bottomLeftCorner(n, n) = -Y;
    const Eigen::MatrixXcd Phi = Expm(M * len);
    // Unknown: the state at z = 0. Rows: the end conditions.
    Eigen::MatrixXcd A = Eigen::MatrixXcd::Zero(2 * n, 2 * n);
    Eigen::VectorXcd b = Eigen::VectorXcd::Zero(2 * n);
    A(0, 0) = 1;           // V_s(0) = 0
    A.row(1) = Phi.row(0); // V_s(ℓ) = 0
    for (Eigen::Index k = 1; k < n; ++k) {
        A(2 * k, k) = 1; // V'(0) + R·I(0) = source
        A(2 * k, n + k) = R;
        A.row(2 * k + 1) = Phi.row(k) - R * Phi.row(n + k); // V'(ℓ) − R·I(ℓ) = 0
    }
    b(2) = 1;
    const Eigen::VectorXcd x0 = A.partialPivLu().solve(b);
    const Eigen::VectorXcd xl = Phi * x0;
    return {x0(2), xl(2)};
}

// A coax driven by 1 A into its wire at end 1, the shield grounded there and
// open at end 2 (no outer current), the wire at end 2 on the shield through
// R (0: shorted): the wire's voltage at end 1.
inline cd CoaxInputVoltage(const Circuits& c, double len, double R) {
    const auto [Z, Y] = CircuitMatrices(c);
    Eigen::Matrix4cd M = Eigen::Matrix4cd::Zero();
    M.topRightCorner(2, 2) = -Z;
    M.bottomLeftCorner(2, 2) = -Y;
    const Eigen::Matrix4cd Phi = Expm(M * len);
    // State [V_s, V', I_o, I] at z = 0: V_s = 0, I = 1; at ℓ: I_o = 0, V' = R·I.
    Eigen::Matrix4cd A = Eigen::Matrix4cd::Zero();
    Eigen::Vector4cd b = Eigen::Vector4cd::Zero();
    A(0, 0) = 1;
    A(1, 3) = 1;
    b(1) = 1;
    A.row(2) = Phi.row(2);
    A.row(3) = Phi.row(1) - R * Phi.row(3);
    const Eigen::Vector4cd x0 = A.partialPivLu().solve(b);
    return x0(1);
}

// A coax (one wire in the shield) lit by a field that drives E per metre,
// the same all along, in its outer circuit: the wave at normal incidence over
// the plane (Agrawal's form, no vertical field). The shield's ends reach the
// plane through Rg, the wire's ends the shield through R. The state [V_s, V',
// I_o, I] obeys dx/dz = M·x + s with s = [E, 0, 0, 0]; x(ℓ) = Φ·x(0) + g with
// [Φ g; 0 1] = e^{[M s; 0 0]·ℓ}. Returns V_s(0), V_s(ℓ), V'(0), V'(ℓ).
inline std::array<cd, 4> LitCoax(const Circuits& c, double len, cd E, double Rg, double R) {
    const auto [Z, Y] = CircuitMatrices(c);
    Eigen::MatrixXcd A = Eigen::MatrixXcd::Zero(5, 5);
    A.block(0, 2, 2, 2) = -Z;
    A.block(2, 0, 2, 2) = -Y;
    A(0, 4) = E;
    const Eigen::MatrixXcd P = Expm(A * len);
    const Eigen::MatrixXcd Phi = P.topLeftCorner(4, 4);
    const Eigen::VectorXcd g = P.col(4).head(4);
    Eigen::Matrix4cd B = Eigen::Matrix4cd::Zero();
    Eigen::Vector4cd b = Eigen::Vector4cd::Zero();
    const double load[2] = {Rg, R};
    for (int k = 0; k < 2; ++k) {
        B(2 * k, k) = 1; // V(0) + R·I(0) = 0
        B(2 * k, 2 + k) = load[k];
        B.row(2 * k + 1) = Phi.row(k) - load[k] * Phi.row(2 + k); // V(ℓ) − R·I(ℓ) = 0
        b(2 * k + 1) = -(g(k) - load[k] * g(2 + k));
    }
    const Eigen::Vector4cd x0 = B.partialPivLu().solve(b);
    const Eigen::Vector4cd xl = Phi * x0 + g;
    return {x0(0), xl(0), x0(1), xl(1)};
}

} // namespace yrlapro::test::shield_reference
