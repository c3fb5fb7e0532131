// Small loop of joined straight wires against the closed forms of the
// small-loop radiation resistance and inductance.
#include "Support.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;

TEST(SmallLoop, ResistanceAndReactance) {
    const double b = 0.1, a = 1e-3, circumference = 2 * M_PI * b;
    const double lambda = circumference / 0.05;
    const double f = C0 / lambda; // 23.8567 MHz
    for (int sides : {24, 48}) {
        for (int n : {1, 2}) {
            std::vector<engine::WireRow> wires;
            // The sides run head to tail; the last end misses the first start only by rounding in
            // sin(2 pi), well inside the join tolerance.
            for (int i = 0; i < sides; ++i) {
                const double t0 = 2 * M_PI * i / sides, t1 = 2 * M_PI * (i + 1) / sides;
                wires.push_back({b * std::cos(t0), b * std::sin(t0), 0, b * std::cos(t1),
                                 b * std::sin(t1), 0, a, n});
            }
            const int unknowns = StartRun(wires, f);
            // Each side has n unknowns of its own, and the closed loop adds one junction per side.
            ASSERT_EQ(unknowns, sides * (n + 1));
            SolveWith({{0, 1.0}});
            const engine::CVector& i = Engine().CurrentVector;
            const Complex zin = 1.0 / i[0];
            // Each unknown stands for the same length of wire.
            const Complex mean = i.mean();
            // Radiation follows the mean current round the loop, so R = 2P / |I|^2 uses the mean,
            // not the feed current.
            const double rMean = 2 * InputPower() / std::norm(mean);
            // Polygon area over circle area, 0.9886 for 24 sides; the resistance goes with its
            // square, giving about 1.21e-3 ohm.
            const double areaRatio = sides / 2.0 * std::sin(2 * M_PI / sides) / M_PI;
            const double rExpected = 20 * M_PI * M_PI * std::pow(0.05, 4) * areaRatio * areaRatio;
            // About 88 ohm, some 70000 times the resistance, so the real part of zin is a small
            // remainder beside it.
            const double x = 2 * M_PI * f * engine::Mu0 * b * (std::log(8 * b / a) - 2);
            EXPECT_NEAR(rMean, rExpected, 0.015 * rExpected) << sides << " " << n;
            EXPECT_NEAR(zin.real(), rExpected, 0.04 * rExpected) << sides << " " << n;
            EXPECT_NEAR(zin.imag(), x, 0.03 * x) << sides << " " << n;
        }
    }
}

} // namespace
} // namespace enginetest
