// The SNR/BEP curve against closed forms, the permissible noise level and the
// background curve.
#include "environment/envfiles/Radio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace envfiles;

// The unit of min and max depends on bepFromSnr: decibels when true, bit-error probabilities when
// false.
SnrBepRequest Request(double min, double max, int n, int modulation, bool bepFromSnr,
                      bool log = false) {
    return {min, max, n, modulation, bepFromSnr, log};
}

// Reads one value off a curve. Two points and a max above min are the least that CheckSnrBep
// accepts; the first point lies exactly at dB.
double BepAt(double dB, int modulation) {
    const Points p = SnrBepCurve(Request(dB, dB + 1, 2, modulation, true));
    return p.at(0).second;
}

// The upper end 0.5 is SNR zero and gives no point, so the curve holds just the one for bep, which
// must be below 0.5.
double SnrFor(double bep, int modulation) {
    const Points p = SnrBepCurve(Request(bep, 0.5, 2, modulation, false));
    return p.at(0).second;
}

TEST(SnrBepCurve, BpskAgainstTheClosedForm) {
    // Eb/N0 = 10^(dB/10); BPSK: ½·erfc(√(Eb/N0)).
    for (double dB : {0.0, 5.0, 10.0}) {
        const double closed = 0.5 * std::erfc(std::sqrt(std::pow(10, dB / 10)));
        // The tolerance is relative, as the values fall from about 0.08 at 0 dB to 4e-6 at 10 dB.
        EXPECT_NEAR(BepAt(dB, 3), closed, 1e-12 * closed) << dB;
    }
    EXPECT_NEAR(BepAt(10, 3), 3.8721e-6, 0.0001e-6);
    EXPECT_NEAR(BepAt(5, 3), 5.954e-3, 0.001e-3);
    // DPSK: ½·exp(−Eb/N0).
    EXPECT_NEAR(BepAt(10, 2), 0.5 * std::exp(-10.0), 1e-15);
}

TEST(SnrBepCurve, SnrForABepOfTenToTheMinusFive) {
    // Textbook values for 1e-5: BPSK 9.59 dB, DPSK 10.34 dB (10·log10(ln(0.5/1e-5))).
    EXPECT_NEAR(SnrFor(1e-5, 3), 9.5879, 1e-4);
    // Modulation 1 has the error probability 2P(1−P), with P that of BPSK. It needs P near 5e-6
    // for 1e-5, about 0.30 dB more than BPSK.
    EXPECT_NEAR(SnrFor(1e-5, 1), 9.8926, 1e-4);
    EXPECT_NEAR(SnrFor(1e-5, 2), 10 * std::log10(std::log(0.5 / 1e-5)), 1e-9);
    EXPECT_NEAR(SnrFor(1e-5, 2), 10.3422, 1e-4);
    // BEP 0.5 is SNR 0, −∞ dB: the point is left out.
    EXPECT_EQ(SnrBepCurve(Request(0.25, 0.5, 2, 3, false)).size(), 1u);
}

TEST(SnrBepCurve, Stepping) {
    // Exact comparison: logarithmic steps multiply by a constant factor, here 10, and both ends
    // must be hit without rounding error.
    EXPECT_EQ(Steps(0.1, 10, 3, true), (std::vector<double>{0.1, 1, 10}));
    const std::vector<double> lin = Steps(0, 5, 100, false);
    ASSERT_EQ(lin.size(), 100u);
    EXPECT_EQ(lin.front(), 0);
    EXPECT_EQ(lin.back(), 5);
    EXPECT_EQ(Steps(2, 3, 2, false), (std::vector<double>{2, 3}));
    EXPECT_EQ(SnrBepCurve(Request(0, 5, 100, 1, true)).size(), 100u);
}

TEST(SnrBepCurve, Checks) {
    struct Case {
        SnrBepRequest r;
        int message;
        SnrBepField focus;
    };
    // Several limits are tested from both sides: a BEP of 0.6 is refused but 0.5 passes, and a
    // logarithmic axis is refused from 0 but passes from 0.1.
    const Case cases[] = {
        {{std::nullopt, 5.0, 100, 1, true, false}, 200, SnrBepField::None},
        {{0.0, std::nullopt, 100, 1, true, false}, 200, SnrBepField::None},
        {{0.0, 5.0, std::nullopt, 1, true, false}, 199, SnrBepField::None},
        {Request(0, 5, kMaxCurvePoints + 1, 1, true), 199, SnrBepField::None},
        {Request(5, 5, 100, 1, true), 215, SnrBepField::Max},
        {Request(-1, 5, 100, 1, true), 216, SnrBepField::Min},
        {Request(0, 5, 1, 1, true), 217, SnrBepField::Count},
        {Request(0, 0.6, 10, 1, false), 220, SnrBepField::Max},
        {Request(0, 0.5, 10, 1, false), 0, SnrBepField::None},
        {Request(0, 5, 10, 1, true, true), 221, SnrBepField::Min},
        {Request(0.1, 10, 3, 1, true, true), 0, SnrBepField::None},
    };
    for (const Case& c : cases) {
        const Refusal r = CheckSnrBep(c.r);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
}

TEST(RadioLevel, PermissibleNoiseLevel) {
    struct Case {
        double bep;
        int modulation;
        const char* result;
    };
    // The result is the level minus the SNR in dB that the BEP needs, to two decimals without
    // trailing zeros: 1e-4 with DPSK needs 9.303 dB, and 40 − 9.303 = 30.697 gives "30.7".
    const Case cases[] = {
        {1e-4, 1, "31.21"}, {1e-4, 2, "30.7"},  {1e-4, 3, "31.6"},
        {1e-3, 3, "33.21"}, {1e-5, 3, "30.41"},
    };
    for (const Case& c : cases) {
        const RadioLevelResult r = RadioLevel(c.bep, 40.0, c.modulation);
        EXPECT_EQ(r.message, 0);
        EXPECT_EQ(r.result, c.result) << c.bep << " " << c.modulation;
    }
    // Here 0.5 itself is refused, unlike in the curve: it means SNR zero, and a BEP of 0 means
    // infinite SNR, so neither gives a finite level.
    for (double bad : {0.5, 0.0, 0.6, -1e-3}) {
        const RadioLevelResult r = RadioLevel(bad, 40.0, 1);
        EXPECT_EQ(r.message, 361) << bad;
        EXPECT_EQ(r.result, "?");
    }
    EXPECT_EQ(RadioLevel(std::nullopt, 40.0, 1).message, 260);
    EXPECT_EQ(RadioLevel(1e-4, std::nullopt, 1).message, 260);
}

TEST(BackgroundCurve, FiftyPointsOfTheNoiseFormula) {
    const Points p = BackgroundCurve(80, 30, 1e6, 1e8);
    ASSERT_EQ(p.size(), 50u);
    EXPECT_EQ(p.front().first, 1e6);
    EXPECT_EQ(p.back().first, 1e8);
    // The values agree with 80 − 30·log10(f) + 20·log10(f) − 95.5, f in MHz: −15.5 at 1 MHz, and
    // 80 − 60 + 40 − 95.5 = −35.5 at 100 MHz.
    EXPECT_NEAR(p.front().second, -15.5, 1e-12);
    EXPECT_NEAR(p.back().second, -35.5, 1e-12);
    // Evenly spaced in the exponent.
    EXPECT_NEAR(std::log10(p[1].first / p[0].first), 2.0 / 49, 1e-12);
}

} // namespace
