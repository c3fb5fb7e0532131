// Entry-plate inductances against the grid formula worked by hand.
#include "excitation/core/PlateInductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace excitation {
namespace {

// Checks plate inductances against rounded figures and against Grid, which evaluates 2e-7 · a ·
// ln(1 / (1 − e^(−2πr/a))) / N for contact radius r and pitch a in metres. The plate functions
// return either a value in henries or a PlateFault, so the numeric test reads the double and the
// error test reads the fault.
double Grid(double N, double r, double a) {
    return 2e-7 * a * std::log(1 / (1 - std::exp(-2 * std::numbers::pi * r / a))) / N;
}

TEST(PlateInductance, MeshAndHomogeneousPlates) {
    // The window's defaults: 0.15 m mesh, 10 mm wire, one mesh: N = 4.
    const auto mesh = MeshPlateInductance(0.15, 0.01, 1, 1);
    EXPECT_NEAR(std::get<double>(mesh), 12.497e-9, 0.001e-9);
    EXPECT_DOUBLE_EQ(std::get<double>(mesh), Grid(4, 0.005, 0.15));
    // 0.5 × 0.3 m, two screws per edge: 106.82 nH ∥ 49.986 nH.
    const auto plate = HomogeneousPlateInductance(0.5, 0.3, 2, 2);
    EXPECT_NEAR(Grid(2, 0.01, 0.5), 106.82e-9, 0.01e-9);
    EXPECT_NEAR(Grid(2, 0.01, 0.3), 49.986e-9, 0.001e-9);
    EXPECT_NEAR(std::get<double>(plate), 34.051e-9, 0.001e-9);
    // 21 screws on 0.2 m: 1 cm apart, so the contact radius is 2 mm.
    const auto close = HomogeneousPlateInductance(0.2, 0.3, 21, 2);
    // 21 screws leave 20 gaps of 0.2 / 20 = 0.01 m, and N is twice the gaps, 40. The other edge
    // has one gap of 0.3 m, so N = 2.
    const double L1 = Grid(40, 0.002, 0.01), L2 = Grid(2, 0.01, 0.3);
    EXPECT_NEAR(std::get<double>(close), L1 * L2 / (L1 + L2), 1e-20);
}

TEST(PlateInductance, FirstBadFieldIsReported) {
    struct Case {
        std::variant<double, PlateFault> result;
        int message;
        PlateField focus;
    };
    // The row with width 0 and no height expects 229, so the width is judged before the missing
    // height is reported.
    const Case cases[] = {
        {HomogeneousPlateInductance(std::nullopt, 0.3, 2, 2), 200, PlateField::Width},
        {HomogeneousPlateInductance(0, std::nullopt, 2, 2), 229, PlateField::Width},
        {HomogeneousPlateInductance(0.5, std::nullopt, 2, 2), 200, PlateField::Height},
        {HomogeneousPlateInductance(0.5, -1, 2, 2), 230, PlateField::Height},
        {MeshPlateInductance(0, 0.01, 1, 1), 231, PlateField::MeshSize},
        {MeshPlateInductance(0.15, std::nullopt, 1, 1), 200, PlateField::Diameter},
        {MeshPlateInductance(0.15, 0, 1, 1), 232, PlateField::Diameter},
        {MeshPlateInductance(0.15, 0.15, 1, 1), 233, PlateField::Diameter},
    };
    for (const Case& c : cases) {
        const auto* f = std::get_if<PlateFault>(&c.result);
        // A result that holds a number gives a null pointer, and the assertion ends the test
        // before the pointer is used.
        ASSERT_NE(f, nullptr) << c.message;
        EXPECT_EQ(f->message, c.message);
        EXPECT_EQ(f->focus, c.focus) << c.message;
    }
}

} // namespace
} // namespace excitation
