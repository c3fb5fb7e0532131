// The pulse relations and unit shapes against closed forms.
#include "core/pulses/Pulses.h"
#include "platform/matrix/Module.h"
#include "tests/core/pulses/ModuleMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace pulses {
namespace {

using test::MessageOf;

TEST(PulseRelations, HempTimesInEitherOrder) {
    // The HEMP pulse e^(−4e7 t) − e^(−6e8 t): 2.46935 ns rise, 22.9806 ns half width.
    for (const auto& [a, b] : {std::pair{4e7, 6e8}, std::pair{6e8, 4e7}}) {
        const PulseTimes pt = alfbet2trth(a, b);
        EXPECT_NEAR(pt.tr, 2.46935e-9, 0.00001e-9);
        EXPECT_NEAR(pt.t50, 22.9806e-9, 0.0001e-9);
    }
}

TEST(PulseRelations, EqualRatesUseTheAlphaTeShape) {
    // α·t·e^(1 − α·t): 10 % and 90 % points at α·t = 0.0382, 0.6083 (roots of
    // x·e^(1−x) = level), half-value points at 0.2319 and 2.6783.
    const PulseTimes pt = alfbet2trth(1e6, 1e6);
    EXPECT_NEAR(pt.tr, 0.57012e-6, 1e-11);
    EXPECT_NEAR(pt.t50, 2.44639e-6, 1e-11);
}

TEST(PulseRelations, RatesReproduceTheirTimes) {
    struct Case {
        double tr, t50;
        int q;
        bool pair; // complex-conjugate rates expected
    };
    const Case cases[] = {
        {2.5e-9, 23e-9, 0, false}, // long tail: real rates
        {1e-9, 3e-9, 0, true},     // shorter than the α·t·e^(1−α·t) shape: damped sine
        {1e-6, 50e-6, 1, false},   // QEXP
    };
    for (const Case& c : cases) {
        const PulseRates r = trth2alfbet(c.tr, c.t50, 2.220446049250313e-16, 40, c.q);
        EXPECT_EQ(r.alf.imag() != 0, c.pair) << c.tr;
        const PulseTimes back = alfbet2trth(r.alf, r.bet, c.q);
        EXPECT_NEAR(back.tr / c.tr, 1, 1e-3) << c.tr;
        EXPECT_NEAR(back.t50 / c.t50, 1, 1e-3) << c.tr;
    }
}

TEST(PulseRelations, BadInputStopsWithItsReason) {
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[] { alfbet2trth(cd(1e6, 3e6), cd(1e6, -3e6), 1); },
         "Inverse exponential pulse function cannot take complex alfa and beta"},
        {[] { dexpzero(INFINITY, -INFINITY, 1.0, 2.0, 0.5, 0); }, "x must be finite."},
        {[] { dexpzero(0, 1e-9, 4e7, 6e8, 1.5, 0); },
         "The function values at the interval endpoints must differ in sign."},
        {[] { trth2alfbet(0, 1e-6); }, "rise time and half-value time must be above 0"},
    };
    for (const Case& c : cases)
        EXPECT_NE(MessageOf(c.call).find(c.message), std::string::npos) << c.message;
}

TEST(PulseRelations, LevelSearchReturnsAnEndOnTheLevel) {
    // The QEXP shape is K/(1000 + 1000^(−β/α)) at t = 0, a few thousandths of its peak.
    Eigen::VectorXd t0(1);
    t0 << 0;
    const double start = dqxp(t0, 1e6, 1e5, 0, 1)(0);
    EXPECT_EQ(dexpzero(0, 1e-5, 1e6, 1e5, start, 1), 0);
    const double K = std::pow(0.1, 1 / 1.1) * 1.1 / 0.1;
    EXPECT_NEAR(start, K / (1000 + std::pow(1000, -0.1)), 1e-15);
}

TEST(DampedSine, StartsDelaysAndPeaks) {
    const double f0 = 1e6, Q = 5;
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(20001, 0, 2e-6);
    const Eigen::VectorXd sine = dcsn(t, f0, Q, 0, 0);
    const Eigen::VectorXd cosine = dcsn(t, f0, Q, 0, 1);
    EXPECT_EQ(sine(0), 0);
    EXPECT_EQ(cosine(0), 1);
    EXPECT_NEAR(sine.maxCoeff(), 1, 1e-7); // the peak of e^(−a t)·sin(ω0 t) scaled to 1
    // A delay between samples starts the pulse on the next sample.
    const Eigen::VectorXd late = dcsn(t, f0, Q, 0.95e-10 * 10, 1);
    EXPECT_EQ(late(9), 0);
    EXPECT_EQ(late(10), 1);
    EXPECT_EQ(MessageOf([&] { dcsn(t, f0, Q, 3e-6, 0); }), "delay > repetition period");
}

} // namespace
} // namespace pulses
