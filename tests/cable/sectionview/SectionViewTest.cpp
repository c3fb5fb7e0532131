// The editor's view: length measure, origin, fitting, zooming, labels; and
// the frame drawing, checked on a surface that records what it is asked.
#include "cable/sectionview/SectionView.h"
#include "cable/sectionview/SectionDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using section::CrossSection;
using sectionview::ViewControl;

// The view as the form shows it first, in a box of w × h pixels.
void ShowFresh(CrossSection& s, ViewControl& v, int w, int h) {
    // The size comes first because the origin is placed from it: in a box 300 px high, y = 0 lands
    // on row 300. With L = 2 the scale is 50 px per millimetre, so 400 × 300 px show 8 × 6 mm.
    s.view.W = w, s.view.H = h;
    v.L = 2;
    v.OneMillimetrePerPixel();
    v.OrigoLeftDown();
    v.OrigoLeftDown();
}

section::cledare Circle(double x, double y, double r) {
    section::cledare c;
    c.x = x, c.y = y, c.r = r, c.namn = "L1";
    return c;
}

TEST(SectionView, ShownFreshTheOriginIsAtTheLowerLeft) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 400, 300);
    const auto [px, py] = s.view.WorldToScreen(0, 0);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 300);
    EXPECT_DOUBLE_EQ(s.view.PixelsToWorld(50), 1); // grid 1 mm at L = 2
    const sectionview::AxisLabels l = v.Labels();
    EXPECT_EQ(l.xmin, "0");
    EXPECT_EQ(l.ymin, "0");
    EXPECT_EQ(l.xmax, "8");
    EXPECT_EQ(l.ymax, "6");
}

TEST(SectionView, NewLengthKeepsTheCentreAndHalvesSizes) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 400, 300);
    // An uneven pan makes sure the centre is worked out from the current view and not from the
    // fresh one.
    s.view.PanX = 17, s.view.PanY = -9;
    const auto centre = s.view.ScreenToWorld(200, 150);
    const double before = s.view.PixelsToWorld(1);
    v.ChangeLength(4);
    const auto after = s.view.ScreenToWorld(200, 150);
    // The centre may shift by up to one pixel at the new scale.
    EXPECT_NEAR(after.first, centre.first, s.view.PixelsToWorld(1));
    EXPECT_NEAR(after.second, centre.second, s.view.PixelsToWorld(1));
    // Going from L = 2 to 4 doubles the millimetres per pixel, so a conductor is drawn half as
    // large.
    EXPECT_NEAR(s.view.PixelsToWorld(1), 2 * before, 1e-12);
    // The return value is the length really used, so a caller can show the replacement.
    EXPECT_EQ(v.ChangeLength(0), 1); // not positive: 1
    EXPECT_EQ(v.ChangeLength(-3), 1);
}

TEST(SectionView, FitBoxWithAndWithoutTheReference) {
    CrossSection s;
    ViewControl v(s);
    EXPECT_FALSE(v.ConductorBox(true)); // nothing to fit
    s.CircList.push_back(Circle(0, 5, 1));
    // The reference line at y = 0 pulls the lower edge down from 4 to 0. The box can be
    // dereferenced here because the list now holds a circle; with no conductors it is empty.
    const sectionview::Box with = *v.ConductorBox(true), without = *v.ConductorBox(false);
    EXPECT_DOUBLE_EQ(with.x1, -1);
    EXPECT_DOUBLE_EQ(with.x2, 1);
    EXPECT_DOUBLE_EQ(with.y1, 0);
    EXPECT_DOUBLE_EQ(with.y2, 6);
    EXPECT_DOUBLE_EQ(without.y1, 4);
    EXPECT_DOUBLE_EQ(without.y2, 6);
    // A strip of zero length adds nothing along itself; a negative one its span.
    section::horledare h;
    // The strip covers 6 .. 10 at y = 2, so it moves the right edge to 10 and the lower edge from
    // 4 to 2.
    h.x = 10, h.y = 2, h.wh = -4;
    s.HorList.push_back(h);
    EXPECT_DOUBLE_EQ(v.ConductorBox(false)->x2, 10);
    EXPECT_DOUBLE_EQ(v.ConductorBox(false)->y1, 2);

    // Fitted: the box, 10 % larger, fills the tighter direction, centred.
    ShowFresh(s, v, 400, 300);
    // This box was taken before the strip was added, so its centre is (0, 3). Across, 2 × 1.1 mm
    // over 400 px would need far less than the 0.022 mm per pixel that the height asks for.
    v.FitTo(with);
    const auto [cx, cy] = s.view.ScreenToWorld(200, 150);
    EXPECT_NEAR(cx, 0, 2 * s.view.PixelsToWorld(1));
    EXPECT_NEAR(cy, 3, 2 * s.view.PixelsToWorld(1));
    // y is tighter: 6 mm × 1.1 over 300 px → L = 2.2 (4 digits).
    EXPECT_DOUBLE_EQ(v.L, 2.2);
}

TEST(SectionView, ZoomNeedsTenPixelsBothWaysAndGoesBackOneLevel) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 400, 300);
    // 9 px wide is refused, and so is 9 px high in the upward drag below, whatever the other side
    // measures.
    EXPECT_FALSE(v.ZoomToDrag(100, 100, 109, 200));
    EXPECT_FALSE(v.ZoomToDrag(100, 100, 200, 91));
    // A refused drag must leave nothing to go back to, or ZoomBack would return to a view the user
    // never left.
    EXPECT_FALSE(v.ZoomSaved);
    EXPECT_TRUE(v.ZoomToDrag(100, 100, 110, 110));
    // Copied after the first zoom, because the second zoom replaces the saved view and this is the
    // one that must come back.
    const section::View first = s.view;
    const double firstL = v.L;
    EXPECT_TRUE(v.ZoomToDrag(10, 10, 200, 100));
    EXPECT_TRUE(v.ZoomBack());
    EXPECT_EQ(v.L, firstL);
    EXPECT_EQ(s.view.PanX, first.PanX);
    EXPECT_EQ(s.view.PanY, first.PanY);
    EXPECT_DOUBLE_EQ(s.view.ViewXMin, first.ViewXMin);
    EXPECT_DOUBLE_EQ(s.view.ViewYMax, first.ViewYMax);
    // One level is kept, and going back uses it up.
    EXPECT_FALSE(v.ZoomBack());
}

TEST(SectionView, ResizeKeepsScaleAndCentre) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 400, 300);
    const auto centre = s.view.ScreenToWorld(200, 150);
    v.SetSize(600, 500);
    // The middle of the box moves from (200, 150) to (300, 250), and the same world point must be
    // found there.
    const auto after = s.view.ScreenToWorld(300, 250);
    EXPECT_DOUBLE_EQ(after.first, centre.first);
    EXPECT_DOUBLE_EQ(after.second, centre.second);
    EXPECT_DOUBLE_EQ(s.view.PixelsToWorld(50), 1);
}

TEST(SectionView, DataTextOfAShapeBeingDrawn) {
    // Values are cut to four digits without trailing zeros, and the letter becomes the label of
    // the last one.
    EXPECT_EQ(sectionview::DataText(0.123456, 2, 'd', 4), "xc=0.1235, yc=2, d=4");
}

// What the frame asked of the surface, one line per call.
class Recorder : public DrawSurface {
public:
    // Kept in the order of the calls, so tests can check what is painted over what.
    std::vector<std::string> calls;
    void Rectangle(int, int, int, int) override { calls.push_back("rect"); }
    void RoundRect(int, int, int, int, int, int) override {}
    void Ellipse(int l, int t, int r, int) override {
        // The radius is half the width, and the centre's row is the top plus that radius. The
        // bottom edge is not used, so the record describes circles only.
        calls.push_back("disc " + std::to_string((r - l) / 2) + " c" + std::to_string(BrushColor) +
                        " at " + std::to_string((l + r) / 2) + "," +
                        std::to_string(t + (r - l) / 2));
    }
    void MoveTo(int x, int y) override { from_ = {x, y}; }
    void LineTo(int x, int y) override {
        // The line is written down here with the pen as it is at this moment, starting from the
        // point the last MoveTo stored.
        calls.push_back(std::string(PenDotted ? "dots " : "line ") + std::to_string(from_.first) +
                        "," + std::to_string(from_.second) + "-" + std::to_string(x) + "," +
                        std::to_string(y) + " w" + std::to_string(PenWidth) + " c" +
                        std::to_string(PenColor));
    }
    void TextOut(int x, int y, const std::string& t) override {
        calls.push_back("text " + t + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    // Fixed sizes of 6 px per character and 10 px per line make text positions independent of
    // installed fonts.
    int TextWidth(const std::string& t) override { return 6 * int(t.size()); }
    int TextHeight(const std::string&) override { return 10; }
    void SetPixel(int, int, int) override {}
    void FillRect(int l, int t, int r, int b) override {
        calls.push_back("fill " + std::to_string(l) + "," + std::to_string(t) + "-" +
                        std::to_string(r) + "," + std::to_string(b) + " c" +
                        std::to_string(BrushColor));
    }

    // Picks the calls that begin with the given word, still in drawing order, so an index into the
    // result is a place in the painting sequence.
    std::vector<std::string> Starting(const std::string& head) const {
        std::vector<std::string> r;
        for (const std::string& c : calls)
            if (c.rfind(head, 0) == 0)
                r.push_back(c);
        return r;
    }

private:
    std::pair<int, int> from_;
};

TEST(SectionDraw, ReferenceGridAndShieldOrder) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 200, 100); // 0 .. 4 mm by 0 .. 2 mm
    sectionview::Colours k;
    sectionview::FrameOptions o;
    {
        Recorder r;
        sectionview::DrawFrame(s, r, k, o);
        // The plane: a red line 3 px wide along the bottom, its name above it.
        EXPECT_EQ(r.Starting("line")[0], "line 0,100-200,100 w3 c255");
        EXPECT_EQ(r.Starting("text")[0], "text Reference plane at 4,88");
        // Grid lines 50 px apart through the origin: x = 0, 50, …, 200; y = 100, 50, 0.
        const std::vector<std::string> dots = r.Starting("dots");
        // The five vertical lines come first and the three horizontal ones after them, so entry 1
        // is x = 50 and entry 6 is the middle row.
        ASSERT_EQ(dots.size(), 5u + 3u);
        EXPECT_EQ(dots[1], "dots 50,100-50,0 w1 c16711680");
        EXPECT_EQ(dots[6], "dots 0,50-200,50 w1 c16711680");
    }
    {
        s.GroundIsSoil = true;
        o.ShowGrid = false;
        o.ShowNames = false;
        // Two shields, the smaller first in the list, nested: the larger is drawn first.
        section::skarmledare small, big;
        small.x = big.x = 2, small.y = big.y = 1;
        // At 50 px per millimetre the small shield has radii of 10 and 11 px. The big one has 40
        // for the filling, 42 for the wall and 47 with its jacket.
        small.ri = 0.2, small.t = 0.02;
        big.ri = 0.8, big.t = 0.04, big.ti = 0.1, big.epsisol = 3, big.epsfyllre = 2;
        s.ShieldList = {small, big};
        Recorder r;
        sectionview::DrawFrame(s, r, k, o);
        EXPECT_EQ(r.Starting("fill")[1], "fill 0,100-200,100 c" + std::to_string(k.Soil));
        EXPECT_EQ(r.Starting("text")[0], "text Ground at 4,102");
        const std::vector<std::string> discs = r.Starting("disc");
        // Discs are filled, so each one covers what lies beneath it. Drawn in list order, the big
        // shield would hide the small one.
        ASSERT_EQ(discs.size(), 5u);
        // jacket, wall, filling of the big one; wall and white inside of the small one.
        EXPECT_EQ(discs[0], "disc 47 c" + std::to_string(k.Insulation) + " at 100,50");
        EXPECT_EQ(discs[1], "disc 42 c" + std::to_string(k.Conductor) + " at 100,50");
        EXPECT_EQ(discs[2], "disc 40 c" + std::to_string(k.Fill) + " at 100,50");
        EXPECT_EQ(discs[3], "disc 11 c" + std::to_string(k.Conductor) + " at 100,50");
        EXPECT_EQ(discs[4], "disc 10 c16777215 at 100,50");
        EXPECT_TRUE(r.Starting("dots").empty());
        EXPECT_EQ(r.Starting("text").size(), 1u); // no names
    }
    {
        // Equal outer radii: drawn in list order, told apart by their filling.
        section::skarmledare a, b;
        // Both outer radii are 0.42 mm, so size cannot decide the order.
        a.x = 1, b.x = 3, a.y = b.y = 1, a.ri = b.ri = 0.4, a.t = b.t = 0.02;
        b.epsfyllre = 2;
        s.ShieldList = {a, b};
        Recorder r;
        sectionview::DrawFrame(s, r, k, o);
        const std::vector<std::string> discs = r.Starting("disc");
        // Each shield gives two discs, wall then inside, so entries 1 and 3 are the two insides.
        ASSERT_EQ(discs.size(), 4u);
        EXPECT_EQ(discs[1], "disc 20 c16777215 at 50,50");
        EXPECT_EQ(discs[3], "disc 20 c" + std::to_string(k.Fill) + " at 150,50");
    }
}

TEST(SectionDraw, CircleWithInsulationOnlyWhenItsPermittivityCounts) {
    CrossSection s;
    ViewControl v(s);
    ShowFresh(s, v, 200, 100);
    sectionview::Colours k;
    section::cledare c = Circle(1, 1, 0.2);
    c.t = 0.1;
    // The thickness is set but permittivity 1 keeps the insulation from being drawn, so only the
    // conductor's disc of 10 px appears.
    c.eps = 1;
    Recorder r;
    sectionview::DrawCircle(c, s.view, r, k, true);
    ASSERT_EQ(r.Starting("disc").size(), 1u);
    EXPECT_EQ(r.Starting("disc")[0], "disc 10 c255 at 50,50");
    // Two characters take 12 × 10 px, so the text starts 6 px left of and 5 px above (50, 50).
    EXPECT_EQ(r.Starting("text")[0], "text L1 at 44,45"); // centred on the centre
    c.eps = 3;
    c.marked = true;
    // A second recorder, so the counts below belong to the marked circle alone.
    Recorder m;
    sectionview::DrawCircle(c, s.view, m, k, false);
    // Radius and insulation make 0.3 mm, or 15 px. This disc comes first so that the conductor is
    // painted on top of it.
    EXPECT_EQ(m.Starting("disc")[0], "disc 15 c" + std::to_string(k.Insulation) + " at 50,50");
    EXPECT_EQ(m.Starting("fill").size(), 8u); // the handles
}

} // namespace
