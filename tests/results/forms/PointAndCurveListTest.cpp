/*
 * Drives the plot window's point editor, its curve list and the form that pulls leading star lines
 * out of an ASCII file, through the widgets a user would click. The tests are scripted: each
 * dialog, message or answer is queued in CurrentScript() before the click that brings it up, and a
 * queued handler runs while its dialog is open. Checks after the triggering call therefore see the
 * state the closed dialog left behind. Both fixtures end by verifying that the whole script was
 * used, so a dialog that failed to appear fails the test.
 */
#include "results/forms/ConvertASCIIToMatfile.h"
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAltLegend.h"
#include "results/forms/VisaGrafEditDataPoint.h"
#include "results/forms/VisaGrafLineStyle.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using forms::CurrentScript;

// Expected captions and messages are fetched by number from the string table, so the tests compare
// against the same wording the program loads.
QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

class PointAndCurveList : public ::testing::Test {
protected:
    // The tests here do not show the window, so the chart is given a definite size by hand.
    void SetUp() override { graf.Chart1->resize(600, 400); }
    // The script is reached through a global accessor, so an expectation left over here would
    // otherwise go unnoticed or disturb the next test.
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    // Points (1, 10), (2, 20), … (n, 10 n).
    chart::Series* AddCurve(const char* title, int n) {
        // The chart hands out the series; tests keep the pointer only to look at the stored points
        // and do not delete it.
        chart::Series* s = graf.Chart1->AddSeries(title);
        for (int i = 1; i <= n; ++i)
            s->AddXY(i, 10 * i);
        return s;
    }
    // Clicks point `point` of curve `curve` in point-edit mode; `edit` runs in the editor.
    void EditPoint(int curve, int point, std::function<void(TVisaGrafEditDataPoint&)> edit) {
        // Both indices count from 0 while the editor shows positions from 1, so EditPoint(1, 2, …)
        // opens the second curve at "3 (4)" when it has four points.
        QAction* item = graf.findChild<QAction*>("MenuEditDataPoint");
        graf.UpdateMenuStates(); // as when the menu opens
        // Triggering toggles the mode, so an item that is already checked must be left alone or
        // the click below would find the mode switched off.
        if (!item->isChecked())
            item->trigger();
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on with its
        // next statement.
        ASSERT_TRUE(item->isChecked());
        CurrentScript().ExpectForm<TVisaGrafEditDataPoint>(
            [edit](TVisaGrafEditDataPoint& d) { edit(d); });
        // The editor opens and closes within this call, which is why callers can check the series
        // right after EditPoint returns.
        graf.Chart1ClickSeries(curve, point);
    }
    static QString PointText(const TVisaGrafEditDataPoint& d) { return d.pointno->text(); }

    TVisaGraf graf{nullptr};
};

TEST_F(PointAndCurveList, PointEditorStepsAroundAndApplies) {
    AddCurve("first", 2);
    chart::Series* s = AddCurve("volts", 4);
    graf.AutoScale();
    // Index 2 of "volts" is the third point, (3, 30), so the editor opens with "3 (4)", x 3 and y
    // 30.
    EditPoint(1, 2, [&](TVisaGrafEditDataPoint& d) {
        EXPECT_EQ(d.curvename->text(), "volts");
        EXPECT_EQ(PointText(d), "3 (4)");
        EXPECT_EQ(d.xvalue->GetFloatValue(), 3);
        EXPECT_EQ(d.yvalue->GetFloatValue(), 30);
        EXPECT_FALSE(d.ChangeBtn->isEnabled());
        ASSERT_EQ(graf.Chart1->Overlays().size(), 1u); // the mark
        // Up from the last point wraps to point 1, down from 1 to the last.
        d.UpDown1->stepUp();
        // Two steps up from position 3 go to 4 and then round to 1.
        d.UpDown1->stepUp();
        EXPECT_EQ(PointText(d), "1 (4)");
        d.UpDown1->stepDown();
        EXPECT_EQ(PointText(d), "4 (4)");
        // An edit enables Execute; stepping away drops it unapplied.
        d.yvalue->setText("7");
        EXPECT_TRUE(d.ChangeBtn->isEnabled());
        // The step goes from position 4 to 3. The typed 7 belonged to position 4, index 3, whose y
        // must still be 40.
        d.UpDown1->stepDown();
        EXPECT_FALSE(d.ChangeBtn->isEnabled());
        EXPECT_EQ(s->Y(3), 40);
        // Execute writes both values of the shown point (3).
        d.xvalue->setText("2.5");
        // The y field accepts a prefix letter: "-1k" is stored as -1000. The shown position 3 is
        // index 2, the one checked after the editor closes.
        d.yvalue->setText("-1k");
        forms::Click(d, "ChangeBtn");
        forms::Click(d, "CloseBtn");
    });
    EXPECT_EQ(s->X(2), 2.5);
    EXPECT_EQ(s->Y(2), -1000);
    // Closing the editor takes its mark off the chart again.
    EXPECT_TRUE(graf.Chart1->Overlays().empty());
}

TEST_F(PointAndCurveList, PointEditorRefusesTextsThatAreNoNumbers) {
    chart::Series* s = AddCurve("c", 3);
    EditPoint(0, 0, [&](TVisaGrafEditDataPoint& d) {
        // Each pair has one good and one bad field. The good 5 must not be written either, so a
        // refusal leaves the point at (1, 10) as a whole.
        for (auto [x, y] : {std::pair{"abc", "5"}, std::pair{"5", ""}}) {
            d.xvalue->setText(x);
            d.yvalue->setText(y);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(260));
            forms::Click(d, "ChangeBtn");
        }
        forms::Click(d, "CloseBtn");
    });
    EXPECT_EQ(s->X(0), 1);
    EXPECT_EQ(s->Y(0), 10);
}

TEST_F(PointAndCurveList, PointEditorDeletes) {
    chart::Series* s = AddCurve("c", 3);
    EditPoint(0, 1, [&](TVisaGrafEditDataPoint& d) {
        // Answering No must keep the three points and leave the editor open for the next click.
        CurrentScript().ExpectMessage().WithCaption(Str(6)).WithText(Str(833)).Answer(forms::mrNo);
        forms::Click(d, "DeleteBtn");
        EXPECT_EQ(s->Count(), 3);
        // The number stays: the point that followed is shown.
        CurrentScript().ExpectMessage().WithText(Str(833)).Answer(forms::mrYes);
        forms::Click(d, "DeleteBtn");
        // Removing (2, 20) leaves (1, 10) and (3, 30), so position 2 now shows y = 30 and the
        // total drops to 2.
        EXPECT_EQ(PointText(d), "2 (2)");
        EXPECT_EQ(d.yvalue->GetFloatValue(), 30);
        // Deleting the last point shows the new last point.
        CurrentScript().ExpectMessage().WithText(Str(833)).Answer(forms::mrYes);
        forms::Click(d, "DeleteBtn");
        EXPECT_EQ(PointText(d), "1 (1)");
        // The only point: the curve stays, empty, and the editor closes.
        CurrentScript().ExpectMessage().WithText(Str(833)).Answer(forms::mrYes);
        forms::Click(d, "DeleteBtn");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(graf.Chart1->SeriesCount(), 1);
    EXPECT_EQ(s->Count(), 0);
}

TEST_F(PointAndCurveList, PointEditorCountsBeyondSixteenBits) {
    // 40,000 is more than a signed 16-bit number holds (32,767), so a narrow position or count
    // would show here, both in the text and in the wrap from the last point to the first.
    AddCurve("long", 40'000);
    EditPoint(0, 39'999, [&](TVisaGrafEditDataPoint& d) {
        EXPECT_EQ(PointText(d), "40000 (40000)");
        d.UpDown1->stepUp();
        EXPECT_EQ(PointText(d), "1 (40000)");
        forms::Click(d, "CloseBtn");
    });
}

TEST_F(PointAndCurveList, EditPointModeNeedsACurveAndOpensWhateverReaderIsOn) {
    QAction* item = graf.findChild<QAction*>("MenuEditDataPoint");
    // Called directly instead of through the menu item, so the method's own check for a curve is
    // what keeps the mode off.
    graf.MenuEditDataPointClick();
    EXPECT_FALSE(item->isChecked());
    AddCurve("c", 2);
    graf.UpdateMenuStates();
    graf.findChild<QAction*>("DataMarker")->trigger();
    ASSERT_TRUE(graf.DataReaderOn());
    EditPoint(0, 1, [](TVisaGrafEditDataPoint& d) {
        EXPECT_EQ(PointText(d), "2 (2)");
        forms::Click(d, "CloseBtn");
    });
    // EditPoint left the mode on, so this second trigger switches it off.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(PointAndCurveList, PropertiesGoToTheStyleOrTheList) {
    graf.UpdateMenuStates();
    QAction* properties = graf.findChild<QAction*>("EditLinestyle");
    EXPECT_FALSE(properties->isEnabled());
    graf.EditLinestyleClick(); // no curve: nothing
    AddCurve("a", 2);
    graf.UpdateMenuStates();
    EXPECT_TRUE(properties->isEnabled());
    // With a single curve there is nothing to choose from, so its line style dialog opens at once;
    // with two curves the same command opens the list.
    CurrentScript().ExpectForm<TVisaGrafLineStyle>(
        [](TVisaGrafLineStyle& d) { forms::Click(d, "Button2"); });
    graf.EditLinestyleClick();
    AddCurve("b", 2);
    graf.setWindowTitle("Time");
    CurrentScript().ExpectForm<TVisaGrafAltLegend>([](TVisaGrafAltLegend& d) {
        EXPECT_EQ(d.windowTitle(), Str(78) + "Time");
        EXPECT_EQ(d.CheckListBox1->count(), 2);
        forms::Click(d, "CloseBtn");
    });
    graf.EditLinestyleClick();
}

TEST_F(PointAndCurveList, CurveListTicksFollowTheCurves) {
    chart::Series* a = AddCurve("a", 2);
    chart::Series* b = AddCurve("b", 2);
    chart::Series* c = AddCurve("c", 2);
    // Set before the list opens, so its first row has to start unticked.
    a->active = false;
    CurrentScript().ExpectForm<TVisaGrafAltLegend>([&](TVisaGrafAltLegend& d) {
        QListWidget& list = *d.CheckListBox1;
        EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
        // Toggling inverts each curve: hidden, shown, shown becomes shown, hidden, hidden.
        forms::Click(d, "ToggleallBtn");
        EXPECT_TRUE(a->active);
        EXPECT_FALSE(b->active);
        EXPECT_FALSE(c->active);
        // Changing the item's state, not the curve's, checks that a tick in the list reaches the
        // curve immediately.
        list.item(2)->setCheckState(Qt::Checked); // the user's tick
        EXPECT_TRUE(c->active);
        forms::Click(d, "UnmarkallBtn");
        EXPECT_FALSE(a->active || b->active || c->active);
        forms::Click(d, "MarkallBtn");
        EXPECT_TRUE(a->active && b->active && c->active);
        // Leaves b hidden and c shown, two different states that reveal whether ticks stay with
        // their curves after the deletion below.
        list.item(1)->setCheckState(Qt::Unchecked);
        // Line style without a chosen curve is refused.
        CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(819));
        forms::Click(d, "LineStyleBtn");
        // The style dialog deletes the chosen curve: the list follows by position.
        list.setCurrentRow(0);
        CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& s) {
            // Queued inside the nested handler, because the confirmation comes up only when the
            // style dialog's delete button is clicked.
            CurrentScript().ExpectMessage().Answer(forms::mrYes);
            forms::Click(s, "Button3");
        });
        forms::Click(d, "LineStyleBtn");
        // Row 0 was a. Without it, b moves to row 0 and c to row 1, each keeping its own tick.
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text(), "b");
        EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
        forms::Click(d, "CloseBtn");
    });
    graf.EditLinestyleClick();
    // Shown again, the hidden curve is listed unticked.
    CurrentScript().ExpectForm<TVisaGrafAltLegend>([](TVisaGrafAltLegend& d) {
        EXPECT_EQ(d.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
        forms::Click(d, "CloseBtn");
    });
    graf.EditLinestyleClick();
}

// Runs the star-line extraction on small files written to a temporary folder, which QTemporaryDir
// removes with its contents after each test.
class NoteReader : public ::testing::Test {
protected:
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        // The write reports failure as an error text, so an empty string means that the file is in
        // place.
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    // Clicks the extract button each time, so the result belongs to the file name now in the field
    // and not to an earlier extraction.
    QString Notes() {
        forms::Click(*form, "ExtractInfoBtn");
        return form->MemoNotes->toPlainText();
    }
    QTemporaryDir dir;
    TConvertASCIIToMatfile* form = forms::Create<TConvertASCIIToMatfile>();
};

TEST_F(NoteReader, ShowsTheTopStarLinesWithoutTheStar) {
    // Blanks around the path are ignored. Reading stops at the first line without a star, so
    // "*late" after "1 2" is left out, while a lone star gives an empty line.
    form->ASCIIFileNameT->setText("  " + Write("a.dat", "*one\n*\n*three\n1 2\n*late\n") + " ");
    EXPECT_EQ(Notes(), "one\n\nthree");
    EXPECT_FALSE(form->MemoNotes->document()->isModified());
    EXPECT_TRUE(form->MemoInfo->toPlainText().isEmpty());
    // A note of 10,000 characters must arrive uncut, and "*end" must be read although no line end
    // follows it.
    const std::string longNote(10'000, 'x');
    form->ASCIIFileNameT->setText(Write("b.dat", "*" + longNote + "\n*end"));
    EXPECT_EQ(Notes().toStdString(), longNote + "\nend");
    form->ASCIIFileNameT->setText(Write("c.dat", "1 2\n*x\n"));
    EXPECT_EQ(Notes(), "");
    form->ASCIIFileNameT->setText(dir.filePath("missing.dat"));
    EXPECT_EQ(Notes(), "");
}

TEST_F(NoteReader, BrowseTakesAnExistingChoiceAndShowingEmptiesAll) {
    const QString file = Write("n.dat", "*n\n");
    QString offered;
    // Stands in for the file dialog: it records the name the form offers as a starting point and
    // returns the choice.
    form->ChooseFile = [&](const QString& current) {
        offered = current;
        return file;
    };
    form->ASCIIFileNameT->setText("old.dat");
    forms::Click(*form, "BrowseBtn");
    EXPECT_EQ(offered, "old.dat");
    EXPECT_EQ(form->ASCIIFileNameT->text(), file);
    // A chosen file that does not exist is ignored and the field keeps the earlier name.
    form->ChooseFile = [&](const QString&) { return dir.filePath("gone.dat"); };
    forms::Click(*form, "BrowseBtn");
    EXPECT_EQ(form->ASCIIFileNameT->text(), file);
    EXPECT_EQ(Notes(), "n");
    CurrentScript().ExpectForm<TConvertASCIIToMatfile>([](TConvertASCIIToMatfile& f) {
        EXPECT_TRUE(f.ASCIIFileNameT->text().isEmpty());
        EXPECT_TRUE(f.MemoNotes->toPlainText().isEmpty());
        forms::Click(f, "CloseBtn");
    });
    // The name and the notes are still filled from the clicks above, so the handler proves that
    // showing the form clears them.
    form->ShowModal();
}

} // namespace
