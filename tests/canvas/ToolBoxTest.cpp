// The tool palette: its hints, the four layouts it snaps to and where its
// buttons sit in each.
#include "canvas/ToolBox.h"
#include "tests/canvas/CanvasFixture.h"

#include <QToolButton>
#include <QWheelEvent>

namespace {

// Checks how the tool palette picks one of four layouts from a proposed size and places its ten
// buttons in it. SnapPalette is first tried alone on pairs of current and proposed sizes. The
// fixture tests then compare the hints, resize a floating palette and send it wheel events. The
// resizing test is a chain in which a step starts from the size the step before it left, so its
// steps cannot be reordered freely.
TEST(PaletteSnap, ProposedSizesChooseALayoutOrAreRefused) {
    using L = PaletteLayout;
    const QSize twoRows(134, 75);
    // The side that changes decides. By width, below 50 gives one column, up to 100 two columns,
    // up to 175 two rows and above that one row. By height, below 75 gives one row, up to 125 two
    // rows, up to 175 two columns and above that one column. A size exactly on a limit gives no
    // layout, and neither does a change of both sides.
    struct Case {
        QSize from, to;
        std::optional<L> layout;
    } cases[] = {
        {twoRows, {180, 75}, L::OneRow},      {twoRows, {175, 75}, std::nullopt},
        {twoRows, {174, 75}, L::TwoRows},     {twoRows, {101, 75}, L::TwoRows},
        {twoRows, {100, 75}, std::nullopt},   {twoRows, {99, 75}, L::TwoColumns},
        {twoRows, {51, 75}, L::TwoColumns},   {twoRows, {50, 75}, std::nullopt},
        {twoRows, {49, 75}, L::OneColumn},    {{259, 50}, {259, 74}, L::OneRow},
        {{259, 50}, {259, 75}, std::nullopt}, {{259, 50}, {259, 76}, L::TwoRows},
        {twoRows, {134, 125}, std::nullopt},  {twoRows, {134, 126}, L::TwoColumns},
        {twoRows, {134, 175}, std::nullopt},  {twoRows, {134, 176}, L::OneColumn},
        {twoRows, {180, 176}, std::nullopt}, // both sides at once
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPalette(c.from, c.to), c.layout)
            << c.from.width() << "x" << c.from.height() << " -> " << c.to.width() << "x"
            << c.to.height();
}

class ToolBoxTest : public CanvasEditorTest {
protected:
    TToolBox& Palette() { return *canvas->ToolBox; }
    QToolButton* Button(const char* name) {
        // The result is null when the palette has no tool button of that object name.
        return Palette().findChild<QToolButton*>(QString::fromLatin1(name));
    }
};

TEST_F(ToolBoxTest, HintsAreShortAtTheButtonAndLongInTheStatusBar) {
    // One string holds both texts: the tool tip before the bar and the status bar's text after it.
    struct Case {
        const char *name, *hint;
    } cases[] = {
        {"norit", "Pointer|Inactivate drawing tools"},
        {"rvzon", "Zone|Drawing tool for zone"},
        {"rvfenhet", "Functional unit|Drawing tool for functional unit"},
        {"rvkenhet", "Coupling unit|Drawing tool for coupling unit"},
        {"rvsenhet", "Cable|Drawing tool for cable"},
        {"rvep", "Port|Drawing tool for port"},
        {"rvknut", "Junction|Drawing tool for junction"},
        {"zoomin", "Zoom in|Make drawing area larger"},
        {"zoomout", "Zoom out|Make drawing area smaller"},
        {"reset", "Adjust to drawing area|Adjust scale to screen (+Shift: Scale sets to 1)"},
    };
    for (const Case& c : cases) {
        QToolButton* b = Button(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->toolTip() + "|" + b->statusTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(b->size(), QSize(25, 25)) << c.name;
    }
}

TEST_F(ToolBoxTest, SnapsToTheFourLayoutsWithTheirButtonPlaces) {
    TToolBox& palette = Palette();
    palette.show();
    ASSERT_TRUE(palette.isFloating());
    EXPECT_EQ(palette.SizeInLayouts(), QSize(134, 75));

    // Places lie 25 pixels apart after a margin of 1. Two rows fill column by column and two
    // columns fill row by row, so rvknut, the eighth button, stands at (76, 26) in the one and
    // (26, 76) in the other.
    struct Place {
        const char* name;
        QPoint at[4]; // one row, two rows, two columns, one column
    } places[] = {
        {"norit", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"reset", {{26, 1}, {1, 26}, {26, 1}, {1, 26}}},
        {"rvzon", {{51, 1}, {26, 1}, {1, 26}, {1, 51}}},
        {"rvfenhet", {{76, 1}, {26, 26}, {26, 26}, {1, 76}}},
        {"rvkenhet", {{101, 1}, {51, 1}, {1, 51}, {1, 101}}},
        {"rvsenhet", {{126, 1}, {51, 26}, {26, 51}, {1, 126}}},
        {"rvep", {{151, 1}, {76, 1}, {1, 76}, {1, 151}}},
        {"rvknut", {{176, 1}, {76, 26}, {26, 76}, {1, 176}}},
        {"zoomin", {{201, 1}, {101, 1}, {1, 101}, {1, 201}}},
        {"zoomout", {{226, 1}, {101, 26}, {26, 101}, {1, 226}}},
    };
    // The layout sizes exceed the buttons' body by 7 across and 23 down: ten buttons in one row
    // need 10 * 25 + 2 = 252 by 27, which gives 259 by 50.
    struct Step {
        const char* what;
        QSize proposed, result;
        int layout;
    } steps[] = {
        {"right edge to 180", {180, 75}, {259, 50}, 0},
        {"height to 100", {259, 100}, {134, 75}, 1},
        {"width to 80", {80, 75}, {59, 150}, 2},
        {"height to 200", {59, 200}, {34, 275}, 3},
        {"both sides at once: refused", {120, 100}, {34, 275}, 3},
        {"height to 60", {34, 60}, {259, 50}, 0},
        {"width exactly 175: refused", {175, 50}, {259, 50}, 0},
    };
    for (const Step& s : steps) {
        // Sizes as the layouts count them; the palette's caption comes on top.
        palette.resize(palette.size() + s.proposed - palette.SizeInLayouts());
        EXPECT_EQ(palette.SizeInLayouts(), s.result) << s.what;
        // The buttons fill the palette's body with a 1-pixel margin.
        const QRect used = Button("norit")->geometry().united(Button("zoomout")->geometry());
        EXPECT_EQ(palette.widget()->size(), used.size() + QSize(2, 2)) << s.what;
        for (const Place& p : places)
            EXPECT_EQ(Button(p.name)->pos(), p.at[s.layout]) << s.what << ": " << p.name;
    }
}

TEST_F(ToolBoxTest, WheelOverThePaletteStepsThroughTheTools) {
    // One wheel notch is 120 units; the negative sign turns it down, towards the next tool.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Palette(), &down);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::rvzon);
    EXPECT_TRUE(Button("rvzon")->isChecked());
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    // Two notches up from rvzon pass the first tool and come round to rvknut.
    QCoreApplication::sendEvent(&Palette(), &up);
    QCoreApplication::sendEvent(&Palette(), &up);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::rvknut);
}

} // namespace
