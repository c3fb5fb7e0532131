/*
 * Drives the bandwidth correction dialog through scripted showings and checks which code each
 * radio button yields. One dialog object serves them all, so each choice has to replace the one
 * before it. A handler queued with CurrentScript() runs against the form that ShowModal() opens,
 * so it has to be queued before that call.
 */
#include "analysis/forms/SetBandWidthCorr.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

namespace {

using forms::CurrentScript;

TEST(SetBandWidthCorrTest, CodesAndTheChoiceKeptBetweenShowings) {
    TSetBandWidthCorr dialog;
    dialog.EnsureCreated();
    EXPECT_EQ(dialog.Caption(), "Select type of bandwidth correction");
    EXPECT_EQ(dialog.CorrectionCode(), 0);
    // NoCorr comes last so that its 0 has to replace the 2 left by PropCorr; tried first, it would
    // only match the starting code.
    const struct {
        const char* button;
        int code;
    } cases[] = {{"SquareRootCorr", 1}, {"PropCorr", 2}, {"NoCorr", 0}};
    for (const auto& c : cases) {
        CurrentScript().ExpectForm<TSetBandWidthCorr>([&c](TSetBandWidthCorr& f) {
            forms::Click(f, c.button);
            forms::Click(f, "OkBtn");
        });
        ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
        EXPECT_EQ(dialog.CorrectionCode(), c.code) << c.button;
    }
    // The second showing opens at the first one's choice; Cancel tells the
    // caller to abandon its run.
    CurrentScript().ExpectForm<TSetBandWidthCorr>([](TSetBandWidthCorr& f) {
        forms::Click(f, "PropCorr");
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    CurrentScript().ExpectForm<TSetBandWidthCorr>([](TSetBandWidthCorr& f) {
        EXPECT_TRUE(f.PropCorr->isChecked());
        EXPECT_FALSE(f.NoCorr->isChecked() || f.SquareRootCorr->isChecked());
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
    EXPECT_EQ(dialog.CorrectionCode(), 2);
}

} // namespace
