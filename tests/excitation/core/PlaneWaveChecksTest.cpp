// The plane-wave dialog's OK rules.
#include "excitation/core/PlaneWaveChecks.h"

#include <gtest/gtest.h>

namespace excitation {
namespace {

// Derives bad and borderline inputs from one accepted set of plane-wave values, runs them through
// CheckPlaneWave, and compares the message number and the field to focus. Accepted rows mark where
// a rule ends: theta 89.9 passes while 90 does not.
TEST(PlaneWaveChecks, FirstFailingRuleOfTheDialog) {
    using F = PlaneWaveField;
    // start, stop, z, sigma, eps, theta, length, pec
    const PlaneWaveValues ok{0, 10, 0.1, 1e9, 1, 30, 10, true};
    struct Case {
        PlaneWaveValues v;
        int message;
        F focus;
    };
    auto with = [&](auto change) {
        PlaneWaveValues v = ok;
        change(v);
        return v;
    };
    // z = 0 is refused with pec set and also with pec off at sigma 1e8, while z = -0.5 passes with
    // pec off at sigma 1e-2.
    const Case cases[] = {
        {ok, 0, F::Start},
        {with([](auto& v) { v.stop = 10 + 1e-6; }), 252, F::Stop},
        {with([](auto& v) { v.start = -1; }), 251, F::Start},
        {with([](auto& v) { v.stop = v.length = 0; }), 253, F::Start},
        {with([](auto& v) { v.theta = 89.9; }), 0, F::Start},
        {with([](auto& v) { v.theta = 90; }), 256, F::Theta},
        {with([](auto& v) { v.theta = -1; }), 255, F::Theta},
        {with([](auto& v) { v.z = 0; }), 257, F::Z},
        {with([](auto& v) { v.z = -0.5, v.pec = false, v.sigma = 1e-2; }), 0, F::Start},
        {with([](auto& v) { v.z = 0, v.pec = false, v.sigma = 1e8; }), 257, F::Z},
        {with([](auto& v) { v.eps = 0.5; }), 235, F::Eps},
        {with([](auto& v) { v.sigma = -1; }), 254, F::Sigma},
    };
    for (const Case& c : cases) {
        const auto fault = CheckPlaneWave(c.v);
        EXPECT_EQ(fault ? fault->message : 0, c.message);
        // On accepted rows the focus column is a filler and is not compared.
        if (fault)
            EXPECT_EQ(fault->focus, c.focus) << c.message;
    }
}

} // namespace
} // namespace excitation
