// The zone editor through its handlers: live edits, Cancel back to the zone as
// it was, OK with the shield kind, deletion and the grounding symbols.
#include "tests/dialogs/DialogsFixture.h"

#include "environment/SetMil.h"

#include <QCheckBox>
#include <QLabel>
#include <fstream>

namespace {

using EditZonTest = DialogsTest;

// The script is queued first and runs inside ShowModal, where each edit reaches the zone in the
// model at once. Cancel therefore has to undo several fields together: the name, the shield lines
// and the notes.
TEST_F(EditZonTest, CancelGivesBackTheZoneAsShown) {
    zon& z = Model().ZoneList[1];
    z.ShieldData = {"* mesh", "1 0.01 0.002"};
    // The first radar file has gone (a moved project): the list must survive.
    z.RadarFiles = {Path("gone.rad"), DataFile("kept.rad")};
    z.Notes = {"R 1 1 3 1 50 R1"};
    z.FunctionUnits[1].Name = "U 1 renamed";
    // A copy by value, taken after the whole setup. `z` refers to the zone in the model and
    // changes with every edit below, so it cannot serve as its own reference.
    const zon before = z;

    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        SetName(d, "Renamed");
        EXPECT_EQ(z.Name, "Renamed"); // live
        forms::Click(d, "skarm");
        EXPECT_TRUE(z.ShieldData.empty());
        EXPECT_TRUE(Text(d, "Info").contains("Shield: Not defined"));
        // With this flag the click adds the grounding lines without opening a form, so none is
        // scripted. The list must grow here, or the final comparison would not show that Cancel
        // restores the notes.
        d.GroundingSyncOnly = true;
        d.jordegenskaperClick();
        EXPECT_GT(z.Notes.size(), before.Notes.size());
        forms::Click(d, "CancelBtn");
    });
    EditZon->ZoneIndex = 1;
    EXPECT_EQ(EditZon->ShowModal(), forms::mrCancel);
    EXPECT_EQ(z, before);
    EXPECT_FALSE(Modified()); // the caller marks, after OK only
}

TEST_F(EditZonTest, OkKeepsEditsAndGivesCouplingUnitsTheShieldKind) {
    struct Case {
        TextList shield;
        // Follows the leading number of the first line that isn't a "*" note: 2 gives 0, 1 gives 1
        // and 3 gives 2. Without such a number it is -1.
        int kind;
    } const cases[] = {
        {{"* note", "2 1e7 0.001"}, 0},
        {{" 1 0.01"}, 1},
        {{"3 1", "1 0"}, 2}, // frequency points; only the first data line counts
        {{"* only notes"}, -1},
        {{}, -1},
        {{"x"}, -1},
    };
    zon& z = Model().ZoneList[1];
    for (const Case& c : cases) {
        z.ShieldData = c.shield;
        // No case expects 7, so a match shows that OK wrote the kind, also where the result is -1.
        z.Cables[0].CouplingUnits[0].ShieldType = 7;
        Script().ExpectForm<TEditZon>([&](TEditZon& d) {
            // The box follows whether the list has lines, not whether they hold data: "* only
            // notes" and "x" tick it too, though both give kind -1.
            EXPECT_EQ(d.skarm->isChecked(), !c.shield.empty());
            SetName(d, "Kept");
            forms::Click(d, "OKBtn");
        });
        EditZon->ZoneIndex = 1;
        EXPECT_EQ(EditZon->ShowModal(), forms::mrOk);
        // A confirmed deletion also ends with mrOk, so only this flag tells the two apart.
        EXPECT_FALSE(EditZon->DeleteRequested);
        EXPECT_EQ(z.Name, "Kept");
        EXPECT_EQ(z.ShieldData, c.shield);
        EXPECT_EQ(z.Cables[0].CouplingUnits[0].ShieldType, c.kind)
            << testing::PrintToString(c.shield);
    }
}

TEST_F(EditZonTest, ShieldBoxBringsBackTheLinesOfTheShow) {
    zon& z = Model().ZoneList[1];
    z.ShieldData = {"2 1e7 0.001"};
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        forms::Click(d, "skarm");
        EXPECT_TRUE(z.ShieldData.empty());
        // Ticking again restores the lines held when the editor opened, and no shield dialog is
        // scripted for it.
        forms::Click(d, "skarm");
        EXPECT_EQ(z.ShieldData, TextList{"2 1e7 0.001"});
        forms::Click(d, "OKBtn");
    });
    EditZon->ZoneIndex = 1;
    EditZon->ShowModal();

    // A zone without lines and no shield dialog made: it stays without (the
    // dialog's own tests tick it with the dialog).
    z.ShieldData.clear();
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        EXPECT_FALSE(d.skarm->isChecked());
        forms::Click(d, "skarm");
        EXPECT_TRUE(z.ShieldData.empty());
        EXPECT_FALSE(d.skarmegenskaper->isEnabled());
        forms::Click(d, "OKBtn");
    });
    // ZoneIndex is still 1 from the first show.
    EditZon->ShowModal();
}

// The outer zone's environment through the real dialog; the zone editor's
// Cancel takes it back, its OK keeps it.
TEST_F(EditZonTest, InitialEnvironmentGoesWithTheZoneEditor) {
    zon& outer = Model().ZoneList[0];
    const std::string tx = Path("tx.sre");
    // The temporary stream closes the file at the end of this statement, before the dialog runs.
    std::ofstream(tx) << "0 0 0\n1e+06 1 1\n";
    for (const int button : {forms::mrCancel, forms::mrOk}) {
        // Gives both passes the same start.
        outer.RadioFile = tx;
        Script().ExpectForm<TEditZon>([&](TEditZon& d) {
            // Queued before the click on Defmil, since that click runs the inner dialog to its
            // end.
            Script().ExpectForm<TSetMil>([](TSetMil& m) {
                EXPECT_TRUE(m.CheckBox3->isChecked());
                EXPECT_EQ(m.radionamn->text(), "tx");
                forms::Click(*m.CheckBox3);
                forms::Click(m, "OKBtn");
            });
            forms::Click(d, "Defmil");
            // The inner OK has already changed the model while the zone editor is still open, so
            // the outer Cancel has something to undo.
            EXPECT_EQ(outer.RadioFile, Msg(0));
            forms::Click(d, button == forms::mrOk ? "OKBtn" : "CancelBtn");
        });
        EditZon->ZoneIndex = 0;
        EXPECT_EQ(EditZon->ShowModal(), button);
        EXPECT_EQ(outer.RadioFile, button == forms::mrOk ? Msg(0) : tx);
    }
}

TEST_F(EditZonTest, OuterAndInnerZoneShowTheirControlsAndTopology) {
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        EXPECT_TRUE(d.Defmil->isVisible());
        EXPECT_FALSE(d.skarm->isVisible());
        EXPECT_FALSE(d.DeleteBtn->isVisible());
        // The whole text is compared: the outermost zone has "None" as its parent and no shield
        // line, while the inner one below has both a parent and a shield line.
        EXPECT_EQ(Text(d, "Info"), "Belongs to zone: None\nNumber of child zones: 1\n"
                                   "Number of functional units: 0\nNumber of ports: 0\n"
                                   "Number of cables: 0");
        forms::Click(d, "CancelBtn");
    });
    EditZon->ZoneIndex = 0;
    EditZon->ShowModal();
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        EXPECT_FALSE(d.Defmil->isVisible());
        EXPECT_TRUE(d.skarm->isVisible());
        EXPECT_TRUE(d.DeleteBtn->isVisible());
        EXPECT_EQ(Text(d, "Info"), "Belongs to zone: Outer\nShield: Not defined\n"
                                   "Number of child zones: 0\nNumber of functional units: 2\n"
                                   "Number of ports: 1\nNumber of cables: 2");
        forms::Click(d, "CancelBtn");
    });
    EditZon->ZoneIndex = 1;
    EditZon->ShowModal();
}

TEST_F(EditZonTest, DeleteAsksAndNoKeepsTheDialogOpen) {
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        Script()
            .ExpectMessage()
            .WithCaption(Msg(6))
            .WithText("Delete zone 'Z1' and connected cables?")
            .WithIcon(forms::Icon::Question)
            .Answer(forms::mrNo);
        forms::Click(d, "Delete");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.DeleteRequested);
        // Yes closes the dialog from within the click, so no OK click follows.
        Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
        forms::Click(d, "Delete");
    });
    EditZon->ZoneIndex = 1;
    EXPECT_EQ(EditZon->ShowModal(), forms::mrOk);
    EXPECT_TRUE(EditZon->DeleteRequested);
    EXPECT_EQ(Model().ZoneList.size(), 2u); // the caller deletes
}

TEST_F(EditZonTest, GroundingSymbolsWithoutTheCircuitEditor) {
    zon& z = Model().ZoneList[1];
    EditZon->ZoneIndex = 1;
    EditZon->GroundingSyncOnly = true;
    EditZon->jordegenskaperClick();
    // A J and X pair for each of the two units and the port, at 1, 3 and 5 in the first number. A
    // unit has its index followed by -1, as in "1 -1 U1"; the port has -1 followed by its index,
    // as in "-1 0 zp".
    EXPECT_EQ(z.Notes, (TextList{"J 1 1 -1 0 -1 U0", "X 1 0 1 1 0", "J 3 1 -1 1 -1 U1",
                                 "X 3 0 3 1 0", "J 5 1 -1 -1 0 zp", "X 5 0 5 1 0"}));
    // Opened for editing on an empty list, then not accepted: the list is empty again.
    z.Notes.clear();
    EditZon->GroundingSyncOnly = false;
    EditZon->jordegenskaperClick();
    EXPECT_TRUE(z.Notes.empty());
    EXPECT_FALSE(EditZon->jordegenskaper->isEnabled());
}

} // namespace
