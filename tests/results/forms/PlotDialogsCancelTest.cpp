// Cancel, Esc and the close box of the plot window's dialogs and of the plot
// settings: whatever was typed or picked, the chart (its axes, curves and
// titles) is as before: it draws the same picture and keeps the same axis
// settings; the settings file and the shown choices are as before.
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafTitle.h"

#include "common/NumEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/CloseWays.h"

#include <functional>

namespace {

using forms::CurrentScript;

// What the dialogs can change of a chart that the picture may not show.
QStringList Settings(chart::Chart& c) {
    // One line for each axis, then one for each curve, then the title's own lines, so a curve or
    // title line that is added or lost makes the lists unequal as surely as a changed value does.
    QStringList out;
    for (chart::AxisId id :
         {chart::AxisId::Left, chart::AxisId::Right, chart::AxisId::Top, chart::AxisId::Bottom}) {
        const chart::Axis& a = c.GetAxis(id);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(a.automatic)
                   .arg(a.logarithmic)
                   .arg(a.increment)
                   .arg(a.minorTickCount)
                   .arg(a.grid)
                   .arg(a.minorGrid)
                   .arg(a.Min())
                   .arg(a.Max())
                   .arg(a.title + "|" + a.format);
    }
    for (int k = 0; k < c.SeriesCount(); ++k) {
        const chart::Series* s = c.SeriesAt(k);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(s->title)
                   .arg(s->color.name())
                   .arg(s->penWidth)
                   .arg(int(s->lineStyle))
                   .arg(int(s->markerStyle))
                   .arg(s->markerSize)
                   .arg(s->markerVisible);
    }
    out << c.titleLines;
    return out;
}

using testsupport::CloseWay;
// The plot window's dialogs cancel with "Button2".
const std::vector<CloseWay> kCloseWays = testsupport::CancelWays("Button2");

// Works the axis dialog's controls and leaves closing it to the caller. The boxes are flipped
// rather than set, so the new state is a change whatever the chart held.
void ChangeAxis(TVisaGrafAxis& d) {
    d.mint->setText("100");
    d.maxt->setText("200");
    d.stept->setText("5");
    d.Edit5->setText("0.0");
    d.Edit3->setText("new title");
    d.CheckBox1->setChecked(!d.CheckBox1->isChecked());
    d.CheckBox2->setChecked(!d.CheckBox2->isChecked());
    d.CheckBox3->setChecked(!d.CheckBox3->isChecked());
    d.CheckBox4->setChecked(!d.CheckBox4->isChecked());
}

// One chart serves all pairs of opener and close way. Its state is taken anew before each dialog,
// so a change that slips through is reported under the pair that caused it and not again under the
// pairs after it.
TEST(VisaGrafCancel, EveryWayOfCancellingLeavesTheChartAsItWas) {
    TVisaGraf graf{nullptr};
    graf.resize(500, 400);
    chart::Chart& c = *graf.Chart1;
    c.titleLines = {"Title", "second"};
    c.titleVisible = true;
    // With the right axis shown, a change made to it through the third opener can show in the
    // picture too.
    c.RightAxis().visible = true;
    for (const char* name : {"a", "b"}) {
        chart::Series* s = c.AddSeries(name);
        s->AddXY(1, 2);
        s->AddXY(3, 4);
    }
    // The left axis holds a fixed range of 0 to 10, so the 100 and 200 typed by ChangeAxis would
    // move it plainly if they got through.
    c.LeftAxis().SetMinMax(0, 10);
    c.LeftAxis().automatic = false;

    // Three of these lead to the axis dialog, one to the curve's and one to the title's; the
    // handler below tells them apart by type.
    const std::pair<const char*, std::function<void()>> openers[] = {
        {"x axis", [&] { graf.EditXaxisClick(); }},
        {"y axis", [&] { graf.EditYaxisClick(); }},
        {"right axis", [&] { graf.EditRightYaxisClick(); }},
        {"curve", [&] { graf.EditCurveStyle(1); }},
        {"title", [&] { graf.Chart1ClickTitle(); }},
    };
    for (const auto& [name, open] : openers)
        for (const CloseWay& way : kCloseWays) {
            SCOPED_TRACE(std::string(name) + " " + way.name);
            const QImage picture = c.ToImage(QSize(500, 400));
            const QStringList settings = Settings(c);
            // The handler has to be queued before open(), which runs the dialog and returns once
            // it has closed. The captured references hold because the handler runs inside that
            // call.
            CurrentScript().ExpectForm<forms::Form>([&](forms::Form& f) {
                if (auto* axis = dynamic_cast<TVisaGrafAxis*>(&f))
                    ChangeAxis(*axis);
                if (auto* style = dynamic_cast<TVisaGrafLineStyle*>(&f)) {
                    // The colour dialog opens from within this one, at the click, so its answer
                    // must be waiting before the click.
                    CurrentScript().ExpectColour().Answer(QColor(0, 128, 0));
                    forms::Click(*style, "lcolor");
                    style->lwidth->setText("4");
                    style->msize->setText("9");
                    style->ltype->setCurrentIndex(3);
                    style->mtype->setCurrentIndex(2);
                    style->mvisible->setChecked(!style->mvisible->isChecked());
                    style->namn->setText("renamed");
                }
                if (auto* title = dynamic_cast<TVisaGrafTitle*>(&f))
                    title->Edit1->setText("other title");
                way.close(f);
            });
            open();
            EXPECT_EQ(Settings(c), settings);
            EXPECT_EQ(c.ToImage(QSize(500, 400)), picture);
            // An opener that showed no dialog would leave the chart alone and pass both
            // comparisons; its unused expectation fails here instead.
            CurrentScript().VerifyAllConsumed();
        }
}

// The same dialog object is shown again for each close way, so it has to put back its own controls
// as well as leave the file alone.
TEST(PlotSettingsCancel, EveryWayOfCancellingKeepsTheStoredChoices) {
    QTemporaryDir dir;
    // The root moves to a temporary folder before the dialog is made, so the settings file
    // compared below lies in that folder.
    sys::WorkingFolders::UseRoot(dir.path().toStdString());
    TPlotSettings d;
    const auto choices = [&] {
        QStringList out;
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            out << box->objectName() + QString::number(box->isChecked());
        return out << QString::number(d.ComboFormat->currentIndex());
    };
    const auto settingsFile = [] {
        sys::Registry store;
        QFile f(QString::fromStdString(store.FilePath()));
        // A missing file gives "(none)", so a cancelled dialog that creates even an empty file is
        // told from one that leaves no file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    for (const CloseWay& way : testsupport::CancelWays()) {
        SCOPED_TRACE(way.name);
        const QStringList before = choices();
        const QByteArray file = settingsFile();
        CurrentScript().ExpectForm<TPlotSettings>([&](TPlotSettings& f) {
            for (QCheckBox* box : f.findChildren<QCheckBox*>())
                box->setChecked(!box->isChecked());
            // The next of the three formats, wrapping round: 0 gives 1 and 2 gives 0, so the index
            // changes and stays in range.
            f.ComboFormat->setCurrentIndex((f.ComboFormat->currentIndex() + 1) % 3);
            way.close(f);
        });
        EXPECT_EQ(d.ShowModal(), forms::mrCancel);
        EXPECT_EQ(settingsFile(), file);
        EXPECT_EQ(choices(), before);
        CurrentScript().VerifyAllConsumed();
    }
    // The root is given up before dir goes out of scope and removes the folder.
    sys::WorkingFolders::UseRoot({});
}

} // namespace
