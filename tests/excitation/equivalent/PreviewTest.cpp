// The generator preview's curves against their closed forms, with the pulse
// constants checked by an independent bisection of the pulse's crossings.
#include "excitation/equivalent/Preview.h"
#include "tests/excitation/PulseReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace excitation {
namespace {

// Fills only the generator at (1, 1) of a default equivalent, the one Preview reads back; the
// indices start at 1. The fifth parameter is passed by two trapezoid cases and is 0 in the others.
Equivalent WithGenerator(EquivalentGenerator type, double p1, double p2, double p3, double p4,
                         double p5 = 0) {
    Equivalent e;
    e.GenType(1, 1) = int(type);
    e.GenP1(1, 1) = p1, e.GenP2(1, 1) = p2, e.GenP3(1, 1) = p3, e.GenP4(1, 1) = p4,
               e.GenP5(1, 1) = p5;
    return e;
}

// Without an error string the message goes to a local that is dropped, so such callers learn only
// whether a curve came back.
std::optional<PreviewCurve> Preview(const Equivalent& e, std::string* error = nullptr) {
    std::string ignored;
    return GeneratorPreview(e, 1, 1, error ? *error : ignored);
}

TEST(GeneratorPreview, DexpOfRiseAndHalfValueTime) {
    const auto c = Preview(WithGenerator(EquivalentGenerator::Dexp, 1, 1e-9, 50e-9, 0));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Title, "dexp");
    // The rates the preview uses give the asked times (measured by bisection).
    std::string error;
    const auto r = PulseConstants(1e-9, 50e-9, PulseKind::Dexp, error);
    ASSERT_TRUE(r) << error;
    EXPECT_NEAR(r->Alfa / 1.46409e7, 1, 1e-5);
    EXPECT_NEAR(r->Beta / 1.99201e9, 1, 1e-5);
    const auto g = [&](double t) { return std::exp(-r->Alfa * t) - std::exp(-r->Beta * t); };
    // The slope of g is zero where α·e^(−αt) = β·e^(−βt), which gives tp = ln(β/α)/(β−α), here
    // about 2.49 ns. The crossings are searched on either side of this peak.
    const double tp = std::log(r->Beta / r->Alfa) / (r->Beta - r->Alfa);
    const test::Crossings x = test::CrossingsOf(g, 0, tp, 1e-5);
    EXPECT_NEAR(x.Rise(), 1e-9, 1e-15);
    EXPECT_NEAR(x.HalfWidth(), 50e-9, 1e-14);
    const double k = 1 / x.peak;
    EXPECT_NEAR(k, 1.04473, 5e-6);
    ASSERT_EQ(c->Points.size(), 1001u);
    double top = 0;
    for (const CurvePoint& p : c->Points) {
        EXPECT_NEAR(p.v, k * g(p.t), 1e-12);
        top = std::max(top, p.v);
    }
    // The samples lie about 0.32 ns apart and may straddle the peak, so the largest one is
    // compared more loosely than the single points above.
    EXPECT_NEAR(top, 1, 1e-3);
    // The curve ends where the tail k·e^(−αt) has fallen to a hundredth of the peak:
    // ln(104.473)/1.46409e7 = 317.5 ns.
    EXPECT_NEAR(c->Points.back().t, std::log(100 * k) / r->Alfa, 1e-20);
    EXPECT_NEAR(c->Points.back().t, 317.5e-9, 0.05e-9);
    EXPECT_NEAR(c->Points.back().v, 0.01, 1e-4);
}

TEST(GeneratorPreview, HempTimesAndQexpShiftedForm) {
    std::string error;
    // These are the times of α 4e7, β 6e8, whose difference of exponentials peaks at 0.769184; a
    // peak of 50e3 therefore needs the amplitude 50e3/0.769184 = 65004.
    const auto r = PulseConstants(2.469354477e-9, 22.98056137e-9, PulseKind::Dexp, error);
    ASSERT_TRUE(r) << error;
    EXPECT_NEAR(AmplitudeFactor(PulseKind::Dexp, r->Alfa, r->Beta, 50e3), 65004, 0.5);

    const auto c = Preview(WithGenerator(EquivalentGenerator::Qexp, 2, 1e-9, 20e-9, 5e-9));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Title, "qexp");
    const auto q = PulseConstants(1e-9, 20e-9, PulseKind::Qexp, error);
    ASSERT_TRUE(q);
    EXPECT_GE(q->Alfa, q->Beta);
    // The denominator e^(βτ) + e^(−ατ) is smallest at τ = ln(α/β)/(α+β), where it equals
    // (α+β)/β·(α/β)^(−α/(α+β)). Multiplying by that value and by 2 puts the peak at 2.
    const double k = 2 * (q->Alfa + q->Beta) / q->Beta *
                     std::pow(q->Alfa / q->Beta, -q->Alfa / (q->Alfa + q->Beta));
    // At the delay τ equals t0 and e^(−ατ) is 100, so the curve starts at roughly k/100 instead of
    // at zero.
    const double t0 = -std::log(100.0) / q->Alfa;
    double top = 0;
    for (const CurvePoint& p : c->Points) {
        const double tau = p.t - 5e-9 + t0;
        EXPECT_NEAR(p.v, k / (std::exp(q->Beta * tau) + std::exp(-q->Alfa * tau)), 1e-12);
        top = std::max(top, p.v);
    }
    EXPECT_NEAR(top, 2, 2e-3);
}

TEST(GeneratorPreview, TrapezoidDampedSineAndNoCurves) {
    const auto t = Preview(WithGenerator(EquivalentGenerator::Trapezoid, 5, 1, 2, 3, 4));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Title, "Pulse");
    // Delay 4, rise 1, top 2 and fall 3 put the corners at 4, 5, 7 and 10; the zero line then runs
    // on to 20.
    const std::vector<std::pair<double, double>> six = {{0, 0}, {4, 0},  {5, 5},
                                                        {7, 5}, {10, 0}, {20, 0}};
    ASSERT_EQ(t->Points.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(t->Points[i].t, six[i].first);
        EXPECT_EQ(t->Points[i].v, six[i].second);
    }
    // With no rise or fall the edges are vertical: the top starts at the delay, 1, and the pulse
    // is back at zero at 1 + 2 = 3.
    const auto rect = Preview(WithGenerator(EquivalentGenerator::Trapezoid, 1, 0, 2, 0, 1));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Points[2].t, 1);
    EXPECT_EQ(rect->Points[2].v, 1);
    EXPECT_EQ(rect->Points[4].t, 3);

    const double f = 1e6, Q = 5, delay = 1e-6;
    const auto d = Preview(WithGenerator(EquivalentGenerator::Dsin, 2, f, Q, delay));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Title, "dsin, Q=5");
    const double pi = std::numbers::pi;
    // The envelope e^(−πfu/Q) reaches 1/20 at u = ln(20)·Q/(πf) = 4.77 µs; the delay of 1 µs is
    // added to that.
    EXPECT_NEAR(d->Points.back().t, std::log(20.0) * Q / (pi * f) + delay, 1e-18);
    for (const CurvePoint& p : d->Points) {
        const double u = p.t - delay;
        // This is an exact comparison, so even a reordering of the factors on either side can
        // break it through rounding.
        EXPECT_EQ(p.v, u < 0 ? 0 : 2 * std::exp(-pi * f * u / Q) * std::sin(2 * pi * f * u));
    }
    const auto mirrored = Preview(WithGenerator(EquivalentGenerator::Dsin, -2, f, Q, delay));
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->Points[700].v, -d->Points[700].v);

    // These inputs give no curve and leave the message empty, unlike the last case of this test,
    // which must explain itself.
    const struct {
        const char* name;
        Equivalent e;
    } none[] = {
        {"Dirac", WithGenerator(EquivalentGenerator::Dirac, 1, 0, 0, 0)},
        {"trapezoid of zero times", WithGenerator(EquivalentGenerator::Trapezoid, 1, 0, 0, 0)},
        {"peak 0", WithGenerator(EquivalentGenerator::Dexp, 0, 1e-9, 5e-8, 0)},
        {"half value time = rise time", WithGenerator(EquivalentGenerator::Dexp, 1, 1e-9, 1e-9, 0)},
        {"negative frequency", WithGenerator(EquivalentGenerator::Dsin, 1, -1, 1, 0)},
    };
    for (const auto& c : none) {
        std::string error;
        EXPECT_FALSE(Preview(c.e, &error)) << c.name;
        EXPECT_EQ(error, "") << c.name;
    }
    // No real rates: the message, no curve.
    std::string error;
    // A half value time of three times the rise time is too short for real rates, yet it is
    // reported, while the equal times above stay silent.
    EXPECT_FALSE(Preview(WithGenerator(EquivalentGenerator::Dexp, 1, 1e-9, 3e-9, 0), &error));
    EXPECT_NE(error.find("No real double exponential"), std::string::npos) << error;
}

} // namespace
} // namespace excitation
