// The position dialog through the zone and unit editors' buttons: what it is
// handed, its origin modes, a refusal that keeps it open, and the editors'
// Cancel taking back what it wrote.
#include "dialogs/SetZonPos.h"
#include "common/NumEdit.h"
#include "dialogs/Utseende.h"
#include "model/ProjectFile.h"
#include "platform/forms/Kit.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/CloseWays.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>

namespace {

// Runs the position dialog both from the zone and unit editors and directly through
// EditObjectPosition, on an owner zone of size 4 and an inner zone of size 2. The dialog shows
// positions measured from the owner's corner, while the model stores offsets from the owner's
// origin, so values are converted on the way in and out. Accepted values are written to the model
// at once, even while an editor is still open, and the editor's Cancel has to restore them.
// Project text taken before and after shows whether anything remained.
class SetZonPosTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // With size 4 and origin -2, a stored offset of 0 is shown as 0 - (-2) = 2.
        zon& outer = Model().ZoneList[0];
        outer.RealSizeX = outer.RealSizeY = outer.RealSizeZ = 4;
        outer.OriginX = outer.OriginY = outer.OriginZ = -2; // lower left corner
        zon& z = Model().ZoneList[1];
        z.RealSizeX = z.RealSizeY = z.RealSizeZ = 2;
        z.OriginX = z.OriginY = z.OriginZ = -1;
        z.OffsetX = z.OffsetY = z.OffsetZ = 0; // centre 2, 2, 2 from the owner's corner
        z.PositionLocked = true;
        // The sizes set above belong to the starting state, so the modified mark is cleared after
        // them.
        form->SetModified(false, false);
    }
    void TearDown() override {
        delete SetZonPos, SetZonPos = nullptr;
        DialogsTest::TearDown();
    }
};

TEST_F(SetZonPosTest, ZoneEditorHandsTheZoneAndTakesTheValuesBack) {
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        // The inner handler is queued while the editor is already open. The click on RealSize
        // returns only when the position dialog has closed, so the lines after it see the values
        // it wrote.
        Script().ExpectForm<TSetZonPos>([](TSetZonPos& p) {
            EXPECT_EQ(p.Caption(), forms::Str(621) + "Z1");
            EXPECT_EQ(p.GroupBox4->title(), forms::Str(622) + "Outer");
            EXPECT_TRUE(p.GroupBox1->isVisibleTo(&p) && p.GroupBox4->isVisibleTo(&p));
            EXPECT_EQ(p.xpost->text(), "2");
            EXPECT_TRUE(p.RadioButton1->isChecked());
            EXPECT_FALSE(p.xofft->isEnabled());
            // The corner origin follows the size as it is typed.
            p.lengtht->setText("1.5");
            // In this mode the origin is minus half the size: 1.5 gives -0.75.
            EXPECT_EQ(p.yofft->text(), "-0.75");
            p.ypost->setText("3.25");
            forms::Click(p, "Button1");
        });
        forms::Click(d, "RealSize");
        const zon& z = Model().ZoneList[1];
        EXPECT_EQ(z.RealSizeY, 1.5);
        EXPECT_EQ(z.OriginY, -0.75);
        EXPECT_EQ(z.OffsetY, 3.25 - 2); // position + the owner's origin offset
        forms::Click(d, "OKBtn");
    });
    EditZon->ZoneIndex = 1;
    EXPECT_EQ(EditZon->ShowModal(), forms::mrOk);
    EXPECT_EQ(Model().ZoneList[1].RealSizeY, 1.5); // kept by the editor's OK
}

TEST_F(SetZonPosTest, RefusalKeepsTheDialogOpenAndSpecialOriginStaysAsTyped) {
    Script().ExpectForm<TSetZonPos>([&](TSetZonPos& p) {
        // The third origin mode opens the origin fields for typing; in the corner mode they are
        // disabled because they are worked out from the size.
        forms::Click(p, "RadioButton3");
        EXPECT_TRUE(p.xofft->isEnabled());
        p.xofft->setText("0.5");
        p.widtht->setText("1.5"); // "Special": the origin stays as typed
        EXPECT_EQ(p.xofft->text(), "0.5");
        // Half the depth is 1, so a centre at 3.5 reaches 4.5 in an owner 4 deep. The 3 typed
        // later reaches exactly 4, which is still accepted.
        p.zpost->setText("3.5"); // the zone reaches past the owner's wall
        Script().ExpectMessage().WithText(Msg(285)).WithCaption(Msg(1)).Answer(forms::mrOk);
        forms::Click(p, "Button1");
        EXPECT_TRUE(p.isVisible());
        p.zpost->setText("x");
        Script().ExpectMessage().WithText("Invalid float: z [m] \"x\"").Answer(forms::mrOk);
        forms::Click(p, "Button1");
        // Focus should return to the faulty field, but a widget has focus only in an active
        // window, which a test run may not have.
        EXPECT_TRUE(p.zpost->hasFocus() || !p.isActiveWindow());
        p.zpost->setText("3");
        forms::Click(p, "Button1");
    });
    // The last argument picks the object: -1 is the zone itself, 0 or more a unit in it.
    ASSERT_TRUE(EditObjectPosition(Model(), 1, -1));
    const zon& z = Model().ZoneList[1];
    EXPECT_EQ(z.Reserved, 2);
    EXPECT_EQ(z.OriginX, 0.5);
    EXPECT_EQ(z.RealSizeX, 1.5);
    // The position 3 is stored as 3 + (-2) = 1, using the owner's origin.
    EXPECT_EQ(z.OffsetZ, 1);
}

TEST_F(SetZonPosTest, UnitShowsOnlyItsPosition) {
    Model().ZoneList[1].FunctionUnits[0].OffsetX = 0.5;
    Script().ExpectForm<TSetZonPos>([&](TSetZonPos& p) {
        EXPECT_EQ(p.Caption(), forms::Str(631) + "U0");
        EXPECT_EQ(p.GroupBox4->title(), forms::Str(622) + "Z1");
        EXPECT_FALSE(p.GroupBox1->isVisibleTo(&p));
        EXPECT_FALSE(p.GroupBox2->isVisibleTo(&p));
        EXPECT_EQ(p.xpost->text(), "1.5");  // 0.5 − (−1)
        EXPECT_FALSE(p.xpost->isEnabled()); // unlocked
        forms::Click(p, "CheckBox1");
        // Ticking the box is what makes the position fields editable.
        EXPECT_TRUE(p.xpost->isEnabled());
        p.xpost->setText("5"); // outside a 2 m zone
        Script().ExpectMessage().WithText(Msg(284)).Answer(forms::mrOk);
        forms::Click(p, "Button1");
        // The refusal left the dialog open, so it is cancelled here; the call then returns false
        // and the offset keeps its 0.5.
        forms::Click(p, "Button2");
    });
    EXPECT_FALSE(EditObjectPosition(Model(), 1, 0));
    EXPECT_EQ(Model().ZoneList[1].FunctionUnits[0].OffsetX, 0.5);
}

// Whatever the position dialog wrote, the editor's Cancel takes it back.
TEST_F(SetZonPosTest, EditorCancelGivesBackWhatTheDialogWrote) {
    // Each entry gives the editor's name for failure messages, the button that opens the position
    // dialog, and a call that selects the object and shows the editor.
    struct Editor {
        const char* name;
        const char* button;
        std::function<int()> show;
    } editors[] = {{"zone", "RealSize",
                    [] {
                        EditZon->ZoneIndex = 1;
                        return EditZon->ShowModal();
                    }},
                   {"unit", "position", [] {
                        EditFE->ZoneIndex = 1;
                        EditFE->FunitIndex = 0;
                        return EditFE->ShowModal();
                    }}};
    for (const Editor& e : editors)
        for (const testsupport::CloseWay& way : testsupport::CancelWays()) {
            SCOPED_TRACE(std::string(e.name) + " " + way.name);
            const std::string before = FormatProjectFile(Model());
            // Expecting the base form type lets one handler serve both editors.
            Script().ExpectForm<forms::Form>([&](forms::Form& d) {
                Script().ExpectForm<TSetZonPos>([](TSetZonPos& p) {
                    // The zone starts locked and the unit does not, so the box is clicked only
                    // when unticked; a blind click would disable the zone's fields.
                    if (!p.CheckBox1->isChecked())
                        forms::Click(p, "CheckBox1");
                    p.xpost->setText("1.25");
                    forms::Click(p, "Button1");
                });
                forms::Click(d, e.button);
                // This proves that the dialog did write something; otherwise the comparison after
                // Cancel would pass without testing anything.
                EXPECT_NE(FormatProjectFile(Model()), before);
                way.close(d);
            });
            EXPECT_EQ(e.show(), forms::mrCancel);
            EXPECT_EQ(FormatProjectFile(Model()), before);
            EXPECT_FALSE(Modified());
        }
}

} // namespace

namespace {

// The position and appearance dialogs' own Cancel, Esc and close box write nothing.
TEST_F(SetZonPosTest, CancellingTheDialogsThemselvesWritesNothing) {
    // Both dialogs are changed before they are closed, so an unwanted write would show in the
    // project text.
    for (const testsupport::CloseWay& way : testsupport::CancelWays("Button2")) {
        SCOPED_TRACE(way.name);
        const std::string before = FormatProjectFile(Model());
        Script().ExpectForm<TSetZonPos>([&](TSetZonPos& p) {
            p.widtht->setText("1.5");
            forms::Click(p, "RadioButton2");
            way.close(p);
        });
        EXPECT_FALSE(EditObjectPosition(Model(), 1, -1));
        Script().ExpectForm<TUtseende>([&](TUtseende& u) {
            u.TrackLineWidth->setValue(8);
            // Toggling gives a changed value whatever the starting state was.
            u.FontZoom->setChecked(!u.FontZoom->isChecked());
            way.close(u);
        });
        EXPECT_FALSE(EditAppearance(Model().ZoneList[1]));
        EXPECT_EQ(FormatProjectFile(Model()), before);
        Script().VerifyAllConsumed();
    }
    // TearDown above names only the position dialog, so the appearance dialog is deleted here.
    delete Utseende, Utseende = nullptr;
}

} // namespace
