// The finite-difference cable model through the whole module: lossless lines
// against the closed form of their multiple reflections, junctions of cables
// of their own cell lengths, terminations with inner nodes, parallel and
// ideal sources, current generators as terminations, the DC resistance of a
// lossy wire and its skin-effect convolution against the closed-form line, and
// the networks it refuses with a message.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Fdtd.h"
#include "platform/base/Numbers.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace yrlapro::test::fdtd_test {
namespace {

constexpr double kC = 299792458.0;

std::string Number(double x) {
    return base::FormatShortest(x);
}

// A lossless air line of impedance Z0 and delay T (s) from node a to node b.
std::string AirLine(const std::string& name, int a, int b, double Z0, double T) {
    return "KD " + name + "\r\n0 " + std::to_string(a) + " " + std::to_string(b) + "\r\n" +
           Number(kC * T) + "\r\n4\r\nMatrisdata\r\nLe\r\n1\r\n" + Number(Z0 / kC) +
           "\r\n0\r\n0\r\n";
}

// The unit step with a 1 ns linear rise at t = 0.
double Ramp(double t) {
    return std::clamp(t / 1e-9, 0.0, 1.0);
}

// 0.1 ns steps up to 60 ns (Courant 1 on an air line).
const std::string kAxis = "6e-08 601";
// A step of 1 V with a 1 ns rise between ground and local node 1.
const std::string kSource = "V 1 0 1 1 0 1 1e-09 1 0 0 0 V1";

// Source end: local node 2 = outside node 1; load end: local 3 = outside 2.
std::string Network(const std::vector<std::string>& extra, const std::string& cables,
                    int next = 3) {
    std::vector<std::string> rows = {kSource, "A 2 1 A1", "A 3 1 A2"};
    rows.insert(rows.end(), extra.begin(), extra.end());
    return ComputationFile("tid", kAxis, next, {"1 0 0", "2 0 0"}, "0 1 2", rows) + cables;
}

// The ends of a 50 Ω line of 10 ns driven behind Rs (source reflection ρs)
// and loaded by a load of reflection ρl, as the sum of its reflections.
struct LineEnds {
    double source, load;
};
LineEnds Reflections(double t, double divider, double rs, double rl, double T,
                     const std::function<double(double)>& shape = Ramp) {
    LineEnds e{divider * shape(t), 0};
    double a = divider;
    for (int k = 0; k < 40; ++k) {
        e.load += a * (1 + rl) * shape(t - (2 * k + 1) * T);
        e.source += a * rl * (1 + rs) * shape(t - (2 * k + 2) * T);
        a *= rl * rs;
    }
    return e;
}

class FdtdTest : public RunFixture {
protected:
    // Runs `file`; the voltages of points 1 (source end) and 2 (load end).
    void RunBoth(const std::string& file, Eigen::MatrixXd& Vt) {
        ASSERT_EQ(Run(file), "");
        const matrix::MatVariables r = Result();
        EXPECT_EQ(r.Get("typ").Text(), "FDTD");
        Vt = r.Get("Vt").Real();
        ASSERT_EQ(Vt.rows(), 601);
        ASSERT_EQ(Vt.cols(), 2);
    }
    void ExpectReflections(const Eigen::MatrixXd& Vt, double divider, double rs, double rl,
                           double T, double tol) {
        // The generator's flat top lasts past the last instant: every step counts.
        for (Eigen::Index n = 0; n < Vt.rows(); ++n) {
            const LineEnds e = Reflections(double(n) * 1e-10, divider, rs, rl, T);
            ASSERT_NEAR(Vt(n, 0), e.source, tol) << "source end, step " << n;
            ASSERT_NEAR(Vt(n, 1), e.load, tol) << "load end, step " << n;
        }
    }
};

TEST_F(FdtdTest, MatchedLineAgreesWithItsReflections) {
    Eigen::MatrixXd Vt;
    RunBoth(Network({"R 1 1 2 1 25 RS", "R 3 1 3 0 100 RL"}, AirLine("K1", 1, 2, 50, 1e-8)), Vt);
    ExpectReflections(Vt, 2.0 / 3, -1.0 / 3, 1.0 / 3, 1e-8, 1e-6);
    // The plateaus named by the closed form.
    EXPECT_NEAR(Vt(115, 1), 8.0 / 9, 1e-6);
    EXPECT_NEAR(Vt(315, 1), 0.7901235, 1e-6);
    EXPECT_NEAR(Vt(515, 1), 0.8010974, 1e-6);
    EXPECT_NEAR(Vt(15, 0), 2.0 / 3, 1e-6);
    EXPECT_NEAR(Vt(215, 0), 0.8148148, 1e-6);
    EXPECT_NEAR(Vt(415, 0), 0.7983539, 1e-6);
}

TEST_F(FdtdTest, GaussianConvergesAtSecondOrderBelowCourantOne) {
    // εr 4: the wave covers half a cell per step. A Gaussian 1 ns wide
    // (code 5) against its reflections; the error falls about 4× per halving.
    const double fs = 2 * std::sqrt(std::log(2.0)) / 1e-9;
    const auto gauss = [&](double t) {
        const double x = fs * (t - 2.55 / fs);
        return std::exp(-x * x);
    };
    const double Z0 = 50, er = 4, T = 1e-8;
    const std::string cable = "KD K1\r\n0 1 2\r\n" + Number(kC * T / std::sqrt(er)) +
                              "\r\n4\r\nMatrisdata\r\nLe\r\n4\r\n" +
                              Number(Z0 * std::sqrt(er) / kC) + "\r\n0\r\n0\r\n";
    double previous = 0;
    for (int halvings = 0; halvings < 3; ++halvings) {
        const int steps = 600 << halvings;
        const double dt = 6e-8 / steps;
        const std::string file =
            ComputationFile("tid", "6e-08 " + std::to_string(steps + 1), 3, {"1 0 0", "2 0 0"},
                            "0 1 2",
                            {"V 1 0 1 1 5 1 1e-09 0 0 0 0 V1", "R 1 1 2 1 25 RS", "A 2 1 A1",
                             "A 3 1 A2", "R 3 1 3 0 100 RL"}) +
            cable;
        ASSERT_EQ(Run(file), "");
        const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
        double worst = 0;
        for (Eigen::Index n = 0; n < Vt.rows(); ++n) {
            const LineEnds e = Reflections(double(n) * dt, 2.0 / 3, -1.0 / 3, 1.0 / 3, T, gauss);
            worst = std::max({worst, std::fabs(Vt(n, 0) - e.source), std::fabs(Vt(n, 1) - e.load)});
        }
        if (halvings == 0)
            EXPECT_LT(worst, 0.25);
        else
            EXPECT_NEAR(previous / worst, 4.0, 1.0) << "halving " << halvings;
        previous = worst;
    }
}

// Terminations that only the exact solve of the end network gets right.
struct TerminationCase {
    const char* name;
    std::vector<std::string> rows;
    double divider, rs, rl;
};

class FdtdTerminationTest : public FdtdTest,
                            public ::testing::WithParamInterface<TerminationCase> {};

TEST_P(FdtdTerminationTest, AgreesWithItsReflections) {
    const TerminationCase& c = GetParam();
    Eigen::MatrixXd Vt;
    RunBoth(Network(c.rows, AirLine("K1", 1, 2, 50, 1e-8)), Vt);
    ExpectReflections(Vt, c.divider, c.rs, c.rl, 1e-8, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FdtdTerminationTest,
    ::testing::Values(
        // Two 200 Ω in parallel are 100 Ω.
        TerminationCase{"ParallelLoad",
                        {"R 1 1 2 1 25 RS", "R 3 1 3 0 200 RL1", "R 3 1 3 0 200 RL2"},
                        2.0 / 3,
                        -1.0 / 3,
                        1.0 / 3},
        // 50 + 50 Ω through an inner node.
        TerminationCase{"ChainLoad",
                        {"R 1 1 2 1 25 RS", "R 3 1 4 1 50 RA", "R 4 1 4 0 50 RB"},
                        2.0 / 3,
                        -1.0 / 3,
                        1.0 / 3},
        // 25 Ω source with 100 Ω across the cable end: Thevenin 0.8 V behind 20 Ω.
        TerminationCase{"ShuntAtSource",
                        {"R 1 1 2 1 25 RS", "R 2 1 2 0 100 RSH", "R 3 1 3 0 100 RL"},
                        0.8 * 50 / 70,
                        -30.0 / 70,
                        1.0 / 3},
        // The generator right at the cable end forces its voltage.
        TerminationCase{"IdealSource", {"R 1 1 2 1 0 RS", "R 3 1 3 0 100 RL"}, 1, -1, 1.0 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A current generator of 1 A (1 ns rise) drives the source end of the 10 ns
// line: a Norton source of shunt Rs puts I·(Rs ∥ Z0) on the line and reflects
// with (Rs − Z0)/(Rs + Z0), an ideal one (no shunt) reflects with +1.
struct CurrentSourceCase {
    const char* name;
    std::vector<std::string> rows;
    double divider, rs, rl;
};

class FdtdCurrentSourceTest : public FdtdTest,
                              public ::testing::WithParamInterface<CurrentSourceCase> {};

TEST_P(FdtdCurrentSourceTest, AgreesWithItsReflections) {
    const CurrentSourceCase& c = GetParam();
    std::vector<std::string> rows = {"A 2 1 A1", "A 3 1 A2"};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    Eigen::MatrixXd Vt;
    RunBoth(ComputationFile("tid", kAxis, 3, {"1 0 0", "2 0 0"}, "0 1 2", rows) +
                AirLine("K1", 1, 2, 50, 1e-8),
            Vt);
    ExpectReflections(Vt, c.divider, c.rs, c.rl, 1e-8, 1e-6);
}

const char* const kCurrentSource = "I 2 0 2 1 0 1 1e-09 1 0 0 0 I1";

INSTANTIATE_TEST_SUITE_P(
    Cases, FdtdCurrentSourceTest,
    ::testing::Values(
        // Matched source: 25 V onto the line, the load's reflection never returns.
        CurrentSourceCase{"MatchedShunt",
                          {kCurrentSource, "R 2 1 2 0 50 RSH", "R 3 1 3 0 100 RL"},
                          25,
                          0,
                          1.0 / 3},
        // 100 Ω ∥ 50 Ω: 33.3 V, reflections of 1/3 and −1/3 (into 25 Ω).
        CurrentSourceCase{"MismatchedShunt",
                          {kCurrentSource, "R 2 1 2 0 100 RSH", "R 3 1 3 0 25 RL"},
                          100.0 / 3,
                          1.0 / 3,
                          -1.0 / 3},
        // No shunt: 50 V, then up the staircase towards I·RL = 100 V.
        CurrentSourceCase{"Ideal", {kCurrentSource, "R 3 1 3 0 100 RL"}, 50, 1, 1.0 / 3},
        // Behind a series resistor the same current reaches the cable end.
        CurrentSourceCase{"BehindASeriesResistor",
                          {"I 1 0 1 1 0 1 1e-09 1 0 0 0 I1", "R 1 1 2 1 1000 RS",
                           "R 2 1 2 0 50 RSH", "R 3 1 3 0 100 RL"},
                          25,
                          0,
                          1.0 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FdtdTest, JunctionOfEqualCellsIsInvisible) {
    // 4 + 6 ns, and six cables in a row (five junctions), are the 10 ns line.
    const std::vector<std::string> rows = {"R 1 1 2 1 25 RS", "R 3 1 3 0 100 RL"};
    Eigen::MatrixXd Vt;
    RunBoth(Network(rows, AirLine("K1", 1, 3, 50, 4e-9) + AirLine("K2", 3, 2, 50, 6e-9), 4), Vt);
    ExpectReflections(Vt, 2.0 / 3, -1.0 / 3, 1.0 / 3, 1e-8, 1e-6);

    const double T[] = {1e-9, 2e-9, 3e-9, 1e-9, 2e-9, 1e-9};
    const int nodes[] = {1, 3, 4, 5, 6, 7, 2};
    std::string cables;
    for (int i = 0; i < 6; ++i)
        cables += AirLine("K" + std::to_string(i + 1), nodes[i], nodes[i + 1], 50, T[i]);
    RunBoth(Network(rows, cables, 8), Vt);
    ExpectReflections(Vt, 2.0 / 3, -1.0 / 3, 1.0 / 3, 1e-8, 1e-6);
}

TEST_F(FdtdTest, OneCellCableKeepsItsOwnCellLength) {
    // 0.19 ns is one cell of 0.19 ns beside cells of 0.1 ns: the wave reaches
    // the load at 10.19 ns (a common cell length would make it ~45 % late).
    const std::vector<std::string> rows = {"R 1 1 2 1 25 RS", "R 3 1 3 0 100 RL"};
    Eigen::MatrixXd Vt;
    RunBoth(Network(rows, AirLine("K1", 1, 3, 50, 0.19e-9) + AirLine("K2", 3, 2, 50, 1e-8), 4), Vt);
    // Half of the first load plateau (4/9) is crossed where the delayed ramp crosses it.
    Eigen::Index n = 0;
    while (n < Vt.rows() && Vt(n, 1) < 4.0 / 9)
        ++n;
    const double crossing =
        double(n - 1) * 1e-10 + (4.0 / 9 - Vt(n - 1, 1)) / (Vt(n, 1) - Vt(n - 1, 1)) * 1e-10;
    EXPECT_NEAR(crossing, 10.19e-9 + 0.5e-9, 0.05e-9);
    EXPECT_NEAR(Vt(140, 1), 8.0 / 9, 2e-3);
}

TEST_F(FdtdTest, LossyWireDropsItsDcResistance) {
    // r = 1 mm copper 2 cm over a perfect ground, 3 m, shorted at the far end,
    // fed behind 220 Ω (near its impedance): V/I at the feed = ℓ·R_DC.
    const std::string cable = "KD K1\r\n0 1 0\r\n2.99792458\r\n6\r\nGeometridata\r\n"
                              "1 1 1e9 0 Ground\r\n0 0 0 1\r\n0 0.02 0.001 0 1 1 5.8e7 W1\r\n"
                              "Topologi\r\n1\r\n0\r\n0\r\n";
    const std::string file = ComputationFile("tid", "4e-06 40001", 2, {"1 0 0"}, "0 1",
                                             {kSource, "R 1 1 2 1 220 RS", "A 2 1 A1"}) +
                             cable;
    ASSERT_EQ(Run(file), "");
    const matrix::MatVariables r = Result();
    const Eigen::MatrixXd Vt = r.Get("Vt").Real(), It = r.Get("It").Real();
    const double Rdc = 1 / (std::numbers::pi * 1e-6 * 5.8e7); // 5.4881 mΩ/m
    const Eigen::Index last = Vt.rows() - 2; // the generator drops at the last instant
    EXPECT_NEAR(Vt(last, 0) / It(last, 0), 2.99792458 * Rdc, 0.01 * 2.99792458 * Rdc);
    EXPECT_NEAR(It(last, 0), 1 / (220 + 2.99792458 * Rdc), 1e-3 / 220);
}

// A lossy wire 2 cm over a perfect ground (r = 1 mm, 3 m) between 50 Ω and
// 100 Ω, driven by the 1 ns Gaussian: the FDTD histories against the closed
// form of the line whose series impedance per metre is the skin-effect model
// the stepping convolves, jωL + R_DC + √(jω)·√(μ0/σ)/(2πr), with the wire's
// L = μ0/(2π)·acosh(h/r) and C = 2πε0/acosh(h/r), summed over its spectrum.
TEST_F(FdtdTest, SkinEffectConvolutionIsTheLineOfItsSquareRootImpedance) {
    const double h = 0.02, r = 1e-3, len = 2.99792458, Rs = 50, Rl = 100;
    const double mu0 = 4e-7 * std::numbers::pi, eps0 = 1 / (mu0 * kC * kC);
    const double L = mu0 / (2 * std::numbers::pi) * std::acosh(h / r);
    const double C = 2 * std::numbers::pi * eps0 / std::acosh(h / r);
    const double fs = 2 * std::sqrt(std::log(2.0)) / 1e-9, t0 = 2.55 / fs;
    for (double sigma : {1e5, 1e4}) {
        SCOPED_TRACE(sigma);
        const std::string cable = "KD K1\r\n0 1 2\r\n" + Number(len) +
                                  "\r\n6\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n0 0 0 1\r\n0 " +
                                  Number(h) + " " + Number(r) + " 0 1 1 " + Number(sigma) +
                                  " W1\r\nTopologi\r\n1\r\n0\r\n0\r\n";
        const std::string file =
            ComputationFile("tid", kAxis, 3, {"1 0 0", "2 0 0"}, "0 1 2",
                            {"V 1 0 1 1 5 1 1e-09 0 0 0 0 V1", "R 1 1 2 1 50 RS", "A 2 1 A1",
                             "A 3 1 A2", "R 3 1 3 0 100 RL"}) +
            cable;
        Eigen::MatrixXd Vt;
        RunBoth(file, Vt);
        const double Rdc = 1 / (std::numbers::pi * r * r * sigma);
        const double K = std::sqrt(mu0 / sigma) / (2 * std::numbers::pi * r);
        // Every 2 MHz up to 3 GHz: a period of 500 ns, long after the echoes.
        const int nf = 1501;
        const double df = 2e6;
        std::vector<cd> v1(nf), v2(nf);
        for (int k = 1; k < nf; ++k) {
            const cd jw(0, 2 * std::numbers::pi * df * k);
            const cd z = jw * L + Rdc + std::sqrt(jw) * K, y = jw * C;
            const cd g = std::sqrt(z * y) * len, Zc = std::sqrt(z / y);
            const cd G =
                std::sqrt(std::numbers::pi) / fs * std::exp(jw * jw / (4 * fs * fs) - jw * t0);
            const cd a = std::cosh(g) + Zc * std::sinh(g) / Rl;
            v2[size_t(k)] = G / (a + Rs * (std::sinh(g) / Zc + std::cosh(g) / Rl));
            v1[size_t(k)] = v2[size_t(k)] * a;
        }
        // At DC the line is a resistor: 1 V·s of the pulse's area across the divider.
        const double area = std::sqrt(std::numbers::pi) / fs;
        v2[0] = area * Rl / (Rs + Rl + Rdc * len);
        v1[0] = v2[0] * (Rl + Rdc * len) / Rl;
        double worst = 0, peak = 0;
        for (Eigen::Index n = 0; n < Vt.rows(); ++n) {
            const double t = double(n) * 1e-10;
            double want[2] = {0, 0};
            for (int k = 0; k < nf; ++k) {
                const double w = k == 0 || k == nf - 1 ? 0.5 : 1.0;
                const cd e = std::polar(1.0, 2 * std::numbers::pi * df * k * t);
                want[0] += 2 * df * w * std::real(v1[size_t(k)] * e);
                want[1] += 2 * df * w * std::real(v2[size_t(k)] * e);
            }
            for (int p = 0; p < 2; ++p) {
                peak = std::max(peak, std::fabs(want[p]));
                worst = std::max(worst, std::fabs(Vt(n, p) - want[p]));
            }
        }
        EXPECT_LT(worst / peak, 2e-3);
    }
}

// A Gaussian pulse (1 ns wide) behind 50 Ω into a wire 2 cm over a perfect
// ground, 3 m, loaded by 100 Ω (with a second wire 1 cm beside it, 50 Ω at
// both ends): the FDTD histories against the frequency-domain two-port of the
// same cable times the pulse's spectrum, transformed back.
struct PulseCase {
    const char* name;
    double sigma1, sigma2; // 0: one wire
    double tolerance;      // of the largest value
};

// The largest difference between the FDTD histories of a network and its
// frequency-domain run transformed back, relative to the largest value.
// `file(kind, keyword, axis)` writes the network with its cables of `kind`.
class FdtdSpectrumFixture : public RunFixture {
protected:
    using FileFor = std::function<std::string(const std::string& kind, const std::string& keyword,
                                              const std::string& axis)>;
    double RelativeDifference(const FileFor& file) {
        // One-sided spectrum up to 3 GHz (a 1 ns Gaussian is down to e^-32
        // there) every 2 MHz (a period of 500 ns, long after the echoes die).
        const int nf = 1501;
        EXPECT_EQ(Run(file("KO", "flin", "0 3e9 1501")), "");
        const matrix::MatVariables fr = Result();
        const Eigen::MatrixXcd Vf = fr.Get("Vf").ComplexValues();
        const Eigen::VectorXd f = fr.Get("f").Real().col(0);
        if (Vf.rows() != nf || !Vf.allFinite())
            return INFINITY;
        EXPECT_EQ(Run(file("KD", "tid", kAxis)), "");
        const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
        if (Vt.cols() != Vf.cols())
            return INFINITY;
        const double df = f(1) - f(0);
        double worst = 0, peak = 0;
        for (Eigen::Index p = 0; p < Vt.cols(); ++p)
            for (Eigen::Index n = 0; n < Vt.rows(); ++n) {
                const double tn = double(n) * 1e-10;
                double v = 0;
                for (int k = 0; k < nf; ++k) {
                    const double w = k == 0 || k == nf - 1 ? 0.5 : 1.0;
                    v +=
                        w * std::real(Vf(k, p) * std::polar(1.0, 2 * std::numbers::pi * f(k) * tn));
                }
                v *= 2 * df;
                peak = std::max(peak, std::fabs(v));
                worst = std::max(worst, std::fabs(Vt(n, p) - v));
            }
        return worst / peak;
    }
    static std::string Wire(double x, double sigma, const char* name) {
        return Number(x) + " 0.02 0.001 0 1 1 " + Number(sigma) + " " + name + "\r\n";
    }
};

const std::string kGaussian = "V 1 0 1 1 5 1 1e-09 0 0 0 0 V1";

class FdtdPulseTest : public FdtdSpectrumFixture, public ::testing::WithParamInterface<PulseCase> {
protected:
    std::string File(const std::string& kind, const std::string& keyword, const std::string& axis) {
        const PulseCase& c = GetParam();
        const bool two = c.sigma2 > 0;
        std::vector<std::string> rows = {kGaussian, "R 1 1 2 1 50 RS", "A 2 1 A1", "A 3 1 A2",
                                         "R 3 1 3 0 100 RL"};
        if (two)
            rows.insert(rows.end(), {"A 4 1 A3", "R 4 1 4 0 50 R3", "A 5 1 A4", "R 5 1 5 0 50 R4"});
        const std::string geometry =
            two ? "0 0 0 2\r\n" + Wire(0, c.sigma1, "W1") + Wire(0.01, c.sigma2, "W2")
                : "0 0 0 1\r\n" + Wire(0, c.sigma1, "W1");
        return ComputationFile(keyword, axis, two ? 5 : 3,
                               two ? std::vector<std::string>{"1 0 0", "2 0 0", "3 0 0", "4 0 0"}
                                   : std::vector<std::string>{"1 0 0", "2 0 0"},
                               two ? "0 1 2 3 4" : "0 1 2", rows) +
               kind + (two ? " K1\r\n0 1 3 2 4\r\n" : " K1\r\n0 1 2\r\n") + "2.99792458\r\n" +
               (two ? "7" : "6") + "\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n" + geometry +
               "Topologi\r\n1\r\n0\r\n0\r\n";
    }
};

TEST_P(FdtdPulseTest, AgreesWithTheTwoPortTransformedBack) {
    EXPECT_LT(
        RelativeDifference([&](const std::string& kind, const std::string& keyword,
                               const std::string& axis) { return File(kind, keyword, axis); }),
        GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Conductors, FdtdPulseTest,
                         ::testing::Values(
                             // Perfect conductors: within 1e-3 of the 1 V pulse.
                             PulseCase{"Lossless", 1e9, 0, 1e-3},
                             // 1e5 S/m: the skin effect takes about a tenth off the far-end pulse.
                             PulseCase{"Lossy", 1e5, 0, 2e-2},
                             // Only the driven wire lossy: the losses act on its rows alone.
                             PulseCase{"PartlyLossy", 1e5, 1e9, 2e-2}),
                         [](const auto& info) { return std::string(info.param.name); });

using FdtdNetworkTest = FdtdSpectrumFixture;

TEST_F(FdtdNetworkTest, JunctionOfOneConductorLeavesTheOtherToItsLoads) {
    // Two two-wire cables of 1.5 m: wire 1 runs on through node 5, wire 2 ends
    // in 50 Ω on each side of it (an end partly at a junction).
    const auto file = [](const std::string& kind, const std::string& keyword,
                         const std::string& axis) {
        std::string cable;
        const char* nodes[] = {"0 1 3 5 6", "0 5 7 2 4"};
        for (int k = 0; k < 2; ++k)
            cable += kind + " K" + std::to_string(k + 1) + "\r\n" + nodes[k] +
                     "\r\n1.49896229\r\n7\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n0 0 0 "
                     "2\r\n" +
                     Wire(0, 1e9, "W1") + Wire(0.01, 1e9, "W2") + "Topologi\r\n1\r\n0\r\n0\r\n";
        return ComputationFile(keyword, axis, 8, {"1 0 0", "2 0 0", "5 0 0", "6 0 0", "7 0 0"},
                               "0 1 2 3 4 5 6 7",
                               {kGaussian, "R 1 1 2 1 50 RS", "A 2 1 A1", "A 3 1 A2",
                                "R 3 1 3 0 100 RL", "A 4 1 A3", "R 4 1 4 0 50 R3", "A 5 1 A4",
                                "R 5 1 5 0 50 R4", "A 8 1 A5", "A 6 1 A6", "R 6 1 6 0 50 R6",
                                "A 7 1 A7", "R 7 1 7 0 50 R7"}) +
               cable;
    };
    EXPECT_LT(RelativeDifference(file), 2e-3);
}

struct FdtdRefusal {
    const char* name;
    std::string file;
    std::string message;
};

class FdtdRefusalTest : public RunFixture, public ::testing::WithParamInterface<FdtdRefusal> {};

TEST_P(FdtdRefusalTest, StopsWithItsMessage) {
    const std::string error = Run(GetParam().file);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FdtdRefusalTest,
    ::testing::Values(
        FdtdRefusal{
            "Capacitor",
            Network({"R 1 1 2 1 25 RS", "C 3 1 3 0 1e-12 0 CL"}, AirLine("K1", 1, 2, 50, 1e-8)),
            "only resistors and generators, not the component type C"},
        FdtdRefusal{"ResistorBetweenCables",
                    ComputationFile("tid", kAxis, 5, {"1 0 0"}, "0 1 2 3 4",
                                    {kSource, "R 1 1 2 1 25 RS", "A 2 1 A1", "A 3 1 A2",
                                     "R 3 1 4 1 50 RX", "A 4 1 A3"}) +
                        AirLine("K1", 1, 2, 50, 1e-8) + AirLine("K2", 3, 4, 50, 1e-8),
                    "joins the cable ends K1 (2) and K2 (1)"},
        FdtdRefusal{"LoadAtAJunction",
                    ComputationFile("tid", kAxis, 4, {"2 0 0"}, "0 1 2 3",
                                    {kSource, "R 1 1 2 1 25 RS", "A 2 1 A1", "A 3 1 A2",
                                     "R 3 1 3 0 100 RL", "A 4 1 A3", "R 4 1 4 0 100 RJ"}) +
                        AirLine("K1", 1, 3, 50, 4e-9) + AirLine("K2", 3, 2, 50, 6e-9),
                    "no components at a cable junction"},
        FdtdRefusal{"PointOffTheCables",
                    ComputationFile("tid", kAxis, 4, {"3 0 0"}, "0 1 2 3",
                                    {kSource, "R 1 1 2 1 25 RS", "A 2 1 A1", "A 3 1 A2",
                                     "R 3 1 4 1 50 RA", "R 4 1 4 0 50 RB", "A 4 1 A3"}) +
                        AirLine("K1", 1, 2, 50, 1e-8),
                    "The computation point at node"},
        FdtdRefusal{
            "ShorterThanOneAndAHalfCells",
            Network({"R 1 1 2 1 25 RS", "R 3 1 3 0 100 RL"}, AirLine("K1", 1, 2, 50, 1.2e-10)),
            "Cable K1 is shorter than 1.5 FDTD cells"},
        FdtdRefusal{"LossyGround",
                    Network({"R 1 1 2 1 25 RS", "R 3 1 3 0 100 RL"},
                            "KD K1\r\n0 1 2\r\n3\r\n6\r\nGeometridata\r\n1 1 10 0 Ground\r\n0 0 0 "
                            "1\r\n0 0.02 0.001 0 1 1 1e9 W1\r\nTopologi\r\n1\r\n0\r\n0\r\n"),
                    "FDTD-beräkning med imperfekt mark ej implementerat"},
        // Current generators between two cable ends and at a junction.
        FdtdRefusal{"CurrentGeneratorBetweenCables",
                    ComputationFile("tid", kAxis, 5, {"1 0 0"}, "0 1 2 3 4",
                                    {kSource, "R 1 1 2 1 25 RS", "A 2 1 A1", "A 3 1 A2",
                                     "I 3 1 4 1 0 1 1e-09 1 0 0 0 I1", "A 4 1 A3"}) +
                        AirLine("K1", 1, 2, 50, 1e-8) + AirLine("K2", 3, 4, 50, 1e-8),
                    "joins the cable ends K1 (2) and K2 (1)"},
        FdtdRefusal{
            "CurrentGeneratorAtAJunction",
            ComputationFile("tid", kAxis, 4, {"2 0 0"}, "0 1 2 3",
                            {kSource, "R 1 1 2 1 25 RS", "A 2 1 A1", "A 3 1 A2", "R 3 1 3 0 100 RL",
                             "A 4 1 A3", "I 4 0 4 1 0 1 1e-09 1 0 0 0 I1"}) +
                AirLine("K1", 1, 3, 50, 4e-9) + AirLine("K2", 3, 2, 50, 6e-9),
            "no components at a cable junction (node 3)"},
        FdtdRefusal{"FrequencyDomain",
                    ComputationFile("flin", "1e6 1e7 10", 3, {"1 0 0", "2 0 0"}, "0 1 2",
                                    {"V 1 0 1 1 9 1 1e6 0 0 0 0 V1", "R 1 1 2 1 25 RS", "A 2 1 A1",
                                     "A 3 1 A2"}) +
                        AirLine("K1", 1, 2, 50, 1e-8),
                    "needs a time-domain computation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FdtdCellsTest, FloorsWithARoundingTolerance) {
    // 10 m at 1 ns: 33 cells of 10/33 m; a whole number of cells stays whole
    // when the time step carries a rounding error.
    EXPECT_EQ(FdtdCells(10, 1e-9), 33);
    EXPECT_EQ(FdtdCells(kC * 1e-8, 6e-08 / 600), 100);
    EXPECT_EQ(FdtdCells(kC * 1e-8 * (1 - 1e-6), 1e-10), 99);
    EXPECT_EQ(FdtdCells(0.5 * kC * 1e-10, 1e-10), 0);
}

} // namespace
} // namespace yrlapro::test::fdtd_test
