#pragma once
// The pulse conversions typed in as the user types them, through the window
// system: the high-altitude pulse's rise and half-value times (2.469 ns and
// 22.98 ns) give its rates, 4e7 and 6e8 1/s.
#include "common/NumEdit.h"
#include "excitation/PulsParamConvert.h"
#include "tests/support/WindowInput.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

inline void ExpectTypedHempConversion(TPulsParamConvert& c) {
    ASSERT_TRUE(c.isVisible());
    testsupport::UserClick(*c.dexp);
    testsupport::UserType(*c.stigt, "2.469354477e-9");
    testsupport::UserType(*c.halvt, "22.98056137e-9");
    EXPECT_EQ(c.halvt->text(), "22.98056137e-9");
    testsupport::UserClick(*c.timetoalfa);
    EXPECT_NEAR(c.alfat->TypedNumber().value_or(-1) / 4e7, 1, 1e-4);
    EXPECT_NEAR(c.betat->TypedNumber().value_or(-1) / 6e8, 1, 1e-4);
}
