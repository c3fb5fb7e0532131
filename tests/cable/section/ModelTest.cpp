// Conductors, transforms, hit tests and list operations of the cross-section
// model, and the geometry rules in their order.
#include "cable/section/CrossSection.h"
#include "tests/cable/section/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace section;
using namespace sectiontest;

// Builds small cross-sections in memory and checks the view's transforms, the conductors' hit
// tests, the list operations and the geometry rules. The pixel cases share one view in which a
// pixel is 0.1 mm and world point (0, 5) lies at screen (0, 0), so expected columns and rows can
// be worked out by hand. Each test makes its own objects, and nothing passes from one test to the
// next. The list tests fill the conductor lists directly and refer to entries by index, so the
// order of entries matters. The geometry table compares the one message number CheckGeometry
// returns, 0 for an accepted drawing.
TEST(SectionView, TransformsRoundTripAndTruncateTowardZero) {
    View v = TenByFive();
    const auto [x, y] = v.ScreenToWorld(50, 25);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 2.5);
    EXPECT_EQ(v.WorldToScreen(5, 2.5), std::make_pair(50, 25));
    // y grows upward in the world and downward on the screen.
    EXPECT_EQ(v.WorldToScreen(0, 5), std::make_pair(0, 0));
    // -0.05 mm is -0.5 px: cut toward zero, not down.
    EXPECT_EQ(v.WorldToScreen(-0.05, 5).first, 0);
    // -0.15 mm is -1.5 px; truncation gives -1 where rounding down would give -2.
    EXPECT_EQ(v.WorldToScreen(-0.15, 5).first, -1);
    // Pan: the picture moves left by PanX and down by PanY.
    v.PanX = 10, v.PanY = 5;
    // Ten pixels of pan are 1 mm, so the column that showed x = 0 now shows x = 1.
    EXPECT_DOUBLE_EQ(v.ScreenToWorld(0, 5).first, 1);
    EXPECT_DOUBLE_EQ(v.ScreenToWorld(0, 5).second, 5);
    EXPECT_EQ(v.WorldToScreen(1, 5), std::make_pair(0, 5));
    // A length in pixels depends on the scale alone: 6 px are 0.6 mm with the pan still set.
    EXPECT_DOUBLE_EQ(v.PixelsToWorld(6), 0.6);
}

TEST(SectionHit, InsulationCountsOnlyWithPermittivityAboveOne) {
    const View v = TenByFive();
    // Radius 1 mm and insulation 0.5 mm put the metal's edge 10 px and the insulation's edge 15 px
    // from the centre.
    cledare c = Circle(5, 2.5, 1, 0.5, 1);
    // 13 px right of the centre is 1.3 mm: in the insulation, which eps = 1 hides.
    EXPECT_TRUE(c.HitBody(v, 59, 25));
    EXPECT_FALSE(c.HitBody(v, 63, 25));
    c.eps = 3;
    EXPECT_TRUE(c.HitBody(v, 63, 25));
    // Column 66 is 1.6 mm out, past the insulation's edge at 1.5 mm. A circle gets no extra margin
    // of the kind that thin walls and strips have.
    EXPECT_FALSE(c.HitBody(v, 66, 25));
}

TEST(SectionHit, ThinShieldWallIsWidenedToSixPixels) {
    const View v = TenByFive();
    // The wall runs from 2 to 2.004 mm. The points below need the widened ring to reach at least
    // 0.2 mm to either side of it, but less than 0.4 mm outward.
    const skarmledare s = Shield(5, 2.5, 2, 0.004);
    // The wall is 0.04 px wide; the ring is widened by 0.6 mm in all.
    EXPECT_TRUE(s.HitBody(v, 72, 25));  // 2.2 mm from the centre
    EXPECT_TRUE(s.HitBody(v, 68, 25));  // 1.8 mm
    EXPECT_FALSE(s.HitBody(v, 50, 25)); // the centre is inside, not on the wall
    EXPECT_FALSE(s.HitBody(v, 74, 25)); // 2.4 mm
}

TEST(SectionHit, FlatStripWithNegativeExtentIsHitOnItsOrderedSpan) {
    const View v = TenByFive();
    // A strip is a start point and a signed length, so the start may be the larger end. Without
    // ordering the ends first, the range 6 .. 2 would be empty and no point on the strip would be
    // hit.
    const horledare h = Hor(6, 2.5, -4); // 2 .. 6 mm
    EXPECT_TRUE(h.HitBody(v, 30, 25));
    EXPECT_TRUE(h.HitBody(v, 60, 27));
    EXPECT_FALSE(h.HitBody(v, 12, 25));  // 1.2 mm: beyond the 6-pixel margin
    EXPECT_FALSE(h.HitBody(v, 30, 32));  // 0.7 mm off the line
    const vertledare w = Vert(5, 4, -3); // y 1 .. 4 mm
    EXPECT_TRUE(w.HitBody(v, 50, 30));
    // The lower end is at 1 mm, so this point is exactly 6 px beyond it and already misses.
    EXPECT_FALSE(w.HitBody(v, 50, 46)); // y 0.4 mm
}

TEST(SectionHit, HandlesAnswerOnlyForMarkedUngroupedConductors) {
    const View v = TenByFive();
    cledare c = Circle(5, 2.5, 1); // centre (50, 25), R 10 px
    // The same point answers 1 once the circle is marked, so the 0 here comes from the missing
    // mark and not from the position.
    EXPECT_EQ(c.HitHandle(v, 63, 25), 0);
    c.marked = true;
    // Opposite handles share a code: 1 for left and right, 2 for top and bottom, 3 and 4 for the
    // two diagonals. The corner handles belong to the square around the circle, so (58, 18), which
    // lies near the circumference on the diagonal, answers 0.
    const struct {
        int px, py, code;
    } cases[] = {{63, 25, 1}, {37, 25, 1}, {50, 12, 2}, {50, 38, 2}, {63, 12, 3},
                 {37, 38, 3}, {63, 38, 4}, {37, 12, 4}, {50, 25, 0}, {58, 18, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(c.HitHandle(v, k.px, k.py), k.code) << k.px << "," << k.py;
    horledare h = Hor(2, 2.5, 4); // screen 20 .. 60 at row 25
    h.marked = true;
    EXPECT_EQ(h.HitHandle(v, 17, 20), 1);
    EXPECT_EQ(h.HitHandle(v, 63, 30), 1);
    EXPECT_EQ(h.HitHandle(v, 40, 20), 0); // the middle squares are only drawn
    // The strip is still marked and the point still lies on its end handle; belonging to a group
    // is enough to switch the handles off.
    h.grupp = 2;
    EXPECT_EQ(h.HitHandle(v, 17, 20), 0);
}

// The number is the lowest one not in use, not the list's size plus one. With L1 and L3 taken, the
// size would suggest L3 again and give two conductors one name.
TEST(SectionLists, NewNamesTakeTheFirstFreeNumber) {
    CrossSection cs;
    EXPECT_EQ(cs.NewCircName(), "L1");
    cs.CircList = {Circle(0, 0, 1), Circle(0, 0, 1)};
    cs.CircList[0].namn = "L1";
    cs.CircList[1].namn = "L3";
    EXPECT_EQ(cs.NewCircName(), "L2");
    cs.CircList[1].namn = "L2";
    EXPECT_EQ(cs.NewCircName(), "L3");
    cs.ShieldList = {Shield(0, 0, 1)};
    cs.ShieldList[0].namn = "S1";
    EXPECT_EQ(cs.NewShieldName(), "S2");
    // Each kind counts for itself: the L and S names already in use do not push the strips past 1.
    EXPECT_EQ(cs.NewHorName(), "H1");
    EXPECT_EQ(cs.NewVertName(), "V1");
}

// MergeHor takes the index of one strip and looks for a partner on the same line. The entry
// earlier in the list survives with its name, grows to the union and is left marked, while the
// other is removed, so later indices shift down by one.
TEST(SectionLists, MergeTakesTheUnionIntoTheEarlierStrip) {
    CrossSection cs;
    cs.HorList = {Hor(0, 1, 2)};
    EXPECT_FALSE(cs.MergeHor(0)); // one strip: nothing to merge with
    EXPECT_EQ(cs.HorList.size(), 1u);

    horledare b = Hor(3, 1, -2); // 1 .. 3, drawn leftward
    b.namn = "H2";
    cs.HorList[0].namn = "H1";
    cs.HorList.push_back(b);
    // The last position is never a partner.
    EXPECT_FALSE(cs.MergeHor(0));
    ASSERT_TRUE(cs.MergeHor(1));
    ASSERT_EQ(cs.HorList.size(), 1u);
    EXPECT_EQ(cs.HorList[0].namn, "H1");
    EXPECT_DOUBLE_EQ(cs.HorList[0].x, 0);
    // The strips cover 0 .. 2 and 1 .. 3, so the union starts at 0 with length 3. The leftward one
    // has to be put in order first, since its stored x is its right end.
    EXPECT_DOUBLE_EQ(cs.HorList[0].wh, 3);
    EXPECT_TRUE(cs.HorList[0].marked);
    EXPECT_EQ(cs.StatusText, "xc=1.5, yc=1, b=3");

    // Touching ends merge; another line or a gap does not.
    cs.HorList = {Hor(0, 1, 2), Hor(2, 1, 1), Hor(4, 1, 1), Hor(0, 1.5, 3)};
    // Strip 2 covers 4 .. 5, while the others on its line end at 3 or earlier.
    EXPECT_FALSE(cs.MergeHor(2));
    // Strip 1 starts at 2, just where strip 0 ends, and the result covers 0 .. 3.
    EXPECT_TRUE(cs.MergeHor(1));
    EXPECT_DOUBLE_EQ(cs.HorList[0].wh, 3);

    cs.VertList = {Vert(1, 0, 2), Vert(1, 1, 2)};
    ASSERT_TRUE(cs.MergeVert(1));
    EXPECT_DOUBLE_EQ(cs.VertList[0].wh, 3);
    EXPECT_EQ(cs.StatusText, "xc=1, yc=1.5, h=3");
}

TEST(SectionLists, CrossingIncludesEndsAndGroupSortIsStable) {
    CrossSection cs;
    cs.HorList = {Hor(0, 1, 2), Hor(0, 3, 2)};
    // The vertical covers y 1 .. 4 at x = 2, so its lower end meets the first strip's right end in
    // the single point (2, 1). Both ranges must include their ends for this to count.
    cs.VertList = {Vert(2, 1, 3)}; // touches the first at its right end
    EXPECT_TRUE(cs.Crosses(0, 0));
    EXPECT_TRUE(cs.Crosses(1, 0));
    // Raising the start by 0.01 mm leaves a gap above y = 1, and there is no tolerance to bridge
    // it.
    cs.VertList[0].y = 1.01;
    EXPECT_FALSE(cs.Crosses(0, 0));
    // There is one vertical strip, so index 5 names none and the answer is false.
    EXPECT_FALSE(cs.Crosses(0, 5));

    cs.HorList = {Hor(0, 1, 1), Hor(0, 2, 1), Hor(0, 3, 1), Hor(0, 4, 1)};
    // Group -1 sorts before 0 and 2. H2 and H4 share it and must keep their list order, which an
    // unstable sort would not guarantee.
    const int groups[] = {2, -1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        cs.HorList[i].grupp = groups[i];
        cs.HorList[i].namn = "H" + std::to_string(i + 1);
    }
    EXPECT_EQ(cs.MaxGroup(), 2);
    cs.SortFlatByGroup();
    const char* order[] = {"H2", "H4", "H3", "H1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cs.HorList[i].namn, order[i]);
}

TEST(SectionLists, DragCarriesContentsOnce) {
    CrossSection cs;
    cs.ShieldList = {Shield(0, 10, 5), Shield(0, 10, 3), Shield(20, 10, 8)};
    cs.CircList = {Circle(0, 10, 1), Circle(10, 10, 1), Circle(1, 11, 0.5)};
    cs.ShieldList[0].marked = true;
    cs.ShieldList[1].marked = true; // nested, both marked
    // Shield 0 holds shield 1, and both hold circles 0 and 2, so the sets to carry overlap. Moving
    // the contents once for each marked shield would put circle 0 at (2, 14) instead of (1, 12).
    cs.MoveMarkedCarrying(1, 2);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].x, 1);
    EXPECT_DOUBLE_EQ(cs.ShieldList[1].y, 12);
    EXPECT_DOUBLE_EQ(cs.ShieldList[2].x, 20); // larger, around nothing: stays
    EXPECT_DOUBLE_EQ(cs.CircList[0].x, 1);    // inside both: moved once
    EXPECT_DOUBLE_EQ(cs.CircList[0].y, 12);
    EXPECT_DOUBLE_EQ(cs.CircList[1].x, 10); // outside
    EXPECT_DOUBLE_EQ(cs.CircList[2].x, 2);
}

TEST(SectionLists, RubberBandMarksWhatLiesWhollyInside) {
    CrossSection cs;
    cs.CircList = {Circle(2, 2, 1, 0.5, 1), Circle(2, 2, 1, 0.5, 3)};
    cs.HorList = {Hor(0, 1, 3), Hor(0, 1, 4)};
    // The first circle spans exactly 1 .. 3 both ways, so touching the band's edge counts as
    // inside. The first strip begins at x = 0 and sticks out on the left.
    EXPECT_EQ(cs.MarkInside(1, 1, 3, 3), 1);
    EXPECT_TRUE(cs.CircList[0].marked);  // insulation not shown: radius 1
    EXPECT_FALSE(cs.CircList[1].marked); // radius 1.5 sticks out
    EXPECT_FALSE(cs.HorList[0].marked);
    // The result counts the circle marked by the first band together with the strip added now. The
    // other strip reaches x = 4 and the other circle 3.5, so both stay out.
    EXPECT_EQ(cs.MarkInside(0, 0, 3, 3), 2);
    EXPECT_TRUE(cs.HorList[0].marked);
    cs.DeleteMarked();
    EXPECT_EQ(cs.CircList.size(), 1u);
    EXPECT_EQ(cs.HorList.size(), 1u);
    EXPECT_EQ(cs.CountMarked(), 0);
}

TEST(SectionLists, MarkedCentreTakesEachKindsReferencePoint) {
    CrossSection cs;
    cs.CircList = {Circle(0, 0, 1)};
    cs.ShieldList = {Shield(4, 8, 1)};
    cs.HorList = {Hor(6, 2, -4)};  // middle (4, 2)
    cs.VertList = {Vert(8, 6, -2)}; // middle (8, 5)
    cs.MarkAll(true);
    EXPECT_EQ(cs.CountMarked(), 4);
    // The mean takes a strip's middle, not its start: x is (0 + 4 + 4 + 8) / 4 = 4 and y is (0 + 8
    // + 2 + 5) / 4 = 3.75.
    const auto [cx, cy] = cs.MarkedCentre();
    EXPECT_DOUBLE_EQ(cx, 4);
    EXPECT_DOUBLE_EQ(cy, 3.75);
    // The result is a list index, so 0 means the first strip and -1 means none. It looks at
    // horizontal strips alone, although four conductors are marked in all.
    EXPECT_EQ(cs.SingleMarkedHor(), 0);
    EXPECT_EQ(cs.SingleMarkedVert(), 0);
    cs.MoveMarked(1, -1);
    EXPECT_DOUBLE_EQ(cs.MarkedCentre().first, 5);
    EXPECT_DOUBLE_EQ(cs.MarkedCentre().second, 2.75);
    EXPECT_DOUBLE_EQ(cs.HorList[0].wh, -4); // moved, not reshaped
    // Set by hand, so the zero checked below has to come from MarkAll itself.
    cs.MarkedCount = 4;
    cs.MarkAll(false);
    EXPECT_EQ(cs.MarkedCount, 0);
    EXPECT_EQ(cs.SingleMarkedShield(), -1);
}

// A horizontal and a vertical strip at the same list index must not be
// confused: the kind code picks the list, the last column the index.
TEST(SectionLists, TopologyRowsNameTheirConductors) {
    CrossSection cs;
    cs.ShieldList = {Shield(0, 10, 3)};
    cs.ShieldList[0].namn = "S";
    cs.CircList = {Circle(5, 5, 1), Circle(0, 10, 1)};
    cs.CircList[0].namn = "a", cs.CircList[1].namn = "b";
    cs.HorList = {Hor(0, 1, 1), Hor(0, 2, 1)};
    cs.HorList[0].namn = "H1", cs.HorList[1].namn = "H2";
    cs.VertList = {Vert(9, 1, 1)};
    cs.VertList[0].namn = "V";
    // Eigen's comma initializer needs the matrix to have its size before the values go in.
    cs.TopologyMatrix.resize(5, 5);
    // The fourth column holds a different value for each kind in this data: 2 for the shield, 3
    // for the circle, -1 for the vertical strip, 1 for the horizontal one and 0 for the row that
    // has no name.
    cs.TopologyMatrix << 2, 1, 1, 2, 0, //
        3, 3, 2, 3, 1,                   //
        4, 0, 0, 0, 0,                   //
        1, 4, 3, -1, 0,                  //
        1, 5, 4, 1, 1;
    cs.ShowTopologyNames();
    EXPECT_EQ(cs.MemoNames, (std::vector<std::string>{"S", "b", "V", "H2"}));
    // The row names keep an empty entry for the unnamed row, so position i stays matrix row i; the
    // memo list above leaves it out.
    EXPECT_EQ(cs.TopologyRowNames(), (std::vector<std::string>{"S", "b", "", "V", "H2"}));
    // An index beyond its list names nothing rather than reading past it.
    cs.TopologyMatrix(4, 4) = 7;
    EXPECT_EQ(cs.TopologyRowNames()[4], "");
}

// ---- Geometry rules ------------------------------------------------------------

struct RuleCase {
    const char* what;
    // Receives a newly constructed section and sets only what the case needs.
    std::function<void(CrossSection&)> build;
    int message;
};

// CheckGeometry stops at one message, so a case must either break a single rule or break several
// on purpose to pin which is reported. Changing the order of the rules changes the message a user
// sees for the same drawing.
TEST(SectionGeometry, RulesInTheirOrder) {
    const RuleCase cases[] = {
        {"empty", [](CrossSection&) {}, 0},
        {"insulations touch",
         [](CrossSection& c) {
             // The outer radii add up to 1.5 + 1.5 = 3, the distance between the centres: touching
             // is already refused.
             c.CircList = {Circle(0, 10, 1, 0.5), Circle(3, 10, 1, 0.5)};
         },
         500},
        {"insulation of eps 1 still counts",
         [](CrossSection& c) {
             // 1.6 + 1.5 = 3.1 exceeds the distance 3. Permittivity 1 hides insulation from hit
             // tests but does not free its space here.
             c.CircList = {Circle(0, 10, 1, 0.6, 1), Circle(3, 10, 1, 0.5, 1)};
         },
         500},
        {"apart",
         [](CrossSection& c) {
             c.CircList = {Circle(0, 10, 1, 0.5), Circle(3.01, 10, 1, 0.5)};
         },
         0},
        {"plane: bottom on the plane",
         [](CrossSection& c) { c.CircList = {Circle(0, 1.5, 1, 0.5)}; }, 501},
        {"soil: straddles",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             c.CircList = {Circle(0, 1, 1, 0.5)};
         },
         502},
        {"soil: wholly below",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             c.CircList = {Circle(0, -2, 1, 0.5)};
         },
         0},
        {"circle touches the inner wall",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             // The far edge is 1.1 + 2 = 3.1 from the shield's centre, beyond the inner radius 3.
             // At 1 + 2 = 3 in the next case contact is allowed, unlike contact between two
             // insulations.
             c.CircList = {Circle(1.1, 10, 2)};
         },
         503},
        {"circle just touching the inner wall from inside passes",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             c.CircList = {Circle(1, 10, 2)};
         },
         0},
        {"circle touches the jacket from outside",
         [](CrossSection& c) {
             // Inner radius, wall and jacket add up to 3 + 0.5 + 0.5 = 4, which is where the
             // circle at x = 6 with radius 2 begins.
             c.ShieldList = {Shield(0, 10, 3, 0.5, 0.5), Shield(20, 10, 1)};
             c.CircList = {Circle(0, 10, 1), Circle(6, 10, 2), Circle(20, 10, 0.5)};
         },
         503},
        {"shields overlap",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3), Shield(5, 10, 3)};
             // One circle inside each shield, clear of the overlap between x = 2 and 3, leaves the
             // shields themselves as the only conflict.
             c.CircList = {Circle(-1, 10, 0.5), Circle(6, 10, 0.5)};
         },
         504},
        {"shield wholly in another's inner space",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 5), Shield(1, 10, 2)};
             c.CircList = {Circle(-3.5, 10, 0.5), Circle(1, 10, 0.5)};
         },
         0},
        {"plane: shield on it",
         [](CrossSection& c) {
             // The inner radius alone ends 0.1 mm above the plane, so the refusal depends on what
             // lies outside it being counted.
             c.ShieldList = {Shield(0, 3.1, 3)};
             c.CircList = {Circle(0, 3.1, 1)};
         },
         506},
        {"soil: shield straddles",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             c.ShieldList = {Shield(0, 0.5, 3)};
             c.CircList = {Circle(0, 2, 0.5)};
         },
         505},
        {"horizontal in a circle's square",
         [](CrossSection& c) {
             c.CircList = {Circle(0, 10, 1)};
             // The strip starts at the corner (1, 11) of the square around the circle. That is
             // about 1.41 mm from the centre, clear of the circle itself, yet refused.
             c.HorList = {Hor(1, 11, 2)};
         },
         507},
        {"horizontal in a shield's square",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             c.CircList = {Circle(0, 10, 1)};
             // The strip runs from -5 to 15, so both ends lie outside the shield. Testing the end
             // points alone would miss it.
             c.HorList = {Hor(-5, 7, 20)};
         },
         508},
        {"soil: horizontal on the ground line",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             c.HorList = {Hor(0, 0, 1)};
         },
         512},
        {"soil: horizontal just below",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             // The smallest step below the ground line is enough: no clearance is asked for.
             c.HorList = {Hor(0, -1e-9, 1)};
         },
         0},
        {"plane: horizontal below", [](CrossSection& c) { c.HorList = {Hor(0, -1, 1)}; }, 511},
        {"strips one by one: the first strip's plane rule wins",
         [](CrossSection& c) {
             c.CircList = {Circle(0, 10, 1)};
             // The second strip runs through the circle and would give 507, but the first is
             // checked against every strip rule before it.
             c.HorList = {Hor(0, 0, 1), Hor(0, 10, 3)};
         },
         511},
        {"vertical in a circle's square",
         [](CrossSection& c) {
             c.CircList = {Circle(0, 10, 1)};
             c.VertList = {Vert(1, 2, 7)};
         },
         509},
        {"vertical in a shield's square",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             c.CircList = {Circle(0, 10, 1)};
             // x = -3.1 lies outside the inner radius 3, so the square must take in more than the
             // inner space.
             c.VertList = {Vert(-3.1, 1, 6)};
         },
         510},
        {"soil: vertical through the ground",
         [](CrossSection& c) {
             c.GroundIsSoil = true;
             c.VertList = {Vert(0, 1, -2)};
         },
         514},
        {"plane: vertical reaches the plane", [](CrossSection& c) { c.VertList = {Vert(0, 0, 2)}; },
         513},
        {"nested inner shield still needs its own conductor",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 5), Shield(1, 10, 2)};
             // This circle lies inside the outer shield but outside the inner one, which is left
             // empty.
             c.CircList = {Circle(-3.5, 10, 0.5)};
         },
         516},
        {"a downward vertical strip on its ordered extent",
         [](CrossSection& c) { c.VertList = {Vert(0, 2, -2)}; }, 513},
        {"empty shield",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             c.CircList = {Circle(3, 20, 1)};
         },
         516},
        {"centre on the inner radius is not inside",
         [](CrossSection& c) {
             c.ShieldList = {Shield(0, 10, 3)};
             // The distance to the shield's centre equals the inner radius, so a strict comparison
             // leaves the shield empty.
             c.CircList = {Circle(0, 13, 0)};
         },
         516},
        {"first rule wins",
         [](CrossSection& c) {
             c.ShieldList = {Shield(20, 10, 3)};
             // The circles overlap and the shield is empty. Message 500 comes before 516.
             c.CircList = {Circle(0, 10, 1), Circle(1, 10, 1)};
         },
         500},
    };
    for (const RuleCase& k : cases) {
        // A new section for each case, since conductors or the soil setting left from one case
        // would change the next.
        CrossSection cs;
        k.build(cs);
        EXPECT_EQ(cs.CheckGeometry(), k.message) << k.what;
    }
}

} // namespace
