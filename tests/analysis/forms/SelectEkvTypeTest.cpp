/*
 * Checks how the dialog's two settings, port included or not and all nodes or chosen ones, become
 * the return value of ChooseEquivalent and the request's DoNotInclPort. The dialog itself
 * remembers the choices, so one object is used across several calls.
 */
#include "analysis/forms/SelectEkvType.h"
#include "analysis/SystemRun.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

namespace analysis {
namespace {

using forms::CurrentScript;

TEST(SelectEkvTypeTest, FirstShowingLeavesThePortOutWithAllNodes) {
    TSelectEkvType dialog;
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) {
        EXPECT_EQ(f.Caption().toStdString(), base::LoadStr(377));
        forms::Click(f, "OkBtn");
    });
    RunRequest r;
    EXPECT_EQ(ChooseEquivalent(dialog, false, r), EquivalentChoice::AllNodes);
    EXPECT_TRUE(r.DoNotInclPort);
}

TEST(SelectEkvTypeTest, ChoicesStayAndCancelEnds) {
    TSelectEkvType dialog;
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) {
        forms::Click(f, "InclPort");
        // The box starts out ticked, so this click clears it and asks for chosen nodes.
        forms::Click(f, "AllNodesCheck");
        forms::Click(f, "OkBtn");
    });
    RunRequest r;
    EXPECT_EQ(ChooseEquivalent(dialog, false, r), EquivalentChoice::ChooseNodes);
    EXPECT_FALSE(r.DoNotInclPort);

    CurrentScript().ExpectForm<TSelectEkvType>([](TSelectEkvType& f) {
        EXPECT_TRUE(f.InclPort->isChecked());
        EXPECT_FALSE(f.DoNotInclPort->isChecked());
        EXPECT_FALSE(f.AllNodesCheck->isChecked());
        forms::Click(f, "CancelBtn");
    });
    RunRequest cancelled;
    EXPECT_EQ(ChooseEquivalent(dialog, false, cancelled), EquivalentChoice::Cancelled);

    // The active test generator asks nothing; the last choices hold.
    RunRequest quiet;
    // Set to the opposite of the remembered choice, so the false expected below can only come from
    // the call writing it.
    quiet.DoNotInclPort = true;
    EXPECT_EQ(ChooseEquivalent(dialog, true, quiet), EquivalentChoice::ChooseNodes);
    EXPECT_FALSE(quiet.DoNotInclPort);
    // Two entries for the two showings above: the third call opened nothing.
    EXPECT_TRUE(CurrentScript().Log().size() == 2u);
}

} // namespace
} // namespace analysis
