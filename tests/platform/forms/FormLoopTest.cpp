// The program's own modal loop, with no script between the form and its
// loop: timers play the user. Boxes the handlers show are still scripted.
#include "TestForms.h"

#include "platform/forms/Controls.h"
#include "platform/forms/ModalStack.h"

#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace forms;
using ::testing::ElementsAre;

namespace {

int RunLoop(TTestForm& form) {
    // A loop that never ends would hang the test: end it with a failure.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&] {
        ADD_FAILURE() << "the modal loop did not end";
        form.hide();
    });
    guard.start(10000);
    return detail::FormDriver::RunLoop(form);
}

void Later(QObject* context, std::function<void()> step) {
    QTimer::singleShot(0, context, step);
}

} // namespace

TEST(FormLoop, RefusedOkKeepsTheLoopRunningUntilTheInputIsGood) {
    TTestForm form;
    form.requireValue = true;
    bool openAfterRefusal = false;
    CurrentScript().ExpectMessage().WithText("Enter a value");
    Later(&form, [&] {
        Click(form, "OKBtn");
        Later(&form, [&] {
            openAfterRefusal = form.isVisible() && form.ShownModally();
            form.edit->setText("7");
            Click(form, "OKBtn");
        });
    });

    EXPECT_EQ(RunLoop(form), mrOk);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(form.accepted, "7");
    EXPECT_FALSE(form.isVisible());
    EXPECT_THAT(form.events, ElementsAre("create", "show", "activate", "ok handler", "ok handler",
                                         "closequery", "close mrOk", "hide"));
}

TEST(FormLoop, ClosingTheWindowCancels) {
    TTestForm form;
    Later(&form, [&] { form.close(); });
    EXPECT_EQ(RunLoop(form), mrCancel);
    EXPECT_FALSE(form.isVisible());
}

// The outer form's result is set before the inner loop starts; the outer
// form must wait for the inner one to end before it closes.
TEST(FormLoop, NestedLoopsEndInnermostFirst) {
    TTestForm outer, inner;
    int innerResult = -1;
    bool outerOpenWhileInner = false;
    outer.onMore = [&] {
        outer.SetModalResult(mrOk);
        Later(&inner, [&] {
            outerOpenWhileInner = outer.isVisible() && outer.ShownModally();
            Click(inner, "OKBtn");
        });
        innerResult = detail::FormDriver::RunLoop(inner);
    };
    Later(&outer, [&] { Click(outer, "MoreBtn"); });

    EXPECT_EQ(RunLoop(outer), mrOk);
    EXPECT_EQ(innerResult, mrOk);
    EXPECT_TRUE(outerOpenWhileInner);
    EXPECT_FALSE(outer.isVisible());
}
