/*
 * Tests the plot window's settings dialogs for axes, curve style and chart title. Each test sets
 * values on the chart, queues a handler that checks the dialog's fields and fills in new ones, and
 * then calls the opener, which runs that handler. Afterwards the chart shows whether the input was
 * written back (Button1) or dropped (Button2). Refused input has to raise its message and leave
 * the dialog open, so one showing can go through a whole table of bad values.
 */
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafTitle.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using chart::AxisId;
using forms::CurrentScript;

std::string Str(int n) {
    return base::LoadStr(n);
}

class VisaGrafDialogs : public ::testing::Test {
protected:
    // Fails the test if a queued dialog or message has not appeared.
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    // The returned series belongs to the chart, so the pointer holds until that curve is deleted.
    chart::Series* AddCurve(const char* title) {
        chart::Series* s = graf.Chart1->AddSeries(title);
        s->AddXY(1, 2);
        s->AddXY(3, 4);
        return s;
    }
    TVisaGraf graf{nullptr};
};

// Field texts and boxes for one press of Button1, with the string number of the refusal expected.
// The limits are kept as text so that empty and non-numeric input can be tried too.
struct AxisCase {
    const char *min, *max, *step;
    bool log, automatic;
    int message; // 0: accepted
};

TEST_F(VisaGrafDialogs, AxisChecksRefuseInOrderAndKeepTheDialogOpen) {
    // The rows also fix the order of the checks. "6", "5", "-1" has a reversed range and a
    // negative step, and the range is reported. Equal limits are refused like reversed ones. The
    // last row has a step of 0, which passes, so the logarithmic check is reached and refuses the
    // minimum -1 even with automatic scaling on.
    const AxisCase cases[] = {
        {"abc", "10", "1", false, false, 200}, {"0", "", "1", false, false, 200},
        {"0", "10", "x", false, false, 200},   {"5", "5", "1", false, false, 224},
        {"6", "5", "-1", false, false, 224},   {"0", "10", "-1", false, false, 225},
        {"0", "10", "1", true, false, 226},    {"-1", "10", "0", true, true, 226},
    };
    CurrentScript().ExpectForm<TVisaGrafAxis>([&](TVisaGrafAxis& d) {
        EXPECT_EQ(d.Caption().toStdString(), base::Msg(357));
        for (const AxisCase& c : cases) {
            d.mint->setText(c.min);
            d.maxt->setText(c.max);
            d.stept->setText(c.step);
            d.CheckBox1->setChecked(c.log);
            // Has to come after the texts, because changing a limit clears the automatic box.
            d.CheckBox2->setChecked(c.automatic);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(c.message));
            forms::Click(d, "Button1");
            EXPECT_TRUE(d.isVisible()) << c.min << " " << c.max << " " << c.step;
            // A refusal must leave the typed text as it is, so that the user can correct it.
            EXPECT_EQ(d.mint->text().toStdString(), c.min);
        }
        forms::Click(d, "Button2");
    });
    // Known limits, so the checks after the dialog can tell that neither the refused values nor
    // Button2 changed the axis.
    graf.Chart1->BottomAxis().SetMinMax(0, 10);
    graf.EditXaxisClick();
    EXPECT_EQ(graf.Chart1->BottomAxis().Min(), 0);
    EXPECT_EQ(graf.Chart1->BottomAxis().Max(), 10);
    EXPECT_FALSE(graf.Chart1->BottomAxis().logarithmic);
}

TEST_F(VisaGrafDialogs, AxisDialogShowsTheAxisAndWritesANewRangeBack) {
    // A range wholly above the old one on each axis; the step 0 passes.
    const std::tuple<AxisId, void (TVisaGraf::*)(), int> axes[] = {
        {AxisId::Bottom, &TVisaGraf::EditXaxisClick, 357},
        {AxisId::Left, &TVisaGraf::EditYaxisClick, 358},
        {AxisId::Right, &TVisaGraf::EditRightYaxisClick, 846},
    };
    for (const auto& [id, open, caption] : axes) {
        chart::Axis& axis = graf.Chart1->GetAxis(id);
        axis.SetMinMax(0, 10);
        axis.increment = 2;
        axis.format = "0.00";
        axis.title = "old";
        axis.automatic = false;
        axis.grid = true;
        axis.minorGrid = true;
        // The caption is copied into a variable of the lambda's own. The other captures may be
        // references because the handler runs within this pass of the loop, when the opener is
        // called.
        CurrentScript().ExpectForm<TVisaGrafAxis>([&, caption = caption](TVisaGrafAxis& d) {
            EXPECT_EQ(d.Caption().toStdString(), base::Msg(caption));
            EXPECT_EQ(d.mint->GetFloatValue(), 0);
            EXPECT_EQ(d.maxt->GetFloatValue(), 10);
            EXPECT_EQ(d.stept->GetFloatValue(), 2);
            EXPECT_EQ(d.Edit5->text(), "0.00");
            EXPECT_EQ(d.Edit3->text(), "old");
            EXPECT_FALSE(d.CheckBox2->isChecked());
            EXPECT_TRUE(d.CheckBox4->isChecked());
            // With the old range 0 to 10, setting the minimum to 100 on its own would put it above
            // the maximum. The write-back has to bring both limits across together, whichever way
            // the range moves.
            d.mint->setText("100");
            d.maxt->setText("200");
            d.stept->setText("0");
            d.Edit3->setText("new");
            d.CheckBox1->setChecked(true);
            forms::Click(d, "Button1");
        });
        (graf.*open)();
        EXPECT_EQ(axis.Min(), 100);
        EXPECT_EQ(axis.Max(), 200);
        EXPECT_EQ(axis.increment, 0);
        EXPECT_EQ(axis.title, "new");
        EXPECT_TRUE(axis.logarithmic);
        // A logarithmic axis gets eight minor ticks, enough for the multiples 2 to 9 within a
        // decade.
        EXPECT_EQ(axis.minorTickCount, 8);
        EXPECT_FALSE(axis.automatic);
    }
    // Back to linear with automatic scaling: 9 minor ticks, automatic kept.
    CurrentScript().ExpectForm<TVisaGrafAxis>([](TVisaGrafAxis& d) {
        // The bottom axis still has the range 100 to 200 and the step 0 from the loop above, so
        // these fields pass the checks unchanged.
        d.CheckBox1->setChecked(false);
        d.CheckBox2->setChecked(true);
        forms::Click(d, "Button1");
    });
    graf.EditXaxisClick();
    EXPECT_EQ(graf.Chart1->BottomAxis().minorTickCount, 9);
    EXPECT_TRUE(graf.Chart1->BottomAxis().automatic);
}

// Filling the fields on opening also changes their text, yet it must not clear the automatic box
// as later typing does. Otherwise opening the dialog and confirming it would switch automatic
// scaling off.
TEST_F(VisaGrafDialogs, AxisOpenerKeepsAutomaticAndTypingClearsIt) {
    graf.Chart1->LeftAxis().automatic = true;
    CurrentScript().ExpectForm<TVisaGrafAxis>([](TVisaGrafAxis& d) {
        EXPECT_TRUE(d.CheckBox2->isChecked());
        d.maxt->setText("7");
        EXPECT_FALSE(d.CheckBox2->isChecked());
        // The grid box rules the minor-grid box.
        d.CheckBox3->setChecked(true);
        d.CheckBox4->setChecked(true);
        d.CheckBox3->setChecked(false);
        EXPECT_FALSE(d.CheckBox4->isEnabled());
        EXPECT_FALSE(d.CheckBox4->isChecked());
        d.CheckBox3->setChecked(true);
        EXPECT_TRUE(d.CheckBox4->isEnabled());
        // Turning the grid back on enables the minor-grid box but does not bring back its earlier
        // tick.
        EXPECT_FALSE(d.CheckBox4->isChecked());
        forms::Click(d, "Button2");
    });
    graf.EditYaxisClick();
    // The box was cleared in the dialog, but Button2 drops that along with the typed maximum.
    EXPECT_TRUE(graf.Chart1->LeftAxis().automatic);
}

TEST_F(VisaGrafDialogs, LineStyleChecksAndWriteBack) {
    chart::Series* s = AddCurve("a");
    s->penWidth = 2;
    s->color = Qt::red;
    s->lineStyle = chart::LineStyle::Dot;
    s->markerStyle = chart::MarkerStyle::Star;
    s->markerSize = 5;
    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        EXPECT_EQ(d.lwidth->text(), "2");
        EXPECT_EQ(d.Colour(), QColor(Qt::red));
        // The list positions stand for the enum values: 2 is Dot and 6 is Star here, and the
        // positions 4 and 7 chosen below come back as DashDotDot and Diamond. Reordering a list
        // without its mapping would fail here.
        EXPECT_EQ(d.ltype->currentIndex(), 2);
        EXPECT_EQ(d.mtype->currentIndex(), 6);
        EXPECT_EQ(d.msize->text(), "5");
        EXPECT_EQ(d.namn->text(), "a");
        // The width must be a whole number from 0 up, the marker size one from 1 up. The pair "0",
        // "0" shows the difference: the width passes and the size is refused.
        const std::tuple<const char*, const char*, int> cases[] = {
            {"2.5", "3", 258}, {"", "3", 258}, {"-1", "3", 258}, {"0", "0", 259}, {"0", "x", 259}};
        for (const auto& [width, size, message] : cases) {
            d.lwidth->setText(width);
            d.msize->setText(size);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(message));
            forms::Click(d, "Button1");
            EXPECT_TRUE(d.isVisible()) << width << " " << size;
        }
        // The colour dialog opens from within this one, so its answer is queued before the click
        // on the button.
        CurrentScript().ExpectColour().Answer(QColor(0, 128, 0));
        forms::Click(d, "lcolor");
        d.lwidth->setText("0");
        d.msize->setText("7");
        d.ltype->setCurrentIndex(4);
        d.mtype->setCurrentIndex(7);
        d.mvisible->setChecked(true);
        d.namn->setText("b");
        forms::Click(d, "Button1");
    });
    graf.EditCurveStyle(0);
    EXPECT_EQ(s->penWidth, 0);
    EXPECT_EQ(s->color, QColor(0, 128, 0));
    EXPECT_EQ(s->lineStyle, chart::LineStyle::DashDotDot);
    EXPECT_EQ(s->markerStyle, chart::MarkerStyle::Diamond);
    EXPECT_EQ(s->markerSize, 7);
    EXPECT_TRUE(s->markerVisible);
    EXPECT_EQ(s->title, "b");
    // One curve exists, so 1 is just past the end and -1 below the start. No form is queued for
    // either call.
    graf.EditCurveStyle(1); // no such curve: no dialog
    graf.EditCurveStyle(-1);
}

// Two showings: in the first the question is answered with No and the dialog is cancelled, in the
// second the answer Yes closes the dialog without another click.
TEST_F(VisaGrafDialogs, DeleteCurveAskedNoStaysAskedYesWritesAndRemoves) {
    AddCurve("a");
    chart::Series* b = AddCurve("b");
    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        d.namn->setText("renamed");
        CurrentScript().ExpectMessage().WithCaption(Str(6)).WithText(Str(821)).Answer(forms::mrNo);
        forms::Click(d, "Button3");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.DeleteCurve);
        forms::Click(d, "Button2");
    });
    graf.EditCurveStyle(1);
    // The new name was typed but Button2 dropped it, and answering No to the question did not
    // write it either.
    EXPECT_EQ(b->title, "b");
    ASSERT_EQ(graf.Chart1->SeriesCount(), 2);

    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        EXPECT_FALSE(d.DeleteCurve); // cleared on each showing
        CurrentScript().ExpectMessage().WithText(Str(821)).Answer(forms::mrYes);
        forms::Click(d, "Button3");
    });
    graf.EditCurveStyle(0);
    ASSERT_EQ(graf.Chart1->SeriesCount(), 1);
    // Removing position 0 moves the second curve up, so the one left over is "b".
    EXPECT_EQ(graf.Chart1->SeriesAt(0)->title, "b");
}

TEST_F(VisaGrafDialogs, TitleDialogChangesOnlyTheFirstLine) {
    graf.Chart1->titleLines = {"one", "two"};
    CurrentScript().ExpectForm<TVisaGrafTitle>([](TVisaGrafTitle& d) {
        EXPECT_EQ(d.Edit1->text(), "one");
        d.Edit1->setText("");
        forms::Click(d, "Button1");
    });
    graf.Chart1ClickTitle();
    // An empty text keeps its place as an empty first line. If the line were removed instead,
    // "two" would move up and become the title edited next.
    EXPECT_EQ(graf.Chart1->titleLines, QStringList({"", "two"}));
    CurrentScript().ExpectForm<TVisaGrafTitle>([](TVisaGrafTitle& d) {
        d.Edit1->setText("x");
        forms::Click(d, "Button2");
    });
    graf.Chart1ClickTitle();
    EXPECT_EQ(graf.Chart1->titleLines, QStringList({"", "two"}));
}

} // namespace
