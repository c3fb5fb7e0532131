/*
 * Drives the frequency dialog with scripted input and compares the file it writes with the exact
 * text expected. Frequencies can be given in three ways, and the file's first line tells which was
 * used: fsvp for a sweep, fpkt for a free list, rade for a band table. The tables of cases go
 * through one helper that shows the same dialog object again and again, so a case must set or
 * clear the fields it depends on. Refused input must bring its message, leave the dialog open and
 * write no file.
 */
#include "analysis/run/SetFreq.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using forms::CurrentScript;

std::string Msg(int n) {
    return base::LoadStr(n);
}

class SetFreqTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dialog.EnsureCreated();
        dialog.FrequencyFile = dir.filePath("freq.txt");
    }
    // Shows the dialog, lets `fill` work it, presses OK and expects `message`
    // (0: the dialog closes and the file holds `expected`), worded `wording` when given.
    void Ok(const std::function<void(TSetFreq&)>& fill, int message, const std::string& expected,
            const char* wording = nullptr) {
        // Removes what the case before wrote, so that a file found afterwards comes from this OK.
        // The error code takes up the failure when there is none to remove.
        std::error_code ec;
        std::filesystem::remove(dialog.FrequencyFile.toStdString(), ec);
        // Capturing by reference works because ShowModal below runs the script before this
        // function returns.
        CurrentScript().ExpectForm<TSetFreq>([&](TSetFreq& f) {
            fill(f);
            // Queued before the click, since the message opens while the click is being handled.
            if (message)
                CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                    wording ? std::string(wording) : Msg(message));
            forms::Click(f, "OKBtn");
            // After a refusal the dialog is still open and would keep ShowModal from returning.
            // Cancel ends it, hence the mrCancel expected below.
            if (f.isVisible())
                forms::Click(f, "CancelBtn");
        });
        EXPECT_EQ(dialog.ShowModal(), message ? forms::mrCancel : forms::mrOk) << expected;
        std::string text, error;
        const bool written = base::ReadFile(dialog.FrequencyFile.toStdString(), text, error);
        EXPECT_EQ(written, message == 0);
        if (written) {
            EXPECT_EQ(text, expected);
        }
    }
    // Row 0 holds the headings, so data starts at row 1. Setting a null item deletes the old one;
    // without this, rows of a longer earlier case would be read again. The table owns the new
    // items.
    static void Cells(TSetFreq& f, const std::vector<std::vector<const char*>>& rows) {
        for (int r = 1; r <= 50; ++r)
            for (int c = 0; c < 4; ++c)
                f.StringGrid1->setItem(r, c, nullptr);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                f.StringGrid1->setItem(int(r) + 1, int(c), new QTableWidgetItem(rows[r][c]));
    }

    QTemporaryDir dir;
    TSetFreq dialog;
};

// A sweep is written as start, stop, count and a last number, 2 for logarithmic and 1 for linear.
// The suffixes k, M and G are accepted: 150k becomes 150000. Equal start and stop pass; a count of
// 0, a start of 0, a negative stop and a start above the stop do not.
TEST_F(SetFreqTest, Sweeps) {
    const struct {
        const char *button, *start, *stop, *count;
        int message;
        const char* file;
        const char* text = nullptr; // the message's wording when it names its field
    } cases[] = {
        {"logsweep", "1M", "1M", "1", 0, "fsvp\r\n1e+06 1e+06 1 2\r\n"},
        {"linsweep", "1M", "1M", "1", 0, "fsvp\r\n1e+06 1e+06 1 1\r\n"},
        {"linsweep", "150k", "2.5G", "201", 0, "fsvp\r\n150000 2.5e+09 201 1\r\n"},
        {"logsweep", "1", "2", "x", 199, "", "Invalid integer: No. freq. \"x\""},
        {"logsweep", "y", "2", "3", 200, "", "Invalid float: Start \"y\""},
        {"logsweep", "1", "2", "0", 213, ""},
        {"logsweep", "0", "2", "3", 214, ""},
        {"logsweep", "1", "-5", "3", 214, ""},
        {"logsweep", "2", "1", "3", 215, ""},
    };
    for (const auto& c : cases)
        Ok(
            [&c](TSetFreq& f) {
                forms::Click(f, c.button);
                f.startf->setText(c.start);
                f.stopf->setText(c.stop);
                f.antalf->setText(c.count);
            },
            c.message, c.file, c.text);
}

TEST_F(SetFreqTest, ListsAreCopiedUnchecked) {
    // With an empty list just the heading is written.
    Ok([](TSetFreq& f) { forms::Click(f, "listsweep"); }, 0, "fpkt\r\n");
    Ok(
        [](TSetFreq& f) {
            EXPECT_TRUE(f.Memo1->isVisibleTo(&f));
            EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));
            // The last line has no line end here but gets one in the file, and text that is no
            // number is copied as it stands.
            f.Memo1->setPlainText("1e6\nnot a number");
        },
        0, "fpkt\r\n1e6\r\nnot a number\r\n");
}

// The columns are start, stop, count and bandwidth; a file line adds 1 after the count and 2 at
// the end. Unlike a sweep, a band is refused with equal start and stop (208) or a count of 1
// (209). A second band starting below the first gives 211, one starting inside it 212.
TEST_F(SetFreqTest, BandTable) {
    using Rows = std::vector<std::vector<const char*>>;
    const struct {
        Rows rows;
        int message;
        const char* file;
    } cases[] = {
        {{}, 0, "rade\r\n"},
        // Touching bands pass; the table ends at the first empty start cell.
        {{{"1e6", "2e6", "10", "1000"},
          {"2e6", "3e6", "5", "2e3"},
          {"", "9", "9", "9"},
          {"4e6", "5e6", "2", "1"}},
         0,
         "rade\r\n1e+06 2e+06 10 1 1000 2\r\n2e+06 3e+06 5 1 2000 2\r\n"},
        {{{"1e6", "2e6", "ten", "1000"}}, 201, ""},
        {{{"0", "2e6", "10", "1000"}}, 207, ""},
        {{{"1e6", "1e6", "10", "1000"}}, 208, ""},
        {{{"1e6", "2e6", "1", "1000"}}, 209, ""},
        {{{"1e6", "2e6", "10", "0"}}, 210, ""},
        {{{"2e6", "3e6", "10", "1"}, {"1.5e6", "1.8e6", "10", "1"}}, 211, ""},
        {{{"1e6", "3e6", "10", "1"}, {"2e6", "4e6", "10", "1"}}, 212, ""},
    };
    for (const auto& c : cases)
        Ok(
            [&c](TSetFreq& f) {
                // Needed in every case, because showing the dialog again brings back the sweep
                // view.
                f.BandbreddClick();
                ASSERT_TRUE(f.StringGrid1->isVisibleTo(&f));
                EXPECT_EQ(f.StringGrid1->item(0, 3)->text(), "Band width [Hz]");
                Cells(f, c.rows);
            },
            c.message, c.file);
    // Each showing returns to the sweep view.
    CurrentScript().ExpectForm<TSetFreq>([](TSetFreq& f) {
        EXPECT_FALSE(f.StringGrid1->isVisibleTo(&f));
        forms::Click(f, "CancelBtn");
    });
    dialog.ShowModal();
}

TEST_F(SetFreqTest, FileThatCannotBeWrittenKeepsTheDialogOpen) {
    // The folder does not exist, so the write fails even though the frequencies are accepted.
    dialog.FrequencyFile = dir.filePath("missing/freq.txt");
    CurrentScript().ExpectForm<TSetFreq>([](TSetFreq& f) {
        CurrentScript().ExpectMessage().WithCaption("Error !").Containing("missing/freq.txt");
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
}

TEST_F(SetFreqTest, OkWithoutAFileAsksForOne) {
    dialog.FrequencyFile.clear();
    const QString chosen = dir.filePath("chosen.txt");
    CurrentScript().ExpectForm<TSetFreq>([&](TSetFreq& f) {
        // Cancel in the save dialog keeps the frequencies on screen.
        CurrentScript().ExpectSaveFile().Cancel();
        // The first OK meets the cancelled save dialog, the second the chosen file, so one showing
        // covers both.
        forms::Click(f, "OKBtn");
        EXPECT_TRUE(f.isVisible());
        CurrentScript().ExpectSaveFile().WithFilter("Text file (*.txt)|*.txt").Answer(chosen);
        forms::Click(f, "OKBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog.FrequencyFile, chosen);
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(chosen.toStdString(), text, error)) << error;
    // Only the heading is compared, as the test sets no sweep values of its own.
    EXPECT_EQ(text.substr(0, 6), "fsvp\r\n");
}

} // namespace
