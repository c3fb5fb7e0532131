/*
 * Drives the chart widget as a program would and looks at what comes out: ranges, ticks, label
 * texts, hit results, signals, painted pixels and exported files. The usual path is AddSeries,
 * points, axis ranges (taken from the points or set by SetMinMax), then a picture from ToImage or
 * grab, with ValueToPixel telling where in it a value should lie. That holds only while the chart
 * has the picture's size, so the pixel tests resize it to match. PlotRect moves with the axes'
 * labels and is read after the axes are set. Charts are widgets and need a QApplication.
 */
#include "platform/chart/Chart.h"

#include <gif_lib.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace chart {
namespace {

TEST(Chart, NewSeriesTakeTheFirstUnusedColour) {
    Chart chart;
    Series* a = chart.AddSeries("a");
    Series* b = chart.AddSeries("b");
    EXPECT_EQ(a->color, QColor(0, 0, 255));
    EXPECT_EQ(b->color, QColor(0, 128, 0));
    chart.RemoveSeries(0);
    // The pick goes by the colours in use, not by a count: blue is free again while green is still
    // held by "b".
    EXPECT_EQ(chart.AddSeries("c")->color, QColor(0, 0, 255));
}

// Curves over one axis hold it once; a change to one curve's points is that
// curve's alone, and its ranges follow it.
TEST(Chart, ASharedAxisChangesForOneCurveOnly) {
    Chart chart;
    Series* a = chart.AddSeries("a");
    Series* b = chart.AddSeries("b");
    const auto axis = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1, 2});
    a->SetSharedXY(axis, {5, 6, 7});
    b->SetSharedXY(axis, {-1, -2, -3});
    EXPECT_EQ(&a->XValues(), &b->XValues());
    EXPECT_EQ(a->XRange(false).max, 2);
    // The axis has three values, so two y values are refused; the three points set before must
    // survive, since the next lines change the third and append a fourth.
    EXPECT_THROW(a->SetSharedXY(axis, {1, 2}), std::invalid_argument);
    a->SetX(2, 10);
    a->AddXY(11, 8);
    b->Delete(0);
    // Each change gave its curve an x list of its own: for a, index 2 became 10 and 11 was
    // appended; for b, the first value went; and the axis both began with stays 0, 1, 2.
    EXPECT_EQ(a->XValues(), (std::vector<double>{0, 1, 10, 11}));
    EXPECT_EQ(b->XValues(), (std::vector<double>{1, 2}));
    EXPECT_EQ(*axis, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(a->XRange(false).max, 11);
    EXPECT_EQ(b->XRange(false).min, 1);
    EXPECT_EQ(a->Count(), 4);
    EXPECT_EQ(b->Count(), 2);
}

// A vertical axis's title stands clear of its widest tick label on both
// sides, however wide the labels grow.
TEST(Chart, VerticalAxisTitlesClearTheirTickLabels) {
    Chart chart;
    chart.resize(800, 600);
    const struct {
        double min, max;
    } ranges[] = {{0, 1}, {-1.5e-5, 1.5e-5}, {-123456789, 987654321}};
    for (const auto& r : ranges) {
        for (AxisId id : {AxisId::Left, AxisId::Right}) {
            Axis& axis = chart.GetAxis(id);
            axis.visible = true;
            axis.automatic = false;
            axis.SetMinMax(r.min, r.max);
            axis.title = "Amplitude";
        }
        // Read after both axes are set: their labels decide how wide the plot is, so measuring
        // after only one would give a rectangle that the second then moves.
        const QRect plot = chart.PlotRect();
        for (AxisId id : {AxisId::Left, AxisId::Right}) {
            const Axis& axis = chart.GetAxis(id);
            const QFontMetrics fm(axis.labelFont);
            int widest = 0;
            for (double v : axis.MajorTicks(plot.height(), fm.height() * 2.0))
                widest = std::max(widest, fm.horizontalAdvance(axis.Label(v)));
            // QRect::right() is the last column inside, hence the extra 1: in a chart 800 wide
            // with the plot ending at column 699, 100 columns remain.
            const int room = id == AxisId::Left ? plot.left() : chart.width() - 1 - plot.right();
            // Labels and title share the strip, and the title takes its font's height there, not
            // its text's width.
            EXPECT_GE(room, 7 + widest + QFontMetrics(axis.titleFont).height())
                << r.min << " .. " << r.max;
        }
    }
}

TEST(Chart, AutomaticRangesAndPixels) {
    Chart chart;
    chart.resize(800, 600);
    Series* s = chart.AddSeries("s");
    s->AddXY(std::vector<double>{-1, 1, 10, 100}, std::vector<double>{0, 2, 3, 4});
    Series* r = chart.AddSeries("r");
    r->vertAxis = AxisId::Right;
    r->AddXY(5, 50);
    chart.UpdateAutomaticAxes();
    // Both series share the bottom axis, so it spans -1 to 100 with r's 5 inside; left and right
    // each follow their own series.
    EXPECT_EQ(chart.BottomAxis().Min(), -1);
    EXPECT_EQ(chart.BottomAxis().Max(), 100);
    EXPECT_EQ(chart.LeftAxis().Max(), 4);
    EXPECT_EQ(chart.RightAxis().Min(), 49); // a single value gets ±1
    chart.BottomAxis().logarithmic = true;
    chart.LeftAxis().logarithmic = true;
    chart.UpdateAutomaticAxes();
    EXPECT_EQ(chart.BottomAxis().Min(), 1); // values ≤ 0 skipped
    EXPECT_EQ(chart.LeftAxis().Min(), 2);
    const QRect plot = chart.PlotRect();
    // 10 is halfway between 1 and 100 in logarithms, so it belongs in the middle of the plot.
    EXPECT_NEAR(chart.ValueToPixel(AxisId::Bottom, 10), (plot.left() + plot.right()) / 2.0, 1e-9);
    for (double v : {1.0, 3.7, 100.0})
        EXPECT_NEAR(chart.PixelToValue(AxisId::Bottom, chart.ValueToPixel(AxisId::Bottom, v)), v,
                    1e-9 * v);
    s->active = false;
    chart.UpdateAutomaticAxes();
    // With s off, the x value 5 is all that is left. On a logarithmic axis a lone value is widened
    // by a factor of ten, not by 1, which keeps the minimum above zero.
    EXPECT_EQ(chart.BottomAxis().Min(), 5 / 10.0);
}

// A logarithmic axis labels its powers of ten; one that holds fewer than three
// of them still gets at least three labels, in 1-2-5 steps where they suffice,
// else at every digit, else in even steps.
TEST(Chart, LogarithmicAxisHasThreeLabelsBelowADecade) {
    struct Case {
        double min, max;
        std::vector<double> ticks; // empty: even steps, checked by their spacing
    };
    // 3 to 40 holds one power of ten, and 1-2-5 steps give 5, 10, 20. From 100 to 300 those steps
    // give just 100 and 200, so every digit is used. 150 to 250 holds a single such value, 200,
    // and 2.1 to 2.9 none, so both fall to even steps.
    const Case cases[] = {
        {1, 1000, {1, 10, 100, 1000}}, {3, 40, {5, 10, 20}}, {1e6, 5e6, {1e6, 2e6, 5e6}},
        {100, 300, {100, 200, 300}},   {150, 250, {}},       {2.1, 2.9, {}},
    };
    for (const Case& c : cases) {
        Axis axis;
        axis.logarithmic = true;
        axis.SetMinMax(c.min, c.max);
        const std::vector<double> ticks = axis.MajorTicks(400, 40);
        if (!c.ticks.empty()) {
            ASSERT_EQ(ticks.size(), c.ticks.size()) << c.min << " .. " << c.max;
            for (size_t k = 0; k < ticks.size(); ++k)
                EXPECT_NEAR(ticks[k], c.ticks[k], 1e-9 * c.ticks[k]) << c.min << " .. " << c.max;
            continue;
        }
        ASSERT_GE(ticks.size(), 3u) << c.min << " .. " << c.max;
        EXPECT_LE(ticks.size(), 11u) << c.min << " .. " << c.max;
        for (size_t k = 0; k < ticks.size(); ++k) {
            // The slack takes up rounding in the computed ticks; a tick truly outside the range
            // still fails.
            EXPECT_GE(ticks[k], c.min * (1 - 1e-12));
            EXPECT_LE(ticks[k], c.max * (1 + 1e-12));
            if (k >= 2)
                EXPECT_NEAR(ticks[k] - ticks[k - 1], ticks[1] - ticks[0], 1e-9 * c.max);
        }
    }
}

TEST(Chart, LabelFormats) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // In the exponent, + writes the sign either way and - just a minus; zeros are least digits and
    // # digits are optional, so 12345 gives 1.23E+04 with one pattern and 1.23e4 with the other.
    // 9.999 rounds to 10.00, which moves the exponent up to E+01. An empty pattern, or one without
    // digits, gives the plain form.
    const Case cases[] = {
        {12345, "0.00E+00", "1.23E+04"}, {0.000123, "0.00E+00", "1.23E-04"},
        {9.999, "0.00E+00", "1.00E+01"}, {12345, "0.00e-##", "1.23e4"},
        {0.05, "0.#E-#", "5E-2"},        {1.5, "0.000", "1.500"},
        {2.5, "weird", "2.5"},           {1e-7, "", "1e-07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.pattern).toStdString(), c.text) << c.pattern;
}

// A legend gives its titles the room they need (up to a third of the chart)
// instead of cutting them ("Allowed distu...").
TEST(Chart, LegendTitlesShowWhole) {
    Chart chart;
    chart.resize(900, 600);
    const QString longest = "Allowed disturbance level";
    for (const QString& title : {QString("RX in Z1"), longest, QString("Background level")})
        chart.AddSeries(title)->AddXY(1, 1);
    chart.UpdateAutomaticAxes();
    // Right of the plot: the legend's check box and line (33 pixels) and the title.
    const int room = chart.rect().right() - chart.PlotRect().right();
    EXPECT_GE(room, QFontMetrics(chart.legendFont).horizontalAdvance(longest) + 33);
}

TEST(Chart, HitTestAndZoom) {
    Chart chart;
    chart.resize(800, 600);
    chart.titleLines = {"Title"};
    Series* s = chart.AddSeries("curve");
    for (int k = 0; k <= 10; ++k)
        s->AddXY(k, k * k);
    chart.UpdateAutomaticAxes();
    const QPoint p5(int(std::lround(chart.ValueToPixel(AxisId::Bottom, 5))),
                    int(std::lround(chart.ValueToPixel(AxisId::Left, 25))));
    HitResult hit = chart.HitTest(p5 + QPoint(1, 1));
    EXPECT_EQ(hit.kind, HitKind::Series);
    EXPECT_EQ(hit.point, 5);
    const QRect plot = chart.PlotRect();
    EXPECT_EQ(chart.HitTest(QPoint(plot.left() - 20, plot.center().y())).kind, HitKind::Axis);
    EXPECT_EQ(chart.HitTest(QPoint(plot.center().x(), 8)).kind, HitKind::Title);
    EXPECT_EQ(chart.HitTest(QPoint(plot.right() + 40, 8)).kind, HitKind::Legend);
    EXPECT_FALSE(chart.LegendTruncated());

    // Rounding the left edge down and the right edge up keeps the points at 2 and 6 inside the
    // rectangle, which is why DisplayedPoints gives 2 to 6; the range may then reach up to a pixel
    // further out.
    chart.ZoomToRect(
        QRect(QPoint(int(std::floor(chart.ValueToPixel(AxisId::Bottom, 2))), plot.top()),
              QPoint(int(std::ceil(chart.ValueToPixel(AxisId::Bottom, 6))), plot.bottom())));
    EXPECT_FALSE(chart.BottomAxis().automatic);
    EXPECT_NEAR(chart.BottomAxis().Min(), 2, 0.05);
    EXPECT_NEAR(chart.BottomAxis().Max(), 6, 0.05);
    EXPECT_EQ(chart.DisplayedPoints(0), std::make_pair(2, 6));
    const double before = chart.BottomAxis().Min();
    // Scrolling by a positive distance drags the content right, so lower values come into view and
    // the minimum falls by 1. int cuts the distance to whole pixels, hence the tolerance.
    chart.ScrollBy(QPoint(
        int(chart.ValueToPixel(AxisId::Bottom, 3) - chart.ValueToPixel(AxisId::Bottom, 2)), 0));
    EXPECT_NEAR(chart.BottomAxis().Min(), before - 1, 0.05);
}

TEST(Chart, OverlaysToggleAndARedrawClearsThem) {
    Chart chart;
    chart.resize(400, 300);
    chart.AddSeries("s")->AddXY(1, 1);
    int after = 0;
    QObject::connect(&chart, &Chart::AfterDraw, [&] { ++after; });
    QImage target(chart.size(), QImage::Format_RGB32);
    chart.render(&target);
    EXPECT_EQ(after, 1);
    const Overlay cross{Overlay::CrossHair, QRect(100, 100, 1, 1), Qt::black};
    chart.ToggleOverlay(cross);
    chart.AddOverlay({Overlay::Band, QRect(10, 10, 50, 50), Qt::black});
    EXPECT_EQ(chart.Overlays().size(), 2u);
    // Toggling puts an overlay in when no equal one is there and takes it out otherwise, so this
    // second call with the same cross leaves just the band.
    chart.ToggleOverlay(cross);
    EXPECT_EQ(chart.Overlays().size(), 1u);
    chart.render(&target); // cached content: overlays stay
    EXPECT_EQ(chart.Overlays().size(), 1u);
    chart.Invalidate();
    chart.render(&target);
    EXPECT_TRUE(chart.Overlays().empty());
    // Three renders, two AfterDraw signals: the one served from the cached content sends none.
    EXPECT_EQ(after, 2);
}

// Each channel is compared by itself, and one matching pixel is enough; with tolerance 0 the
// colour must be exact. An image without pixels gives false.
bool HasColour(const QImage& image, QColor colour, int tolerance) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST(Chart, ExportFormatsOpenAtTheChartSizeWithTheCurveColour) {
    QTemporaryDir dir;
    Chart chart;
    chart.resize(320, 240);
    Series* s = chart.AddSeries("s");
    chart.AddSeries("t");
    s->color = QColor(255, 0, 0);
    s->penWidth = 3;
    for (int k = 0; k < 50; ++k)
        s->AddXY(k, std::sin(k / 5.0));
    for (const char* ext : {"png", "jpg", "bmp", "gif"}) {
        const QString file = dir.filePath(QStringLiteral("c.") + ext);
        ASSERT_EQ(chart.Export(file).toStdString(), "") << ext;
        QImageReader reader(file);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << ext << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(320, 240)) << ext;
        // JPEG is lossy and may shift each channel by up to 40 here; the other formats, GIF with
        // its palette included, have to keep the red exactly.
        EXPECT_TRUE(HasColour(image, s->color, std::string(ext) == "jpg" ? 40 : 0)) << ext;
    }
    int error = 0;
    const QByteArray gifName = QFile::encodeName(dir.filePath("c.gif"));
    GifFileType* gif = DGifOpenFileName(gifName.constData(), &error);
    ASSERT_NE(gif, nullptr);
    // giflib reads the file a second time by itself: DGifSlurp runs through the records to the end
    // mark, and SWidth and SHeight are the size of the logical screen, which the file stores apart
    // from the frame's own.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 320);
    EXPECT_EQ(gif->SHeight, 240);
    DGifCloseFile(gif, &error);

    const QString svg = dir.filePath("c.svg");
    ASSERT_EQ(chart.Export(svg).toStdString(), "");
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(320, 240));
    QImage drawn(320, 240, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which could match the colour by chance without this
    // fill.
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    renderer.render(&p);
    p.end();
    EXPECT_TRUE(HasColour(drawn, s->color, 10));

    EXPECT_NE(chart.Export(dir.filePath("no/such/c.png")), QString());
}

TEST(Chart, LongCurveKeepsItsExtremesPerColumn) {
    Chart chart;
    chart.legendVisible = false;
    Series* s = chart.AddSeries("s");
    std::vector<double> x(200000), y(200000);
    // More than 300 points fall on each of at most 600 columns, so taking every n-th point could
    // miss the single 1.0.
    for (size_t k = 0; k < x.size(); ++k) {
        x[k] = double(k);
        y[k] = k == 123457 ? 1.0 : 0.0; // one spike among many points per pixel
    }
    s->SetXY(std::move(x), std::move(y));
    s->color = QColor(255, 0, 0);
    const QImage image = chart.ToImage(QSize(600, 400));
    // ToImage was given its size, while ValueToPixel goes by the chart's, so the chart now takes
    // the same size.
    chart.resize(600, 400);
    const int top = int(std::lround(chart.ValueToPixel(AxisId::Left, 1.0)));
    const int col = int(chart.ValueToPixel(AxisId::Bottom, 123457));
    bool spike = false;
    for (int dx = -1; dx <= 1; ++dx)
        spike |= image.pixelColor(col + dx, top + 1) == s->color;
    EXPECT_TRUE(spike);
}

// One sample standing out of 20,001, far more than the pixel columns, on the
// second of three curves over one shared axis: its tip is painted whatever
// the axes and when its column holds a point that is not drawn.
TEST(Chart, ANarrowSpikeKeepsItsTip) {
    struct Case {
        const char* name;
        double spike;
        bool logarithmic, zoomed, nanBeside;
    };
    const Case cases[] = {
        {"up", 100, false, false, false},
        {"down", -100, false, false, false},
        {"log axes", 100, true, false, false},
        {"log axes, down", 0.01, true, false, false},
        {"zoomed in", 100, false, true, false},
        {"beside a gap", 100, false, false, true},
        {"zoomed, log, gap", 0.01, true, true, true},
    };
    constexpr size_t kPoints = 20001, kSpike = 12345;
    const auto x = std::make_shared<std::vector<double>>(kPoints);
    for (size_t k = 0; k < kPoints; ++k)
        (*x)[k] = 1.0 + double(k);
    for (const Case& c : cases) {
        Chart chart;
        chart.legendVisible = false;
        chart.resize(300, 200);
        for (int j = 0; j < 3; ++j) {
            std::vector<double> y(kPoints);
            // The curves run near 1.0, 1.1 and 1.2, above zero throughout, so a logarithmic axis
            // can show them whole; the spike of 0.01 is below them all and still positive.
            for (size_t k = 0; k < kPoints; ++k)
                y[k] = 1 + 0.01 * std::sin(0.01 * double(k)) + 0.1 * j;
            if (j == 1) {
                y[kSpike] = c.spike;
                // The gap comes right before the spike, so the line starts anew at the tip, with
                // no stroke leading up to it.
                if (c.nanBeside)
                    y[kSpike - 1] = std::nan("");
            }
            chart.AddSeries()->SetSharedXY(x, std::move(y));
        }
        chart.SeriesAt(1)->color = QColor(255, 0, 0);
        chart.BottomAxis().logarithmic = chart.LeftAxis().logarithmic = c.logarithmic;
        if (c.zoomed)
            chart.BottomAxis().SetMinMax(12000, 12700);
        const QImage image = chart.ToImage(chart.size());
        const int col = int(chart.ValueToPixel(AxisId::Bottom, (*x)[kSpike]));
        const int row = int(std::lround(chart.ValueToPixel(AxisId::Left, c.spike)));
        bool tip = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                tip |= image.pixelColor(col + dx, row + dy) == QColor(255, 0, 0);
        EXPECT_TRUE(tip) << c.name;
    }
}

// A long curve drawn from a few points per pixel column looks as the line
// through every point does: drawn here by the painter over the same axes,
// at most one of a hundred of its pixels differs (a join a pixel aside).
TEST(Chart, ALongCurveLooksAsTheLineThroughEveryPoint) {
    struct Case {
        const char* name;
        size_t points;
        bool logarithmic;
    };
    const Case cases[] = {{"dense oscillation", 20001, false}, {"log axes", 5001, true}};
    for (const Case& c : cases) {
        Chart chart;
        chart.legendVisible = false;
        chart.resize(900, 600);
        std::vector<double> x(c.points), y(c.points);
        for (size_t k = 0; k < c.points; ++k) {
            x[k] = 1.0 + double(k);
            const double t = double(k);
            // The logarithmic case stays at 1e-3 or more, since zero has no place on a logarithmic
            // axis; x starts at 1 for the same reason.
            y[k] = c.logarithmic
                       ? 1e-3 + std::abs(std::sin(0.02 * t))
                       : std::sin(0.003 * t) + 0.3 * std::sin(0.3 * t) * std::exp(-t / 7000);
        }
        Series* s = chart.AddSeries();
        s->SetXY(x, y);
        chart.BottomAxis().logarithmic = chart.LeftAxis().logarithmic = c.logarithmic;
        const QImage drawn = chart.ToImage(chart.size());
        // The same axes without the curve.
        for (AxisId id : {AxisId::Bottom, AxisId::Left})
            chart.GetAxis(id).SetMinMax(chart.GetAxis(id).Min(), chart.GetAxis(id).Max());
        // The ranges were set to their present values first: automatic ones would no longer see
        // the curve once it is off, and the two pictures would not share their axes.
        s->active = false;
        QImage reference = chart.ToImage(chart.size());
        const QRect plot = chart.PlotRect();
        // The left axis is mapped from bottom to top because pixel rows count downward while
        // values grow upward.
        QPolygonF line;
        for (size_t k = 0; k < c.points; ++k)
            line << QPointF(chart.BottomAxis().CalcPos(x[k], plot.left(), plot.right()),
                            chart.LeftAxis().CalcPos(y[k], plot.bottom(), plot.top()));
        {
            QPainter p(&reference);
            p.setClipRect(plot);
            p.setPen(QPen(s->color, s->penWidth));
            p.drawPolyline(line);
        }
        int ink = 0, differing = 0;
        for (int row = plot.top() + 1; row < plot.bottom(); ++row)
            for (int col = plot.left() + 1; col < plot.right(); ++col) {
                ink += reference.pixelColor(col, row) == s->color;
                differing += drawn.pixel(col, row) != reference.pixel(col, row);
            }
        // Enough ink shows that the reference holds the curve at all; above 1000, the allowance
        // below is at least 10 pixels.
        EXPECT_GT(ink, 1000) << c.name;
        EXPECT_LE(differing, ink / 100) << c.name << ": " << differing << " of " << ink;
    }
}

// A shown chart keeps the inside of its plot as drawn, and a picture that
// only adds curves starts from it: after each change, the window shows that
// change and what a drawing from nothing gives.
TEST(Chart, TheShownPictureFollowsEveryChange) {
    Chart chart;
    chart.resize(400, 300);
    chart.show();
    const auto x = std::make_shared<std::vector<double>>(500);
    for (size_t k = 0; k < x->size(); ++k)
        (*x)[k] = double(k);
    const auto addCurve = [&](double scale) {
        std::vector<double> y(x->size());
        for (size_t k = 0; k < y.size(); ++k)
            y[k] = scale * std::sin(0.05 * double(k));
        chart.AddSeries("c")->SetSharedXY(x, std::move(y));
    };
    for (double scale : {1.0, 0.8, 0.6})
        addCurve(scale);
    // Images of different formats compare unequal, so what is grabbed and what ToImage gives are
    // both turned into RGB32.
    const auto shown = [&] { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage before = shown();
    // The changes build on one another and their order counts: index 3 is the first curve added by
    // the first entry, and the removal, which shifts the indexes, comes after the last use of
    // SeriesAt.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"curves added", [&] { addCurve(0.4), addCurve(0.2); }},
        {"a drawn curve's colour", [&] { chart.SeriesAt(0)->color = QColor(255, 0, 0); }},
        {"a drawn curve's point", [&] { chart.SeriesAt(1)->SetY(250, -0.95); }},
        {"a drawn curve switched off", [&] { chart.SeriesAt(2)->active = false; }},
        {"a drawn curve dashed", [&] { chart.SeriesAt(3)->lineStyle = LineStyle::Dash; }},
        {"the bottom axis zoomed", [&] { chart.BottomAxis().SetMinMax(100, 300); }},
        {"the grid off", [&] { chart.LeftAxis().grid = false; }},
        {"the first curve removed", [&] { chart.RemoveSeries(0); }},
        {"a curve added after", [&] { addCurve(0.1); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        chart.Invalidate();
        const QImage now = shown();
        // Differing from the picture before shows that the change reached the window; equality
        // with ToImage shows that nothing of the kept picture is stale.
        EXPECT_NE(now, before) << name;
        EXPECT_EQ(now, chart.ToImage(chart.size()).convertToFormat(QImage::Format_RGB32)) << name;
        before = now;
    }
}

#if defined(__GLIBC__)
// The heap's blocks in use added by painting a chart of 20,000 curves: a shown
// chart keeps its picture and the list of what it drew (megabytes), a
// minimised one keeps neither.
TEST(Chart, AMinimisedChartKeepsNoPictureOfItsCurves) {
    for (const bool minimised : {false, true}) {
        Chart chart;
        chart.resize(400, 300);
        chart.legendVisible = false;
        if (minimised)
            chart.setWindowState(Qt::WindowMinimized);
        chart.show();
        (void)chart.grab(); // the chart's own picture, made once
        const auto x = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1});
        // Two points a curve over one axis keep the data small, and it is all in place before the
        // first measurement, so it is not counted as kept by painting.
        for (int k = 0; k < 20000; ++k)
            chart.AddSeries("c")->SetSharedXY(x, {double(k), double(k + 1)});
        const auto inUse = [] {
            const struct mallinfo2 m = mallinfo2();
            // uordblks counts the bytes in use by ordinary allocations and hblkhd those in blocks
            // mapped on their own, as large ones like a picture may be; the sum is turned into
            // megabytes.
            return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
        };
        const double before = inUse();
        chart.Invalidate();
        (void)chart.grab();
        const double kept = inUse() - before;
        // At four bytes a pixel, 400 by 300 is about 0.46 MB, so passing 1 MB takes more than one
        // such picture: the list of what was drawn has to be there too.
        if (minimised)
            EXPECT_LT(kept, 0.5) << "MB";
        else
            EXPECT_GT(kept, 1.0) << "MB";
    }
}
#endif

TEST(Chart, PressesReportTheirPartAfterThePress) {
    Chart chart;
    chart.resize(800, 600);
    chart.titleLines = {"Title"};
    Series* s = chart.AddSeries("s");
    for (int k = 0; k <= 10; ++k)
        s->AddXY(k, k);
    chart.UpdateAutomaticAxes();
    std::vector<std::string> seen;
    QObject::connect(&chart, &Chart::MousePressed, [&](QMouseEvent*) { seen.push_back("press"); });
    QObject::connect(&chart, &Chart::LegendClicked, [&](int i, Qt::MouseButton b) {
        seen.push_back("legend " + std::to_string(i) + (b == Qt::RightButton ? " right" : ""));
    });
    QObject::connect(&chart, &Chart::AxisClicked, [&](AxisId a, Qt::MouseButton) {
        seen.push_back(a == AxisId::Left ? "left" : a == AxisId::Right ? "right" : "bottom");
    });
    QObject::connect(&chart, &Chart::SeriesClicked, [&](int i, int point, Qt::MouseButton) {
        seen.push_back("series " + std::to_string(i) + " point " + std::to_string(point));
    });
    QObject::connect(&chart, &Chart::TitleClicked,
                     [&](Qt::MouseButton) { seen.push_back("title"); });
    const auto press = [&](QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        seen.clear();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), chart.mapToGlobal(QPointF(p)), button,
                      button, Qt::NoModifier);
        // sendEvent delivers the press before it returns, so seen then holds the signals in the
        // order they came; it was emptied first to keep presses apart.
        QCoreApplication::sendEvent(&chart, &e);
        return seen;
    };
    using V = std::vector<std::string>;
    const QRect plot = chart.PlotRect();
    const QPoint p7(int(std::lround(chart.ValueToPixel(AxisId::Bottom, 7))),
                    int(std::lround(chart.ValueToPixel(AxisId::Left, 7))));
    EXPECT_EQ(press(p7 + QPoint(2, -1)), (V{"press", "series 0 point 7"}));
    EXPECT_EQ(press(QPoint(plot.left() - 30, plot.center().y())), (V{"press", "left"}));
    EXPECT_EQ(press(QPoint(plot.center().x(), plot.bottom() + 20)), (V{"press", "bottom"}));
    EXPECT_EQ(press(QPoint(plot.center().x(), 8)), (V{"press", "title"}));
    // The line y = x runs through the middle of the plot, and 100 pixels above it nothing but the
    // press is reported.
    EXPECT_EQ(press(plot.center() + QPoint(0, -100)), (V{"press"}));
    // A right axis answers only when something is drawn against it.
    EXPECT_EQ(press(QPoint(plot.right() + 8, plot.center().y())), (V{"press"}));
    chart.RightAxis().visible = true;
    // The right axis now takes room from the plot, so the rectangle read before no longer tells
    // where the axis is.
    const QRect narrower = chart.PlotRect();
    EXPECT_EQ(press(QPoint(narrower.right() + 30, narrower.center().y())), (V{"press", "right"}));

    // Any button on an entry toggles its series, then reports the entry.
    const QPoint entry(chart.width() - 60, 12);
    ASSERT_EQ(chart.HitTest(entry).kind, HitKind::Legend);
    EXPECT_EQ(press(entry, Qt::RightButton), (V{"press", "legend 0 right"}));
    EXPECT_FALSE(s->active);
    EXPECT_EQ(press(entry), (V{"press", "legend 0"}));
    EXPECT_TRUE(s->active);
}

TEST(Chart, DisplayedPointsInAnyOrder) {
    struct Case {
        const char* name;
        std::vector<double> x;
        // First and last index, both included, of the points within 1.5 to 6.5. Descending, 6 sits
        // at index 1 and 2 at index 5; with repeats, the first 2 and the last 6 mark the ends. No
        // point inside gives -1, -1.
        std::pair<int, int> shown;
    };
    const Case cases[] = {
        {"ascending", {0, 1, 2, 3, 4, 5, 6, 7}, {2, 6}},
        {"descending", {7, 6, 5, 4, 3, 2, 1, 0}, {1, 5}},
        {"repeated x", {0, 2, 2, 2, 6, 6, 8, 9}, {1, 5}},
        {"none inside", {0, 1, 9, 10}, {-1, -1}},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.AddSeries("s")->SetXY(c.x, std::vector<double>(c.x.size(), 1.0));
        chart.BottomAxis().SetMinMax(1.5, 6.5);
        EXPECT_EQ(chart.DisplayedPoints(0), c.shown) << c.name;
    }
}

TEST(Chart, MarkersOfALongCurveLandOnEveryPointTheyMark) {
    Chart chart;
    chart.legendVisible = false;
    Series* s = chart.AddSeries("points");
    s->lineVisible = false;
    s->color = QColor(255, 0, 0);
    s->markerSize = 2;
    // A 9 × 9 grid, each point given 2000 times over, in no order.
    std::vector<double> x, y;
    for (int copy = 0; copy < 2000; ++copy)
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                // 5 and 9 share no factor, so each copy visits all nine x values, out of order and
                // shifted by one from the copy before: copy 0 goes 0, 5, 1, 6, 2, 7, 3, 8, 4.
                x.push_back((i * 5 + copy) % 9);
                y.push_back(j);
            }
    s->SetXY(std::move(x), std::move(y));
    chart.BottomAxis().SetMinMax(-1, 9);
    chart.LeftAxis().SetMinMax(-1, 9);
    chart.resize(600, 400);
    const QImage image = chart.ToImage(QSize(600, 400));
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            const QPoint c(int(std::lround(chart.ValueToPixel(AxisId::Bottom, i))),
                           int(std::lround(chart.ValueToPixel(AxisId::Left, j))));
            EXPECT_EQ(image.pixelColor(c), s->color) << i << " " << j;
        }
    // Halfway between four grid points no marker may reach, which rules out a plot simply filled
    // with red.
    const QPoint between(int(std::lround(chart.ValueToPixel(AxisId::Bottom, 3.5))),
                         int(std::lround(chart.ValueToPixel(AxisId::Left, 3.5))));
    EXPECT_NE(image.pixelColor(between), s->color);
}

TEST(Chart, AnAxisCanHideItsLabelsAndTicks) {
    Chart chart;
    chart.legendVisible = false;
    Series* s = chart.AddSeries("phase");
    s->SetXY({0, 1}, {-3, 3});
    s->vertAxis = AxisId::Right;
    chart.resize(600, 400);
    // Dark pixels in the strip right of the plot, where the right axis draws.
    const auto inked = [&] {
        const QImage image = chart.ToImage(QSize(600, 400));
        // The plot is read anew on each call, since hiding the labels can move its edge.
        const QRect plot = chart.PlotRect();
        int n = 0;
        for (int x = plot.right() + 2; x < plot.right() + 60; ++x)
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(inked(), 0);
    chart.RightAxis().labelsVisible = false;
    chart.RightAxis().ticksVisible = false;
    chart.Invalidate();
    EXPECT_EQ(inked(), 0);
    chart.RightAxis().ticksVisible = true;
    chart.Invalidate();
    EXPECT_GT(inked(), 0);
}

TEST(Chart, APressOnTheLineBetweenPointsHitsItsSeries) {
    Chart chart;
    chart.resize(800, 600);
    chart.legendVisible = false;
    Series* s = chart.AddSeries("line");
    s->SetXY({0, 10, 20}, {0, 10, 0});
    chart.BottomAxis().SetMinMax(0, 20);
    chart.LeftAxis().SetMinMax(0, 10);
    const auto at = [&](double x, double y) {
        return QPoint(int(std::lround(chart.ValueToPixel(AxisId::Bottom, x))),
                      int(std::lround(chart.ValueToPixel(AxisId::Left, y))));
    };
    // (7, 7) lies on the rise from (0, 0) to (10, 10) and is nearer to its upper end, so point 1
    // answers; (17, 3) on the fall is nearer to (20, 0), point 2.
    HitResult hit = chart.HitTest(at(7, 7));
    EXPECT_EQ(hit.kind, HitKind::Series);
    EXPECT_EQ(hit.point, 1); // the nearer end
    EXPECT_EQ(chart.HitTest(at(13, 7)).point, 1);
    EXPECT_EQ(chart.HitTest(at(17, 3)).point, 2);
    EXPECT_EQ(chart.HitTest(at(7, 2)).kind, HitKind::Plot); // well off the line
    s->lineVisible = false;                                 // points alone: nothing between them
    EXPECT_EQ(chart.HitTest(at(7, 7)).kind, HitKind::Plot);
}

TEST(Chart, AFailedExportSaysWhyAndKeepsTheOldFile) {
    QTemporaryDir dir;
    Chart chart;
    chart.resize(120, 80);
    chart.AddSeries("s")->AddXY(0, 1);
    // A plain file takes the place of a folder in each target's path, so opening fails the same
    // way whatever rights the tests run with.
    const QString plain = dir.filePath("plain");
    {
        // The block closes the file, so "old" is written out before the first export.
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    for (const char* ext : {"png", "jpg", "bmp", "gif", "svg"}) {
        const QString target = plain + QStringLiteral("/c.") + ext;
        const QString reason = chart.Export(target);
        EXPECT_TRUE(reason.contains(target)) << reason.toStdString();
        EXPECT_TRUE(reason.contains("Not a directory")) << reason.toStdString();
    }
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Listing hidden files too catches a temporary file left behind by a failed export.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
}

} // namespace
} // namespace chart
