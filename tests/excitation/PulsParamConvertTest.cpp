// The pulse conversions through the dialog's buttons.
#include "excitation/PulsParamConvert.h"
#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QRadioButton>

namespace {

using forms::CurrentScript;

// Drives the conversion window without showing it: values are written into the fields, a button is
// clicked by name, and the result fields or a scripted message are checked. A new window per test
// keeps fields and the chosen shape from carrying over; within a test they persist, and later
// steps build on that. Tests that pick no shape run on the initial one, the double exponential.
class PulsParamConvertTest : public ::testing::Test {
protected:
    void SetUp() override { d = forms::Create<TPulsParamConvert>(); }
    void TearDown() override { delete d; }
    // A field without a number, such as "?", reads as -1, so it fails the positive checks below.
    static double Value(TNumEdit* f) { return f->TypedNumber().value_or(-1); }
    TPulsParamConvert* d = nullptr;
};

TEST_F(PulsParamConvertTest, HempTimesGiveItsRatesAndAmplitude) {
    d->stigt->SetText("2.469354477e-9");
    d->halvt->SetText("22.98056137e-9");
    d->toppt->SetText("50k");
    forms::Click(*d, "topptoa");
    EXPECT_NEAR(Value(d->alfat) / 4e7, 1, 1e-4);
    EXPECT_NEAR(Value(d->betat) / 6e8, 1, 1e-4);
    // The shape e^(−αt) − e^(−βt) peaks at about 0.7692 for these rates, so 50 000 / 0.7692 ≈ 65
    // 004.
    EXPECT_NEAR(Value(d->at), 65004, 1);
    // And back: rates to times.
    d->stigt->SetText("0");
    forms::Click(*d, "alfatotime");
    EXPECT_NEAR(Value(d->stigt), 2.4694e-9, 0.0001e-9);
    EXPECT_NEAR(Value(d->halvt), 22.981e-9, 0.001e-9);
}

TEST_F(PulsParamConvertTest, DampedSineFactorAndDisabledRateButtons) {
    forms::Click(*d, "dsin");
    EXPECT_FALSE(d->timetoalfa->isEnabled());
    EXPECT_FALSE(d->alfat->isEnabled());
    EXPECT_EQ(d->Label1->text(), "Frequency [Hz]");
    d->stigt->SetText("1");
    d->halvt->SetText("0.5");
    d->toppt->SetText("1");
    forms::Click(*d, "topptoa");
    // With these inputs the shape is e^(−x)·sin(x), highest at x = π/4: 0.4559 · 0.7071 = 0.3224,
    // and 1 / 0.3224 = 3.1018.
    EXPECT_NEAR(Value(d->at), 3.1018, 0.0001);
    d->at->SetText("3.1018");
    forms::Click(*d, "atotopp");
    EXPECT_NEAR(Value(d->toppt), 1, 0.0001);
}

TEST_F(PulsParamConvertTest, NoRealDexpLeavesQuestionMarks) {
    // 8/20 µs is shorter than any real double exponential: refused, never α = β.
    d->stigt->SetText("6.4u");
    // 16.95 / 6.4 ≈ 2.65, below the ratio of about 4.29 that α = β gives.
    d->halvt->SetText("16.95u");
    d->toppt->SetText("1");
    CurrentScript().ExpectMessage().Containing("No real double exponential");
    forms::Click(*d, "topptoa");
    for (TNumEdit* f : {d->alfat, d->betat, d->at})
        EXPECT_EQ(f->text(), "?");
    // As QEXP the same times have rates.
    forms::Click(*d, "qexp");
    forms::Click(*d, "timetoalfa");
    EXPECT_GT(Value(d->alfat), 0);
    // Equal times are refused before the module is asked.
    d->stigt->SetText("1");
    d->halvt->SetText("1");
    CurrentScript().ExpectMessage().WithText("Half width time must be larger than rise time");
    forms::Click(*d, "timetoalfa");
}

TEST_F(PulsParamConvertTest, ChecksInOrder) {
    struct Case {
        const char *tr, *t50, *button, *message;
    };
    // The last row has two bad fields; the unreadable rise time is reported ahead of the zero half
    // width.
    const Case cases[] = {
        {"0", "1", "timetoalfa", "Rise time must be larger than zero"},
        {"1", "0", "timetoalfa", "Half width time must be larger than zero"},
        {"x", "0", "timetoalfa", "Invalid float"},
    };
    for (const Case& c : cases) {
        d->stigt->SetText(c.tr);
        d->halvt->SetText(c.t50);
        CurrentScript().ExpectMessage().WithText(c.message);
        forms::Click(*d, c.button);
    }
    // The times still hold "x" and "0" here, yet the message concerns Alpha: this direction starts
    // from the rates.
    d->alfat->SetText("0");
    CurrentScript().ExpectMessage().WithText("Constant Alpha must be larger than zero");
    forms::Click(*d, "alfatotime");
}

} // namespace
