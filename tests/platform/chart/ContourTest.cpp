// Isolines of lattices with known closed forms, and the contour series that
// draws them at its levels.
#include "platform/chart/Chart.h"
#include "platform/chart/Isolines.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

TEST(Isolines, PlaneGivesStraightLinesOnTheirLevels) {
    // v = x + 2z on a 5 x 4 lattice.
    std::vector<std::vector<double>> v(5, std::vector<double>(4));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            v[i][j] = i + 2 * j;
    for (double level : {0.5, 3.25, 6.0, 9.75}) {
        const auto segs = Isolines(v, level);
        ASSERT_FALSE(segs.empty()) << level;
        for (const auto& s : segs) {
            EXPECT_NEAR(s.x1 + 2 * s.y1, level, 1e-12);
            EXPECT_NEAR(s.x2 + 2 * s.y2, level, 1e-12);
            // All on one line of slope -1/2.
            if (s.x2 != s.x1)
                EXPECT_NEAR((s.y2 - s.y1) / (s.x2 - s.x1), -0.5, 1e-12);
        }
    }
    std::vector<std::vector<double>> flat(3, std::vector<double>(3, 2.0));
    EXPECT_TRUE(Isolines(flat, 2.0).empty());
}

TEST(Isolines, SaddleGivesTwoSegmentsThatDoNotCross) {
    // High corners (0,0) and (1,1) at 1, low ones at `low`, level 0.5: a mean
    // at or above the level joins the high corners and cuts off the low ones.
    for (double low : {0.2, -0.4}) {
        const std::vector<std::vector<double>> v = {{1, low}, {low, 1}};
        const auto segs = Isolines(v, 0.5);
        ASSERT_EQ(segs.size(), 2u) << low;
        const bool highJoined = (2 + 2 * low) / 4 >= 0.5;
        for (const auto& s : segs) {
            // The corner a segment cuts off is the one nearest its midpoint.
            const double mx = (s.x1 + s.x2) / 2, my = (s.y1 + s.y2) / 2;
            const bool nearLowCorner = std::abs(mx - my) > std::abs(mx + my - 1);
            EXPECT_EQ(nearLowCorner, highJoined) << low;
        }
        // Both segments cut off opposite corners: their midpoints lie on
        // opposite sides of the cell centre, so they cannot cross.
        const double m0x = (segs[0].x1 + segs[0].x2) / 2 - 0.5,
                     m1x = (segs[1].x1 + segs[1].x2) / 2 - 0.5;
        EXPECT_LT(m0x * m1x, 0) << low;
    }
}

// The map's 16 levels vmin + k(vmax - vmin)/15 over v = x + 2z on a 5 x 4
// lattice: every level strictly inside the range is one straight polyline
// whose vertices all lie on it.
TEST(Isolines, PlaneGivesOnePolylinePerLevel) {
    std::vector<std::vector<double>> v(5, std::vector<double>(4));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            v[i][j] = i + 2 * j;
    const double vmin = 0, vmax = 10;
    for (int k = 1; k < 15; ++k) {
        const double level = vmin + k * (vmax - vmin) / 15;
        const auto paths = IsolinePaths(v, level);
        ASSERT_EQ(paths.size(), 1u) << level;
        ASSERT_GE(paths[0].size(), 2u) << level;
        for (const IsoPoint& p : paths[0])
            EXPECT_NEAR(p.x + 2 * p.y, level, 1e-12) << level;
        // Open, from one border of the lattice to another.
        const IsoPoint a = paths[0].front(), b = paths[0].back();
        EXPECT_FALSE(a.x == b.x && a.y == b.y) << level;
        for (const IsoPoint& end : {a, b})
            EXPECT_TRUE(end.x == 0 || end.x == 4 || end.y == 0 || end.y == 3) << level;
    }
    // All values equal: no line at their own level.
    const std::vector<std::vector<double>> flat(5, std::vector<double>(4, 3.0));
    EXPECT_TRUE(IsolinePaths(flat, 3.0).empty());
}

// v = distance from (20, 20) on a 41 x 41 lattice: the level 7.5 is one
// closed line whose vertices lie within the linear interpolation's error
// (h²/8 · max|v''| = 1/(8 · 7.5)) of the circle, and which encloses π·7.5².
TEST(Isolines, RadialFieldGivesAClosedCircle) {
    std::vector<std::vector<double>> v(41, std::vector<double>(41));
    for (int i = 0; i < 41; ++i)
        for (int j = 0; j < 41; ++j)
            v[i][j] = std::hypot(i - 20.0, j - 20.0);
    const double rho = 7.5;
    const auto paths = IsolinePaths(v, rho);
    ASSERT_EQ(paths.size(), 1u);
    const auto& path = paths[0];
    ASSERT_GT(path.size(), 20u);
    EXPECT_EQ(path.front().x, path.back().x);
    EXPECT_EQ(path.front().y, path.back().y);
    double area = 0;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        EXPECT_NEAR(std::hypot(path[k].x - 20, path[k].y - 20), rho, 1 / (8 * rho));
        area += path[k].x * path[k + 1].y - path[k + 1].x * path[k].y;
    }
    EXPECT_NEAR(std::abs(area) / 2, M_PI * rho * rho, 0.01 * M_PI * rho * rho);
}

// A cell with a corner that is not a number draws nothing; its neighbours do.
TEST(Isolines, CellsWithoutAValueAreLeftOut) {
    std::vector<std::vector<double>> v = {{0, 0, 0}, {1, NAN, 1}, {2, 2, 2}};
    const auto segs = Isolines(v, 0.5);
    EXPECT_TRUE(segs.empty());
    v[1][1] = 1;
    EXPECT_EQ(Isolines(v, 0.5).size(), 2u);
}

TEST(ContourSeries, LatticeFromItsPoints) {
    ContourSeries c;
    c.AddXYZ(0, 1, 0);
    c.AddXYZ(1, 2, 0);
    c.AddXYZ(1, 5, 1);
    const auto v = c.Lattice();
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(v[0].size(), 2u);
    EXPECT_EQ(v[1][1], 5);
    EXPECT_TRUE(std::isnan(v[0][1]));
    EXPECT_EQ(c.VerticalRange(false).max, 1);
    // An index far beyond the points' count sizes nothing.
    c.AddXYZ(1e9, 1, 0);
    EXPECT_TRUE(c.Lattice().empty());
    c.Clear();
    EXPECT_TRUE(c.ZValues().empty() && c.Count() == 0);
}

// v = i over a 5 x 3 lattice at the level 2.5: a vertical line at i = 2.5 in
// the level's colour, nothing at i = 1.5.
TEST(ContourSeries, IsolineIsDrawnWhereTheFieldCrossesItsLevel) {
    Chart chart;
    chart.resize(500, 300);
    chart.legendVisible = false;
    ContourSeries* c = chart.AddContourSeries("map");
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            c->AddXYZ(i, i, j);
    c->levels = {{2.5, QColor(255, 0, 0)}};
    c->penWidth = 2;
    chart.BottomAxis().SetMinMax(-0.1, 4.1);
    chart.LeftAxis().SetMinMax(-0.1, 2.1);
    const QImage image = chart.ToImage(chart.size());
    const auto at = [&](double i, double j) {
        return image.pixelColor(int(std::lround(chart.ValueToPixel(AxisId::Bottom, i))),
                                int(std::lround(chart.ValueToPixel(AxisId::Left, j))));
    };
    for (double j : {0.2, 1.0, 1.8}) {
        EXPECT_EQ(at(2.5, j), QColor(255, 0, 0)) << j;
        EXPECT_EQ(at(1.5, j), QColor(Qt::white)) << j;
    }
    // The vertical axis spans the depth, not the values.
    chart.LeftAxis().automatic = true;
    chart.UpdateAutomaticAxes();
    EXPECT_EQ(chart.LeftAxis().Max(), 2);
}

} // namespace
} // namespace chart
