// Line cables through the whole module in the time domain: the delayed wave
// sources against the bounce diagram of a mismatched line, and modes of
// different delays arriving on time.
#include "RunFixture.h"

#include "core/yrlapro/LineModels.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Fft.h"

#include <cmath>
#include <numbers>

namespace yrlapro::test {
namespace {

class CableLineTest : public RunFixture {};

// 1 V step at t = 0 behind 25 Ω into a 1 m cable of 50 Ω and 10 ns (L = 0.5 µH/m,
// C = 200 pF/m), loaded by 100 Ω; 1 ns steps.
const char* const kMismatched =
    "Diagnostik\r\n-1\r\ntid\r\n1E-7 101\r\nNästa nodnummer\r\n3\r\nAnslutningar\r\n"
    "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Room\r\n0 1 2\r\n5\r\n"
    "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 25 RS\r\nR 3 1 3 0 100 RL\r\n"
    "A 2 1 A1\r\nA 3 1 A2\r\n"
    "KO K1\r\n0 1 2\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n5e-07\r\n2e-10\r\n0\r\n0\r\n";

TEST_F(CableLineTest, MismatchedLineFollowsTheBounceDiagram) {
    ASSERT_EQ(Run(kMismatched), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), 101);
    ASSERT_EQ(Vt.cols(), 2);
    // Reflection factors at the source (−1/3) and the load (+1/3); the wave
    // entering is 2/3 V.
    const double gs = -1.0 / 3, gl = 1.0 / 3, v0 = 2.0 / 3;
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double tns = double(k);
        double load = 0, source = v0;
        for (int m = 0; 10 + 20 * m <= tns; ++m)
            load += v0 * (1 + gl) * std::pow(gl * gs, m);
        for (int m = 1; 20 * m <= tns; ++m)
            source += v0 * std::pow(gl, m) * std::pow(gs, m - 1) * (1 + gs);
        EXPECT_NEAR(std::fabs(Vt(k, 0)), source, 1e-9) << tns << " ns";
        EXPECT_NEAR(std::fabs(Vt(k, 1)), load, 1e-9) << tns << " ns";
    }
    // The values the bounce diagram gives by hand, and the DC value 0.8.
    struct Case {
        Eigen::Index row, col;
        double v;
    };
    for (const Case& c :
         {Case{0, 0, 0.6667}, Case{20, 0, 0.8148}, Case{40, 0, 0.7984}, Case{9, 1, 0.0},
          Case{10, 1, 0.8889}, Case{30, 1, 0.7901}, Case{50, 1, 0.8011}, Case{100, 1, 0.8}})
        EXPECT_NEAR(std::fabs(Vt(c.row, c.col)), c.v, 5e-4) << c.row << " ns";
}

// Two decoupled 50 Ω conductors of 10 and 20 ns, matched at both ends: each
// far end steps to 0.5 V exactly one delay after the source.
TEST_F(CableLineTest, ModesOfDifferentDelaysArriveOnTime) {
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n5E-8 51\r\nNästa nodnummer\r\n5\r\nAnslutningar\r\n"
        "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\n3 0 0\r\n4 0 0\r\nZ Room\r\n0 1 2 3 4\r\n10\r\n"
        "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 50 R1\r\n"
        "V 4 0 4 1 8 1 0 0 0 0 0 V2\r\nR 4 1 5 1 50 R2\r\n"
        "R 3 1 3 0 50 R3\r\nR 6 1 6 0 50 R4\r\n"
        "A 2 1 A1\r\nA 5 1 A2\r\nA 3 1 A3\r\nA 6 1 A4\r\n"
        "KO K1\r\n0 1 2 3 4\r\n1\r\n6\r\nMatrisdata\r\nLC\r\n5e-07 0\r\n0 1e-06\r\n"
        "2e-10 0\r\n0 4e-10\r\n0\r\n0\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.cols(), 4);
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double tns = double(k);
        EXPECT_NEAR(std::fabs(Vt(k, 0)), 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 1)), 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 2)), tns < 10 ? 0.0 : 0.5, 1e-9) << tns;
        EXPECT_NEAR(std::fabs(Vt(k, 3)), tns < 20 ? 0.0 : 0.5, 1e-9) << tns;
    }
}

// A bare wire over a perfect plane, given by its geometry rows, 10 ns long
// (1 ns steps) and matched at both ends: its height gives exactly 50 Ω.
TEST_F(CableLineTest, GeometryCableIsAMatchedLine) {
    const double a = 1e-3, h = a * std::cosh(50 * 2 * std::numbers::pi * kEps0Core * kLightSpeed);
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n5E-8 51\r\nNästa nodnummer\r\n3\r\nAnslutningar\r\n"
        "Beräkningsnoder\r\n1 0 0\r\n2 0 0\r\nZ Room\r\n0 1 2\r\n5\r\n"
        "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 50 RS\r\nR 3 1 3 0 50 RL\r\n"
        "A 2 1 A1\r\nA 3 1 A2\r\nKO K1\r\n0 1 2\r\n2.99792458\r\n6\r\nGeometridata\r\n"
        "1 1 1e9 0 Ground\r\n0 0 0 1\r\n0 " +
        base::FormatShortest(h) + " 0.001 0 1 1 1e9 W1\r\nTopologi\r\n1\r\n0\r\n0\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.cols(), 2);
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        EXPECT_NEAR(std::fabs(Vt(k, 0)), 0.5, 1e-5) << k;
        EXPECT_NEAR(std::fabs(Vt(k, 1)), k < 10 ? 0.0 : 0.5, 1e-5) << k;
    }
}

// Paul's three-wire ribbon cable (wire radius 0.1905 mm, 0.254 mm of εr 3.5,
// pitch 1.27 mm, 2 m), the outer wire its reference: the middle wire is
// driven by a 1 V trapezoid (100 ns edges) with no source resistance into
// 50 Ω; the other wire has 50 Ω at both ends.
const char* const kRibbonRows[] = {
    "1 1 1e9 1e9 None", "0 0 0 3", "0 0 0.0001905 0.000254 3.5 1 1e9 Ref",
    "0.00127 0 0.0001905 0.000254 3.5 1 1e9 Gen", "0.00254 0 0.0001905 0.000254 3.5 1 1e9 Rec"};

TEST_F(CableLineTest, RibbonCableNearEndCrosstalk) {
    std::vector<std::string> rows(std::begin(kRibbonRows), std::end(kRibbonRows));
    std::vector<std::string> files;
    const tK def = laskabel(rows, files);
    // The per-metre matrices of the textbook.
    const SkrmcledResult m = skrmcled(def);
    Eigen::Matrix2d L, C;
    L << 0.7485e-6, 0.5077e-6, 0.5077e-6, 1.0154e-6;
    C << 37.432e-12, -18.716e-12, -18.716e-12, 24.982e-12;
    EXPECT_LT((m.strcYc.Lt.real() - L).cwiseQuotient(L).cwiseAbs().maxCoeff(), 0.01);
    EXPECT_LT((m.strcYc.Ct.real() - C).cwiseQuotient(C).cwiseAbs().maxCoeff(), 0.01);

    // Time domain through the module, 0.5 ns steps.
    const double dt = 0.5e-9;
    const Eigen::Index nt = 1201;
    std::string file = "Diagnostik\r\n-1\r\ntid\r\n6E-7 1201\r\nNästa nodnummer\r\n7\r\n"
                       "Anslutningar\r\nBeräkningsnoder\r\n1 0 0\r\n2 0 0\r\n4 0 0\r\n"
                       "Z Room\r\n0 1 2 3 4\r\n8\r\nV 1 0 1 1 0 1 1e-07 2e-07 1e-07 0 0 V1\r\n"
                       "R 2 1 2 0 50 RNE\r\nR 3 1 3 0 50 RL\r\nR 4 1 4 0 50 RFE\r\n"
                       "A 1 1 A1\r\nA 2 1 A2\r\nA 3 1 A3\r\nA 4 1 A4\r\n"
                       "KO Ribbon\r\n0 5 1 2 6 3 4\r\n2\r\n6\r\nGeometridata\r\n";
    for (const std::string& r : rows)
        file += r + "\r\n";
    file += "0\r\n0\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), nt);
    ASSERT_EQ(Vt.cols(), 3);

    // The same network by the two-port at every frequency of a long FFT
    // window, the source spectrum taken from the sampled trapezoid.
    const Eigen::Index nf = 4096;
    Eigen::VectorXcd vs = Eigen::VectorXcd::Zero(nf);
    for (Eigen::Index k = 0; k < nt; ++k) {
        const double t = double(k) * dt;
        vs(k) = t < 100e-9   ? t / 100e-9
                : t < 300e-9 ? 1.0
                : t < 400e-9 ? (400e-9 - t) / 100e-9
                             : 0.0;
    }
    const Eigen::VectorXcd S = matrix::fft(vs);
    kabeldata k;
    k.name = "Ribbon";
    k.length = 2;
    k.tradnr = {1, 2, 3, 4};
    k.par = geo2par(def);
    CableStampData d;
    d.kablar = {{1, 0}};
    d.tradonoll = {{true, true, true, true}};
    // Near-end, load and far-end voltages per volt at the source.
    auto transfer = [&](double f) {
        const cd jw(0, 2 * std::numbers::pi * f);
        Eigen::SparseMatrix<cd> Y(4, 4);
        for (int n : {1, 2, 3})
            Y.coeffRef(n, n) = 1.0 / 50;
        Eigen::VectorXcd I = Eigen::VectorXcd::Zero(4);
        inkabel(jw, Y, I, {k}, d, 0);
        const Eigen::MatrixXcd D(Y);
        // Node 1 is held at the source voltage; the cable may have added
        // unknowns of its own after the four nodes.
        const Eigen::Index m = D.rows() - 1;
        const Eigen::VectorXcd x = D.bottomRightCorner(m, m).lu().solve(-D.block(1, 0, m, 1));
        return Eigen::Vector3cd(x.head(3));
    };
    // Slow edges: the inductive and capacitive coupling of Paul's mutual
    // terms, jω·(Lm·ℓ/2/RL + Cm·ℓ·25 Ω) per volt.
    const double estimate = 0.5077e-6 * 2 / 2 / 50 + 18.716e-12 * 2 * 25;
    EXPECT_NEAR(std::abs(transfer(1e4)(0) / cd(0, 2 * std::numbers::pi * 1e4)) / estimate, 1, 0.02);
    Eigen::VectorXcd ne = Eigen::VectorXcd::Zero(nf);
    for (Eigen::Index b = 1; b <= nf / 2; ++b) {
        ne(b) = transfer(double(b) / (double(nf) * dt))(0) * S(b);
        if (b < nf / 2)
            ne(nf - b) = std::conj(ne(b));
    }
    const Eigen::VectorXd ref = matrix::ifft(ne).real();
    double peakT = 0, peakF = 0, err = 0;
    for (Eigen::Index i = 0; i < nt; ++i) {
        peakT = std::max(peakT, std::fabs(Vt(i, 1)));
        peakF = std::max(peakF, std::fabs(ref(i)));
        err = std::max(err, std::fabs(std::fabs(Vt(i, 1)) - std::fabs(ref(i))));
    }
    // The time run against the two-port: the peak within 2 %, every sample
    // within 5 % of it. The loops' L/R time constants keep the peak below
    // the slow-edge value of 1 V/100 ns.
    EXPECT_NEAR(peakT / peakF, 1, 0.02);
    EXPECT_LT(peakT, estimate / 100e-9);
    EXPECT_LT(err, 0.05 * peakF);
}

} // namespace
} // namespace yrlapro::test
