// The canvas through real events on its paint box, as the mouse sends them:
// the paint box's filter routes presses, moves, releases, double clicks, the
// wheel and paints to the canvas.
#include "platform/forms/Kit.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/MouseInput.h"

#include <QMouseEvent>

namespace {

class CanvasMouseEvents : public CanvasEditorTest {
protected:
    QWidget& Box() const { return *form->PBox; }
    void PressOn(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        testsupport::MousePress(Box(), p, b, m);
    }
    void ReleaseOn(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        testsupport::MouseRelease(Box(), p, b);
    }
    // A left drag in drawing units, in steps as the mouse moves.
    void DragOn(int x1, int y1, int x2, int y2) {
        PressOn(Px(x1, y1));
        testsupport::MouseMove(Box(), Px((x1 + x2) / 2, (y1 + y2) / 2));
        testsupport::MouseMove(Box(), Px(x2, y2));
        ReleaseOn(Px(x2, y2));
    }
    void WheelOn(QPoint p, int delta) { testsupport::Wheel(Box(), p, delta); }
};

TEST_F(CanvasMouseEvents, ADragDrawsAZoneWithTheZoneToolAndMovesItWithThePointer) {
    TwoZones();
    canvas->SelectTool(TCanvas::rvzon);
    DragOn(320, 300, 480, 100);
    ASSERT_EQ(Model().ZoneList.size(), 3u);
    EXPECT_EQ(Model().ZoneList[2].X, 320);
    EXPECT_EQ(Model().ZoneList[2].Width, 160);
    EXPECT_EQ(Model().ZoneList[2].Height, 200);
    EXPECT_EQ(Model().ZoneList[2].ParentZone, 0);
    EXPECT_TRUE(Modified());

    canvas->SelectTool(TCanvas::norit);
    form->SetModified(false, false);
    DragOn(200, 200, 200, 240); // the child zone, 40 up
    EXPECT_EQ(Model().ZoneList[1].Y, 340);
    EXPECT_TRUE(Modified());
}

// Moves that arrive together, as from a quick hand on a large drawing: each
// one moves the zone, and the picture is drawn once, after the last.
TEST_F(CanvasMouseEvents, QueuedMovesEachCountAndShareOneRedraw) {
    TwoZones();
    Model().ZoneList[1].FillColor = 0x00FFFF;
    form->RedrawCanvas();
    PressOn(Px(200, 200));
    int redraws = 0;
    const auto redraw = form->CanvasRedraw;
    form->CanvasRedraw = [&] {
        ++redraws;
        redraw();
    };
    // The child's top (300) goes 40 up; the steps that would reach its
    // parent's top (350) are refused; 10 down: 330. One jump to the last
    // point, 70 up, would be refused whole.
    for (int y : {220, 240, 260, 280, 270}) {
        const QPoint at = Px(200, y);
        QApplication::postEvent(&Box(),
                                new QMouseEvent(QEvent::MouseMove, QPointF(at),
                                                Box().mapToGlobal(QPointF(at)), Qt::NoButton,
                                                Qt::LeftButton, {}));
    }
    ASSERT_TRUE(testsupport::Eventually([&] {
        QApplication::processEvents();
        return redraws > 0 && !canvas->RedrawPending();
    }));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Model().ZoneList[1].Y, 330);
    // The picture shows where the zone went: its bottom edge 30 up.
    const QColor zone(Qt::yellow);
    EXPECT_EQ(canvas->Bitmap.Image.pixelColor(Px(200, 135)), zone);
    EXPECT_NE(canvas->Bitmap.Image.pixelColor(Px(200, 115)), zone);
    ReleaseOn(Px(200, 270));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Model().ZoneList[1].Y, 330);
}

TEST_F(CanvasMouseEvents, PressesByButtonAndModifier) {
    TwoZones();
    // Right with a drawing tool: back to the pointer.
    canvas->SelectTool(TCanvas::rvknut);
    PressOn(Px(450, 300), Qt::RightButton);
    ReleaseOn(Px(450, 300), Qt::RightButton);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::norit);
    // Alt with the pointer deletes the object under it, once asked.
    const std::string name = Model().ZoneList[1].Name;
    Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
    PressOn(Px(200, 200), Qt::LeftButton, Qt::AltModifier);
    ReleaseOn(Px(200, 200));
    EXPECT_EQ(Model().ZoneList.size(), 1u);
}

TEST_F(CanvasMouseEvents, ADoubleClickIsAComputationNotADrag) {
    TwoZones();
    const int y = Model().ZoneList[1].Y;
    // No computation attached here: the canvas says it is not available.
    testsupport::MouseDoubleClick(Box(), Px(200, 200));
    EXPECT_EQ(form->StatusPanel[2]->text().toStdString(), forms::NotAvailableText());
    testsupport::MouseMove(Box(), Px(200, 240));
    ReleaseOn(Px(200, 240));
    EXPECT_EQ(Model().ZoneList[1].Y, y);
    EXPECT_FALSE(Modified());
    // The next plain drag moves again.
    DragOn(200, 200, 200, 240);
    EXPECT_EQ(Model().ZoneList[1].Y, y + 40);
}

TEST_F(CanvasMouseEvents, TheWheelStepsRoundTheToolsAndAPaintShowsTheBitmap) {
    ASSERT_EQ(canvas->CurrentTool, TCanvas::norit);
    WheelOn(Px(100, 100), -120);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::Tool(1));
    WheelOn(Px(100, 100), 120);
    WheelOn(Px(100, 100), 120);
    EXPECT_EQ(canvas->CurrentTool, TCanvas::Tool(6));

    TwoZones();
    Model().ZoneList[1].FillColor = 0x00FFFF;
    canvas->RedrawCanvas();
    const QImage shown = Box().grab().toImage();
    EXPECT_EQ(shown.pixelColor(Px(200, 200)), QColor(Qt::yellow));
    EXPECT_EQ(shown.pixelColor(Px(200, 200)), canvas->Bitmap.Image.pixelColor(Px(200, 200)));
}

} // namespace
