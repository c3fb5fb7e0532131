// The polar chart: where a point at an angle and a radius lands, what is
// painted there, and the legend of the active curves.
#include "platform/chart/Chart.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

double Dist(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Radii from 0 (the centre) to the largest, angles counter-clockwise from
// the right: (θ, r) lands at centre + R·r/rmax·(cos θ, −sin θ).
TEST(PolarChart, PointsLandAtTheirAngleAndRadius) {
    Chart chart;
    chart.resize(639, 465);
    chart.titleLines = {"Normalised far-field"};
    PolarSeries* s = chart.AddPolarSeries("cut");
    for (int k = 0; k <= 12; ++k)
        s->AddXY(15 * k, 0.5 + std::sin(15 * k * M_PI / 180)); // largest 1.5 at 90°
    const PolarFrame f = chart.Polar();
    EXPECT_EQ(f.rx, f.ry); // circled
    const double R = f.rx;
    EXPECT_GT(R, 150);
    struct Case {
        double angle, radius;
    } cases[] = {{0, 0}, {90, 1.5}, {0, 0.75}, {180, 1.5}, {210, 1.5}, {45, 0.3}, {-30, 1.2}};
    for (const auto& c : cases) {
        const double a = c.angle * M_PI / 180, r = R * c.radius / 1.5;
        const QPointF want = f.centre + QPointF(r * std::cos(a), -r * std::sin(a));
        EXPECT_LT(Dist(chart.PolarToPixel(c.angle, c.radius), want), 1e-9)
            << c.angle << " " << c.radius;
    }
    // The frame stays inside the chart, left of the legend, below the title.
    EXPECT_GT(f.centre.y() - R, QFontMetrics(chart.titleFont).height());
    EXPECT_LT(f.centre.x() + R, chart.width() - 130);
    EXPECT_GT(f.centre.x() - R, 0);
    EXPECT_LT(f.centre.y() + R, chart.height());
}

// Painted: the curve passes through (90°, rmax), the top of the frame, and
// through its own points elsewhere; nothing of it at the centre.
TEST(PolarChart, CurveIsPaintedThroughItsPoints) {
    Chart chart;
    chart.resize(639, 465);
    PolarSeries* s = chart.AddPolarSeries("cut");
    s->color = QColor(255, 0, 0);
    s->penWidth = 2;
    for (int k = 0; k <= 180; ++k)
        s->AddXY(k, std::pow(std::sin(k * M_PI / 180), 2) * 2); // rmax 2 at 90°
    const QImage image = chart.ToImage(chart.size());
    const auto colourAt = [&](QPointF p) {
        return image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    const QPointF top = chart.PolarToPixel(90, 2);
    EXPECT_NEAR(top.y(), chart.Polar().centre.y() - chart.Polar().ry, 1e-9);
    EXPECT_EQ(colourAt(top + QPointF(0, 0.5)), QColor(255, 0, 0));
    const double r45 = 2 * 0.5;
    EXPECT_EQ(colourAt(chart.PolarToPixel(45, r45)), QColor(255, 0, 0));
    EXPECT_NE(colourAt(chart.PolarToPixel(270, 1)), QColor(255, 0, 0));
}

// Only active curves are listed; an entry reports its curve's index and
// leaves it as it is.
TEST(PolarChart, LegendListsActiveCurvesAndReportsTheirIndex) {
    Chart chart;
    chart.resize(639, 465);
    chart.legendChecks = false;
    PolarSeries* hidden = chart.AddPolarSeries("first");
    hidden->AddXY(0, 1);
    hidden->active = false;
    chart.AddPolarSeries("second")->AddXY(90, 1);
    EXPECT_EQ(chart.LegendEntries(), (std::vector<int>{1}));
    int clicked = -1;
    QObject::connect(&chart, &Chart::LegendClicked, [&](int i, Qt::MouseButton) { clicked = i; });
    const QPoint entry(chart.width() - 60, 12);
    const HitResult hit = chart.HitTest(entry);
    ASSERT_EQ(hit.kind, HitKind::Legend);
    EXPECT_EQ(hit.series, 1);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(entry), chart.mapToGlobal(QPointF(entry)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &e);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(chart.SeriesAt(1)->active);
    EXPECT_FALSE(chart.SeriesAt(0)->active);
    // No second entry below the first.
    EXPECT_NE(chart.HitTest(entry + QPoint(0, 20)).kind, HitKind::Legend);
}

} // namespace
} // namespace chart
