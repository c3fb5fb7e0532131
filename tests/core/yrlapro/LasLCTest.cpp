// Cables given by their per-metre L and C read from a MAT-file: the modal data
// of the time domain and the parameter list of the frequency domain against
// the closed forms of a coaxial line and of two wires.
#include "core/yrlapro/LasLC.h"
#include "RunFixture.h"
#include "platform/matrix/Numerics.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace yrlapro::test::las_lc_test {
namespace {

using Eigen::MatrixXd;
constexpr double kPi = std::numbers::pi;
constexpr double kEps0 = 8.8541878128e-12;
constexpr double kMu0Exact = 4e-7 * kPi;
const double kC = 1 / std::sqrt(kMu0Exact * kEps0);
constexpr double kEta0 = 376.730313668; // √(μ0/ε0), Ω

struct Line {
    const char* name;
    MatrixXd L, C;
    double Z; // characteristic impedance of the mode (Ω)
    double v; // velocity (m/s)
};

MatrixXd Scalar(double x) {
    return MatrixXd::Constant(1, 1, x);
}

// Coax, radii a < b, filled with εr: L = μ0/2π·ln(b/a), C = 2πε/ln(b/a),
// Z = η0/(2π√εr)·ln(b/a), v = c/√εr.
Line Coax(double a, double b, double er) {
    const double l = std::log(b / a);
    return {"coax", Scalar(kMu0Exact / (2 * kPi) * l), Scalar(2 * kPi * kEps0 * er / l),
            kEta0 / (2 * kPi * std::sqrt(er)) * l, kC / std::sqrt(er)};
}

// Two wires of radius a, centres D apart, in εr: L = μ0/π·acosh(D/2a),
// C = πε/acosh(D/2a), Z = η0/(π√εr)·acosh(D/2a).
Line TwoWire(double a, double D, double er) {
    const double g = std::acosh(D / (2 * a));
    return {"two-wire", Scalar(kMu0Exact / kPi * g), Scalar(kPi * kEps0 * er / g),
            kEta0 / (kPi * std::sqrt(er)) * g, kC / std::sqrt(er)};
}

class LasLCTest : public RunFixture {
protected:
    fs::path Save(const MatrixXd& L, const MatrixXd& C) {
        const fs::path p = dir_ / "lc.mat";
        matrix::SaveMat(p, {{"L", matrix::MatValue::Double(L)}, {"C", matrix::MatValue::Double(C)}},
                        matrix::MatSaveMode::Write);
        return p;
    }
    // The module error of `f`, "" when it ran.
    template <class F> static std::string Error(F f) {
        try {
            f();
        } catch (const matrix::ModuleError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LasLCTest, SingleLinesMatchTheirClosedForms) {
    for (const Line& l : {Coax(0.45e-3, 1.47e-3, 2.25), Coax(1e-3, 3e-3, 1),
                          TwoWire(0.5e-3, 5e-3, 1), TwoWire(0.25e-3, 2e-3, 3.5)}) {
        const fs::path file = Save(l.L, l.C);
        const ModalData m = lasLC2Zc(file);
        ASSERT_EQ(m.Zc.rows(), 1) << l.name;
        EXPECT_NEAR(m.Zc(0, 0), l.Z, 1e-9 * l.Z) << l.name;
        EXPECT_NEAR(m.v(0), l.v, 1e-9 * l.v) << l.name;
        EXPECT_NEAR(m.Xv(0, 0) * m.iXv(0, 0), 1, 1e-12) << l.name;

        const Kpar p = lasLC2par(file);
        EXPECT_NEAR(p.outer.d(0).real(), 1 / l.v, 1e-9 / l.v) << l.name;
        EXPECT_NEAR(p.outer.Yc(0, 0).real(), 1 / l.Z, 1e-9 / l.Z) << l.name;
        EXPECT_EQ(p.sigmaGround, 1.0) << l.name;
        ASSERT_TRUE(p.full.has_value()) << l.name;
        EXPECT_EQ(p.full->Yc, p.outer.Yc) << l.name;
    }
}

// Two coupled lines: in a homogeneous medium every mode travels at c/√εr and
// Zc = v·L; in general Zc·C·Zc = L and Yc·Zc = 1 (Zc is the square root that
// makes the line's wave equations hold).
TEST_F(LasLCTest, CoupledLinesKeepTheirMatrixIdentities) {
    // Two wires of radius a at height h over a plane, d apart.
    const double a = 0.5e-3, h = 10e-3, d = 4e-3, er = 2;
    MatrixXd P(2, 2);
    P << std::log(2 * h / a), 0.5 * std::log(1 + 4 * h * h / (d * d)), 0, std::log(2 * h / a);
    P(1, 0) = P(0, 1);
    const MatrixXd L = kMu0Exact / (2 * kPi) * P;
    const MatrixXd C = 2 * kPi * kEps0 * er * matrix::inverse(P);
    ModalData m = lasLC2Zc(Save(L, C));
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(m.v(i), kC / std::sqrt(er), 1e-6 * kC) << i;
    EXPECT_LT((m.Zc - kC / std::sqrt(er) * L).norm(), 1e-9 * m.Zc.norm());

    // Inhomogeneous: a second dielectric raises the mutual capacitance alone.
    MatrixXd C2 = C;
    C2(0, 1) *= 1.6;
    C2(1, 0) *= 1.6;
    C2.diagonal() *= 1.2;
    m = lasLC2Zc(Save(L, C2));
    EXPECT_GT(std::fabs(m.v(0) - m.v(1)), 1e-3 * kC); // two modes of their own speeds
    EXPECT_LT((m.Zc * C2 * m.Zc - L).norm(), 1e-9 * L.norm());
    const Kpar p = lasLC2par(dir_ / "lc.mat");
    const Eigen::MatrixXcd one = p.outer.Yc * m.Zc.cast<cd>();
    EXPECT_LT((one - Eigen::MatrixXcd::Identity(2, 2)).norm(), 1e-9);
    // Delays are the inverse velocities, mode by mode.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(p.outer.d(i).real() * m.v(i), 1, 1e-12) << i;
}

TEST_F(LasLCTest, BadFilesAndMatricesEndTheRunWithAReason) {
    const Line c = Coax(1e-3, 3e-3, 1);
    struct Case {
        const char* what;
        std::function<fs::path()> file;
        const char* text; // part of the error
    };
    const std::vector<Case> cases = {
        {"missing file", [&] { return dir_ / "none.mat"; }, "none.mat"},
        {"no C",
         [&] {
             matrix::SaveMat(dir_ / "l.mat", {{"L", matrix::MatValue::Double(c.L)}},
                             matrix::MatSaveMode::Write);
             return dir_ / "l.mat";
         },
         "C"},
        {"complex L",
         [&] {
             matrix::SaveMat(dir_ / "z.mat",
                             {{"L", matrix::MatValue::Complex(c.L.cast<cd>() * cd(1, 1))},
                              {"C", matrix::MatValue::Double(c.C)}},
                             matrix::MatSaveMode::Write);
             return dir_ / "z.mat";
         },
         "real"},
        {"sizes differ", [&] { return Save(c.L, MatrixXd::Identity(2, 2)); }, "square"},
        {"not square", [&] { return Save(MatrixXd::Ones(2, 3), MatrixXd::Ones(2, 3)); }, "square"},
        {"empty", [&] { return Save(MatrixXd(0, 0), MatrixXd(0, 0)); }, "square"},
        {"NaN", [&] { return Save(Scalar(NAN), c.C); }, "finite"},
        {"negative C", [&] { return Save(c.L, -c.C); }, "positive"},
    };
    for (const Case& k : cases) {
        const fs::path f = k.file();
        const std::string zc = Error([&] { lasLC2Zc(f); });
        const std::string par = Error([&] { lasLC2par(f); });
        EXPECT_NE(zc.find(k.text), std::string::npos) << k.what << ": " << zc;
        EXPECT_EQ(par, zc) << k.what;
    }
}

} // namespace
} // namespace yrlapro::test::las_lc_test
