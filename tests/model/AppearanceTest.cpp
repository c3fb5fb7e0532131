// What the appearance dialog is handed and gives back, by kind of object.
#include "model/Appearance.h"

#include <gtest/gtest.h>

namespace {

// Checks the round trip between a model object and its Appearance record. AppearanceOf fills the
// fields plus a Rows mask telling which settings that kind has, the test edits the record, and
// ApplyAppearance writes it back to the object. LimitLineWidth is tested apart, at and beyond both
// ends of its range.
TEST(Appearance, RowsAndValuesByKind) {
    zon z;
    z.LineColor = 0x0000FF, z.FillColor = 0x00FF00, z.LineWidth = 3, z.FontName = "Arial";
    senhet c;
    c.LineColor = 0x112233, c.LineWidth = 2, c.FontSize = 9;
    knut j;
    j.FontSize = 7;
    const unsigned all = Appearance::LineColour | Appearance::LineWidth | Appearance::FillColour;
    EXPECT_EQ(AppearanceOf(z).Rows, all);
    EXPECT_EQ(AppearanceOf(fenhet{}).Rows, all);
    EXPECT_EQ(AppearanceOf(c).Rows, unsigned(Appearance::LineColour | Appearance::LineWidth));
    EXPECT_EQ(AppearanceOf(j).Rows, 0u);
    EXPECT_EQ(AppearanceOf(eport{}).Rows, 0u);
    EXPECT_EQ(AppearanceOf(kenhet{}).Rows, 0u);

    Appearance a = AppearanceOf(c);
    EXPECT_EQ(a.LineColor, 0x112233);
    EXPECT_EQ(a.Width, 2);
    EXPECT_EQ(a.Font.FontSize, 9);
    // Width 7 lies within 1..10, so it must come back unchanged. FillColor has no row for a
    // senhet.
    a.LineColor = 0x445566, a.Width = 7, a.FillColor = 0x999999;
    a.Font.Bold = true, a.Font.ScaleFont = false;
    ApplyAppearance(c, a);
    EXPECT_EQ(c.LineColor, 0x445566);
    EXPECT_EQ(c.LineWidth, 7);
    EXPECT_TRUE(c.Bold);
    EXPECT_FALSE(c.ScaleFont);

    // A font-only object takes nothing but its font, whatever else the fields hold.
    Appearance f = AppearanceOf(j);
    f.Font.FontSize = 14;
    f.LineColor = 0x123456;
    // Comparing the whole object, not single fields, catches a stray write such as f.LineColor
    // reaching j.
    const knut before = j;
    ApplyAppearance(j, f);
    knut expected = before;
    expected.FontSize = 14;
    EXPECT_EQ(j, expected);

    Appearance b = AppearanceOf(z);
    b.FillColor = 0x0A0B0C;
    ApplyAppearance(z, b);
    EXPECT_EQ(z.FillColor, 0x0A0B0C);
    EXPECT_EQ(z.LineWidth, 3);
}

TEST(Appearance, LineWidthIsHeldFromOneToTen) {
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 5}, {10, 10}, {11, 10}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LimitLineWidth(in), out) << in;
}

} // namespace
