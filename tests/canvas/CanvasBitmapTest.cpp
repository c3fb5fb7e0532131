// The model's draw routines rendered into the canvas bitmap, checked by pixel.
#include "model/Render.h"
#include "platform/base/Messages.h"
#include "platform/paint/PainterSurface.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBitmapW = 400, kBitmapH = 400, kBackground = 0x808080, kZoneFill = 0x00FFFF;

QRgb Rgb(int platform) {
    return PlatformColor(platform).rgb();
}

struct Scene {
    Project project;
    PainterSurface bitmap;
    DisplayOptions show;

    explicit Scene(double zoom = 1) {
        project.View.Zoom = zoom;
        project.View.PaintBoxHeight = kBitmapH;
        bitmap.Resize(kBitmapW, kBitmapH);
        zon z;
        z.X = 0, z.Y = 300, z.Width = 300, z.Height = 300;
        z.FillColor = kZoneFill;
        z.LineColor = colours::Black;
        z.FontName = "DejaVu Sans";
        project.ZoneList.push_back(z);
        show.ShowNames = false;
        show.ShowZoneOrigins = false;
    }
    void Render() {
        ASSERT_TRUE(RenderCanvas(project, bitmap, show, kBitmapW, kBitmapH, 10, kBackground, false));
    }
    QRgb At(int x, int y) const { return bitmap.Image.pixel(x, y); }
    void Screen(int x, int y, int& sx, int& sy) const { project.View.WorldToScreen(x, y, sx, sy); }
};

TEST(CanvasBitmap, PortRadiusFollowsZoomWithAFloor) {
    struct Case {
        double zoom;
        int radius;
    } cases[] = {{1, 5}, {0.5, 4}, {3, 15}};
    for (const Case& c : cases) {
        Scene s(c.zoom);
        eport p;
        p.X = 60, p.Y = 380;
        p.FilterFile = base::LoadStr(0);
        s.project.View.OffsetX = 200;
        s.project.ZoneList[0].Y = 400; // port inside the box, left half
        s.project.ZoneList[0].Height = 400;
        s.project.ZoneList[0].Ports.push_back(p);
        s.Render();
        int sx = 0, sy = 0;
        s.Screen(60, 380, sx, sy);
        // The outline's left end on the centre row, the fill just inside.
        int left = sx;
        while (left > 0 && s.At(left - 1, sy) != Rgb(kZoneFill))
            --left;
        EXPECT_NEAR(sx - left, c.radius, c.zoom > 2 ? 1 : 0) << c.zoom;
        EXPECT_EQ(s.At(sx, sy), Rgb(colours::White)) << c.zoom;
    }
}

TEST(CanvasBitmap, PortFillTellsCircuitAndFilter) {
    struct Case {
        bool circuit, filter;
        int fill;
    } cases[] = {{false, false, colours::White},
                 {true, false, colours::Blue},
                 {true, true, colours::Lime},
                 {false, true, colours::Lime}};
    for (const Case& c : cases) {
        Scene s;
        eport p;
        p.X = 150, p.Y = 300;
        p.FilterFile = base::LoadStr(0);
        if (c.circuit)
            p.Circuit = {"A 1 1 A1"};
        if (c.filter)
            p.FilterCircuit = {"R 1 1 2 1 50 R1"};
        s.project.ZoneList[0].Ports.push_back(p);
        s.Render();
        int sx = 0, sy = 0;
        s.Screen(150, 300, sx, sy);
        EXPECT_EQ(s.At(sx, sy), Rgb(c.fill));
        EXPECT_EQ(s.project.ZoneList[0].Ports[0].SideCode, 2);
    }
}

TEST(CanvasBitmap, CablesWithFewPointsAndNodes) {
    for (int points : {0, 1, 3}) {
        Scene s;
        s.show.ShowNames = true;
        senhet c;
        c.Name = "Cable with a long name";
        c.FontName = "DejaVu Sans";
        c.LineColor = colours::Red;
        c.WireCount = 3;
        for (int i = 0; i < points; ++i)
            c.RoutePoints.emplace_back(50 + 100 * i, 150);
        s.project.ZoneList[0].Cables.push_back(c);
        s.Render();
        int sx = 0, sy = 0;
        s.Screen(100, 150, sx, sy);
        if (points == 3) {
            EXPECT_EQ(s.At(sx - 20, sy), Rgb(colours::Red));
            s.Screen(150, 150, sx, sy);
            EXPECT_EQ(s.At(sx + 1, sy + 1), Rgb(colours::Blue)); // inner node, 3 wires
        } else {
            EXPECT_EQ(s.At(sx, sy), Rgb(kZoneFill));
        }
    }
}

TEST(CanvasBitmap, GridPointsAndTinyZoom) {
    Scene s;
    s.project.ZoneList.clear();
    s.show.ShowGrid = true;
    s.Render();
    EXPECT_EQ(s.At(10, 10), Rgb(colours::Black));
    EXPECT_EQ(s.At(11, 10), Rgb(kBackground));
    EXPECT_EQ(s.At(0, 0), Rgb(kBackground));

    Scene tiny(0.01);
    tiny.show.ShowGrid = true;
    tiny.Render();
    int black = 0;
    for (int y = 0; y < kBitmapH; ++y)
        for (int x = 0; x < kBitmapW; ++x)
            black += tiny.At(x, y) == Rgb(colours::Black);
    EXPECT_LT(black, 10); // the zone's frame, no black canvas
}

TEST(CanvasBitmap, OriginMarkNeedsRealSize) {
    for (double size : {200.0, 0.0}) {
        Scene s;
        s.show.ShowZoneOrigins = true;
        s.project.ZoneList[0].RealSizeX = s.project.ZoneList[0].RealSizeY = size;
        s.project.ZoneList[0].OriginX = s.project.ZoneList[0].OriginY = -size / 2;
        s.project.ZoneList[0].X = 50; // bottom-left corner at (50, 50)
        s.project.ZoneList[0].Y = 350;
        s.Render();
        int sx = 0, sy = 0;
        s.Screen(50, 50, sx, sy); // the default origin is the bottom-left corner
        int black = 0;            // below the zone's frame only the ring can be black
        for (int y = sy + 1; y <= sy + 4; ++y)
            for (int x = sx - 4; x <= sx + 4; ++x)
                black += s.At(x, y) == Rgb(colours::Black);
        EXPECT_EQ(black > 0, size > 0) << size;
    }
}

TEST(CanvasBitmap, RedrawRefusesBadGridOrZoom) {
    Scene s;
    EXPECT_FALSE(RenderCanvas(s.project, s.bitmap, s.show, kBitmapW, kBitmapH, 0, kBackground, false));
    s.project.View.Zoom = 0;
    EXPECT_FALSE(RenderCanvas(s.project, s.bitmap, s.show, kBitmapW, kBitmapH, 10, kBackground, false));
}

} // namespace

namespace {

TEST(CanvasBitmap, ArcRunsCounterClockwiseAndPolygonFills) {
    PainterSurface b;
    b.Resize(120, 120);
    b.BrushColor = colours::White;
    b.FillRect(0, 0, 120, 120);
    b.PenColor = colours::Black;
    // From the ray to the right round to the ray upwards: the upper right
    // quarter of the circle of radius 50 around (60, 60), nothing else.
    b.Arc(10, 10, 111, 111, 110, 60, 60, 0);
    const QRgb black = Rgb(colours::Black), white = Rgb(colours::White);
    // Whether the pen touched the 3 x 3 pixels around (x, y).
    const auto inked = [&b, black](int x, int y) {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if (b.Image.pixel(x + i, y + j) == black)
                    return true;
        return false;
    };
    const int d = int(std::lround(50 / std::sqrt(2.0)));
    EXPECT_TRUE(inked(60 + d, 60 - d));
    EXPECT_TRUE(inked(60, 10) && inked(110, 60));
    EXPECT_FALSE(inked(60 - d, 60 - d));
    EXPECT_FALSE(inked(60 - d, 60 + d));
    EXPECT_FALSE(inked(60 + d, 60 + d));
    // An ellipse measures its rays, not its parameter: 2:1 box, ray at 45
    // degrees meets the curve where |x| = |y|.
    b.FillRect(0, 0, 120, 120);
    b.Arc(0, 30, 121, 91, 120, 60, 0, 0); // right round to the upper left ray
    const int e = int(std::lround(60 * 30 / std::hypot(60.0, 30.0)));
    EXPECT_TRUE(inked(60 - e, 60 - e));
    // Past the end ray, though short of parameter angle 135 degrees.
    EXPECT_FALSE(inked(26, 35));
    EXPECT_FALSE(inked(60 - 57, 60 - 8));
    b.BrushColor = colours::Blue;
    b.Polygon({{10, 100}, {60, 70}, {110, 100}});
    EXPECT_EQ(b.Image.pixel(60, 90), Rgb(colours::Blue));
    EXPECT_EQ(b.Image.pixel(60, 69), white);
}

} // namespace
