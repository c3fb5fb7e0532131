// The mesh shield against its closed forms and against J0/J1 computed here
// independently (power series for small, Hankel's expansion for large |x|).
#include "shield/skarmnat/skarmnat.h"

#include "shield/shellfactor/ShellFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using C = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 1.2566370614359173e-6;

// A 10 × 10 × 5 m zone (R 3.75 m), 0.1 m mesh of 4 mm copper wire.
constexpr double kR = 3.75, kMesh = 0.1, kRw = 0.002, kCopper = 5.76e7;

// J0(x)/J1(x): the series for |x| < 20, else H1₀/H1₁ by Hankel's expansion,
// which is the ratio to e^(−2|Im x|) for Im x < 0, the mesh's case.
C BesselRatio(C x) {
    if (std::abs(x) < 20) {
        C j0 = 0, j1 = 0, t0 = 1, t1 = x / 2.0;
        const C q = -x * x / 4.0;
        for (int m = 0; m < 200; ++m) {
            j0 += t0;
            j1 += t1;
            t0 *= q / double((m + 1) * (m + 1));
            t1 *= q / double((m + 1) * (m + 2));
        }
        return j0 / j1;
    }
    auto pq = [&](double nu, C& P, C& Q) {
        const double mu = 4 * nu * nu;
        P = 0;
        Q = 0;
        C a = 1;
        for (int k = 0; k < 30; ++k) {
            (k % 2 == 0 ? P : Q) += (k % 4 < 2 ? 1.0 : -1.0) * a;
            a *= (mu - double((2 * k + 1) * (2 * k + 1))) / (double(k + 1) * 8.0 * x);
        }
    };
    C P0, Q0, P1, Q1;
    pq(0, P0, Q0);
    pq(1, P1, Q1);
    return C(0, 1) * (P0 + C(0, 1) * Q0) / (P1 + C(0, 1) * Q1);
}

// The mesh's factor with the wires' impedance from BesselRatio.
C Reference(double f, double myr, double sig) {
    const C jw(0, 2 * kPi * f);
    const C k = std::sqrt(-jw * myr * kMu0 * sig);
    const C zw = kMesh * k / (2 * kPi * kRw * sig) * BesselRatio(k * kRw);
    const double Ls = 2e-7 * kMesh * std::log(1 / (1 - std::exp(-2 * kPi * kRw / kMesh)));
    return 1.0 + jw * kMu0 * kR / (3.0 * (zw + jw * Ls)) / (1.0 + jw * 2.0 * kR / 9e8);
}

double Db(C v) {
    return 20 * std::log10(std::abs(v));
}

TEST(skarmnat, CopperMeshFollowsExactBessel) {
    const struct {
        double f, dB;
    } cases[] = {{100, 17.2167}, {1e3, 29.7522}, {1e7, 30.4697}, {1e8, 17.0832}, {1e9, 1.8177}};
    Eigen::VectorXd f(5);
    for (int i = 0; i < 5; ++i)
        f[i] = cases[i].f;
    const Eigen::VectorXd dB = shield::skarmnatDb(f, kR, kMesh, kRw, kCopper, 1);
    ASSERT_EQ(dB.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(dB[i], Db(Reference(cases[i].f, 1, kCopper)), 0.001) << cases[i].f;
        EXPECT_NEAR(dB[i], cases[i].dB, 0.001) << cases[i].f;
    }
}

TEST(skarmnat, LimitsOfTheWireImpedance) {
    // Direct current: the resistance of the wires per square, a/(π·rw²·σ).
    const C dc = shield::MeshWireImpedance(1e-3, kMesh, kRw, kCopper, 1, shield::kMeshDialogSwitch);
    EXPECT_NEAR(dc.real(), 0.138155e-3, 1e-9);
    // Beyond |k·rw| = 1000 the surface impedance of a wire, a(1 + j)/(2π·rw·σ·δ).
    const double f = 1e9, delta = shield::SkinDepth(f, kCopper, 1);
    ASSERT_GT(std::sqrt(2.0) * kRw / delta, 1000);
    const C hf = shield::MeshWireImpedance(f, kMesh, kRw, kCopper, 1, shield::kMeshDialogSwitch);
    const C surface = kMesh * C(1, 1) / (2 * kPi * kRw * kCopper * delta);
    EXPECT_NEAR(std::abs(hf / surface - 1.0), 0, 1e-9);
    // Between: the inductive plateau 1 + μ0·R/(3·Ls), Ls = 42.726 nH.
    const double Ls = shield::MeshSheetInductance(kMesh, kRw);
    EXPECT_NEAR(Ls, 42.726e-9, 0.001e-9);
    EXPECT_NEAR(1 + kMu0 * kR / (3 * Ls), 37.764, 0.001);
    // The mesh approaches it from below where the wires' impedance and the
    // retardation are both small.
    const Eigen::VectorXd band =
        Eigen::VectorXd::LinSpaced(41, 0, 8).unaryExpr([](double e) { return std::pow(10.0, e); });
    const Eigen::VectorXd dB = shield::skarmnatDb(band, kR, kMesh, kRw, kCopper, 1);
    EXPECT_LT(dB.maxCoeff(), 31.54);
    EXPECT_NEAR(dB.maxCoeff(), 31.54, 0.1);
}

TEST(skarmnat, IronMeshKeepsItsStaticFactor) {
    constexpr double kIron = 1.03e7, kMur = 1000;
    const double shmag0 = shield::MeshStaticFactor(kR, kMesh, kRw, kMur);
    EXPECT_NEAR(shmag0, 1.022295, 1e-6);
    // A band where the mesh never reaches the static factor is raised throughout,
    // and the same frequencies of a wider band that does reach it agree.
    const Eigen::VectorXd low =
        Eigen::VectorXd::LinSpaced(4, -3, 0).unaryExpr([](double e) { return std::pow(10.0, e); });
    const Eigen::VectorXd wide =
        Eigen::VectorXd::LinSpaced(8, -3, 4).unaryExpr([](double e) { return std::pow(10.0, e); });
    const Eigen::VectorXcd a = shield::skarmnat(low, kR, kMesh, kRw, kIron, kMur);
    const Eigen::VectorXcd b = shield::skarmnat(wide, kR, kMesh, kRw, kIron, kMur);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(a[i].real(), shmag0) << low[i];
        EXPECT_DOUBLE_EQ(b[i].real(), shmag0) << low[i];
        // The imaginary part is the mesh's own.
        EXPECT_DOUBLE_EQ(a[i].imag(), b[i].imag());
        EXPECT_NEAR(a[i].imag(), Reference(low[i], kMur, kIron).imag(),
                    1e-6 * std::abs(a[i].imag()));
    }
    EXPECT_GE(b[7].real(), shmag0);
    EXPECT_NEAR(b[7].real(), Reference(1e4, kMur, kIron).real(), 1e-6 * b[7].real());
}

TEST(skarmnat, EmptyAndNonMagneticInputs) {
    EXPECT_EQ(shield::skarmnat(Eigen::VectorXd(), kR, kMesh, kRw, kCopper, 1).size(), 0);
    // Non-magnetic wire: nothing raised, even far below the plateau.
    Eigen::VectorXd f(1);
    f << 1e-3;
    EXPECT_NEAR(std::abs(shield::skarmnat(f, kR, kMesh, kRw, kCopper, 1)[0]), 1, 1e-3);
}

} // namespace
