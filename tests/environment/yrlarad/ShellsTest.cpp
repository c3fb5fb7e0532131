// Shell factors against closed forms: the thin-wall eddy-current screen, the
// static shielding of a permeable spherical shell, and the mesh with exact
// Bessel functions.
#include "environment/yrlarad/Shells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using yrlarad::Shell;
using yrlarad::skalsk;
using Complex = std::complex<double>;
using LComplex = std::complex<long double>;

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;

Eigen::VectorXd Freqs(std::initializer_list<double> f) {
    Eigen::VectorXd v(Eigen::Index(f.size()));
    Eigen::Index i = 0;
    for (double x : f)
        v[i++] = x;
    return v;
}

Shell Layer(double radius, double thickness, double sigma, double mur) {
    Shell s;
    s.type = 2;
    s.radius = radius;
    s.thickness = thickness;
    s.sigma = sigma;
    s.mur = mur;
    return s;
}

Shell Points(std::initializer_list<std::pair<double, double>> rows) {
    Shell s;
    s.type = 3;
    s.table.f.resize(Eigen::Index(rows.size()));
    s.table.v.resize(s.table.f.size());
    Eigen::Index i = 0;
    for (auto [f, dB] : rows) {
        s.table.f[i] = f;
        s.table.v[i++] = dB;
    }
    return s;
}

TEST(Shells, FrequencyPointsPassTheFieldOutsideTheirBand) {
    const Shell s = Points({{1e6, 40}, {1e8, 40}});
    const Eigen::VectorXd f = Freqs({1e5, 0.999999e6, 1e6, 1e7, 1e8, 1.000001e8, 1e9});
    const Eigen::VectorXd se = skalsk(f, s, 1e9);
    const double expected[] = {1, 1, 0.01, 0.01, 0.01, 1, 1};
    for (Eigen::Index i = 0; i < f.size(); ++i)
        EXPECT_NEAR(se[i], expected[i], 1e-12) << f[i];
    // Linear in frequency and in the amplitude ratio (10 and 100 halfway: 55).
    const Shell ramp = Points({{1e6, 20}, {1e8, 40}});
    EXPECT_NEAR(skalsk(Freqs({50.5e6}), ramp, 1e9)[0], 1.0 / 55, 1e-12);
}

// A thin, non-magnetic wall: 1/|1 + jωμ0σ·a·(a − b)/3| while the wall is thin
// against the skin depth.
double ThinWall(double f, double a, double t, double sigma) {
    return 1 / std::abs(Complex(1, 2 * kPi * f * kMu0 * sigma * a * t / 3));
}

TEST(Shells, HomogeneousLayerAgainstClosedForms) {
    const double sigma = 5.76e7;
    const Shell copper = Layer(5, 1e-3, sigma, 1);
    const Eigen::VectorXd se = skalsk(Freqs({1, 100}), copper, 1e9);
    EXPECT_NEAR(se[0], 0.79699, 1e-5);
    EXPECT_NEAR(se[1], 0.013194, 1e-6);
    EXPECT_NEAR(se[0] / ThinWall(1, 5, 1e-3, sigma), 1, 1e-4);
    EXPECT_NEAR(se[1] / ThinWall(100, 5, 1e-3, sigma), 1, 3e-4);

    // Static field through a permeable shell: 9μ/((2μ+1)(μ+2) − 2(μ−1)²(b/a)³).
    const double mu = 1000, a = 5, b = 5 - 1e-3;
    const double statics = 9 * mu / ((2 * mu + 1) * (mu + 2) - 2 * (mu - 1) * (mu - 1) * std::pow(b / a, 3));
    EXPECT_NEAR(statics, 0.88258, 1e-5);
    EXPECT_NEAR(skalsk(Freqs({1e-6}), Layer(a, a - b, sigma, mu), 1e9)[0] / statics, 1, 1e-4);

    // 500 skin depths or more stop the field; just below they do not.
    const double at500 = 1 / (kPi * sigma * kMu0 * std::pow(1e-3 / 500, 2));
    const Eigen::VectorXd thick = skalsk(Freqs({at500 * 0.99, at500 * 1.01, 1e10}), copper, 1e9);
    EXPECT_GT(thick[0], 0);
    EXPECT_EQ(thick[1], 0);
    EXPECT_EQ(thick[2], 0);
}

TEST(Shells, RadiusIsBoundedByTheObjectDistance) {
    const double sigma = 5.76e7;
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Shell big = Layer(5, 1e-3, sigma, 1), small = Layer(2, 1e-3, sigma, 1);
        big.type = small.type = type;
        big.meshWidth = small.meshWidth = 0.1;
        big.wireDiameter = small.wireDiameter = 0.004;
        const Eigen::VectorXd f = Freqs({1, 1e3, 1e6});
        const Eigen::VectorXd capped = skalsk(f, big, 2);
        const Eigen::VectorXd direct = skalsk(f, small, 1e9);
        for (Eigen::Index i = 0; i < f.size(); ++i)
            EXPECT_DOUBLE_EQ(capped[i], direct[i]);
    }
    EXPECT_NEAR(skalsk(Freqs({1}), Layer(5, 1e-3, sigma, 1), 2)[0] / ThinWall(1, 2, 1e-3, sigma),
                1, 1e-4);
}

// J1(x)/J0(x) by backward recurrence of the continued fraction, which holds
// for every complex x (Miller); long double keeps it exact to double.
LComplex J1OverJ0(LComplex x) {
    const int depth = int(2 * std::abs(x)) + 200;
    LComplex rho = 0;
    for (int k = depth; k >= 1; --k)
        rho = 1.0L / (2.0L * k / x - rho);
    return rho;
}

// The mesh shell with exact Bessel functions.
double ExactMeshDb(double f, double a, double am, double rw, double sigma) {
    const long double w = 2 * kPi * f;
    const LComplex jw(0, w);
    const LComplex tau = jw * (long double)(kMu0 * sigma * rw * rw);
    const LComplex x = LComplex(0, 1) * std::sqrt(tau);
    const long double Rs = am / (kPi * rw * rw * sigma);
    const LComplex Zs = Rs * x / (2.0L * J1OverJ0(x));
    const long double Ls = 2e-7L * am * std::log(1 / (1 - std::exp(-2 * kPi * rw / am)));
    const LComplex se = 1.0L + (jw * (long double)kMu0 * (long double)a / (3.0L * (Zs + jw * Ls))) /
                                   (1.0L + jw * (2.0L * a / 9e8L));
    return double(20 * std::log10(std::abs(se)));
}

TEST(Shells, WireMeshOfAZone) {
    // Zone 10 × 10 × 5 m: equivalent radius 3lwh/(2(lw + wh + hl)) = 3.75 m;
    // mesh 0.1 m of 4 mm copper wire (the description holds the diameter).
    Shell mesh;
    mesh.type = 1;
    mesh.radius = 3 * 10 * 10 * 5 / (2.0 * (100 + 50 + 50));
    mesh.sigma = 5.76e7;
    mesh.mur = 1;
    mesh.meshWidth = 0.1;
    mesh.wireDiameter = 0.004;
    ASSERT_DOUBLE_EQ(mesh.radius, 3.75);
    const struct {
        double f, dB;
    } table[] = {{100, 17.2167}, {1e3, 29.7522}, {1e7, 30.4697}, {1e8, 17.0832}, {1e9, 1.8177}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.f);
        EXPECT_NEAR(-20 * std::log10(skalsk(Freqs({row.f}), mesh, 1e9)[0]), row.dB, 1e-3);
    }
    // Within 0.05 dB of exact Bessel functions over the whole range, also where
    // the approximations switch forms.
    ASSERT_NEAR(std::abs(J1OverJ0(1.0L)), 0.4400505857L / 0.7651976866L, 1e-9);
    for (double e = 0; e <= 9; e += 0.05) {
        const double f = std::pow(10.0, e);
        EXPECT_NEAR(-20 * std::log10(skalsk(Freqs({f}), mesh, 1e9)[0]),
                    ExactMeshDb(f, 3.75, 0.1, 0.002, 5.76e7), 0.05)
            << f;
    }
}

} // namespace
