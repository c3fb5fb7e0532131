// The frequency-point editor on the chart: selecting, dragging, typing,
// adding and removing points, the axis fields and fitting.
#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "tests/shield/ShieldFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include <cmath>

namespace {

class PointEditorTest : public ShieldTest {
protected:
    void SetUp() override {
        ShieldTest::SetUp();
        d = BerSkal;
        d->resize(1000, 700);
        d->show(); // shows the mesh of the built-in defaults
        d->RadioButton3Click();
        d->Chart1->RedrawNow();
    }
    QPoint Pixel(double x, double y) const {
        return QPoint(int(std::lround(d->Chart1->ValueToPixel(chart::AxisId::Bottom, x))),
                      int(std::lround(d->Chart1->ValueToPixel(chart::AxisId::Left, y))));
    }
    // A press as the chart reports it: first the press, then the point hit.
    void Press(QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, at, d->Chart1->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d->Chart1, &e);
    }
    void Drag(QPoint to) {
        QMouseEvent e(QEvent::MouseMove, to, d->Chart1->mapToGlobal(to), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d->Chart1, &e);
    }
    void Release(QPoint at) {
        QMouseEvent e(QEvent::MouseButtonRelease, at, d->Chart1->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d->Chart1, &e);
    }
    std::vector<double> Xs() const { return d->Series1->XValues(); }

    TBerSkal* d = nullptr;
};

TEST_F(PointEditorTest, ClickDragAndReleaseKeepTheSelectionOnItsPoint) {
    // The second default point, (100 kHz, 50 dB).
    const QPoint p2 = Pixel(1e5, 50);
    Press(p2);
    EXPECT_TRUE(d->PointSelected);
    EXPECT_EQ(d->SelectedPoint, 1);
    EXPECT_EQ(d->Label23->text(), "2(4)");
    ASSERT_EQ(d->Chart1->Overlays().size(), 1u);
    EXPECT_EQ(d->Chart1->Overlays()[0].kind, chart::Overlay::Square);
    EXPECT_EQ(d->Chart1->Overlays()[0].rect.center(), p2);
    // Dragged to (3 MHz, 40 dB) on the log axis, then past the third point.
    const QPoint target = Pixel(3e6, 40);
    Drag(target);
    const double px = d->Chart1->ValueToPixel(chart::AxisId::Bottom, d->Series1->X(1));
    const double py = d->Chart1->ValueToPixel(chart::AxisId::Left, d->Series1->Y(1));
    EXPECT_NEAR(px, target.x(), 1.0);
    EXPECT_NEAR(py, target.y(), 1.0);
    Drag(Pixel(3e7, 40));
    Release(Pixel(3e7, 40));
    EXPECT_FALSE(d->Dragging);
    const std::vector<double> xs = Xs();
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    // The selection followed the moved point to its new place.
    EXPECT_EQ(d->SelectedPoint, 2);
    EXPECT_NEAR(d->Series1->Y(2), 40, 1);
    EXPECT_EQ(d->Label23->text(), "3(4)");
}

TEST_F(PointEditorTest, PressesOffThePointsChangeNothing) {
    const auto axis = std::make_pair(d->Chart1->BottomAxis().Min(), d->Chart1->BottomAxis().Max());
    const std::vector<double> before = Xs();
    // On the line between two points, then a drag over empty plot area.
    const QPoint mid((Pixel(1e5, 50).x() + Pixel(1e7, 50).x()) / 2, Pixel(1e5, 50).y());
    Press(mid);
    EXPECT_FALSE(d->PointSelected);
    const QPoint empty = Pixel(1e4, 5);
    Press(empty);
    Drag(Pixel(1e8, 20));
    Release(Pixel(1e8, 20));
    EXPECT_FALSE(d->PointSelected);
    EXPECT_EQ(Xs(), before);
    EXPECT_EQ(std::make_pair(d->Chart1->BottomAxis().Min(), d->Chart1->BottomAxis().Max()), axis);
}

TEST_F(PointEditorTest, TypedValuesWidenTheAxisAndEqualFrequenciesAreRefused) {
    Press(Pixel(1e5, 50));
    Release(Pixel(1e5, 50));
    d->xvalue->setText("1e10");
    d->ApplyXValue();
    EXPECT_EQ(d->Chart1->BottomAxis().Max(), 1e10);
    EXPECT_EQ(d->xstop->text(), "10G");
    EXPECT_EQ(d->Series1->X(3), 1e10);
    EXPECT_EQ(d->SelectedPoint, 3);
    // Onto another point's frequency: the point keeps its own.
    d->xvalue->setText("1000");
    d->ApplyXValue();
    EXPECT_EQ(d->Series1->X(3), 1e10);
    EXPECT_EQ(d->Series1->X(0), 1000);
}

TEST_F(PointEditorTest, AddingAndRemovingPoints) {
    d->nosampl->setValue(5);
    ASSERT_EQ(d->Series1->Count(), 5);
    EXPECT_EQ(d->Series1->X(4), 2e9); // twice the last on a log axis
    EXPECT_EQ(d->Series1->Y(4), 30);
    EXPECT_EQ(d->Chart1->BottomAxis().Max(), 4e9);
    d->logplot->setChecked(false);
    d->logplotClick();
    const double range = d->Chart1->BottomAxis().Max() - d->Chart1->BottomAxis().Min();
    d->nosampl->setValue(6);
    EXPECT_DOUBLE_EQ(d->Series1->X(5), 2e9 + 0.1 * range);
    d->nosampl->setValue(2);
    EXPECT_EQ(d->Series1->Count(), 2);
    d->nosampl->setValue(1); // held at 2
    EXPECT_EQ(d->Series1->Count(), 2);
    d->nosampl->setValue(100);
    EXPECT_EQ(d->Series1->Count(), 100);
    d->nosampl->setValue(101);
    EXPECT_EQ(d->Series1->Count(), 100);
}

TEST_F(PointEditorTest, AxisFieldsAndFitting) {
    struct Case {
        TNumEdit* TBerSkal::*field;
        const char* text;
        int message;
    } const cases[] = {
        {&TBerSkal::xstart, "x", 200},    {&TBerSkal::xstart, "0", 207},
        {&TBerSkal::xstart, "1e12", 208}, {&TBerSkal::xstop, "1", 208},
        {&TBerSkal::ystart, "-1", 456},   {&TBerSkal::ystart, "500", 268},
        {&TBerSkal::ystop, "0", 268},
    };
    for (const Case& c : cases) {
        (d->*c.field)->setText(c.text);
        Script().ExpectMessage().WithText(base::LoadStr(c.message));
        if (c.field == &TBerSkal::xstart)
            d->xstartExit();
        else if (c.field == &TBerSkal::xstop)
            d->xstopExit();
        else if (c.field == &TBerSkal::ystart)
            d->ystartExit();
        else
            d->ystopExit();
    }
    // A range that leaves a point out warns; fitting brings it back.
    d->xstop->setText("1e8");
    d->xstopExit();
    EXPECT_TRUE(d->LabelWarning->isVisibleTo(d));
    d->LabelWarningClick();
    EXPECT_FALSE(d->LabelWarning->isVisibleTo(d));
    EXPECT_EQ(d->Chart1->BottomAxis().Min(), 500);
    EXPECT_EQ(d->Chart1->BottomAxis().Max(), 2e9);
    EXPECT_EQ(d->Chart1->LeftAxis().Min(), 0);
    EXPECT_EQ(d->Chart1->LeftAxis().Max(), 55);
    // Linear: ±10 % of the span, the minimum held at 1 Hz.
    d->logplot->setChecked(false);
    d->LabelWarningClick();
    EXPECT_EQ(d->Chart1->BottomAxis().Min(), 1);
    EXPECT_DOUBLE_EQ(d->Chart1->BottomAxis().Max(), 1e9 + 0.1 * (1e9 - 1000));
}

} // namespace
