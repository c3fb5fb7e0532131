// The 3D overview on a main window: showing, resetting, the toggles, keys,
// typed angles, the object-position dialog's writes and marks, the pictures
// and the road to the wire solver.
#include "canvas/View3D.h"
#include "canvas/Canvas.h"
#include "canvas/SetZon3DPos.h"
#include "canvas/tools3d/SetRotation.h"
#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Controls.h"
#include "tests/model/Room.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QComboBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <gif_lib.h>

namespace {

// Drives the 3D view through its own controls on a main window that holds a small room, then
// checks the view options, the model, the undo copies and the written files. The fixture attaches
// the view to the form and starts from a project marked as saved, so a test can tell whether an
// action changed it. Angle labels are brought up to date by a paint, which tests force with
// Picture(). Dialog answers are scripted before the click that opens the dialog, and the wire
// solver is replaced by a recorder of calls.
class View3DTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddCanvasForms();
        MakeWithProject();
        // Only the zones and the drawing's view come from the room; the rest of the project, with
        // its undo file names, stays as the form made it.
        form->Model.ZoneList = MakeRoom().ZoneList;
        form->Model.View = MakeRoom().View;
        form->SetModified(false, false);
        view = AttachView3D(*form);
        view->Draw3D1->resize(800, 600);
    }
    void TearDown() override {
        // The view goes before the shell it is attached to, and the globals are cleared so that
        // the next test does not meet pointers from this one.
        if (View3D)
            delete View3D;
        View3D = nullptr;
        SetZon3DPos = nullptr;
        AttachCanvas = nullptr;
        ShellTest::TearDown();
    }
    Project& Model() { return form->Model; }
    void RemoveUndoCopies() {
        // Removing a file that does not exist is no error here, so this can be called in whatever
        // state the copies are.
        fs::remove(Model().UndoFile1());
        fs::remove(Model().UndoFile2());
    }
    // Exactly one mark since the undo copies were removed.
    bool MarkedOnce() const {
        // A second mark would leave the second undo file as well, so its absence is what tells one
        // mark from two.
        return fs::exists(form->Model.UndoFile1()) && !fs::exists(form->Model.UndoFile2()) &&
               !form->Model.ProjectSaved;
    }
    void Key(QEvent::Type type, int key) {
        QKeyEvent e(type, key, Qt::NoModifier);
        // The event goes to the slider, which would normally take the arrow keys for itself, to
        // show that the view gets them first.
        QCoreApplication::sendEvent(view->SetPerspektiv, &e);
    }
    TView3D* view = nullptr;
};

TEST_F(View3DTest, TheMenuCommandShowsTheViewResetWithPositionsFromTheDrawing) {
    // The angles and the zoom start away from their reset values, and the port's position below is
    // made wrong, so the checks fail if showing the view leaves them alone.
    view->Draw3D1->Options = {.Rotation = 300, .Elevation = 280, .Perspective = 10, .Zoom = 50};
    Model().ZoneList[0].Ports[0].RealX = 0;
    form->Action("Berknafltinduceradstrmikablar1")->trigger();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->Draw3D1->Options, (view3d::ViewOptions{320, 340, 10, 100, 0, 0}));
    EXPECT_EQ(view->ViewSpan(), 10);
    EXPECT_DOUBLE_EQ(Model().ZoneList[0].Ports[0].RealX, 5);
    // The angle labels are filled while painting, so a paint is forced before they are read.
    view->Draw3D1->Picture();
    EXPECT_EQ(view->rotation->text(), "320");
    EXPECT_EQ(view->elevation->text(), "340");
    // Showing refreshes positions but is no change of the user's.
    EXPECT_TRUE(Model().ProjectSaved);
}

TEST_F(View3DTest, ACanvasRedrawRepaintsTheVisibleViewAndPageSwitchesHideIt) {
    view->show();
    view->Draw3D1->Options.Rotation = 300;
    view->Draw3D1->Picture();
    // A redraw of the canvas paints the view again but must not reset it: the angle stays 300
    // instead of going back to 320.
    form->RedrawCanvas();
    EXPECT_EQ(view->rotation->text(), "300");
    form->Databas1Click();
    EXPECT_FALSE(view->isVisible());
    // The view was shown when the page was left, so it comes back with the page.
    form->Systemanalys1Click();
    EXPECT_TRUE(view->isVisible());
}

TEST_F(View3DTest, OpenGlResetsTheViewWrapsAnglesAndDisablesThePictureButtons) {
    view->show();
    // Both values differ from the reset ones, 320 and 10, so the switch to OpenGL is seen to put
    // them back.
    view->Draw3D1->Options.Rotation = 290;
    view->SetViewSpan(3);
    forms::Click(*view->useopengl);
    EXPECT_TRUE(view->OpenGL());
    EXPECT_TRUE(view->Draw3D1->FullCircle);
    EXPECT_EQ(view->Draw3D1->Options.Rotation, 320);
    EXPECT_EQ(view->ViewSpan(), 10);
    for (QToolButton* b : {view->Print, view->Copy, view->SaveinFile})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(view->Shown().OpenGL);
    forms::Click(*view->useopengl);
    for (QToolButton* b : {view->Print, view->Copy, view->SaveinFile})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(View3DTest, HiddenKindsDisableTheirDetails) {
    view->show();
    forms::Click(*view->VisaKabel);
    EXPECT_FALSE(view->VisaKabelNod->isEnabled());
    EXPECT_FALSE(view->Shown().Cables);
    forms::Click(*view->VisaZon);
    EXPECT_FALSE(view->VisaOrigo->isEnabled());
    forms::Click(*view->VisaZon);
    EXPECT_TRUE(view->VisaOrigo->isEnabled());
}

TEST_F(View3DTest, WithoutASpanNothingIsDrawnButTheLabelsAreSet) {
    // With the sizes at zero the span is zero too, which leaves the view no scale to draw by.
    for (zon& z : Model().ZoneList)
        z.RealSizeX = z.RealSizeY = z.RealSizeZ = 0;
    view->show();
    EXPECT_EQ(view->ViewSpan(), 0);
    view->Draw3D1->Options.Elevation = 300;
    view->Draw3D1->Bevel = false;
    const QImage image = view->Draw3D1->Picture();
    // This is the middle of the 800 by 600 panel, where a drawn room would cover the background
    // colour.
    EXPECT_EQ(image.pixel(400, 300), view->Draw3D1->Color.rgb());
    EXPECT_EQ(view->elevation->text(), "300");
}

TEST_F(View3DTest, KeysOfTheWindowDriveTheNavigationAndArrowsLeaveTheSlider) {
    view->show();
    Key(QEvent::KeyPress, Qt::Key_Left);
    // The slider is disabled while the arrow key is held, so the key cannot move it as well, and
    // is enabled again on release.
    EXPECT_FALSE(view->SetPerspektiv->isEnabled());
    EXPECT_TRUE(View3DTools->Timer(TView3DTools::MoveLeft).isActive());
    Key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_TRUE(view->SetPerspektiv->isEnabled());
    EXPECT_FALSE(View3DTools->Timer(TView3DTools::MoveLeft).isActive());
    Key(QEvent::KeyPress, Qt::Key_Minus);
    EXPECT_TRUE(View3DTools->Timer(TView3DTools::ZoomOut).isActive());
    // The tick is called directly instead of waiting for the timer; one step widens the span from
    // 10 to 11.
    View3DTools->Tick(TView3DTools::ZoomOut);
    EXPECT_DOUBLE_EQ(view->ViewSpan(), 11);
    // The key released is not the one that started the zoom: a release stops the movement without
    // being matched to its press.
    Key(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_FALSE(View3DTools->Timer(TView3DTools::ZoomOut).isActive());
}

TEST_F(View3DTest, TypedAnglesAreTakenOnOk) {
    view->show();
    // The handler is queued first because the click below opens the dialog, and the handler fills
    // it in and presses OK.
    Script().ExpectForm<TSetRotation>([](TSetRotation& f) {
        EXPECT_EQ(f.rotation->text(), "320");
        f.rotation->setText("300");
        f.elevation->setText("290");
        forms::Click(f, "OkBtn");
    });
    forms::Click(*view->SpeedButton2);
    EXPECT_EQ(view->Draw3D1->Options.Rotation, 300);
    EXPECT_EQ(view->Draw3D1->Options.Elevation, 290);
}

// ---- object positions

TSetZon3DPos& OpenPositions(TView3D& view) {
    forms::Click(*view.SetZonPos);
    EXPECT_TRUE(view.PositionDialog().isVisible());
    return view.PositionDialog();
}

TEST_F(View3DTest, CyclingEveryObjectOfEveryKindChangesNothing) {
    // The second zone becomes a child of the first and is given the same 10 m along x, so there is
    // no distance left to move it on that axis.
    Model().ZoneList.push_back(zon(Model(), 1, 100, 200, 900, 200, 0));
    Model().ZoneList[0].ChildZones = {1};
    Model().ZoneList[1].RealSizeX = 10; // no room along x
    view->show();
    const std::string before = Path("before.pro"), after = Path("after.pro");
    ASSERT_TRUE(Model().WriteProjectFile(before).ok());
    // The copies are removed before the dialog opens, so one found at the end can only come from
    // the cycling.
    RemoveUndoCopies();
    TSetZon3DPos& d = OpenPositions(*view);
    int shown = 0;
    for (QRadioButton* kind : d.Kinds) {
        kind->click();
        for (int i = 0; i < d.ComboBox1->count(); ++i, ++shown) {
            d.ComboBox1->setCurrentIndex(i);
            view->Draw3D1->Picture(); // a paint refreshes the dialog too
        }
    }
    // The entries of the five kinds in the order of their buttons, six in all; the zone kind lists
    // one of the two zones. The count also proves that the loops did not run empty.
    EXPECT_EQ(shown, 1 + 1 + 1 + 2 + 1);
    ASSERT_TRUE(Model().WriteProjectFile(after).ok());
    std::ifstream a(before, std::ios::binary), b(after, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
    EXPECT_TRUE(Model().ProjectSaved);
    EXPECT_FALSE(fs::exists(Model().UndoFile1()));
}

TEST_F(View3DTest, AnAxisWithoutRoomIsDisabledAndWritesNothing) {
    Model().ZoneList.push_back(zon(Model(), 1, 100, 200, 900, 200, 0));
    Model().ZoneList[1].RealSizeX = 10;
    // A value other than zero, so that a write of a default position would be noticed.
    Model().ZoneList[1].OffsetX = 0.25;
    view->show();
    TSetZon3DPos& d = OpenPositions(*view);
    EXPECT_FALSE(d.xslide->isEnabled());
    EXPECT_TRUE(d.xpost->isReadOnly());
    EXPECT_TRUE(d.yslide->isEnabled());
    // A disabled slider still takes a value set by code and reports the change, so the dialog
    // itself must refuse to write it.
    d.xslide->setValue(7000);
    EXPECT_EQ(Model().ZoneList[1].OffsetX, 0.25);
    EXPECT_TRUE(Model().ProjectSaved);
}

TEST_F(View3DTest, AUserChangeWritesAndMarksTheProjectOnce) {
    view->show();
    TSetZon3DPos& d = OpenPositions(*view);
    d.Kinds[4]->click(); // the junction
    RemoveUndoCopies();
    // A drag through several values marks once, at its release.
    d.zslide->setSliderDown(true);
    for (const int step : {5200, 5400, 6000})
        d.zslide->setValue(step);
    EXPECT_TRUE(Model().ProjectSaved);
    d.zslide->setSliderDown(false);
    EXPECT_TRUE(MarkedOnce());
    // The slider's 10000 steps cover the room's height of 3 m from -1.5 up, so step 6000 gives
    // -1.5 + 3 * 0.6 = 0.3.
    EXPECT_DOUBLE_EQ(Model().ZoneList[0].Junctions[0].RealZ, -1.5 + 3 * 0.6);
    // The cable end on the junction went up with it.
    EXPECT_DOUBLE_EQ(Model().ZoneList[0].Cables[1].RoutePoints.back().RealZ, 0.3);
    // A key step marks at once.
    RemoveUndoCopies();
    Model().SetModified(false, false);
    // Removed once more after the flag is set back, so that MarkedOnce counts from no copies at
    // all.
    RemoveUndoCopies();
    // The slider is not held down here, so no release will follow that could make the mark later.
    d.zslide->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(MarkedOnce());
}

TEST_F(View3DTest, ATypedValueIsTakenAtItsStepOrRefused) {
    // A side of 200 m makes one of the 10000 steps 0.02 m, coarse enough to see the rounding:
    // 0.123 is 6.15 steps and is taken at step 6, which is 0.12. The side reaches from -100 to
    // 100, so 150 is out of range.
    Model().ZoneList[0].RealSizeX = Model().ZoneList[0].RealSizeY = 200;
    Model().ZoneList[0].RealSizeZ = 200;
    view->show();
    TSetZon3DPos& d = OpenPositions(*view);
    d.Kinds[1]->click(); // the unit
    RemoveUndoCopies();
    d.xpost->setText("0.123");
    // setText clears the field's modified flag, so it is set by hand to stand for typing; without
    // it the dialog takes the field as untouched.
    d.xpost->setModified(true);
    d.PostExit(0);
    EXPECT_NEAR(Model().ZoneList[0].FunctionUnits[0].OffsetX, 0.12, 1e-9);
    EXPECT_TRUE(MarkedOnce());
    d.ypost->setText("150");
    d.ypost->setModified(true);
    d.PostExit(1);
    // The refused value leaves the offset as it was and stays selected in the field, ready to be
    // typed over.
    EXPECT_EQ(Model().ZoneList[0].FunctionUnits[0].OffsetY, -3);
    EXPECT_EQ(d.ypost->selectedText(), "150");
    // Leaving a field without typing writes nothing.
    RemoveUndoCopies();
    Model().SetModified(false, false);
    RemoveUndoCopies();
    d.PostExit(2);
    EXPECT_TRUE(Model().ProjectSaved);
}

TEST_F(View3DTest, APortOnAFaceHasItsCrossingSliderDisabled) {
    view->show();
    TSetZon3DPos& d = OpenPositions(*view);
    // Moving along x would take the port off its face, while y and z slide it within the face.
    d.Kinds[2]->click();
    // The port sits on the face x = 5 m, inside in y and z.
    EXPECT_FALSE(d.xslide->isEnabled());
    EXPECT_TRUE(d.yslide->isEnabled());
    EXPECT_TRUE(d.zslide->isEnabled());
}

TEST_F(View3DTest, HidingTheViewClosesThePositionDialog) {
    view->show();
    TSetZon3DPos& d = OpenPositions(*view);
    view->hide();
    EXPECT_FALSE(d.isVisible());
}

// ---- pictures

class FileNames : public View3DTest {
protected:
    std::string Name(const char* n) { return Path(n); }
};

TEST_F(FileNames, ANameWithoutExtensionTakesTheFiltersAndAsksBeforeOverwriting) {
    view->show();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog looks for the file.
    std::ofstream(Name("view.jpg")) << "old";
    auto& s = Script();
    // Filter 2 adds .jpg, so the bare name meets the file above. After No the save dialog is shown
    // again, and Cancel ends the command.
    s.ExpectSaveFile().Answer(QString::fromStdString(Name("view")), 2);
    s.ExpectMessage()
        .WithCaption("Confirm")
        .WithText("The file " + Name("view.jpg") + ", already exists, overwrite?")
        .Answer(forms::mrNo);
    s.ExpectSaveFile().Cancel();
    forms::Click(*view->SaveinFile);
    std::ifstream old(Name("view.jpg"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
    s.ExpectSaveFile().Answer(QString::fromStdString(Name("view")), 2);
    s.ExpectMessage().WithCaption("Confirm").Answer(forms::mrYes);
    forms::Click(*view->SaveinFile);
    EXPECT_EQ(QImage(QString::fromStdString(Name("view.jpg"))).size(), view->Draw3D1->size());
}

TEST_F(FileNames, TheTypedExtensionDecidesAndOnlyKnownOnesAreWritten) {
    view->show();
    auto& s = Script();
    // A typed ending wins over the filter: .jpg is kept under filter 1, and .Gif under filter 2,
    // which would give a bare name .jpg.
    s.ExpectSaveFile().Answer(QString::fromStdString(Name("typed.jpg")), 1);
    forms::Click(*view->SaveinFile);
    EXPECT_EQ(QImageReader(QString::fromStdString(Name("typed.jpg"))).format(), "jpeg");
    s.ExpectSaveFile().Answer(QString::fromStdString(Name("view.Gif")), 2);
    forms::Click(*view->SaveinFile);
    EXPECT_TRUE(fs::exists(Name("view.Gif")));
    // Even .jpeg is refused, although .jpg is written: the ending is compared as such, not by the
    // format it means.
    for (const char* refused : {"view.jpeg", "view.png", "view.wmf", "view.emf"}) {
        s.ExpectSaveFile().Answer(QString::fromStdString(Name(refused)), 1);
        s.ExpectMessage()
            .WithCaption("Error !")
            .WithText("Wrong type of file")
            .WithIcon(forms::Icon::Warning);
        forms::Click(*view->SaveinFile);
        EXPECT_FALSE(fs::exists(Name(refused))) << refused;
    }
}

TEST_F(FileNames, AGifReadBackEqualsThePanelAndKeepsItsColour) {
    view->show();
    view->Draw3D1->Color = QColor(200, 220, 240);
    Script().ExpectSaveFile().Answer(QString::fromStdString(Name("a.gif")), 1);
    forms::Click(*view->SaveinFile);
    // The saved picture has no bevel, so it is switched off for the comparison and on again
    // afterwards.
    view->Draw3D1->Bevel = false;
    const QImage panel = view->Draw3D1->Picture().convertToFormat(QImage::Format_RGB32);
    view->Draw3D1->Bevel = true;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(Name("a.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->SWidth, panel.width());
    ASSERT_EQ(gif->SHeight, panel.height());
    // An image's own colour map takes precedence over the file's global one, so the global map is
    // used only when there is no local one.
    const ColorMapObject* map = gif->SavedImages[0].ImageDesc.ColorMap
                                    ? gif->SavedImages[0].ImageDesc.ColorMap
                                    : gif->SColorMap;
    const GifByteType* raster = gif->SavedImages[0].RasterBits;
    int wrong = 0;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const GifColorType c = map->Colors[raster[y * panel.width() + x]];
            wrong += qRgb(c.Red, c.Green, c.Blue) != panel.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(panel.pixel(1, 1), qRgb(200, 220, 240));
    DGifCloseFile(gif, &error);
}

TEST_F(FileNames, PrintingWritesAPdfOfThePanel) {
    view->show();
    const std::string pdf = Name("view.pdf");
    Script().ExpectPrintSetup().Accept([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    forms::Click(*view->Print);
    std::ifstream in(pdf, std::ios::binary);
    // The buffer starts as zero bytes, so a missing or too short file fails the comparison below
    // instead of passing by chance.
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

// ---- the road to the wire solver

class FakeRoad : public WireSolverRoad {
public:
    // The test sets these answers: Finished is returned by the solver dialog and Chosen by the
    // choice of points.
    bool Finished = true, Chosen = true;
    // The calls are kept in order, so comparing the list checks their sequence as well as their
    // number.
    std::vector<std::string> Calls;
    bool ShowSolverDialog() override {
        Calls.push_back("dialog");
        return Finished;
    }
    void CloseSolverDialog() override { Calls.push_back("close dialog"); }
    bool ChooseEveryPoint() override {
        Calls.push_back("points");
        return Chosen;
    }
    void RunWireSolverAnalysis() override { Calls.push_back("analysis"); }
};

TEST_F(View3DTest, ComputeWaitsForItsRoadAndFollowsItsSteps) {
    view->show();
    EXPECT_FALSE(view->GenCompFile->isEnabled());
    // The test keeps its own share of the road, so it can change the answers and read the calls
    // between clicks.
    auto road = std::make_shared<FakeRoad>();
    view->SetWireSolverRoad(road);
    ASSERT_TRUE(view->GenCompFile->isEnabled());
    // An unfinished dialog stops the run at its first step, and the view stays open.
    road->Finished = false;
    forms::Click(*view->GenCompFile);
    EXPECT_EQ(road->Calls, std::vector<std::string>{"dialog"});
    EXPECT_TRUE(view->isVisible());
    road->Finished = true;
    // Here the dialog finishes, so the view hides and the dialog is closed before the points are
    // asked for; without chosen points there is no analysis.
    road->Chosen = false;
    road->Calls.clear();
    forms::Click(*view->GenCompFile);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(road->Calls, (std::vector<std::string>{"dialog", "close dialog", "points"}));
    // The run before hid the view, so it is shown again for the full sequence.
    view->show();
    road->Chosen = true;
    road->Calls.clear();
    forms::Click(*view->GenCompFile);
    EXPECT_EQ(road->Calls,
              (std::vector<std::string>{"dialog", "close dialog", "points", "analysis"}));
}

} // namespace

namespace {

TEST_F(View3DTest, AnOpenedProjectIsFittedWhileTheViewIsShown) {
    form->Action("Berknafltinduceradstrmikablar1")->trigger();
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(view->ViewSpan(), 10);
    // An angle away from 320, so that the reset on opening can be seen.
    view->Draw3D1->Options.Rotation = 100;
    // The example's only zone is 2 m each way.
    const fs::path example = fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";
    // The test opens a copy in its own folder, which keeps the example in the source tree as it
    // is.
    const fs::path copy = root / example.filename();
    fs::copy_file(example, copy);
    // Marked as saved, so that opening another project does not stop to ask about changes.
    form->Model.ProjectSaved = true;
    Script().ExpectOpenFile().Answer(QString::fromStdString(copy.string()));
    form->ppnaprojekt1Click();
    ASSERT_EQ(form->Model.CurrentProjectFile, copy.string());
    EXPECT_EQ(view->ViewSpan(), 2);
    EXPECT_EQ(view->Draw3D1->Options.Rotation, 320);
}

} // namespace
