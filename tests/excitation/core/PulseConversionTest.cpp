// The peak factors against their closed forms, and the conversion wrapper's
// three outcomes.
#include "excitation/core/PulseConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace excitation {
namespace {

// Checks peak factors, the largest value a unit pulse shape reaches, and the conversion between
// pulse times and the alfa/beta pair. The amplitude for a wanted peak is that peak divided by the
// factor, which is why the table compares 1 / factor. A conversion gives a real pair, a complex
// pair, or an error text without a pair, so the tests look at the pair before reading its values.
TEST(PeakFactors, MatchTheDialogsFormulaChecks) {
    struct Case {
        const char* name;
        double factor, aOverPeak, tol;
    };
    const Case cases[] = {
        {"DEXP 1, 2: peak 1/4 at ln 2", DexpPeakFactor(1, 2), 4, 1e-12},
        {"DEXP swapped", DexpPeakFactor(2, 1), 4, 1e-12},
        {"QEXP 2, 1", QexpPeakFactor(2, 1), 1.8899, 0.00005},
        {"DSIN 1 Hz, Q 0.5", DsinPeakFactor(1, 0.5), 3.1018, 0.00005},
        {"HEMP", DexpPeakFactor(4e7, 6e8), 1.30008, 0.000005},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(1 / c.factor, c.aOverPeak, c.tol) << c.name;
    // With Q = 0.5 the damped sine peaks where tan(2πt) = 2Q = 1, so 2πt = π/4 and t = 1/8 s.
    EXPECT_NEAR(DsinPeakTime(1, 0.5), 0.125, 1e-15);
    // The factor is the maximum of the shape: compare with its value at the peak time.
    const double tp = std::log(2.0) / 3;
    // The derivative of e^(−2t) + e^t is zero where e^(3t) = 2, hence tp = ln 2 / 3. The sum is
    // smallest there, so its inverse is the peak.
    EXPECT_NEAR(QexpPeakFactor(2, 1), 1 / (std::exp(-2 * tp) + std::exp(tp)), 1e-15);
}

TEST(PulseConversion, RealPairComplexPairOrError) {
    // HEMP times with a peak of 50 kV/m: A = 65004 V/m.
    const Conversion hemp = TimesToAlfaBeta(2.469354477e-9, 22.98056137e-9, PulseKind::Dexp);
    ASSERT_TRUE(hemp.pair);
    EXPECT_TRUE(hemp.pair->IsReal());
    EXPECT_NEAR(hemp.pair->first.real() / 4e7, 1, 1e-6);
    EXPECT_NEAR(hemp.pair->second.real() / 6e8, 1, 1e-6);
    EXPECT_NEAR(50e3 / DexpPeakFactor(hemp.pair->first.real(), hemp.pair->second.real()), 65004,
                0.5);

    const Conversion back = AlfaBetaToTimes(4e7, 6e8, PulseKind::Dexp);
    ASSERT_TRUE(back.pair);
    EXPECT_NEAR(back.pair->first.real(), 2.4694e-9, 0.0001e-9);

    const Conversion surge = TimesToAlfaBeta(6.4e-6, 16.95e-6, PulseKind::Dexp);
    ASSERT_TRUE(surge.pair);
    EXPECT_FALSE(surge.pair->IsReal());
    const std::string why = NoRealDexpMessage(*surge.pair);
    EXPECT_NE(why.find("No real double exponential"), std::string::npos);
    EXPECT_NE(why.find("x = 431"), std::string::npos) << why;
    EXPECT_NE(why.find("y = 1.182"), std::string::npos) << why;

    EXPECT_TRUE(TimesToAlfaBeta(6.4e-6, 16.95e-6, PulseKind::Qexp).pair->IsReal());

    // A zero alfa is enough for a refusal, and the error text is matched in full.
    const Conversion bad = AlfaBetaToTimes(0, 1, PulseKind::Qexp);
    EXPECT_FALSE(bad.pair);
    EXPECT_EQ(bad.error, "Negativt realvärde ej tillåtet");
}

TEST(PeakFactors, OnlyNormalFiniteResultsAreShown) {
    EXPECT_TRUE(Showable(1.0));
    // 1e-310 is positive but subnormal, and the last value, the largest double, is refused
    // although it is finite.
    for (const double v :
         {0.0, -1.0, 1e-310, double(INFINITY), double(NAN), 1.7976931348623157e308})
        EXPECT_FALSE(Showable(v)) << v;
}

} // namespace
} // namespace excitation
