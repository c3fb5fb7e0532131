// The function-unit editor through its handlers: file lists kept as they stand
// when shown, the boxes, Cancel back to the unit as it was, deletion.
#include "tests/dialogs/DialogsFixture.h"

#include "common/NumEdit.h"
#include "environment/DefRadEg.h"
#include "environment/DefReRs.h"

#include <QTableWidget>
#include <fstream>

namespace {

using EditFETest = DialogsTest;

// Drives the function-unit editor on one unit, the second unit of the second zone. The tests
// script the form's steps first, point ZoneIndex and FunitIndex at that unit, and then call
// ShowModal, which plays the script. The editor writes to the model while it is open, so the
// scripts read the unit in the middle of an edit as well as after the form has closed.
fenhet& Unit(Project& p) {
    return p.ZoneList[1].FunctionUnits[1];
}

TEST_F(EditFETest, AMissingFirstFileKeepsEveryLineThroughOkAndCancel) {
    // Only the first entry is missing on disk. The box goes by that entry, so it shows unticked
    // even though two more files follow.
    const TextList emission{Path("moved/first.emi"), DataFile("second.emi"), DataFile("third.emi")};
    for (int button : {forms::mrOk, forms::mrCancel}) {
        // Set again on each pass, so the Cancel pass does not depend on what OK left behind.
        Unit(Model()).Emission = emission;
        Script().ExpectForm<TEditFE>([&](TEditFE& d) {
            EXPECT_FALSE(d.emission->isChecked());
            EXPECT_TRUE(Text(d, "Info").contains("Radiated emission: first + ..."));
            forms::Click(d, button == forms::mrOk ? "OKBtn" : "CancelBtn");
        });
        EditFE->ZoneIndex = 1;
        EditFE->FunitIndex = 1;
        EXPECT_EQ(EditFE->ShowModal(), button);
        // An unticked box must not be taken as a wish to clear the list: all three lines survive,
        // in order, whichever button closes the form.
        EXPECT_EQ(Unit(Model()).Emission, emission);
    }
}

TEST_F(EditFETest, CancelGivesBackTheUnitAsShown) {
    fenhet& u = Unit(Model());
    u.Emission = {DataFile("a.emi")};
    // Msg(0) as the only entry means that no file is defined, so this box starts unticked.
    u.Susceptibility = {Msg(0)};
    u.RadioFile = DataFile("r.rad");
    u.Notes = {"J 1 1 -1 -1 0 old"};
    form->DefaultImmunityFile = DataFile("default.tal");
    // A copy by value, taken once the unit is fully set up. The reference u goes on showing the
    // live edits.
    const fenhet before = u;
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        EXPECT_TRUE(d.emission->isChecked());
        EXPECT_FALSE(d.talighet->isChecked());
        EXPECT_TRUE(d.radio->isChecked());
        SetName(d, "New name");
        EXPECT_EQ(u.Name, "New name");
        forms::Click(d, "emission");
        // Unticking leaves one Msg(0) entry, not an empty list.
        EXPECT_EQ(u.Emission, TextList{Msg(0)});
        forms::Click(d, "talighet");
        EXPECT_EQ(u.Susceptibility, TextList{form->DefaultImmunityFile});
        forms::Click(d, "radio");
        EXPECT_EQ(u.RadioFile, Msg(0));
        // With this flag the click opens no form that would need scripting. It only refreshes the
        // note's text: "old" becomes "U1.p1" and the fields before it stay.
        d.GroundingSyncOnly = true;
        d.jordegenskaperClick();
        EXPECT_EQ(u.Notes[0], "J 1 1 -1 -1 0 U1.p1");
        forms::Click(d, "CancelBtn");
    });
    EditFE->ZoneIndex = 1;
    EditFE->FunitIndex = 1;
    EditFE->ShowModal();
    // Compares the whole unit, so the name, both lists, the radio file and the notes must all come
    // back.
    EXPECT_EQ(u, before);
}

TEST_F(EditFETest, TickingWithoutADefaultFileGivesNotDefinedAndStaysTicked) {
    fenhet& u = Unit(Model());
    form->DefaultEmissionFile = Path("no-such.emi");
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        forms::Click(d, "emission");
        EXPECT_TRUE(d.emission->isChecked());
        EXPECT_EQ(u.Emission, TextList{Msg(0)});
        // The properties button follows the tick, not the presence of a file, so it is enabled
        // even while the entry is still Msg(0).
        EXPECT_TRUE(d.emissionegenskaper->isEnabled());
        EXPECT_FALSE(d.talighetegenskaper->isEnabled());
        EXPECT_EQ(Text(d, "Info"), "Belongs to zone: Z1\nNumber of ports: 2\n"
                                   "Radiated emission: Not defined\n"
                                   "Radiated susceptibility: Not defined\n"
                                   "Radio properties: Not defined");
        forms::Click(d, "OKBtn");
    });
    EditFE->ZoneIndex = 1;
    EditFE->FunitIndex = 1;
    EXPECT_EQ(EditFE->ShowModal(), forms::mrOk);
    EXPECT_EQ(u.Emission, TextList{Msg(0)});
}

// The properties buttons open the real curve and receiver editors; what they
// change in the unit goes again with the unit editor's Cancel.
TEST_F(EditFETest, PropertiesOpenTheEditorsAndCancelTakesTheirChangesBack) {
    fenhet& u = Unit(Model());
    const std::string ref = Path("u.ref"), rae = Path("u.rae");
    std::ofstream(ref) << "*curve\n3 0 0\n30000000 1 120000\n";
    std::ofstream(rae) << "1e+06\n2e+06\n300000\n20\n";
    u.Emission = {ref};
    u.RadioFile = rae;
    const fenhet before = u;
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        EXPECT_TRUE(d.radioegenskaper->isEnabled());
        // Queued before the click below, because that click returns only after the nested editor
        // has closed.
        Script().ExpectForm<TDefReRs>([](TDefReRs& r) {
            EXPECT_TRUE(r.Emission);
            // The curve file holds 120000 and the grid shows 120, so values are divided by 1000
            // for display.
            EXPECT_EQ(r.Pages[0].grid->item(0, 1)->text(), "120");
            forms::Click(r, "Button2");
        });
        forms::Click(d, "emissionegenskaper");
        Script().ExpectForm<TDefRadEg>([&](TDefRadEg& r) {
            EXPECT_EQ(r.fstop->text(), "2e+06");
            r.emi->setText("25");
            // The save dialog proposes the current name. Answering with another one makes the unit
            // point to v.rae at once, before the unit editor closes.
            Script().ExpectSaveFile().WithFileName("u.rae").Answer(
                QString::fromStdString(Path("v.rae")));
            forms::Click(r, "Button1");
        });
        forms::Click(d, "radioegenskaper");
        EXPECT_EQ(u.RadioFile, Path("v.rae"));
        EXPECT_TRUE(Text(d, "Info").contains("Radio properties: v"));
        forms::Click(d, "CancelBtn");
    });
    EditFE->ZoneIndex = 1;
    EditFE->FunitIndex = 1;
    EXPECT_EQ(EditFE->ShowModal(), forms::mrCancel);
    // The unit refers to u.rae again. Only the unit is compared here, not the files on disk.
    EXPECT_EQ(u, before);
}

TEST_F(EditFETest, DeleteAsksAndNoKeepsTheDialogOpen) {
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        Script()
            .ExpectMessage()
            .WithText("Delete functional unit 'U1' and connected cables?")
            .Answer(forms::mrNo);
        forms::Click(d, "tabort");
        EXPECT_TRUE(d.isVisible());
        Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
        forms::Click(d, "tabort");
    });
    EditFE->ZoneIndex = 1;
    EditFE->FunitIndex = 1;
    EXPECT_EQ(EditFE->ShowModal(), forms::mrOk);
    // An ordinary OK returns mrOk too, so a caller has to read DeleteRequested to tell a deletion
    // from an edit.
    EXPECT_TRUE(EditFE->DeleteRequested);
}

} // namespace
