/*
 * Checks the import dialog by working its controls while it is shown modally. Run queues a handler
 * for the form and then blocks in ShowModal; the handler carries out the test's steps and presses
 * Button1 at the end. File dialogs and messages are answered from the same script, so each
 * expectation has to be queued before the click that brings it up. TearDown then checks that
 * nothing queued was left unused.
 */
#include "results/forms/ImportData.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <memory>

namespace {

using forms::CurrentScript;

// Expected texts are looked up by number, so the tests do not depend on their wording.
QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

class ImportData : public ::testing::Test {
protected:
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    // Shows the dialog; `body` runs while it is open.
    void Run(std::function<void(TImportData&)> body) {
        CurrentScript().ExpectForm<TImportData>([body](TImportData& d) {
            // A failed ASSERT in body returns from body only, so Button1 is still pressed and the
            // dialog does not stay open.
            body(d);
            forms::Click(d, "Button1");
        });
        form->ShowModal();
    }
    static void Choose(TImportData& d, const QString& file) {
        CurrentScript().ExpectOpenFile().Answer(file);
        forms::Click(d, "Button4");
    }
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed first, so the form is gone before the folder with
    // its files is removed.
    std::unique_ptr<TImportData> form{forms::Create<TImportData>()};
};

TEST_F(ImportData, ProposesAndReadsTheGrid) {
    const QString file = Write("a.dat", "Time Volt Amp\n1 2 3\n4 5 6 7\n");
    Run([&](TImportData& d) {
        EXPECT_EQ(d.FileName->text(), Str(0));
        EXPECT_FALSE(d.readdata->isEnabled());
        EXPECT_FALSE(d.Plot->isEnabled());
        Choose(d, file);
        EXPECT_EQ(d.FileName->text(), file);
        EXPECT_EQ(d.skiplines->text(), "1");
        // The second data row has four numbers and the first only three; the longer one sets the
        // proposal.
        EXPECT_EQ(d.nocolst->text(), "4");
        EXPECT_TRUE(d.readdata->isEnabled());
        // Three columns fit the first row and cut the 7 from the second, which gives a grid of 2
        // by 3.
        d.nocolst->setText("3");
        forms::Click(d, "readdata");
        ASSERT_EQ(d.StringGrid1->rowCount(), 2);
        ASSERT_EQ(d.StringGrid1->columnCount(), 3);
        EXPECT_EQ(d.StringGrid1->horizontalHeaderItem(2)->text(), "3");
        EXPECT_EQ(d.StringGrid1->item(1, 0)->text(), "4");
        EXPECT_TRUE(d.Plot->isEnabled());
        EXPECT_TRUE(d.complexvalues->isEnabled());
        EXPECT_EQ(d.Edit1->text(), "1");
        EXPECT_EQ(d.Edit2->text(), "2");
        // y on the last column drops the complex tick; equal columns are announced.
        d.UpDown2->setValue(3);
        d.complexvalues->setChecked(true);
        forms::Click(d, "Plot");
        EXPECT_FALSE(d.complexvalues->isChecked());
        d.UpDown2->setValue(1);
        CurrentScript().ExpectMessage().WithCaption(Str(3)).WithText(Str(335));
        forms::Click(d, "Plot");
        // Two columns leave the complex box disabled.
        d.nocolst->setText("2");
        forms::Click(d, "readdata");
        EXPECT_FALSE(d.complexvalues->isEnabled());
    });
    // Hidden, the grid is back to 5 by 5 empty cells.
    EXPECT_EQ(form->StringGrid1->rowCount(), 5);
    EXPECT_EQ(form->StringGrid1->columnCount(), 5);
    EXPECT_EQ(form->StringGrid1->item(0, 0), nullptr);
}

TEST_F(ImportData, RefusesCountsAndKeepsTheGrid) {
    const QString empty = Write("empty.dat", "");
    Run([&](TImportData& d) {
        Choose(d, empty);
        EXPECT_EQ(d.skiplines->text(), "0");
        EXPECT_EQ(d.nocolst->text(), "0");
        // Each kind of bad count has its own message: no columns, a negative skip, and text in
        // either box. The proposal for an empty file, 0 and 0, is itself refused.
        const struct {
            const char *skip, *columns;
            int message;
        } cases[] = {{"0", "0", 219}, {"-1", "2", 218}, {"abc", "2", 321}, {"0", "x", 322}};
        for (const auto& c : cases) {
            d.skiplines->setText(c.skip);
            d.nocolst->setText(c.columns);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(c.message));
            forms::Click(d, "readdata");
            EXPECT_EQ(d.StringGrid1->rowCount(), 5) << c.skip << " " << c.columns;
        }
        // The columns box still holds the x that gave message 322 in the loop. Message 35 comes
        // now instead, so the missing file is noticed before the counts are judged.
        QFile::remove(empty);
        CurrentScript().ExpectMessage().WithText(Str(35));
        forms::Click(d, "readdata");
    });
}

TEST_F(ImportData, ShowsTheRawText) {
    const QString file = Write("t.dat", "head\n1 2\n");
    Run([&](TImportData& d) {
        Choose(d, file);
        CurrentScript().ExpectForm<TImportText>([](TImportText& t) {
            EXPECT_EQ(t.RichEdit1->toPlainText(), "head\n1 2\n");
            // Ending the inner dialog here lets the click on view return to the outer handler,
            // which still has to close the import dialog.
            t.SetModalResult(forms::mrOk);
        });
        forms::Click(d, "view");
    });
}

} // namespace
