/*
 * Exercises the chart window by calling its handlers directly: column import, fitting the axes,
 * zooming by band and wheel, closing, writing curve data, deleting and minimising. The mouse tests
 * turn axis values into pixels, so they need the chart size set in SetUp and the axes fitted by
 * Fill() before the first conversion. Each zoom changes that conversion, so positions are worked
 * out afresh for the next one.
 */
#include "results/forms/VisaGraf.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Script.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using chart::AxisId;

class VisaGraf : public ::testing::Test {
protected:
    // Pixel positions depend on the chart's size and on the room a legend would take, so both are
    // settled before each test.
    void SetUp() override {
        graf.Chart1->resize(800, 600);
        graf.Chart1->legendVisible = false;
    }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    // A curve 0…10 on both axes, fitted.
    void Fill() {
        chart::Series* s = graf.Chart1->AddSeries("s");
        s->AddXY(0, 0);
        s->AddXY(10, 10);
        // The fit adds 2.5 % of the range at each end: 0 to 10 becomes -0.25 to 10.25, the limits
        // the zoom tests look for after a refit.
        graf.AutoScale();
    }
    // Uses the axes as they stand at the call and rounds to whole pixels, so a value read back
    // from the point can be off by up to half a pixel.
    QPoint Px(double x, double y) const {
        return QPoint(int(std::lround(graf.Chart1->ValueToPixel(AxisId::Bottom, x))),
                      int(std::lround(graf.Chart1->ValueToPixel(AxisId::Left, y))));
    }
    void Band(QPoint a, QPoint b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        graf.Chart1MouseDown(Qt::LeftButton, mods, a);
        graf.Chart1MouseMove(b);
        graf.Chart1MouseUp(b);
    }

    QTemporaryDir dir;
    TVisaGraf graf{nullptr};
};

TEST_F(VisaGraf, CurvesFromColumnFiles) {
    // A comma is read as the decimal sign and the semicolon as a separator, so "1,5;2,5" is the
    // point 1.5, 2.5. The heading, the dashes and the line with a single number give no point.
    graf.AddCurveFromFile(1, 2, Write("data.dat", "Time Voltage\n1,5;2,5\n2 4\n-----\n3\n"));
    graf.AddCurveFromFile(1, 2, Write("data", "1 2"));
    graf.AddCurveFromFile(1, 2, Write("meas.run2.dat", "1 2"));
    ASSERT_EQ(graf.Chart1->SeriesCount(), 3);
    const chart::Series* s = graf.Chart1->SeriesAt(0);
    EXPECT_EQ(s->title.toStdString(), "data(1,2)");
    EXPECT_EQ(s->XValues(), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(s->YValues(), (std::vector<double>{2.5, 4}));
    // The title takes the part of the file name before its first dot: meas.run2.dat gives "meas",
    // and a name with no dot gives nothing.
    EXPECT_EQ(graf.Chart1->SeriesAt(1)->title.toStdString(), "(1,2)");
    EXPECT_EQ(graf.Chart1->SeriesAt(2)->title.toStdString(), "meas(1,2)");
    EXPECT_EQ(TVisaGraf::CheckColumnFile(dir.filePath("data.dat")), 0); // the dashes
    // A dash standing alone is not counted as a number.
    EXPECT_EQ(TVisaGraf::CountNumericFields("1 - 2"), 2);
}

TEST_F(VisaGraf, AutoScaleMargins) {
    chart::Series* s = graf.Chart1->AddSeries("s");
    s->AddXY(10, 100);
    s->AddXY(50, 1000);
    graf.AutoScale();
    // The x range is 40, so the margin is 1 on each side; the y range of 900 gives 22.5.
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Min(), 9);
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Max(), 51);
    EXPECT_DOUBLE_EQ(graf.Chart1->LeftAxis().Min(), 100 - 22.5);
    EXPECT_FALSE(graf.Chart1->LeftAxis().automatic);
    graf.Chart1->LeftAxis().logarithmic = true;
    graf.AutoScale();
    // On a logarithmic axis the margin is a factor instead: 100 · 0.95 and 1000 · 1.05.
    EXPECT_DOUBLE_EQ(graf.Chart1->LeftAxis().Min(), 95);
    EXPECT_DOUBLE_EQ(graf.Chart1->LeftAxis().Max(), 1050);
}

TEST_F(VisaGraf, ZoomStackAndUndo) {
    Fill();
    const auto bottom = [&] {
        return std::make_pair(graf.Chart1->BottomAxis().Min(), graf.Chart1->BottomAxis().Max());
    };
    // The band is 50 pixels high but only 5 wide; one short side is enough to ignore it.
    Band(Px(2, 8), Px(2, 8) + QPoint(5, 50)); // a 5-pixel band does nothing
    EXPECT_TRUE(graf.ZoomStack().empty());
    Band(Px(1, 9), Px(9, 1));
    const auto first = bottom();
    Band(Px(2, 8), Px(8, 2));
    const auto second = bottom();
    Band(Px(3, 7), Px(7, 3));
    EXPECT_EQ(graf.ZoomStack().size(), 3u);
    EXPECT_NEAR(second.first, 2, 0.05);
    // Drops the top record and shows the one below, with exactly the limits it had, hence the
    // comparison without a tolerance.
    graf.Chart1DblClick();
    EXPECT_EQ(bottom(), second);
    EXPECT_EQ(graf.ZoomStack().size(), 2u);
    graf.Chart1DblClick();
    EXPECT_EQ(bottom(), first);
    graf.Chart1DblClick(); // one record left: undo zoom refits
    EXPECT_TRUE(graf.ZoomStack().empty());
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Min(), -0.25);

    Band(Px(1, 9), Px(9, 1));
    Band(Px(2, 8), Px(8, 2));
    // After a press with Shift, the double click leaves neither of the two records, where a plain
    // one would have left the first.
    graf.Chart1MouseDown(Qt::LeftButton, Qt::ShiftModifier, Px(5, 5));
    graf.Chart1MouseUp(Px(5, 5));
    graf.Chart1DblClick();
    EXPECT_TRUE(graf.ZoomStack().empty());
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Max(), 10.25);
}

TEST_F(VisaGraf, WheelZoomsAboutThePointer) {
    Fill();
    graf.Chart1->BottomAxis().SetMinMax(0, 10);
    graf.Chart1->LeftAxis().SetMinMax(0, 10);
    const QPoint p = Px(4, 6);
    // Read back from the rounded pixel, since the zoom centres on the value under the pointer and
    // not exactly on 4.
    const double x = graf.Chart1->PixelToValue(AxisId::Bottom, p.x());
    for (int k = 0; k < 4; ++k)
        graf.FormMouseWheel(true, p);
    // Each step stretches the distance from the pointer to both ends by 1.1. Four steps give
    // 1.4641, so with x = 4 the axis runs from about -1.86 to 12.78.
    const double f = std::pow(1.1, 4);
    EXPECT_NEAR(graf.Chart1->BottomAxis().Min(), x - x * f, 1e-9);
    EXPECT_NEAR(graf.Chart1->BottomAxis().Max(), x + (10 - x) * f, 1e-9);
    graf.FormMouseWheel(false, QPoint(0, 0)); // outside the axes: nothing
    EXPECT_NEAR(graf.Chart1->BottomAxis().Min(), x - x * f, 1e-9);
}

TEST_F(VisaGraf, CloseResetsBottomAndLeftOnly) {
    Fill();
    graf.Chart1->BottomAxis().logarithmic = true;
    graf.Chart1->LeftAxis().minorTickCount = 8;
    graf.Chart1->RightAxis().logarithmic = true;
    graf.Chart1->RightAxis().SetMinMax(1, 100);
    // With this set, the window is left minimised after closing, which the last check looks at.
    graf.CreateAsMinimized = true;
    graf.close();
    EXPECT_TRUE(graf.Closed);
    EXPECT_EQ(graf.Chart1->SeriesCount(), 0);
    EXPECT_TRUE(graf.Chart1->BottomAxis().automatic);
    EXPECT_FALSE(graf.Chart1->BottomAxis().logarithmic);
    EXPECT_EQ(graf.Chart1->LeftAxis().minorTickCount, 9);
    // The right axis keeps its logarithmic scale and its fixed limits through the close.
    EXPECT_TRUE(graf.Chart1->RightAxis().logarithmic);
    EXPECT_FALSE(graf.Chart1->RightAxis().automatic);
    EXPECT_TRUE(graf.windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(VisaGraf, CurveDataNeedsTheSameX) {
    chart::Series* a = graf.Chart1->AddSeries("a");
    chart::Series* b = graf.Chart1->AddSeries("b");
    a->SetXY({0, 0.000123456789, 2}, {1234567, 2, 3});
    b->SetXY({0, 1, 2}, {4, 5, -0.0});
    const QString file = dir.filePath("curves.dat");
    // The middle x differ, so the call returns the message and no file is created.
    EXPECT_EQ(graf.WriteCurveData({0, 1}, file).toStdString(), base::LoadStr(473));
    EXPECT_FALSE(QFileInfo::exists(file));
    b->SetX(1, 0.000123456789);
    EXPECT_EQ(graf.WriteCurveData({0, 1}, file), QString());
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file.toStdString(), text, error));
    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(text, "0 1.23457e+06 4\n0.000123457 2 5\n2 3 0\n"); // no "-0"
    // A folder that does not exist comes back as an error text; success is the empty string.
    EXPECT_NE(graf.WriteCurveData({0}, dir.filePath("no/such/dir.dat")), QString());
}

TEST_F(VisaGraf, DeleteAllCurvesAsks) {
    Fill();
    auto& script = forms::CurrentScript();
    script.ExpectMessage().WithCaption("Confirm delete").Answer(forms::mrNo);
    graf.DeleteallcurvesClick();
    EXPECT_EQ(graf.Chart1->SeriesCount(), 1);
    script.ExpectMessage().WithCaption("Confirm delete").Answer(forms::mrYes);
    graf.DeleteallcurvesClick();
    EXPECT_EQ(graf.Chart1->SeriesCount(), 0);
    // Fill() had fixed the axis limits; removing the last curve makes the axis automatic again.
    EXPECT_TRUE(graf.Chart1->LeftAxis().automatic);
    // This fixture has no TearDown that looks for unused expectations, so the test does it itself.
    script.VerifyAllConsumed();
}

TEST_F(VisaGraf, RestoringFromMinimisedRefitsAndTellsTheWindowList) {
    struct Host : PlotWindowHost {
        bool WindowListVisible() const override { return true; }
        void UpdateWindowList() override { ++updates; }
        int updates = 0;
    } host;
    // The host is set for the class, not for this window, and is a local variable here; it has to
    // be cleared before the test returns.
    TVisaGraf::SetHost(&host);
    Fill();
    graf.Chart1->BottomAxis().SetMinMax(3, 4);
    graf.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(graf.Chart1->BottomAxis().Max(), 4); // minimising keeps the view
    graf.setWindowState(Qt::WindowNoState);
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Min(), -0.25);
    EXPECT_DOUBLE_EQ(graf.Chart1->BottomAxis().Max(), 10.25);
    // One update for minimising and one for restoring; closing adds the third.
    EXPECT_EQ(host.updates, 2);
    graf.close();
    EXPECT_EQ(host.updates, 3);
    TVisaGraf::SetHost(nullptr);
}

} // namespace
