/*
 * Drives a chart window through its menu handlers for importing, saving and deleting curves, with
 * scripted answers standing in for the user. A test queues the file dialogs, messages and forms it
 * expects on CurrentScript() before it calls the handler, because the handler has finished with
 * them by the time it returns. The lambda given to ExpectForm works the form's own controls, and
 * it queues further messages just before the click that raises them. What counts afterwards is the
 * titles left in the chart or the text of the written file.
 */
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafSelectCol.h"
#include "results/forms/VisaGrafSelectCurve.h"
#include "results/forms/VisaGrafSelectDelete.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/support/LastLineCases.h"
#include "tests/support/MenuInput.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

using forms::CurrentScript;

std::string Str(int n) {
    return base::LoadStr(n);
}

class VisaGrafSelect : public ::testing::Test {
protected:
    // An expected dialog that never appeared fails the test here; otherwise a handler that skipped
    // its question would pass unnoticed.
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    // SeriesCount() is read before the curve is added, so it is the new curve's own index. Curves
    // on the same x thus differ in y: at x = 1 the first holds 10 and the third 12.
    void AddCurve(const char* title, std::vector<double> x) {
        std::vector<double> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            y[i] = 10 * x[i] + graf.Chart1->SeriesCount();
        graf.Chart1->AddSeries(title)->SetXY(std::move(x), std::move(y));
    }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    static std::string Read(const QString& file) {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file.toStdString(), text, error)) << error;
        return text;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        for (int i = 0; i < graf.Chart1->SeriesCount(); ++i)
            t.push_back(graf.Chart1->SeriesAt(i)->title.toStdString());
        return t;
    }
    // Declared before the window, so the folder is destroyed after it.
    QTemporaryDir dir;
    TVisaGraf graf{nullptr};
};

TEST_F(VisaGrafSelect, ImportTwoColumnsAddsAtOnceThreeOpensTheColumnChoice) {
    // Two columns leave nothing to choose, so no form is expected. The title is built from the
    // file's base name and the x and y column numbers.
    const QString two = Write("two.dat", "1 2\n3 4\n");
    CurrentScript().ExpectOpenFile().Answer(two);
    graf.Importcurvedatafromfile1Click();
    EXPECT_EQ(Titles(), std::vector<std::string>{"two(1,2)"});

    const QString bad = Write("bad.dat", "words only\n");
    CurrentScript().ExpectOpenFile().Answer(bad);
    CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(
        Str(826) + ": " + bad.toStdString() + ": no line holds numbers");
    graf.Importcurvedatafromfile1Click();
    EXPECT_EQ(graf.Chart1->SeriesCount(), 1);

    const QString four = Write("four.dat", "1 2 3 4\n5 6 7 8\n");
    CurrentScript().ExpectOpenFile().Answer(four);
    // UpDown1 is the y column and UpDown2 the x column, as the title four(1,4) shows further down.
    CurrentScript().ExpectForm<TVisaGrafSelectCol>([](TVisaGrafSelectCol& d) {
        EXPECT_EQ(d.UpDown1->value(), 2);
        EXPECT_EQ(d.UpDown2->value(), 1);
        EXPECT_EQ(d.Edit1->text(), "2");
        EXPECT_TRUE(d.Edit1->isReadOnly());
        EXPECT_EQ(d.Label1->text().toStdString(), Str(836) + "4" + Str(837));
        // The up-downs stop at 1 and at the column count.
        d.UpDown1->stepDown();
        d.UpDown1->stepDown();
        EXPECT_EQ(d.UpDown1->value(), 1);
        // Both columns are now 1. The form answers with a message and stays open, so the choice
        // can be corrected.
        CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(838));
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        // Five steps from 1 would reach 6; the value stops at 4.
        for (int i = 0; i < 5; ++i)
            d.UpDown1->stepUp();
        EXPECT_EQ(d.UpDown1->value(), 4);
        EXPECT_EQ(d.Edit1->text(), "4");
        // Button1 adds a curve and leaves the form open, so pressing it twice adds the same pair
        // twice under one title. Button2 is what ends the form.
        forms::Click(d, "Button1");
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        forms::Click(d, "Button2");
    });
    graf.Importcurvedatafromfile1Click();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"two(1,2)", "four(1,4)", "four(1,4)"}));
    // The second copy's second point: row "5 6 7 8", column 4.
    EXPECT_EQ(graf.Chart1->SeriesAt(2)->Y(1), 8);
}

// A hand-made file's last line without its line end, chosen from the File
// menu: whole, it is read as it stands; a number short or with a field that is
// no number, it is refused naming the file, the line and why.
TEST_F(VisaGrafSelect, ImportTakesAWholeLastLineWithoutItsLineEnd) {
    graf.resize(800, 600);
    graf.show();
    // The File menu of the menu bar (its pop-up copy carries the same name).
    QMenu* file = nullptr;
    for (QAction* top : graf.MainMenu1->actions())
        if (top->menu() && top->menu()->objectName() == "File1")
            file = top->menu();
    // The lambda below dereferences this pointer, so the test must stop here if the menu was not
    // found.
    ASSERT_TRUE(file);
    const auto import = [&] {
        testsupport::ChooseMenuItem(*graf.MainMenu1, *file, "Importcurvedatafromfile1");
    };
    const std::string whole = "0 1\n1 0.5\n2 0.000123457\n";
    for (const lastline::Case& c : lastline::Cases(whole)) {
        SCOPED_TRACE(c.kind);
        // Each case starts from an empty chart, so the counts below are 0 or 1 whatever came
        // before.
        graf.Chart1->RemoveAllSeries();
        const QString path = Write("hand.dat", c.text);
        CurrentScript().ExpectOpenFile().Answer(path);
        // The message is queued for refused cases alone; queued for an accepted one, it would be
        // left over and fail TearDown.
        if (c.expect == lastline::Expect::Refused)
            CurrentScript().ExpectMessage().WithCaption(Str(1)).Containing(
                Str(826) + ": " + path.toStdString() + ", line 3: ");
        import();
        // A refusal adds no curve at all, although the lines before the last could be read.
        if (c.expect == lastline::Expect::Refused) {
            EXPECT_EQ(graf.Chart1->SeriesCount(), 0);
            continue;
        }
        ASSERT_EQ(graf.Chart1->SeriesCount(), 1);
        // The last value is compared exactly, so a number that had lost its final digits would
        // show up here.
        EXPECT_EQ(graf.Chart1->SeriesAt(0)->YValues(), (std::vector<double>{1, 0.5, 0.000123457}));
    }
    // The reason is said in full.
    const QString cut = Write("cut.dat", "0 1\n1 0.5\n2");
    CurrentScript().ExpectOpenFile().Answer(cut);
    CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(
        Str(826) + ": " + cut.toStdString() +
        ", line 3: 1 number where line 1 holds 2, and no line end follows it: the file was cut "
        "inside this line");
    import();
}

// The first save starts in the user's folder (without the main program's
// project, as in the solver: the home folder when it has no documents
// folder), not the program's; the next where the last one went.
TEST_F(VisaGrafSelect, SavingOneCurveAsksNothingButTheFileName) {
    // HOME belongs to the whole process, so its old value is kept to be put back at the end of the
    // test.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir.filePath("home").toUtf8());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
    // Slash and angle brackets cannot stay in the proposed file name; each becomes an underscore,
    // while the spaces and parentheses remain.
    AddCurve("V(node 1/2) <x>", {0, 1});
    const QString file = dir.filePath("one.dat");
    CurrentScript()
        .ExpectSaveFile()
        .InFolder(dir.filePath("home"))
        .WithFileName("V(node 1_2) _x_")
        .Answer(file);
    graf.SaveCurveInFileClick();
    EXPECT_EQ(Read(file), "0 0\n1 10\n");
    // The folder is now that of one.dat, not the home folder again.
    CurrentScript().ExpectSaveFile().InFolder(dir.path()).Cancel();
    graf.SaveCurveInFileClick();
    qputenv("HOME", home);
}

TEST_F(VisaGrafSelect, SavedCurvesMustShareEveryX) {
    AddCurve("a", {0, 1, 2});
    AddCurve("b", {0, 1.5, 2}); // same count and ends, another middle
    AddCurve("c", {0, 1, 2});
    // The first three x agree with curve a, so only the number of points tells them apart.
    AddCurve("d", {0, 1, 2, 3});
    const QString file = dir.filePath("ac.dat");
    // b and d are refused with the choice kept; nothing ticked saves nothing.
    CurrentScript().ExpectForm<TVisaGrafSelectCurve>([](TVisaGrafSelectCurve& d) {
        EXPECT_EQ(d.Label1->text().toStdString(), Str(843));
        EXPECT_EQ(d.CheckListBox1->count(), 4);
        // Curve 1 fails on a middle x, curve 3 on its length. The odd one is unticked after each
        // round so that the next pair is tested alone.
        for (int other : {1, 3}) {
            d.CheckListBox1->item(0)->setCheckState(Qt::Checked);
            d.CheckListBox1->item(other)->setCheckState(Qt::Checked);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(473));
            forms::Click(d, "Button1");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.Ticked(), (std::vector<int>{0, other}));
            d.CheckListBox1->item(other)->setCheckState(Qt::Unchecked);
        }
        // With nothing ticked, Button1 closes the form; no save dialog is queued, so none may
        // open.
        d.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        forms::Click(d, "Button1");
    });
    graf.SaveCurveInFileClick();
    CurrentScript().ExpectForm<TVisaGrafSelectCurve>([](TVisaGrafSelectCurve& d) {
        EXPECT_TRUE(d.Ticked().empty()); // the list is refilled unticked
        d.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        d.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        forms::Click(d, "Button1");
    });
    // The proposed name comes from the first ticked curve.
    CurrentScript().ExpectSaveFile().WithFileName("a").Answer(file);
    graf.SaveCurveInFileClick();
    // One row per x, then the y of each ticked curve: a is 10x and c is 10x + 2, so x = 1 gives "1
    // 10 12".
    EXPECT_EQ(Read(file), "0 0 2\n1 10 12\n2 20 22\n");
}

TEST_F(VisaGrafSelect, DeletionAsksAndRemovesTheSelectedCurves) {
    for (const char* t : {"a", "b", "c", "d"})
        AddCurve(t, {0, 1});
    CurrentScript().ExpectForm<TVisaGrafSelectDelete>([](TVisaGrafSelectDelete& d) {
        d.ListBox1->item(0)->setSelected(true);
        d.ListBox1->item(2)->setSelected(true);
        // Answering no returns to the form with both items still selected, so the second click can
        // ask again.
        CurrentScript().ExpectMessage().WithCaption(Str(6)).WithText(Str(822)).Answer(forms::mrNo);
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ListBox1->selectedItems().size(), 2);
        CurrentScript().ExpectMessage().WithText(Str(822)).Answer(forms::mrYes);
        forms::Click(d, "Button1");
    });
    graf.Deletecurves1Click();
    // Items 0 and 2 go together. Removing index 0 first and then index 2 of the shortened list
    // would take d instead of c.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b", "d"}));

    CurrentScript().ExpectForm<TVisaGrafSelectDelete>([](TVisaGrafSelectDelete& d) {
        // The question comes even with nothing selected, and yes then removes nothing.
        CurrentScript().ExpectMessage().WithText(Str(822)).Answer(forms::mrYes);
        forms::Click(d, "Button1");
    });
    graf.Deletecurves1Click();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b", "d"}));
}

} // namespace
