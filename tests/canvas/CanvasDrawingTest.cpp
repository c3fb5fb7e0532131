// Junctions, coupling units, cable nodes and the test-generator symbol as the
// full redraw paints them; label shortening and placement; what is left out
// at small zooms and while the test generator is connected.
#include "model/Render.h"
#include "platform/base/Messages.h"
#include "platform/paint/PainterSurface.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace drawing_test {
namespace {

constexpr int kSize = 400, kBackground = 0x808080, kZoneFill = 0x00FFFF;

QRgb Rgb(int platform) {
    return PlatformColor(platform).rgb();
}

// One zone 0..300 × 0..300 drawing units; at zoom 1 and no offset its
// screen box is (0, 100) .. (300, 400).
struct Drawing {
    Project project;
    DisplayOptions show;

    explicit Drawing(double zoom = 1) {
        project.View.Zoom = zoom;
        project.View.PaintBoxHeight = kSize;
        zon z;
        z.X = 0, z.Y = 300, z.Width = 300, z.Height = 300;
        z.FillColor = kZoneFill;
        z.FontName = "DejaVu Sans";
        project.ZoneList.push_back(z);
        show.ShowNames = false;
        show.ShowZoneOrigins = false;
    }
    zon& Zone() { return project.ZoneList[0]; }
    senhet& AddCable(std::string name, std::vector<xypoint> points, int wires = 2) {
        senhet c;
        c.Name = std::move(name);
        c.FontName = "DejaVu Sans";
        c.LineColor = colours::Red;
        c.WireCount = wires;
        c.RoutePoints = std::move(points);
        Zone().Cables.push_back(c);
        return Zone().Cables.back();
    }
    knut& AddJunction(std::string name, int x, int y) {
        knut j;
        j.Name = std::move(name);
        j.X = x, j.Y = y;
        Zone().Junctions.push_back(j);
        return Zone().Junctions.back();
    }
    kenhet& AddCouplingUnit(senhet& cable, std::string name, int x, int y, double p1) {
        kenhet k;
        k.Name = std::move(name);
        k.X = x, k.Y = y;
        k.WaveParams[0] = p1;
        cable.CouplingUnits.push_back(k);
        return cable.CouplingUnits.back();
    }
    eport& AddPort(int x, int y, bool generator) {
        eport p;
        p.X = x, p.Y = y;
        p.FilterFile = base::LoadStr(0);
        p.Circuit = {"A 1 1 A1"};
        p.HasTestGenerator = generator;
        Zone().Ports.push_back(p);
        return Zone().Ports.back();
    }
    void Render(DrawSurface& s, bool testGeneratorMode = false) {
        ASSERT_TRUE(
            RenderCanvas(project, s, show, kSize, kSize, 10, kBackground, testGeneratorMode));
    }
    QPoint Screen(int x, int y) const {
        int sx = 0, sy = 0;
        project.View.WorldToScreen(x, y, sx, sy);
        return {sx, sy};
    }
};

struct Bitmap {
    PainterSurface surface;
    Bitmap() { surface.Resize(kSize, kSize); }
    QRgb At(QPoint p) const { return surface.Image.pixel(p); }
    // Whether any pixel of the 3 × 3 block around p has the colour.
    bool Near(QPoint p, int color) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (surface.Image.pixel(p + QPoint(dx, dy)) == Rgb(color))
                    return true;
        return false;
    }
    // Pixels of the colour on row y from x1 to x2.
    int CountOnRow(int y, int x1, int x2, int color) const {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            n += surface.Image.pixel(x, y) == Rgb(color);
        return n;
    }
};

// The last text written: the label of the object drawn last.
const Call& LastText(const RecordingSurface& s) {
    const auto t =
        std::find_if(s.Calls.rbegin(), s.Calls.rend(), [](const Call& c) { return c.Kind == 'T'; });
    EXPECT_NE(t, s.Calls.rend());
    static const Call none{};
    return t == s.Calls.rend() ? none : *t;
}

// The calls made in a red pen: the cables' here, and the test generator's.
RecordingSurface RedCalls(const RecordingSurface& s) {
    RecordingSurface red;
    for (const Call& c : s.Calls)
        if (c.PenColor == colours::Red)
            red.Calls.push_back(c);
    return red;
}

TEST(CanvasDrawing, JunctionIsASquareWithBothDiagonals) {
    Drawing d;
    d.AddJunction("J1", 200, 220);
    Bitmap b;
    d.Render(b.surface);
    const QPoint c = d.Screen(200, 220); // (200, 180): square 195..205 × 175..185
    for (QPoint p : {c, c + QPoint(-5, 0), c + QPoint(5, 0), c + QPoint(0, -5), c + QPoint(0, 5),
                     c + QPoint(-3, -3), c + QPoint(3, 3), c + QPoint(3, -3), c + QPoint(-3, 3)})
        EXPECT_EQ(b.At(p), Rgb(colours::Black)) << p.x() << "," << p.y();
    // Off the diagonals inside the square, and outside it: the zone shows.
    for (QPoint p : {c + QPoint(-3, 0), c + QPoint(0, 3), c + QPoint(-8, 0)})
        EXPECT_EQ(b.At(p), Rgb(kZoneFill)) << p.x() << "," << p.y();
}

TEST(CanvasDrawing, JunctionSideAndPenFollowTheZoom) {
    struct Case {
        double zoom;
        int pen;
    } cases[] = {{1, 1}, {2, 1}, {2.5, 2}, {3, 2}};
    for (const Case& k : cases) {
        Drawing d(k.zoom);
        // The junction's centre on pixel (150, 140) at every zoom.
        d.project.View.OffsetX = 150 - int(200 * k.zoom);
        d.project.View.OffsetY = 140 - int(180 * k.zoom);
        d.AddJunction("J1", 200, 220);
        Bitmap b;
        d.Render(b.surface);
        ASSERT_EQ(d.Screen(200, 220), QPoint(150, 140));
        const int half = int(5 * k.zoom);
        // The left side crosses the centre row once, as wide as the pen.
        EXPECT_EQ(b.CountOnRow(140, 150 - half - 3, 150 - half + 3, colours::Black), k.pen)
            << k.zoom;
        EXPECT_EQ(b.CountOnRow(140, 150 + half - 3, 150 + half + 3, colours::Black), k.pen)
            << k.zoom;
    }
}

TEST(CanvasDrawing, CouplingUnitFillTellsItsWaveform) {
    struct Case {
        double p1;
        int fill;
    } cases[] = {{0, kBackground}, {1e-3, colours::Blue}, {-2, colours::Blue}};
    for (const Case& k : cases) {
        Drawing d;
        senhet& c = d.AddCable("C1", {{50, 150}, {250, 150}});
        d.AddCouplingUnit(c, "K1", 100, 200, k.p1);
        Bitmap b;
        d.Render(b.surface);
        const QPoint u = d.Screen(100, 200);
        // A cleared waveform shows the drawing area's colour, not the zone's.
        EXPECT_EQ(b.At(u), Rgb(k.fill)) << k.p1;
        // The cross's four ends stand out of the circle of radius 4.
        for (QPoint end : {QPoint(-5, -5), QPoint(5, -5), QPoint(-5, 5), QPoint(5, 5)})
            EXPECT_TRUE(b.Near(u + end, colours::Black)) << end.x() << "," << end.y();
        EXPECT_EQ(b.At(u + QPoint(7, 0)), Rgb(kZoneFill));
    }
}

TEST(CanvasDrawing, InnerNodesAreBlueOnlyForSeveralWires) {
    struct Case {
        int wires, fill;
    } cases[] = {{0, kBackground}, {1, kBackground}, {2, colours::Blue}};
    for (const Case& k : cases) {
        Drawing d;
        d.AddCable("C1", {{50, 150}, {150, 150}, {150, 250}, {250, 250}}, k.wires);
        Bitmap b;
        d.Render(b.surface);
        EXPECT_EQ(b.At(d.Screen(150, 150) + QPoint(1, 1)), Rgb(k.fill)) << k.wires;
        EXPECT_EQ(b.At(d.Screen(150, 250) + QPoint(-1, -1)), Rgb(k.fill)) << k.wires;
        // The two ends get no node: beside the end the line only.
        EXPECT_EQ(b.At(d.Screen(50, 150) + QPoint(0, 2)), Rgb(kZoneFill)) << k.wires;
        EXPECT_EQ(b.At(d.Screen(250, 250) + QPoint(-1, 2)), Rgb(kZoneFill)) << k.wires;
    }
}

TEST(CanvasDrawing, BelowZoomOneFifthOnlyCablesAndTheirNamesRemain) {
    for (double zoom : {0.19, 0.2}) {
        const bool details = zoom >= 0.2;
        Drawing d(zoom);
        d.show.ShowNames = true;
        senhet& c = d.AddCable("C1", {{100, 1000}, {1000, 1000}, {1800, 1000}});
        d.Zone().Width = d.Zone().Height = d.Zone().Y = 2000;
        d.AddCouplingUnit(c, "K1", 500, 1000, 1);
        d.AddJunction("J1", 1000, 1600);
        RecordingSurface s;
        d.Render(s);
        // The cable's two segments and its name at every zoom.
        const RecordingSurface red = RedCalls(s);
        EXPECT_EQ(red.Segments().size(), 2u) << zoom;
        std::vector<std::string> texts = s.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "C1"), 1) << zoom;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "K1"), details ? 1 : 0) << zoom;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "J1"), details ? 1 : 0) << zoom;
        // Zone frame and port-free scene: the node and the unit's circle are
        // the only ellipses, the unit's cross and the junction the only black lines.
        EXPECT_EQ(s.Count('E'), details ? 2 : 0) << zoom;
        EXPECT_EQ(int(s.Segments().size() - red.Segments().size()), details ? 2 + 6 : 0) << zoom;
    }
}

TEST(CanvasDrawing, ConnectedTestGeneratorHidesEveryCable) {
    for (bool mode : {false, true}) {
        Drawing d;
        senhet& c = d.AddCable("C1", {{50, 150}, {150, 150}, {250, 150}});
        d.AddCouplingUnit(c, "K1", 100, 150, 1);
        d.AddJunction("J1", 200, 220);
        d.AddPort(300, 250, mode);
        Bitmap b;
        d.Render(b.surface, mode);
        const int line = mode ? kZoneFill : colours::Red;
        EXPECT_EQ(b.At(d.Screen(200, 150)), Rgb(line)) << mode;
        EXPECT_EQ(b.At(d.Screen(150, 150) + QPoint(1, 1)), Rgb(mode ? kZoneFill : colours::Blue));
        EXPECT_EQ(b.At(d.Screen(100, 150)), Rgb(mode ? kZoneFill : colours::Blue)) << mode;
        // Junctions stay.
        EXPECT_EQ(b.At(d.Screen(200, 220)), Rgb(colours::Black)) << mode;
        // The symbol's circle, 10 pixels round (321, 128), in red.
        EXPECT_EQ(b.CountOnRow(128, 308, 314, colours::Red) > 0, mode) << mode;
    }
}

// The symbol away from the box's centre, by the port's quarter of its box.
TEST(CanvasDrawing, TestGeneratorSymbolByQuarter) {
    struct Case {
        int x, y, side;
        double zoom;
        std::array<int, 4> diagonal, circle;
        std::array<int, 2> waveStart;
    } cases[] = {
        // Zoom 1, the zone shifted 50 pixels right: ports at (50 | 350, 150 | 350).
        {0, 250, 1, 1, {50, 150, 35, 135}, {18, 118, 38, 138}, {21, 128}},
        {300, 250, 2, 1, {350, 150, 365, 135}, {361, 118, 381, 138}, {364, 128}},
        {300, 50, 3, 1, {350, 350, 365, 365}, {361, 361, 381, 381}, {364, 371}},
        {0, 50, 4, 1, {50, 350, 35, 365}, {18, 361, 38, 381}, {21, 371}},
        // Zoom 1.5: the port at (50, 225); every position cut toward zero.
        {0, 250, 1, 1.5, {50, 225, 27, 202}, {2, 177, 32, 207}, {6, 192}},
    };
    for (const Case& k : cases) {
        Drawing d(k.zoom);
        d.project.View.OffsetX = 50;
        d.AddPort(k.x, k.y, true);
        RecordingSurface s;
        d.Render(s);
        EXPECT_EQ(d.Zone().Ports[0].SideCode, k.side);
        const RecordingSurface red = RedCalls(s);
        ASSERT_EQ(red.Count('E'), 1) << k.side;
        const Call& circle = *std::find_if(red.Calls.begin(), red.Calls.end(),
                                           [](const Call& c) { return c.Kind == 'E'; });
        EXPECT_EQ((std::array{circle.V[0], circle.V[1], circle.V[2], circle.V[3]}), k.circle)
            << k.side << " at zoom " << k.zoom;
        EXPECT_TRUE(circle.BrushClear);
        EXPECT_EQ(circle.PenWidth, 2);
        const auto lines = red.Segments();
        ASSERT_EQ(lines.size(), 8u) << k.side; // the diagonal and seven of the wave
        EXPECT_EQ(lines[0], k.diagonal) << k.side << " at zoom " << k.zoom;
        EXPECT_EQ((std::array{lines[1][0], lines[1][1]}), k.waveStart) << k.side;
    }
}

TEST(CanvasDrawing, TestGeneratorSymbolWaveAtZoomOneAndAHalf) {
    Drawing d(1.5);
    d.project.View.OffsetX = 50;
    d.AddPort(0, 250, true);
    RecordingSurface s;
    d.Render(s);
    // Centre (17, 192): one period of a square wave, 7.5 pixels high each way.
    const std::vector<std::array<int, 4>> wave = {
        {50, 225, 27, 202}, {6, 192, 10, 192},  {10, 192, 10, 184}, {9, 184, 17, 184},
        {16, 184, 17, 199}, {17, 199, 24, 199}, {24, 199, 24, 192}, {24, 192, 26, 192}};
    EXPECT_EQ(RedCalls(s).Segments(), wave);
}

// Label text at 7 pixels a character and 16 high; the zone's screen box is
// (0, 100) .. (300, 400).
TEST(CanvasDrawing, CableLabelShortenedAndPlacedByItsSecondPoint) {
    struct Case {
        const char* name;
        int x, y; // route point 1
        const char* label;
        int tx, ty;
    } cases[] = {
        {"Kabel", 200, 300, "Kabel", 203, 103},
        {"ABCDEFGH", 250, 300, "ABCD..", 253, 103},
        {"ABCD", 275, 300, "A..", 278, 103}, // 21 + 278 = 299 fits
        {"ABCD", 280, 300, "", 283, 103},
        {"AB", 290, 300, "", 293, 103},
        {"ABC", 290, 300, "", 293, 103},
        // Near the bottom edge: above the point once 16 + y + 3 passes 400.
        {"Low", 100, 19, "Low", 103, 384},
        {"Lower", 100, 18, "Lower", 103, 382 - 16 - 3},
        // Decided on the whole name, before it is shortened.
        {"ABCDEFGH", 250, 10, "ABCD..", 253, 390 - 19},
    };
    for (const Case& k : cases) {
        Drawing d;
        d.show.ShowNames = true;
        d.AddCable(k.name, {{10, 300}, {k.x, k.y}, {10, 10}});
        RecordingSurface s;
        d.Render(s);
        const Call& text = LastText(s);
        EXPECT_EQ(text.Text, k.label) << k.name << " at " << k.x;
        EXPECT_EQ(text.V[0], k.tx) << k.name;
        EXPECT_EQ(text.V[1], k.ty) << k.name << " at " << k.y;
        EXPECT_TRUE(text.BrushClear);
    }
}

TEST(CanvasDrawing, JunctionLabelShortenedAndPlaced) {
    struct Case {
        const char* name;
        int x, y;
        double zoom;
        const char* label;
        int tx, ty;
    } cases[] = {
        {"J1", 100, 200, 1, "J1", 105, 204},
        {"Junction", 250, 200, 1, "Junc..", 255, 204}, // 42 + 255 = 297
        {"Jun", 290, 200, 1, "", 295, 204},
        // Below when the bottom edge 400 is at least 16 + sy + 4.
        {"Low", 100, 20, 1, "Low", 105, 384},
        {"Lower", 100, 19, 1, "Lower", 105, 381 - 16 - 4},
        // Zoom 2 (the zone's box 0..600 × 200..800): the gaps double.
        {"J2", 100, 200, 2, "J2", 210, 408},
    };
    for (const Case& k : cases) {
        Drawing d(k.zoom);
        d.show.ShowNames = true;
        d.AddJunction(k.name, k.x, k.y);
        RecordingSurface s;
        d.Render(s);
        const Call& text = LastText(s);
        EXPECT_EQ(text.Text, k.label) << k.name;
        EXPECT_EQ((std::array{text.V[0], text.V[1]}), (std::array{k.tx, k.ty})) << k.name;
    }
}

TEST(CanvasDrawing, LowZoneLeavesCableAndJunctionLabelsEmpty) {
    // A zone 17 pixels high has no room for a 16-pixel label; 18 has.
    for (int height : {17, 18}) {
        Drawing d;
        d.show.ShowNames = true;
        d.Zone().Height = height;
        d.AddCable("C1", {{10, 295}, {100, 295}});
        d.AddJunction("J1", 200, 295);
        RecordingSurface s;
        d.Render(s);
        const std::vector<std::string> want =
            height > 17 ? std::vector<std::string>{"C1", "J1"} : std::vector<std::string>{"", ""};
        EXPECT_EQ(s.Texts(), want) << height;
    }
}

TEST(CanvasDrawing, CouplingUnitNameInFullBesideIt) {
    Drawing d(2);
    d.show.ShowNames = true;
    senhet& c = d.AddCable("C", {{10, 200}, {290, 200}});
    // Its name runs far beyond the zone's right edge (600).
    d.AddCouplingUnit(c, "Coupling unit with a long name", 290, 200, 0);
    RecordingSurface s;
    d.Render(s);
    const Call& t = LastText(s);
    EXPECT_EQ(t.Text, "Coupling unit with a long name");
    EXPECT_EQ((std::array{t.V[0], t.V[1]}), (std::array{580 + 10, 400 + 8}));
}

TEST(CanvasDrawing, ScaledFontsFollowTheZoomDownToOne) {
    struct Case {
        double zoom;
        bool scale;
        int size;
    } cases[] = {{1, true, 8}, {0.5, true, 4}, {0.1, true, 1}, {0.1, false, 8}, {3, true, 24}};
    for (const Case& k : cases) {
        Drawing d(k.zoom);
        d.show.ShowNames = true;
        senhet& c = d.AddCable("C1", {{10, 150}, {100, 150}});
        c.FontSize = 8;
        c.ScaleFont = k.scale;
        RecordingSurface s;
        d.Render(s);
        const Call& t = LastText(s);
        EXPECT_EQ(t.Text, "C1");
        EXPECT_EQ(t.Font.Size, k.size) << k.zoom << " " << k.scale;
    }
}

TEST(CanvasDrawing, EveryRoutinePutsTheCanvasBack) {
    Drawing d(3);
    d.show.ShowNames = true;
    senhet& c = d.AddCable("C1", {{10, 150}, {100, 150}, {200, 150}}, 1);
    c.LineWidth = 3;
    c.Bold = true;
    d.AddCouplingUnit(c, "K1", 50, 150, 0);
    d.AddJunction("J1", 200, 220).FontColor = colours::Red;
    d.AddPort(0, 250, true);
    RecordingSurface s;
    d.Render(s);
    EXPECT_EQ(s.PenColor, colours::Black);
    EXPECT_EQ(s.PenWidth, 1);
    EXPECT_EQ(s.BrushColor, kBackground);
    EXPECT_FALSE(s.BrushClear);
    EXPECT_EQ(s.Font, SurfaceFont{});
    // Each text on a clear brush; the one-wire node and the unit without a
    // waveform filled with the drawing area's colour in the black pen of width 1.
    int background = 0;
    for (const Call& call : s.Calls) {
        if (call.Kind == 'T')
            EXPECT_TRUE(call.BrushClear) << call.Text;
        if (call.Kind == 'E' && call.Brush == kBackground) {
            ++background;
            EXPECT_EQ(call.PenColor, colours::Black);
            EXPECT_EQ(call.PenWidth, 1);
            EXPECT_FALSE(call.BrushClear);
        }
    }
    EXPECT_EQ(background, 2);
}

} // namespace
} // namespace drawing_test
