// The navigation of a 3D view and the rotation dialog, on a served view of
// its own: ticks are called directly, nothing waits for a timer.
#include "canvas/tools3d/View3DTools.h"
#include "canvas/tools3d/SetRotation.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Holds a plain number for the span and counts repaints instead of painting, so a test can read
// what the tools did to the view straight from its fields.
class FakeView : public ServedView3D {
public:
    double Span = 10;
    bool Gl = false;
    int Repaints = 0;
    // A real panel, not a fake one: its options take the moves and angles, and the copy test
    // renders it.
    TDraw3D Draw;

    double ViewSpan() const override { return Span; }
    void SetViewSpan(double span) override { Span = span; }
    TDraw3D& Panel() override { return Draw; }
    bool OpenGL() const override { return Gl; }
    void RepaintView() override { ++Repaints; }
};

class View3DToolsTest : public ::testing::Test {
protected:
    // The tools work on the fixture's own view. As `view` is declared before `tools`, it is built
    // first and destroyed last, so it outlives them.
    View3DToolsTest() { tools.Serve(&view); }
    FakeView view;
    TView3DTools tools;
    // A reference into the panel's live options: setting `o.Rotation` sets the angle that the next
    // tick starts from. It must stay declared after `view`, which its initializer uses.
    view3d::ViewOptions& o = view.Draw.Options;
};

TEST_F(View3DToolsTest, EachTickTakesOneStepAndRepaints) {
    using T = TView3DTools;
    tools.Tick(T::ZoomIn);
    // Zooming in divides the span by 1.1, so 10 becomes about 9.09 and less of the scene fills the
    // view.
    EXPECT_DOUBLE_EQ(view.Span, 10 / 1.1);
    tools.Tick(T::ZoomOut);
    tools.Tick(T::ZoomOut);
    // Steps are factors, not fixed amounts: one step in and two out leave 10 * 1.1, about 11.
    EXPECT_DOUBLE_EQ(view.Span, 10 / 1.1 * 1.1 * 1.1);
    tools.Tick(T::MoveLeft);
    tools.Tick(T::MoveUp);
    tools.Tick(T::MoveUp);
    EXPECT_EQ(o.HorizOffset, -5);
    EXPECT_EQ(o.VertOffset, -10);
    tools.Tick(T::MoveRight);
    tools.Tick(T::MoveDown);
    EXPECT_EQ(o.HorizOffset, 0);
    EXPECT_EQ(o.VertOffset, -5);
    // One repaint for each tick so far: three zooms and five moves.
    EXPECT_EQ(view.Repaints, 8);
}

TEST_F(View3DToolsTest, AnglesStopAtTheirLimitsOrWrapWithOpenGl) {
    using T = TView3DTools;
    // Without OpenGL the angles stay within 270 to 360, and a step past an end leaves the value
    // where it was.
    o.Rotation = 270;
    tools.Tick(T::RotNeg);
    EXPECT_EQ(o.Rotation, 270);
    o.Rotation = 360;
    tools.Tick(T::RotPos);
    EXPECT_EQ(o.Rotation, 360);
    o.Elevation = 270;
    tools.Tick(T::ElevNeg);
    EXPECT_EQ(o.Elevation, 270);
    view.Gl = true;
    // With OpenGL the angle goes round: 0 - 1 gives 359, and 360 + 1 gives 1, so 360 counts as the
    // same place as 0.
    o.Rotation = 0;
    tools.Tick(T::RotNeg);
    EXPECT_EQ(o.Rotation, 359);
    o.Rotation = 360;
    tools.Tick(T::RotPos);
    EXPECT_EQ(o.Rotation, 1);
    o.Elevation = 360;
    tools.Tick(T::ElevPos);
    EXPECT_EQ(o.Elevation, 1);
}

TEST_F(View3DToolsTest, ShiftMakesAButtonRepeatEveryMillisecond) {
    tools.Start(TView3DTools::ZoomIn, true);
    EXPECT_TRUE(tools.Timer(TView3DTools::ZoomIn).isActive());
    EXPECT_EQ(tools.Timer(TView3DTools::ZoomIn).interval(), 1);
    tools.Stop(TView3DTools::ZoomIn);
    EXPECT_FALSE(tools.Timer(TView3DTools::ZoomIn).isActive());
    // The same timer is started again without Shift and must go back to 50 ms, so the interval is
    // set at each start and the earlier 1 ms does not stick.
    tools.Start(TView3DTools::ZoomIn, false);
    EXPECT_EQ(tools.Timer(TView3DTools::ZoomIn).interval(), 50);
    EXPECT_EQ(tools.Timer(TView3DTools::RotPos).objectName(), "TimerRotPos");
}

TEST_F(View3DToolsTest, KeysStartTheirTimerAndAnyKeyUpStopsAll) {
    using T = TView3DTools;
    // Both zoom actions have two keys, so twelve keys cover ten actions.
    const std::pair<int, T::Action> keys[] = {
        {Qt::Key_Left, T::MoveLeft}, {Qt::Key_Up, T::MoveUp},     {Qt::Key_Right, T::MoveRight},
        {Qt::Key_Down, T::MoveDown}, {Qt::Key_M, T::ElevPos},     {Qt::Key_N, T::ElevNeg},
        {Qt::Key_X, T::RotPos},      {Qt::Key_Z, T::RotNeg},      {Qt::Key_Plus, T::ZoomIn},
        {Qt::Key_Equal, T::ZoomIn},  {Qt::Key_Minus, T::ZoomOut}, {Qt::Key_Underscore, T::ZoomOut},
    };
    for (const auto& [key, action] : keys) {
        // Shift plays no part for keys; the numeric pad's minus is the same key.
        tools.FormKeyDown(key, Qt::ShiftModifier | Qt::KeypadModifier);
        EXPECT_TRUE(tools.Timer(action).isActive()) << key;
        EXPECT_EQ(tools.Timer(action).interval(), 50) << key;
    }
    tools.FormKeyDown(Qt::Key_A, Qt::NoModifier);
    // The call takes no key, so it cannot single out one timer; the loop below goes through all
    // the actions.
    tools.FormKeyUp();
    for (int a = 0; a < TView3DTools::kActions; ++a)
        EXPECT_FALSE(tools.Timer(T::Action(a)).isActive()) << a;
}

TEST_F(View3DToolsTest, ResetRestoresTheStartingViewWithoutRepainting) {
    // Each field that the reset sets begins away from its starting value, so one left out would
    // show. Perspective is the exception: its 33 must survive.
    o = {.Rotation = 10,
         .Elevation = 20,
         .Perspective = 33,
         .Zoom = 7,
         .HorizOffset = 5,
         .VertOffset = 6};
    tools.SpeedButton1Click();
    EXPECT_EQ(o, (view3d::ViewOptions{320, 340, 33, 100, 0, 0}));
    EXPECT_EQ(view.Repaints, 0);
}

TEST_F(View3DToolsTest, TheCopyIsOnWhiteAndThePanelKeepsItsLook) {
    view.Draw.resize(160, 120);
    // The green background makes a white pixel in the copy proof that the panel's own colour was
    // not used.
    view.Draw.Color = QColor(0, 128, 0);
    tools.CopyClick();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // An assertion that ends the test here, because the next line dereferences the pointer.
    ASSERT_NE(data, nullptr);
    const QImage copied = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(copied.size(), QSize(160, 120));
    EXPECT_EQ(copied.pixel(0, 0), qRgb(255, 255, 255)); // no bevel either
    EXPECT_EQ(copied.pixel(60, 40), qRgb(255, 255, 255));
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
    EXPECT_EQ(view.Draw.Color, QColor(0, 128, 0));
    EXPECT_TRUE(view.Draw.Bevel);
}

struct Typed {
    const char* rotation;
    const char* elevation;
    bool openGl;
    const char* message; // empty: accepted
};

TEST(SetRotationTest, TypedAnglesAreCheckedBeforeTheDialogCloses) {
    // Both ends of an interval are accepted, as 0, 270 and 360 show. The lower end depends on
    // OpenGL: 200 is refused without it, though it lies within 0 - 360.
    const Typed cases[] = {
        {"300", "340", true, ""},
        {"0", "360", true, ""},
        {"361", "340", true, "Rotation angle must be in the interval 0 - 360 degrees"},
        {"300", "-1", true, "Elevation angle must be in the interval 0 - 360 degrees"},
        {"200", "340", false, "Rotation angle must be in the interval 270 - 360 degrees"},
        {"270", "360", false, ""},
        {"360", "269", false, "Elevation angle must be in the interval 270 - 360 degrees"},
        {"2.5", "340", false, "Invalid integer"},
        {"abc", "340", true, "Invalid integer"},
        {"300", "3x", true, "Invalid integer"},
    };
    for (const Typed& c : cases) {
        TSetRotation dialog;
        dialog.OpenGL = c.openGl;
        dialog.SetAngles(320, 340);
        auto& script = forms::CurrentScript();
        // The answers are queued before `ShowModal`, which does not return until the dialog
        // closes. The captured row is still alive then, as the call falls within the same pass of
        // the loop.
        script.ExpectForm<TSetRotation>([&](TSetRotation& f) {
            forms::Find<QLineEdit>(f, "rotation").setText(c.rotation);
            forms::Find<QLineEdit>(f, "elevation").setText(c.elevation);
            forms::Click(f, "OkBtn");
            // A refused OK leaves the dialog open, so only Cancel can end `ShowModal`; after an
            // accepted one it has already closed.
            if (*c.message)
                forms::Click(f, "CancelBtn");
        });
        if (*c.message)
            script.ExpectMessage().WithCaption("Error !").WithText(c.message).WithIcon(
                forms::Icon::Warning);
        const int result = dialog.ShowModal();
        EXPECT_EQ(result, *c.message ? forms::mrCancel : forms::mrOk)
            << c.rotation << " " << c.elevation;
        // Only accepted rows are converted: `std::stoi` would throw on "abc".
        if (!*c.message) {
            EXPECT_EQ(dialog.Rotation, std::stoi(c.rotation));
            EXPECT_EQ(dialog.Elevation, std::stoi(c.elevation));
        }
        // Checked in every pass, so a message that never appeared is reported under its own row
        // and cannot answer for a later one.
        script.VerifyAllConsumed();
    }
}

} // namespace
