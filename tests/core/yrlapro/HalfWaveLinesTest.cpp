// Line cables in frequency runs where their admittance two-port has no finite
// value: a lossless line a whole number of half wavelengths long, and very
// short lines near 0 Hz, and a line shorted to ground away from its zone
// node. Through the whole module against the textbook chain
// form of the line, and a lossy line against the two-port where it is finite.
#include "LineRuns.h"
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/LineModels.h"

#include <Eigen/SparseLU>

#include <cmath>
#include <numbers>
#include <optional>

namespace yrlapro::test {
namespace {

constexpr double kOpen = -1; // no load at all

// End voltages of a line of impedance Z0 and electrical length θ driven by S
// behind Rs and loaded by R (0: short, kOpen: open), from the chain matrix
// [cos θ, jZ0·sin θ; j·sin θ/Z0, cos θ], which stays finite at every θ.
std::array<cd, 2> Textbook(cd S, double Rs, double R, double Z0, double theta) {
    const cd j(0, 1);
    const cd V2 = R == 0 ? 0.0 : 1.0;
    const cd I2 = R == 0 ? 1.0 : R == kOpen ? 0.0 : 1.0 / R;
    const cd V1 = std::cos(theta) * V2 + j * Z0 * std::sin(theta) * I2;
    const cd I1 = j * std::sin(theta) / Z0 * V2 + std::cos(theta) * I2;
    const cd scale = S / (V1 + Rs * I1);
    return {scale * V1, scale * V2};
}

// |V − ref| relative to the reference, or to the source where the closed form
// puts the voltage at (nearly) zero: a shorted end, the near end of a shorted
// line a whole number of half wavelengths long.
double RelError(cd V, cd ref, cd S) {
    return std::abs(V - ref) / std::max(std::abs(ref), 1e-3 * std::abs(S));
}

// 1 V step behind Rs into the near end (point 1) of a 1 m line of 50 Ω and 5 ns
// (L = 250 nH/m, C = 100 pF/m), R at the far end (point 2).
std::string SingleLine(const std::string& keyword, const std::string& axis, double Rs, double R) {
    std::vector<std::string> rows = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1",
                                     "R 1 1 2 1 " + Number(Rs) + " RS", "A 2 1 A1", "A 3 1 A2"};
    if (R != kOpen)
        rows.push_back("R 3 1 3 0 " + Number(R) + " RL");
    return ComputationFile(keyword, axis, 3, {"1 0 0", "2 0 0"}, "0 1 2", rows) +
           "KO K1\r\n0 1 2\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n0\r\n0\r\n";
}

class HalfWaveLinesTest : public RunFixture {
protected:
    void TearDown() override {
        SetInkabel({});
        RunFixture::TearDown();
    }
    // The point voltages of the run (node against ground), one row per frequency.
    Eigen::MatrixXcd Voltages(Eigen::VectorXd& f) const {
        const matrix::MatVariables r = Result();
        f = r.Get("f").Real().col(0);
        return r.Get("Vf").ComplexValues();
    }
};

TEST_F(HalfWaveLinesTest, SingleLineAtEveryHalfWaveAndBeside) {
    // Every multiple of 50 MHz up to 5 GHz (βℓ = nπ at the even ones) and
    // 0.1 % either side.
    std::vector<double> freqs;
    for (int k = 1; k <= 100; ++k)
        for (double side : {1 - 1e-3, 1.0, 1 + 1e-3})
            freqs.push_back(k * 50e6 * side);
    const std::string list = FrequencyList(freqs);
    for (const double Rs : {50.0, 25.0})
        for (const double R : {50.0, 150.0, 0.0, kOpen}) {
            SCOPED_TRACE("Rs " + Number(Rs) + ", R " + Number(R));
            ASSERT_EQ(Run(SingleLine("flist", list, Rs, R)), "");
            Eigen::VectorXd f;
            const Eigen::MatrixXcd V = Voltages(f);
            ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
            // A point on a shorted node reads nothing and has no column.
            ASSERT_EQ(V.cols(), R == 0 ? 1 : 2);
            for (Eigen::Index k = 0; k < f.size(); ++k) {
                const cd jw(0, 2 * std::numbers::pi * f(k));
                const cd S = Step(jw);
                const auto ref = Textbook(S, Rs, R, 50, jw.imag() * 5e-9);
                for (Eigen::Index e = 0; e < V.cols(); ++e)
                    EXPECT_LT(RelError(V(k, e), ref[size_t(e)], S), 1e-9)
                        << f(k) << " Hz, end " << e + 1;
            }
            // Matched at the source the far end is exactly half the incident
            // wave times 1 + Γ: 0.75/ω for 150 Ω, 0.5/ω for 50 Ω.
            if (Rs == 50 && R > 0) {
                for (Eigen::Index k = 0; k < f.size(); ++k)
                    EXPECT_NEAR(std::abs(V(k, 1)) * 2 * std::numbers::pi * f(k) /
                                    (0.5 + 0.5 * (R - 50) / (R + 50)),
                                1, 1e-9)
                        << f(k) << " Hz";
            }
        }
}

// A line whose far end lies on ground while its zone node does not: the zone
// reaches ground through 1 µΩ, so the line is shorted at its far end. The
// grounded end has no row of its own in either domain.
std::string GroundedFarEnd(const std::string& keyword, const std::string& axis) {
    return ComputationFile(keyword, axis, 4, {"1 0 0"}, "0 1 3",
                           {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 50 RS", "A 2 1 A1",
                            "R 4 1 4 0 1e-06 RZ", "A 4 1 A2"}) +
           "KO K1\r\n3 1 0\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n0\r\n0\r\n";
}

TEST_F(HalfWaveLinesTest, FarEndOnGroundAwayFromTheZone) {
    const std::vector<double> freqs = {1e6, 37e6, 100e6, 260e6};
    ASSERT_EQ(Run(GroundedFarEnd("flist", FrequencyList(freqs))), "");
    Eigen::VectorXd f;
    const Eigen::MatrixXcd V = Voltages(f);
    ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
    for (Eigen::Index k = 0; k < f.size(); ++k) {
        const cd jw(0, 2 * std::numbers::pi * f(k));
        const cd S = Step(jw);
        const auto ref = Textbook(S, 50, 0, 50, jw.imag() * 5e-9);
        EXPECT_LT(RelError(V(k, 0), ref[0], S), 1e-6) << f(k) << " Hz";
    }

    // In time: half the step from 10 ns, cancelled by the reflection from
    // the short 10 ns later.
    ASSERT_EQ(Run(GroundedFarEnd("tid", "1E-7 1001")), "");
    const matrix::MatVariables r = Result();
    const Eigen::VectorXd t = r.Get("t").Real().col(0);
    const Eigen::MatrixXd Vt = r.Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), t.size());
    for (Eigen::Index k = 0; k < t.size(); ++k) {
        // One time step either side of each edge is left out.
        if (std::abs(t(k) - 10e-9) < 0.15e-9 || std::abs(t(k) - 20e-9) < 0.15e-9)
            continue;
        const double expected = t(k) > 10e-9 && t(k) < 20e-9 ? 0.5 : 0.0;
        ASSERT_NEAR(Vt(k, 0), expected, 1e-4) << t(k) << " s";
    }
}

TEST_F(HalfWaveLinesTest, SweepFromZeroHertz) {
    // 0 to 5 GHz in 10 MHz steps: the first point is computed at 10 Hz, where
    // the line is 3e-7 rad long, and the step's spectrum is 1/(jω) there too.
    for (const double R : {150.0, 50.0}) {
        SCOPED_TRACE("R " + Number(R));
        ASSERT_EQ(Run(SingleLine("flin", "0 5e9 501", 50, R)), "");
        Eigen::VectorXd f;
        const Eigen::MatrixXcd V = Voltages(f);
        ASSERT_EQ(V.rows(), 501);
        EXPECT_DOUBLE_EQ(f(0), 10);
        for (Eigen::Index k = 0; k < f.size(); ++k) {
            const double fk = f(k);
            const cd jw(0, 2 * std::numbers::pi * fk);
            const cd S = Step(jw);
            const auto ref = Textbook(S, 50, R, 50, jw.imag() * 5e-9);
            for (int e = 0; e < 2; ++e)
                EXPECT_LT(RelError(V(k, e), ref[size_t(e)], S), 1e-9) << fk << " Hz, end " << e + 1;
        }
    }
}

TEST_F(HalfWaveLinesTest, TwoWiresOverAReferenceAtTheirModalHalfWaves) {
    // Two equal wires: L = [3 1; 1 3]·1e-7 H/m, C = [1 −0.2; −0.2 1]·1e-10 F/m.
    // The even mode (wires alike) sees 4e-7 H/m and 80 pF/m, the odd one 2e-7
    // H/m and 120 pF/m. Wire 1 is driven by the step behind 25 Ω, wire 2 has
    // 25 Ω at its near end, both 150 Ω at the far end: equal terminations keep
    // the modes apart, each a single line driven by half the source.
    const double Le = 4e-7, Ce = 8e-11, Lo = 2e-7, Co = 1.2e-10, Rs = 25, R = 150;
    const double te = std::sqrt(Le * Ce), to = std::sqrt(Lo * Co);
    std::vector<double> freqs;
    for (int n = 1; n <= 20; ++n)
        for (const double tau : {te, to})
            for (double side : {1 - 1e-3, 1.0, 1 + 1e-3})
                freqs.push_back(n / (2 * tau) * side);
    const std::vector<std::string> rows = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1",
                                           "R 1 1 2 1 25 R1",
                                           "R 3 1 3 0 25 R2",
                                           "R 4 1 4 0 150 R3",
                                           "R 5 1 5 0 150 R4",
                                           "A 2 1 A1",
                                           "A 3 1 A2",
                                           "A 4 1 A3",
                                           "A 5 1 A4"};
    const std::string file =
        ComputationFile("flist", FrequencyList(freqs), 5, {"1 0 0", "2 0 0", "3 0 0", "4 0 0"},
                        "0 1 2 3 4", rows) +
        "KO K1\r\n0 1 2 3 4\r\n1\r\n6\r\nMatrisdata\r\nLC\r\n3e-07 1e-07\r\n1e-07 3e-07\r\n"
        "1e-10 -2e-11\r\n-2e-11 1e-10\r\n0\r\n0\r\n";
    ASSERT_EQ(Run(file), "");
    Eigen::VectorXd f;
    const Eigen::MatrixXcd V = Voltages(f);
    ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
    ASSERT_EQ(V.cols(), 4);
    for (Eigen::Index k = 0; k < f.size(); ++k) {
        const cd jw(0, 2 * std::numbers::pi * f(k));
        const cd S = Step(jw);
        const auto even = Textbook(S / 2.0, Rs, R, std::sqrt(Le / Ce), jw.imag() * te);
        const auto odd = Textbook(S / 2.0, Rs, R, std::sqrt(Lo / Co), jw.imag() * to);
        // Columns: wire 1 near, wire 2 near, wire 1 far, wire 2 far.
        const std::array<cd, 4> ref = {even[0] + odd[0], even[0] - odd[0], even[1] + odd[1],
                                       even[1] - odd[1]};
        for (int c = 0; c < 4; ++c)
            EXPECT_LT(RelError(V(k, c), ref[size_t(c)], S), 1e-9) << f(k) << " Hz, column " << c;
    }
}

// Copper wires (1 mm, 5.8e7 S/m) 2 cm over a perfect plane, 3 m long: the
// skin-effect line of the lossy path, 10 ns long. Wire 1 is driven by the step
// behind 25 Ω into 150 Ω; a second wire 1 cm beside it has 50 Ω at both ends.
std::string CopperWires(int wires) {
    std::vector<std::string> rows = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 25 RS",
                                     "R 3 1 3 0 150 RL", "A 2 1 A1", "A 3 1 A2"};
    std::string cable = "KO K1\r\n0 1 2\r\n3\r\n6\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n"
                        "0 0 0 1\r\n0 0.02 0.001 0 1 1 5.8e7 W1\r\nTopologi\r\n1\r\n0\r\n0\r\n";
    std::vector<std::string> points = {"1 0 0", "2 0 0"};
    if (wires == 2) {
        // Ends: wire 1 near (1), wire 2 near (2), wire 1 far (3), wire 2 far (4).
        rows = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1",
                "R 1 1 2 1 25 RS",
                "R 3 1 3 0 50 R2",
                "R 4 1 4 0 150 RL",
                "R 5 1 5 0 50 R4",
                "A 2 1 A1",
                "A 3 1 A2",
                "A 4 1 A3",
                "A 5 1 A4"};
        points = {"1 0 0", "2 0 0", "3 0 0", "4 0 0"};
        cable = "KO K1\r\n0 1 2 3 4\r\n3\r\n7\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n"
                "0 0 0 2\r\n0 0.02 0.001 0 1 1 5.8e7 W1\r\n0.01 0.02 0.001 0 1 1 5.8e7 W2\r\n"
                "Topologi\r\n1\r\n0\r\n0\r\n";
    }
    return ComputationFile("flin", "0 2e9 401", wires == 2 ? 5 : 3, points,
                           wires == 2 ? "0 1 2 3 4" : "0 1 2", rows) +
           cable;
}

TEST_F(HalfWaveLinesTest, LossyLinesKeepTheirTwoPortResults) {
    // The run as shipped and with the end currents as unknowns at every
    // frequency, against the admittance two-port at every frequency: the same
    // wherever the two-port is well conditioned, i.e. the line is not within
    // 0.05 rad of a whole number of half waves (the resonances at 50 MHz·n,
    // where the losses keep it finite, and the first point at 5 Hz).
    for (const int wires : {1, 2}) {
        SCOPED_TRACE(std::to_string(wires) + " wires");
        const std::string file = CopperWires(wires);
        Eigen::VectorXd f;
        auto run = [&](std::optional<LineStamp> form) {
            if (form)
                SetInkabel(
                    [form](cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& I,
                           const std::vector<kabeldata>& cables, const CableFrequencyData& d,
                           Eigen::Index ii) { StampCables(jw, Y, I, cables, d, ii, *form); });
            else
                SetInkabel({});
            EXPECT_EQ(Run(file), "");
            return Voltages(f);
        };
        const Eigen::MatrixXcd shipped = run(std::nullopt);
        const Eigen::MatrixXcd endCurrents = run(LineStamp::EndCurrents);
        const Eigen::MatrixXcd twoPort = run(LineStamp::Admittance);
        ASSERT_EQ(twoPort.rows(), 401);
        ASSERT_EQ(twoPort.cols(), 2 * wires);
        ASSERT_EQ(shipped.rows(), 401);
        ASSERT_EQ(endCurrents.rows(), 401);
        int compared = 0;
        for (Eigen::Index k = 0; k < f.size(); ++k) {
            const double theta = 2 * std::numbers::pi * f(k) * 3 / kLightSpeed;
            if (std::fabs(std::sin(theta)) < 0.05)
                continue;
            ++compared;
            // The other form rounds differently: the crosstalk on wire 2, a
            // hundredth of the driven wire's voltage, is held to the driven level.
            const double level = twoPort.row(k).cwiseAbs().maxCoeff();
            for (Eigen::Index c = 0; c < twoPort.cols(); ++c) {
                EXPECT_LT(std::abs(shipped(k, c) - twoPort(k, c)), 1e-12 * std::abs(twoPort(k, c)))
                    << f(k) << " Hz";
                EXPECT_LT(std::abs(endCurrents(k, c) - twoPort(k, c)), 1e-12 * level)
                    << f(k) << " Hz";
            }
        }
        EXPECT_GT(compared, 350);
    }
}

// The end-current stamp against the two-port stamp where both hold, on a
// small nodal system: two lossy wires referred to a floating zone node (4),
// their end-1 ends merged on node 1, wire 2's end 2 on the zone node, wire 1's
// end 2 on node 3 or on the ground; 1 mA into node 2, which reaches node 1
// through 20 Ω.
class CableEndCurrents : public ::testing::TestWithParam<Node> {};
INSTANTIATE_TEST_SUITE_P(FarEnd, CableEndCurrents, ::testing::Values(3, 0));
TEST_P(CableEndCurrents, ZoneNodeMergedEndsAndReferenceEnds) {
    kabeldata k;
    k.name = "K";
    k.length = 2;
    k.zon = 4;
    k.tradnr = {1, GetParam()};
    k.trkort = {{2, 1}};
    Kpar p;
    p.outer.Ct = Eigen::MatrixXcd(2, 2);
    p.outer.Ct << 30e-12, -10e-12, -10e-12, 25e-12;
    p.outer.Lt = Eigen::MatrixXcd(2, 2);
    p.outer.Lt << 0.5e-6, 0.2e-6, 0.2e-6, 0.6e-6;
    p.full = p.outer;
    p.blkend = Eigen::VectorXd::Constant(1, 2);
    p.conductors = Eigen::MatrixXd(2, 3);
    p.conductors << 5.8e7, 1, 1e-3, 5.8e7, 1, 0.5e-3;
    p.sigmaGround = 1e21;
    k.par = p;
    CableStampData d;
    d.kablar = {{1, 0}};
    d.tradonoll = {{true, true, true, false}};
    auto solve = [&](double f, LineStamp form) {
        Eigen::SparseMatrix<cd> Y(4, 4);
        const std::array<std::array<int, 2>, 4> loads = {{{0, -1}, {0, 1}, {2, 3}, {3, -1}}};
        const std::array<double, 4> G = {1.0 / 50, 1.0 / 20, 1.0 / 100, 1.0 / 10};
        for (size_t i = 0; i < loads.size(); ++i) {
            const auto [a, b] = loads[i];
            Y.coeffRef(a, a) += G[i];
            if (b >= 0) {
                Y.coeffRef(b, b) += G[i];
                Y.coeffRef(a, b) -= G[i];
                Y.coeffRef(b, a) -= G[i];
            }
        }
        Eigen::VectorXcd I = Eigen::VectorXcd::Zero(4);
        I(1) = 1e-3;
        StampCables(cd(0, 2 * std::numbers::pi * f), Y, I, {k}, d, 0, form);
        EXPECT_EQ(Y.rows(), form == LineStamp::EndCurrents ? 8 : 4);
        EXPECT_EQ(I.size(), Y.rows());
        Y.makeCompressed();
        Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Y);
        return Eigen::VectorXcd(lu.solve(I).head(4));
    };
    for (const double f : {0.3e6, 7e6, 45e6}) {
        const Eigen::VectorXcd a = solve(f, LineStamp::Admittance);
        const Eigen::VectorXcd b = solve(f, LineStamp::EndCurrents);
        EXPECT_LT((a - b).norm(), 1e-12 * a.norm()) << f;
        EXPECT_GT(std::abs(a(3)), 1e-3 * a.norm()) << f; // the zone node floats
    }
}

// A 1 m line of 50 Ω and 5 ns cut into 16 equal lossless sections, each a
// cable of its own between nodes k and k + 1, driven through Rs at node 1 and
// loaded by R at node 17: the chain of sections is the whole line, in either
// stamp, at its half wave too. The matrix keeps storage for its entries only,
// however many cables append end currents.
class CableChain : public ::testing::TestWithParam<LineStamp> {};
INSTANTIATE_TEST_SUITE_P(Stamp, CableChain,
                         ::testing::Values(LineStamp::EndCurrents, LineStamp::Admittance));
TEST_P(CableChain, SectionsOfALineAreTheLine) {
    constexpr int kSections = 16;
    constexpr double Z0 = 50, delay = 5e-9, Rs = 50;
    Kpar p;
    p.outer.Ct = Eigen::MatrixXcd::Constant(1, 1, delay / Z0);
    p.outer.Lt = Eigen::MatrixXcd::Constant(1, 1, delay * Z0);
    p.outer.Xv = p.outer.iXv = Eigen::MatrixXcd::Ones(1, 1);
    p.outer.d = Eigen::VectorXcd::Constant(1, delay);
    p.outer.Yc = Eigen::MatrixXcd::Constant(1, 1, 1 / Z0);
    p.full = p.outer;
    p.blkend = Eigen::VectorXd::Ones(1);
    std::vector<kabeldata> cables(kSections);
    CableStampData d;
    for (int k = 0; k < kSections; ++k) {
        kabeldata& c = cables[size_t(k)];
        c.name = "K" + std::to_string(k + 1);
        c.length = 1.0 / kSections;
        c.tradnr = {k + 1, k + 2};
        c.par = p;
        d.kablar.push_back({k + 1, 0});
        d.tradonoll.push_back({true, true});
    }
    const Eigen::Index n = kSections + 1;
    // The two-port of a short section divides by nearly zero: at 1 MHz
    // (0.1° a section) it keeps some nine digits.
    const double tol = GetParam() == LineStamp::EndCurrents ? 1e-10 : 1e-8;
    for (const double R : {50.0, 200.0, kOpen})
        for (const double f : {1e6, 37e6, 100e6, 150e6}) {
            Eigen::SparseMatrix<cd> Y(n, n);
            Y.coeffRef(0, 0) = 1 / Rs;
            if (R != kOpen)
                Y.coeffRef(n - 1, n - 1) = 1 / R;
            Y.makeCompressed();
            Eigen::VectorXcd I = Eigen::VectorXcd::Zero(n);
            I(0) = 1 / Rs; // 1 V behind Rs
            StampCables(cd(0, 2 * std::numbers::pi * f), Y, I, cables, d, 0, GetParam());
            EXPECT_LE(Y.data().allocatedSize(), 4 * (Y.nonZeros() + Y.rows()));
            Y.makeCompressed();
            Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Y);
            const Eigen::VectorXcd V = lu.solve(I);
            const auto ref = Textbook(1.0, Rs, R, Z0, 2 * std::numbers::pi * f * delay);
            EXPECT_LT(RelError(V(0), ref[0], 1.0), tol) << R << " Ω, " << f << " Hz";
            EXPECT_LT(RelError(V(n - 1), ref[1], 1.0), tol) << R << " Ω, " << f << " Hz";
        }
}

} // namespace
} // namespace yrlapro::test
