/*
 * Checks the dialogs that a run puts to the user: the error and warning lists, plain message
 * boxes, and the choice of time or frequency domain with its sampling. Most tests go through
 * FormRunDialogs, which reuses its forms from call to call, so they also check that one call's
 * buttons and restrictions don't linger in the next. Each form or box is expected before the call
 * or click that brings it up, and its handler acts as the user. The limits and kept values of the
 * sampling dialog are tested on a dialog of their own.
 */
#include "analysis/forms/ControlComp.h"
#include "analysis/forms/FormRunDialogs.h"
#include "analysis/forms/SetSampl.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using forms::CurrentScript;

QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

// Asks whether the button would show whenever the form does, so the answer depends on the button's
// own state and not on whether the form is on screen.
bool Visible(const forms::Form& f, const char* name) {
    return forms::Find<QPushButton>(f, name).isVisibleTo(&f);
}

// Help takes the place right below the last button shown above it.
void ExpectHelpBelow(forms::Form& f, const char* above) {
    // Layouts are normally recomputed later, from the event loop. Without forcing it here, the
    // geometries read below could be those from before buttons were shown or hidden.
    f.ensurePolished();
    f.layout()->activate();
    const QRect last = forms::Find<QPushButton>(f, above).geometry();
    const QRect help = forms::Find<QPushButton>(f, "HelpBtn").geometry();
    // The gap must be smaller than one button, which a hidden button still holding its row would
    // exceed. With the last button at top 10 and height 25, its bottom is 34, so Help may start
    // from 35 to 58.
    EXPECT_GT(help.top(), last.bottom());
    EXPECT_LT(help.top(), last.bottom() + last.height());
    EXPECT_EQ(help.left(), last.left());
}

// One form serves both lists. It is shown as an error list, then three times as a warning, then as
// an error list again, so each switch of buttons is tested in both directions.
TEST(ControlCompTest, ErrorListOnlyClosesAndWarningListAsks) {
    analysis::FormRunDialogs dialogs;
    CurrentScript().ExpectForm<TControlComp>([](TControlComp& f) {
        EXPECT_EQ(f.Caption(), "Error !");
        EXPECT_EQ(forms::Find<QPlainTextEdit>(f, "ErrorMemo").toPlainText(), "first\nsecond");
        EXPECT_TRUE(Visible(f, "CloseBtn"));
        EXPECT_FALSE(Visible(f, "ContBtn"));
        EXPECT_FALSE(Visible(f, "CancelBtn"));
        ExpectHelpBelow(f, "CloseBtn");
        forms::Click(f, "CloseBtn");
    });
    dialogs.ErrorList({"first", "second"});

    // Continue goes on; Cancel and Esc end the run.
    const struct {
        // Null stands for pressing Esc instead of a button.
        const char* button;
        bool goesOn;
    } cases[] = {{"ContBtn", true}, {"CancelBtn", false}, {nullptr, false}};
    for (const auto& c : cases) {
        CurrentScript().ExpectForm<TControlComp>([&c](TControlComp& f) {
            EXPECT_EQ(f.Caption(), "Warning !");
            EXPECT_EQ(forms::Find<QPlainTextEdit>(f, "ErrorMemo").toPlainText(), "unconnected");
            EXPECT_FALSE(Visible(f, "CloseBtn"));
            EXPECT_TRUE(Visible(f, "ContBtn"));
            EXPECT_TRUE(Visible(f, "CancelBtn"));
            ExpectHelpBelow(f, "CancelBtn");
            if (c.button)
                forms::Click(f, c.button);
            else
                forms::PressKey(f, Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.WarningList({"unconnected"}), c.goesOn) << (c.button ? c.button : "Esc");
    }

    // The same form shown as an error list again hides the warning's buttons.
    CurrentScript().ExpectForm<TControlComp>([](TControlComp& f) {
        EXPECT_TRUE(Visible(f, "CloseBtn"));
        EXPECT_FALSE(Visible(f, "ContBtn"));
        // Esc closes the error list as well; there is no answer to return.
        forms::PressKey(f, Qt::Key_Escape);
    });
    dialogs.ErrorList({"x"});
}

// Question is true for Yes and false for No. The second question checks just the caption and the
// answer, since the icon and buttons are covered by the first.
TEST(RunDialogsTest, MessagesGoThroughTheBoxes) {
    analysis::FormRunDialogs dialogs;
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText("Invalid float");
    dialogs.Error("Invalid float");
    CurrentScript()
        .ExpectMessage()
        .WithCaption("Warning !")
        .WithText(Str(76))
        .WithIcon(forms::Icon::Question)
        .WithButtons(forms::buttons::YesNo)
        .Answer(forms::mrNo);
    EXPECT_FALSE(dialogs.Question(base::LoadStr(76)));
    CurrentScript().ExpectMessage().WithCaption("Warning !").Answer(forms::mrYes);
    EXPECT_TRUE(dialogs.Question("Replace it?"));
}

// No form is expected here: the function passed in answers instead. It echoes its arguments, which
// shows that count, start and stop arrive in that order; the fourth argument isn't handed to it.
TEST(RunDialogsTest, AGivenFrequencyDialogReplacesTheSharedOne) {
    analysis::FormRunDialogs given([](int n, double a, double b) {
        analysis::FrequencyChoice c;
        c.Ok = true;
        c.Count = n, c.Start = a, c.Stop = b;
        return c;
    });
    const analysis::FrequencyChoice c = given.Frequencies(512, 10, 1e6, 0);
    EXPECT_TRUE(c.Ok);
    EXPECT_EQ(c.Count, 512);
    EXPECT_EQ(c.Stop, 1e6);
}

// The rows must stay in this order. In the last one both domains are open and time is preferred,
// yet frequency is checked, because that is what the row before left behind. Preferring time
// therefore doesn't select it; it just refrains from proposing frequency.
TEST(SetSamplTest, DomainPresetsAndTheChoiceRead) {
    analysis::FormRunDialogs dialogs;
    const struct {
        bool time, freq, preferTime;
        bool timeChecked, timeEnabled, freqEnabled;
    } cases[] = {
        {true, false, true, true, true, false},   // time only
        {false, true, false, false, false, true}, // frequency only
        {true, true, false, false, true, true},   // lossy cables: frequency proposed
        {true, true, true, false, true, true},    // neither: the last choice stays
    };
    for (const auto& c : cases) {
        CurrentScript().ExpectForm<TSetSampl>([&c](TSetSampl& f) {
            EXPECT_EQ(f.TimeDomain->isChecked(), c.timeChecked);
            EXPECT_EQ(f.FreqDomain->isChecked(), !c.timeChecked);
            EXPECT_EQ(f.TimeDomain->isEnabled(), c.timeEnabled);
            EXPECT_EQ(f.FreqDomain->isEnabled(), c.freqEnabled);
            EXPECT_EQ(f.AntSamp->text(), "512");
            EXPECT_EQ(f.SampInt->GetFloatValue(), 3e-8);
            forms::Click(f, "OkBtn");
        });
        const analysis::SamplingChoice s =
            dialogs.Sampling(c.time, c.freq, c.preferTime, 512, 3e-8, 0);
        EXPECT_TRUE(s.Ok);
        EXPECT_EQ(s.TimeDomain, c.timeChecked);
        EXPECT_EQ(s.Points, 512);
        EXPECT_EQ(s.TotalTime, 3e-8);
        // A domain disabled for one call must be open again afterwards, or the restriction would
        // carry over to the next run.
        EXPECT_TRUE(dialogs.SetSampl().TimeDomain->isEnabled());
        EXPECT_TRUE(dialogs.SetSampl().FreqDomain->isEnabled());
    }

    CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
        // Frequency is still checked from the rows above, so the time domain has to be picked
        // explicitly.
        forms::Click(f, "TimeDomain");
        // Two is the smallest number of points accepted; 1 is refused in the test of bad values.
        forms::Find<TNumEdit>(f, "AntSamp").setText("2");
        forms::Find<TNumEdit>(f, "SampInt").setText("1u");
        forms::Click(f, "OkBtn");
    });
    const analysis::SamplingChoice two = dialogs.Sampling(true, true, true, 512, 1, 0);
    EXPECT_TRUE(two.Ok && two.TimeDomain);
    EXPECT_EQ(two.Points, 2);
    EXPECT_DOUBLE_EQ(two.TotalTime, 1e-6);

    CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) { forms::Click(f, "CancelBtn"); });
    EXPECT_FALSE(dialogs.Sampling(true, false, true, 512, 1, 0).Ok);
    // The cancelled call allowed time only, so this shows that Cancel lifts the restriction just
    // as OK does.
    EXPECT_TRUE(dialogs.SetSampl().FreqDomain->isEnabled());
}

TEST(SetSamplTest, BadValuesKeepTheDialogOpen) {
    // A value that is no number is named by its field. The computation holds
    // at most 10^7 time points, or 10^7 frequencies: n / 2 + 1 of them.
    const struct {
        const char* domain;
        const char* points;
        const char* time;
        QString text; // empty: accepted
    } cases[] = {
        {"FreqDomain", "abc", "1u", "Invalid integer: Number of points \"abc\""},
        {"FreqDomain", "1", "1u", Str(239)},
        {"FreqDomain", "-4", "1u", Str(239)},
        {"FreqDomain", "16", "x", "Invalid float: Total time [s] \"x\""},
        {"FreqDomain", "16", "0", Str(749)},
        {"FreqDomain", "16", "-1m", Str(749)},
        {"TimeDomain", "10000000", "1u", ""},
        {"TimeDomain", "10000001", "1u", "The number of points must not be above 10000000"},
        {"FreqDomain", "19999999", "1u", ""},
        {"FreqDomain", "100000000", "1u", "The number of points must not be above 19999999"},
    };
    TSetSampl dialog;
    dialog.EnsureCreated();
    dialog.NoSuggestion->setChecked(true);
    // One limit gives two bounds on the points. In the time domain it applies directly: 10000000
    // passes. In the frequency domain n / 2 + 1 is limited, with the division rounding down:
    // 19999999 gives 9999999 + 1 = 10000000 and passes, while 20000000 would give 10000001. Hence
    // the 19999999 in the message.
    dialog.MostAxisPoints = 10'000'000;
    for (const auto& c : cases) {
        CurrentScript().ExpectForm<TSetSampl>([&c](TSetSampl& f) {
            // The domain belongs to the row's input, as it decides which bound on the points
            // applies.
            forms::Click(f, c.domain);
            f.AntSamp->setText(c.points);
            f.SampInt->setText(c.time);
            if (!c.text.isEmpty())
                CurrentScript().ExpectMessage().WithCaption("Error !").WithText(c.text);
            forms::Click(f, "OkBtn");
            EXPECT_EQ(f.isVisible(), !c.text.isEmpty()) << c.points << " " << c.time;
            // After a refusal the form is still open and must be closed, or ShowModal would not
            // return.
            if (f.isVisible())
                forms::Click(f, "CancelBtn");
        });
        EXPECT_EQ(dialog.ShowModal(), c.text.isEmpty() ? forms::mrOk : forms::mrCancel);
    }
}

TEST(SetSamplTest, ProposalAndKeptValues) {
    TSetSampl dialog;
    dialog.EnsureCreated();
    dialog.ProposedPoints = 512;
    dialog.ProposedTotalTime = 2.5e-6;
    CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
        EXPECT_EQ(f.AntSamp->text(), "512");
        EXPECT_EQ(f.SampInt->GetFloatValue(), 2.5e-6);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("4096"));
        // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand to make the dialog copy 4096 into the field.
        emit f.ComboBox1->activated(f.ComboBox1->currentIndex());
        EXPECT_EQ(f.AntSamp->text(), "4096");
        forms::Click(f, "NoSuggestion");
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    // Kept values survive the next showing; Proposal still loads the proposal.
    CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
        EXPECT_EQ(f.AntSamp->text(), "4096");
        // The proposal is still the one set before the first showing; the button loads it over the
        // kept 4096.
        forms::Click(f, "Button1");
        EXPECT_EQ(f.AntSamp->text(), "512");
        EXPECT_EQ(f.SampInt->GetFloatValue(), 2.5e-6);
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
}

} // namespace
