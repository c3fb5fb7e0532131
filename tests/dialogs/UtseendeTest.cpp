// The appearance dialog from every editor that opens it: the rows each object
// has, the line width's range, colour and font choices, and Cancel.
#include "dialogs/Utseende.h"
#include "model/ProjectFile.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/CloseWays.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSlider>

namespace {

class UtseendeTest : public DialogsTest {
protected:
    void TearDown() override {
        // The pointer is global, so it is cleared after the delete to leave nothing dangling for
        // the next test.
        delete Utseende, Utseende = nullptr;
        DialogsTest::TearDown();
    }
    // Returns a reference into the model, so what a test sets through it is what the editors and
    // EditAppearance work on.
    zon& Z() { return Model().ZoneList[1]; }
};

// One way into the appearance dialog: button is the control clicked in the editor, show sets the
// editor's indices and runs it, and the three flags tell which rows the dialog must offer for that
// object.
struct Opener {
    const char* name;
    const char* button;
    std::function<int()> show;
    bool line, width, fill;
};

std::vector<Opener> Openers() {
    // The cable comes before the zone: rows switched off must come back.
    return {{"cable", "UtseendeBtn",
             [] {
                 // The indices choose the object to edit, so they are set before ShowModal; the
                 // other entries keep the same order.
                 EditSe->ZoneIndex = 1, EditSe->CableIndex = 0;
                 return EditSe->ShowModal();
             },
             true, true, false},
            {"zone", "utseende",
             [] {
                 EditZon->ZoneIndex = 1;
                 return EditZon->ShowModal();
             },
             true, true, true},
            {"unit", "utseende",
             [] {
                 EditFE->ZoneIndex = 1, EditFE->FunitIndex = 0;
                 return EditFE->ShowModal();
             },
             true, true, true},
            {"unit port", "utseende",
             [] {
                 EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
                 return EditPort->ShowModal();
             },
             false, false, false},
            {"junction", "utseende",
             [] {
                 EditKnut->ZoneIndex = 1, EditKnut->JunctionIndex = 0;
                 return EditKnut->ShowModal();
             },
             false, false, false},
            {"zone port", "utseende",
             [] {
                 EditZPort->ZoneIndex = 1, EditZPort->PortIndex = 0;
                 return EditZPort->ShowModal();
             },
             false, false, false}};
}

TEST_F(UtseendeTest, EachOpenerShowsItsRowsAndItsEditorsCancelTakesTheChangeBack) {
    Z().Cables[0].LineWidth = 4;
    Z().FunctionUnits[0].Ports[0].FontSize = 9;
    Z().Junctions[0].Connections = i3Darray(2, 2, 1); // as the junction editor fits it
    // Starts from an unmodified project, so that the check after each cancel can tell whether the
    // editor marked it.
    form->SetModified(false, false);
    for (const Opener& o : Openers())
        for (const testsupport::CloseWay& way : testsupport::CancelWays()) {
            SCOPED_TRACE(std::string(o.name) + " " + way.name);
            // The project text serves as the snapshot, so the comparison covers whatever the file
            // format writes and not just the appearance fields.
            const std::string before = FormatProjectFile(Model());
            // The editors have different types, so this expectation takes the base class. The
            // appearance dialog is scripted from inside the handler, before the click that opens
            // it.
            Script().ExpectForm<forms::Form>([&](forms::Form& d) {
                Script().ExpectForm<TUtseende>([&](TUtseende& u) {
                    EXPECT_EQ(u.ChangeLineColor->isEnabled(), o.line);
                    // isVisibleTo asks whether the panel would show if the dialog did, so the
                    // answer does not depend on the dialog being on screen.
                    EXPECT_EQ(u.PanelLineColor->isVisibleTo(&u), o.line);
                    EXPECT_EQ(u.TrackLineWidth->isEnabled(), o.width);
                    EXPECT_EQ(u.PanelLineWidth->isVisibleTo(&u), o.width);
                    EXPECT_EQ(u.ChangeFillColor->isEnabled(), o.fill);
                    EXPECT_EQ(u.PanelFillColor->isVisibleTo(&u), o.fill);
                    EXPECT_TRUE(u.ChangeFont->isEnabled());
                    // Flipping the box changes a value whatever the object held before, so the
                    // text comparison after the click cannot pass by chance.
                    u.FontZoom->setChecked(!u.FontZoom->isChecked());
                    // The answer is queued before the click, since the click returns only when the
                    // font dialog is done.
                    Script().ExpectFont().Answer(QFont("Courier", 17));
                    forms::Click(u, "ChangeFont");
                    EXPECT_EQ(u.FName->text(), "Courier");
                    forms::Click(u, "Button1");
                });
                forms::Click(d, o.button);
                // OK in the appearance dialog changes the object while the editor is still open,
                // so the editor's cancel has something to take back.
                EXPECT_NE(FormatProjectFile(Model()), before); // the object took it
                way.close(d);
            });
            EXPECT_EQ(o.show(), forms::mrCancel);
            EXPECT_EQ(FormatProjectFile(Model()), before);
            EXPECT_FALSE(Modified());
            // A dialog left in the script would otherwise be met by the next opener and blamed on
            // it.
            Script().VerifyAllConsumed();
        }
}

TEST_F(UtseendeTest, LineWidthIsShownAndReturnedWithinItsRange) {
    // Widths are held to 1 to 10: 15 becomes 10, 0 becomes 1, and 6 stays.
    for (const auto& [handed, shown] : {std::pair{15, 10}, std::pair{0, 1}, std::pair{6, 6}}) {
        Z().LineWidth = handed;
        // The init capture makes a plain copy, as C++17 does not let a lambda capture a structured
        // binding by name.
        Script().ExpectForm<TUtseende>([shown = shown](TUtseende& u) {
            EXPECT_EQ(u.TrackLineWidth->value(), shown);
            // The panel is a sample of the line, as many pixels high as the width.
            EXPECT_EQ(u.PanelLineWidth->height(), shown);
            forms::Click(u, "Button1");
        });
        ASSERT_TRUE(EditAppearance(Z()));
        // OK hands back the limited value, so opening the dialog on 15 and accepting it stores 10.
        EXPECT_EQ(Z().LineWidth, shown);
    }
    Script().ExpectForm<TUtseende>([](TUtseende& u) {
        u.TrackLineWidth->setValue(9);
        // The sample follows the slider at once, before OK.
        EXPECT_EQ(u.PanelLineWidth->height(), 9);
        forms::Click(u, "Button1");
    });
    ASSERT_TRUE(EditAppearance(Z()));
    EXPECT_EQ(Z().LineWidth, 9);
}

TEST_F(UtseendeTest, ColoursAndFontStylesReachTheObjectOnlyOnOk) {
    zon& z = Z();
    z.LineColor = 0x000000, z.FillColor = 0xFFFFFF;
    // Each style starts opposite to what the font dialog will answer, so all three must change.
    z.Bold = z.Italic = true, z.Underline = false;
    const zon before = z;
    // A colour chosen, then the dialog cancelled: the zone is unchanged.
    Script().ExpectForm<TUtseende>([this](TUtseende& u) {
        Script().ExpectColour().Answer(QColor(255, 0, 0));
        forms::Click(u, "ChangeLineColor");
        // Red sits in the low byte: QColor(255, 0, 0) becomes 0x0000FF.
        EXPECT_EQ(u.LineColor, 0x0000FF);
        forms::Click(u, "Button2");
    });
    EXPECT_FALSE(EditAppearance(z));
    EXPECT_EQ(z, before);
    // A cancelled colour dialog keeps the field; styles follow the font dialog.
    Script().ExpectForm<TUtseende>([this](TUtseende& u) {
        Script().ExpectColour().Cancel();
        forms::Click(u, "ChangeFillColor");
        // Queued after the cancelled one has been used, so each click meets the answer meant for
        // it.
        Script().ExpectColour().Answer(QColor(0, 0, 128));
        forms::Click(u, "ChangeLineColor");
        QFont font("Arial", 10);
        font.setUnderline(true); // bold and italic cleared
        Script().ExpectFont().Answer(font);
        forms::Click(u, "ChangeFont");
        forms::Click(u, "Button1");
    });
    ASSERT_TRUE(EditAppearance(z));
    EXPECT_EQ(z.FillColor, 0xFFFFFF);
    // Blue 128 is 0x80 and goes in the high byte, giving 0x800000.
    EXPECT_EQ(z.LineColor, 0x800000);
    EXPECT_EQ(z.FontSize, 10);
    EXPECT_FALSE(z.Bold);
    EXPECT_FALSE(z.Italic);
    EXPECT_TRUE(z.Underline);
}

} // namespace
