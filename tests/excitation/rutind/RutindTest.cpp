// The grid inductance against the mesh formula of the shields and its
// thin-wire limit (μ0·a/2π)·ln(a/(2πr)).
#include "excitation/rutind/Rutind.h"

#include "shield/shellfactor/ShellFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rutind {
namespace {

TEST(Rutind, IsTheMeshSheetInductanceSharedByNPaths) {
    EXPECT_NEAR(rutind(1, 0.002, 0.1), 42.726e-9, 0.001e-9);
    EXPECT_DOUBLE_EQ(rutind(1, 0.002, 0.1), shield::MeshSheetInductance(0.1, 0.002));
    EXPECT_DOUBLE_EQ(rutind(4, 0.002, 0.1), shield::MeshSheetInductance(0.1, 0.002) / 4);
}

TEST(Rutind, ThinWiresTendToTheLogarithmicForm) {
    const double a = 0.1, r = 1e-4 * a;
    const double thin = 2e-7 * a * std::log(a / (2 * std::numbers::pi * r));
    EXPECT_NEAR(rutind(1, r, a) / thin, 1, 1e-4);
}

} // namespace
} // namespace rutind
