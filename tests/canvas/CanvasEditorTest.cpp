// The canvas editor through its real mouse, wheel and zoom handlers, on a main
// window with a fixed paint box at zoom 1.
#include "canvas/Canvas.h"
#include "canvas/Mini.h"
#include "canvas/ShowAlt.h"
#include "canvas/ToolBox.h"
#include "canvas/setgrid.h"
#include "tests/canvas/CanvasFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drawing y grows upward, so each DrawZone call goes from a top-left corner to a bottom-right one.
// The first zone has no parent, which is stored as -1, and later zones must fit inside it.
TEST_F(CanvasEditorTest, PlacementThroughTheZoneTool) {
    DrawZone(0, 350, 500, 0);
    ASSERT_EQ(Model().ZoneList.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].ParentZone, -1);
    EXPECT_EQ(Model().ZoneList[0].Width, 500);
    EXPECT_TRUE(Modified());

    // The order of the cases matters: the first one places a zone at 100..150 × 250..300, and the
    // last two are refused because they run into it. The second is cut at the outer zone's right
    // edge, so 480..560 keeps only 20 units of width, which is under the minimum of 50.
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int width, height; // 0: nothing placed
    } cases[] = {
        {"30x30 grows to 50x50", 100, 300, 130, 270, 50, 50},
        {"clipped below 50", 480, 300, 560, 200, 0, 0},
        {"plus-sign crossing", 80, 260, 180, 240, 0, 0},
        {"corner in a sibling", 140, 300, 200, 200, 0, 0},
    };
    for (const Case& c : cases) {
        // The count is taken afresh for each case, because an accepted case leaves its zone in the
        // list for the next ones.
        const size_t before = Model().ZoneList.size();
        DrawZone(c.x1, c.y1, c.x2, c.y2);
        if (c.width == 0) {
            EXPECT_EQ(Model().ZoneList.size(), before) << c.what;
            continue;
        }
        ASSERT_EQ(Model().ZoneList.size(), before + 1) << c.what;
        EXPECT_EQ(Model().ZoneList.back().Width, c.width) << c.what;
        EXPECT_EQ(Model().ZoneList.back().Height, c.height) << c.what;
        EXPECT_EQ(Model().ZoneList.back().ParentZone, 0) << c.what;
    }

    // The answer has to be scripted before the drag, since the message comes up inside the mouse
    // handlers. This drag starts at x 520, wholly outside the outer zone that ends at 500, and
    // unlike the refusals above it is reported to the user.
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(160)).Answer(forms::mrOk);
    DrawZone(520, 300, 580, 200);
    EXPECT_EQ(Model().ZoneList.size(), 2u);
}

// The child's top starts at 300 and its parent's top is at 350, so there are 50 units of room
// upward.
TEST_F(CanvasEditorTest, MoveStopsAtTheParentAndFollowsBack) {
    TwoZones();
    Press(Px(200, 200));
    EXPECT_TRUE(canvas->Drag.Zone);
    Move(Px(200, 240)); // 40 up
    EXPECT_EQ(Model().ZoneList[1].Y, 340);
    Move(Px(200, 260)); // 20 more would leave the parent: stays
    EXPECT_EQ(Model().ZoneList[1].Y, 340);
    // The step is measured from the last pointer position, even when that move was refused: 260 to
    // 250 is 10 down, and 340 becomes 330. Measured from the press at 200 it would be 50 up,
    // giving 350.
    Move(Px(200, 250)); // back 10: follows at once
    EXPECT_EQ(Model().ZoneList[1].Y, 330);
    Release(Px(200, 250));
    EXPECT_TRUE(Modified());
}

// TwoZones clears the modified mark after drawing, so only the press and release could set it
// here.
TEST_F(CanvasEditorTest, PressAndReleaseWithoutMoveLeavesProjectUnmarked) {
    TwoZones();
    Press(Px(200, 200));
    Release(Px(200, 200));
    EXPECT_FALSE(Modified());
}

TEST_F(CanvasEditorTest, CornerResizesBothEdgesTopOnce) {
    TwoZones();
    Press(Px(300, 300)); // top-right corner of the child
    EXPECT_TRUE(canvas->Drag.ZoneEdges.TopRight);
    // The corner has a flag of its own and the plain top flag stays off. This keeps the vertical
    // step from being applied twice: 10 up must give 310, not 320.
    EXPECT_FALSE(canvas->Drag.ZoneEdges.Top);
    Move(Px(320, 310));
    const zon& z = Model().ZoneList[1];
    EXPECT_EQ(z.X + z.Width, 320);
    EXPECT_EQ(z.Y, 310);
    // The bottom edge is Y minus Height and must stay put while the top moves: the height grows
    // from 200 to 210, and 310 - 210 is still 100.
    EXPECT_EQ(z.Y - z.Height, 100);
    Release(Px(320, 310));
    EXPECT_TRUE(Modified());
}

TEST_F(CanvasEditorTest, AltClickDeletesAfterYes) {
    TwoZones();
    // Answering No must leave both the zone and the modified mark untouched, so the same press can
    // be repeated below with Yes.
    Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrNo);
    Press(Px(200, 200), Qt::AltModifier);
    EXPECT_EQ(Model().ZoneList.size(), 2u);
    EXPECT_FALSE(Modified());

    const std::string name = Model().ZoneList[1].Name;
    Script()
        .ExpectMessage()
        .WithCaption(Msg(6))
        .WithText(Msg(103) + "'" + name + "'" + Msg(476))
        .Answer(forms::mrYes);
    Press(Px(200, 200), Qt::AltModifier);
    EXPECT_EQ(Model().ZoneList.size(), 1u);
    // Zones refer to each other by index, so the parent's child list has to be emptied too;
    // otherwise it would name a zone that is no longer in the list.
    EXPECT_TRUE(Model().ZoneList[0].ChildZones.empty());
    EXPECT_TRUE(Modified());
}

TEST_F(CanvasEditorTest, DoubleClickPressIsNotADrag) {
    TwoZones();
    // The double click makes the canvas ignore one following press for dragging. The move of 20
    // units after it therefore leaves the zone's X at 100.
    canvas->PBoxDblClick();
    Press(Px(200, 200));
    EXPECT_FALSE(canvas->Drag.Zone);
    Move(Px(220, 220));
    Release(Px(220, 220));
    EXPECT_EQ(Model().ZoneList[1].X, 100);
    // The next plain press drags again.
    Press(Px(200, 200));
    EXPECT_TRUE(canvas->Drag.Zone);
}

// Zoom is held between 0.01 and 100. Each start value lies close enough to its limit that one step
// would pass it, and the exact comparison shows that the limit itself is stored.
TEST_F(CanvasEditorTest, ZoomLimitsAndCentre) {
    CanvasView& v = Model().View;
    v.Zoom = 90;
    canvas->zoominClick();
    EXPECT_EQ(v.Zoom, 100);
    v.Zoom = 0.011;
    canvas->zoomoutClick();
    EXPECT_EQ(v.Zoom, 0.01);

    v.Zoom = 1;
    v.OffsetX = v.OffsetY = 0;
    // At zoom 1 with no offset the middle of the paint box is drawing point (300, 200). Zooming
    // must adjust the offsets so that this point stays in the middle, give or take one pixel for
    // whole-number coordinates.
    int cx = 0, cy = 0;
    v.ScreenToWorld(kW / 2, kH / 2, cx, cy);
    canvas->zoominClick();
    int sx = 0, sy = 0;
    v.WorldToScreen(cx, cy, sx, sy);
    EXPECT_NEAR(sx, kW / 2, 1);
    EXPECT_NEAR(sy, kH / 2, 1);
}

// An empty drawing has nothing to fit and falls back to zoom 1 without offset.
TEST_F(CanvasEditorTest, FitWithAndWithoutShift) {
    canvas->resetClick();
    EXPECT_EQ(Model().View.Zoom, 1.0);
    EXPECT_EQ(Model().View.OffsetX, 0);
    DrawZone(0, 350, 500, 0);
    canvas->resetClick();
    // The tighter direction decides: 600 / 500 is 1.2 and 400 / 350 is about 1.143, so the height
    // wins, and the factor 0.985 leaves a small margin, giving about 1.126.
    EXPECT_NEAR(Model().View.Zoom, 0.985 * std::min(600.0 / 500, 400.0 / 350), 1e-12);
    canvas->ResetWithShift = true;
    canvas->resetClick();
    EXPECT_EQ(Model().View.Zoom, 1.0);
    // With shift the zoom stays 1 and only the offsets change, so the midpoint of the zone's two
    // screen corners must land in the middle of the box.
    const QPoint centre = (Px(0, 350) + Px(500, 0)) / 2;
    EXPECT_NEAR(centre.x(), kW / 2, 1);
    EXPECT_NEAR(centre.y(), kH / 2, 1);
}

// The tools form a ring of seven: seven steps forward end at the pointer again, and one step back
// from there wraps to the last tool, whose button must follow.
TEST_F(CanvasEditorTest, WheelRingAndDeleteAll) {
    for (int i = 0; i < 7; ++i)
        canvas->WheelStep(1);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::norit);
    canvas->WheelStep(-1);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::rvknut);
    EXPECT_TRUE(canvas->ToolBox->Tools[6]->isChecked());
    canvas->ToolBox->Tools[1]->click();
    EXPECT_EQ(canvas->CurrentTool, TCanvas::rvzon);
    canvas->ToolBox->Tools[0]->click();

    TwoZones();
    Script().ExpectMessage().WithText(Msg(106)).Answer(forms::mrYes);
    form->Action("Tabortallaobjekt1")->trigger();
    EXPECT_TRUE(Model().ZoneList.empty());
    canvas->RedrawCanvas(); // an empty list is normal
    // Once everything is deleted the next zone is an outermost one again, with no parent.
    DrawZone(10, 300, 200, 100);
    EXPECT_EQ(Model().ZoneList.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].ParentZone, -1);
}

TEST_F(CanvasEditorTest, CableToolRoutesAndAltClickDeletes) {
    TwoZones();
    zon& inner = Model().ZoneList[1];
    // Both ports sit on the child's top edge, y 300, where the cable tool can pick them up.
    inner.Ports.emplace_back(Model(), 0, 0, 150, 300);
    inner.Ports.emplace_back(Model(), 0, 0, 250, 300);
    canvas->CurrentTool = TCanvas::rvsenhet;
    // The first click starts the cable at one port, the click in open space adds a bend, and the
    // click on the other port finishes it, which makes three route points.
    for (QPoint p : {Px(150, 300), Px(200, 200), Px(250, 300)}) {
        Press(p);
        Release(p);
    }
    ASSERT_EQ(Model().ZoneList[1].Cables.size(), 1u);
    EXPECT_EQ(Model().ZoneList[1].Cables[0].RoutePoints.size(), 3u);
    EXPECT_EQ(Model().ZoneList[1].Ports[0].InnerConnections.sizeZ(), 1);
    EXPECT_TRUE(Modified());

    canvas->CurrentTool = TCanvas::norit;
    const std::string name = Model().ZoneList[1].Cables[0].Name;
    // The point (200, 200) lies on the cable's bend and also inside the zone. The expected text
    // carries the cable's name, so the cable must be chosen before the zone beneath it.
    Script().ExpectMessage().WithText(Msg(102) + "'" + name + "' ?").Answer(forms::mrYes);
    Press(Px(200, 200), Qt::AltModifier);
    EXPECT_TRUE(Model().ZoneList[1].Cables.empty());
    // Deleting the cable must also release its connection at the port, back from 1 to 0.
    EXPECT_EQ(Model().ZoneList[1].Ports[0].InnerConnections.sizeZ(), 0);
}

TEST_F(CanvasEditorTest, RedrawPaintsTheBitmap) {
    TwoZones();
    // Colours are stored with red in the lowest byte, so 0x00FFFF is yellow; PlatformColor turns
    // it into Qt's order for the comparison.
    Model().ZoneList[1].FillColor = 0x00FFFF;
    canvas->RedrawCanvas();
    ASSERT_EQ(canvas->Bitmap.Image.width(), kW);
    const QPoint p = Px(200, 200);
    EXPECT_EQ(canvas->Bitmap.Image.pixel(p), PlatformColor(0x00FFFF).rgb());
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, DisplayOptionCascades) {
    TShowAlt& w = *canvas->ShowAlt;
    // Unticking one detail also clears "All details" but must leave the other details as they
    // were.
    w.Box("shse")->click(); // untick cables
    EXPECT_FALSE(canvas->Show.ShowCables);
    EXPECT_FALSE(w.shall->isChecked());
    EXPECT_TRUE(canvas->Show.ShowZones);
    EXPECT_TRUE(w.Box("shzon")->isChecked());

    w.shall->click(); // tick all: grid points too
    EXPECT_TRUE(canvas->Show.ShowCables);
    EXPECT_TRUE(canvas->Show.ShowGrid);

    w.shall->click(); // untick all
    for (bool f : {canvas->Show.ShowZones, canvas->Show.ShowGrid, canvas->Show.ShowNames,
                   canvas->Show.ShowZoneOrigins})
        EXPECT_FALSE(f);

    // A click toggles, so this loop ticks every box only because the step before left them all
    // unticked.
    for (QCheckBox* b : w.Items)
        b->click();
    EXPECT_FALSE(w.shall->isChecked()); // ticking one by one leaves "All details"
    EXPECT_TRUE(canvas->Show.ShowJunctions);
}

TEST_F(CanvasEditorTest, KeysPanAndMiniaturePans) {
    CanvasView& v = Model().View;
    canvas->FormKeyDown(Qt::Key_Right);
    canvas->FormKeyDown(Qt::Key_Up);
    EXPECT_EQ(v.OffsetX, 25);
    EXPECT_EQ(v.OffsetY, -25);
    // While a docked tool has the focus the arrow keys must not pan, so the offset stays at 25.
    form->DockedToolFocused = true;
    canvas->FormKeyDown(Qt::Key_Right);
    EXPECT_EQ(v.OffsetX, 25);

    v.OffsetX = 0;
    v.Zoom = 2;
    // The pan is the miniature's distance times the ratio times the zoom, in the opposite
    // direction: 10 × 5 × 2 gives -100.
    canvas->MiniPan(10, 0, 5);
    EXPECT_EQ(v.OffsetX, -100);
    canvas->MiniPan(10, 0, 0); // a miniature wider than the canvas does not pan
    EXPECT_EQ(v.OffsetX, -100);
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, PortSlidesAlongItsEdgeAndUnitStopsOnItsSegment) {
    TwoZones();
    zon& inner = Model().ZoneList[1];
    inner.Ports.emplace_back(Model(), 0, 0, 200, 300);
    Press(Px(200, 300));
    EXPECT_TRUE(canvas->Drag.ZonePort);
    // The pointer goes 40 right and 20 up, but the port is bound to the top edge: its Y stays 300
    // and only X follows.
    Move(Px(240, 320));
    Release(Px(240, 320));
    EXPECT_EQ(Model().ZoneList[1].Ports[0].Y, 300);
    EXPECT_GT(Model().ZoneList[1].Ports[0].X, 200);
    EXPECT_TRUE(Modified());

    zon& z = Model().ZoneList[1];
    z.addSenhet(Model(), 150, 200, 0, 1, false, false, -1);
    z.addRoutePoint(0, 250, 200);
    z.finishSenhet(0, 280, 150, 0, 1, false, false, -1);
    // The unit is put on the cable's first segment, which runs from x 150 to 250 at y 200.
    z.Cables[0].addKenhet(Model(), 200, 200, 0, 1);
    const int start = z.Cables[0].CouplingUnits[0].X;
    Press(Px(start, 200));
    EXPECT_TRUE(canvas->Drag.CouplingUnit);
    // The segment is 100 long, so 200 to the left passes its start from any point on it. The
    // position along the segment then stops at 0.01 and does not reach 0.
    Move(Px(start - 200, 200));
    Release(Px(start - 200, 200));
    EXPECT_DOUBLE_EQ(Model().ZoneList[1].Cables[0].CouplingUnits[0].SegmentPos, 0.01);
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, FontForAllObjectsAndYellowBackground) {
    TwoZones();
    Model().ZoneList[1].Ports.emplace_back(Model(), 0, 0, 200, 300);
    QFont font("DejaVu Serif", 15);
    font.setBold(true);
    // One answer in the font dialog must reach existing ports and zones, the header and the font
    // given to new labels.
    Script().ExpectFont().Answer(font);
    form->Action("ndrateckensnittfrrityta1")->trigger();
    EXPECT_EQ(Model().ZoneList[1].Ports[0].FontSize, 15);
    EXPECT_TRUE(Model().ZoneList[0].Bold);
    EXPECT_EQ(Model().Header.Font.Size, 15);
    EXPECT_EQ(Model().NewLabelFont().FontSize, 15);
    EXPECT_TRUE(Modified());

    Script().ExpectColour().Answer(QColor(255, 255, 0));
    // Pure yellow as background brings up a message, but the colour is still taken.
    Script().ExpectMessage().WithText(Msg(166)).WithCaption(Msg(2)).Answer(forms::mrOk);
    form->Action("ndrafrgprityta1")->trigger();
    EXPECT_EQ(Model().Header.DrawingColor, 0x00FFFF);
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, MiniatureMarksTheViewCentreAndPans) {
    TMini& mini = *canvas->Mini;
    mini.PBox->resize(120, 80);
    // No zone: scale 1, drawing point (60, 40) at the window's centre; put the
    // canvas's view centre there.
    Model().View.OffsetX = kW / 2 - 60;
    // At zoom 1 the point (60, 40) is thus shown at 60 + 240 = 300 and 360 - 160 = 200, the middle
    // of the canvas.
    Model().View.OffsetY = kH / 2 - (kH - 40);
    mini.DrawMiniature();
    EXPECT_EQ(mini.MarkerKind, 0);
    EXPECT_EQ(mini.MiniBitmap.pixel(60, 40), QColor(Qt::red).rgb());

    DrawZone(0, 350, 500, 0);
    Model().View.OffsetX = 5000; // the view centre far to the left and above
    Model().View.OffsetY = 5000;
    mini.DrawMiniature();
    EXPECT_EQ(mini.MarkerKind, 2);

    Model().View.OffsetX = 0;
    Model().View.Zoom = 2;
    mini.MiniPanRatio = 5;
    mini.MouseDown(10, 10);
    mini.MouseMove(20, 10);
    mini.MouseUp();
    EXPECT_EQ(Model().View.OffsetX, -100);
    mini.MouseMove(40, 10); // released: no pan
    EXPECT_EQ(Model().View.OffsetX, -100);
}

} // namespace

namespace {

// Only the last case changes the grid. The refused ones come first and must leave it at 10, which
// is also what the dialog has to show each time it opens.
TEST_F(CanvasEditorTest, GridSizeDialog) {
    struct Case {
        const char* text;
        int message; // 0: accepted
    } cases[] = {{"1", 180}, {"abc", 181}, {"2.5", 181}, {"2", 0}};
    for (const Case& c : cases) {
        Script().ExpectForm<Tsetgrid>([&](Tsetgrid& f) {
            EXPECT_EQ(f.grided->text(), QString::number(Model().CurrentGrid));
            f.grided->setText(c.text);
            f.OKBtn->click();
            if (c.message) // the dialog stays open after the message
                f.CancelBtn->click();
        });
        // This message is scripted after the form because it appears while the form is open, when
        // OK is clicked inside the handler above.
        if (c.message)
            Script()
                .ExpectMessage()
                .WithText(Msg(c.message))
                .WithCaption(Msg(1))
                .Answer(forms::mrOk);
        form->Action("Sttgridstorlek1")->trigger();
        EXPECT_EQ(Model().CurrentGrid, c.message ? 10 : 2) << c.text;
    }
    EXPECT_FALSE(Modified());
}

} // namespace

namespace {

// Until the first activation is over, a resize must leave the view alone; afterwards it fits the
// outer zone, which needs a zoom other than 1.
TEST_F(CanvasEditorTest, ResizeRefitsOnlyAfterTheFirstActivation) {
    DrawZone(0, 350, 500, 0);
    FirstActivationPending = true;
    canvas->FormResize();
    EXPECT_EQ(Model().View.Zoom, 1.0);
    FirstActivationPending = false;
    canvas->FormResize();
    EXPECT_NE(Model().View.Zoom, 1.0);
}

} // namespace

namespace {

// The ink of the label at a zone's top-left corner: the box of its dark pixels.
QRect LabelInk(const QImage& image, QPoint corner) {
    // The box starts empty and grows by one pixel at a time, so a label without ink gives a width
    // of 0.
    QRect ink;
    // The scan starts two pixels inside the corner to keep the zone's border out. Blue is tested
    // separately because pure blue has a low grey value, about 39, and would otherwise count as
    // dark.
    for (int y = corner.y() + 2; y < corner.y() + 60 && y < image.height(); ++y)
        for (int x = corner.x() + 2; x < corner.x() + 300 && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128 && qBlue(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(CanvasEditorTest, LabelsKeepTheirSizeWhenTheProjectIsOpenedAgain) {
    // A wide canvas: the fitted view of the new project's outer zone lies a
    // shade below zoom 1. A small project open before makes the view zoom in.
    constexpr int kWide = 1800, kTall = 1000;
    form->PBox->setMinimumSize(kWide, kTall);
    form->PBox->resize(kWide, kTall);
    // Grid points near the label could be counted as ink.
    canvas->Show.ShowGrid = false;
    ASSERT_TRUE(form->ReadProjectFile(WriteProject("small.pro")));
    ASSERT_GT(Model().View.Zoom, 2.0);

    form->Nyttprojekt1Click();
    ASSERT_EQ(Model().ZoneList.size(), 1u);
    auto label = [&] {
        canvas->RedrawCanvas();
        // The zone is looked up on each call, because opening the project again replaces the
        // list's contents.
        const zon& z = Model().ZoneList[0];
        return LabelInk(canvas->Bitmap.Image, Px(z.X, z.Y));
    };
    const QRect drawn = label();
    // Without this check two empty boxes would compare equal at the end and prove nothing.
    ASSERT_GT(drawn.width(), 20);

    const std::string path = Path("labels.pro");
    ASSERT_TRUE(Model().WriteProjectFile(path).ok());
    ASSERT_TRUE(form->ReadProjectFile(path));
    EXPECT_LT(Model().View.Zoom, 1.0);
    EXPECT_EQ(Model().ZoneList[0].FontSize, Model().Header.Font.Size);
    const QRect opened = label();
    EXPECT_EQ(opened.size(), drawn.size());
}

TEST_F(CanvasEditorTest, MiniatureShowsTheDrawingWhenOpened) {
    TMini& mini = *canvas->Mini;
    mini.show();
    (void)mini.PBox->grab(); // laid out and painted once, then hidden
    mini.hide();
    DrawZone(0, 350, 500, 0);
    Model().ZoneList[0].FillColor = 0x00FFFF; // yellow, drawn while the window is hidden
    // The miniature is hidden during this redraw, so showing it again must bring its picture up to
    // date instead of presenting the one painted before the zone existed.
    canvas->RedrawCanvas();
    mini.show();
    const QImage shown = mini.PBox->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(255, 255, 0));
}

} // namespace
