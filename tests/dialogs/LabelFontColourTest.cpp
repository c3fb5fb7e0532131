// A label's colour, chosen in the font box's colour row: through an editor's
// appearance dialog onto the canvas and through the project file, for every
// object at once from the canvas menu, and for the object information
// window's text through its settings.
#include "canvas/ObjectInfo.h"
#include "dialogs/Utseende.h"
#include "platform/paint/PainterSurface.h"
#include "platform/system/Registry.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

const QColor kMagenta(200, 0, 150);
constexpr int kMagentaTColor = 0x9600C8; // 0x00BBGGRR

class LabelFontColourTest : public CanvasDialogsTest {
protected:
    void TearDown() override {
        delete Utseende, Utseende = nullptr;
        CanvasDialogsTest::TearDown();
    }
    int PixelsOf(const QColor& colour) const {
        const QImage& image = canvas->Bitmap.Image;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
    // The zone editor's appearance dialog, its font box answered by `answer`.
    void ChooseZoneFont(const std::function<void(forms::FontExpectation&)>& answer,
                        QString* shownStyle = nullptr) {
        EditZon->ZoneIndex = 1;
        Script().ExpectForm<TEditZon>([&](TEditZon& d) {
            Script().ExpectForm<TUtseende>([&](TUtseende& u) {
                answer(Script().ExpectFont());
                forms::Click(u, "ChangeFont");
                if (shownStyle)
                    *shownStyle = u.FName->styleSheet();
                forms::Click(u, "Button1");
            });
            forms::Click(d, "utseende");
            forms::Click(d, "OKBtn");
        });
        EditZon->ShowModal();
    }
};

TEST_F(LabelFontColourTest, AppearanceColourReachesTheCanvasAndThroughTheProjectFile) {
    // Two zones alone, the inner one and its label inside the view.
    Project& p = Model();
    p.ZoneList.clear();
    p.ZoneList.push_back(zon(p, 0, 0, 1000, 1000, 1000, -1));
    p.ZoneList.push_back(zon(p, 1, 100, 350, 300, 200, 0));
    p.ZoneList[0].ChildZones = {1};
    p.ZoneList[1].FontColor = 0;
    form->RedrawCanvas();
    ASSERT_EQ(PixelsOf(kMagenta), 0);

    QString style;
    ChooseZoneFont([](forms::FontExpectation& e) { e.Answer(QFont("DejaVu Sans", 20), kMagenta); },
                   &style);
    // The dialog's box started from the label's colour and shows the name in the new one.
    EXPECT_TRUE(Script().Log().at(2).withColour);
    EXPECT_EQ(Script().Log().at(2).colour, QColor(Qt::black));
    EXPECT_TRUE(style.contains(kMagenta.name())) << style.toStdString();
    EXPECT_EQ(Model().ZoneList[1].FontColor, kMagentaTColor);
    EXPECT_EQ(Model().ZoneList[1].FontSize, 20);
    EXPECT_GT(PixelsOf(kMagenta), 10); // the label drawn in it

    const std::string file = Path("colour.yrl");
    ASSERT_TRUE(Model().WriteProjectFile(file).ok());
    Project back;
    const Result read = back.ReadProjectFile(file);
    ASSERT_TRUE(read.ok()) << read.Number << " " << read.Text << " line " << read.Line;
    EXPECT_EQ(back.ZoneList.at(1).FontColor, kMagentaTColor);
    EXPECT_EQ(back.ZoneList.at(1).FontSize, 20);
}

// Only a colour chosen replaces one: a label in a system colour keeps it when
// only the font changes.
TEST_F(LabelFontColourTest, ASystemColourStaysWhenOnlyTheFontChanges) {
    const int windowText = int(0x80000008u);
    Model().ZoneList[1].FontColor = windowText;
    ChooseZoneFont([](forms::FontExpectation& e) { e.Answer(QFont("DejaVu Serif", 11)); });
    EXPECT_EQ(Model().ZoneList[1].FontSize, 11);
    EXPECT_EQ(Model().ZoneList[1].FontColor, windowText);
    // The box started from the colour the canvas draws the label in.
    ASSERT_NE(PlatformColor(windowText), QApplication::palette().color(QPalette::Button));
    int boxes = 0;
    for (const auto& entry : Script().Log())
        if (entry.withColour) {
            ++boxes;
            EXPECT_EQ(entry.colour, PlatformColor(windowText));
        }
    EXPECT_EQ(boxes, 1);
}

TEST_F(LabelFontColourTest, FontForAllObjectsGivesEveryLabelTheChosenColour) {
    Model().Header.Font.Color = 0;
    Script().ExpectFont().Answer(QFont("DejaVu Serif", 15), kMagenta);
    form->Action("ndrateckensnittfrrityta1")->trigger();
    const zon& z = Model().ZoneList[1];
    for (int colour : {z.FontColor, z.Ports[0].FontColor, z.FunctionUnits[1].FontColor,
                       z.FunctionUnits[1].Ports[1].FontColor, z.Cables[0].FontColor,
                       z.Cables[0].CouplingUnits[0].FontColor, z.Junctions[0].FontColor,
                       Model().ZoneList[0].FontColor})
        EXPECT_EQ(colour, kMagentaTColor);
    EXPECT_EQ(Model().Header.Font.Color, kMagentaTColor);
    EXPECT_EQ(Model().NewLabelFont().FontColor, kMagentaTColor);
}

TEST_F(LabelFontColourTest, ObjectInformationTextColourIsKeptInTheSettings) {
    {
        TObjectInfo info(form.get());
        ASSERT_TRUE(info.PopupMenu1->actions().contains(info.Font1));
        const QColor before = info.Memo1->palette().color(QPalette::Text);
        Script().ExpectFont().Answer(QFont("DejaVu Sans Mono", 13), kMagenta);
        info.Font1->trigger();
        ASSERT_TRUE(Script().Log().back().withColour);
        EXPECT_EQ(Script().Log().back().colour, before);
        EXPECT_EQ(info.Memo1->palette().color(QPalette::Text), kMagenta);
        EXPECT_EQ(info.Memo1->font().pointSize(), 13);
        // Cancel keeps both.
        Script().ExpectFont().Cancel();
        info.Font1->trigger();
        EXPECT_EQ(info.Memo1->palette().color(QPalette::Text), kMagenta);
    }
    EXPECT_EQ(sys::Registry().ReadInteger("Settings", "ObjInfo_FontColor", -1), kMagentaTColor);
    TObjectInfo again(form.get());
    EXPECT_EQ(again.Memo1->palette().color(QPalette::Text), kMagenta);
    EXPECT_EQ(again.Memo1->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(again.Memo1->font().pointSize(), 13);
}

// The program never destroys its object information window, so the font and
// colour chosen through the text's pop-up menu must be stored when chosen: a
// window made afterwards, as at the next start, shows them.
TEST_F(LabelFontColourTest, ObjectInformationFontIsStoredWhenChosen) {
    TObjectInfo& info = *canvas->ObjectInfo;
    info.setFloating(true);
    info.show();
    forms::ProcessPendingEvents();
    QWindow* window = info.window()->windowHandle();
    ASSERT_TRUE(window);
    // A right click on the text as the window system delivers it opens the pop-up menu.
    const QPoint at = info.Memo1->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        qt_handleMouseEvent(window, info.Memo1->mapTo(info.window(), QPointF(at)),
                            info.Memo1->mapToGlobal(QPointF(at)),
                            type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                            Qt::RightButton, type, Qt::NoModifier, testsupport::NextInputTime());
    forms::ProcessPendingEvents();
    ASSERT_TRUE(info.PopupMenu1->isVisible());
    Script().ExpectFont().Answer(QFont("DejaVu Sans Mono", 13), kMagenta);
    testsupport::UserClick(*info.PopupMenu1, info.PopupMenu1->actionGeometry(info.Font1).center());
    forms::ProcessPendingEvents();
    EXPECT_EQ(Script().Pending(), 0);
    ASSERT_EQ(info.Memo1->palette().color(QPalette::Text), kMagenta);
    TObjectInfo next(form.get());
    EXPECT_EQ(next.Memo1->palette().color(QPalette::Text), kMagenta);
    EXPECT_EQ(next.Memo1->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(next.Memo1->font().pointSize(), 13);
    info.hide();
}

} // namespace
