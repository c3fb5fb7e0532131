// The 3D panel draws what its paint callback gives it where the view
// transform puts it, and a mouse drag turns and tilts it within its limits.
#include "platform/chart/Draw3D.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using view3d::Point3;

// True when a pixel within one of (x, y) has colour `c`.
bool Near(const QImage& image, int x, int y, QRgb c) {
    // The 3 x 3 search absorbs rounding between a computed point and the pixel the painter sets.
    // The valid() test comes first, so a point at or past the border is simply not found.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == c)
                return true;
    return false;
}

TEST(Draw3DTest, TheTwelveEdgesOfABoxAreFoundInTheRenderedImage) {
    TDraw3D panel;
    panel.resize(800, 600);
    panel.Options = {.Rotation = 320, .Elevation = 340, .Perspective = 10};
    panel.Bevel = false;
    // Twenty units stand for a metre, so 200 x 200 x 60 units make the zone, centred on (400, 300,
    // 0), the middle of the 800 x 600 panel. Scene colours keep blue in the high byte: 0xFF0000 is
    // looked for as qRgb(0, 0, 255).
    view3d::Scene scene;
    // A 10 x 10 x 3 m zone at a 10 m span, blue edges.
    scene.Box({300, 270, -100}, {500, 330, 100}, {.Color = 0xFF0000, .Width = 1});
    panel.OnPaint = [&](TCanvas3D& c) { c.Draw(scene); };
    const QImage image = panel.Picture();
    ASSERT_EQ(image.size(), QSize(800, 600));
    // The projector needs the panel's own options and half its size as the centre; with other
    // values the expected points would miss the drawn edges.
    const view3d::Projector p(panel.Options, 400, 300);
    int found = 0;
    for (const auto& edge : scene.Items) {
        const auto a = p.Project(edge.A.X, edge.A.Y, edge.A.Z);
        const auto b = p.Project(edge.B.X, edge.B.Y, edge.B.Z);
        ASSERT_TRUE(a && b);
        // Two points on the edge, a quarter from either end.
        const bool hit =
            Near(image, (3 * a->X + b->X) / 4, (3 * a->Y + b->Y) / 4, qRgb(0, 0, 255)) &&
            Near(image, (a->X + 3 * b->X) / 4, (a->Y + 3 * b->Y) / 4, qRgb(0, 0, 255));
        // A straight edge stays straight in the view, so points between its projected ends must
        // lie on it. The ends themselves would prove less, since three edges meet at each corner.
        found += hit;
    }
    EXPECT_EQ(found, 12);
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    // The known corners of the hand-worked view.
    EXPECT_TRUE(Near(image, 413, 322, qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(image, 388, 228, qRgb(0, 0, 255)));
}

TEST(Draw3DTest, DotsSpheresAndTextUseTheirPenAndBrush) {
    TDraw3D panel;
    panel.resize(200, 200);
    // Full turns and no perspective leave x and y as they are, so the scene's coordinates serve
    // below as pixel positions.
    panel.Options = {.Rotation = 360, .Elevation = 360, .Perspective = 0};
    panel.Bevel = false;
    view3d::Scene scene;
    scene.Dot({50, 50, 0}, {.Color = 0x000000, .Width = 5});
    scene.Sphere({150, 50, 0}, 4.0, {.Color = 0x0000FF}, 0x0000FF);
    scene.Text({20, 150, 0}, "Zone", 0x000000);
    panel.OnPaint = [&](TCanvas3D& c) { c.Draw(scene); };
    const QImage image = panel.Picture();
    // The 5-wide dot covers two pixels around its point.
    EXPECT_EQ(image.pixel(52, 52), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(48, 48), qRgb(0, 0, 0));
    // The sphere has radius 4 around (150, 50): 3 pixels below the centre is inside it, 8 pixels
    // below is background.
    EXPECT_EQ(image.pixel(150, 53), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 58), qRgb(255, 255, 255));
    bool text = false;
    // The glyphs' shapes depend on the font, so a single pixel that isn't white, right of and
    // below the text's point, is enough.
    for (int x = 20; x < 60 && !text; ++x)
        for (int y = 150; y < 170 && !text; ++y)
            text = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(text);
}

TEST(Draw3DTest, TheBevelIsOnlyDrawnWhenAsked) {
    TDraw3D panel;
    panel.resize(50, 50);
    panel.Color = QColor(10, 200, 30);
    // This runs before Bevel is touched and so also pins that a new panel has one. The corner
    // pixel belongs to the bevel if there is one, else to the background.
    EXPECT_NE(panel.Picture().pixel(0, 0), panel.Color.rgb());
    panel.Bevel = false;
    EXPECT_EQ(panel.Picture().pixel(0, 0), panel.Color.rgb());
}

void Drag(TDraw3D& panel, QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, panel.mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A move changes no button, hence NoButton, but the left one is still held, which is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, to, panel.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, panel.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the panel's options can be checked as soon as this returns.
    QCoreApplication::sendEvent(&panel, &press);
    QCoreApplication::sendEvent(&panel, &move);
    QCoreApplication::sendEvent(&panel, &release);
}

TEST(Draw3DTest, DraggingTurnsAndTiltsADegreeAPixelWithinTheLimits) {
    TDraw3D panel;
    panel.resize(400, 400);
    int changes = 0;
    panel.OnViewChanged = [&] { ++changes; };
    Drag(panel, {100, 100}, {110, 95});
    // Ten pixels right and five up take the starting 320 and 340 to 330 and 335.
    EXPECT_EQ(panel.Options.Rotation, 330);
    EXPECT_EQ(panel.Options.Elevation, 335);
    Drag(panel, {100, 100}, {300, 300});
    // 200 pixels each way would give 530 and 535; both angles stop at 360.
    EXPECT_EQ(panel.Options.Rotation, 360);
    EXPECT_EQ(panel.Options.Elevation, 360);
    panel.FullCircle = true;
    Drag(panel, {100, 100}, {105, 100});
    // With FullCircle the rotation wraps instead of stopping: 360 + 5 = 365 becomes 5.
    EXPECT_EQ(panel.Options.Rotation, 5);
    // Each drag holds a single move, so the view is reported once per drag and not again for the
    // press or release.
    EXPECT_EQ(changes, 3);
}

} // namespace
