// The form base: modal results, the hooks and their order, default and cancel
// buttons, nested forms, and forms answered by the test script.
#include "TestForms.h"

#include "platform/forms/Controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace forms;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The script plays the user: ShowModal runs the queued callback while the form is on screen and
// returns once the click on OKBtn has closed it. The expectation must be queued before ShowModal,
// because a form the script does not expect is cancelled without being shown.
TEST(Form, CallbackFillsControlsAndOkClosesWithOk) {
    TTestForm form;
    CurrentScript().ExpectForm("TestForm", [](Form& f) {
        Find<QLineEdit>(f, "Edit1").setText("Zone 2");
        Click(f, "OKBtn");
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.accepted, "Zone 2");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.ShownModally());
    // The order is part of the contract. The OK handler runs before the close query, so it can
    // still withdraw the result, and the close hook already sees mrOk before the form hides.
    // "create" comes first here because a form built by its plain constructor has not been created
    // until it is shown.
    EXPECT_THAT(form.events, ElementsAre("create", "show", "activate", "ok handler", "closequery",
                                         "close mrOk", "hide"));
}

// One way for a user or the program to give up a form. The name also becomes the suffix of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct CancelCase {
    const char* name;
    // Takes the base Form, so an action reaches controls by object name and not through
    // TTestForm's members.
    std::function<void(Form&)> act;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class FormCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(FormCancel, EndsWithCancel) {
    TTestForm form;
    CurrentScript().ExpectForm<TTestForm>([](TTestForm& f) {
        // Text is typed first so that a cancel that wrongly ran the OK path would leave "typed" in
        // accepted. The event list confirms it from the other side: it has no "ok handler".
        f.edit->setText("typed");
        GetParam().act(f);
    });

    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(form.accepted.isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_THAT(form.events,
                ElementsAre("create", "show", "activate", "closequery", "close mrCancel", "hide"));
}

// Escape is sent once to the form and once to the edit, since a focused control receives the key
// first and must let it through to the form. Closing the window and reject() press no button, yet
// they have to pass the same close query and give the same mrCancel.
INSTANTIATE_TEST_SUITE_P(
    Ways, FormCancel,
    ::testing::Values(CancelCase{"CancelButton", [](Form& f) { Click(f, "CancelBtn"); }},
                      CancelCase{"Escape", [](Form& f) { PressKey(f, Qt::Key_Escape); }},
                      CancelCase{
                          "EscapeInEdit",
                          [](Form& f) { PressKey(Find<QLineEdit>(f, "Edit1"), Qt::Key_Escape); }},
                      CancelCase{"WindowClosed", [](Form& f) { f.close(); }},
                      CancelCase{"Reject", [](Form& f) { f.reject(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form, EnterInAnEditPressesTheDefaultButton) {
    TTestForm form;
    CurrentScript().ExpectForm<TTestForm>([](TTestForm& f) {
        f.edit->setText("by Enter");
        // The key goes to the edit, not to a button, so OK can be reached only through the form's
        // default button.
        f.edit->setFocus();
        PressKey(*f.edit, Qt::Key_Return);
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.accepted, "by Enter");
}

TEST(Form, ButtonWithoutModalResultLeavesTheFormOpen) {
    TTestForm form;
    bool openAfterApply = false;
    CurrentScript().ExpectForm<TTestForm>([&](TTestForm& f) {
        Click(f, "ApplyBtn");
        // Sampled inside the callback, because after ShowModal returns the form is closed whatever
        // Apply did. All three parts matter: on screen, still in its modal state, and with no
        // result left over that would close it later.
        openAfterApply = f.isVisible() && f.ShownModally() && f.ModalResult() == mrNone;
        Click(f, "OKBtn");
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterApply);
    EXPECT_THAT(form.events, ElementsAre("create", "show", "activate", "apply", "ok handler",
                                         "closequery", "close mrOk", "hide"));
}

TEST(Form, TakingTheResultAwayFromOkKeepsItOpen) {
    TTestForm form;
    // Giving a button mrNone takes away its power to close the form. The next two checks show that
    // the change stays with that one button and that Cancel keeps its own result.
    SetButtonResult(form.ok, mrNone);
    EXPECT_EQ(ButtonResultOf(form.ok), mrNone);
    EXPECT_EQ(ButtonResultOf(form.cancel), mrCancel);
    bool openAfterOk = false;
    CurrentScript().ExpectForm<TTestForm>([&](TTestForm& f) {
        Click(f, "OKBtn");
        openAfterOk = f.ShownModally();
        // The callback has to end the form itself; one that returns with the form open is reported
        // as a failure.
        Click(f, "CancelBtn");
    });

    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(openAfterOk);
}

// An OK handler that finds bad input shows a box and sets mrNone: the form
// stays open whether the handler runs before or after the button's own result.
class FormValidation : public ::testing::TestWithParam<bool> {};

TEST_P(FormValidation, HandlerSettingNoneKeepsTheFormOpen) {
    // True connects the form's OK handler ahead of the button's own result, false after it. Slots
    // run in connection order, so in one case mrNone is set before the button's mrOk and in the
    // other after it, and the refusal must win in both.
    TTestForm form(/*handlerFirst=*/GetParam());
    form.requireValue = true;
    bool openAfterFirstOk = false;
    auto& script = CurrentScript();
    script.ExpectForm<TTestForm>([&](TTestForm& f) {
        Click(f, "OKBtn"); // empty: refused
        openAfterFirstOk = f.ShownModally() && f.ModalResult() == mrNone;
        f.edit->setText("42");
        Click(f, "OKBtn");
    });
    // Queued after the form because expectations are met in the order things appear: the form is
    // shown first and the box comes up from within its callback. Just one box is expected, so a
    // second refusal, with "42" in the edit, would fail the test.
    script.ExpectMessage().WithText("Enter a value").WithCaption("Error !").WithIcon(Icon::Warning);

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(form.accepted, "42");
}

INSTANTIATE_TEST_SUITE_P(ConnectionOrder, FormValidation, ::testing::Bool(), [](const auto& info) {
    return info.param ? "HandlerFirst" : "ResultFirst";
});

TEST(Form, CloseQueryCanRefuseAndTheResultIsClearedThen) {
    TTestForm form;
    form.refuseClose = true;
    // The value -1 stands for "the form closed after all", which keeps that outcome apart from a
    // form left open with mrNone.
    int resultAfterRefusal = -1;
    CurrentScript().ExpectForm<TTestForm>([&](TTestForm& f) {
        Click(f, "OKBtn");
        resultAfterRefusal = f.ShownModally() ? f.ModalResult() : -1;
        // The refusal is lifted before the second click. The handler and the close query therefore
        // run twice, while "close mrOk" and "hide" appear once. Had the refused mrOk not been
        // cleared, the form would carry a stale result while still open.
        f.refuseClose = false;
        Click(f, "OKBtn");
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(resultAfterRefusal, mrNone);
    EXPECT_THAT(form.events, ElementsAre("create", "show", "activate", "ok handler", "closequery",
                                         "ok handler", "closequery", "close mrOk", "hide"));
}

TEST(Form, NestedFormFromAButtonHandlerIsAnsweredByItsOwnCallback) {
    TTestForm outer;
    TTestForm inner;
    // Both forms are of the same class and start with the same object name, so the inner one is
    // renamed to let the script tell them apart.
    inner.setObjectName("InnerForm");
    int innerResult = -1;
    outer.onMore = [&] {
        // Runs inside the outer form's click handler and returns only when the inner form has
        // closed. The inner text is thus in the outer edit before the outer callback goes on to
        // click OK, which is how "from inner" reaches outer.accepted.
        innerResult = inner.ShowModal();
        outer.edit->setText(inner.accepted);
    };
    auto& script = CurrentScript();
    script.ExpectForm("TestForm", [](Form& f) {
        Click(f, "MoreBtn");
        Click(f, "OKBtn");
    });
    script.ExpectForm("InnerForm", [](Form& f) {
        Find<QLineEdit>(f, "Edit1").setText("from inner");
        Click(f, "OKBtn");
    });

    EXPECT_EQ(outer.ShowModal(), mrOk);
    EXPECT_EQ(innerResult, mrOk);
    EXPECT_EQ(outer.accepted, "from inner");
    // Entries are logged in the order of showing, not of closing: the outer form is first although
    // it ends last, and its result is filled in by the time ShowModal returns.
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[0].formName, "TestForm");
    EXPECT_EQ(script.Log()[0].result, mrOk);
    EXPECT_EQ(script.Log()[1].formName, "InnerForm");
    EXPECT_EQ(script.Log()[1].caption, "Test form");
}

// A result set in a handler before it shows a nested box takes effect only
// once the handler is done, so a later mrNone still keeps the form open.
TEST(Form, ResultSetBeforeANestedBoxCanStillBeWithdrawn) {
    TTestForm form;
    form.onMore = [&] {
        // On the first click the answer No turns mrOk back into mrNone and the form stays open. On
        // the second click Yes leaves mrOk standing, and the form closes when the handler returns,
        // so the callback needs no click on OK.
        form.SetModalResult(mrOk);
        if (!AskYesNo("Really close?", "Confirm"))
            form.SetModalResult(mrNone);
    };
    bool openAfterNo = false;
    auto& script = CurrentScript();
    script.ExpectForm<TTestForm>([&](TTestForm& f) {
        Click(f, "MoreBtn");
        openAfterNo = f.ShownModally();
        Click(f, "MoreBtn");
    });
    script.ExpectMessage().WithText("Really close?").Answer(mrNo);
    script.ExpectMessage().WithText("Really close?").Answer(mrYes);

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterNo);
}

TEST(Form, FormCreateRunsOnceWhetherMadeByCreateOrFirstShown) {
    // Create runs the create hook at once and hands over a form the caller owns. A form made by
    // its constructor alone waits until it is first shown, as the empty event list below confirms.
    std::unique_ptr<TTestForm> made(Create<TTestForm>());
    EXPECT_THAT(made->events, ElementsAre("create"));

    TTestForm plain;
    EXPECT_TRUE(plain.events.empty());
    auto& script = CurrentScript();
    // An expectation with an answer and no callback closes the form with that result. Showing the
    // same form twice gives two "show" events but one "create", so set-up done in the create hook
    // is not repeated.
    script.ExpectForm("TestForm").Answer(mrOk);
    script.ExpectForm("TestForm").Answer(mrCancel);
    EXPECT_EQ(plain.ShowModal(), mrOk);
    EXPECT_EQ(plain.ShowModal(), mrCancel);
    EXPECT_EQ(std::count(plain.events.begin(), plain.events.end(), "create"), 1);
    EXPECT_EQ(std::count(plain.events.begin(), plain.events.end(), "show"), 2);
}

TEST(Form, ExpectationMatchesObjectNameOrClassName) {
    for (const char* name : {"TestForm", "TTestForm"}) {
        // A fresh form for each round, so no result or event carries over from the first name to
        // the second.
        TTestForm form;
        CurrentScript().ExpectForm(name).Answer(mrYes);
        EXPECT_EQ(form.ShowModal(), mrYes) << name;
    }
}

TEST(Form, CaptionAndHelpContext) {
    TTestForm form;
    form.SetCaption(std::string("Properties for zone"));
    form.SetHelpContext(114);
    EXPECT_EQ(form.Caption(), "Properties for zone");
    EXPECT_EQ(form.windowTitle(), "Properties for zone");
    EXPECT_EQ(form.HelpContext(), 114);
}

TEST(FormScript, UnexpectedFormFailsAndIsCancelledWithoutShowing) {
    // While it lives, this script answers the boxes and forms in place of the test's usual one and
    // gathers failures in a list, so a reported failure can be checked without failing the test.
    OwnScript own;
    TTestForm form;

    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(std::count(form.events.begin(), form.events.end(), "show"), 0);
    ASSERT_EQ(own.failures.size(), 1u);
    // The text gives the class name, the object name in brackets and the caption.
    EXPECT_EQ(own.failures[0], "unexpected form TTestForm (TestForm) \"Test form\"");
}

TEST(FormScript, OtherFormThanExpectedFails) {
    OwnScript own;
    own.script.ExpectForm("TEditZon").Answer(mrOk);
    TTestForm form;

    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("unexpected form TTestForm"));
    EXPECT_THAT(own.failures[0], HasSubstr("expects next: form with name TEditZon"));
    // A form that does not match leaves the expectation in the queue, so it can still meet the
    // right form later.
    EXPECT_EQ(own.script.Pending(), 1);
}

TEST(FormScript, CallbackThatLeavesTheFormOpenFailsAndCancelsIt) {
    OwnScript own;
    TTestForm form;
    // Apply carries no modal result, so the form is still open when the callback returns. With no
    // further input to come, the script reports it and cancels, and the form still goes through
    // its usual hiding.
    own.script.ExpectForm("TestForm", [](Form& f) { Click(f, "ApplyBtn"); });

    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.events.back(), "hide");
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("is still open after the script's callback"));
}

TEST(FormScript, CallbackErrorsAreReportedAndTheFormIsCancelled) {
    OwnScript own;
    TTestForm form;
    // Looking up a missing control throws. The script catches this, so ShowModal returns mrCancel
    // normally and the error's text becomes part of the failure, naming the form and the control.
    own.script.ExpectForm("TestForm", [](Form& f) { Click(f, "NoSuchBtn"); });

    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0],
                HasSubstr("callback of the form TTestForm (TestForm) \"Test form\" threw: no "
                          "control \"NoSuchBtn\" in TTestForm"));
}
