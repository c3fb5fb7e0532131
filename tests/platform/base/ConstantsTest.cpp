// The physical constants against their defining relations and textbook values.
#include "platform/base/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Constants, AgreeWithTheirDefinitionsAndTextbookValues) {
    EXPECT_EQ(phys::kC0, 299792458.0);                // exact by definition
    EXPECT_NEAR(phys::kMu0, 1.25663706e-6, 1e-14);    // 4π·10⁻⁷ H/m
    EXPECT_NEAR(phys::kEps0, 8.854187817e-12, 1e-21); // F/m, with μ0 = 4π·10⁻⁷
    EXPECT_NEAR(phys::kZ0, 376.730313, 1e-6);         // Ω
    EXPECT_NEAR(phys::kEps0 * phys::kMu0 * phys::kC0 * phys::kC0, 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(std::cos(phys::kPi), -1.0);
    EXPECT_DOUBLE_EQ(phys::kTwoPi, 2 * std::acos(-1.0));
}

} // namespace
