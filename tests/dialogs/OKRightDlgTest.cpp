// The OK/Cancel base: Enter is OK, Esc and the close box Cancel; a derived
// dialog can keep itself open; a confirmed deletion closes with OK.
#include "dialogs/OKRightDlg.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A derived dialog whose OK button has no result of its own.
class TKeepsOpen : public TOKRightDlg {
public:
    // mrNone takes the modal result away from OK, so a press only raises the counter and ShowModal
    // keeps running until something else ends it.
    TKeepsOpen() {
        forms::SetButtonResult(OKBtn, forms::mrNone);
        connect(OKBtn, &QPushButton::clicked, this, [this] { ++presses; });
    }
    int presses = 0;
};

} // namespace

TEST(OKRightDlg, KeysAndButtonsGiveTheirResults) {
    // One dialog serves all the cases, so each round also shows that the result of the round
    // before does not stick.
    TOKRightDlg dlg;
    EXPECT_EQ(dlg.Caption(), "Dialog");
    struct Case {
        std::function<void(forms::Form&)> act;
        int result;
    };
    const Case cases[] = {
        {[](forms::Form& d) { forms::PressKey(d, Qt::Key_Return); }, forms::mrOk},
        {[](forms::Form& d) { forms::PressKey(d, Qt::Key_Escape); }, forms::mrCancel},
        {[](forms::Form& d) { forms::Click(d, "CancelBtn"); }, forms::mrCancel},
        {[](forms::Form& d) { d.close(); }, forms::mrCancel},
    };
    for (const Case& c : cases) {
        // The handler is queued first because ShowModal returns only once the dialog has been
        // closed. It may hold `c` by reference since it runs within the same round.
        forms::CurrentScript().ExpectForm<TOKRightDlg>([&](TOKRightDlg& d) { c.act(d); });
        EXPECT_EQ(dlg.ShowModal(), c.result);
    }
}

TEST(OKRightDlg, ADerivedDialogWithoutAnOkResultStaysOpen) {
    TKeepsOpen dlg;
    forms::CurrentScript().ExpectForm<TKeepsOpen>([](TKeepsOpen& d) {
        forms::Click(d, "OKBtn");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.presses, 1);
        // Something has to end the modal loop after the OK press that did not, hence mrCancel
        // below.
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(dlg.ShowModal(), forms::mrCancel);
}

TEST(OKRightDlg, ConfirmedDeletionClosesWithOkAndTheFlag) {
    TOKRightDlg dlg;
    forms::CurrentScript().ExpectForm<TOKRightDlg>([](TOKRightDlg& d) {
        // ConfirmDelete puts its question in a message box, so each answer is queued before the
        // call. No gives false and leaves the flag down. Yes gives true and ends the dialog with
        // mrOk without a button being clicked.
        forms::CurrentScript().ExpectMessage().WithCaption(base::LoadStr(6)).Answer(forms::mrNo);
        EXPECT_FALSE(d.ConfirmDelete("Delete Zone 2?"));
        EXPECT_FALSE(d.DeleteRequested);
        forms::CurrentScript().ExpectMessage().WithCaption(base::LoadStr(6)).Answer(forms::mrYes);
        EXPECT_TRUE(d.ConfirmDelete("Delete Zone 2?"));
    });
    EXPECT_EQ(dlg.ShowModal(), forms::mrOk);
    // A plain OK also returns mrOk, so the flag is what tells a caller that deletion was asked
    // for.
    EXPECT_TRUE(dlg.DeleteRequested);
    forms::CurrentScript().ExpectForm<TOKRightDlg>([](TOKRightDlg& d) {
        EXPECT_FALSE(d.DeleteRequested); // cleared by the next showing
        forms::Click(d, "OKBtn");
    });
    EXPECT_EQ(dlg.ShowModal(), forms::mrOk);
    EXPECT_FALSE(dlg.DeleteRequested);
}
