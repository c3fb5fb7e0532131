// Shield transfer impedances: the data-file reader in both forms, the tube
// model against R0·τ/sinh τ, the braid's hole inductance against complete
// elliptic integrals from tables, the spreading onto run frequencies and the
// modal wave amplitudes of a line.
#include "core/yrlapro/TransferImpedance.h"
#include "RunFixture.h"
#include "core/yrlapro/LineModels.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Numerics.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace yrlapro::test::transfer_impedance_test {
namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kMu0Exact = 4e-7 * kPi;

// The fixture supplies `Write` and `dir_`, so each table is a real file that the reader opens by
// its path.
class TransferImpedanceFileTest : public RunFixture {};

// `f` and `Zt` hold the expected rows, paired by index; numbers after the third in a row have no
// place here and must be dropped by the reader.
struct TextCase {
    const char* name;
    const char* text;
    std::vector<double> f;
    std::vector<cd> Zt;
};

TEST_F(TransferImpedanceFileTest, TextFormsReadAsTheirRows) {
    const TextCase cases[] = {
        {"blanks", "* measured\n*\n1000 0.01 0.002\n", {1000}, {{0.01, 0.002}}},
        {"commas", "* measured\n1000,0.01,0.002\n", {1000}, {{0.01, 0.002}}},
        {"tabs and CR LF", "*a\r\n1e3\t1e-2\t2e-3\r\n", {1000}, {{0.01, 0.002}}},
        {"no header", "1000 0.01 0.002\n", {1000}, {{0.01, 0.002}}},
        // Empty header lines, empty lines between rows and a fourth number.
        {"empty lines, extras",
         "\n* hdr\n\n10 1 -2 7\n\n20 3 4 8\n",
         {10, 20},
         {{1, -2}, {3, 4}}},
        {"unequal counts of at least three", "10 1 2\n20 3 4 5 6\n", {10, 20}, {{1, 2}, {3, 4}}},
    };
    // The rows must come out the same whatever separates the numbers: blanks, commas, tabs, CR LF
    // or empty lines.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TransferImpedanceTable t = lasinZt(Write("zt.ztr", c.text));
        // The sizes are asserted, not just expected, because the loop below indexes the table by
        // the expected count and would run past a shorter one.
        ASSERT_EQ(t.f.size(), Eigen::Index(c.f.size()));
        ASSERT_EQ(t.Zt.size(), Eigen::Index(c.Zt.size()));
        for (size_t i = 0; i < c.f.size(); ++i) {
            // Compared exactly: text such as `1e-2` must give the same double as the literal 0.01,
            // with no rounding on the way.
            EXPECT_EQ(t.f(Eigen::Index(i)), c.f[i]);
            EXPECT_EQ(t.Zt(Eigen::Index(i)), c.Zt[i]);
        }
    }
}

TEST_F(TransferImpedanceFileTest, UnreadableFilesAreRefusedNamingTheFile) {
    struct Bad {
        const char* name;
        const char* text;
        const char* says;
    };
    // Two kinds of refusal are told apart. Text that does not form rows of at least three numbers
    // gets the general message, while well-formed rows with unusable frequencies get the reason
    // and the row, counted from 1. In the falling pair 2000, 1000 the second row is named, as it
    // is the one that breaks the order.
    const Bad cases[] = {
        {"only header lines", "* a\n* b\n", "is not recognized as any Transfer Impedance format"},
        {"empty", "", "is not recognized as any Transfer Impedance format"},
        {"two numbers", "* a\n1000 0.01\n", "is not recognized as any Transfer Impedance format"},
        {"a word in a row", "1000 0.01 0.002\n2000 x 0.003\n",
         "is not recognized as any Transfer Impedance format"},
        {"a short row later", "1000 0.01 0.002\n2000 0.02\n",
         "is not recognized as any Transfer Impedance format"},
        {"frequencies falling", "2000 1 0\n1000 1 0\n", "the frequencies do not increase (row 2)"},
        {"a frequency twice", "1000 1 0\n1000 2 0\n", "the frequencies do not increase (row 2)"},
        {"negative frequency", "-1 1 0\n", "a frequency is negative (row 1)"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        const fs::path p = Write("bad.ztr", b.text);
        const std::string e = ModuleErrorOf([&] { lasinZt(p); });
        // The path and the reason are searched for separately, so the wording between them may
        // change without breaking the test.
        EXPECT_NE(e.find(p.string()), std::string::npos) << e;
        EXPECT_NE(e.find(b.says), std::string::npos) << e;
    }
    // A file that does not exist must give the same message as one with unreadable content; here
    // the whole text is compared.
    const fs::path missing = dir_ / "none.ztr";
    EXPECT_EQ(ModuleErrorOf([&] { lasinZt(missing); }),
              "File " + missing.string() + " is not recognized as any Transfer Impedance format");
}

TEST_F(TransferImpedanceFileTest, MatFormInEitherOrientation) {
    const fs::path rows = dir_ / "rows.mat", cols = dir_ / "cols.mat";
    Eigen::MatrixXcd z(1, 2);
    z << cd(0.01, 0.002), cd(0.02, -0.5);
    Eigen::MatrixXd f(2, 1);
    f << 1e3, 1e6;
    // `Zt` is saved as a row and `f` as a column, so the reader has to match them by element count
    // and not by shape. The variable `other` must not disturb it.
    matrix::SaveMat(rows, {{"Zt", matrix::MatValue::Complex(z)}, {"f", matrix::MatValue::Double(f)},
                           {"other", matrix::MatValue::Scalar(7)}},
                    matrix::MatSaveMode::Write);
    // `transpose`, not `adjoint`: an adjoint would conjugate the values and turn the expected 0.02
    // - 0.5j into 0.02 + 0.5j.
    matrix::SaveMat(cols, {{"f", matrix::MatValue::Double(f.transpose())},
                           {"Zt", matrix::MatValue::Complex(z.transpose())}},
                    matrix::MatSaveMode::Write);
    for (const fs::path& p : {rows, cols}) {
        SCOPED_TRACE(p.filename().string());
        const TransferImpedanceTable t = lasinZt(p);
        ASSERT_EQ(t.f.size(), 2);
        EXPECT_EQ(t.f(1), 1e6);
        EXPECT_EQ(t.Zt(1), cd(0.02, -0.5));
    }
    // Without `f`, or with lengths that differ, the file is no table of either form.
    const fs::path noF = dir_ / "nof.mat", unequal = dir_ / "unequal.mat";
    matrix::SaveMat(noF, {{"Zt", matrix::MatValue::Complex(z)}}, matrix::MatSaveMode::Write);
    // Two impedances against three frequencies: no pairing of them is possible.
    matrix::SaveMat(unequal,
                    {{"Zt", matrix::MatValue::Complex(z)},
                     {"f", matrix::MatValue::Double(Eigen::MatrixXd::Constant(3, 1, 1.0))}},
                    matrix::MatSaveMode::Write);
    for (const fs::path& p : {noF, unequal})
        EXPECT_NE(ModuleErrorOf([&] { lasinZt(p); }).find("is not recognized"), std::string::npos);
}

TEST(TransferImpedanceSpread, LinearInsideHeldOutside) {
    TransferImpedanceTable t;
    t.f = Eigen::Vector3d(1e4, 1e5, 1e7);
    t.Zt.resize(3);
    t.Zt << cd(1, 0), cd(3, 2), cd(5, -4);
    // One query below the table, one between two rows, one exactly on a row and one above. 5.5e4
    // is halfway from 1e4 to 1e5 on a linear scale, so the result is the mean of 1 and 3+2j, which
    // is 2+1j. Interpolation over log f would put it at about 0.74 of the way and fail.
    const Eigen::VectorXd q = Eigen::Vector4d(1e3, 5.5e4, 1e5, 1e8);
    const Eigen::VectorXcd z = InterpolateZt(t, q);
    EXPECT_EQ(z(0), cd(1, 0)); // below the table: its first value
    EXPECT_NEAR(std::abs(z(1) - cd(2, 1)), 0, 1e-15);
    EXPECT_EQ(z(2), cd(3, 2));
    EXPECT_EQ(z(3), cd(5, -4)); // above: its last value
}

// One shield column: μr, σ, d, ψ, carriers, wires.
Eigen::VectorXd Shield(double mur, double sigma, double d, double psi, double nc, double nw) {
    Eigen::VectorXd s(8);
    // The first two entries are the same for every shield in these tests. The rest follow the
    // argument order, which is the row order `Zthomflat` expects; passing zero for both nc and nw
    // gives the plain tube without a hole term.
    s << 2, 1, mur, sigma, d, psi, nc, nw;
    return s;
}

TEST(ShieldModel, TubeFollowsItsDiffusionFactor) {
    const double a = 2e-3, d = 0.2e-3, sigma = 5.8e7;
    // Resistance per metre of a thin wall, with the geometric mean of inner radius a and outer
    // radius a + d as its effective radius. With these numbers it is about 6.54 mΩ/m.
    const double R0 = 1 / (2 * kPi * sigma * d * std::sqrt(a * (a + d)));
    // ω·k is the square of wall thickness over skin depth, so τ = (1+j)·√(ω·k) and the corner `wg`
    // is 1/k. Here k is about 1.46e-6 s, which puts the corner near 109 kHz: 1 kHz lies well below
    // it, 1 MHz above it and 1e8 Hz far above it.
    const double k = kMu0Exact * sigma * d * d / 2;
    const Eigen::VectorXd f = Eigen::Vector4d(0, 1e3, 1e6, 1e8);
    const ShieldModelResult r = Zthomflat(cd(0, 2 * kPi) * f.cast<cd>(),
                                          Eigen::RowVectorXd::Constant(1, a),
                                          Shield(1, sigma, d, 0, 0, 0));
    EXPECT_NEAR(r.R0(0), R0, 1e-12 * R0);
    EXPECT_NEAR(r.wg(0), 1 / k, 1e-9 / k);
    EXPECT_EQ(r.Zt(0, 0), cd(R0)); // ω = 0: the limit 1 of τ/sinh τ, no 0/0
    // Stops before index 3, which is held only to an upper bound below: there √(ω·k) is about 30
    // and the factor has fallen to the order of 1e-11.
    for (int i = 1; i < 3; ++i) {
        const cd tau = cd(1, 1) * std::sqrt(2 * kPi * f(i) * k);
        const cd want = R0 * tau / std::sinh(tau);
        EXPECT_NEAR(std::abs(r.Zt(i, 0) - want), 0, 1e-10 * std::abs(want)) << f(i);
    }
    // Far above the corner the wall shields exponentially.
    EXPECT_LT(std::abs(r.Zt(3, 0)), 1e-6 * R0);
}

TEST(ShieldModel, DiffusionFactorIsSmoothThroughSmallAndLargeArguments) {
    // Each value is compared with the plain quotient, which is still computable over this whole
    // range. 19.9 and 20.1 lie close on either side of 20, so a step between them would show;
    // 1e-300 must give 1 without losing the quotient to underflow.
    for (double x : {1e-300, 1e-9, 1e-2, 1.0, 19.9, 20.1, 30.0}) {
        const cd tau(x, x);
        const cd want = tau / std::sinh(tau);
        EXPECT_NEAR(std::abs(DiffusionFactor(tau) - want), 0, 1e-14 * std::abs(want)) << x;
    }
    // sinh overflows for a real part beyond about 710, so the quotient cannot serve as a reference
    // here. The true value, of the order of e^-10000, is below the smallest double, and the
    // function must return exact zero and not NaN.
    EXPECT_EQ(DiffusionFactor(cd(1e4, 1e4)), cd(0));
}

// The braid's hole inductance with K and E of the parameter 0.5 from A&S 17.1.
TEST(ShieldModel, BraidBelowItsCornerIsR0PlusHoleInductance) {
    const double K = 1.8540747, E = 1.3506439;
    const double a = 3e-3, d = 0.1e-3, sigma = 5.8e7, nc = 16, nw = 8;
    struct Case {
        double psi; // degrees: tan²ψ = 1/2 and 2 give m = 1/2 on either side of 45°
        double Q;
    };
    const double psiLow = std::atan(std::sqrt(0.5)) * 180 / kPi;
    const double psiHigh = std::atan(std::sqrt(2.0)) * 180 / kPi;
    // Below 45° m = 1 - tan²ψ and Q = m/(E - (1-m)·K); above it m = 1 - 1/tan²ψ and Q = m·tanψ/(K
    // - E). The three values are about 1.180 at 35.3°, 1.405 at 54.7° and 1.273 at 45°. At 45° m
    // is 0 and both forms become 0/0, with the common limit 4/π, so the model has to treat that
    // angle apart.
    const Case cases[] = {{psiLow, 0.5 / (E - 0.5 * K)},
                          {psiHigh, 0.5 * std::sqrt(2.0) / (K - E)},
                          {45, 4 / kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psi);
        const double psi = c.psi * kPi / 180;
        const double R0 = 4 / (kPi * d * d * nw * nc * sigma * std::cos(psi));
        // F grows with the angle through 1/cos ψ: about 0.39 at 35.3° and 0.55 at 54.7°.
        const double F = nw * d * nc / (4 * kPi * (a + 2 * d) * std::cos(psi));
        // The cube of 1 - F outweighs the growth of Q, so M falls from about 11 nH/m at 35.3° to
        // about 5 nH/m at 54.7°.
        const double M = kMu0Exact * kPi / (6 * nc) * c.Q * std::pow(1 - F, 3);
        const double w = 2 * kPi * 10; // far below the corner of a 0.1 mm wire
        const ShieldModelResult r = Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, w)),
                                              Eigen::RowVectorXd::Constant(1, a),
                                              Shield(1, sigma, d, c.psi, nc, nw));
        EXPECT_NEAR(r.R0(0), R0, 1e-9 * R0);
        const cd tau = cd(1, 1) * std::sqrt(w * kMu0Exact * sigma * d * d / 2);
        // The wall term cannot be replaced by R0 even at 10 Hz: at 35.3° its imaginary part is
        // about -1.6e-7 Ω/m, against 6.9e-7 Ω/m for ω·M.
        const cd want = R0 * tau / std::sinh(tau) + cd(0, w * M);
        EXPECT_NEAR(r.Zt(0, 0).real(), want.real(), 1e-9 * R0);
        // Looser than the real part because K and E above are given to seven decimals only, and
        // the error scales with ω·M, not with R0.
        EXPECT_NEAR(r.Zt(0, 0).imag(), want.imag(), 2e-6 * w * M);
    }
}

TEST(ShieldModel, HoleTermOnlyInTheBraidsColumn) {
    Eigen::MatrixXd data(8, 2);
    data.col(0) = Shield(1, 5.8e7, 0.2e-3, 0, 0, 0);
    data.col(1) = Shield(1, 5.8e7, 0.1e-3, 30, 16, 8);
    // Both shields go through one call and then each through its own. Exact equality below shows
    // that a column depends only on its own radius and data, so the braid's inductance cannot leak
    // into the tube beside it.
    const ShieldModelResult both =
        Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * 1e3)), Eigen::RowVector2d(2e-3, 3e-3),
                  data);
    const ShieldModelResult tube =
        Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * 1e3)),
                  Eigen::RowVectorXd::Constant(1, 2e-3), data.leftCols(1));
    const ShieldModelResult braid =
        Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * 1e3)),
                  Eigen::RowVectorXd::Constant(1, 3e-3), data.rightCols(1));
    EXPECT_EQ(both.Zt(0, 0), tube.Zt(0, 0));
    EXPECT_EQ(both.Zt(0, 1), braid.Zt(0, 0));
}

TEST(ShieldModel, NearNinetyDegreesTheLogarithmicFormHoldsK) {
    // ψ 5e-5 rad short of 90°: K = ½·ln(16·tan²ψ), Q = m·tanψ/(K − E), E → 1.
    const double psi = kPi / 2 - 5e-5;
    // tan ψ is about 2e4, so m is only 2.5e-9 short of 1 and K has grown to about 11.29. K rises
    // without limit towards 90°, while E settles at 1, which is the 1.0 subtracted further down.
    const double t = std::tan(psi), m = 1 - 1 / (t * t);
    const double K = 0.5 * std::log(16 * t * t);
    const double a = 3e-3, d = 0.1e-3, nc = 16, nw = 8;
    // With cos ψ at 5e-5, F is about 6400, so 1 - F is negative and so is M. That is why the
    // tolerance at the end takes the absolute value of M.
    const double F = nw * d * nc / (4 * kPi * (a + 2 * d) * std::cos(psi));
    const double M = kMu0Exact * kPi / (6 * nc) * (m * t / (K - 1.0)) * std::pow(1 - F, 3);
    const double w = 1e-3;
    const ShieldModelResult r =
        Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, w)), Eigen::RowVectorXd::Constant(1, a),
                  Shield(1, 5.8e7, d, psi * 180 / kPi, nc, nw));
    EXPECT_NEAR(r.Zt(0, 0).imag() / w, M, 1e-6 * std::abs(M));
}

TEST(ShieldModel, BraidAngleOutsideItsRangeIsRefused) {
    // Both ends of the range are excluded. An angle of 0 is refused here only because carriers and
    // wires are given; the tube tests pass 0 with both counts zero and are accepted.
    for (double psi : {0.0, -10.0, 90.0, 120.0}) {
        SCOPED_TRACE(psi);
        const std::string e = ModuleErrorOf([&] {
            Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, 1)), Eigen::RowVectorXd::Constant(1, 1e-3),
                      Shield(1, 5.8e7, 0.1e-3, psi, 16, 8));
        });
        EXPECT_NE(e.find("braid angle"), std::string::npos) << e;
    }
    // A wall of zero thickness makes the denominator of R0 zero; the model must report that and
    // not hand an infinite value on.
    const std::string thin = ModuleErrorOf([&] {
        Zthomflat(Eigen::VectorXcd::Constant(1, cd(0, 1)), Eigen::RowVectorXd::Constant(1, 1e-3),
                  Shield(1, 5.8e7, 0, 0, 0, 0));
    });
    EXPECT_NE(thin.find("no finite positive transfer resistance"), std::string::npos) << thin;
}

TEST(ModalAmplitudes, PureForwardWaveHasNoReturn) {
    Eigen::Matrix2cd Xv;
    // Filled row by row. The off-diagonal entries are not zero, so both modes appear in each
    // conductor voltage and the amplitudes come out right only if `iXv` really separates them.
    Xv << cd(1, 0), cd(0.5, 0.1), cd(-0.3, 0), cd(1, -0.2);
    const Eigen::MatrixXcd iXv = matrix::inverse(Eigen::MatrixXcd(Xv));
    const Eigen::Vector2cd gam(cd(0.01, 0.2), cd(0.02, 0.35));
    const double xL = 7;
    const Eigen::Vector2cd u0(cd(1, 2), cd(-0.5, 0.25));
    // Each mode is damped and turned by its own e^{-γ·xL}. The voltages at the two ends are then
    // Xv·u0 and Xv·uL, so the split must return u0 as `k2` and nothing as `k1`.
    const Eigen::Vector2cd uL = (-gam * xL).array().exp() * u0.array();
    const ModalAmplitudes k = V0VL2K(Xv * u0, Xv * uL, gam, xL, iXv);
    EXPECT_LT(k.k1.norm(), 1e-12);
    EXPECT_LT((k.k2 - u0).norm(), 1e-12);
    // And a backward wave alone: all in k1, e^{γ·0}·k1 at x = 0.
    const Eigen::Vector2cd b0 = (-gam * xL).array().exp() * u0.array();
    // The same decay run the other way: u0 now stands at x = xL and the weaker b0 at x = 0, where
    // the amplitudes are defined. `k1` must therefore equal b0, not u0.
    const ModalAmplitudes back = V0VL2K(Xv * b0, Xv * u0, gam, xL, iXv);
    EXPECT_LT(back.k2.norm(), 1e-12);
    EXPECT_LT((back.k1 - b0).norm(), 1e-12);
}

// A short cable, every end 1 grounded, 1 A into one shield's end 2 and every
// other end 2 open: between a conductor and the shield around it ℓ·Zt·1 A when
// that shield is the driven one, nothing when another shield carries the
// current. Each shield couples to the conductors directly inside it alone.
struct ShieldBlockCase {
    const char* name;
    std::vector<std::string> rows;
    // Per shield with a model (shield order): its conductor number and the
    // conductors directly inside it (the cable's own numbering, 1-based).
    std::vector<std::pair<int, std::vector<int>>> shields;
};

TEST(ShieldCoupling, EachShieldDrivesOnlyTheConductorsInsideIt) {
    // The blanks at both ends matter, since the radius is joined in front and the name behind.
    // Sharing this tail makes the modelled shields alike, so a mix-up between them shows only
    // through the coupling, not through their data.
    const std::string lossy = " 0.0002 0 1 0 1 1 5.8e7 1 ";
    // The first case has a shield with nothing inside, which still takes a column of `Zt`. The
    // second pairs shield 1 with conductor 4 and shield 2 with conductor 3, so handing out inner
    // conductors in plain ascending order would fail.
    const ShieldBlockCase cases[] = {
        {"a shield around no conductor beside a coax",
         {"1 1 1e9 0 G", "0 0 2 1", "0 0.01 0.002" + lossy + "S1", "0.02 0.01 0.002" + lossy + "S2",
          "0.02 0.01 0.0005 0 1 1 1e9 C1"},
         {{1, {}}, {2, {3}}}},
        {"two shields inside the reference of a cable without a plane",
         {"1 1 1e9 1e8 G", "0 0 3 2", "0 0 0.01 0.0002 0 1 0 1 1 1e9 1 S1",
          "-0.004 0 0.002" + lossy + "S2", "0.004 0 0.002" + lossy + "S3",
          "-0.004 0 0.0005 0 1 1 1e9 C1", "0.004 0 0.0005 0 1 1 1e9 C2"},
         {{1, {4}}, {2, {3}}}},
    };
    // At 1 mm and 100 kHz the cable is a tiny fraction of a wavelength, so the current into the
    // open ends' capacitance is negligible and the voltage per shield is simply ℓ·Zt.
    const double len = 1e-3;
    const Eigen::VectorXcd jw = Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * 1e5));
    for (const ShieldBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> files;
        kabeldata k;
        k.name = "K1";
        k.par = geo2par(laskabel(c.rows, files));
        const Eigen::Index n = k.par->conductors.rows();
        // One node for each conductor end: n at end 1, then n at end 2.
        for (Eigen::Index i = 1; i <= 2 * n; ++i)
            k.tradnr.push_back(Node(i));
        const Eigen::MatrixXcd Zt = CableTransferImpedances(k, jw, {});
        // `Zt` has one row per frequency and goes in with the cable record it was computed from;
        // the result is the 2n × 2n nodal admittance of both ends.
        const Eigen::MatrixXcd Y0 = pardata2Y(jw(0), *k.par, Zt.row(0), len, 1).Y0;
        // Grounding every conductor at end 1 sets those voltages to zero, which removes their rows
        // and columns. The lower right n × n block alone then ties the end 2 voltages to the end 2
        // currents.
        const Eigen::MatrixXcd Y22 = Y0.bottomRightCorner(n, n);
        // Zt holds one column per modelled shield, in shield order.
        Eigen::Index column = 0;
        for (const auto& [driven, inside] : c.shields) {
            // The column advances for every shield in the list, also one with no conductor inside,
            // or the next shield would be compared with the wrong impedance.
            const cd ztl = Zt(0, column++) * len;
            const Eigen::VectorXcd V = Y22.lu().solve(Eigen::VectorXcd::Unit(n, driven - 1));
            for (const auto& [shield, conductors] : c.shields)
                for (int cond : conductors) {
                    const cd across = V(cond - 1) - V(shield - 1);
                    const cd want = shield == driven ? ztl : cd(0);
                    // The tolerance is scaled by the driven shield's value and not by `want`,
                    // which is zero for the conductors in the other shields.
                    EXPECT_LT(std::abs(across - want), 1e-4 * std::abs(ztl))
                        << "conductor " << cond << " in shield " << shield << ", 1 A on " << driven;
                }
        }
    }
}

TEST(ShieldCoupling, UnplaceableTransferImpedancesAreRefused) {
    const Eigen::VectorXcd jw = Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * 1e5));
    // The reference shield of a cable without a plane has no outside to couple to.
    std::vector<std::string> files;
    kabeldata k;
    k.name = "K1";
    // S1 surrounds the rest, as in the accepted case above, but its row now has 5.8e7 where that
    // one has 1e9, so it calls for a transfer impedance of its own.
    k.par = geo2par(laskabel({"1 1 1e9 1e8 G", "0 0 2 1", "0 0 0.01 0.0002 0 1 0 1 1 5.8e7 1 S1",
                              "0 0 0.002 0.0002 0 1 0 1 1 5.8e7 1 S2", "0 0 0.0005 0 1 1 1e9 C1"},
                             files));
    k.tradnr = {1, 2, 3, 4};
    const std::string e = ModuleErrorOf([&] { CableTransferImpedances(k, jw, {}); });
    EXPECT_NE(e.find("Cable K1, shield 1 is the cable's reference"), std::string::npos) << e;
    // A record that does not say which block lies inside which of its shields.
    Kpar p;
    p.full = LineParams{};
    // A record put together by hand, without `laskabel` and `geo2par`: three conductors with
    // diagonal matrices. The sizes fit each other, so the refusal comes from the unclear nesting
    // and not from a dimension error.
    p.full->Ct = p.full->Lt = Eigen::MatrixXcd::Identity(3, 3) * 1e-9;
    p.blkend = Eigen::Vector3d(1, 2, 3);
    p.conductors = Eigen::MatrixXd::Constant(3, 3, 1e9);
    p.shields = Eigen::MatrixXd(2, 3);
    p.shields << 1, 0, 1e12, 4, 0, 0.01;
    const std::string b =
        ModuleErrorOf([&] { pardata2Y(jw(0), p, Eigen::RowVectorXcd::Constant(1, 0.01), 1, 1); });
    EXPECT_NE(b.find("which shield encloses which of its 2 shield blocks"), std::string::npos) << b;
}

// A 1 m coaxial cable 1 cm over a perfect plane, its shield carrying 1 A
// back through the plane, its inner conductor closed by 50 Ω at both ends:
// the transfer impedance drives ℓ·Zt·I round the inner loop, half across
// each load. The run's axis holds 1 kHz only; the 1 MHz sinusoid needs the
// shield at its own frequency.
class ShieldedCableRunTest : public RunFixture {};

std::string ShieldedCable(const std::string& shieldRow, const std::string& axis) {
    // The counts written in the text must match the lines that follow them. The cable section has
    // 5 lines, from Geometridata to C1; a shield row that brings its file name on a second line
    // makes it 6, hence the search for CR LF.
    return "Diagnostik\r\n-1\r\nflist\r\n" + axis +
           "\r\nNästa nodnummer\r\n4\r\nAnslutningar\r\nBeräkningsnoder\r\n2 1 0\r\n3 0 0\r\n"
           "Z Room\r\n0 1 2 3\r\n7\r\n"
           "I 1 0 1 1 9 1 1000 0 0 0 0 I1\r\nI 1 0 1 1 9 1 1000000 0 0 0 0 I2\r\n"
           "R 1 1 2 1 50 R1\r\nR 3 1 3 0 50 R2\r\nA 1 1 A1\r\nA 2 1 A2\r\nA 3 1 A3\r\n"
           "KO K1\r\n0 1 2 0 3\r\n1\r\n" +
           std::to_string(5 + (shieldRow.find("\r\n") != std::string::npos)) +
           "\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n0 0 1 1\r\n" + shieldRow +
           "\r\n0 0.01 0.001 0 2.2 1 1e9 C1\r\n0\r\n0\r\n";
}

TEST_F(ShieldedCableRunTest, FileShieldDrivesHalfOfLZtIAcrossEachEnd) {
    std::string table = "* 10 mOhm/m + jw 1 nH/m\r\n";
    // Both sinusoid frequencies, 1 kHz and 1 MHz, are rows of the table, so the expected values
    // need no interpolation.
    for (double f : {1e2, 1e3, 1e4, 1e5, 1e6, 1e7})
        table += base::FormatShortest(f) + " 0.01 " + base::FormatShortest(2 * kPi * f * 1e-9) +
                 "\r\n";
    Write("shield.ztr", table);
    ASSERT_EQ(Run(ShieldedCable("0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 3 S\r\nshield.ztr",
                                "1000")),
              "");
    const matrix::MatVariables r = Result();
    const Eigen::MatrixXd f = r.Get("fsinus").Real();
    const Eigen::MatrixXcd v = r.Get("Vsinus").ComplexValues();
    ASSERT_EQ(f.rows(), 2);
    ASSERT_EQ(v.cols(), 2);
    // At 1 kHz the inductive part is only 6.3e-6 Ω, which leaves 0.01/2 = 5.000 mV. At 1 MHz it is
    // 6.283e-3 Ω, so |0.01 + 0.006283j| = 0.01181 and half of it is 5.905 mV.
    const double want[2] = {5.000e-3, 5.905e-3};
    for (Eigen::Index i = 0; i < 2; ++i) {
        SCOPED_TRACE(f(i, 0));
        // Ties the written numbers to the formula at the frequency read from the result, which
        // also proves that the rows come in the order of `want`.
        EXPECT_NEAR(std::abs(cd(0.01, 2 * kPi * f(i, 0) * 1e-9)) / 2, want[i], 1e-6);
        // The columns of `Vsinus` are the two ends. Half a percent leaves room for the inner
        // loop's own impedance, which is small beside the 100 Ω of the two loads.
        for (Eigen::Index end = 0; end < 2; ++end)
            EXPECT_NEAR(std::abs(v(i, end)), want[i], 0.005 * want[i]) << "end " << end + 1;
    }
}

TEST_F(ShieldedCableRunTest, MeasuredShieldsWallResistanceIsItsFilesLowestFrequencys) {
    // 10 mΩ/m at 100 Hz rising to 0.3 Ω/m at 1 MHz: whatever frequencies a run
    // takes, the wall's DC resistance is the file's lowest-frequency one (the
    // run's first frequency gave 0.3 Ω/m to a run from 1 MHz on).
    const std::filesystem::path file = Write("rising.ztr", "100 0.01 0\r\n1e6 0.3 0.1\r\n");
    std::vector<std::string> names;
    kabeldata k;
    k.name = "K1";
    k.par = geo2par(laskabel({"1 1 1e9 0 Ground", "0 0 1 1",
                              "0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 3 S", "rising.ztr",
                              "0 0.01 0.001 0 2.2 1 1e9 C1"},
                             names));
    // The geometry reader only collects the shield's file name; the path of the file itself is
    // passed to `CableTransferImpedances` below.
    ASSERT_EQ(names.size(), 1u);
    k.tradnr = {1, 2, 3, 4};
    for (const double f : {1e6, 1e3}) {
        SCOPED_TRACE(f);
        // Each frequency starts from a fresh copy, because the resistance is checked in the cable
        // record after the call and a value left from the first pass could hide a failure in the
        // second.
        kabeldata c = k;
        const Eigen::MatrixXcd Zt =
            CableTransferImpedances(c, Eigen::VectorXcd::Constant(1, cd(0, 2 * kPi * f)), {file});
        ASSERT_EQ(Zt.size(), 1);
        ASSERT_EQ(c.par->shields.rows(), 2);
        // Exact on purpose: interpolating the table at 1 kHz would give about 0.01026 and at 1 MHz
        // 0.3, so only the value of the 100 Hz row passes.
        EXPECT_EQ(c.par->shields(1, 2), 0.01);
    }
}

TEST_F(ShieldedCableRunTest, ShieldDataThatGiveNoTransferImpedanceStopTheRun) {
    struct Bad {
        const char* row;
        const char* says;
    };
    // One case per way of describing a shield: a tube with zero wall thickness, a braid at exactly
    // 90° and a file that does not exist. The first two messages must also name the cable and the
    // shield.
    const Bad cases[] = {
        {"0 0.01 0.004 0 0.0005 2.2 0 2.2 1 5.8e7 1 Tube",
         "Cable K1, shield 1: its data give no finite positive transfer resistance"},
        {"0 0.01 0.004 0 0.0005 2.2 0 2.2 1 5.8e7 2 0.0001 90 16 8 Braid",
         "Cable K1, shield 1: the braid angle 90 degrees must lie between 0 and 90 degrees"},
        {"0 0.01 0.004 0 0.0005 2.2 0 2.2 1 5.8e7 3 S\r\nmissing.ztr",
         "missing.ztr is not recognized as any Transfer Impedance format"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.row);
        const std::string e = Run(ShieldedCable(b.row, "1000"));
        EXPECT_NE(e.find(b.says), std::string::npos) << e;
        // A refused run must leave no result file behind that could be taken for a finished one.
        EXPECT_FALSE(fs::exists(result_));
    }
}

} // namespace
} // namespace yrlapro::test::transfer_impedance_test
