/*
 * Drives the frequency dialog first through its controls alone, then through scripted showings,
 * and last through FormRunDialogs, which hands the user's choice to a run. A showing is expected
 * before the call that opens it; its handler then plays the user, filling in fields and closing
 * the form. Message boxes are likewise expected before the click that raises them. After the
 * showing the tests read the result from the dialog or from the returned choice, and several of
 * them show the same dialog again to see what it keeps.
 */
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/FormRunDialogs.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using forms::CurrentScript;

QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

// A comma inside a number is a decimal sign, while one followed by a space separates: "2,5e3"
// gives 2.5e3, but "5 MHz, 7" gives two entries. A unit may stand apart from its number, so "1
// kHz" is one entry, 1000. A number without a unit keeps its spelling, as 1e3 does. Ranges,
// doubled signs and negative numbers are dropped whole, not cut down to a usable part.
TEST(DefSpiceFreqTest, CleanedList) {
    const struct {
        const char* memo;
        const char* cleaned;
    } cases[] = {
        {"1e3; 2,5e3  1 kHz", "1e3 2.5e3 1000"},
        {"10-20 abc", ""},
        {"100\n200\t300\n", "100 200 300"},
        {"5 MHz, 7", "5000000 7"},
        {"1..5 2++3 -4", ""},
        {"", ""},
    };
    TDefSpiceFreq f;
    // Run once for each locale on the same form; each row replaces the whole memo, so nothing
    // carries over.
    const auto check = [&] {
        for (const auto& c : cases) {
            f.freklista->setPlainText(c.memo);
            EXPECT_EQ(f.CleanFrequencyList(), c.cleaned) << c.memo;
        }
    };
    check();
    // A comma-decimal locale cleans the same.
    const QLocale before;
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // call may overwrite the buffer it points to.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    // Qt and the C library keep separate locales, so both are switched; number parsing through
    // either one would then meet the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    std::setlocale(LC_ALL, "sv_SE.UTF-8");
    // With a decimal point still in force, the second pass would merely repeat the first.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    check();
    // Both settings hold for the whole process and would otherwise reach the tests that run later.
    QLocale::setDefault(before);
    std::setlocale(LC_ALL, cBefore.c_str());
}

// A word left out is named in one line; the rest of the list is taken.
TEST(DefSpiceFreqTest, WordsLeftOutAreNamed) {
    TDefSpiceFreq dialog;
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        forms::Click(f, "list");
        f.freklista->setPlainText("10-20 abc 2.5MHz -5");
        // The box comes up while the click is being handled, so it has to be expected beforehand.
        // The words are named in the order typed, and "2.5MHz" is missing from them because it is
        // taken as 2500000.
        CurrentScript().ExpectMessage().WithCaption(Str(3)).WithText(
            "Not frequencies, left out of the list: 10-20, abc, -5");
        forms::Click(f, "RensaBtn");
        EXPECT_EQ(f.freklista->toPlainText(), "2500000");
        // A long paste names its first ten words and the count.
        f.freklista->setPlainText("a b c d e f g h i j k l 5");
        // The count covers all the words left out, not just those hidden by the dots: a to l make
        // 12, of which ten are named. The 5 is a frequency and isn't counted.
        CurrentScript().ExpectMessage().WithText(
            "Not frequencies, left out of the list: a, b, c, d, e, f, g, h, i, j, … (12)");
        forms::Click(f, "RensaBtn");
        EXPECT_EQ(f.freklista->toPlainText(), "5");
        f.freklista->setPlainText("1 kHz; x");
        // OK cleans the list too and names what it drops, but since 1000 remains the dialog still
        // closes with mrOk.
        CurrentScript().ExpectMessage().WithText("Not frequencies, left out of the list: x");
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog.FrequencyList, "1000");
}

// Each refused row breaks one rule only, so the expected text belongs to that rule. A start of 0
// passes with linear steps but not with logarithmic ones, and a start above the stop is accepted:
// 2M down to 1M. The upper limit is inclusive, so 10000000 passes and 10000001 doesn't.
TEST(DefSpiceFreqTest, OkChecksInOrder) {
    const struct {
        const char* stepping;
        const char *start, *stop, *count;
        QString text; // empty: accepted
    } cases[] = {
        {"lin", "0", "1M", "10", ""},
        {"log", "0", "1M", "10", Str(221)},
        {"lin", "2M", "1M", "5", ""},
        {"lin", "x", "1M", "10", "Invalid float: Start frequency [Hz] \"x\""},
        {"lin", "1", "y", "10", "Invalid float: Stop frequency [Hz] \"y\""},
        {"lin", "1", "2", "1.5", "Invalid integer: Number of frequencies \"1.5\""},
        {"lin", "-1", "1M", "10", Str(733)},
        {"lin", "1", "-1", "10", Str(733)},
        {"lin", "1", "2", "0", Str(734)},
        {"log", "1", "1", "1", ""},
        // The computation holds at most 10^7 frequencies.
        {"lin", "1", "2", "10000000", ""},
        {"lin", "1", "2", "10000001", "The number of frequencies must not be above 10000000"},
    };
    TDefSpiceFreq dialog;
    dialog.EnsureCreated();
    dialog.NoSuggestion->setChecked(true);
    dialog.MostFrequencies = 10'000'000;
    for (const auto& c : cases) {
        // The dialog is shared by all rows, so each showing sets the stepping and all three fields
        // itself.
        CurrentScript().ExpectForm<TDefSpiceFreq>([&c](TDefSpiceFreq& f) {
            forms::Click(f, c.stepping);
            f.fstart->setText(c.start);
            f.fstop->setText(c.stop);
            f.fantal->setText(c.count);
            if (!c.text.isEmpty())
                CurrentScript().ExpectMessage().WithCaption("Error !").WithText(c.text);
            forms::Click(f, "OkBtn");
            EXPECT_EQ(f.isVisible(), !c.text.isEmpty())
                << c.start << " " << c.stop << " " << c.count;
            // A refused OK leaves the form open, and ShowModal can't return until something closes
            // it; hence the row's mrCancel.
            if (f.isVisible())
                forms::Click(f, "CancelBtn");
        });
        EXPECT_EQ(dialog.ShowModal(), c.text.isEmpty() ? forms::mrOk : forms::mrCancel);
    }
}

TEST(DefSpiceFreqTest, ListOkStoresTheCleanedListOnly) {
    TDefSpiceFreq dialog;
    dialog.EnsureCreated();
    dialog.SuggestedCount = 10;
    CurrentScript().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_FALSE(f.freklista->isVisibleTo(&f));
        forms::Click(f, "list");
        EXPECT_TRUE(f.freklista->isVisibleTo(&f));
        EXPECT_FALSE(f.SuggestBtn->isEnabled());
        f.freklista->setPlainText("x y");
        // With no usable word at all, this error comes in place of the box naming the words left
        // out, and the form stays open.
        CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Str(736));
        forms::Click(f, "OkBtn");
        // A refused OK must not store anything.
        EXPECT_TRUE(f.FrequencyList.isEmpty());
        f.freklista->setPlainText("1k; 2,5k 3e3");
        forms::Click(f, "OkBtn");
    });
    // Prefixes are worked out, so 1k becomes 1000 and 2,5k becomes 2500, while 3e3 has none and
    // stays as typed.
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    // The memo stays as typed; the field holds the cleaned list.
    EXPECT_EQ(dialog.FrequencyList, "1000 2500 3e3");
    EXPECT_EQ(dialog.freklista->toPlainText(), "1k; 2,5k 3e3");

    // Delete list asks first; "Clean up list" rewrites the memo.
    CurrentScript().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        CurrentScript().ExpectMessage().WithCaption(Str(6)).WithText(Str(735)).Answer(forms::mrNo);
        forms::Click(f, "ClearBtn");
        EXPECT_FALSE(f.freklista->toPlainText().isEmpty());
        forms::Click(f, "RensaBtn");
        EXPECT_EQ(f.freklista->toPlainText(), "1000 2500 3e3");
        CurrentScript().ExpectMessage().WithText(Str(735)).Answer(forms::mrYes);
        forms::Click(f, "ClearBtn");
        EXPECT_TRUE(f.freklista->toPlainText().isEmpty());
        forms::Click(f, "lin");
        EXPECT_TRUE(f.SuggestBtn->isEnabled());
        // OK with linear steps doesn't touch the stored list. The memo is empty by now, yet
        // FrequencyList keeps the result of the earlier OK.
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog.FrequencyList, "1000 2500 3e3");
}

// The same FormRunDialogs serves all three calls, so what the first showing leaves in the fields
// is what the second one finds.
TEST(DefSpiceFreqTest, RunReadsTheChoiceWithProposalAndKeptValues) {
    analysis::FormRunDialogs dialogs;
    CurrentScript().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_EQ(f.fantal->text(), "512");
        EXPECT_DOUBLE_EQ(f.fstart->GetFloatValue(), 1e3);
        EXPECT_DOUBLE_EQ(f.fstop->GetFloatValue(), 2.346e8); // 4 significant digits
        forms::Click(f, "log");
        f.fantal->setText("20");
        // Ticking this makes the next showing keep the typed values instead of loading the new
        // proposal.
        forms::Click(f, "NoSuggestion");
        forms::Click(f, "OkBtn");
    });
    analysis::FrequencyChoice c = dialogs.Frequencies(512, 1e3, 2.34567e8, 0);
    ASSERT_TRUE(c.Ok);
    EXPECT_EQ(c.Spacing, analysis::FrequencyChoice::Logarithmic);
    EXPECT_EQ(c.Count, 20);
    EXPECT_DOUBLE_EQ(c.Start, 1e3);

    // Kept values survive another proposal; Proposal still loads it.
    CurrentScript().ExpectForm<TDefSpiceFreq>([](TDefSpiceFreq& f) {
        EXPECT_EQ(f.fantal->text(), "20");
        EXPECT_DOUBLE_EQ(f.fstart->GetFloatValue(), 1e3);
        // The button loads the proposal of the current call, start 5, and not the 1e3 of the first
        // call, even though the values are being kept.
        forms::Click(f, "SuggestBtn");
        EXPECT_EQ(f.fantal->text(), "512");
        EXPECT_DOUBLE_EQ(f.fstart->GetFloatValue(), 5);
        forms::Click(f, "list");
        f.freklista->setPlainText("1 2");
        forms::Click(f, "OkBtn");
    });
    c = dialogs.Frequencies(512, 5, 50, 0);
    ASSERT_TRUE(c.Ok);
    EXPECT_EQ(c.Spacing, analysis::FrequencyChoice::List);
    EXPECT_EQ(c.ListText, "1 2");

    CurrentScript().ExpectForm<TDefSpiceFreq>(
        [](TDefSpiceFreq& f) { forms::Click(f, "CancelBtn"); });
    // Cancelling is reported through Ok alone, so a caller has to test it before using the other
    // fields.
    EXPECT_FALSE(dialogs.Frequencies(512, 5, 50, 0).Ok);
}

} // namespace
