/*
 * Drives the Green's function dialog through scripted modal sessions, then tests the checking,
 * storing and status text functions behind it directly. In the dialog tests Answer queues the
 * user's actions, ShowModal plays them, and the test then reads Settings to see what OK stored.
 * The last test needs no window and passes plain values to the functions.
 */
#include "solver/shell/SetGreensFunction.h"

#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "solver/project/GreensChoice.h"

#include <QGroupBox>
#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Shows the dialog, fills it and presses OK, then Cancel when OK kept it open.
int Answer(TSetGreensFunction& dialog, std::function<void(TSetGreensFunction&)> fill,
           const char* refusal = nullptr) {
    // Everything is queued before ShowModal, which returns only once the dialog is closed; the
    // captured references therefore stay valid while the lambda runs.
    auto& script = forms::CurrentScript();
    script.ExpectForm<TSetGreensFunction>([&](TSetGreensFunction& f) {
        // Runs ahead of fill, so nothing it sets in the controls can overwrite what the test
        // enters.
        f.FormActivate();
        fill(f);
        forms::Click(f, "OkBtn");
        // A refused OK leaves the form visible, and without Cancel the modal call would not end.
        if (f.isVisible())
            forms::Click(f, "CancelBtn");
    });
    if (refusal)
        script.ExpectMessage().WithCaption("Error !").WithText(refusal);
    return dialog.ShowModal();
}

} // namespace

TEST(SetGreensFunction, FreeSpaceReadsNoField) {
    TSetGreensFunction dialog;
    // Starts as false so that the true checked at the end must come from OK.
    dialog.Settings.GreenFreeSpace = false;
    EXPECT_EQ(Answer(dialog, [](TSetGreensFunction& f) {
                  f.FreeSpace->setChecked(true);
                  f.Lxt->setText("nonsense");
              }),
              forms::mrOk);
    EXPECT_TRUE(dialog.Settings.GreenFreeSpace);
}

// A refused OK, then Cancel: the cavity and its sizes stored before stay.
TEST(SetGreensFunction, FailedOkStoresNothing) {
    TSetGreensFunction dialog;
    // Free space is stored first, so a partial store of the refused cavity would turn this false.
    dialog.Settings.GreenFreeSpace = true;
    EXPECT_EQ(Answer(
                  dialog,
                  [](TSetGreensFunction& f) {
                      f.Cavity->setChecked(true);
                      f.Lyt->setText("0");
                  },
                  "Dimension Ly must be greater than zero"),
              forms::mrCancel);
    EXPECT_TRUE(dialog.Settings.GreenFreeSpace);
}

TEST(SetGreensFunction, CavityValuesStoredOnAGoodOk) {
    TSetGreensFunction dialog;
    EXPECT_EQ(Answer(dialog,
                     [](TSetGreensFunction& f) {
                         f.Cavity->setChecked(true);
                         f.Lxt->setText("2");
                         f.Losses->setChecked(false);
                         f.Qt->setText("-5"); // not in use: not read
                     }),
              forms::mrOk);
    EXPECT_FALSE(dialog.Settings.GreenFreeSpace);
    EXPECT_EQ(dialog.Settings.CavityLx, 2);
    EXPECT_FALSE(dialog.Settings.CavityLossy);
    // Still 1000 and not -5: with losses off, Qt is neither checked nor stored.
    EXPECT_EQ(dialog.Settings.CavityQ, 1000);
    EXPECT_FALSE(dialog.Bevel1->isHidden());
}

// Rows with several bad values pin the order: Q and sigma both 0 report only the one in use, and
// sigma is reported before a zero tolerance. With losses off both are skipped, so even -1 passes.
TEST(GreensChoice, RefusalsInTheDialogsOrder) {
    const struct {
        quill::CavityValues v;
        const char* field;
    } cases[] = {
        {{0, 1, 1, 1, 1, 1, true, true}, "Lxt"},
        {{1, -1, 1, 1, 1, 1, true, true}, "Lyt"},
        {{1, 1, 0, 1, 1, 1, true, true}, "Lzt"},
        {{1, 1, 1, 0, 0, 1, true, true}, "Qt"},
        {{1, 1, 1, 0, 0, 1, true, false}, "Sigmat"},
        {{1, 1, 1, 0, 0, 0, true, false}, "Sigmat"},
        {{1, 1, 1, 0, 0, 0, false, false}, "Tolt"},
        {{1, 1, 1, -1, -1, 1e-4, false, true}, ""},
    };
    for (const auto& c : cases) {
        const auto r = quill::CheckCavity(c.v);
        // An accepted row returns no refusal, which is compared as an empty field name.
        EXPECT_EQ(r ? r->field : std::string(), c.field);
    }
    engine::GreensFunctionSettings g;
    EXPECT_EQ(quill::GreensStatusText(g, '.'), "Free space");
    quill::StoreCavity(g, {1, 2, 0.5, 1000, 7, 1e-4, true, true});
    EXPECT_EQ(g.CavitySigma, 1e-4); // the loss kind not chosen keeps its value
    EXPECT_EQ(quill::GreensStatusText(g, '.'), "Cavity: Lx=1, Ly=2, Lz=0.5, Q=1000");
    // Now sigma is in use, so the 3 passed for Q is dropped and the 1000 stored earlier remains.
    quill::StoreCavity(g, {1, 2, 0.5, 3, 5.8e7, 1e-4, true, false});
    EXPECT_EQ(g.CavityQ, 1000);
    // The mark passed in changes only the decimals, as in 0,5; 5.8e7 is written out in full
    // digits.
    EXPECT_EQ(quill::GreensStatusText(g, ','), "Cavity: Lx=1, Ly=2, Lz=0,5, Sigma=58000000");
}
