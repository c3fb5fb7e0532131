// Time runs with a zener diode, a turned diode and switches controlled by
// voltage and by current, against closed forms and against ngspice running
// the same piecewise-linear diode as a behavioural current.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace yrlapro::test {
namespace {

constexpr double kRr = 1e6; // every diode's blocking resistance

// The voltage of the first computation point at every step.
class SwitchesDiodesTest : public RunFixture {
protected:
    Eigen::VectorXd Output(double T, int nt, const std::vector<std::string>& rows) {
        const std::string axis = base::FormatShortest(T) + " " + std::to_string(nt);
        EXPECT_EQ(Run(ComputationFile("tid", axis, 2, {"1 0 0"}, "0 1", rows)), "");
        return Result().Get("Vt").Real().col(0);
    }
    // ngspice's transient of `deck` (elements only) with a step of at most
    // `step`: v(out) at its own time points.
    std::vector<std::array<double, 2>> Spice(const std::string& deck, double T, double step) {
        const fs::path out = dir_ / "spice.txt";
        const std::string stop = base::FormatShortest(T), s = base::FormatShortest(step);
        Write("deck.cir", "reference\n" + deck +
                              ".options reltol=1e-6 abstol=1e-12 vntol=1e-9\n.tran " + s + " " +
                              stop + " 0 " + s + " uic\n.control\nrun\nwrdata " + out.string() +
                              " v(out)\n.endc\n.end\n");
        const std::string command =
            "cd '" + dir_.string() + "' && ngspice -b deck.cir > log.txt 2>&1";
        std::system(command.c_str()); // the rows tell whether it ran
        std::vector<std::array<double, 2>> rows;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string t, v;
            words >> t >> v;
            const auto a = base::ParseDouble(t), b = base::ParseDouble(v);
            if (a && b)
                rows.push_back({*a, *b});
        }
        return rows;
    }
};

bool HaveNgspice() {
    return std::system("command -v ngspice > /dev/null 2>&1") == 0;
}

// The reference's value at t, linear between its points.
double At(const std::vector<std::array<double, 2>>& w, double t) {
    const auto k = std::lower_bound(
        w.begin(), w.end(), t, [](const std::array<double, 2>& p, double x) { return p[0] < x; });
    if (k == w.begin())
        return w.front()[1];
    if (k == w.end())
        return w.back()[1];
    const auto& a = *(k - 1);
    const auto& b = *k;
    return a[1] + (b[1] - a[1]) * (t - a[0]) / (b[0] - a[0]);
}

// A diode with the run's characteristic as ngspice's behavioural current from
// anode a to cathode k: 1/Rr below the forward voltage uf, 1/rf above it, and
// for a zener 1/rz below −uz; each line offset as the run offsets it, so that
// they meet at the knees.
std::string PwlDiode(const std::string& a, const std::string& k, double uf, double rf,
                     double uz = 0, double rz = 0) {
    const auto point = [](double v, double i) {
        return ", " + base::FormatShortest(v) + ", " + base::FormatShortest(i);
    };
    const double u0 = uf * (1 - rf / kRr);
    std::string p = "pwl(V(" + a + "," + k + ")";
    if (uz > 0) {
        const double z0 = -uz * (1 - rz / kRr);
        p += point(-100, (-100 - z0) / rz) + point(-uz, -uz / kRr);
    } else {
        p += point(-100, -100 / kRr);
    }
    p += point(uf, uf / kRr) + point(100, (100 - u0) / rf) + ")";
    return "BD " + a + " " + k + " I = " + p + "\n";
}

// 10 V cosine at 1 kHz behind 1 kΩ into a zener diode (forward 0.7 V and
// 10 Ω, zener 5.1 V and 20 Ω) between the reference and the output. A diode
// conducts from its first node to its second, the nodes taken in the order of
// their points (one on the reference first, else the smaller x, then the
// smaller y), whichever end its row names first; a turned one the other way.
std::vector<std::string> ZenerClamp(const std::string& diode) {
    return {"V 1 0 1 1 9 10 1000 0 0 0 0 V1", "R 1 1 2 1 1000 R1", diode, "A 2 1 A1"};
}

// `rows` with a capacitor joined to the output (2, 1) by a wire.
std::vector<std::string> WithCapacitor(std::vector<std::string> rows, const std::string& farads) {
    rows.push_back("C 3 1 3 0 " + farads + " 0 C1");
    rows.push_back("X 2 1 3 1 W1");
    return rows;
}

TEST_F(SwitchesDiodesTest, ZenerClampIsThePiecewiseLinearSolutionAtEveryStep) {
    // Resistive: each step is the static solution on the line of the
    // characteristic it lies on, v = (vs·R_s + R·offset_s)/(R_s + R), offsets
    // as the run gives them (each line meets the blocking one at its knee).
    // Conducting from the reference to the output (sign +1) the clamp holds
    // the output between −0.7 and 5.1 V; turned (−1), between −5.1 and 0.7 V.
    const double R = 1000;
    const auto line = [&](double vs, double rs, double offset) {
        return (vs * rs + R * offset) / (rs + R);
    };
    const auto clamp = [&](double vs, bool zener) {
        const double blocking = line(vs, kRr, 0);
        if (blocking <= -0.7)
            return line(vs, 10, -0.7 * (1 - 10 / kRr));
        if (zener && blocking >= 5.1)
            return line(vs, 20, 5.1 * (1 - 20 / kRr));
        return blocking;
    };
    const struct {
        const char* diode;
        double sign;
        bool zener;
    } cases[] = {
        {"D 2 0 2 1 0.7 -5.1 10 1e6 20 0 1 DZ", 1, true},
        {"D 2 1 2 0 0.7 -5.1 10 1e6 20 0 1 DZ", 1, true},  // the same ends named the other way
        {"D 2 0 2 1 0.7 -5.1 10 1e6 20 1 1 DZ", -1, true}, // turned
        // Without the zener flag the zener voltage is not used: it blocks on.
        {"D 2 0 2 1 0.7 -5.1 10 1e6 20 0 0 D1", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diode);
        const Eigen::VectorXd v = Output(2e-3, 401, ZenerClamp(c.diode));
        ASSERT_EQ(v.size(), 401);
        for (Eigen::Index k = 0; k < v.size(); ++k) {
            const double vs = 10 * std::cos(2 * std::numbers::pi * 1000 * 5e-6 * double(k));
            ASSERT_NEAR(v(k), c.sign * clamp(c.sign * vs, c.zener), 1e-9) << "step " << k + 1;
        }
        if (!c.zener) {
            EXPECT_NEAR(v.maxCoeff(), 10 * kRr / (kRr + R), 1e-9);
            continue;
        }
        // The peaks at the cosine's ±10 V: 5.1 V plus the 20 Ω share of the
        // rest, (10 − 5.1)·20/1020 = 0.0961 V, less the offset's
        // 5.1·20/1e6·1000/1020; and −0.7 V less (10 − 0.7)·10/1010.
        const double zenerPeak = 5.1 + 4.9 * 20 / 1020 - 5.1 * 2e-5 * 1000 / 1020;
        const double forwardPeak = -0.7 - 9.3 * 10 / 1010 + 0.7 * 1e-5 * 1000 / 1010;
        EXPECT_NEAR(v.maxCoeff(), c.sign > 0 ? zenerPeak : -forwardPeak, 1e-9);
        EXPECT_NEAR(v.minCoeff(), c.sign > 0 ? forwardPeak : -zenerPeak, 1e-9);
    }
}

struct SpiceCase {
    const char* what;
    std::vector<std::string> rows;
    std::string deck;
};

TEST_F(SwitchesDiodesTest, DiodesWithCapacitorsFollowNgspiceAtFirstOrder) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed (scripts/setup installs it)";
    const std::string cosine = "B1 in 0 V = 10*cos(6283.185307179586*time)\n";
    const SpiceCase cases[] = {
        // The clamp with 0.1 µF across it: τ 100 µs through 1 kΩ, 1 µs and
        // 2 µs on the diode's lines.
        {"zener clamp", WithCapacitor(ZenerClamp("D 2 0 2 1 0.7 -5.1 10 1e6 20 0 1 DZ"), "1e-07"),
         cosine + "R1 in out 1000\nC1 out 0 1e-7 IC=0\n" + PwlDiode("0", "out", 0.7, 10, 5.1, 20)},
        // A half-wave rectifier of the negative half-waves: a turned diode
        // (forward 0.7 V, 10 Ω) from the output (2, 1) to the source (1, 1),
        // into 1 kΩ and 10 µF.
        {"turned rectifier",
         WithCapacitor({"V 1 0 1 1 9 10 1000 0 0 0 0 V1", "D 1 1 2 1 0.7 0 10 1e6 0 1 0 D1",
                        "R 2 1 2 0 1000 RL", "A 2 1 A1"},
                       "1e-05"),
         cosine + PwlDiode("out", "in", 0.7, 10) + "RL out 0 1000\nC1 out 0 1e-5 IC=0\n"},
    };
    const double T = 3e-3;
    for (const SpiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ref = Spice(c.deck, T, 0.05e-6);
        ASSERT_GT(ref.size(), 1000u) << "ngspice gave no waveform";
        // Backward Euler's first solve, at t = 0, already takes one step:
        // its values lead the waveform by about one step, dt·|dv/dt|.
        double slope = 0;
        for (size_t i = 1; i < ref.size(); ++i)
            slope =
                std::max(slope, std::fabs(ref[i][1] - ref[i - 1][1]) / (ref[i][0] - ref[i - 1][0]));
        double previous = 0;
        for (int nt : {3001, 6001}) { // 1 µs and 0.5 µs
            const double dt = T / (nt - 1), bound = 1.1 * slope * dt;
            const Eigen::VectorXd v = Output(T, nt, c.rows);
            double worst = 0;
            for (Eigen::Index k = 0; k < nt; ++k)
                worst = std::max(worst, std::fabs(v(k) - At(ref, double(k) * dt)));
            EXPECT_LT(worst, bound) << nt;
            // First order: the error halves with the step.
            if (previous > 0)
                EXPECT_NEAR(previous / worst, 2.0, 0.3) << nt;
            previous = worst;
            double refMax = -1e9, refMin = 1e9;
            for (const auto& p : ref)
                refMax = std::max(refMax, p[1]), refMin = std::min(refMin, p[1]);
            EXPECT_NEAR(v.maxCoeff(), refMax, bound) << nt;
            EXPECT_NEAR(v.minCoeff(), refMin, bound) << nt;
        }
    }
}

TEST_F(SwitchesDiodesTest, VoltageSwitchRelaxationOscillator) {
    // 10 V behind 1 kΩ charges 1 µF (τ = 1 ms); a switch across the capacitor
    // closes above 6 V and opens again once its current is below 20 mA.
    // Closed, it empties the capacitor in one step (a large current), the next
    // step carries only 10 V / 1 kΩ = 10 mA, so it opens: a sawtooth. Its
    // voltage is the one between its two ends: lifted by 5 V from the
    // reference (15 V at the source), it fires at the same charge.
    const struct {
        double lift;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"V 1 0 1 1 13 10 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "C 2 1 2 0 1e-06 0 C1",
          "S 3 1 3 0 0 6 0.02 2 0 0 S1", "X 2 1 3 1 W1", "A 2 1 A1"}},
        {5,
         {"V 1 0 1 1 13 15 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "C 2 1 3 1 1e-06 0 C1",
          "V 4 0 4 1 13 5 0 0 0 0 0 V2", "X 3 1 4 1 W1", "S 2 2 3 2 0 6 0.02 2 0 0 S1",
          "X 2 1 2 2 W2", "X 3 1 3 2 W3", "A 2 1 A1"}},
    };
    const double tau = 1e-3, dt = 1e-6, T = 3e-3, q = 1 / (1 + dt / tau);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lift);
        const Eigen::VectorXd v = Output(T, 3001, c.rows).array() - c.lift;
        // The continuous charge reaches 6 V at τ·ln(10/4) = 916.29 µs;
        // backward Euler, whose first solve at t = 0 already charges one
        // step, at 916 µs.
        Eigen::Index fire = 0;
        while (fire < v.size() && v(fire) <= 6)
            ++fire;
        ASSERT_LT(fire, v.size());
        EXPECT_NEAR(double(fire) * dt, tau * std::log(2.5), 1.5 * dt);
        // The step above 6 V is at most one step's rise beyond it: (10 − 6)·dt/τ.
        EXPECT_GT(v(fire), 6);
        EXPECT_LT(v(fire), 6 + 4 * dt / tau);
        // Below the threshold it follows the charge curve; the switch acts on
        // the step after the one that fired it, and stays closed for two steps.
        for (Eigen::Index k : {Eigen::Index(0), Eigen::Index(100), fire - 1})
            EXPECT_NEAR(v(k), 10 * (1 - std::pow(q, double(k + 1))), 1e-9) << k;
        EXPECT_NEAR(v(fire + 1), 0, 1e-9);
        EXPECT_NEAR(v(fire + 2), 0, 1e-9);
        EXPECT_NEAR(v(fire + 3), 10 * (1 - q), 1e-9);
        // Then the same again: a period of the charge time and two steps closed.
        Eigen::Index second = fire + 3;
        while (second < v.size() && v(second) <= 6)
            ++second;
        ASSERT_LT(second, v.size());
        EXPECT_EQ(second - fire, fire + 3);
        EXPECT_NEAR(double(second - fire) * dt, tau * std::log(2.5) + 2 * dt, 2 * dt);
        EXPECT_NEAR(v(second), v(fire), 1e-9);
    }
}

TEST_F(SwitchesDiodesTest, CurrentSwitchOpensOnceAndStaysOpen) {
    // A trapezoid behind 1 kΩ into 1 kΩ: 0 → 10 V over 1 ms, 0.5 ms at 10 V,
    // back to 0 over 0.5 ms. A closed switch across the output opens above
    // 4.5055 mA: the short's current, 10 V/ms / 1 kΩ, passes it at 450.55 µs;
    // the first step beyond is 451 µs, and the switch is open from the next
    // solve, 452 µs, on: the output jumps to half the source and follows it
    // down to 0, the switch carrying nothing and never closing again.
    const double dt = 1e-6;
    const Eigen::VectorXd v = Output(
        2e-3, 2001,
        {"V 1 0 1 1 0 10 0.001 0.0005 0.0005 0 0 V1", "R 1 1 2 1 1000 R1", "R 3 1 3 0 1000 R2",
         "S 2 1 2 0 0 0 0.0045055 3 1 0 S1", "X 2 1 3 1 W1", "A 2 1 A1"});
    ASSERT_EQ(v.size(), 2001);
    Eigen::Index open = 0;
    while (open < v.size() && std::fabs(v(open)) < 1e-9)
        ++open;
    EXPECT_EQ(open, 452);
    EXPECT_NEAR(double(open) * dt, 4.5055e-3 * 1000 / 10e3, 2 * dt);
    for (Eigen::Index k = open; k < v.size(); ++k) {
        const double t = double(k) * dt;
        const double source = t <= 1e-3     ? 10 * t / 1e-3
                              : t <= 1.5e-3 ? 10
                                            : 10 * (2e-3 - t) / 0.5e-3;
        ASSERT_NEAR(v(k), source / 2, 1e-6) << "step " << k + 1;
    }
    EXPECT_NEAR(v.maxCoeff(), 5, 1e-6);
}

TEST_F(SwitchesDiodesTest, VoltageSwitchHeldByItsCurrentStaysClosed) {
    // The oscillator's circuit with a holding current of 5 mA: the 10 mA the
    // source drives through the closed switch keeps it closed.
    const Eigen::VectorXd v =
        Output(3e-3, 3001,
               {"V 1 0 1 1 13 10 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "C 2 1 2 0 1e-06 0 C1",
                "S 3 1 3 0 0 6 0.005 2 0 0 S1", "X 2 1 3 1 W1", "A 2 1 A1"});
    Eigen::Index fire = 0;
    while (fire < v.size() && v(fire) <= 6)
        ++fire;
    ASSERT_EQ(fire, 916);
    EXPECT_LT(v.tail(v.size() - fire - 1).cwiseAbs().maxCoeff(), 1e-9);
}

TEST_F(SwitchesDiodesTest, TimeSwitchActingAfterTheLastSolveChangesNothing) {
    // 1 V behind 1 kΩ into 1 kΩ, a switch across the output closing at the
    // action time. Its action step is the first point after that time, or the
    // last point when none is later; the switch takes effect in the solve
    // after it, so an action step at the last point is never seen.
    const double dt = 1e-6;
    for (double at : {9.5 * dt, 10 * dt, 20 * dt, 8.5 * dt}) {
        const Eigen::VectorXd v =
            Output(10 * dt, 11,
                   {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "R 2 1 2 0 1000 R2",
                    "S 3 1 3 0 " + base::FormatShortest(at) + " 0 0 1 0 0 S1", "X 2 1 3 1 W1",
                    "A 2 1 A1"});
        ASSERT_EQ(v.size(), 11);
        const bool seen = at < 9 * dt; // action step 10 (t = 9 µs), seen at step 11
        for (Eigen::Index k = 0; k < 11; ++k)
            EXPECT_NEAR(v(k), seen && k == 10 ? 0.0 : 0.5, 1e-12) << at << " step " << k + 1;
    }
}

} // namespace
} // namespace yrlapro::test
