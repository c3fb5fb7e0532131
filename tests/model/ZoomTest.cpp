// The zoom dialog's factor: reading, limits, showing, and the centre kept.
#include "model/Zoom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Both limits are allowed: 1 percent gives 0.01 and 10000 gives 100. A number below the range gets
// 261, one above it 287, and text that is no number 260. A point is read under either separator,
// but a comma is refused where the separator is a point.
TEST(Zoom, TypedPercentIsReadOrRefused) {
    struct Case {
        const char* text;
        char sep;
        int message;
        double zoom;
    } cases[] = {{"100", '.', 0, 1.0},        {"1", '.', 0, 0.01},    {"10000", '.', 0, 100.0},
                 {"33.333", '.', 0, 0.33333}, {" 250 ", '.', 0, 2.5}, {"33,333", ',', 0, 0.33333},
                 {"33.333", ',', 0, 0.33333}, {"0.5", '.', 261, 0},   {"0", '.', 261, 0},
                 {"-5", '.', 261, 0},         {"10001", '.', 287, 0}, {"1e5", '.', 287, 0},
                 {"", '.', 260, 0},           {"abc", '.', 260, 0},   {"12%", '.', 260, 0},
                 {"33,333", '.', 260, 0}};
    for (const Case& c : cases) {
        const ZoomEntry e = ReadZoomPercent(c.text, c.sep);
        EXPECT_EQ(e.Message, c.message) << c.text;
        if (!c.message)
            EXPECT_NEAR(e.Zoom, c.zoom, 1e-12) << c.text;
    }
}

// The digits are counted on the percentage: 0.0123456 is 1.23456 percent and shows as 1.235.
// Trailing zeros after the point are dropped, yet 10000 keeps all its places.
TEST(Zoom, ShownWithFourSignificantDigits) {
    struct Case {
        double zoom;
        char sep;
        const char* text;
    } cases[] = {{1.0, '.', "100"},       {0.33333, '.', "33.33"},  {0.33333, ',', "33,33"},
                 {100.0, '.', "10000"},   {0.01, '.', "1"},         {1.2, '.', "120"},
                 {1.23456, '.', "123.5"}, {0.0123456, '.', "1.235"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZoomPercentText(c.zoom, c.sep), c.text) << c.zoom;
}

TEST(Zoom, CentreOfTheAreaStaysOnItsDrawingPoint) {
    const int w = 601, h = 400;
    struct Case {
        double from, to;
        int offsetX, offsetY;
    } cases[] = {{1.0, 2.5, 0, 0},
                 {1.0, 0.01, 17, -40},
                 {0.37, 100.0, -250, 90},
                 {2.0, 0.33333, 3, 3},
                 {1.0, 1.0, 11, 12}};
    for (const Case& c : cases) {
        CanvasView v;
        v.Zoom = c.from;
        v.OffsetX = c.offsetX;
        v.OffsetY = c.offsetY;
        v.PaintBoxHeight = h;
        // The drawing point under the centre pixel, from the view's definition
        // x = (X - OffsetX) / Zoom, y = H - (Y - OffsetY) / Zoom, in whole units.
        const long cx = long((w / 2 - c.offsetX) / c.from);
        // The cast drops the fraction, which matters when zooming in. From 0.37 with offset 90,
        // 400 - (200 - 90) / 0.37 = 102.70 becomes 102. At zoom 100 the lost 0.70 would be 70
        // pixels, far over the one pixel allowed below.
        const long cy = long(h - (h / 2 - c.offsetY) / c.from);
        ZoomAboutCentre(v, c.to, w, h);
        EXPECT_EQ(v.Zoom, c.to);
        // Where that point lands now, in pixels.
        const double px = cx * c.to + v.OffsetX, py = (h - cy) * c.to + v.OffsetY;
        EXPECT_LE(std::abs(px - w / 2), 1.0) << c.from << " -> " << c.to;
        EXPECT_LE(std::abs(py - h / 2), 1.0) << c.from << " -> " << c.to;
    }
}

} // namespace
