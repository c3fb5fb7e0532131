// A line cable in the time domain: the module's conductor-end rows and delay
// bookkeeping, driven by a stand-in for the cable models' line-delay routine
// (lossless, all modes of one delay), on the network file of the contract's
// worked example (a matched 50 Ω line of 5 ns).
#include "RunFixture.h"

#include "core/yrlapro/Cable.h"

namespace yrlapro::test {
namespace {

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

class LineCableTest : public RunFixture {
protected:
    void TearDown() override {
        SetVfrdrj({});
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
    SetVfrdrj(EqualDelayLines);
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

} // namespace
} // namespace yrlapro::test
