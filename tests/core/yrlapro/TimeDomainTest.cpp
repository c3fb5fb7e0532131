// Whole-module runs in the time domain, checked against closed forms.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "tests/core/pulses/TrapezoidTrain.h"

#include <cmath>
#include <numbers>

namespace yrlapro::test {
namespace {

std::string Header(const std::string& axis, int next) {
    return "Diagnostik\r\n-1\r\ntid\r\n" + axis + "\r\nNästa nodnummer\r\n" + std::to_string(next) +
           "\r\nAnslutningar\r\n";
}

// 1 V step (code 8 at 0) through R into C, the capacitor voltage at node 1.
std::string RcStep(double tmax, int nt) {
    return Header(std::to_string(tmax) + " " + std::to_string(nt), 2) +
           "Beräkningsnoder\r\n1 0 0\r\nZ Room\r\n0 1\r\n4\r\n"
           "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\n"
           "R 1 1 2 1 1000 R1\r\n"
           "C 2 1 2 0 1e-06 0 C1\r\n"
           "A 2 1 A1\r\n";
}

class TimeDomainTest : public RunFixture {};

TEST_F(TimeDomainTest, RcStepIsBackwardEulerExactly) {
    const double tau = 1e-3, tmax = 5e-3;
    const int nt = 501;
    ASSERT_EQ(Run(RcStep(tmax, nt)), "");
    const matrix::MatVariables r = Result();
    const Eigen::MatrixXd& Vt = r.Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), nt);
    ASSERT_EQ(Vt.cols(), 1);
    const double dt = tmax / (nt - 1), q = 1 / (1 + dt / tau);
    for (int k = 1; k <= nt; ++k)
        ASSERT_NEAR(Vt(k - 1, 0), 1 - std::pow(q, k), 1e-12) << "step " << k;
    EXPECT_TRUE(Python("check_result_mat.py", "time 501 1 0 1"));
}

TEST_F(TimeDomainTest, RcStepConvergesAtFirstOrder) {
    // Closed form 1 − e^(−t/τ) at 1, 2 and 5 ms: 0.6321206, 0.8646647, 0.9932621,
    // against v_k with k = t/dt (the first solve, at t = 0, is step 1).
    const double want[] = {0.6321206, 0.8646647, 0.9932621};
    double previous[3] = {0, 0, 0};
    for (int refine = 0; refine < 3; ++refine) {
        const int steps = 100 << refine;
        ASSERT_EQ(Run(RcStep(5e-3, steps + 1)), "");
        const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
        const int at[] = {steps / 5 - 1, 2 * steps / 5 - 1, steps - 1};
        for (int i = 0; i < 3; ++i) {
            const double err = std::fabs(Vt(at[i], 0) - want[i]);
            EXPECT_LT(err, 1e-2 * 100 / steps);
            if (refine > 0) {
                EXPECT_NEAR(previous[i] / err, 2.0, 0.15) << "point " << i;
            }
            previous[i] = err;
        }
    }
}

// A trapezoid across a divider of two equal resistors: half its closed form
// at every time point, the last one included.
using pulses::test::TrapezoidRunCase;

class TrapezoidRunTest : public RunFixture,
                         public ::testing::WithParamInterface<TrapezoidRunCase> {};

TEST_P(TrapezoidRunTest, DividerGivesHalfTheClosedForm) {
    const TrapezoidRunCase& c = GetParam();
    ASSERT_EQ(Run(ComputationFile("tid", c.axis, 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 " + c.generator + " V1", "R 1 1 2 1 1000 R1",
                                   "R 2 1 2 0 1000 R2", "A 2 1 A1"})),
              "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    const Eigen::Index nt = Vt.rows();
    ASSERT_GT(nt, 100);
    const double tmax = std::stod(c.axis), dt = tmax / double(nt - 1);
    for (Eigen::Index k = 0; k < nt; ++k)
        ASSERT_NEAR(Vt(k, 0), 0.5 * c.At(double(k) * dt), 1e-9) << "row " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapezoidRunTest, ::testing::ValuesIn(pulses::test::kTrapezoidRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeDomainTest, DiracOnTheRunsLastInstantActsThere) {
    // 1 mV·s across a divider, 60 points of 50 µs: half of A/dt on the point
    // nearest the instant, the last one included; one beyond the end never
    // acts, and the run has no generator left.
    const double A = 1e-3, dt = 5e-5;
    struct Case {
        const char* instant;
        Eigen::Index point; // -1: refused
    };
    for (const Case c :
         {Case{"0.00295", 59}, Case{"0.002949", 59}, Case{"0.001", 20}, Case{"0.00296", -1}}) {
        const std::string error =
            Run(ComputationFile("tid", "0.00295 60", 2, {"1 0 0"}, "0 1",
                                {"V 1 0 1 1 7 0.001 " + std::string(c.instant) + " 0 0 0 0 V1",
                                 "R 1 1 2 1 1000 R1", "R 2 1 2 0 1000 R2", "A 2 1 A1"}));
        if (c.point < 0) {
            EXPECT_NE(error.find("No contact between any generator"), std::string::npos)
                << c.instant << ": " << error;
            // And why: the generator acts only after the run, from its instant.
            EXPECT_NE(error.find(": V1 acts only after the end of the run, from 0.00296 s (the run "
                                 "ends at 0.00295 s)"),
                      std::string::npos)
                << error;
            continue;
        }
        ASSERT_EQ(error, "") << c.instant;
        const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
        ASSERT_EQ(Vt.rows(), 60);
        for (Eigen::Index k = 0; k < 60; ++k)
            ASSERT_NEAR(Vt(k, 0), k == c.point ? 0.5 * A / dt : 0.0, 1e-9)
                << c.instant << ", row " << k;
    }
}

} // namespace
} // namespace yrlapro::test
