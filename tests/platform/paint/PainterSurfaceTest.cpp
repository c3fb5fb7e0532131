// The QPainter drawing surface: the box rule, colours, and a frame that keeps
// one painter open without changing what is drawn.
#include "platform/paint/PainterSurface.h"

#include <gtest/gtest.h>

namespace {

// Gives a platform colour in the form QImage::pixel returns, alpha included, so a pixel can be
// compared with it directly.
QRgb Rgb(int platform) {
    return PlatformColor(platform).rgb();
}

// In a plain value the low byte is red: 0x123456 becomes red 0x56, green 0x34, blue 0x12. Values
// with the top bit set name a system colour instead.
TEST(PainterSurface, PlatformColours) {
    struct Case {
        int platform;
        QColor colour;
    } cases[] = {
        {colours::Red, Qt::red},
        {colours::Blue, Qt::blue},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {int(0x80000005), Qt::white},             // window
        {int(0x80000008), Qt::black},             // window text
        {int(0x8000000F), QColor(240, 240, 240)}, // button face
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformColor(c.platform), c.colour) << std::hex << c.platform;
}

TEST(PainterSurface, BoxesLeaveRightAndBottomOutside) {
    PainterSurface s;
    s.Resize(40, 40);
    s.BrushColor = colours::White;
    s.FillRect(0, 0, 40, 40);
    s.PenColor = colours::Black;
    s.BrushColor = colours::Red;
    // Covers pixels 10 to 19 each way: the pen takes the edge, the brush the inside, and pixel 20
    // stays white.
    s.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(s.Image.pixel(10, 10), Rgb(colours::Black));
    EXPECT_EQ(s.Image.pixel(19, 19), Rgb(colours::Black));
    EXPECT_EQ(s.Image.pixel(15, 15), Rgb(colours::Red));
    EXPECT_EQ(s.Image.pixel(20, 20), Rgb(colours::White));
    s.BrushColor = colours::Blue;
    s.FillRect(25, 25, 30, 30);
    EXPECT_EQ(s.Image.pixel(29, 29), Rgb(colours::Blue));
    EXPECT_EQ(s.Image.pixel(30, 30), Rgb(colours::White));
    // A box turned inside out fills nothing; a pixel off the image is dropped.
    s.BrushColor = colours::Lime;
    s.FillRect(35, 35, 31, 31);
    s.SetPixel(40, 5, colours::Lime);
    s.SetPixel(-1, 5, colours::Lime);
    // Pixel 33 lies between the swapped corners, so it would be lime if the box were turned the
    // right way round first.
    EXPECT_EQ(s.Image.pixel(33, 33), Rgb(colours::White));
    EXPECT_EQ(s.Image.pixel(39, 5), Rgb(colours::White));
}

TEST(PainterSurface, ResizeKeepsAtLeastOnePixelAtNinetySixDpi) {
    PainterSurface s;
    s.Resize(0, -3);
    EXPECT_EQ(s.Image.size(), QSize(1, 1));
    s.Resize(30, 20);
    EXPECT_EQ(s.Image.size(), QSize(30, 20));
    // 96 dots per inch over 0.0254 m is 3779.5, rounded to 3780 per metre.
    EXPECT_EQ(s.Image.dotsPerMeterX(), 3780);
    EXPECT_EQ(s.Image.dotsPerMeterY(), 3780);
}

// A picture with every kind of call, the font changed half-way.
void DrawScene(PainterSurface& s) {
    // Pen, brush and font stay changed afterwards, so two runs draw alike only on fresh surfaces.
    s.BrushColor = colours::White;
    s.FillRect(0, 0, 120, 80);
    s.PenColor = colours::Blue;
    s.PenWidth = 3;
    s.MoveTo(5, 70);
    s.LineTo(115, 70);
    s.PenWidth = 1;
    s.BrushColor = colours::Lime;
    s.Ellipse(10, 10, 40, 40);
    s.RoundRect(50, 10, 80, 30, 6, 6);
    s.Polygon({{90, 10}, {115, 40}, {90, 40}});
    s.Arc(10, 45, 40, 65, 40, 55, 10, 55);
    s.BrushClear = true;
    s.Font.Size = 8;
    s.TextOut(50, 35, "ab");
    s.Font.Size = 16;
    s.Font.Bold = true;
    s.TextOut(50, 45, "ab");
    s.SetPixel(1, 1, colours::Red);
}

TEST(PainterSurface, FrameDrawsWhatSingleCallsDraw) {
    // The pixels start uninitialised; the scene's first FillRect covers all 120 by 80 of them, so
    // the final comparison sees only what was drawn.
    QImage single(120, 80, QImage::Format_RGB32), framed = single;
    {
        PainterSurface s(single);
        DrawScene(s);
        // Without a frame no painter stays open between calls, even while the surface lives.
        EXPECT_FALSE(single.paintingActive());
    }
    {
        PainterSurface s(framed);
        const PainterSurface::Frame frame(s);
        {
            // An inner frame leaves the outer painter open.
            const PainterSurface::Frame inner(s);
        }
        EXPECT_TRUE(framed.paintingActive());
        DrawScene(s);
    }
    // The frame ends before the surface, being declared after it, and closes the painter.
    EXPECT_FALSE(framed.paintingActive());
    // Equal images alone would also pass if neither had been drawn on.
    EXPECT_EQ(single.pixel(1, 1), Rgb(colours::Red));
    EXPECT_EQ(framed, single);
}

TEST(PainterSurface, FontIsReadAtEveryCallInAFrame) {
    QImage image(50, 50, QImage::Format_RGB32);
    PainterSurface s(image);
    const PainterSurface::Frame frame(s);
    s.Font.Size = 8;
    const int narrow = s.TextWidth("Wide text"), low = s.TextHeight("W");
    s.Font.Size = 24;
    // Three times the size must give more than twice the extent, which leaves room for rounding of
    // the glyphs.
    EXPECT_GT(s.TextWidth("Wide text"), 2 * narrow);
    EXPECT_GT(s.TextHeight("W"), 2 * low);
}

} // namespace
