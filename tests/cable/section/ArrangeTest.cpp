// The arrangement commands: align, distribute, copy and paste, shield order,
// merging and grouping of strips, and which Edit items the marks allow.
#include "cable/section/Arrange.h"
#include "tests/cable/section/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace section;
using namespace sectiontest;

TEST(SectionArrange, AlignTakesTheLastKindWithAMark) {
    CrossSection cs;
    cs.ShieldList = {Shield(0, 10, 2)};
    cs.VertList = {Vert(5, 2, 4)}; // middle at y = 4
    cs.ShieldList[0].marked = cs.VertList[0].marked = true;
    AlignSameY(cs);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].y, 4);
    EXPECT_DOUBLE_EQ(cs.VertList[0].y, 2);
    cs.HorList = {Hor(0, 1, 4)}; // reference x 2
    cs.HorList[0].marked = true;
    AlignSameX(cs);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].x, 5);
    EXPECT_DOUBLE_EQ(cs.HorList[0].x, 3); // its middle at 5
}

TEST(SectionArrange, DistributeMovesEachValueOncePerList) {
    CrossSection cs;
    cs.CircList = {Circle(0, 5, 1), Circle(4, 5, 1), Circle(10, 5, 1)};
    SelectAll(cs);
    DistributeHorizontally(cs);
    EXPECT_DOUBLE_EQ(cs.CircList[0].x, 0);
    EXPECT_DOUBLE_EQ(cs.CircList[1].x, 5);
    EXPECT_DOUBLE_EQ(cs.CircList[2].x, 10);

    // A shield and the conductor at its centre move together.
    cs.CircList = {Circle(0, 5, 1), Circle(10, 5, 1), Circle(20, 5, 1)};
    cs.ShieldList = {Shield(0, 5, 3)};
    SelectAll(cs);
    DistributeHorizontally(cs);
    EXPECT_NEAR(cs.CircList[0].x, 20.0 / 3, 1e-12);
    EXPECT_NEAR(cs.ShieldList[0].x, 20.0 / 3, 1e-12);
    EXPECT_NEAR(cs.CircList[1].x, 40.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(cs.CircList[2].x, 20);
}

TEST(SectionArrange, DistributeCircularlyKeepsTheFirstConductor) {
    CrossSection cs;
    // The first lies directly below the mean centre (0, 0).
    cs.CircList = {Circle(0, -4, 0.5), Circle(1, 2, 0.5), Circle(-1, 2, 0.5), Circle(0, 0, 0.5)};
    SelectAll(cs);
    DistributeCircularly(cs);
    const double expected[4][2] = {{0, -4}, {4, 0}, {0, 4}, {-4, 0}};
    for (int m = 0; m < 4; ++m) {
        EXPECT_NEAR(cs.CircList[m].x, expected[m][0], 1e-12) << m;
        EXPECT_NEAR(cs.CircList[m].y, expected[m][1], 1e-12) << m;
    }
    // The first at the mean: a circle of 100 pixels about a centre 100 pixels right.
    cs.view = TenByFive();
    cs.CircList = {Circle(5, 5, 0.1), Circle(4, 5, 0.1), Circle(6, 5, 0.1)};
    SelectAll(cs);
    DistributeCircularly(cs);
    EXPECT_DOUBLE_EQ(cs.CircList[0].x, 5);
    EXPECT_NEAR(std::hypot(cs.CircList[1].x - 15, cs.CircList[1].y - 5), 10, 1e-12);
    EXPECT_NEAR(cs.CircList[1].x, 15 + 10 * std::cos(std::numbers::pi + 2 * std::numbers::pi / 3),
                1e-12);
}

TEST(SectionArrange, CopyKeepsShieldKindAndContentsOnce) {
    CrossSection cs;
    cs.view = TenByFive();
    skarmledare braid = Shield(0, 10, 5);
    braid.typ = 2, braid.diam = 0.1, braid.ztfil = "braid.ztr";
    cs.ShieldList = {braid, Shield(0, 10, 3)};
    cs.ShieldList[0].marked = cs.ShieldList[1].marked = true;
    cs.CircList = {Circle(0, 10, 1), Circle(20, 10, 1)};
    cs.CircList[0].namn = "L1";
    Copy(cs);
    ASSERT_EQ(cs.ClipCircList.size(), 1u); // inside both shields, copied once
    Paste(cs);
    Paste(cs);
    ASSERT_EQ(cs.ShieldList.size(), 6u);
    const skarmledare& pasted = cs.ShieldList[2];
    EXPECT_EQ(pasted.typ, 2);
    EXPECT_DOUBLE_EQ(pasted.diam, 0.1);
    EXPECT_EQ(pasted.ztfil, "braid.ztr");
    // Each paste marks its own copies only.
    EXPECT_FALSE(pasted.marked);
    EXPECT_TRUE(cs.ShieldList[4].marked);
    EXPECT_FALSE(cs.ShieldList[0].marked);
    // 50 pixels right and down per paste: 5 mm right, 5 mm down at 0.1 mm/px.
    EXPECT_DOUBLE_EQ(pasted.x, 5);
    EXPECT_DOUBLE_EQ(pasted.y, 5);
    EXPECT_DOUBLE_EQ(cs.ShieldList[4].x, 10);
    EXPECT_DOUBLE_EQ(cs.ShieldList[4].y, 0);
    ASSERT_EQ(cs.CircList.size(), 4u);
    EXPECT_EQ(cs.CircList[2].namn, "L2");
    EXPECT_EQ(cs.CircList[3].namn, "L3");
    EXPECT_EQ(cs.MarkedCount, 0);
}

TEST(SectionArrange, ShieldOrder) {
    CrossSection cs;
    cs.ShieldList = {Shield(0, 0, 1), Shield(5, 0, 1), Shield(10, 0, 1)};
    cs.ShieldList[1].marked = true;
    BringToFront(cs);
    EXPECT_DOUBLE_EQ(cs.ShieldList[2].x, 5);
    EXPECT_DOUBLE_EQ(cs.ShieldList[1].x, 10);
    MoveToBack(cs);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].x, 5);
    EXPECT_DOUBLE_EQ(cs.ShieldList[1].x, 0);
}

TEST(SectionArrange, MergeLeavesTheEarliestStrip) {
    CrossSection cs;
    cs.HorList = {Hor(0, 1, 3.5), Hor(5, 1, -2), Hor(4, 1, 3), Hor(0, 2, 1)};
    for (int i = 0; i < 4; ++i)
        cs.HorList[i].namn = "H" + std::to_string(i + 1);
    MergeOverlappingHor(cs);
    ASSERT_EQ(cs.HorList.size(), 2u);
    EXPECT_EQ(cs.HorList[0].namn, "H1");
    EXPECT_DOUBLE_EQ(cs.HorList[0].x, 0);
    EXPECT_DOUBLE_EQ(cs.HorList[0].wh, 7);
    EXPECT_EQ(cs.HorList[1].namn, "H4");
    EXPECT_EQ(cs.CountMarked(), 0);
}

TEST(SectionArrange, GroupCrossingJoinsEachConnectedSet) {
    CrossSection cs;
    // h0 crosses v0 at its end, v0 crosses h2, h1 crosses v1, v1 crosses h2:
    // all five are one conductor. h3 crosses nothing and keeps no group.
    cs.HorList = {Hor(0, 10, 2), Hor(4, 6, 2), Hor(0, 2, 10), Hor(20, 2, 1)};
    cs.VertList = {Vert(2, 0, 10), Vert(5, 0, 7), Vert(30, 0, 1)};
    GroupCrossing(cs);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cs.HorList[i].grupp, 1) << i;
    EXPECT_EQ(cs.VertList[0].grupp, 1);
    EXPECT_EQ(cs.VertList[1].grupp, 1);
    EXPECT_EQ(cs.HorList[3].grupp, -1);
    EXPECT_EQ(cs.VertList[2].grupp, -1);
    EXPECT_TRUE(cs.HorList[0].marked);
    EXPECT_FALSE(cs.HorList[3].marked);

    // Two separate crossings take numbers after the highest group; a member
    // of an old group follows its crossing strip.
    cs.HorList = {Hor(0, 5, 2, 4), Hor(10, 5, 2), Hor(40, 5, 1, 4)};
    cs.VertList = {Vert(11, 0, 10), Vert(1, 0, 10)};
    GroupCrossing(cs);
    EXPECT_EQ(cs.HorList[0].grupp, 5); // lowest horizontal 0: 5 + 0
    EXPECT_EQ(cs.VertList[1].grupp, 5);
    EXPECT_EQ(cs.HorList[1].grupp, 6);
    EXPECT_EQ(cs.VertList[0].grupp, 6);
    EXPECT_EQ(cs.HorList[2].grupp, 5); // was in group 4 with strip 0
    EXPECT_TRUE(cs.HorList[2].marked);
}

// Tidying numbers groups 1…n in the order of their old numbers and gives the
// same numbers when it runs again; a crossing set joined by a member of an
// old group once took a number above all the others at every save.
TEST(SectionArrange, TidyUpNumbersGroupsDenselyAndStably) {
    CrossSection cs;
    cs.HorList = {Hor(0, 5, 2, 4), Hor(40, 5, 1, 4), Hor(60, 5, 1, 1000000), Hor(80, 5, 1, 9),
                  Hor(100, 5, 1)};
    cs.VertList = {Vert(1, 0, 10), Vert(90, 0, 1, 9)};
    TidyUp(cs);
    // 9 → 1, 1000000 → 2, and the crossing set with its old member last.
    const std::vector<int> hor = {3, 3, 2, 1, -1}, vert = {3, 1};
    for (std::size_t i = 0; i < hor.size(); ++i)
        EXPECT_EQ(cs.HorList[i].grupp, hor[i]) << i;
    for (std::size_t i = 0; i < vert.size(); ++i)
        EXPECT_EQ(cs.VertList[i].grupp, vert[i]) << i;
    TidyUp(cs);
    for (std::size_t i = 0; i < hor.size(); ++i)
        EXPECT_EQ(cs.HorList[i].grupp, hor[i]) << i;
    EXPECT_EQ(cs.MaxGroup(), 3);
}

TEST(SectionArrange, GroupMarkedAndUngroup) {
    CrossSection cs;
    cs.HorList = {Hor(0, 1, 1), Hor(0, 2, 1), Hor(0, 3, 1)};
    cs.HorList[0].marked = cs.HorList[2].marked = true;
    GroupMarked(cs);
    EXPECT_EQ(cs.HorList[0].grupp, 1);
    EXPECT_EQ(cs.HorList[1].grupp, -1);
    EXPECT_EQ(cs.HorList[2].grupp, 1);
    cs.HorList = {Hor(0, 1, 1, 5), Hor(0, 2, 1, 3), Hor(0, 3, 1)};
    cs.VertList = {Vert(9, 1, 1, 5)};
    SelectAll(cs);
    cs.HorList[0].marked = false;
    GroupMarked(cs);
    EXPECT_EQ(cs.HorList[0].grupp, 5); // unmarked member keeps its number
    EXPECT_EQ(cs.HorList[1].grupp, 3);
    EXPECT_EQ(cs.HorList[2].grupp, 3);
    EXPECT_EQ(cs.VertList[0].grupp, 3);
    Ungroup(cs);
    EXPECT_EQ(cs.MaxGroup(), -1);
    EXPECT_EQ(cs.CountMarked(), 0);
}

TEST(SectionArrange, EditItemsFollowTheMarks) {
    CrossSection cs;
    EXPECT_FALSE(EnableEditMenu(cs).Markeraalla1);
    cs.ShieldList = {Shield(0, 10, 3)};
    cs.CircList = {Circle(1, 10, 0.5), Circle(2.9, 10, 0.05), Circle(8, 10, 1)};
    cs.ShieldList[0].marked = true;
    EditMenuState e = EnableEditMenu(cs);
    EXPECT_TRUE(e.moveinfront);
    EXPECT_FALSE(e.Centreraledareinutiskrm1);
    EXPECT_FALSE(e.Justerahorisontellt1);
    EXPECT_FALSE(e.Klistrain1);
    cs.CircList[0].marked = cs.CircList[1].marked = true;
    e = EnableEditMenu(cs);
    EXPECT_FALSE(e.moveinfront);
    EXPECT_TRUE(e.Centreraledareinutiskrm1);
    EXPECT_TRUE(e.Frdelacirkulrt1);
    EXPECT_TRUE(e.Sttradie1);
    EXPECT_FALSE(e.horizontal);
    cs.CircList[2].marked = true; // outside the shield
    EXPECT_FALSE(EnableEditMenu(cs).Centreraledareinutiskrm1);

    cs.CircList[2].marked = false;
    CentreInsideShield(cs);
    EXPECT_DOUBLE_EQ((cs.CircList[0].x + cs.CircList[1].x) / 2, 0);
    EXPECT_DOUBLE_EQ(cs.CircList[2].x, 8);
    const RadiusRange range = MarkedRadiusRange(cs);
    EXPECT_DOUBLE_EQ(range.smallest, 0.05);
    EXPECT_DOUBLE_EQ(range.largest, 3);
    EXPECT_EQ(DataText(cs, kShield, 0), "xc=0, yc=10, d=6");
}

TEST(SectionArrange, SelectByKindAndDeleteAll) {
    CrossSection cs;
    cs.CircList = {Circle(0, 5, 1), Circle(5, 5, 1)};
    cs.CircList[0].namn = "inner";
    cs.HorList = {Hor(6, 1, -4, 3)}; // drawn leftward: 2 .. 6
    cs.VertList = {Vert(4, 0, 2, 3)};
    EXPECT_EQ(PickNames(cs, kCircular), (std::vector<std::string>{"inner", "?"}));
    MarkOne(cs, kCircular, -1); // no line chosen in the list
    MarkOne(cs, kCircular, 2);  // beyond the list
    EXPECT_EQ(cs.CountMarked(), 0);
    MarkOne(cs, kCircular, 1);
    EXPECT_EQ(cs.SingleMarkedCirc(), 1);
    EXPECT_EQ(DataText(cs, kCircular, 1), "xc=5, yc=5, d=2");
    EXPECT_EQ(DataText(cs, kHorizontal, 0), "xc=4, yc=1, b=4");
    MarkOne(cs, kCircular, 0);
    EXPECT_EQ(cs.SingleMarkedCirc(), -1); // two are marked
    MarkOne(cs, kHorizontal, 0);
    DeleteAll(cs, kHorizontal);
    EXPECT_TRUE(cs.HorList.empty());
    EXPECT_EQ(cs.CountMarked(), 0);
    EXPECT_EQ(cs.MarkedCount, 0);
    EXPECT_EQ(cs.CircList.size(), 2u);
    EXPECT_EQ(cs.VertList[0].grupp, 3); // the group is left as it was
}

TEST(SectionArrange, SetRadiusKeepsWallsAndLeavesStrips) {
    CrossSection cs;
    cs.CircList = {Circle(0, 5, 1, 0.3, 2), Circle(9, 5, 2)};
    cs.ShieldList = {Shield(20, 5, 4, 0.2, 0.5)};
    cs.HorList = {Hor(0, 1, 2)};
    cs.CircList[0].marked = cs.ShieldList[0].marked = cs.HorList[0].marked = true;
    const RadiusRange range = MarkedRadiusRange(cs);
    EXPECT_DOUBLE_EQ(range.smallest, 1);
    EXPECT_DOUBLE_EQ(range.largest, 4);
    SetMarkedRadius(cs, 1.5);
    EXPECT_DOUBLE_EQ(cs.CircList[0].r, 1.5);
    EXPECT_DOUBLE_EQ(cs.CircList[0].t, 0.3);
    EXPECT_DOUBLE_EQ(cs.CircList[1].r, 2); // not marked
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].ri, 1.5);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].t, 0.2);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].ti, 0.5);
    EXPECT_DOUBLE_EQ(cs.HorList[0].wh, 2);
}

} // namespace
