// A line cable in the time domain: the module's conductor-end rows and delay
// bookkeeping, driven by a stand-in for the cable models' line-delay routine
// (lossless, all modes of one delay), on the network file of the contract's
// worked example (a matched 50 Ω line of 5 ns).
#include "RunFixture.h"

#include "core/yrlapro/Cable.h"

#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;

// The history term at each conductor end: voltage + Zc·current of the other
// end, M steps earlier (the previous step when M ≤ 1).
Eigen::VectorXd EqualDelayLines(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                                const LineStepData& d) {
    Eigen::VectorXd V = Eigen::VectorXd::Zero(Eigen::Index(d.tradrader.size()));
    for (size_t i = 0; i < cables.size(); ++i) {
        kabeldata& c = cables[i];
        if (!c.vdt.empty())
            throw std::runtime_error("modes of different delay are not in this stand-in");
        const auto& Ik = d.Ikabeltradar[i];
        const auto& Uk = d.Ukabeltradar[i];
        const int nz = d.ntrad[i][0];
        Eigen::VectorXd col(Eigen::Index(Uk.size()));
        for (size_t j = 0; j < Uk.size(); ++j)
            col(Eigen::Index(j)) = u(Uk[j] - 1);
        const bool delayed = c.M > 1;
        const Eigen::VectorXd src = delayed ? Eigen::VectorXd(c.Vfd.col(0)) : col;
        if (!delayed || k > c.M) {
            // Zone-free ends take the voltage term (opposite ends, in Ik order).
            std::vector<bool> free;
            for (size_t j = 0; j < Ik.size(); ++j)
                free.push_back(d.tradonoll[i][(j + Ik.size() / 2) % Ik.size()]);
            Eigen::Index v = 0;
            for (size_t j = 0; j < Ik.size(); ++j)
                if (free[j] && v < nz)
                    V(Ik[j] - 1) = src(v++);
            const Eigen::VectorXd h = c.Zc * src.tail(Eigen::Index(Ik.size()));
            for (size_t j = 0; j < Ik.size(); ++j)
                V(Ik[j] - 1) += h(Eigen::Index(j));
        }
        if (delayed && c.Vfd.cols() > 0) {
            Eigen::MatrixXd shifted(c.Vfd.rows(), c.Vfd.cols());
            shifted << c.Vfd.rightCols(c.Vfd.cols() - 1), col;
            c.Vfd = shifted;
        }
    }
    return V;
}

// A lossless line as the two-port Yc·[coth γ, −csch γ; −csch γ, coth γ], γ = jω·l/v,
// between the zone-free conductor ends (one conductor, zone node 0).
void LosslessLines(cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd&,
                   const std::vector<kabeldata>& cables, const CableFrequencyData& d,
                   Eigen::Index) {
    for (const auto& row : d.kablar) {
        const kabeldata& c = cables[size_t(row[0] - 1)];
        const cd yc = c.par->outer.Yc(0, 0), g = jw * c.par->outer.d(0) * c.length;
        const cd self = yc / std::tanh(g), mutual = -yc / std::sinh(g);
        const Eigen::Index a = Eigen::Index(c.tradnr[0] - 1), b = Eigen::Index(c.tradnr[1] - 1);
        Y.coeffRef(a, a) += self;
        Y.coeffRef(b, b) += self;
        Y.coeffRef(a, b) += mutual;
        Y.coeffRef(b, a) += mutual;
    }
}

class LineCableTest : public RunFixture {
protected:
    void TearDown() override {
        SetVfrdrj({});
        SetInkabel({});
        RunFixture::TearDown();
    }
};

const char* const kModelA = "Diagnostik\r\n-1\r\ntid\r\n1E-7 1001\r\nNästa nodnummer\r\n9\r\n"
                            "Anslutningar\r\n4 7\r\n6 8\r\nBeräkningsnoder\r\n3 0 0\r\n4 0 0\r\n"
                            "5 0 0\r\n6 0 0\r\nZ Room\r\n0 1 2\r\n0\r\nF U1\r\n1 3\r\n0\r\n"
                            "F U2\r\n2 5\r\n0\r\nPP P1\r\n3 4\r\n3\r\n"
                            "V 1 0 1 1 8 1 1e-08 0 0 0 0 V1\r\nR 1 1 1 2 50 R1\r\nA 1 2 A1\r\n"
                            "PP P2\r\n5 6\r\n2\r\nR 1 0 1 1 50 R1\r\nA 1 1 A1\r\n"
                            "KO K1\r\n0 7 8\r\n1\r\n8\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n"
                            "Topologi\r\n1\r\n1 5\r\n3 1 1 3 0 L1\r\n0\r\n0\r\n";

TEST_F(LineCableTest, TheModuleRegistersTheLineModel) {
    EXPECT_EQ(Run(kModelA), "");
}

TEST_F(LineCableTest, MatchedLineDelaysTheStepByFiveNanoseconds) {
    SetVfrdrj([](int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                 const LineStepData& d,
                 Eigen::VectorXd& V) { V = EqualDelayLines(k, cables, u, d); });
    ASSERT_EQ(Run(kModelA), "");
    const matrix::MatVariables r = Result();
    const Eigen::MatrixXd Vt = r.Get("Vt").Real();
    const Eigen::MatrixXd It = r.Get("It").Real();
    // Points 3 and 5 lie on ground: columns for 4 (near end) and 6 (far end),
    // both current points into the cable.
    ASSERT_EQ(Vt.cols(), 2);
    ASSERT_EQ(It.cols(), 2);
    for (Eigen::Index k = 0; k < Vt.rows(); ++k) {
        const double t = double(k) * 1e-10;
        EXPECT_NEAR(std::fabs(Vt(k, 0)), t < 10e-9 - 1e-13 ? 0.0 : 0.5, 1e-9) << t;
        EXPECT_NEAR(std::fabs(Vt(k, 1)), t < 15e-9 - 1e-13 ? 0.0 : 0.5, 1e-9) << t;
    }
    // 0.5 V into 50 Ω: 10 mA enters the line.
    EXPECT_NEAR(std::fabs(It(Vt.rows() - 1, 0)), 0.01, 1e-9);
}

TEST_F(LineCableTest, MatchedLineInTheFrequencyDomain) {
    // The same network swept from 0 to 1 GHz: the far end is the near end
    // delayed by 5 ns, the near end half the step's spectrum; first through a
    // lossless stand-in, then through the module's own line model.
    std::string file = kModelA;
    const std::string axis = "tid\r\n1E-7 1001";
    file.replace(file.find(axis), axis.size(), "flin\r\n0 1e9 1001");
    for (const bool standIn : {true, false}) {
        SCOPED_TRACE(standIn ? "stand-in" : "line model");
        SetInkabel(standIn ? InkabelRoutine(LosslessLines) : InkabelRoutine());
        ASSERT_EQ(Run(file), "");
        const matrix::MatVariables r = Result();
        const Eigen::MatrixXd f = r.Get("f").Real();
        const Eigen::MatrixXcd Vf = r.Get("Vf").ComplexValues();
        ASSERT_EQ(Vf.cols(), 2);
        for (Eigen::Index k = 1; k < f.rows(); k += 50) {
            const cd jw(0, 2 * std::numbers::pi * f(k, 0));
            const cd step = std::exp(-jw * 1e-8) / jw;
            EXPECT_NEAR(std::abs(std::fabs(std::real(Vf(k, 0) / step)) - 0.5), 0, 1e-9) << f(k, 0);
            EXPECT_NEAR(std::abs(Vf(k, 1) / Vf(k, 0) - std::exp(-jw * 5e-9)), 0, 1e-9) << f(k, 0);
        }
    }
}

TEST_F(LineCableTest, FieldGeneratorReachesTheCableModel) {
    // A field-coupled cable (COS 2 V/m at 1 kHz) between nodes 7 and 8, each
    // end loaded by 50 Ω. The stand-in records what it gets and injects the
    // generator's value at the exposed ends.
    const std::string file =
        "Diagnostik\r\n-1\r\nflist\r\n1000\r\nNästa nodnummer\r\n9\r\nAnslutningar\r\n"
        "Beräkningsnoder\r\n7 0 0\r\nZ Room\r\n0 7 8\r\n4\r\nR 1 1 1 0 50 R1\r\nA 1 1 A1\r\n"
        "R 2 1 2 0 50 R2\r\nA 2 1 A2\r\nKF K1\r\n0 7 8\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n"
        "2.5e-07\r\n1e-10\r\n0\r\n0\r\n0 90 0\r\n9 2 1000 0 0 0 0\r\n";
    std::vector<CableFrequencyData> seen;
    SetInkabel([&](cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& I,
                   const std::vector<kabeldata>& cables, const CableFrequencyData& d,
                   Eigen::Index ii) {
        seen.push_back(d);
        Eigen::VectorXcd none;
        LosslessLines(jw, Y, none, cables, d, ii);
        if (const int g = d.kablar[0][1]; g > 0)
            for (Node v : d.falttrad[size_t(g - 1)])
                I(Eigen::Index(v - 1)) += d.Kgen(g - 1, ii);
    });
    ASSERT_EQ(Run(file), "");
    ASSERT_EQ(seen.size(), 1u);
    const CableFrequencyData& d = seen[0];
    EXPECT_EQ(d.kablar, (std::vector<std::array<int, 2>>{{1, 1}}));
    EXPECT_EQ(d.falttrad, (std::vector<std::vector<Node>>{{1, 2}}));
    EXPECT_EQ(d.faltonoll, (std::vector<std::vector<bool>>{{true, true}}));
    EXPECT_NEAR(std::abs(d.Kgen(0, 0) - 2.0), 0, 1e-15);
    const matrix::MatVariables r = Result();
    EXPECT_EQ(r.Get("fsinus").ToScalar(), 1000);
    EXPECT_GT(std::abs(r.Get("Vsinus").ComplexValues()(0, 0)), 0.5);
}

// The same network over a coaxial cable given by its cross-section, swept in
// the frequency domain. A shield of positive conductivity carries a transfer
// impedance, which couples the shield's current into the inner conductor: a
// tube or a braid changes the result, a perfect shield leaves nothing to
// couple.
TEST_F(LineCableTest, ShieldsWithATransferImpedanceRunInTheFrequencyDomain) {
    auto coax = [](const char* sigma, const char* type) {
        std::string file = kModelA;
        file.replace(file.find("tid\r\n1E-7 1001"), 14, "flin\r\n0 1e8 101");
        const std::string lc =
            "KO K1\r\n0 7 8\r\n1\r\n8\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n"
            "Topologi\r\n1\r\n1 5\r\n3 1 1 3 0 L1\r\n";
        // Shield ends on the zone node, the inner conductor from 7 to 8; a wall of 0.5 mm.
        const std::string geometry = std::string("KO K1\r\n0 0 7 0 8\r\n1\r\n5\r\nGeometridata\r\n"
                                                 "1 1 1e9 0 Ground\r\n0 0 1 1\r\n"
                                                 "0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 ") +
                                     sigma + " " + type + "\r\n" +
                                     "0 0.01 0.001 0 2.2 1 1e9 C1\r\n";
        file.replace(file.find(lc), lc.size(), geometry);
        return file;
    };
    ASSERT_EQ(Run(coax("1e9", "1 Perfect")), "");
    const Eigen::MatrixXcd perfect = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(perfect.rows(), 101);
    // Both inner ends are points, on the line and off ground.
    ASSERT_EQ(perfect.cols(), 2);
    ASSERT_GT(perfect.cwiseAbs().minCoeff(), 0);
    for (const char* type : {"1 Copper", "2 0.0001 30 16 8 Braid"}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(Run(coax("5.8e7", type)), "");
        const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
        ASSERT_EQ(v.rows(), 101);
        ASSERT_EQ(v.cols(), 2);
        EXPECT_TRUE(v.allFinite());
        // Frequency by frequency: the step's spectrum makes the lowest ones,
        // where the wall hardly matters, larger by orders. The wall's
        // surface resistance, some 0.1 Ω/m at 100 MHz beside 56 Ω, moves the
        // result by about 1e-3.
        EXPECT_GT((v - perfect).cwiseQuotient(perfect).cwiseAbs().maxCoeff(), 1e-4);
    }
    // In the time domain the shield's losses take no part: the run goes on.
    std::string time = coax("5.8e7", "1 Copper");
    time.replace(time.find("flin\r\n0 1e8 101"), 15, "tid\r\n1E-7 1001");
    EXPECT_EQ(Run(time), "");
}

} // namespace
} // namespace yrlapro::test
