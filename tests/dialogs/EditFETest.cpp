// The function-unit editor through its handlers: file lists kept as they stand
// when shown, the boxes, Cancel back to the unit as it was, deletion.
#include "tests/dialogs/DialogsFixture.h"

namespace {

using EditFETest = DialogsTest;

fenhet& Unit(Project& p) {
    return p.ZoneList[1].FunctionUnits[1];
}

TEST_F(EditFETest, AMissingFirstFileKeepsEveryLineThroughOkAndCancel) {
    const TextList emission{Path("moved/first.emi"), DataFile("second.emi"), DataFile("third.emi")};
    for (int button : {forms::mrOk, forms::mrCancel}) {
        Unit(Model()).Emission = emission;
        Script().ExpectForm<TEditFE>([&](TEditFE& d) {
            EXPECT_FALSE(d.emission->isChecked());
            EXPECT_TRUE(Text(d, "Info").contains("Radiated emission: first + ..."));
            forms::Click(d, button == forms::mrOk ? "OKBtn" : "CancelBtn");
        });
        EditFE->ZoneIndex = 1;
        EditFE->FunitIndex = 1;
        EXPECT_EQ(EditFE->ShowModal(), button);
        EXPECT_EQ(Unit(Model()).Emission, emission);
    }
}

TEST_F(EditFETest, CancelGivesBackTheUnitAsShown) {
    fenhet& u = Unit(Model());
    u.Emission = {DataFile("a.emi")};
    u.Susceptibility = {Msg(0)};
    u.RadioFile = DataFile("r.rad");
    u.Notes = {"J 1 1 -1 -1 0 old"};
    form->DefaultImmunityFile = DataFile("default.tal");
    const fenhet before = u;
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        EXPECT_TRUE(d.emission->isChecked());
        EXPECT_FALSE(d.talighet->isChecked());
        EXPECT_TRUE(d.radio->isChecked());
        SetName(d, "New name");
        EXPECT_EQ(u.Name, "New name");
        forms::Click(d, "emission");
        EXPECT_EQ(u.Emission, TextList{Msg(0)});
        forms::Click(d, "talighet");
        EXPECT_EQ(u.Susceptibility, TextList{form->DefaultImmunityFile});
        forms::Click(d, "radio");
        EXPECT_EQ(u.RadioFile, Msg(0));
        d.GroundingSyncOnly = true;
        d.jordegenskaperClick();
        EXPECT_EQ(u.Notes[0], "J 1 1 -1 -1 0 U1.p1");
        forms::Click(d, "CancelBtn");
    });
    EditFE->ZoneIndex = 1;
    EditFE->FunitIndex = 1;
    EditFE->ShowModal();
    EXPECT_EQ(u, before);
}

TEST_F(EditFETest, TickingWithoutADefaultFileGivesNotDefinedAndStaysTicked) {
    fenhet& u = Unit(Model());
    form->DefaultEmissionFile = Path("no-such.emi");
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        forms::Click(d, "emission");
        EXPECT_TRUE(d.emission->isChecked());
        EXPECT_EQ(u.Emission, TextList{Msg(0)});
        EXPECT_FALSE(d.emissionegenskaper->isEnabled()); // its dialog comes later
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
    EXPECT_TRUE(EditFE->DeleteRequested);
}

} // namespace
