// The cross-section editor through its own handlers, offscreen, with a paint
// box of 600 × 400 pixels at the length measure 2 (50 pixels per millimetre,
// the world origin at the lower left corner).
#include "cable/BerTraParSkrmEd.h"
#include "cable/editor/BerTraParCirkLedEd.h"
#include "cable/editor/BerTraParHorVerEd.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/SetRadius.h"
#include "common/ListFEZonPort.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace {

using forms::CurrentScript;

class EditorMouse : public ::testing::Test {
protected:
    void SetUp() override {
        e_.reset(forms::Create<TBerTraParNew>());
        e_->PaintBox1->setFixedSize(600, 400);
        e_->show();
        e_->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(e_->PaintBox1->width(), 600);
        ASSERT_EQ(e_->X.view.H, 400);
    }
    void TearDown() override { e_->hide(); }

    // The pixel of a world point.
    static QPoint Px(double x, double y) { return QPoint(int(x * 50), int(400 - y * 50)); }
    void Drag(Qt::MouseButton b, QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
        e_->PaintBox1MouseMove(from.x(), from.y());
        e_->PaintBox1MouseDown(b, m, from.x(), from.y());
        const QPoint mid = (from + to) / 2;
        e_->PaintBox1MouseMove(mid.x(), mid.y());
        e_->PaintBox1MouseMove(to.x(), to.y());
        e_->PaintBox1MouseUp();
    }
    void Click(QPoint at, Qt::KeyboardModifiers m = {}) {
        e_->PaintBox1MouseMove(at.x(), at.y());
        e_->PaintBox1MouseDown(Qt::LeftButton, m, at.x(), at.y());
        e_->PaintBox1MouseUp();
        e_->PaintBox1Click();
    }
    section::cledare& AddCircle(double x, double y, double r) {
        section::cledare c;
        c.x = x, c.y = y, c.r = r, c.namn = "W" + std::to_string(e_->X.CircList.size());
        e_->X.CircList.push_back(c);
        return e_->X.CircList.back();
    }

    std::unique_ptr<TBerTraParNew> e_;
};

TEST_F(EditorMouse, DrawnCircleTakesTheDraggedDiameter) {
    e_->cirkledare->click();
    const QPoint p = Px(2, 3);
    e_->PaintBox1MouseDown(Qt::LeftButton, {}, p.x(), p.y());
    e_->PaintBox1MouseMove(p.x() + 50, p.y());
    EXPECT_EQ(e_->PanelText(2), "xc=2, yc=3, d=2");
    e_->PaintBox1MouseUp();
    ASSERT_EQ(e_->X.CircList.size(), 1u);
    const section::cledare& c = e_->X.CircList[0];
    EXPECT_DOUBLE_EQ(c.r, 1);
    EXPECT_DOUBLE_EQ(c.x, 2);
    EXPECT_DOUBLE_EQ(c.y, 3);
    EXPECT_EQ(c.t, 0);
    EXPECT_EQ(c.eps, 3);
    EXPECT_EQ(c.namn, "L1");
    EXPECT_TRUE(c.marked);
    EXPECT_EQ(e_->nocir->text(), "1");
    // A click without a drag leaves nothing behind.
    Click(Px(8, 3));
    EXPECT_EQ(e_->X.CircList.size(), 1u);
    EXPECT_EQ(e_->nocir->text(), "1");
}

TEST_F(EditorMouse, DrawnShieldCarriesOnlyWhatLiesInside) {
    e_->skarm->click();
    Drag(Qt::LeftButton, Px(5, 4), Px(5, 4) + QPoint(100, 0)); // inner diameter 4 mm
    ASSERT_EQ(e_->X.ShieldList.size(), 1u);
    EXPECT_DOUBLE_EQ(e_->X.ShieldList[0].ri, 2);
    EXPECT_DOUBLE_EQ(e_->X.ShieldList[0].t, 0.004); // 0.2 % of ri
    EXPECT_EQ(e_->X.ShieldList[0].ti, 0);
    EXPECT_EQ(e_->X.ShieldList[0].namn, "S1");
    AddCircle(5.5, 4, 0.3); // inside
    AddCircle(9, 4, 0.3);   // outside
    section::skarmledare outer = e_->X.ShieldList[0];
    outer.ri = 3.5, outer.namn = "S2", outer.marked = false;
    e_->X.ShieldList.push_back(outer); // a larger shield around it
    e_->norit->click();
    // Grab the wall (at x = 3: ri 2 left of the centre) and drag 1 mm right.
    Drag(Qt::LeftButton, Px(3, 4), Px(4, 4));
    EXPECT_DOUBLE_EQ(e_->X.ShieldList[0].x, 6);
    EXPECT_DOUBLE_EQ(e_->X.CircList[0].x, 6.5);
    EXPECT_DOUBLE_EQ(e_->X.CircList[1].x, 9);
    EXPECT_DOUBLE_EQ(e_->X.ShieldList[1].x, 5);
}

TEST_F(EditorMouse, HandleResizeKeepsTheCentre) {
    AddCircle(4, 4, 1);
    Click(Px(4, 4));
    ASSERT_EQ(e_->X.MarkedCount, 1);
    // The right handle lies just outside the circle at the centre's height.
    const QPoint handle = Px(5, 4) + QPoint(3, 0);
    e_->PaintBox1MouseMove(handle.x(), handle.y());
    ASSERT_TRUE(e_->OverHandle);
    e_->PaintBox1MouseDown(Qt::LeftButton, {}, handle.x(), handle.y());
    e_->PaintBox1MouseMove(handle.x() + 25, handle.y());
    e_->PaintBox1MouseUp();
    const section::cledare& c = e_->X.CircList[0];
    EXPECT_DOUBLE_EQ(c.x, 4);
    EXPECT_DOUBLE_EQ(c.y, 4);
    EXPECT_NEAR(c.r, 1.5, 1e-12);
    // A size that would not be positive is not taken.
    e_->PaintBox1MouseMove(handle.x() + 25, handle.y());
    e_->PaintBox1MouseDown(Qt::LeftButton, {}, handle.x() + 25, handle.y());
    e_->PaintBox1MouseMove(Px(4, 4).x() - 100, handle.y());
    e_->PaintBox1MouseUp();
    EXPECT_GT(c.r, 0);
}

TEST_F(EditorMouse, StripsNormalisedAndMerged) {
    e_->horplan->click();
    Drag(Qt::LeftButton, Px(5, 2), Px(3, 2)); // leftward
    ASSERT_EQ(e_->X.HorList.size(), 1u);
    EXPECT_DOUBLE_EQ(e_->X.HorList[0].x, 3);
    EXPECT_DOUBLE_EQ(e_->X.HorList[0].wh, 2);
    EXPECT_EQ(e_->X.HorList[0].namn, "H1");
    // Overlapping on the same line: one strip covering both spans.
    Drag(Qt::LeftButton, Px(4, 2), Px(7, 2));
    ASSERT_EQ(e_->X.HorList.size(), 1u);
    EXPECT_DOUBLE_EQ(e_->X.HorList[0].x, 3);
    EXPECT_DOUBLE_EQ(e_->X.HorList[0].wh, 4);
    EXPECT_TRUE(e_->X.HorList[0].marked);
    EXPECT_EQ(e_->PanelText(2), "xc=5, yc=2, b=4");
    EXPECT_EQ(e_->nohor->text(), "1");
    // A vertical one drawn downward.
    e_->vertplan->click();
    Drag(Qt::LeftButton, Px(1, 5), Px(1, 3));
    ASSERT_EQ(e_->X.VertList.size(), 1u);
    EXPECT_DOUBLE_EQ(e_->X.VertList[0].y, 3);
    EXPECT_DOUBLE_EQ(e_->X.VertList[0].wh, 2);
}

TEST_F(EditorMouse, ArrowsMoveMarkedOrPan) {
    AddCircle(4, 4, 1);
    Click(Px(4, 4));
    e_->FormKeyDown(Qt::Key_Right, {});
    EXPECT_NEAR(e_->X.CircList[0].x, 4.1, 1e-12);
    e_->FormKeyDown(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_NEAR(e_->X.CircList[0].y, 4.02, 1e-12);
    EXPECT_EQ(e_->PanelText(2), "xc=4.1, yc=4.02, d=2");
    // Nothing marked: the picture scrolls by 5 pixels.
    e_->norit->click();
    e_->FormKeyDown(Qt::Key_Left, {});
    EXPECT_EQ(e_->X.view.PanX, 5);
    EXPECT_NEAR(e_->X.CircList[0].x, 4.1, 1e-12);
}

TEST_F(EditorMouse, DeleteOnlyWithTheFocusHolder) {
    AddCircle(4, 4, 1);
    AddCircle(8, 4, 1);
    Click(Px(4, 4));
    ASSERT_TRUE(e_->shit->hasFocus());
    e_->Memo1->setFocus();
    forms::PressKey(*e_->Memo1, Qt::Key_Delete);
    EXPECT_EQ(e_->X.CircList.size(), 2u);
    Click(Px(4, 4)); // a click gives the focus back to the holder
    forms::PressKey(*e_->shit, Qt::Key_Delete);
    ASSERT_EQ(e_->X.CircList.size(), 1u);
    EXPECT_EQ(e_->X.CircList[0].x, 8);
    EXPECT_EQ(e_->nocir->text(), "1");
    EXPECT_EQ(e_->X.MarkedCount, 0);
}

TEST_F(EditorMouse, RightPressEditsRightDragPans) {
    AddCircle(4, 4, 1);
    CurrentScript().ExpectForm<TBerTraParCirkLedEd>([](TBerTraParCirkLedEd& d) {
        EXPECT_EQ(d.cirkr->text(), "2");
        d.cirkr->SetText("3");
        d.cirknamn->setText("Inner");
        forms::Click(d, "OkBtn");
    });
    e_->PaintBox1MouseDown(Qt::RightButton, {}, Px(4, 4).x(), Px(4, 4).y());
    EXPECT_DOUBLE_EQ(e_->X.CircList[0].r, 1.5);
    EXPECT_EQ(e_->X.CircList[0].namn, "Inner");
    EXPECT_EQ(e_->PanelText(2), "xc=4, yc=4, d=3");
    e_->PaintBox1MouseMove(10, 10); // clears the edit request
    e_->PaintBox1MouseUp();
    e_->norit->click();
    // Right drag on empty space pans; the world stays.
    Drag(Qt::RightButton, QPoint(500, 100), QPoint(450, 150));
    EXPECT_EQ(e_->X.view.PanX, 50);
    EXPECT_EQ(e_->X.view.PanY, 50);
    EXPECT_DOUBLE_EQ(e_->X.CircList[0].x, 4);
    // A double-click on the one marked conductor opens its dialog.
    Click(Px(4, 4) + QPoint(-50, 50));
    ASSERT_EQ(e_->X.MarkedCount, 1);
    CurrentScript().ExpectForm<TBerTraParCirkLedEd>(
        [](TBerTraParCirkLedEd& d) { forms::Click(d, "CancelBtn"); });
    e_->PaintBox1DblClick();
    e_->PaintBox1MouseDown(Qt::LeftButton, {}, 10, 10);
}

TEST_F(EditorMouse, RubberBandMarksWhatLiesWhollyInside) {
    AddCircle(2, 2, 0.5);
    AddCircle(5, 2, 0.5);
    Drag(Qt::LeftButton, Px(1, 3), Px(3.5, 1));
    EXPECT_TRUE(e_->X.CircList[0].marked);
    EXPECT_FALSE(e_->X.CircList[1].marked);
    EXPECT_EQ(e_->X.MarkedCount, 1);
    EXPECT_EQ(e_->PaintBox1->rubber, TSectionBox::Rubber::None);
    // Shift toggles.
    Click(Px(5, 2), Qt::ShiftModifier);
    Click(Px(2, 2), Qt::ShiftModifier);
    EXPECT_FALSE(e_->X.CircList[0].marked);
    EXPECT_TRUE(e_->X.CircList[1].marked);
}

TEST_F(EditorMouse, WheelWalksTheTools) {
    for (int i = 0; i < 5; ++i)
        e_->FormMouseWheelDown();
    EXPECT_TRUE(e_->vertplan->isChecked());
    EXPECT_FALSE(e_->FormMouseWheelDown());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(e_->FormMouseWheelUp());
    EXPECT_TRUE(e_->norit->isChecked());
    EXPECT_FALSE(e_->FormMouseWheelUp());
}

} // namespace

namespace {

TEST_F(EditorMouse, EditMenuFollowsTheMarksAndRunsItsDialogs) {
    AddCircle(2, 2, 0.5);
    AddCircle(5, 2, 1);
    QAction& radius = forms::Find<QAction>(*e_, "Sttradie1");
    QAction& paste = forms::Find<QAction>(*e_, "Klistrain1");
    e_->Redigera1Click();
    EXPECT_FALSE(radius.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    // Select by kind: the pick-one list with both names, the second chosen.
    CurrentScript().ExpectForm<TListFEZonPort>([](TListFEZonPort& p) {
        ASSERT_EQ(p.ListBox1->count(), 2);
        EXPECT_EQ(p.ListBox1->item(1)->text(), "W1");
        p.ListBox1->setCurrentRow(1);
        p.SetModalResult(forms::mrOk);
    });
    forms::Find<QAction>(*e_, "Markeracirkulrledare1").trigger();
    EXPECT_FALSE(e_->X.CircList[0].marked);
    EXPECT_TRUE(e_->X.CircList[1].marked);
    EXPECT_EQ(e_->PanelText(2), "xc=5, yc=2, d=2");
    // Both marked: one radius for both, the largest offered second.
    forms::Find<QAction>(*e_, "Markeraalla1").trigger();
    e_->Redigera1Click();
    EXPECT_TRUE(radius.isEnabled());
    CurrentScript().ExpectForm<TSetRadius>([](TSetRadius& d) {
        EXPECT_DOUBLE_EQ(d.SmallestRadius, 0.5);
        EXPECT_DOUBLE_EQ(d.LargestRadius, 1);
        d.RadioButton2->setChecked(true);
        forms::Click(d, "Button1");
    });
    radius.trigger();
    EXPECT_DOUBLE_EQ(e_->X.CircList[0].r, 1);
    // Copy and paste: two new conductors, 50 pixels (1 mm) right and down.
    EXPECT_EQ(e_->X.CountMarked(), 2);
    forms::Find<QAction>(*e_, "Kopiera1").trigger();
    EXPECT_EQ(e_->X.ClipCircList.size(), 2u);
    e_->Redigera1Click(); // the menu opens
    ASSERT_TRUE(paste.isEnabled());
    paste.trigger();
    ASSERT_EQ(e_->X.CircList.size(), 4u);
    EXPECT_DOUBLE_EQ(e_->X.CircList[2].x, 3);
    EXPECT_DOUBLE_EQ(e_->X.CircList[2].y, 1);
    EXPECT_EQ(e_->nocir->text(), "4");
}

} // namespace

namespace {

// What the form shows first, and the view commands on it.
TEST_F(EditorMouse, ShownFreshAndTheViewCommands) {
    EXPECT_EQ(e_->Langdmatt->text(), "2");
    EXPECT_EQ(e_->LabelXmin->text(), "0");
    EXPECT_EQ(e_->LabelYmin->text(), "0");
    EXPECT_EQ(e_->LabelXmax->text(), "12");
    EXPECT_EQ(e_->LabelYmax->text(), "8");
    EXPECT_EQ(e_->PanelText(0).toStdString(), base::LoadStr(670));
    // The red plane along the bottom edge.
    EXPECT_EQ(e_->DrawBitmap.pixelColor(300, 399), QColor(255, 0, 0));
    // Fit with one wire of radius 1 mm at (0, 5): x −1 .. 1, y 0 .. 6, 10 % more.
    AddCircle(0, 5, 1);
    e_->AutoZoomClick();
    EXPECT_EQ(e_->Langdmatt->text(), "1.65"); // 6.6 mm over 400 px, four digits
    const auto [cx, cy] = e_->X.ScreenToWorld(300, 200);
    EXPECT_NEAR(cx, 0, 0.02);
    EXPECT_NEAR(cy, 3, 0.02);
    // Zoom to a dragged rectangle and back.
    e_->ZoomIn->setChecked(true);
    const section::View before = e_->X.view;
    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(109, 300)); // 9 px wide: nothing
    EXPECT_EQ(e_->X.view.ViewXMin, before.ViewXMin);
    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(300, 300));
    EXPECT_NE(e_->Langdmatt->text(), "1.65");
    e_->ZoomOutClick();
    EXPECT_EQ(e_->Langdmatt->text(), "1.65");
    EXPECT_EQ(e_->X.view.PanX, before.PanX);
    EXPECT_DOUBLE_EQ(e_->X.view.ViewXMin, before.ViewXMin);
    EXPECT_FALSE(e_->ZoomIn->isChecked());
    // A length measure typed as 0 becomes 1.
    e_->Langdmatt->setText("0");
    EXPECT_EQ(e_->Langdmatt->text(), "1");
    EXPECT_DOUBLE_EQ(e_->X.view.PixelsToWorld(100), 1);
}

TEST(EditorPictures, PrintScaleKeepsTallPicturesOnThePage) {
    EXPECT_EQ(PrintSize(676, 509, 4800, 6600), QSize(4800, 3614));
    EXPECT_EQ(PrintSize(449, 658, 4800, 6600), QSize(4503, 6600));
}

} // namespace

namespace {

TEST_F(EditorMouse, GroupsMarkTogetherAndALeftHandleKeepsTheRightEnd) {
    section::horledare h;
    h.x = 2, h.y = 3, h.wh = 4, h.grupp = 0, h.namn = "H1";
    section::vertledare v;
    v.x = 4, v.y = 2, v.wh = 2, v.grupp = 0, v.namn = "V1";
    e_->X.HorList.push_back(h);
    e_->X.VertList.push_back(v);
    Click(Px(5, 3)); // on the horizontal member only
    EXPECT_TRUE(e_->X.HorList[0].marked);
    EXPECT_TRUE(e_->X.VertList[0].marked);
    EXPECT_EQ(e_->X.MarkedCount, 2);
    // An ungrouped strip: its left handle moves the left end only.
    section::horledare s;
    s.x = 2, s.y = 6, s.wh = 4, s.namn = "H2";
    e_->X.HorList.push_back(s);
    Click(Px(4, 6));
    ASSERT_EQ(e_->X.MarkedCount, 1);
    const QPoint handle = Px(2, 6) + QPoint(-3, -5);
    e_->PaintBox1MouseMove(handle.x(), handle.y());
    ASSERT_TRUE(e_->OverHandle);
    e_->PaintBox1MouseDown(Qt::LeftButton, {}, handle.x(), handle.y());
    e_->PaintBox1MouseMove(handle.x() - 50, handle.y());
    e_->PaintBox1MouseUp();
    const section::horledare& r = e_->X.HorList[1];
    EXPECT_DOUBLE_EQ(r.x + r.wh, 6);
    EXPECT_DOUBLE_EQ(r.wh, 5);
    EXPECT_EQ(e_->PanelText(2), "xc=3.5, yc=6, b=5");
}

} // namespace
