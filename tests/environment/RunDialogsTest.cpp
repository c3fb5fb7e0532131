// The outer zone's environment, the field point and distance dialogs and the
// SNR/BEP plot, headless.
#include "tests/environment/EnvFixture.h"

#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "results/forms/VisaGraf.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>

namespace {

using SetMil = EnvForms;

// Both passes leave through the same untouched dialog, first by Cancel and then by OK. The path
// gone.sre is only composed with F and no file is written there, so the transmitter box opens
// unticked, while bg.itu does exist and shows as its base name.
TEST_F(SetMil, DeletedTransmitterFileIsKeptOnCancelAndOnAnUntouchedOk) {
    zon& outer = P().ZoneList[0];
    outer.RadioFile = F("gone.sre");
    outer.RadioBackgroundFile = Write("bg.itu", "80\n30\n1e+06\n1e+08\n");
    TSetMil& d = TSetMil::Instance();
    for (const int answer : {forms::mrCancel, forms::mrOk}) {
        // The handler has to be queued before ShowModal, because the modal call returns only after
        // the handler has clicked a button.
        Script().ExpectForm<TSetMil>([&](TSetMil& d) {
            EXPECT_FALSE(d.CheckBox3->isChecked());
            EXPECT_FALSE(d.Button3->isEnabled());
            EXPECT_FALSE(d.radionamn->isVisible());
            EXPECT_TRUE(d.CheckBox5->isChecked());
            EXPECT_EQ(d.bakgrnamn->text(), "bg");
            forms::Click(d, answer == forms::mrOk ? "OKBtn" : "CancelBtn");
        });
        EXPECT_EQ(d.ShowModal(), answer);
        // The unticked box alone must not overwrite the zone's path with "Not defined"; that may
        // happen only when the user changes the box, as the next test does.
        EXPECT_EQ(outer.RadioFile, F("gone.sre"));
        EXPECT_EQ(outer.RadioBackgroundFile, F("bg.itu"));
    }
}

// No default transmitter file is set here, so ticking the box yields "Not defined" and OK has
// something to ask about.
TEST_F(SetMil, UndefinedDefaultAsksAndUncheckingClears) {
    zon& outer = P().ZoneList[0];
    outer.RadioBackgroundFile = Write("bg.itu", "80\n30\n1e+06\n1e+08\n");
    TSetMil& d = TSetMil::Instance();
    Script().ExpectForm<TSetMil>([](TSetMil& d) {
        forms::Click(*d.CheckBox3);
        EXPECT_EQ(d.radionamn->text(), "Not defined");
        EXPECT_TRUE(d.Button3->isEnabled());
        // The message comes up during the OK click, so it is scripted first. Answering No must
        // bring the user back to the open dialog with nothing stored yet.
        Script()
            .ExpectMessage()
            .WithCaption("Warning !")
            .WithText(base::LoadStr(46))
            .Answer(forms::mrNo);
        forms::Click(d, "OKBtn");
        EXPECT_TRUE(d.isVisible());
        // This second click unticks the transmitter box again, and the next unticks the background
        // box that bg.itu had ticked. No message is scripted for the OK that follows, so both
        // fields are cleared without a question.
        forms::Click(*d.CheckBox3);
        forms::Click(*d.CheckBox5);
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(outer.RadioFile, "Not defined");
    EXPECT_EQ(outer.RadioBackgroundFile, "Not defined");
}

TEST_F(SetMil, EditorChoiceThenCancelKeepsTheZone) {
    zon& outer = P().ZoneList[0];
    const std::string tx = Write("tx.sre", "0 0 0\n1e+06 1 1\n");
    // Ticking the box fetches this default, so it must be set before the handler runs.
    program.defaults.DefaultRadioTransmitterFile = tx;
    TSetMil& d = TSetMil::Instance();
    Script().ExpectForm<TSetMil>([&](TSetMil& d) {
        forms::Click(*d.CheckBox3);
        EXPECT_EQ(d.radionamn->text(), "tx");
        // Scripts nest as the windows do: the editor's handler is queued before Button3Click opens
        // it, and the save dialog's answer before the editor's Button1 asks for a name.
        Script().ExpectForm<TDefRadio>([&](TDefRadio& r) {
            // The editor starts from the file the dialog holds at that moment, which is still the
            // default, not a value from the zone.
            EXPECT_EQ(r.DataFile, tx);
            r.Memo1->setPlainText("changed");
            Script().ExpectSaveFile().Answer(forms::Q(F("other.sre")));
            forms::Click(r, "Button1");
        });
        d.Button3Click();
        // The dialog takes over the name the editor saved under, but only as its own pending
        // choice. Cancel then drops it, and the zone keeps "Not defined".
        EXPECT_EQ(d.radionamn->text(), "other");
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(outer.RadioFile, "Not defined");
    // The same through OK: the file the editor saved.
    Script().ExpectForm<TSetMil>([&](TSetMil& d) {
        forms::Click(*d.CheckBox3);
        Script().ExpectForm<TDefRadio>([](TDefRadio& r) { forms::Click(r, "Button2"); });
        d.Button3Click();
        EXPECT_EQ(d.radionamn->text(), "tx"); // the editor cancelled: unchanged
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    // The label shows only the base name "tx", while the zone receives the full path.
    EXPECT_EQ(outer.RadioFile, tx);
}

using SetFaltAvst = EnvForms;

// The offsets are chosen so that the distances are easy to check by hand: C and B fall on the
// exposed unit and A lies 2.37 from it along x.
TEST_F(SetFaltAvst, DistancesFromNestedOffsetsAndKeptPerUnit) {
    // Z2 inside Z1: its units add Z1's and Z2's offsets, not the outer zone's.
    const std::string ref = Write("e.ref", "3 0 0\n1e+06 0.001 100000\n");
    // The value is large so that the outer offset, if it entered one side of a distance only,
    // would give about 1000 instead of 0 or 2.3.
    P().ZoneList[0].OffsetX = 1000;
    zon& z2 = Zone("Z2", 1);
    z2.OffsetX = 2;
    P().ZoneList[1].OffsetY = 1;
    U0().OffsetZ = 0; // the exposed unit at (0, 1, 0)
    fenhet& a = Unit(2, "A", ref);
    a.OffsetX = 0.37;               // (2.37, 1, 0)
    Unit(2, "B", ref).OffsetX = -2; // (0, 1, 0): distance 0
    Unit(1, "C", ref);
    TSetFaltAvst& d = TSetFaltAvst::Instance();
    // The caller fills in both fields before ShowModal; the three emitters are A, B and C, and the
    // exposed unit gets no row.
    d.ExposedUnitIndex = 0;
    d.EmitterCount = 3;
    Script().ExpectForm<TSetFaltAvst>([](TSetFaltAvst& d) {
        ASSERT_EQ(d.StringGrid1->rowCount(), 3);
        // C was added last but its zone precedes Z2, so it takes row 0 and moves A and B down. The
        // later steps depend on this order.
        EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "C in Z1"); // zone order
        EXPECT_EQ(d.StringGrid1->item(1, 0)->text(), "A in Z2");
        ExpectError(202); // empty cells
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        // Button4 fills in the calculated distances. A's 2.37 becomes "2.3", so the value is cut
        // to one decimal; rounding would give 2.4.
        forms::Click(d, "Button4");
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "0");
        EXPECT_EQ(d.StringGrid1->item(1, 1)->text(), "2.3");
        EXPECT_EQ(d.StringGrid1->item(2, 1)->text(), "0");
        d.StringGrid1->item(0, 1)->setText("7");
        // Message 204 is a warning and not a refusal: the same click still closes the dialog with
        // mrOk, and the typed 7 is kept.
        Script().ExpectMessage().WithCaption("Warning !").WithText(base::LoadStr(204));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(d.Distances(), (std::vector<double>{7, 2.3, 0}));

    // C goes: A and B keep their own distances in their new rows.
    P().ZoneList[1].FunctionUnits.pop_back();
    Script().ExpectForm<TSetFaltAvst>([](TSetFaltAvst& d) {
        ASSERT_EQ(d.StringGrid1->rowCount(), 2);
        EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "A in Z2");
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "2.3");
        EXPECT_EQ(d.StringGrid1->item(1, 1)->text(), "0");
        forms::Click(d, "Button2");
    });
    d.ShowModal();
    // A new emitter starts empty.
    Unit(1, "D", ref);
    Script().ExpectForm<TSetFaltAvst>([](TSetFaltAvst& d) {
        EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "D in Z1");
        // D now holds the row C once had and A had just before. An empty cell shows that neither 7
        // nor 2.3 is inherited and that nothing is calculated until asked for.
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "");
        forms::Click(d, "Button2");
    });
    d.ShowModal();
}

using SetFaltPkt = EnvForms;

// The list has one row for each unit, not for each file: the second unit has two susceptibility
// files but fills a single row.
TEST_F(SetFaltPkt, ChoosesAUnitAndRefusesNoChoice) {
    Unit(0, "Outer unit").RadioFile = "rx.rae";
    U0().Susceptibility = {"s.rsf", "t.rsf"};
    TSetFaltPkt& d = TSetFaltPkt::Instance();
    d.PointIndex = 1;
    Script().ExpectForm<TSetFaltPkt>([](TSetFaltPkt& d) {
        ASSERT_EQ(d.ListBox1->count(), 2);
        EXPECT_EQ(d.ListBox1->item(0)->text(), "Outer unit in O");
        EXPECT_EQ(d.ListBox1->currentRow(), 1);
        // In Qt clearSelection leaves the current row as it was, so the dialog must look at the
        // selection, not at currentRow, to notice that nothing is chosen.
        d.ListBox1->clearSelection();
        ExpectError(161);
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        d.ListBox1->setCurrentRow(1);
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(d.PointIndex, 1);
    EXPECT_EQ(d.ZoneIndex, 1);
    // The first of the unit's two susceptibility files is taken. The receiver stays "Not defined"
    // because the file rx.rae belongs to the other unit.
    EXPECT_EQ(d.ImmunityFile, "s.rsf");
    EXPECT_EQ(d.RadioReceiverFile, "Not defined");
}

using VolgaIn = EnvForms;

// Each accepted Button1Click adds one series to the same plot window, so the series indexes 0 to 3
// below follow the order of the clicks.
TEST_F(VolgaIn, CurvesInDecibelsAndRefusals) {
    TVolgaIn& d = TVolgaIn::Instance();
    Script().ExpectForm<TVolgaIn>([](TVolgaIn& d) {
        d.Button1Click(); // the defaults: MSK, 0 to 5 dB, 100 points
        ASSERT_TRUE(d.PlotWindow);
        chart::Chart& c = *d.PlotWindow->Chart1;
        ASSERT_EQ(c.SeriesAt(0)->Count(), 100);
        EXPECT_EQ(c.SeriesAt(0)->title, "MSK");
        // Both ends are included: 100 points have indexes 0 to 99, and the last lies exactly on
        // the maximum of 5.
        EXPECT_EQ(c.SeriesAt(0)->X(99), 5);
        forms::Click(*d.RadioButton3);
        d.min->setText("5");
        d.max->setText("10");
        d.antal->setText("2");
        d.Button1Click();
        const chart::Series& bpsk = *c.SeriesAt(1);
        EXPECT_EQ(bpsk.title, "BPSK");
        EXPECT_NEAR(bpsk.Y(0), 5.954e-3, 0.001e-3);
        EXPECT_NEAR(bpsk.Y(1), 3.8721e-6, 0.0001e-6);
        // 10 dB is a ratio of 10, so the BPSK value is 0.5 erfc(sqrt(10)), about 3.87e-6. The
        // tight tolerance checks the formula itself, beyond the rounded figure above.
        EXPECT_NEAR(bpsk.Y(1), 0.5 * std::erfc(std::sqrt(10.0)), 1e-15);
        forms::Click(*d.RadioButton5);
        EXPECT_EQ(d.Label1->text(), "Min BEP");
        d.min->setText("1e-5");
        d.max->setText("0.1");
        d.Button1Click();
        // Now the axes are swapped: x is the BEP and y the SNR in dB it needs, about 9.59 dB for
        // 1e-5. The count of 2 is still in force from the previous curve.
        EXPECT_NEAR(c.SeriesAt(2)->Y(0), 9.5879, 1e-4);
        EXPECT_EQ(c.BottomAxis().title, "BEP");
        d.min->setText("0.1");
        d.max->setText("10");
        d.antal->setText("3");
        forms::Click(*d.RadioButton4);
        d.CheckBox1->setChecked(true);
        d.Button1Click();
        // With a logarithmic axis the points are spaced by a constant factor: three points from
        // 0.1 to 10 give 0.1, 1 and 10, where even steps would put 5.05 in the middle.
        EXPECT_EQ(c.SeriesAt(3)->XValues(), (std::vector<double>{0.1, 1, 10}));
        EXPECT_TRUE(c.BottomAxis().logarithmic);
        struct Case {
            const char *min, *max, *count;
            bool snrFromBep, log;
            int message;
        } const cases[] = {
            {"0", "5", "1", false, false, 217},
            {"0", "0.6", "10", true, false, 220},
            {"0", "5", "10", false, true, 221},
        };
        // Every field is set anew for each case, so no case depends on what the one before left in
        // the dialog.
        for (const Case& k : cases) {
            d.min->setText(k.min);
            d.max->setText(k.max);
            d.antal->setText(k.count);
            (k.snrFromBep ? d.RadioButton5 : d.RadioButton4)->setChecked(true);
            d.CheckBox1->setChecked(k.log);
            ExpectError(k.message);
            d.Button1Click();
        }
        // Four curves were accepted, and the three refusals must not have added an empty series.
        EXPECT_EQ(c.SeriesCount(), 4);
        forms::Click(d, "OKBtn");
    });
    d.ShowModal();
    // The plot window goes with the dialog, so the chart reference taken above may be used only
    // before the OK click.
    EXPECT_FALSE(d.PlotWindow);
}

} // namespace
