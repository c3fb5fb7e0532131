// The shield property dialog: filling and reading back, its checks at OK,
// the braid handed to the braided-shield dialog, and the data-file test.
#include "cable/BerTraParSkrmEd.h"

#include "cable/DefFlatadSkrm.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

using forms::CurrentScript;

// The starting shield of these tests, with lengths as radii and thicknesses: ri 5 and t 0.2 show
// in the dialog as diameters 10 and 10.4. The wire size `diam` is a radius too, so 0.09 stands for
// a wire of 0.18. Changing a number here shifts the diameters worked out in the tests below.
cable::ShieldValues Braid() {
    cable::ShieldValues s;
    s.x = 1.5, s.y = -2, s.ri = 5, s.t = 0.2, s.ti = 0.1;
    s.epsfyllre = 2.25, s.epsfyllim = 0.01, s.sigma = 5.8e7, s.my = 1, s.epsisol = 3;
    s.typ = cable::BraidedShield;
    s.diam = 0.09, s.vinkel = 30, s.antcar = 16, s.anttrad = 7;
    s.namn = "SK 1";
    return s;
}

class BerTraParSkrmEdTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<TBerTraParSkrmEd>();
        dialog_->EnsureCreated();
        dialog_->PathCableShield = temp_.path();
    }
    // Shows the dialog, runs `act` in it and returns the modal result.
    int Run(const std::function<void(TBerTraParSkrmEd&)>& act) {
        // The handler has to be queued before ShowModal, which returns only when the dialog
        // closes. So `act` must end with a click that closes the dialog, on OK or Cancel.
        CurrentScript().ExpectForm<TBerTraParSkrmEd>(act);
        return dialog_->ShowModal();
    }
    // Writes a data file into the test's own folder and returns its full path; an empty result
    // from WriteFileAtomic means that it succeeded.
    std::string File(const std::string& name, const std::string& body) {
        const std::filesystem::path p = temp_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, body), "");
        return p.string();
    }
    // Declared before the dialog, and so destroyed after it: the folder that PathCableShield names
    // outlives the dialog that uses it.
    TempDir temp_;
    std::unique_ptr<TBerTraParSkrmEd> dialog_;
};

// The braid's outer diameter follows from the inner one and the wire radius,
// whatever was typed, and the insulation diameter is raised to it.
TEST_F(BerTraParSkrmEdTest, BraidClosesWithItsOwnOuterDiameter) {
    cable::ShieldValues s = Braid();
    // With no insulation thickness both diameters start at 2 × (5 + 0.2) = 10.4, below the 10.72
    // that the braid works out to. This is what forces the insulation diameter to be raised.
    s.ti = 0; // outer and insulation diameter 10.4 as stored
    dialog_->Fill(s);
    EXPECT_TRUE(dialog_->flatad->isChecked());
    // The outer diameter of a braid is calculated, so its field is locked; the braid button is
    // open and the file button closed, as each belongs to one kind of shield.
    EXPECT_FALSE(dialog_->yd->isEnabled());
    EXPECT_TRUE(dialog_->FlatPropBtn->isEnabled());
    EXPECT_FALSE(dialog_->FileNameBtn->isEnabled());
    EXPECT_EQ(Run([](TBerTraParSkrmEd& d) { forms::Click(d, "OkBtn"); }), forms::mrOk);
    const cable::ShieldValues back = dialog_->Values();
    EXPECT_DOUBLE_EQ(back.ri, 5);
    // The outer diameter is the inner one plus eight wire radii: 10 + 8 × 0.09 = 10.72, which
    // replaces the 10.4 filled in.
    EXPECT_NEAR(back.t, 0.36, 1e-12); // (10.72 − 10) / 2
    // Had the insulation stayed at 10.4, its thickness would come back as (10.4 − 10.72) / 2 =
    // −0.16.
    EXPECT_NEAR(back.ti, 0, 1e-12);
    EXPECT_EQ(dialog_->inkld->text(), dialog_->yd->text());
    EXPECT_EQ(back.typ, cable::BraidedShield);
    EXPECT_EQ(back.namn, "SK 1");
    EXPECT_EQ(back.antcar, 16);
    EXPECT_DOUBLE_EQ(back.epsfyllim, 0.01);
    EXPECT_DOUBLE_EQ(back.x, 1.5);
}

// Each case spoils one value of an otherwise valid braid, so the message that appears can come
// from that value alone. Messages are compared by their string number, and 493 serves two fields,
// which only the focus tells apart.
TEST_F(BerTraParSkrmEdTest, OkRefusesWithTheFirstFailedCheck) {
    struct Case {
        const char* what;
        std::function<void(TBerTraParSkrmEd&)> set;
        int message;
        const char* focus; // nullptr: the focus stays on OK
    } const cases[] = {
        {"x no number", [](TBerTraParSkrmEd& d) { d.xc->setText("x"); }, 200, nullptr},
        {"inner diameter 0", [](TBerTraParSkrmEd& d) { d.id->SetText("0"); }, 232, "id"},
        {"outer equals inner",
         [](TBerTraParSkrmEd& d) {
             // The kind has to change first: for a braid the outer diameter is recalculated at OK,
             // and the 10 typed here would not survive to be checked against the inner diameter.
             d.homogen->setChecked(true);
             d.yd->SetText("10");
         },
         495, "yd"},
        {"filling below 1", [](TBerTraParSkrmEd& d) { d.epsfyllre->SetText("0.5"); }, 493,
         "epsfyllre"},
        {"negative loss", [](TBerTraParSkrmEd& d) { d.epsfyllim->SetText("-1"); }, 494,
         "epsfyllim"},
        {"no conductivity", [](TBerTraParSkrmEd& d) { d.sigma->SetText("0"); }, 234, "sigma"},
        {"permeability below 1", [](TBerTraParSkrmEd& d) { d.my->SetText("0.9"); }, 235, "my"},
        {"jacket below 1", [](TBerTraParSkrmEd& d) { d.epsisol->SetText("0.9"); }, 493,
         "epsisol"},
        {"file kind without a file", [](TBerTraParSkrmEd& d) { d.datafil->setChecked(true); },
         952, "FileNameBtn"},
        // 16 × 7 wires of 0.18 mm at 30° cover 123 % of a 3 mm core.
        {"braid too dense for a smaller core", [](TBerTraParSkrmEd& d) { d.id->SetText("3"); },
         951, "FlatPropBtn"},
    };
    for (const Case& c : cases) {
        // Filling anew wipes out what the previous case spoiled, since all cases share one dialog.
        dialog_->Fill(Braid());
        const int result = Run([&](TBerTraParSkrmEd& d) {
            c.set(d);
            // Puts the focus in a known place, so that the check below can tell a refusal that
            // moves it to the faulty field from one that leaves it alone.
            d.OkBtn->setFocus();
            // Queued before the click, because the message box opens and must be answered while
            // the click is still being handled.
            CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(c.message));
            forms::Click(d, "OkBtn");
            // No modal result yet means that OK was refused and the dialog is still open; the
            // Cancel click below is what lets ShowModal return.
            EXPECT_EQ(d.ModalResult(), forms::mrNone) << c.what;
            EXPECT_EQ(d.focusWidget(), c.focus ? &forms::Find<QWidget>(d, c.focus)
                                               : static_cast<QWidget*>(d.OkBtn))
                << c.what;
            forms::Click(d, "CancelBtn");
        });
        EXPECT_EQ(result, forms::mrCancel) << c.what;
    }
}

TEST_F(BerTraParSkrmEdTest, BraidDataGoThroughTheBraidDialog) {
    dialog_->Fill(Braid());
    Run([](TBerTraParSkrmEd& d) {
        CurrentScript().ExpectForm<TDefFlatadSkrm>([](TDefFlatadSkrm& b) {
            // The braid's diameter is the shield's inner diameter.
            EXPECT_DOUBLE_EQ(b.OuterDiameter, 10);
            EXPECT_DOUBLE_EQ(b.Conductivity, 5.8e7);
            // The braid dialog shows the wire's diameter, the shield dialog keeps its radius: 0.09
            // goes in as 0.18, and the 0.2 typed below comes back as 0.1.
            EXPECT_DOUBLE_EQ(b.diam->GetFloatValue(), 0.18);
            EXPECT_EQ(b.antcar->text(), "16");
            b.diam->SetText("0.2");
            b.anttrad->SetText("8");
            forms::Click(b, "Button1");
        });
        forms::Click(d, "FlatPropBtn");
        EXPECT_DOUBLE_EQ(d.diam, 0.1);
        EXPECT_EQ(d.anttrad, 8);
        // The new wire takes effect at once, without OK in the shield dialog: 10 + 8 × 0.1 = 10.8.
        EXPECT_DOUBLE_EQ(d.yd->GetFloatValue(), 10.8);
        // Cancelled: nothing changes.
        CurrentScript().ExpectForm<TDefFlatadSkrm>(
            [](TDefFlatadSkrm& b) { forms::Click(b, "Button2"); });
        forms::Click(d, "FlatPropBtn");
        EXPECT_DOUBLE_EQ(d.diam, 0.1);
        forms::Click(d, "CancelBtn");
    });
}

// One dialog goes through a good file, a cancelled choice, a file with a warning, a refused file
// and a good one again, so each step starts from the file the step before left behind.
TEST_F(BerTraParSkrmEdTest, ChosenFilesAreTestedAtOnce) {
    // Three columns with a first row at frequency 0 pass without a message. The next file lacks
    // that row and only draws a warning; the third lacks a column and is refused.
    const std::string fromZero = File("a.ztr", "* braid\n\n0 1e-3 0\n1e6 2e-3 5e-4\n");
    const std::string fromMHz = File("b.ztr", "* braid\n\n1e6 2e-3 5e-4\n");
    const std::string twoColumns = File("c.ztr", "0 1e-3\n1e6 2e-3\n");
    cable::ShieldValues s = Braid();
    s.typ = cable::FileShield;
    dialog_->Fill(s);
    EXPECT_TRUE(dialog_->FileNameBtn->isEnabled());
    EXPECT_TRUE(dialog_->yd->isEnabled());
    Run([&](TBerTraParSkrmEd& d) {
        CurrentScript().ExpectOpenFile().WithFileName("").Answer(fromZero.c_str());
        forms::Click(d, "FileNameBtn");
        EXPECT_EQ(d.ztfil.toStdString(), fromZero);
        // Cancelling the chooser keeps the file; it starts at the file chosen.
        CurrentScript().ExpectOpenFile().WithFileName(fromZero.c_str()).Cancel();
        forms::Click(d, "FileNameBtn");
        EXPECT_EQ(d.ztfil.toStdString(), fromZero);
        CurrentScript().ExpectOpenFile().Answer(fromMHz.c_str());
        // A warning does not undo the choice: the file that starts at 1e6 is kept.
        CurrentScript().ExpectMessage().WithCaption("Warning !").WithText(base::LoadStr(388));
        forms::Click(d, "FileNameBtn");
        EXPECT_EQ(d.ztfil.toStdString(), fromMHz);
        CurrentScript().ExpectOpenFile().Answer(twoColumns.c_str());
        CurrentScript().ExpectMessage().WithCaption("Error !").Containing(base::LoadStr(50));
        forms::Click(d, "FileNameBtn");
        // A refused file does not bring back the one chosen before it; the name is cleared, and a
        // file must be chosen again before OK can close the dialog.
        EXPECT_EQ(d.ztfil, "Not defined");
        CurrentScript().ExpectOpenFile().Answer(fromZero.c_str());
        forms::Click(d, "FileNameBtn");
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(dialog_->ModalResult(), forms::mrOk);
    EXPECT_EQ(dialog_->Values().typ, cable::FileShield);
    EXPECT_EQ(dialog_->Values().ztfil, fromZero);
}

} // namespace
