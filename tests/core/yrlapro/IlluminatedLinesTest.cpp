// Cables lit by a plane wave in frequency runs at and beside the frequencies
// where their admittance two-port has no finite value. Through the whole
// module: a wire over a perfect plane at normal and oblique incidence against
// the closed form of the field-to-line equations, and the field's sources in
// the line's end relations against the short-circuit currents at the ends'
// nodes (the form beside the two-port) wherever both hold.
#include "LineRuns.h"
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/LineModels.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace yrlapro::test {
namespace {

// The field generator: 1 V/m switched on at 10 ns.
constexpr const char* kStepField = "8 1 1e-08 0 0 0 0";

// A lit cable "KF" (the angles θ φ α of its plane wave) of round conductors
// `conductors` over the ground row, and its loads: R1 at end 1, R2 at end 2 of
// every conductor (0: a short), to the ground or to the zone node.
struct LitCable {
    std::string ground = "1 1 1e9 0 Ground";
    std::vector<std::string> conductors;
    std::string counts; // the counts row; empty: one round wire per conductor row
    double length = 1;
    std::string angles = "0 180 0";
    double R1 = 50, R2 = 50;
    bool zone = false; // the line's reference is a node of its own, 1 kΩ to the ground
};

std::string ComputationFileOf(const LitCable& c, const std::string& keyword,
                              const std::string& axis) {
    const size_t n = c.conductors.size();
    // Nodes: end 1 of wire i is i + 1, end 2 is n + i + 1, the zone node 2n + 1;
    // node j sits at the grid point (j, 1), the ground along row 0.
    const size_t m = 2 * n + (c.zone ? 1 : 0);
    const std::string zone = c.zone ? std::to_string(m) : "0";
    std::vector<std::string> rows, points;
    std::string nodes = "0", cableNodes = zone;
    for (size_t j = 1; j <= m; ++j) {
        const std::string v = std::to_string(j);
        nodes += " " + v;
        rows.push_back("A " + v + " 1 A" + v);
        if (j > 2 * n) {
            rows.push_back("R " + v + " 1 " + v + " 0 1000 RZ");
            continue;
        }
        const double R = j <= n ? c.R1 : c.R2;
        rows.push_back("R " + v + " 1 " + (c.zone ? zone + " 1 " : v + " 0 ") + Number(R) + " R" +
                       v);
        points.push_back(v + " 0 0");
        cableNodes += " " + v;
    }
    std::string cable = "KF K1\r\n" + cableNodes + "\r\n" + Number(c.length) + "\r\n" +
                        std::to_string(5 + n) + "\r\nGeometridata\r\n" + c.ground + "\r\n" +
                        (c.counts.empty() ? "0 0 0 " + std::to_string(n) : c.counts) + "\r\n";
    for (const std::string& w : c.conductors)
        cable += w + "\r\n";
    cable += "Topologi\r\n1\r\n0\r\n0\r\n" + c.angles + "\r\n" + kStepField + "\r\n";
    return ComputationFile(keyword, axis, int(m + 1), points, nodes, rows) + cable;
}

class IlluminatedLinesTest : public RunFixture {
protected:
    void TearDown() override {
        SetInkabel({});
        RunFixture::TearDown();
    }
    // The point voltages of a run in the given form (none: as shipped), one
    // row per frequency.
    Eigen::MatrixXcd Run(const std::string& file, std::optional<LineStamp> form,
                         Eigen::VectorXd* f = nullptr) {
        if (form)
            SetInkabel([form](cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& I,
                              const std::vector<kabeldata>& cables, const CableFrequencyData& d,
                              Eigen::Index ii) { StampCables(jw, Y, I, cables, d, ii, *form); });
        else
            SetInkabel({});
        EXPECT_EQ(RunFixture::Run(file), "");
        const matrix::MatVariables r = Result();
        if (f)
            *f = r.Get("f").Real().col(0);
        return r.Get("Vf").ComplexValues();
    }
};

// A wire of radius a, h over the plane, ℓ long, in vacuum: lossless, at the
// line speed of the cable model (its delay per metre) and the field's wave
// number at the speed the field coupling takes.
constexpr double kH = 0.005, kA = 0.0005, kLength = 100;
const double kZc = phys::kMu0 * (1 / kVacuumDelay) / (2 * std::numbers::pi) * std::acosh(kH / kA);

// A plane wave of amplitude E0 from the angles θ, φ, α (degrees) as the
// computation file gives them: over the plane its incident and reflected parts
// give the field Ex·e^{−jk'x} along the wire at height h and the vertical field
// whose integral from the plane up to the wire is Ez·e^{−jk'x}. With ψ = π − φ,
// k' = k·sin θ·cos ψ, and the low-wire limits 2j·sin(kh·cos θ) ≈ 2jkh·cos θ:
//   Ex = 2j·sin(kh·cos θ)·(cos α·cos θ·cos ψ + sin α·sin ψ)·E0,
//   Ez = 2·sin(kh·cos θ)/(k·cos θ)·sin θ·cos α·E0.
// At normal incidence (θ = 0) with E along the wire (ψ = 0, α = 0, or
// ψ = α = 90°) the field is uniform: Ex = 2j·sin(kh)·E0, Ez = 0.
struct PlaneWaveField {
    cd Ex, Ez, jkp, E0;
    // The voltage the field drives round a line of wave number β: the scale
    // of the end voltages.
    double Scale(double beta) const { return std::abs(Ex) / beta + std::abs(Ez); }
};
PlaneWaveField FieldOf(double f, double theta, double phi, double alpha) {
    const double d = std::numbers::pi / 180, k = 2 * std::numbers::pi * f / kFieldLightSpeed;
    const double t = theta * d, psi = std::numbers::pi - phi * d, a = alpha * d;
    const double s = std::sin(k * kH * std::cos(t));
    PlaneWaveField w;
    w.E0 = Step(cd(0, 2 * std::numbers::pi * f));
    w.Ex = cd(0, 2 * s) *
           (std::cos(a) * std::cos(t) * std::cos(psi) + std::sin(a) * std::sin(psi)) * w.E0;
    w.Ez = t == 0 ? 0.0 : 2 * s / (k * std::cos(t)) * std::sin(t) * std::cos(a) * w.E0;
    w.jkp = cd(0, k * std::sin(t) * std::cos(psi));
    return w;
}

// End voltages [V(0), V(ℓ)] of the lossless wire lit by `w`, loads Z1 at x = 0
// and Z2 at x = ℓ (0: a short), from the field-to-line equations in the
// scattered voltage: dVs/dx + jβZc·I = Ex·e^{−jk'x}, dI/dx + jβ/Zc·Vs = 0, the
// end voltages V = Vs − Ez·e^{−jk'x}. A particular solution follows the
// field, (Vp, Ip)·e^{−jk'x} with Ip = Ex·jβ/Zc/((jβ)² + k'²), Vp = jk'·Ip·Zc/(jβ):
//   Vs(x) = A·e^{−jβx} + B·e^{jβx} + Vp·e^{−jk'x},
//   I(x) = (A·e^{−jβx} − B·e^{jβx})/Zc + Ip·e^{−jk'x},
// and the loads V(0) = −Z1·I(0), V(ℓ) = Z2·I(ℓ) fix A and B.
std::array<cd, 2> LineUnderPlaneWave(double f, double Z1, double Z2, const PlaneWaveField& w) {
    const cd jb(0, 2 * std::numbers::pi * f * kVacuumDelay);
    const cd Ip = w.Ex * jb / kZc / (jb * jb - w.jkp * w.jkp);
    const cd Vp = w.jkp * Ip * kZc / jb;
    const cd e = std::exp(-jb * kLength), em = std::exp(-w.jkp * kLength);
    // The sources at each end: what the particular solution and the vertical
    // field put there.
    const cd V1 = Vp - w.Ez, V2 = (Vp - w.Ez) * em;
    const cd a11 = 1 + Z1 / kZc, a12 = 1 - Z1 / kZc, b1 = -V1 - Z1 * Ip;
    const cd a21 = e * (1 - Z2 / kZc), a22 = (1 + Z2 / kZc) / e, b2 = -V2 + Z2 * Ip * em;
    const cd det = a11 * a22 - a12 * a21;
    const cd A = (b1 * a22 - a12 * b2) / det, B = (a11 * b2 - a21 * b1) / det;
    return {A + B + V1, A * e + B / e + V2};
}

LitCable WireOverPlane(const std::string& angles, double R1, double R2) {
    LitCable c;
    c.conductors = {"0 " + Number(kH) + " " + Number(kA) + " 0 1 1 1e9 W1"};
    c.length = kLength;
    c.angles = angles;
    c.R1 = R1;
    c.R2 = R2;
    return c;
}

TEST_F(IlluminatedLinesTest, WireOverPlaneAtItsFirstHalfWaves) {
    // The first three half waves and 0.1 % either side.
    std::vector<double> freqs;
    for (int n = 1; n <= 3; ++n)
        for (double side : {1 - 1e-3, 1.0, 1 + 1e-3})
            freqs.push_back(n / (2 * kLength * kVacuumDelay) * side);
    // Well between two of them, and two where the line is short (1.8° and
    // 0.018°), where the two-port is as ill conditioned as at the half waves.
    for (const double x : {1.37, 1e-2, 1e-4})
        freqs.push_back(x / (2 * kLength * kVacuumDelay));
    const std::string list = FrequencyList(freqs);
    struct Load {
        double R1, R2;
    };
    // 50 Ω, shorts and matched ends.
    const Load loads[] = {{50, 50}, {0, 50}, {50, 0}, {kZc, kZc}, {25, 150}};
    // Normal incidence with E along the wire, in the plane of incidence
    // (φ = 180°, α = 0) and across it (φ = 90°, α = 90°); then oblique, where
    // the field runs along the wire and stands up at its ends.
    const std::array<double, 3> incidences[] = {
        {0, 180, 0}, {0, 90, 90}, {60, 30, 20}, {35, 120, 0}};
    for (const auto& [theta, phi, alpha] : incidences)
        for (const Load& c : loads) {
            const std::string angles = Number(theta) + " " + Number(phi) + " " + Number(alpha);
            SCOPED_TRACE(angles + ": R1 " + Number(c.R1) + ", R2 " + Number(c.R2));
            Eigen::VectorXd f;
            const Eigen::MatrixXcd V =
                Run(ComputationFileOf(WireOverPlane(angles, c.R1, c.R2), "flist", list), {}, &f);
            ASSERT_EQ(f.size(), Eigen::Index(freqs.size()));
            // A shorted end reads nothing and has no column.
            ASSERT_EQ(V.cols(), (c.R1 > 0) + (c.R2 > 0));
            for (Eigen::Index k = 0; k < f.size(); ++k) {
                const PlaneWaveField w = FieldOf(f(k), theta, phi, alpha);
                const auto ref = LineUnderPlaneWave(f(k), c.R1, c.R2, w);
                // At a whole number of half waves a uniform field drives no
                // voltage to the ends: there against the field's own scale.
                const double scale = w.Scale(2 * std::numbers::pi * f(k) * kVacuumDelay);
                Eigen::Index col = 0;
                for (int e = 0; e < 2; ++e) {
                    if ((e == 0 ? c.R1 : c.R2) == 0)
                        continue;
                    const double err = std::abs(V(k, col) - ref[size_t(e)]) /
                                       std::max(std::abs(ref[size_t(e)]), scale);
                    EXPECT_LT(err, 1e-6) << f(k) << " Hz, end " << e + 1;
                    ++col;
                }
            }
            // Matched ends at normal incidence take the two halves of the
            // field's wave: V(ℓ) = −V(0) = Ex·(1 − e^{−jβℓ})/(2jβ), zero at
            // every whole wavelength.
            if (c.R1 == kZc && theta == 0) {
                for (Eigen::Index k = 0; k < f.size(); ++k) {
                    const PlaneWaveField w = FieldOf(f(k), theta, phi, alpha);
                    const cd jb(0, 2 * std::numbers::pi * f(k) * kVacuumDelay);
                    const cd V2 = w.Ex * (1.0 - std::exp(-jb * kLength)) / (2.0 * jb);
                    const double scale = w.Scale(jb.imag());
                    EXPECT_LT(std::abs(V(k, 1) - V2), 1e-6 * scale) << f(k) << " Hz";
                    EXPECT_LT(std::abs(V(k, 0) + V2), 1e-6 * scale) << f(k) << " Hz";
                }
            }
        }
}

// Away from the half waves the field's sources in the end relations give what
// the short-circuit currents at the ends' nodes beside the two-port give: lossless and copper
// wires, oblique incidence with a vertical field, a lossy ground, two wires,
// a coaxial cable whose shield alone is lit, a line referred to a zone node.
TEST_F(IlluminatedLinesTest, EndRelationSourcesAgreeWithEndCurrentsAwayFromTheHalfWaves) {
    struct Case {
        const char* name;
        LitCable cable;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, std::vector<std::string> wires, const char* angles,
                   const char* ground = "1 1 1e9 0 Ground", bool zone = false,
                   const char* counts = "") {
        LitCable c;
        c.counts = counts;
        c.conductors = std::move(wires);
        c.length = 3;
        c.angles = angles;
        c.ground = ground;
        c.R1 = 75;
        c.R2 = 20;
        c.zone = zone;
        cases.push_back({name, c});
    };
    add("lossless, normal", {"0 0.01 0.001 0 1 1 1e9 W1"}, "0 180 0");
    add("copper, oblique", {"0 0.01 0.001 0 1 1 5.8e7 W1"}, "40 30 20");
    add("lossy ground", {"0 0.01 0.001 0 1 1 5.8e7 W1"}, "40 30 20", "10 1 0.01 0 Ground");
    add("two wires", {"0 0.01 0.001 0 1 1 5.8e7 W1", "0.02 0.015 0.001 0 1 1 5.8e7 W2"},
        "60 150 70");
    add("zone node", {"0 0.01 0.001 0 1 1 5.8e7 W1"}, "40 30 20", "1 1 1e9 0 Ground", true);
    add("coax",
        {"0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 1 Copper", "0 0.01 0.001 0 2.2 1 1e9 C1"},
        "40 30 20", "1 1 1e9 0 Ground", false, "0 0 1 1");
    std::vector<double> freqs;
    for (int k = 1; k <= 200; ++k)
        freqs.push_back(k * 1e6);
    const std::string list = FrequencyList(freqs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = ComputationFileOf(c.cable, "flist", list);
        Eigen::VectorXd f;
        const Eigen::MatrixXcd shipped = Run(file, {}, &f);
        const Eigen::MatrixXcd wave = Run(file, LineStamp::EndCurrents);
        const Eigen::MatrixXcd twoPort = Run(file, LineStamp::Admittance);
        ASSERT_EQ(twoPort.rows(), Eigen::Index(freqs.size()));
        ASSERT_EQ(wave.rows(), twoPort.rows());
        ASSERT_EQ(shipped.rows(), twoPort.rows());
        int compared = 0;
        for (Eigen::Index k = 0; k < f.size(); ++k) {
            // Beside the half waves (the line is about 3 m long at the speed
            // of light), where the two-port is well conditioned.
            const double theta = 2 * std::numbers::pi * f(k) * 3 * kVacuumDelay;
            if (std::fabs(std::sin(theta)) < 0.3)
                continue;
            ++compared;
            const double level = twoPort.row(k).cwiseAbs().maxCoeff();
            for (Eigen::Index e = 0; e < twoPort.cols(); ++e) {
                EXPECT_LT(std::abs(shipped(k, e) - twoPort(k, e)), 1e-9 * level) << f(k) << " Hz";
                EXPECT_LT(std::abs(wave(k, e) - twoPort(k, e)), 1e-9 * level)
                    << f(k) << " Hz, end " << e;
            }
        }
        EXPECT_GT(compared, 100);
    }
}

// A line referred to a zone node that the rest of the network ties to the
// ground only through 1 kΩ: the current the wave drives round the loop returns
// through the zone node, none through the ground, so the ends read what they
// read with the zone on the ground, in either form of the line.
TEST_F(IlluminatedLinesTest, TheFieldsCurrentsReturnThroughTheZoneNode) {
    LitCable c;
    c.conductors = {"0 0.01 0.001 0 1 1 5.8e7 W1"};
    c.length = 3;
    c.angles = "40 30 20";
    c.R1 = 75;
    c.R2 = 20;
    // Beside and at the half waves of the 3 m line.
    const std::string list = "1e6 2.3e7 4.99654e7 7.1e7 9.99308e7";
    const Eigen::MatrixXcd grounded = Run(ComputationFileOf(c, "flist", list), {});
    c.zone = true;
    for (const auto form : {LineStamp::Auto, LineStamp::Admittance, LineStamp::EndCurrents}) {
        SCOPED_TRACE(int(form));
        const Eigen::MatrixXcd inZone = Run(ComputationFileOf(c, "flist", list), form);
        ASSERT_EQ(inZone.rows(), grounded.rows());
        ASSERT_EQ(inZone.cols(), grounded.cols());
        // The two-port alone loses its accuracy at the half waves (rows 2, 4).
        for (Eigen::Index k = 0; k < grounded.rows(); ++k)
            if (form != LineStamp::Admittance || k % 2 == 1 || k == 0)
                for (Eigen::Index e = 0; e < grounded.cols(); ++e)
                    EXPECT_LT(std::abs(inZone(k, e) - grounded(k, e)),
                              1e-9 * grounded.row(k).cwiseAbs().maxCoeff())
                        << "row " << k << ", end " << e;
    }
}

// A cable given by its L and C matrices has no heights over the ground for
// the wave to act on: refused by name before the run.
TEST_F(IlluminatedLinesTest, ACableGivenByMatricesIsNotLit) {
    LitCable c;
    c.conductors = {"0 0.01 0.001 0 1 1 5.8e7 W1"};
    std::string file = ComputationFileOf(c, "flist", "1e6");
    const std::string geometry = "6\r\nGeometridata\r\n", topology = "Topologi\r\n1\r\n";
    const size_t from = file.find(geometry), to = file.find(topology);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    file.replace(from, to + topology.size() - from,
                 "4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n");
    EXPECT_EQ(RunFixture::Run(file),
              "Cable K1 is given by its L and C matrices: a plane wave needs the heights of its "
              "conductors over the ground. Give the cable by its cross-section to light it.");
}

} // namespace
} // namespace yrlapro::test
