// The editors from the canvas: a right press opens the editor of the object
// under the point, OK with a confirmed deletion removes it; the object menu
// items open the list with their kind.
#include "canvas/Canvas.h"
#include "dialogs/EditNode.h"
#include "excitation/EditKEonS.h"
#include "excitation/Forms.h"
#include "tests/dialogs/DialogsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Puts the small model's objects at known places so that a press at one model point meets one
// object. The canvas handler is called directly, and the editor runs inside that call, so a test
// scripts the dialog before it presses.
class CanvasEditingTest : public CanvasDialogsTest {
protected:
    void SetUp() override {
        CanvasDialogsTest::SetUp();
        // The units side by side inside zone 1 (x 100..700, y 200..800).
        zon& z = Model().ZoneList[1];
        // Both units are made at X 200 and would lie on top of each other; at X 400 unit 1 spans
        // 400 to 500.
        z.FunctionUnits[1].X = 400;
        for (int u = 0; u < 2; ++u)
            for (int k = 0; k < 2; ++k) {
                // The ports sit on the right side of their unit. Unit 0 has them at (300, 680) and
                // (300, 640), unit 1 at (500, 680) and (500, 640).
                eport& e = z.FunctionUnits[size_t(u)].Ports[size_t(k)];
                e.X = z.FunctionUnits[size_t(u)].X + 100;
                e.Y = 680 - 40 * k;
            }
        // X 700 is the right side of zone 1, 100 + 600.
        z.Ports[0].X = 700, z.Ports[0].Y = 500;
        z.Junctions[0].X = 600, z.Junctions[0].Y = 300;
    }
    void RightPress(int x, int y, Qt::KeyboardModifiers m = {}) {
        int sx = 0, sy = 0;
        // The tests speak in model coordinates while the mouse handler takes screen pixels, so the
        // point goes through the current view first.
        Model().View.WorldToScreen(x, y, sx, sy);
        canvas->PBoxMouseDown(Qt::RightButton, m, sx, sy);
    }
    QString Status() const { return form->StatusPanel[2]->text(); }
};

// Goes through a unit, a junction, a unit port and a zone port in turn. The dialogs differ in
// type, so an editor opened for the wrong object does not match the script.
TEST_F(CanvasEditingTest, RightPressOpensTheEditorOfTheObjectUnderThePoint) {
    Script().ExpectForm<TEditFE>([](TEditFE& d) {
        EXPECT_EQ(d.ZoneIndex, 1);
        EXPECT_EQ(d.FunitIndex, 1);
        forms::Click(d, "CancelBtn");
    });
    // X 450 lies between the sides of unit 1 and 50 away from its ports at X 500, so the unit is
    // hit and not a port.
    RightPress(450, 600);
    EXPECT_FALSE(Modified());
    // The release after the dialog is swallowed; the next press is no double click.
    EXPECT_TRUE(canvas->SwallowNextEvent);
    EXPECT_FALSE(canvas->DblClickPending);

    Script().ExpectForm<TEditKnut>([](TEditKnut& d) {
        EXPECT_EQ(d.JunctionIndex, 0);
        // Sets the result that the canvas reads after OK, without going through the editor's own
        // delete button and its question.
        d.DeleteRequested = true;
        d.SetModalResult(forms::mrOk);
    });
    // Two units beside and one above the junction at (600, 300): a near miss still counts as a
    // hit.
    RightPress(602, 301);
    EXPECT_TRUE(Model().ZoneList[1].Junctions.empty());
    // C0 stays because both its ends are on unit ports.
    EXPECT_EQ(Model().ZoneList[1].Cables.size(), 1u); // C1 ended on it
    EXPECT_TRUE(Modified());

    Script().ExpectForm<TEditPort>([](TEditPort& d) {
        EXPECT_EQ(d.FunitIndex, 0);
        EXPECT_EQ(d.PortIndex, 1);
        d.SetModalResult(forms::mrOk);
    });
    // Port index 1 of unit 0, at Y 680 - 40 * 1.
    RightPress(300, 640);

    // A zone port's editor; a confirmed deletion takes the port away.
    Script().ExpectForm<TEditZPort>([this](TEditZPort& d) {
        EXPECT_EQ(d.ZoneIndex, 1);
        EXPECT_EQ(d.PortIndex, 0);
        EXPECT_EQ(d.namned->text(), "zp");
        // The question comes up inside the click on the delete button, so it is scripted from
        // within the editor's callback, just before that click.
        Script()
            .ExpectMessage()
            .WithCaption(Msg(6))
            .WithText("Delete port 'zp' and connected cables?")
            .Answer(forms::mrYes);
        forms::Click(d, "DeleteBtn");
    });
    RightPress(700, 500);
    EXPECT_TRUE(Model().ZoneList[1].Ports.empty());
}

// A locked zone opens no editor, which is why no form is scripted for the first press. The same
// press on the unlocked zone then leads to the deletion.
TEST_F(CanvasEditingTest, ZoneDeletedThroughItsEditorButNeverWhenReadOnly) {
    Model().ZoneList[1].Locked = true;
    RightPress(600, 750); // nothing opens
    Model().ZoneList[1].Locked = false;
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        EXPECT_EQ(d.ZoneIndex, 1);
        Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
        forms::Click(d, "Delete");
    });
    // Inside zone 1 but clear of its units, its junction and its port, so the zone itself is what
    // the press finds.
    RightPress(600, 750);
    EXPECT_EQ(Model().ZoneList.size(), 1u);
    // The outer zone held index 1 as its child; left there it would point past the end of a list
    // that now has one zone.
    EXPECT_TRUE(Model().ZoneList[0].ChildZones.empty());
    EXPECT_TRUE(Modified());
}

// One port at a time carries the mark, across units, and the form's mode follows whether a port
// has it. No dialog takes part.
TEST_F(CanvasEditingTest, ShiftPressOnAUnitPortMovesTheTestGeneratorMark) {
    zon& z = Model().ZoneList[1];
    // The circuit line is what lets this port take the mark; port 1 of the same unit is left
    // without one.
    z.FunctionUnits[0].Ports[0].Circuit = {"A 1 1"};
    z.FunctionUnits[1].Ports[0].HasTestGenerator = true;
    RightPress(300, 680, Qt::ShiftModifier);
    EXPECT_TRUE(z.FunctionUnits[0].Ports[0].HasTestGenerator);
    EXPECT_FALSE(z.FunctionUnits[1].Ports[0].HasTestGenerator);
    EXPECT_TRUE(form->TestGeneratorMode);
    // A port without circuit lines cannot carry it.
    RightPress(300, 640, Qt::ShiftModifier);
    EXPECT_FALSE(z.FunctionUnits[0].Ports[1].HasTestGenerator);
    // The refused press still takes the mark from the port that had it, so no port is marked and
    // the mode ends.
    EXPECT_FALSE(z.FunctionUnits[0].Ports[0].HasTestGenerator);
    EXPECT_FALSE(form->TestGeneratorMode);
    // Moving or losing the mark does not count as a change of the project.
    EXPECT_FALSE(Modified());
}

TEST_F(CanvasEditingTest, RightPressOnACouplingUnitOpensItsEditor) {
    // The base fixture makes the object editors but not these forms, so this test makes them and
    // deletes them at its end.
    CreateExcitationForms();
    senhet& c = Model().ZoneList[1].Cables[0];
    // The route rises from unit 0's first port to Y 760, runs across above the units and comes
    // down on unit 1's first port. The coupling unit goes in the middle of the top stretch, away
    // from other objects.
    c.RoutePoints = {xypoint(300, 680), xypoint(300, 760), xypoint(500, 760), xypoint(500, 680)};
    c.CouplingUnits[0].X = 400, c.CouplingUnits[0].Y = 760;
    // Cancel changes nothing; a confirmed deletion removes the unit.
    Script().ExpectForm<TEditKEonS>([](TEditKEonS& d) {
        EXPECT_EQ(d.namned->text(), "K0");
        d.namned->setText("Renamed");
        forms::Click(d, "CancelBtn");
    });
    RightPress(401, 761);
    EXPECT_EQ(c.CouplingUnits[0].Name, "K0");
    EXPECT_FALSE(Modified());
    Script().ExpectForm<TEditKEonS>([this](TEditKEonS& d) {
        Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
        forms::Click(d, "DeleteBtn");
    });
    RightPress(401, 761);
    EXPECT_TRUE(c.CouplingUnits.empty());
    EXPECT_TRUE(Modified());
    DeleteExcitationForms();
}

// The route has four points; one is deleted, then one added, and the point numbers shown count
// from 0.
TEST_F(CanvasEditingTest, ShiftPressOnARoutePointAddsOrDeletesOne) {
    EditNode = forms::Create<TEditNode>();
    senhet& c = Model().ZoneList[1].Cables[0];
    c.RoutePoints = {xypoint(300, 680), xypoint(300, 760), xypoint(500, 760), xypoint(500, 680)};
    // With K0 gone, the cable has nothing but its route points to be hit.
    c.CouplingUnits.clear();
    // Cancel changes nothing.
    Script().ExpectForm<TEditNode>([](TEditNode& d) {
        EXPECT_EQ(d.seno->text(), "C0");
        EXPECT_EQ(d.Nodno->text(), "2");
        EXPECT_TRUE(d.RadioButton1->isChecked());
        d.RadioButton2->setChecked(true);
        forms::Click(d, "CancelBtn");
    });
    // Next to (500, 760), which is point 2 of the route.
    RightPress(502, 761, Qt::ShiftModifier);
    EXPECT_EQ(c.RoutePoints.size(), 4u);
    EXPECT_FALSE(Modified());
    // "Delete node" is chosen again at each showing.
    Script().ExpectForm<TEditNode>([](TEditNode& d) {
        EXPECT_TRUE(d.RadioButton1->isChecked());
        forms::Click(d, "OKBtn");
    });
    RightPress(502, 761, Qt::ShiftModifier);
    // Fatal, because the next check indexes the list. What remains is (300, 680), (300, 760),
    // (500, 680).
    ASSERT_EQ(c.RoutePoints.size(), 3u);
    EXPECT_EQ(c.RoutePoints[1], xypoint(300, 760));
    EXPECT_TRUE(Modified());
    // "Add node" puts a point in the middle of the segment ending there.
    Script().ExpectForm<TEditNode>([](TEditNode& d) {
        EXPECT_EQ(d.Nodno->text(), "1");
        d.RadioButton2->setChecked(true);
        forms::Click(d, "OKBtn");
    });
    RightPress(300, 760, Qt::ShiftModifier);
    ASSERT_EQ(c.RoutePoints.size(), 4u);
    // The segment from (300, 680) to (300, 760) has its middle at Y (680 + 760) / 2 = 720. The new
    // point takes index 1 and moves the pressed one to index 2.
    EXPECT_EQ(c.RoutePoints[1].X, 300);
    EXPECT_EQ(c.RoutePoints[1].Y, 720);
    delete EditNode, EditNode = nullptr;
}

TEST_F(CanvasEditingTest, ObjectMenuItemsOpenTheListWithTheirKind) {
    const std::pair<const char*, int> items[] = {
        {"Redigeraobjekt1", 0}, {"Funktionsenhet1", 1}, {"E1", 3}, {"Kopplingsenhet1", 5}};
    for (const auto& [name, kind] : items) {
        QAction* a = form->Action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
        // A lambda cannot capture a structured binding by its plain name before C++20, hence the
        // copy under the same name.
        Script().ExpectForm<TEditObject>([kind = kind](TEditObject& d) {
            EXPECT_EQ(d.Combo->currentIndex(), kind);
            forms::Click(d, "CancelBtn");
        });
        // The slot runs inside this call, so the dialog has opened and closed before the next item
        // is tried.
        a->trigger();
    }
}

} // namespace
