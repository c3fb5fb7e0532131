// The zoom window, the naming dialog of new objects and the pointer position
// window, through the canvas's commands and handlers.
#include "canvas/MusPos.h"
#include "canvas/ObjectInfo.h"
#include "canvas/SetObjNamn.h"
#include "canvas/SetZoom.h"
#include "common/NumEdit.h"
#include "dialogs/SetZonPos.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"

#include "tests/canvas/CanvasFixture.h"
#include <QAction>
#include <QGroupBox>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST_F(CanvasEditorTest, ZoomWindowAppliesValidFactorsAboutTheCentre) {
    DrawZone(0, 350, 500, 0);
    form->SetModified(false, false);
    form->Action("Zoom1")->trigger();
    TSetZoom* zoom = canvas->SetZoom;
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->faktor->text(), "100");
    struct Case {
        const char* text;
        int message; // 0: applied
        double zoom;
    } cases[] = {{"0.5", 261, 0}, {"10001", 287, 0}, {"x", 260, 0},
                 {"1", 0, 0.01},  {"10000", 0, 100}, {"33.333", 0, 0.33333}};
    for (const Case& c : cases) {
        const CanvasView before = Model().View;
        int cx = 0, cy = 0;
        before.ScreenToWorld(kW / 2, kH / 2, cx, cy);
        if (c.message)
            Script()
                .ExpectMessage()
                .WithText(Msg(c.message))
                .WithCaption(Msg(1))
                .Answer(forms::mrOk);
        zoom->faktor->setText(c.text);
        zoom->Button1->click();
        EXPECT_TRUE(zoom->isVisible()) << c.text; // stays open for further values
        if (c.message) {
            EXPECT_EQ(Model().View.Zoom, before.Zoom) << c.text;
            EXPECT_EQ(Model().View.OffsetX, before.OffsetX) << c.text;
            continue;
        }
        EXPECT_NEAR(Model().View.Zoom, c.zoom, 1e-12) << c.text;
        int sx = 0, sy = 0;
        Model().View.WorldToScreen(cx, cy, sx, sy);
        EXPECT_LE(std::abs(sx - kW / 2), 1) << c.text;
        EXPECT_LE(std::abs(sy - kH / 2), 1) << c.text;
    }
    // Reopened, the last factor shows with 4 significant digits.
    zoom->Button2->click();
    EXPECT_FALSE(zoom->isVisible());
    form->Action("Zoom1")->trigger();
    EXPECT_EQ(zoom->faktor->text(), "33.33");
    zoom->close();
    EXPECT_FALSE(Modified());
}

TEST_F(CanvasEditorTest, ManualNamingNamesEveryNewObjectHoweverTheDialogCloses) {
    form->Manuelltnamn = true;
    // OK takes the typed name; the close box takes the field's text as well.
    Script().ExpectForm<TSetObjNamn>([](TSetObjNamn& f) {
        EXPECT_EQ(f.namn->selectedText(), f.namn->text()); // typing replaces it
        f.namn->setText("Hall");
        f.OKBtn->click();
    });
    DrawZone(0, 350, 500, 0);
    ASSERT_EQ(Model().ZoneList.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].Name, "Hall");
    Script().ExpectForm<TSetObjNamn>([](TSetObjNamn& f) {
        f.namn->setText("Rack");
        f.close();
    });
    canvas->CurrentTool = TCanvas::rvfenhet;
    Drag(100, 300, 200, 200);
    ASSERT_EQ(Model().ZoneList[0].FunctionUnits.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].FunctionUnits[0].Name, "Rack");
    Script().ExpectForm<TSetObjNamn>([](TSetObjNamn& f) {
        f.namn->setText("J1");
        f.close();
    });
    canvas->CurrentTool = TCanvas::rvknut;
    Press(Px(400, 100));
    Release(Px(400, 100));
    ASSERT_EQ(Model().ZoneList[0].Junctions.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].Junctions[0].Name, "J1");
    Script().ExpectForm<TSetObjNamn>([](TSetObjNamn& f) {
        f.namn->setText("P9");
        f.OKBtn->click();
    });
    canvas->CurrentTool = TCanvas::rvep;
    Press(Px(200, 250));
    Release(Px(200, 250));
    ASSERT_EQ(Model().ZoneList[0].FunctionUnits[0].Ports.size(), 1u);
    EXPECT_EQ(Model().ZoneList[0].FunctionUnits[0].Ports[0].Name, "P9");
    // Without manual naming no dialog comes (the script would fail on one).
    form->Manuelltnamn = false;
    Press(Px(0, 100));
    Release(Px(0, 100));
    ASSERT_EQ(Model().ZoneList[0].Ports.size(), 1u);
    EXPECT_FALSE(Model().ZoneList[0].Ports[0].Name.empty());
    EXPECT_NE(Model().ZoneList[0].Ports[0].Name, "P9");
}

TEST_F(CanvasEditorTest, PointerPositionWindowFollowsTheMouse) {
    form->Action("Visamusposition1")->trigger();
    ASSERT_NE(canvas->MusPos, nullptr);
    ASSERT_TRUE(canvas->MusPos->isVisible());
    Model().View.Zoom = 2.0;
    Model().View.OffsetX = 10;
    Model().View.OffsetY = 0;
    canvas->PBoxMouseMove({}, 31, 100);
    // x = (31 - 10) / 2 = 10.5 → 10; y = 400 - 100 / 2 = 350; back: 10·2 + 10 = 30.
    EXPECT_EQ(canvas->MusPos->xkord->text(), "x = 10");
    EXPECT_EQ(canvas->MusPos->ykord->text(), "y = 350");
    EXPECT_EQ(canvas->MusPos->rmx->text(), "31");
    EXPECT_EQ(canvas->MusPos->bmx->text(), "30");
    EXPECT_EQ(canvas->MusPos->bmy->text(), "100");
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, CtrlClickOpensThePositionDialogExceptOnPorts) {
    TwoZones();
    Model().ZoneList[1].addEport(Model(), 1, 100, 200); // on the inner zone's left edge
    form->SetModified(false, false);
    // On a zone port: no dialog, the press goes on as a plain one.
    Press(Px(100, 200), Qt::ControlModifier);
    Release(Px(100, 200));
    EXPECT_FALSE(Modified());
    // Outside every zone: nothing.
    Press(Px(800, 380), Qt::ControlModifier);
    Release(Px(800, 380));
    // The outermost zone: size and origin only; OK marks the project.
    const QString outer = forms::Q(Model().ZoneList[0].Name);
    Script().ExpectForm<TSetZonPos>([outer](TSetZonPos& p) {
        EXPECT_EQ(p.Caption(), forms::Str(620) + outer);
        EXPECT_FALSE(p.GroupBox4->isVisibleTo(&p));
        EXPECT_TRUE(p.GroupBox1->isVisibleTo(&p));
        p.widtht->setText("7.5");
        forms::Click(p, "Button1");
    });
    Press(Px(50, 50), Qt::ControlModifier);
    Release(Px(50, 50));
    EXPECT_EQ(Model().ZoneList[0].RealSizeX, 7.5);
    EXPECT_TRUE(Modified());
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, ObjectInformationFollowsThePointerWhileShown) {
    TwoZones();
    TObjectInfo* info = canvas->ObjectInfo;
    ASSERT_NE(info, nullptr);
    info->hide();
    Move(Px(200, 200));
    EXPECT_TRUE(info->Memo1->toPlainText().isEmpty()); // hidden: not filled
    QAction* item = form->Action("Visaobjektinformation1");
    if (!item->isChecked())
        item->trigger();
    ASSERT_TRUE(info->isVisible());
    Move(Px(200, 200));
    const QString inner = forms::Q(Model().ZoneList[1].Name);
    EXPECT_TRUE(info->Memo1->toPlainText().startsWith(forms::Str(593) + inner));
    EXPECT_EQ(info->Content.Shown, ObjectInfoContent::Picture::Circuit);
    // Outside every zone the window is cleared.
    Move(Px(800, 380));
    EXPECT_TRUE(info->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(info->Content.Shown, ObjectInfoContent::Picture::None);
    // A repaint draws at the picture's new size.
    info->PBox->resize(120, 90);
    info->PaintPicture();
    EXPECT_EQ(info->Picture.Image.size(), QSize(120, 90));
    // Hiding the window unticks its menu item.
    info->hide();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(Modified());
}

} // namespace

namespace {

TEST_F(CanvasEditorTest, SpaceBarShowsAFloatingObjectInformationWhileHeld) {
    TObjectInfo* info = canvas->ObjectInfo;
    QAction* item = form->Action("Visaobjektinformation1");
    info->setFloating(true);
    info->hide();
    ASSERT_FALSE(item->isChecked());
    canvas->FormKeyDown(Qt::Key_Space);
    EXPECT_TRUE(info->isVisible());
    canvas->FormKeyUp();
    EXPECT_FALSE(info->isVisible());
    // Ticked, it stays after the release.
    item->trigger();
    ASSERT_TRUE(info->isVisible());
    canvas->FormKeyDown(Qt::Key_Space);
    canvas->FormKeyUp();
    EXPECT_TRUE(info->isVisible());
    // Docked and hidden, the space bar leaves it alone.
    item->trigger();
    ASSERT_FALSE(info->isVisible());
    info->setFloating(false);
    canvas->FormKeyDown(Qt::Key_Space);
    EXPECT_FALSE(info->isVisible());
}

} // namespace

namespace {

// The object information reads the model as it is whenever it shows: after an
// editor's change, when it is shown again, and it is emptied by another project.
class ObjectInfoStateTest : public CanvasEditorTest {
protected:
    void SetUp() override {
        CanvasEditorTest::SetUp();
        const fs::path example =
            fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";
        copy = root / example.filename();
        fs::copy_file(example, copy);
        Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
        form->ppnaprojekt1Click();
        ASSERT_EQ(Model().ZoneList.size(), 1u);
        ASSERT_EQ(Model().ZoneList[0].Cables.size(), 1u);
        info = canvas->ObjectInfo;
        QAction* item = form->Action("Visaobjektinformation1");
        if (!item->isChecked())
            item->trigger();
        ASSERT_TRUE(info->isVisible());
    }
    QString Text() const { return info->Memo1->toPlainText(); }
    senhet& Cable() { return Model().ZoneList[0].Cables[0]; }
    // What an editor does after its change.
    void Edited() {
        form->SetModified(true, true);
        form->RedrawCanvas();
    }
    fs::path copy;
    TObjectInfo* info = nullptr;
};

// A line longer than the window is wide wraps instead of running past its edge.
TEST_F(ObjectInfoStateTest, LongLinesWrapInsteadOfBeingCut) {
    Cable().Name = "Screened pair from the control cabinet to the pump motor, 2 x 0.75 mm2";
    Edited();
    Move(Px(360, 350));
    QApplication::processEvents();
    ASSERT_TRUE(Text().contains(forms::Q(Cable().Name))) << Text().toStdString();
    ASSERT_LT(info->Memo1->viewport()->width(),
              info->Memo1->fontMetrics().horizontalAdvance(forms::Q(Cable().Name)));
    EXPECT_EQ(info->Memo1->horizontalScrollBar()->maximum(), 0);
}

// However short its window is made, the text keeps a few lines of its font,
// a large font chosen in its menu too.
TEST_F(ObjectInfoStateTest, TheTextKeepsAFewLinesOfItsFont) {
    Script().ExpectFont().Answer(QFont("Sans", 30), QColor(Qt::black));
    info->Font1->trigger();
    ASSERT_EQ(info->Memo1->font().pointSize(), 30);
    QApplication::processEvents();
    info->resize(info->width(), 40);
    QApplication::processEvents();
    EXPECT_GE(info->Memo1->viewport()->height(), 3 * info->Memo1->fontMetrics().lineSpacing());
    // And all of it inside the window.
    EXPECT_LE(info->Memo1->mapTo(info, QPoint(0, info->Memo1->height())).y(), info->height());
}

TEST_F(ObjectInfoStateTest, FollowsTheModelAndForgetsAClosedProject) {
    // The line's route runs along y = 350 from x = 200 to 520.
    Move(Px(360, 350));
    ASSERT_TRUE(Text().startsWith(forms::Str(591) + "Line")) << Text().toStdString();
    EXPECT_TRUE(Text().contains(forms::Str(592) + "1 m"));

    Cable().Length = 2.5;
    Edited();
    EXPECT_TRUE(Text().contains(forms::Str(592) + "2.5 m")) << Text().toStdString();

    // Changed while hidden: shown again, it reads the model.
    form->Action("Visaobjektinformation1")->trigger();
    ASSERT_FALSE(info->isVisible());
    Cable().Length = 3;
    Edited();
    form->Action("Visaobjektinformation1")->trigger();
    ASSERT_TRUE(info->isVisible());
    EXPECT_TRUE(Text().contains(forms::Str(592) + "3 m")) << Text().toStdString();

    // Another project: nothing of the closed one stays, nothing of the new one
    // is described before the pointer moves.
    form->Model.ProjectSaved = true;
    form->Nyttprojekt1Click();
    EXPECT_TRUE(Text().isEmpty()) << Text().toStdString();
    EXPECT_EQ(info->Content.Shown, ObjectInfoContent::Picture::None);
    Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
    form->ppnaprojekt1Click();
    ASSERT_EQ(Model().CurrentProjectFile, copy.string());
    EXPECT_TRUE(Text().isEmpty()) << Text().toStdString();
    Move(Px(360, 350));
    EXPECT_TRUE(Text().contains(forms::Str(592) + "1 m")) << Text().toStdString();
    EXPECT_EQ(info->Content.Shown, ObjectInfoContent::Picture::CableSection);
}

} // namespace
