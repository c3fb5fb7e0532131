// The model's draw routines rendered into the canvas bitmap, checked by pixel.
#include "canvas/CanvasBitmap.h"
#include "model/Render.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 400, kH = 400, kBackground = 0x808080, kZoneFill = 0x00FFFF;

QRgb Rgb(int platform) {
    return PlatformColor(platform).rgb();
}

struct Scene {
    Project project;
    CanvasBitmap bitmap;
    DisplayOptions show;

    explicit Scene(double zoom = 1) {
        project.View.Zoom = zoom;
        project.View.PaintBoxHeight = kH;
        bitmap.Resize(kW, kH);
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
        ASSERT_TRUE(RenderCanvas(project, bitmap, show, kW, kH, 10, kBackground, false));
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
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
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
    EXPECT_FALSE(RenderCanvas(s.project, s.bitmap, s.show, kW, kH, 0, kBackground, false));
    s.project.View.Zoom = 0;
    EXPECT_FALSE(RenderCanvas(s.project, s.bitmap, s.show, kW, kH, 10, kBackground, false));
}

} // namespace
