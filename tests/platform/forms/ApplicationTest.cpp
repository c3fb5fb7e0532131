// Exceptions that escape event handlers, the busy cursor, the answer when
// nobody can answer, and finding and working controls.
#include "TestForms.h"

#include "platform/base/Exception.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace forms;
using ::testing::HasSubstr;

// One kind of thrown object and the text the error box must show for it.
struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    const char* text;
    // googletest finds this by argument-dependent lookup and prints the case's name instead of the
    // object's raw bytes.
    friend void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }
};

class HandlerException : public ::testing::TestWithParam<ThrowCase> {};

// The click runs through the event system as a user's would; the exception
// shows in the "Error !" box and the form goes on working.
TEST_P(HandlerException, IsShownInAnErrorBoxAndTheProgramGoesOn) {
    TTestForm form;
    form.onMore = GetParam().thrower;
    // ShowModal returns only when the form closes, so what happens inside it has to be scripted
    // beforehand. The form is expected first because the box opens while it is up.
    auto& script = CurrentScript();
    script.ExpectForm<TTestForm>([](TTestForm& f) {
        // The exception must not come out of this call: the two steps after it have to run for the
        // form to close with "after".
        Click(f, "MoreBtn");
        f.edit->setText("after");
        Click(f, "OKBtn");
    });
    script.ExpectMessage().WithText(GetParam().text).WithCaption("Error !").WithIcon(Icon::Error);

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.accepted, "after");
}

// The program's own exception and a standard one show their own text. A thrown int carries none,
// so it gets the general message. The last argument turns each name into part of the test's name,
// so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HandlerException,
    ::testing::Values(ThrowCase{"ProgramException", [] { throw base::Exception("boom"); }, "boom"},
                      ThrowCase{"StandardException", [] { throw std::out_of_range("index"); },
                                "index"},
                      ThrowCase{"Other", [] { throw 42; }, "Unknown exception"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here no click is on the stack: the exception leaves a timer callback run by the event loop
// itself.
TEST(HandlerException, FromAQueuedCallIsShownToo) {
    CurrentScript().ExpectMessage().WithText("late boom").WithCaption("Error !");
    QTimer::singleShot(0, [] { throw base::Exception("late boom"); });
    ProcessPendingEvents();
    // Nothing left pending means that the box really opened and used up its expectation.
    EXPECT_EQ(CurrentScript().Pending(), 0);
}

TEST(BusyCursor, NestedGuardsRestoreTheCursorWhenTheOutermostEnds) {
    // An override cursor left over from earlier would make the checks below meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner guard has ended by now, but the outer one still holds the wait cursor.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, IsRestoredWhenTheOperationThrows) {
    // Two guards are alive at the throw, so unwinding has to undo both levels, not just the
    // innermost.
    auto longOperation = [] {
        BusyCursor busy;
        BusyCursor nested;
        throw base::Exception("Error in reading file");
    };
    EXPECT_THROW(longOperation(), base::Exception);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, GivesWayWhileABoxIsOpen) {
    // BlankCursor marks failure: it stays if the form's script never runs, and is set again if
    // there is no override cursor. Neither case can pass for the arrow expected at the end.
    Qt::CursorShape duringBox = Qt::BlankCursor;
    TTestForm form;
    CurrentScript().ExpectForm<TTestForm>([&](TTestForm& f) {
        auto* cursor = QGuiApplication::overrideCursor();
        duringBox = cursor ? cursor->shape() : Qt::BlankCursor;
        Click(f, "CancelBtn");
    });
    {
        BusyCursor busy;
        form.ShowModal();
        // The guard is still alive after the form closes, so the wait cursor must be back.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(duringBox, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Without a script and without a screen nothing may wait for a person.
TEST(NoScreen, ModalCallsTakeTheSafeAnswerAndSaySo) {
    // On a real screen, without a script, these calls would open windows and wait for somebody to
    // close them.
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "needs the offscreen platform";
    ASSERT_NE(InstalledScript(), nullptr) << "the test main installs a script for every test";
    Script* perTest = InstalledScript();
    // The script must be put back before the test ends. Keep fatal assertions out of the stretch
    // up to that point, since they return early and would leave later code without it.
    InstallScript(nullptr);
    TTestForm form;
    QFont font("Sans", 10);

    ::testing::internal::CaptureStderr();
    const int answer = MessageBox("Delete?", "Confirm delete", Icon::Question, buttons::YesNo);
    const int formResult = form.ShowModal();
    const auto file = OpenFile({.caption = "Open project"});
    const bool fontChosen = FontBox(font);
    const std::string err = ::testing::internal::GetCapturedStderr();
    InstallScript(perTest);

    // Nobody confirmed anything, so the question is answered No, the form is cancelled, and no
    // file or font is chosen.
    EXPECT_EQ(answer, mrNo);
    EXPECT_EQ(formResult, mrCancel);
    EXPECT_FALSE(file);
    EXPECT_FALSE(fontChosen);
    // Every suppressed window names its kind and caption on stderr, so a log shows what was asked.
    EXPECT_THAT(err, HasSubstr("message box \"Confirm delete\": \"Delete?\""));
    EXPECT_THAT(err, HasSubstr("form TTestForm (TestForm) \"Test form\""));
    EXPECT_THAT(err, HasSubstr("open-file dialog \"Open project\""));
}

TEST(Controls, FindFailsClearlyWhenTheControlIsMissingOfAnotherClassOrAmbiguous) {
    TTestForm form;
    new QLabel("twin", &form); // unnamed: not in the way
    auto* twin = new QLabel(&form);
    twin->setObjectName("Twin");
    auto* twin2 = new QLabel(&form);
    twin2->setObjectName("Twin");

    // Comparing addresses shows that Find returns the control itself. Without a class argument, as
    // in the next line, the name alone is enough.
    EXPECT_EQ(&Find<QLineEdit>(form, "Edit1"), form.edit);
    EXPECT_EQ(&Find(form, "OKBtn"), form.ok);
    struct Case {
        std::function<void()> find;
        const char* message;
    };
    // The messages are compared whole, so their wording, including the form's class, name and
    // caption, is fixed here.
    const Case cases[] = {
        {[&] { Find<QLineEdit>(form, "namned"); },
         "no control \"namned\" in TTestForm (TestForm) \"Test form\""},
        {[&] { Find<QLineEdit>(form, "OKBtn"); },
         "control \"OKBtn\" in TTestForm (TestForm) \"Test form\" is a QPushButton, not a "
         "QLineEdit"},
        {[&] { Find<QLabel>(form, "Twin"); },
         "2 controls are named \"Twin\" in TTestForm (TestForm) \"Test form\""},
    };
    for (const Case& c : cases) {
        try {
            c.find();
            // Reached only if Find returned normally. The failure isn't fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const ControlError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Controls, ClickRefusesWhatAUserCouldNotClick) {
    TTestForm form;
    form.apply->setEnabled(false);
    form.more->hide();

    EXPECT_THROW(Click(form, "ApplyBtn"), ControlError);
    EXPECT_THROW(Click(form, "MoreBtn"), ControlError);
    // EXPECT_THROW discards the exception, so the click is repeated to read its message, which
    // must name the control and the reason.
    try {
        Click(form, "ApplyBtn");
    } catch (const ControlError& e) {
        EXPECT_THAT(e.what(), HasSubstr("QPushButton \"ApplyBtn\""));
        EXPECT_THAT(e.what(), HasSubstr("it is disabled"));
    }
    // The refusal must come before the button's handler runs, so no "apply" may have been
    // recorded.
    EXPECT_TRUE(std::find(form.events.begin(), form.events.end(), "apply") == form.events.end());
}

// On a form that is not shown modally a button's result is only recorded.
TEST(Controls, ButtonResultOnAFormNotShownModally) {
    TTestForm form;
    Click(form, "OKBtn");
    EXPECT_EQ(form.ModalResult(), mrOk);
    // Only a modal run that ends in OK hands over the edit's text, so accepted stays empty
    // although the button's handler ran.
    EXPECT_EQ(form.accepted, "");
    EXPECT_EQ(form.events.back(), "ok handler");
}

// F1 asks for the focused control's topic, else its form's; without a topic or
// a handler the key goes on to the control.
TEST(HelpKey, OpensTheTopicOfTheControlElseOfItsForm) {
    TTestForm form;
    form.SetHelpContext(61);
    auto* withTopic = new QLabel(&form);
    auto* withoutTopic = new QLabel(&form);
    SetControlHelpContext(withTopic, 1012);
    // This widget has neither a topic nor a form around it, so F1 on it must not reach the
    // handler.
    QWidget loose;
    std::vector<int> asked;
    SetHelpHandler([&](int context) { asked.push_back(context); });
    const auto pressF1 = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        return press.isAccepted();
    };
    pressF1(withTopic);
    pressF1(withoutTopic);
    pressF1(&loose);
    // Three presses give two requests: 1012 from the label itself, 61 from the form for the label
    // without a topic, and none for the loose widget.
    EXPECT_EQ(asked, (std::vector<int>{1012, 61}));
    // Context 0 means no topic, so the label has nothing left to fall back on.
    form.SetHelpContext(0);
    pressF1(withoutTopic);
    EXPECT_EQ(asked.size(), 2u);
    // The handler refers to the local vector and must not outlive this test. Removing it also
    // shows that a control with a topic asks nobody when no handler is set.
    SetHelpHandler(nullptr);
    pressF1(withTopic);
    EXPECT_EQ(asked.size(), 2u);
}
