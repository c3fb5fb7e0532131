// The pulse-constant module against closed forms, published pulse constants
// and a separate bisection of the pulse shapes.
#include "excitation/alfabeta1ut/Alfabeta1ut.h"

#include "core/pulses/Pulses.h"
#include "platform/matrix/Module.h"
#include "tests/excitation/PulseReference.h"

#include <gtest/gtest.h>

#include <string>

namespace alfabeta1ut {
namespace {

using excitation::test::Crossings;

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return "";
}

struct RatesCase {
    const char* name;
    double alfa, beta;
    int q;
    double tr, t50; // published or closed-form times
    double timeTol; // relative
};

TEST(Alfabeta1ut, RatesToTimesMatchBisectionAndPublishedTimes) {
    const RatesCase cases[] = {
        // HEMP: the standard's 2.5/23 ns.
        {"HEMP", 4e7, 6e8, 0, 2.4694e-9, 22.981e-9, 3e-5},
        {"HEMP swapped", 6e8, 4e7, 0, 2.4694e-9, 22.981e-9, 3e-5},
        // Lightning 1.2/50 µs by its published constants.
        {"1.2/50", 14658, 2.474e6, 0, 0.81654e-6, 49.510e-6, 3e-5},
        // QEXP of 1e9/1e7 /s in either order.
        {"QEXP", 1e9, 1e7, 1, 4.1202e-9, 74.978e-9, 3e-5},
        {"QEXP swapped", 1e7, 1e9, 1, 4.1202e-9, 74.978e-9, 3e-5},
    };
    for (const RatesCase& c : cases) {
        const auto out = alfabeta1ut(c.alfa, c.beta, 1, c.q);
        const double lo = std::min(c.alfa, c.beta), hi = std::max(c.alfa, c.beta);
        const Crossings ref =
            c.q == 1 ? excitation::test::Qexp(hi, lo) : excitation::test::Dexp(lo, hi);
        EXPECT_EQ(out[0].imag(), 0) << c.name;
        // The zero search stops within 2^-51 of the time itself or of 1 s,
        // whichever is larger: nanosecond crossings keep about seven digits.
        EXPECT_NEAR(out[0].real() / ref.Rise(), 1, 1e-6) << c.name;
        EXPECT_NEAR(out[1].real() / ref.HalfWidth(), 1, 1e-6) << c.name;
        EXPECT_NEAR(out[0].real() / c.tr, 1, c.timeTol) << c.name;
        EXPECT_NEAR(out[1].real() / c.t50, 1, c.timeTol) << c.name;
    }
}

TEST(Alfabeta1ut, TimesGiveTheirRatesBack) {
    struct Case {
        double alfa, beta;
        int q;
        double tol;
    };
    const Case cases[] = {{4e7, 6e8, 0, 1e-6}, {14658, 2.474e6, 0, 1e-9}, {1e7, 1e9, 1, 1e-6}};
    for (const Case& c : cases) {
        const auto times = alfabeta1ut(c.alfa, c.beta, 1, c.q);
        const auto rates = alfabeta1ut(times[0], times[1], 0, c.q);
        EXPECT_EQ(rates[0].imag(), 0);
        // α comes back as the slower rate, β as the faster.
        EXPECT_NEAR(rates[0].real() / std::min(c.alfa, c.beta), 1, c.tol) << c.alfa;
        EXPECT_NEAR(rates[1].real() / std::max(c.alfa, c.beta), 1, c.tol) << c.alfa;
    }
}

TEST(Alfabeta1ut, LightningFrontAndTailByTheStandardsDefinitions) {
    // Front 1.67·(t90 − t30), tail from the virtual origin t30 − 0.3·front to
    // the falling 50 % point, of the rates the module finds for its times.
    const auto times = alfabeta1ut(14658, 2.474e6, 1, 0);
    const auto rates = alfabeta1ut(times[0], times[1], 0, 0);
    const double a = rates[0].real(), b = rates[1].real();
    const Crossings c = excitation::test::Dexp(a, b);
    const double front = 1.67 * (c.t90 - c.t30);
    EXPECT_NEAR(front, 1.2001e-6, 0.0001e-6);
    EXPECT_NEAR(c.t50f - (c.t30 - 0.3 * front), 50.000e-6, 0.001e-6);
    EXPECT_NEAR(1 / c.peak, 1.0372, 0.0001);
}

TEST(Alfabeta1ut, EqualRatesAreTheClosedForm) {
    // α·t·e^(1 − αt): α·tr = 0.57012004298663, α·t50 = 2.44638603703013.
    for (const double a : {1.0, 3e6}) {
        for (const double b : {a, a * 1.000000005}) {
            const auto out = alfabeta1ut(a, b, 1, 0);
            EXPECT_NEAR(out[0].real() * a, 0.57012004298663, 1e-8);
            EXPECT_NEAR(out[1].real() * a, 2.44638603703013, 3e-8);
        }
    }
    const double tr = 1e-6;
    const auto rates = alfabeta1ut(tr, 4.29100163575112 * tr, 0, 0);
    EXPECT_EQ(rates[0], rates[1]);
    EXPECT_DOUBLE_EQ(rates[0].real(), 0.57012004298663 / tr);
}

TEST(Alfabeta1ut, ShortTailIsADampedSineAndQexpStaysReal) {
    // 8/20 µs: tr 6.4 µs, t50 16.95 µs, t50/tr 2.65 below the 4.291 of α = β.
    const auto rates = alfabeta1ut(6.4e-6, 16.95e-6, 0, 0);
    EXPECT_EQ(rates[1], std::conj(rates[0]));
    // The exact damped sine of these times is 4.3151e4 ± 1.18215e5j /s; the
    // iteration's polynomial step settles a little off it.
    EXPECT_NEAR(rates[0].real(), 4.3151e4, 0.003 * 4.3151e4);
    EXPECT_NEAR(std::fabs(rates[0].imag()), 1.18215e5, 0.001 * 1.18215e5);
    const Crossings c = excitation::test::DampedSine(rates[0].real(), std::fabs(rates[0].imag()));
    EXPECT_NEAR(c.Rise() / 6.4e-6, 1, 2e-4);
    EXPECT_NEAR(c.HalfWidth() / 16.95e-6, 1, 2e-4);
    // The same times as QEXP: real rates.
    const auto q = alfabeta1ut(6.4e-6, 16.95e-6, 0, 1);
    EXPECT_EQ(q[0].imag(), 0);
    EXPECT_EQ(q[1].imag(), 0);
}

TEST(Alfabeta1ut, RefusesWithItsTexts) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {[] { alfabeta1ut(0, 1, 1, 0); }, "Negativt realvärde ej tillåtet"},
        {[] { alfabeta1ut(1e-6, -1, 0, 0); }, "Negativt realvärde ej tillåtet"},
        {[] { alfabeta1ut(cd(1e-6, 1e-7), 1e-5, 0, 0); }, "tr, th måste vara reella"},
        {[] { alfabeta1ut("version"); }, "Endast ett inargument men ingen versionsfråga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.call), c.text);
    EXPECT_EQ(alfabeta1ut("Version?"), 1);
}

TEST(Alfabeta1ut, ConjugateRatesGiveTheirTimes) {
    // β is taken as the conjugate of a complex α, whatever is passed.
    const auto out = alfabeta1ut(cd(4.3151e4, 1.18215e5), 1.0, 1, 0);
    const Crossings c = excitation::test::DampedSine(4.3151e4, 1.18215e5);
    EXPECT_NEAR(out[0].real() / c.Rise(), 1, 1e-10);
    EXPECT_NEAR(out[1].real() / c.HalfWidth(), 1, 1e-10);
}

} // namespace
} // namespace alfabeta1ut
