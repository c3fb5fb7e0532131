#pragma once
// A main window with its canvas on a fixed paint box at zoom 1, driven
// through the canvas's real mouse handlers.
#include "canvas/Canvas.h"
#include "tests/shell/ShellFixture.h"

constexpr int kW = 600, kH = 400;

class CanvasEditorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddCanvasForms();
        TMainForm& f = MakeWithProject();
        f.PBox->setMinimumSize(kW, kH);
        f.PBox->resize(kW, kH);
        f.Model.ZoneList.clear();
        f.Model.View = CanvasView{};
        f.Model.View.PaintBoxHeight = kH;
        f.SetModified(false, false);
        canvas = static_cast<TCanvas*>(f.Canvas);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        AttachCanvas = nullptr;
        ShellTest::TearDown();
    }
    Project& Model() { return form->Model; }
    QPoint Px(int x, int y) {
        int sx = 0, sy = 0;
        Model().View.WorldToScreen(x, y, sx, sy);
        return {sx, sy};
    }
    void Press(QPoint p, Qt::KeyboardModifiers m = {}) {
        canvas->PBoxMouseDown(Qt::LeftButton, m, p.x(), p.y());
    }
    void Move(QPoint p) { canvas->PBoxMouseMove({}, p.x(), p.y()); }
    void Release(QPoint p) { canvas->PBoxMouseUp(Qt::LeftButton, {}, p.x(), p.y()); }
    // A drag in drawing units from (x1, y1) to (x2, y2).
    void Drag(int x1, int y1, int x2, int y2) {
        Press(Px(x1, y1));
        Move(Px(x2, y2));
        Release(Px(x2, y2));
    }
    void DrawZone(int x1, int y1, int x2, int y2) {
        canvas->CurrentTool = TCanvas::rvzon;
        Drag(x1, y1, x2, y2);
        canvas->CurrentTool = TCanvas::norit;
    }
    // Outer zone 0..500 × 0..350, child zone 1 at 100..300 × 100..300.
    void TwoZones() {
        DrawZone(0, 350, 500, 0);
        DrawZone(100, 300, 300, 100);
        ASSERT_EQ(Model().ZoneList.size(), 2u);
        form->SetModified(false, false);
    }
    bool Modified() { return !Model().ProjectSaved; }

    TCanvas* canvas = nullptr;
};
