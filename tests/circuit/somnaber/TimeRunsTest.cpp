// Time runs against closed forms: the backward-Euler recursions of RC and RL,
// the underdamped RLC step, steady-state superposition, the half-wave rectifier.
#include "RunCircuit.h"

#include "results/queries/mattyp/Mattyp.h"
#include "tests/core/kinds/RefusedGeneratorRows.h"
#include "tests/core/pulses/TrapezoidTrain.h"

#include <cmath>
#include <complex>

namespace somnaber::test {
namespace {


class TimeRuns : public CircuitRun {};

TEST_F(TimeRuns, RcStepFollowsTheBackwardEulerRecursion) {
    const double tau = 1e-3, tmax = 5e-3;
    const int nt = 501;
    ASSERT_EQ(Run("EN\ntid 0.005 501\n"
                  "V 0 0 0 1 8 1 0 0 0 0 0 V1\n"
                  "R 0 1 1 1 1000 R1\n"
                  "C 1 0 1 1 1E-6 0 C1\n"
                  "v(C1)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), nt);
    ASSERT_EQ(v.cols(), 1);
    const double dt = tmax / (nt - 1), q = 1 / (1 + dt / tau);
    // Row k is the state at t = k·dt: row 0 the uncharged capacitor, each
    // later row one step from the row before.
    for (int k = 0; k < nt; ++k)
        ASSERT_NEAR(v(k, 0), 1 - std::pow(q, k), k == 0 ? 1e-10 : 1e-12) << "row " << k;
    // First-order agreement with the exponential at 1, 2 and 5 ms.
    for (auto [row, exact] : {std::pair{100, 0.6321206}, {200, 0.8646647}, {500, 0.9932621}})
        EXPECT_NEAR(v(row, 0), exact, dt / tau) << row;
    EXPECT_TRUE(Python("time 501 1"));
    // The title in 16-bit characters reads back whole and marks a circuit result.
    EXPECT_EQ(Result().Get("typ").Text(), "Kretsberäkning");
    EXPECT_EQ(mattyp::mlfMattyp(mat_), 6);
    EXPECT_FALSE(fs::exists(trans_));
    EXPECT_FALSE(fs::exists(perm_));
}

// v(C) and i(L) of a series RLC (10 Ω, 1 mH, 1 µF) after a 1 V step.
struct RlcError {
    double peak = 0, current = 0;
};

TEST_F(TimeRuns, RlcStepConvergesToTheClosedFormAtFirstOrder) {
    const double R = 10, L = 1e-3, C = 1e-6;
    const double a = R / (2 * L), wd = std::sqrt(1 / (L * C) - a * a);
    const double tPeak = kPi / wd, vPeak = 1 + std::exp(-a * tPeak);
    const double i50 = std::exp(-a * 50e-6) * std::sin(wd * 50e-6) / (wd * L);
    EXPECT_NEAR(vPeak, 1.604679, 1e-6);
    EXPECT_NEAR(tPeak, 100.61e-6, 1e-8);
    EXPECT_NEAR(i50, 24.94045e-3, 1e-8);
    auto run = [&](int nt) {
        const std::string tmax = "0.0002";
        EXPECT_EQ(Run("EN\ntid " + tmax + " " + std::to_string(nt) + "\n"
                      "V 0 0 0 2 8 1 0 0 0 0 0 V1\n"
                      "R 0 2 1 2 10 R1\n"
                      "L 1 1 1 2 0.001 0 L1\n"
                      "C 1 0 1 1 1E-6 0 C1\n"
                      "v(C1)\ni(L1)\n"),
                  "");
        const Eigen::MatrixXd v = Real("VIt");
        const double dt = 2e-4 / (nt - 1);
        RlcError e;
        e.peak = std::fabs(v.col(0).maxCoeff() - vPeak) / vPeak;
        e.current = std::fabs(v(Index(std::lround(50e-6 / dt)), 1) - i50) / i50;
        return e;
    };
    const RlcError coarse = run(20001), fine = run(40001); // dt 10 ns and 5 ns
    EXPECT_LT(coarse.peak, 4e-4);
    EXPECT_LT(coarse.current, 4e-4);
    EXPECT_NEAR(coarse.peak / fine.peak, 2, 0.3);
    EXPECT_NEAR(coarse.current / fine.current, 2, 0.3);
}

TEST_F(TimeRuns, SineSteadyStateIsAddedWithItsPhase) {
    // RC with ωRC = 1 at 159.155 Hz: v_C = |H| cos(ωt + arg H), H = 1/(1 + jωRC).
    ASSERT_EQ(Run("EN\ntid 0.0015708 3\n"
                  "V 0 0 0 1 9 1 159.155 0 0 0 0 V1\n"
                  "R 0 1 1 1 1000 R1\n"
                  "C 1 0 1 1 1E-6 0 C1\n"
                  "v(C1)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    const double w = 2 * kPi * 159.155;
    const std::complex<double> H = 1.0 / (1.0 + std::complex<double>(0, w * 1e-3));
    for (int k = 0; k < 3; ++k) {
        const double t = k * 0.0015708 / 2;
        EXPECT_NEAR(v(k, 0), std::abs(H) * std::cos(w * t + std::arg(H)), 1e-12) << k;
    }
    EXPECT_NEAR(v(1, 0), 0.70711, 1e-5); // at 785.40 µs, the peak of the lagging response
}

TEST_F(TimeRuns, PulseDcAndSineSourcesAddUp) {
    // A step, 2 V DC and a cosine in series into the RC: the stepped response
    // of the step alone, the DC level and the cosine's steady state.
    ASSERT_EQ(Run("EN\ntid 0.0015708 5\n"
                  "V 0 0 0 1 8 1 0 0 0 0 0 V1\n"
                  "V 0 1 0 2 13 2 0 0 0 0 0 V2\n"
                  "V 0 2 0 3 9 1 159.155 0 0 0 0 V3\n"
                  "R 0 3 1 3 1000 R1\n"
                  "C 1 0 1 3 1E-6 0 C1\n"
                  "v(C1)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), 5);
    const double dt = 0.0015708 / 4, q = 1 / (1 + dt / 1e-3), w = 2 * kPi * 159.155;
    const std::complex<double> H = 1.0 / (1.0 + std::complex<double>(0, w * 1e-3));
    for (int k = 0; k < 5; ++k) {
        const double t = k * dt;
        // The capacitor's DC leak is 1e-9 of the resistor's conductance.
        EXPECT_NEAR(v(k, 0), 1 - std::pow(q, k) + 2 + std::abs(H) * std::cos(w * t + std::arg(H)), 1e-8)
            << "row " << k;
    }
}

TEST_F(TimeRuns, CapacitorInitialVoltageDecays) {
    // C charged to 2 V discharging through R: row k is 2·q^k, q = 1/(1 + dt/τ).
    ASSERT_EQ(Run("EN\ntid 0.005 501\nC 0 0 0 1 1E-6 2 C1\nR 1 0 1 1 1000 R1\nX 0 1 1 1 1\nv(C1)\n"), "");
    const Eigen::MatrixXd v = Real("VIt");
    const double q = 1 / (1 + 1e-5 / 1e-3);
    for (int k = 0; k < 501; ++k)
        ASSERT_NEAR(v(k, 0), 2 * std::pow(q, k), k == 0 ? 1e-10 : 1e-12) << "row " << k;
}

// Backward Euler of R1 ∥ L1 coupled (M) to L2 ∥ R2, eliminated by hand: returns
// i1 after each step from the entered currents.
std::vector<double> CoupledDecay(double L1, double L2, double M, double R1, double R2, double i1,
                                 double i2, double dt, int steps) {
    std::vector<double> out;
    for (int k = 0; k < steps; ++k) {
        const double a = L1 / dt + R1, b = M / dt, d = L2 / dt + R2;
        const double r1 = (L1 * i1 + M * i2) / dt, r2 = (M * i1 + L2 * i2) / dt;
        const double det = a * d - b * b;
        i1 = (r1 * d - b * r2) / det;
        i2 = (a * r2 - b * r1) / det;
        out.push_back(i1);
    }
    return out;
}

TEST_F(TimeRuns, InductorInitialCurrentDecays) {
    // The entered current is i(L) at t = 0 for plain and coupled windings.
    struct Case {
        std::string lines;
        double M, i2;
    };
    const std::string second = "R 3 0 3 1 1E6 R2\nX 2 1 3 1 2\nM L1 L2 0.5 M1\n";
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"L 2 0 2 1 0.001 0 L2\n" + second, 0.5e-3, 0},
        {"L 2 0 2 1 0.001 0.3 L2\n" + second, 0.5e-3, 0.3},
    };
    const double dt = 5e-4 / 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Run("EN\ntid 0.0005 501\nR 0 0 0 1 10 R1\nX 0 1 1 1 1\nL 1 0 1 1 0.001 1 L1\n" +
                      c.lines + "i(L1)\n"),
                  "");
        const Eigen::MatrixXd i = Real("VIt");
        const std::vector<double> want = CoupledDecay(1e-3, 1e-3, c.M, 10, 1e6, 1, c.i2, dt, 500);
        const double q = 1 / (1 + dt * 10 / 1e-3);
        // The entered current at t = 0 (R2's 1 ns time constant moves it by 2e-7).
        EXPECT_NEAR(i(0, 0), 1, 1e-6);
        for (int k = 1; k < 501; ++k) {
            ASSERT_NEAR(i(k, 0), want[size_t(k) - 1], 1e-12) << "row " << k;
            if (c.M == 0) {
                ASSERT_NEAR(i(k, 0), std::pow(q, k), 1e-12) << "row " << k;
            }
        }
    }
}

TEST_F(TimeRuns, HalfWaveRectifierTakesTheConsistentDiodeState) {
    const double Vf = 0.7, Rf = 0.1, Rr = 1e6, RL = 1000, A = 10, f = 50;
    ASSERT_EQ(Run("EN\ntid 0.04 4001\n"
                  "V 0 0 0 1 9 10 50 0 0 0 0 V1\n"
                  "D 0 1 1 1 0.7 0 0.1 1E6 0 0 0 D1\n"
                  "R 1 0 1 1 1000 RL\n"
                  "v(RL)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    const double U0 = Vf * (1 - Rf / Rr);
    for (int k = 0; k < 4001; ++k) {
        const double e = A * std::cos(2 * kPi * f * k * 1e-5);
        // Conducting: v = (e − U0)/(1 + Rf/RL), valid while e − v ≥ Vf;
        // blocking: v = e/(1 + Rr/RL), valid while e − v < Vf.
        const double on = (e - U0) / (1 + Rf / RL), off = e / (1 + Rr / RL);
        const bool onOk = e - on >= Vf, offOk = e - off < Vf;
        const bool matches = (onOk && std::fabs(v(k, 0) - on) < 1e-9) ||
                             (offOk && std::fabs(v(k, 0) - off) < 1e-9);
        ASSERT_TRUE(matches) << "row " << k << ": " << v(k, 0) << " on " << on << " off " << off;
    }
    EXPECT_NEAR(v.maxCoeff(), 9.299070, 1e-6);
}

TEST_F(TimeRuns, DiodeDirectionFlagTurnsTheDiode) {
    // ±10 V DC through the diode (Vf 0.7 V, Rf 0.1 Ω, Rr 1 MΩ) onto 1 kΩ.
    const double Vf = 0.7, Rf = 0.1, Rr = 1e6, RL = 1000, U0 = Vf * (1 - Rf / Rr);
    struct Case {
        const char* direction;
        const char* E;
        double want;
    };
    const Case cases[] = {
        {"0", "10", (10 - U0) / (1 + Rf / RL)},  // forward from the source to the load
        {"1", "10", 10 / (1 + Rr / RL)},         // turned: blocking
        {"1", "-10", -(10 - U0) / (1 + Rf / RL)}, // turned: forward from the load to the source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.E);
        ASSERT_EQ(Run(std::string("EN\ntid 0.001 3\nV 0 0 0 1 13 ") + c.E +
                          " 0 0 0 0 0 V1\nD 0 1 1 1 0.7 0 0.1 1E6 0 " + c.direction +
                          " 0 D1\nR 1 0 1 1 1000 RL\nv(RL)\n"),
                  "");
        const Eigen::MatrixXd v = Real("VIt");
        for (Index k = 0; k < 3; ++k)
            EXPECT_NEAR(v(k, 0), c.want, 1e-9) << k;
    }
}

TEST_F(TimeRuns, ZenerDiodeBreaksDownOnlyWithItsBreakdownData) {
    // 10 V DC through 1 kΩ onto a diode reversed to ground, breakdown at 5 V
    // (entered −5 with the forward sign): in breakdown a source of
    // Vz·(1 − Rz/Rr) behind Rz; without breakdown data the 1 MΩ of the
    // blocking state divides.
    const double R = 1000, Rr = 1e6, Rz = 0.1, Vz = 5;
    const double zener = Vz * (1 - Rz / Rr);
    const double broken = (zener + 10 * Rz / R) / (1 + Rz / R), blocking = 10 * Rr / (R + Rr);
    for (const auto& [flag, want] : {std::pair{"1", broken}, std::pair{"0", blocking}}) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(Run(std::string("EN\ntid 0.001 11\nV 0 0 0 1 13 10 0 0 0 0 0 V1\nR 0 1 1 1 1000 R1\n"
                                  "D 1 0 1 1 0.7 -5 0.1 1E6 0.1 0 ") +
                          flag + " D1\nv(D1)\n"),
                  "");
        const Eigen::MatrixXd v = Real("VIt");
        for (Index k = 0; k < 11; ++k)
            EXPECT_NEAR(v(k, 0), want, 1e-9) << k;
    }
}

TEST_F(TimeRuns, TimedSwitchActsAfterTheStepThatPassesItsTime) {
    // 1 V through the switch onto 100 Ω; the time 0.45 ms is first passed at
    // row 5 (0.5 ms), so the new state shows from row 6 on.
    for (const char* action : {"0", "1"}) {
        SCOPED_TRACE(action);
        ASSERT_EQ(Run(std::string("EN\ntid 0.001 11\nV 0 0 0 1 13 1 0 0 0 0 0 V1\n"
                                  "S 0 1 1 1 0.00045 0 0 1 ") +
                          action + " 0 S1\nR 1 0 1 1 100 RL\nv(RL)\ni(S1)\n"),
                  "");
        const Eigen::MatrixXd v = Real("VIt");
        const double before = action[0] == '0' ? 0 : 1;
        for (Index k = 0; k < 11; ++k) {
            const double want = k <= 5 ? before : 1 - before;
            EXPECT_NEAR(v(k, 0), want, 1e-12) << k;
            EXPECT_NEAR(std::fabs(v(k, 1)), want / 100, 1e-12) << k;
        }
    }
}

TEST_F(TimeRuns, RepetitionOfTheWindowOrSlowerIsASinglePulse) {
    // A 1 V step repeated every 1 ms in a 1 ms window is one step: a train
    // would rise again at the window's last point. Halved by the divider.
    ASSERT_EQ(Run("EN\ntid 0.001 11\nV 0 0 0 1 8 1 0 0 0 0 1000 V1\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    EXPECT_EQ(Real("VIt"), Eigen::MatrixXd::Constant(11, 1, 0.5));
    // A Dirac of 1 µV·s is one sample of A/dt at its delay.
    ASSERT_EQ(Run("EN\ntid 0.001 11\nV 0 0 0 1 7 1E-6 0 0 0 0 1000 V1\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), 11);
    for (Index k = 0; k < 11; ++k)
        EXPECT_NEAR(v(k, 0), k == 0 ? 0.5 * 1e-6 / 1e-4 : 0.0, 1e-12) << k;
}

TEST_F(TimeRuns, DiracOnTheRunsLastInstantActsThere) {
    // 1 mV·s on 60 points of 50 µs, halved by the divider: one sample of A/dt
    // on the point nearest the instant, the last one included; one beyond
    // the end never acts.
    const double A = 1e-3, dt = 5e-5;
    struct Case {
        const char* instant;
        Index point; // -1: refused
    };
    for (const Case c :
         {Case{"0.00295", 59}, Case{"0.002949", 59}, Case{"0.001", 20}, Case{"0.00296", -1}}) {
        const std::string error =
            Run(std::string("EN\ntid 0.00295 60\nV 0 0 0 1 7 0.001 ") + c.instant +
                " 0 0 0 0 V1\nR 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n");
        if (c.point < 0) {
            EXPECT_EQ(error, "No active generator is connected: V1 acts only after the end of the "
                             "run, from 0.00296 s (the run ends at 0.00295 s)")
                << c.instant;
            // In a Swedish file, in Swedish.
            EXPECT_EQ(Run(std::string("SV\ntid 0.00295 60\nV 0 0 0 1 7 0.001 ") + c.instant +
                          " 0 0 0 0 V1\nR 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n"),
                      "Ingen aktiv generator är ansluten: V1 verkar först efter beräkningens slut, "
                      "från 0.00296 s (beräkningen slutar vid 0.00295 s)");
            continue;
        }
        ASSERT_EQ(error, "") << c.instant;
        const Eigen::MatrixXd v = Real("VIt");
        ASSERT_EQ(v.rows(), 60);
        for (Index k = 0; k < 60; ++k)
            ASSERT_NEAR(v(k, 0), k == c.point ? 0.5 * A / dt : 0.0, 1e-9)
                << c.instant << ", row " << k;
    }
}

struct FiredCase {
    const char* name;
    std::string fields; // T U I kind state
    std::vector<double> rows;
};

class FiredSwitches : public CircuitRun, public ::testing::WithParamInterface<FiredCase> {};

TEST_P(FiredSwitches, ActOnTheStepsSolution) {
    // 10 V through the switch onto 100 Ω; a new state shows from the next row.
    ASSERT_EQ(Run("EN\ntid 0.001 6\nV 0 0 0 1 13 10 0 0 0 0 0 V1\nS 0 1 1 1 " + GetParam().fields +
                  " 0 S1\nR 1 0 1 1 100 RL\nv(RL)\n"),
              "");
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), 6);
    for (Index k = 0; k < 6; ++k)
        EXPECT_NEAR(v(k, 0), GetParam().rows[size_t(k)], 1e-12) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FiredSwitches,
    ::testing::Values(
        // Over-current: 100 mA through a closed switch of 50 mA opens it for good.
        FiredCase{"OverCurrentOpens", "0 0 0.05 3 1", {10, 0, 0, 0, 0, 0}},
        FiredCase{"OverCurrentBelowItsLimit", "0 0 0.5 3 1", {10, 10, 10, 10, 10, 10}},
        // Voltage-fired: 10 V across the open gap fires it above 5 V; it holds
        // while more than 1 mA flows.
        FiredCase{"VoltageFiredHolds", "0 5 0.001 2 0", {0, 10, 10, 10, 10, 10}},
        // Holding needs 1 A: it opens again after each closed step and fires anew.
        FiredCase{"VoltageFiredWithoutHold", "0 5 1 2 0", {0, 10, 0, 10, 0, 10}},
        FiredCase{"VoltageBelowTheFiringLevel", "0 20 0.001 2 0", {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A trapezoid across a divider of two equal resistors: half its closed form
// at every time point, the last one included.
using pulses::test::TrapezoidRunCase;

class TrapezoidRuns : public CircuitRun, public ::testing::WithParamInterface<TrapezoidRunCase> {};

TEST_P(TrapezoidRuns, DividerGivesHalfTheClosedForm) {
    const TrapezoidRunCase& c = GetParam();
    const std::string rows = "R 0 1 1 1 1000 R1\nR 1 1 1 0 1000 R2\nv(R2)\n";
    ASSERT_EQ(Run("EN\ntid " + c.axis + "\nV 0 0 0 1 " + c.generator + " V1\n" + rows), "");
    const Eigen::MatrixXd v = Real("VIt");
    const Index nt = v.rows();
    ASSERT_GT(nt, 100);
    const double tmax = std::stod(c.axis), dt = tmax / double(nt - 1);
    for (Index k = 0; k < nt; ++k)
        ASSERT_NEAR(v(k, 0), 0.5 * c.At(double(k) * dt), 1e-9) << "row " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapezoidRuns, ::testing::ValuesIn(pulses::test::kTrapezoidRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A generator row with a duration the editor's panel refuses is refused from
// the file, naming the generator (the file is the editor's working copy), in
// time and frequency runs alike; a negative delay of a repeated pulse is taken.
class RefusedGenerators : public CircuitRun,
                          public ::testing::WithParamInterface<kinds::test::RefusedRow> {};

TEST_P(RefusedGenerators, NameTheGeneratorAndTheValue) {
    for (const char* analysis : {"tid 0.003 301", "flin 0 99500 101"}) {
        const std::string error =
            Run(std::string("EN\n") + analysis + "\nR 0 1 1 1 1000 R1\nV 0 0 0 1 " +
                GetParam().fields + " V1\nC 1 0 1 1 1E-6 0 C1\nv(C1)\n");
        EXPECT_EQ(error, std::string("V1: ") + GetParam().message) << analysis;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedGenerators, ::testing::ValuesIn(kinds::test::kRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace somnaber::test
