#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafTitle.h"

#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using chart::AxisId;
using forms::CurrentScript;

class VisaGrafReaders : public ::testing::Test {
protected:
    void SetUp() override {
        graf.resize(900, 700);
        graf.Chart1->legendVisible = false;
    }
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }

    chart::Series* Curve(std::vector<double> x, std::vector<double> y) {
        chart::Series* s = graf.Chart1->AddSeries("c");
        s->SetXY(std::move(x), std::move(y));
        return s;
    }
    QPoint Px(double x, double y, AxisId vertical = AxisId::Left) const {
        return QPoint(int(std::lround(graf.Chart1->ValueToPixel(AxisId::Bottom, x))),
                      int(std::lround(graf.Chart1->ValueToPixel(vertical, y))));
    }
    int CrossHairs() const {
        int n = 0;
        for (const chart::Overlay& o : graf.Chart1->Overlays())
            n += o.kind == chart::Overlay::CrossHair;
        return n;
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(p), global = graf.Chart1->mapToGlobal(at);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(graf.Chart1, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(graf.Chart1, &up);
    }
    // Axes laid so that a pixel reads as a round value: x = 1000 per pixel
    // from the plot's left edge, y = 0.001 per pixel up from its bottom edge.
    // The read-out strip has been laid out first, as it takes chart height.
    QRect RoundAxes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect plot = graf.Chart1->PlotRect();
        graf.Chart1->BottomAxis().SetMinMax(0, (plot.right() - plot.left()) * 1000.0);
        graf.Chart1->LeftAxis().SetMinMax(0, (plot.bottom() - plot.top()) * 0.001);
        return plot;
    }
    QAction* Item(const char* name) const { return graf.findChild<QAction*>(name); }
    std::string Text(const QLabel* label) const { return label->text().toStdString(); }

    TVisaGraf graf{nullptr};
};

TEST_F(VisaGrafReaders, ScreenReaderReadsTheAxesAndKeysMoveItsOwnPosition) {
    Curve({0, 1}, {0, 1});
    graf.ScreenMarkerClick();
    ASSERT_TRUE(graf.ScreenReaderOn());
    const QRect plot = RoundAxes();
    EXPECT_FALSE(graf.CursorPanel->isHidden());
    EXPECT_TRUE(graf.dxm->isHidden());
    EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::CrossCursor);

    const QPoint p(plot.left() + 123, plot.bottom() - 7);
    graf.Chart1MouseMove(p);
    EXPECT_EQ(Text(graf.xv), "1.23e+05"); // five digits do not hold 123000 fixed
    EXPECT_EQ(Text(graf.yv), "0.007");
    EXPECT_EQ(QPoint(graf.CrossX, graf.CrossY), p);
    EXPECT_EQ(CrossHairs(), 1);

    // The arrow keys move the reader, not the pointer.
    const QPoint pointer = QCursor::pos();
    graf.FormKeyDown(Qt::Key_Right, Qt::NoModifier);
    graf.FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(QCursor::pos(), pointer);
    EXPECT_EQ(graf.ReaderPosition(), p + QPoint(1, -1));
    EXPECT_EQ(Text(graf.xv), "1.24e+05");
    EXPECT_EQ(Text(graf.yv), "0.008");
    EXPECT_EQ(CrossHairs(), 1); // the old one went as the new one came

    // Outside the plot the cross hair goes and the read-out stays.
    graf.Chart1MouseMove(QPoint(plot.left() - 10, plot.top()));
    EXPECT_EQ(graf.CrossX, -1);
    EXPECT_EQ(CrossHairs(), 0);
    EXPECT_EQ(Text(graf.xv), "1.24e+05");

    graf.ScreenMarkerClick();
    EXPECT_FALSE(graf.ScreenReaderOn());
    EXPECT_TRUE(graf.CursorPanel->isHidden());
    EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(VisaGrafReaders, ShiftHoldsAReferenceUntilAKeyIsReleased) {
    Curve({0, 1}, {0, 1});
    graf.ScreenMarkerClick();
    const QRect plot = RoundAxes();

    // A Shift press with no cross hair on screen takes the reference, draws nothing.
    graf.FormKeyDown(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(graf.ReferenceArmed);
    EXPECT_EQ(CrossHairs(), 0);
    EXPECT_FALSE(graf.dxm->isHidden());
    graf.FormKeyUp(Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(graf.dxm->isHidden());

    const QPoint a(plot.left() + 10, plot.bottom() - 20);
    graf.Chart1MouseMove(a);
    graf.FormKeyDown(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Text(graf.dxm), "0");
    EXPECT_EQ(Text(graf.dym), "0");
    graf.FormKeyDown(Qt::Key_Shift, Qt::ShiftModifier); // held: the reference stays
    graf.Chart1MouseMove(a + QPoint(40, -30), Qt::ShiftModifier);
    EXPECT_EQ(Text(graf.dxm), "40000");
    EXPECT_EQ(Text(graf.dym), "0.03");
    EXPECT_EQ(CrossHairs(), 2); // the reference mark and the pointer's
    graf.Chart1MouseMove(a + QPoint(50, -30), Qt::ShiftModifier);
    EXPECT_EQ(CrossHairs(), 2);
    EXPECT_EQ(Text(graf.dxm), "50000");

    graf.FormKeyUp(Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(graf.ReferenceArmed);
    EXPECT_TRUE(graf.dxm->isHidden());
    EXPECT_EQ(CrossHairs(), 0); // redrawn: the mark is gone
    EXPECT_EQ(graf.CrossX, -1);
}

struct InterpolationCase {
    const char* name;
    bool logX, logY;
    std::vector<double> x, y;
    double at; // where the pointer is put
    std::function<double(double)> exact;
};

// Each curve is sampled from a function that is a straight line on the axes'
// scales, so the reader must give that function at whatever x it reads.
TEST_F(VisaGrafReaders, DataReaderInterpolatesOnTheAxesScales) {
    const InterpolationCase cases[] = {
        {"linear", false, false, {0, 2, 4}, {1, 5, 3}, 1.3, [](double x) { return 1 + 2 * x; }},
        {"exponential",
         false,
         true,
         {0, 2, 4},
         {1, 10, 100},
         2.7,
         [](double x) { return std::pow(10.0, x / 2); }},
        {"logarithm",
         true,
         false,
         {1, 10, 100},
         {0, 3, 6},
         37,
         [](double x) { return 3 * std::log10(x); }},
        {"power",
         true,
         true,
         {1, 10, 100},
         {5, 500, 50000},
         4.2,
         [](double x) { return 5 * x * x; }},
        {"x turning back",
         false,
         false,
         {0, 4, 2},
         {0, 8, 4},
         1.3,
         [](double x) { return 2 * x; }}, // the first segment that holds x
        {"zero end on a log y",
         false,
         true,
         {0, 2, 4},
         {0, 10, 100},
         1.1,
         [](double) { return 0.0; }},
    };
    for (const InterpolationCase& c : cases) {
        SCOPED_TRACE(c.name);
        graf.Chart1->RemoveAllSeries();
        graf.Chart1->BottomAxis().logarithmic = c.logX;
        graf.Chart1->LeftAxis().logarithmic = c.logY;
        Curve({-50, -40}, {1, 1})->active = false; // curve 0 is not the one read
        Curve(c.x, c.y);
        graf.AutoScale();
        graf.DataMarkerClick();
        ASSERT_TRUE(graf.DataReaderOn());
        EXPECT_EQ(graf.DataSeriesIndex, 1);
        EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::SplitHCursor);

        const QPoint p = Px(c.at, c.exact(c.at) > 0 ? c.exact(c.at) : 10);
        graf.Chart1MouseMove(p);
        const double pixel = std::abs(graf.Chart1->PixelToValue(AxisId::Bottom, p.x() + 1) -
                                      graf.Chart1->PixelToValue(AxisId::Bottom, p.x()));
        EXPECT_NEAR(graf.CursorX, c.at, pixel);
        EXPECT_NEAR(graf.CursorY, c.exact(graf.CursorX), 1e-9 * (1 + c.exact(graf.CursorX)));
        if (c.exact(c.at) > 0) { // the horizontal line sits on the curve
            EXPECT_NEAR(graf.CrossY, graf.Chart1->ValueToPixel(AxisId::Left, c.exact(graf.CursorX)),
                        0.51);
        }
        graf.DataMarkerClick();
        EXPECT_FALSE(graf.DataReaderOn());
    }
}

TEST_F(VisaGrafReaders, DataReaderKeepsItsReadingBesideTheCurve) {
    Curve({2, 4, 6}, {1, 2, 3});
    graf.Chart1->BottomAxis().SetMinMax(0, 10);
    graf.Chart1->LeftAxis().SetMinMax(0, 10);
    graf.DataMarkerClick();
    graf.Chart1MouseMove(Px(3, 5));
    ASSERT_NEAR(graf.CursorY, 1.5, 0.02);
    const std::string shown = Text(graf.yv);
    graf.Chart1MouseMove(Px(1, 7)); // left of the first point
    EXPECT_EQ(Text(graf.yv), shown);
    EXPECT_EQ(graf.CrossY, Px(1, 7).y()); // the line follows the pointer
    graf.Chart1MouseMove(Px(8, 7));       // right of the last
    EXPECT_EQ(Text(graf.yv), shown);
}

// Clicks on the chart (a curve picked for the data reader, a band too small to
// zoom) leave no mark: only the reader's one cross hair is on the chart.
TEST_F(VisaGrafReaders, SwitchingReadersAndClickingLeaveNoMarkBehind) {
    Curve({0, 1e6}, {0, 1});
    const QRect plot = RoundAxes();
    const auto onlyTheCrossHair = [&](const char* when) {
        EXPECT_EQ(CrossHairs(), 1) << when;
        EXPECT_EQ(graf.Chart1->Overlays().size(), 1u) << when;
    };
    graf.ScreenMarkerClick();
    const QPoint a(plot.left() + 200, plot.bottom() - 200);
    graf.Chart1MouseMove(a);
    Press(a);
    onlyTheCrossHair("a click with the screen reader");

    graf.DataMarkerClick();
    ASSERT_TRUE(graf.DataReaderOn());
    const QPoint b(plot.left() + 300, plot.bottom() - 100);
    graf.Chart1MouseMove(b);
    onlyTheCrossHair("the data reader's first move");
    Press(QPoint(b.x(), graf.CrossY)); // picks the curve
    graf.Chart1MouseMove(b + QPoint(1, 0));
    onlyTheCrossHair("a click on the curve");

    // A band of a few pixels zooms nothing and goes with the release.
    graf.Chart1MouseDown(Qt::LeftButton, Qt::NoModifier, b);
    graf.Chart1MouseMove(b + QPoint(2, 2));
    graf.Chart1MouseMove(b + QPoint(3, 3));
    graf.Chart1MouseUp(b + QPoint(3, 3));
    onlyTheCrossHair("a small band");
}

TEST_F(VisaGrafReaders, TabSpaceAndTheLegendMoveTheDataReaderToVisibleCurves) {
    chart::Series* a = Curve({0, 1}, {0, 1});
    chart::Series* b = Curve({0, 1}, {1, 2});
    Curve({0, 1}, {2, 3});
    graf.AutoScale();
    b->active = false;
    graf.DataMarkerClick();
    ASSERT_EQ(graf.DataSeriesIndex, 0);
    graf.FormKeyUp(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(graf.DataSeriesIndex, 2); // the hidden one is passed over
    graf.FormKeyUp(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(graf.DataSeriesIndex, 0); // and round again
    graf.FormKeyUp(Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(graf.DataSeriesIndex, 0);

    // Hiding the followed curve through the legend moves the reader on.
    a->active = false; // as the chart does before it reports the click
    graf.Chart1ClickLegend(Qt::LeftButton, 0);
    EXPECT_EQ(graf.DataSeriesIndex, 2);
    graf.FormKeyUp(Qt::Key_Tab, Qt::NoModifier); // the only visible curve
    EXPECT_EQ(graf.DataSeriesIndex, 2);
    graf.Chart1->SeriesAt(2)->active = false;
    graf.Chart1ClickLegend(Qt::LeftButton, 2);
    EXPECT_EQ(graf.DataSeriesIndex, 2); // none visible: it stays

    // With no visible curve the data reader does not start.
    graf.DataMarkerClick();
    graf.DataMarkerClick();
    EXPECT_FALSE(graf.DataReaderOn());
    EXPECT_TRUE(graf.CursorPanel->isHidden());
}

TEST_F(VisaGrafReaders, LegendClicksToggleOrEditTheCurve) {
    graf.Chart1->legendVisible = true;
    Curve({0, 1}, {0, 1})->title = "first";
    Curve({0, 1}, {1, 2});
    graf.AutoScale();
    QPoint entry;
    for (int y = 0; y < 60 && entry.isNull(); ++y) {
        const chart::HitResult hit = graf.Chart1->HitTest(QPoint(graf.Chart1->width() - 60, y));
        if (hit.kind == chart::HitKind::Legend && hit.series == 0)
            entry = QPoint(graf.Chart1->width() - 60, y);
    }
    ASSERT_FALSE(entry.isNull());
    Press(entry);
    EXPECT_FALSE(graf.Chart1->SeriesAt(0)->active);
    Press(entry);
    EXPECT_TRUE(graf.Chart1->SeriesAt(0)->active);

    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        EXPECT_EQ(d.namn->text().toStdString(), "first");
        forms::Click(d, "Button2");
    });
    Press(entry, Qt::RightButton);
    EXPECT_TRUE(graf.Chart1->SeriesAt(0)->active);

    // A double click that starts on the legend leaves the zoom alone.
    graf.Chart1MouseDown(Qt::LeftButton, Qt::NoModifier, Px(0.1, 0.1));
    graf.Chart1MouseMove(Px(0.9, 1.9));
    graf.Chart1MouseUp(Px(0.9, 1.9));
    ASSERT_EQ(graf.ZoomStack().size(), 1u);
    const double min = graf.Chart1->BottomAxis().Min();
    graf.Chart1MouseDown(Qt::LeftButton, Qt::NoModifier, entry);
    graf.Chart1DblClick();
    EXPECT_EQ(graf.ZoomStack().size(), 1u);
    EXPECT_EQ(graf.Chart1->BottomAxis().Min(), min);
}

TEST_F(VisaGrafReaders, PressesOnAxesCurvesAndTitleOpenTheirDialogs) {
    Curve({0, 5, 10}, {0, 5, 10});
    graf.AutoScale();
    graf.Chart1->titleLines = {"Heading"};
    graf.Chart1->titleVisible = true;
    const QRect plot = graf.Chart1->PlotRect();
    const QPoint left(plot.left() - 30, plot.center().y());
    const QPoint bottom(plot.center().x(), plot.bottom() + 20);
    const QPoint title(plot.center().x(), plot.top() - 10);
    ASSERT_EQ(graf.Chart1->HitTest(title).kind, chart::HitKind::Title);

    const auto axisDialog = [](int caption) {
        CurrentScript().ExpectForm<TVisaGrafAxis>([caption](TVisaGrafAxis& d) {
            EXPECT_EQ(d.Caption().toStdString(), base::Msg(caption));
            forms::Click(d, "Button2");
        });
    };
    axisDialog(358);
    Press(left);
    axisDialog(357);
    Press(bottom);
    Press(QPoint(plot.right() + 10, plot.center().y())); // no right axis: nothing to edit
    graf.Chart1->AddSeries("r")->AddXY(1, 1);
    graf.Chart1->SeriesAt(1)->vertAxis = AxisId::Right;
    axisDialog(846);
    Press(QPoint(graf.Chart1->PlotRect().right() + 30, plot.center().y()));
    CurrentScript().ExpectForm<TVisaGrafTitle>(
        [](TVisaGrafTitle& d) { forms::Click(d, "Button2"); });
    Press(title);
    CurrentScript().ExpectForm<TVisaGrafLineStyle>(
        [](TVisaGrafLineStyle& d) { forms::Click(d, "Button2"); });
    Press(Px(5, 5));

    // With a reader on, the axes and the title do nothing; a curve press
    // gives the data reader that curve.
    graf.DataMarkerClick();
    Press(left);
    Press(title);
    graf.Chart1MouseMove(Px(5, 5));
    EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::SplitHCursor);
    graf.DataSeriesIndex = 1;
    Press(Px(5, 5));
    EXPECT_EQ(graf.DataSeriesIndex, 0);
    graf.ScreenMarkerClick();
    Press(Px(5, 5)); // the screen reader: nothing
    graf.ScreenMarkerClick();

    // No reader: the hand over the chart's parts, the arrow elsewhere.
    graf.Chart1MouseMove(left);
    EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::PointingHandCursor);
    graf.Chart1MouseMove(Px(2, 8));
    EXPECT_EQ(graf.Chart1->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(VisaGrafReaders, HidingClosingOrDeletingEveryCurveEndsTheReaders) {
    Curve({0, 1}, {0, 1});
    Curve({0, 1}, {1, 0});
    graf.ScreenMarkerClick();
    graf.hide();
    EXPECT_FALSE(graf.ScreenReaderOn());
    EXPECT_TRUE(graf.CursorPanel->isHidden());
    EXPECT_EQ(graf.CrossX, -1);

    graf.show();
    graf.DataMarkerClick();
    graf.DataSeriesIndex = 1;
    CurrentScript().ExpectMessage().WithCaption(base::LoadStr(6)).Answer(forms::mrYes);
    graf.DeleteallcurvesClick();
    EXPECT_FALSE(graf.DataReaderOn());
    EXPECT_TRUE(graf.CursorPanel->isHidden());
    EXPECT_EQ(graf.DataSeriesIndex, 0);
    graf.ScreenMarkerClick(); // no curves: it does not start
    EXPECT_FALSE(graf.ScreenReaderOn());

    Curve({0, 1}, {0, 1});
    Curve({0, 1}, {1, 0});
    graf.DataMarkerClick();
    graf.DataSeriesIndex = 1;
    graf.close();
    EXPECT_FALSE(graf.DataReaderOn());
    EXPECT_EQ(graf.DataSeriesIndex, 0);
}

TEST_F(VisaGrafReaders, WarningStripShowsWhenTheLegendCannotHoldEveryCurve) {
    graf.Chart1->legendVisible = true;
    for (int k = 0; k < 80; ++k)
        Curve({0, 1}, {double(k), double(k)});
    graf.Chart1->RedrawNow();
    EXPECT_FALSE(graf.WarningPanel->isHidden());
    graf.Chart1->legendVisible = false;
    graf.Chart1->RedrawNow();
    EXPECT_TRUE(graf.WarningPanel->isHidden());
    graf.Chart1->legendVisible = true;
    while (graf.Chart1->SeriesCount() > 2)
        graf.Chart1->RemoveSeries(0);
    graf.Chart1->RedrawNow();
    EXPECT_TRUE(graf.WarningPanel->isHidden());
}

TEST_F(VisaGrafReaders, ChartKeysReachTheWindowFirst) {
    Curve({0, 1}, {0, 1});
    Curve({0, 1}, {1, 2});
    graf.AutoScale();
    const auto send = [&](QEvent::Type type, int key, bool repeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        return QCoreApplication::sendEvent(graf.Chart1, &e);
    };
    send(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_FALSE(graf.ReferenceArmed);
    send(QEvent::KeyRelease, Qt::Key_Shift, true); // a held key repeating is not a release
    EXPECT_FALSE(graf.ReferenceArmed);
    send(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_TRUE(graf.ReferenceArmed);

    graf.DataMarkerClick();
    graf.Chart1MouseMove(Px(0.5, 1));
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Tab)); // kept from the focus chain
    send(QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(graf.DataSeriesIndex, 1);
    EXPECT_NEAR(graf.CursorY, 1.5, 0.02); // read again on the new curve
    send(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(graf.ReaderPosition(), Px(0.5, 1) - QPoint(1, 0));
}

TEST(VisaGrafTexts, CaptionAxisTitlesAndWarningFollowTheLanguage) {
    struct Case {
        bool swedish;
        const char *caption, *bottom, *left, *warning;
    };
    const Case cases[] = {
        {false, "Plot", "Time [s]", "Amplitude", "Warning! All curves are not shown in legend "},
        {true, "Graf", "Tid [s]", "Amplitud", "Varning! Alla kurvor visas inte i legenden "},
    };
    for (const Case& c : cases) {
        base::SwedishUI = c.swedish;
        TVisaGraf g(nullptr);
        base::SwedishUI = false;
        EXPECT_EQ(g.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(g.Chart1->BottomAxis().title.toStdString(), c.bottom);
        EXPECT_EQ(g.Chart1->LeftAxis().title.toStdString(), c.left);
        EXPECT_EQ(g.LegendWarning->text().toStdString(), c.warning);
        EXPECT_FALSE(g.Chart1->titleVisible); // owners show it
        EXPECT_EQ(g.Chart1->LeftAxis().Label(1234.5).toStdString(), "1.23E+03");
        const char* readOut[] = {"X:", "xv", "Y:", "yv", "dX:", "NA", "dY:", "NA"};
        const QLabel* labels[] = {g.Label1,  g.xv,  g.Label2,  g.yv,
                                  g.dxlabel, g.dxm, g.dylabel, g.dym};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(labels[k]->text().toStdString(), readOut[k]);
    }
}

} // namespace
