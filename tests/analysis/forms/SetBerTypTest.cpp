/*
 * Shows the analysis type dialog twice on one object: the first showing must open with Tidsanalys
 * checked and accept Frekvensanalys, the second must open at that choice. Button1 closes with
 * mrOk, Button2 with mrCancel.
 */
#include "analysis/forms/SetBerTyp.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QRadioButton>

namespace {

using forms::CurrentScript;

TEST(SetBerTypTest, TransientFirstThenTheLastChoice) {
    TSetBerTyp dialog;
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetBerTyp>([](TSetBerTyp& f) {
        EXPECT_EQ(f.Caption(), "Type of analysis");
        EXPECT_TRUE(f.Tidsanalys->isChecked());
        forms::Click(f, "Frekvensanalys");
        forms::Click(f, "Button1");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrOk);
    CurrentScript().ExpectForm<TSetBerTyp>([](TSetBerTyp& f) {
        EXPECT_TRUE(f.Frekvensanalys->isChecked());
        EXPECT_FALSE(f.Tidsanalys->isChecked());
        forms::Click(f, "Button2");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
}

} // namespace
