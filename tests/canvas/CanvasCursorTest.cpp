// The canvas's cursor and status texts: after a press, during the drag that
// follows, after the release, on hover, and for each drawing tool.
#include "canvas/Cursors.h"
#include "canvas/ToolBox.h"
#include "tests/canvas/CanvasFixture.h"

#include <QLabel>
#include <QToolButton>
#include <set>

namespace {

// Used for the failure messages, which would otherwise show a cursor as a bare number.
const char* NameOf(CanvasCursor c) {
    // The names stand in the order of the CanvasCursor values and the index is not checked. A
    // value inserted into the enum without its name here shifts the later names, and one beyond
    // the table reads past its end.
    static const char* const kNames[] = {
        "Default",      "HandGrab", "MoveZone",         "MoveUnit", "MovePort",
        "MoveJunction", "MoveNode", "MoveCouplingUnit", "SizeWE",   "SizeNS",
        "SizeNESW",     "SizeNWSE", "ZoneTool",         "UnitTool", "CouplingUnitTool",
        "CableTool",    "PortTool", "JunctionTool"};
    return kNames[int(c)];
}

// Qt's own shapes for the standard cursors; drawn ones by their picture and hot spot.
bool Shows(const QCursor& seen, CanvasCursor expected) {
    // These six cursors are compared by shape alone. A cursor that is missing from the table is
    // taken for a drawn one and must match by picture.
    const std::pair<CanvasCursor, Qt::CursorShape> standard[] = {
        {CanvasCursor::Default, Qt::ArrowCursor},
        {CanvasCursor::HandGrab, Qt::ClosedHandCursor},
        {CanvasCursor::SizeWE, Qt::SizeHorCursor},
        {CanvasCursor::SizeNS, Qt::SizeVerCursor},
        {CanvasCursor::SizeNESW, Qt::SizeBDiagCursor},
        {CanvasCursor::SizeNWSE, Qt::SizeFDiagCursor}};
    for (const auto& [c, shape] : standard)
        if (c == expected)
            return seen.shape() == shape;
    const QCursor& drawn = CursorOf(expected);
    // The shape is tested first, so hot spot and picture are compared only when the seen cursor is
    // a bitmap too.
    return seen.shape() == Qt::BitmapCursor && seen.hotSpot() == drawn.hotSpot() &&
           seen.pixmap().toImage() == drawn.pixmap().toImage();
}

// Tests act through the pointer and read back what the user sees: the cursor of the picture box
// and the texts of the status panels. Nothing in this class runs Scene() by itself, so each test
// that needs the layout calls it first.
class CanvasCursorTest : public CanvasEditorTest {
protected:
    // The child zone (100..300 × 100..300) holds a unit at 120..180 × 220..280
    // with a port on its left edge, a port on the zone's top edge, a junction,
    // and a cable from the unit's port through (110,200) and (250,200) to the
    // junction, with a coupling unit on its middle segment.
    void Scene() {
        TwoZones();
        zon& z = Model().ZoneList[1];
        // The arguments are left, width, top and height: 120 and 60 give 120..180 across, 280 and
        // 60 give 220..280 upwards.
        z.addFenhet(Model(), 120, 60, 280, 60, 1);
        z.FunctionUnits[0].addEport(Model(), 0, 120, 250);
        z.Ports.emplace_back(Model(), 0, 0, 200, 300);
        z.addKnut(Model(), 0, 250, 250);
        // The cable is built in order: started at the unit's port (120,250), led through the two
        // route points, then finished on the junction at (250,250). The coupling unit goes on
        // afterwards, at x = 200 of the segment from 110 to 250.
        z.addSenhet(Model(), 120, 250, 0, 1, false, false, -1);
        z.addRoutePoint(0, 110, 200);
        z.addRoutePoint(0, 250, 200);
        z.finishSenhet(0, 250, 250, 1, 0, true, true, 0);
        z.Cables[0].addKenhet(Model(), 200, 200, 1, 2);
        // Read back from the model, so that a test presses where the unit really lies and not
        // where it was asked for.
        coupling = z.Cables[0].CouplingUnits[0].X;
        form->SetModified(false, false);
    }
    QCursor Seen() const { return form->PBox->cursor(); }
    std::string Panel(int i) const { return form->StatusPanel[i]->text().toStdString(); }
    // Set by Scene() and zero before that, so a table of cases that uses it has to be initialised
    // after the call.
    int coupling = 0;
};

TEST_F(CanvasCursorTest, PressDragAndReleaseForEveryHold) {
    Scene();
    // Several points hit more than one object and fix which one wins. (160,200) lies inside the
    // child zone but on the cable, so the zone is not held; (200,300) lies on the top edge but
    // yields the port; (295,300) is near enough to the corner to show the diagonal cursor.
    struct Case {
        const char* what;
        int x, y;
        CanvasCursor cursor;
        int text;
    } cases[] = {
        {"outside every zone", 700, 200, CanvasCursor::HandGrab, 630},
        {"inside the outer zone", 400, 50, CanvasCursor::MoveZone, 623},
        {"inside the child zone", 280, 260, CanvasCursor::MoveZone, 623},
        {"inside the unit", 150, 250, CanvasCursor::MoveUnit, 624},
        {"junction", 250, 250, CanvasCursor::MoveJunction, 625},
        {"coupling unit", coupling, 200, CanvasCursor::MoveCouplingUnit, 626},
        {"route point", 250, 200, CanvasCursor::MoveNode, 627},
        {"cable segment, no coupling unit", 160, 200, CanvasCursor::HandGrab, 630},
        {"zone right edge", 300, 150, CanvasCursor::SizeWE, 628},
        {"zone left edge", 100, 150, CanvasCursor::SizeWE, 628},
        {"zone top edge", 130, 300, CanvasCursor::SizeNS, 628},
        {"zone bottom edge", 200, 100, CanvasCursor::SizeNS, 628},
        {"zone bottom-left corner", 100, 100, CanvasCursor::SizeNESW, 628},
        {"zone bottom-right corner", 300, 100, CanvasCursor::SizeNWSE, 628},
        {"zone top-left corner", 100, 300, CanvasCursor::SizeNWSE, 628},
        {"zone top-right corner", 300, 300, CanvasCursor::SizeNESW, 628},
        {"top edge with top-right corner", 295, 300, CanvasCursor::SizeNESW, 628},
        {"zone port", 200, 300, CanvasCursor::MovePort, 629},
        {"unit right edge", 180, 250, CanvasCursor::SizeWE, 628},
        {"unit bottom edge", 150, 220, CanvasCursor::SizeNS, 628},
        {"unit top-right corner", 180, 280, CanvasCursor::SizeNESW, 628},
        {"unit port", 120, 250, CanvasCursor::MovePort, 629},
    };
    for (const Case& c : cases) {
        const QPoint at = Px(c.x, c.y);
        Press(at);
        EXPECT_TRUE(Shows(Seen(), c.cursor)) << c.what << ": wanted " << NameOf(c.cursor);
        // Only the beginning is compared, because a held child zone adds its position after the
        // message.
        EXPECT_EQ(Panel(2).substr(0, base::LoadStr(c.text).size()), base::LoadStr(c.text))
            << c.what;
        // There and back: the scene stays as it was for the next case.
        Move(at + QPoint(1, -1));
        EXPECT_TRUE(Shows(Seen(), c.cursor)) << c.what << " (dragging)";
        Move(at);
        Release(at);
        // The pointer still rests on the same spot, yet the cursor is the default one even on an
        // edge: the size cursor of hovering comes back only with the next move.
        EXPECT_TRUE(Shows(Seen(), CanvasCursor::Default)) << c.what << " (released)";
        EXPECT_EQ(Panel(2), "") << c.what;
    }
}

// The press at (295,300) takes hold of both the top edge and the top-right corner, and each of
// them could move the top. The drag is 10 to the right and 20 up, so the top must go from 300 to
// 320; applying it twice would give 340.
TEST_F(CanvasCursorTest, TopEdgeAndTopCornerHeldTogetherMoveTheTopOnce) {
    TwoZones();
    Press(Px(295, 300));
    EXPECT_TRUE(canvas->Drag.ZoneEdges.Top);
    EXPECT_TRUE(canvas->Drag.ZoneEdges.TopRight);
    Move(Px(305, 320));
    const zon& z = Model().ZoneList[1];
    EXPECT_EQ(z.Y, 320);
    // The bottom stays at 100, so the height has to grow from 200 to 220 together with the top.
    EXPECT_EQ(z.Y - z.Height, 100);
    EXPECT_EQ(z.X + z.Width, 310);
    Release(Px(305, 320));
}

// The expected x is the zone's offset less the parent's origin: 0.5 − (−1.25) = 1.75.
TEST_F(CanvasCursorTest, ZoneMoveShowsItsPlaceInTheParent) {
    TwoZones();
    Model().ZoneList[1].OffsetX = 0.5;
    Model().ZoneList[0].OriginX = -1.25;
    Press(Px(200, 200));
    // Copied while the button is down, since the release empties the panel.
    const std::string shown = Panel(2);
    EXPECT_EQ(shown.substr(0, base::LoadStr(623).size()), base::LoadStr(623));
    // The digits are checked in two pieces, \"1\" and \"75\", which leaves the decimal separator
    // between them open.
    EXPECT_NE(shown.find("  (x=1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("75, y="), std::string::npos) << shown;
    Release(Px(200, 200));
    Press(Px(400, 50)); // the outer zone has no parent: the text alone
    EXPECT_EQ(Panel(2), base::LoadStr(623));
    Release(Px(400, 50));
}

// No button is pressed here. Ports lie on an edge but keep the default cursor, so hovering over
// them must not announce a resize.
TEST_F(CanvasCursorTest, HoverShowsTheSizeCursors) {
    Scene();
    struct Case {
        const char* what;
        int x, y;
        CanvasCursor cursor;
    } cases[] = {
        {"zone right edge", 300, 150, CanvasCursor::SizeWE},
        {"zone left edge", 100, 150, CanvasCursor::SizeWE},
        {"zone top edge", 130, 300, CanvasCursor::SizeNS},
        {"zone bottom edge", 200, 100, CanvasCursor::SizeNS},
        {"zone bottom-left corner", 100, 100, CanvasCursor::SizeNESW},
        {"zone top-right corner", 300, 300, CanvasCursor::SizeNESW},
        {"zone bottom-right corner", 300, 100, CanvasCursor::SizeNWSE},
        {"zone top-left corner", 100, 300, CanvasCursor::SizeNWSE},
        {"zone port", 200, 300, CanvasCursor::Default},
        {"unit right edge", 180, 250, CanvasCursor::SizeWE},
        {"unit bottom edge", 150, 220, CanvasCursor::SizeNS},
        {"unit bottom-left corner", 120, 220, CanvasCursor::SizeNESW},
        {"unit port", 120, 250, CanvasCursor::Default},
        {"inside the zone", 280, 260, CanvasCursor::Default},
        {"outside every zone", 700, 200, CanvasCursor::Default},
    };
    // The cases share one scene and follow each other without a reset, so the default cases after
    // an edge also show that the size cursor and its text are taken back.
    for (const Case& c : cases) {
        Move(Px(c.x, c.y));
        EXPECT_TRUE(Shows(Seen(), c.cursor)) << c.what << ": wanted " << NameOf(c.cursor);
        EXPECT_EQ(Panel(2), c.cursor == CanvasCursor::Default ? "" : base::LoadStr(628)) << c.what;
    }
    // Other tools show their own cursor wherever the pointer rests.
    canvas->ToolBox->Tools[TCanvas::rvzon]->click();
    // The same point gave the horizontal size cursor in the first case; with the zone tool chosen
    // the edge no longer counts.
    Move(Px(300, 150));
    EXPECT_TRUE(Shows(Seen(), CanvasCursor::ZoneTool));
}

TEST_F(CanvasCursorTest, EveryToolShowsItsCursorAndTexts) {
    struct Case {
        TCanvas::Tool tool;
        CanvasCursor cursor;
        int name, hint; // 0: empty
    } cases[] = {
        {TCanvas::rvzon, CanvasCursor::ZoneTool, 632, 633},
        {TCanvas::rvfenhet, CanvasCursor::UnitTool, 636, 637},
        {TCanvas::rvkenhet, CanvasCursor::CouplingUnitTool, 634, 635},
        {TCanvas::rvsenhet, CanvasCursor::CableTool, 638, 639},
        {TCanvas::rvep, CanvasCursor::PortTool, 640, 641},
        {TCanvas::rvknut, CanvasCursor::JunctionTool, 642, 643},
        {TCanvas::norit, CanvasCursor::Default, 0, 0},
    };
    // Zero marks an empty panel in the table and is not looked up as a message number.
    auto text = [](int n) { return n ? base::LoadStr(n) : std::string(); };
    for (const Case& c : cases) {
        // Clicking the button takes the user's path, so the tool, the cursor and both panels are
        // checked as results of a single action.
        canvas->ToolBox->Tools[c.tool]->click();
        EXPECT_EQ(canvas->CurrentTool, c.tool);
        EXPECT_TRUE(Shows(Seen(), c.cursor)) << NameOf(c.cursor);
        EXPECT_EQ(Panel(1), text(c.name)) << NameOf(c.cursor);
        EXPECT_EQ(Panel(2), text(c.hint)) << NameOf(c.cursor);
    }
    // The wheel and a right press choose a tool the same way.
    canvas->WheelStep(-1);
    // The table ends with norit, and one step of −1 from there lands on the junction tool. Another
    // last case would change what is expected here.
    EXPECT_TRUE(Shows(Seen(), CanvasCursor::JunctionTool));
    EXPECT_EQ(Panel(1), base::LoadStr(642));
    canvas->PBoxMouseDown(Qt::RightButton, {}, 10, 10);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::norit);
    // The tool was changed without a click on its button, so the tool box has to be brought into
    // line as well.
    EXPECT_TRUE(canvas->ToolBox->Tools[TCanvas::norit]->isChecked());
    EXPECT_TRUE(Shows(Seen(), CanvasCursor::Default));
    EXPECT_EQ(Panel(1), "");
}

TEST(CanvasCursors, DrawnCursorsAreDistinctWithTheHotSpotOnTheirMark) {
    std::set<size_t> pictures;
    // Relies on JunctionTool being the last value and on the values running from 0 without gaps; a
    // cursor added after it would not be visited.
    for (int i = 0; i <= int(CanvasCursor::JunctionTool); ++i) {
        const auto c = CanvasCursor(i);
        const QCursor& cursor = CursorOf(c);
        if (cursor.shape() != Qt::BitmapCursor)
            continue;
        const QImage picture = cursor.pixmap().toImage();
        ASSERT_FALSE(picture.isNull()) << NameOf(c);
        const QPoint hot = cursor.hotSpot();
        // Stops the test before a pixel outside the picture is read.
        ASSERT_TRUE(picture.rect().contains(hot)) << NameOf(c);
        // Where the pointer acts: the crossing of the arrows or of the hairs,
        // drawn in black.
        EXPECT_EQ(picture.pixelColor(hot), QColor(Qt::black)) << NameOf(c);
        // The lines through the hot spot reach out on both sides.
        EXPECT_EQ(picture.pixelColor(hot + QPoint(5, 0)), QColor(Qt::black)) << NameOf(c);
        // Rows count downwards, so subtracting 5 samples the arm above the hot spot; the check
        // before it samples the arm to the right.
        EXPECT_EQ(picture.pixelColor(hot - QPoint(0, 5)), QColor(Qt::black)) << NameOf(c);
        // Equal pictures give equal hashes and collapse into one entry, which makes the final
        // count fall short. The hot spot is not part of the hash, so two cursors differing only
        // there would count as one.
        pictures.insert(qHash(QByteArrayView(picture.constBits(), picture.sizeInBytes())));
    }
    // Twelve drawn cursors, no two alike.
    EXPECT_EQ(pictures.size(), 12u);
}

} // namespace
