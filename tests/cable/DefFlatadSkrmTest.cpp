// The braided-shield dialog: its checks in order, the coverage limit, and the
// plot against the transfer-impedance model's values for a published braid.
#include "cable/DefFlatadSkrm.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "results/forms/VisaGraf.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <memory>

namespace {

using forms::CurrentScript;

// Gives each test its own dialog, already holding a braid that CheckBraid accepts, so a test
// states just the values it departs from.
class DefFlatadSkrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<TDefFlatadSkrm>();
        dialog_->EnsureCreated();
        // Braid writes through the control pointers, so it comes after EnsureCreated.
        Braid(3.204, "0.127", "30", "16", "7");
    }
    // The opener's part: the shield diameter, copper, and the braid fields.
    void Braid(double D, const char* wd, const char* psi, const char* car, const char* nc) {
        TDefFlatadSkrm& d = *dialog_;
        // The diameter and the material values are plain members set by whoever opens the dialog,
        // while the other four are text fields and can hold unreadable input.
        d.OuterDiameter = D;
        d.Conductivity = 5.8e7;
        d.RelPermeability = 1;
        d.diam->SetText(wd);
        d.vinkel->SetText(psi);
        d.antcar->SetText(car);
        d.anttrad->SetText(nc);
    }
    std::unique_ptr<TDefFlatadSkrm> dialog_;
};

TEST_F(DefFlatadSkrmTest, ChecksRefuseWithTheirMessageAndFocus) {
    TDefFlatadSkrm& d = *dialog_;
    // The rows probe both sides of the limits. With diam 0.127 a D of 0.254, exactly twice that,
    // is refused and 0.2541 passes; vinkel 0 and 90 are refused and 89.9 passes. The coverages
    // noted in the last rows agree with antcar * anttrad * diam / (2 pi D cos vinkel): 16 * 7 *
    // 0.127 = 14.224, over 14.148 for D = 2.6 and over 14.692 for D = 2.7.
    struct Case {
        double D;
        const char *wd, *psi, *car, *nc;
        int message; // 0: accepted
        // The field that must hold the focus after a refusal; nullptr means it stays on Button1,
        // as for unreadable text (200) and for antcar 1.5 (199).
        TNumEdit* TDefFlatadSkrm::*focus;
    } const cases[] = {
        {3.204, "0.127", "30", "16", "7", 0, nullptr},
        {3.204, "abc", "30", "16", "7", 200, nullptr},
        {3.204, "0", "30", "16", "7", 241, &TDefFlatadSkrm::diam},
        {0.254, "0.127", "30", "1", "1", 242, &TDefFlatadSkrm::diam},
        {0.2541, "0.127", "30", "1", "1", 0, nullptr},
        {3.204, "0.127", "x", "16", "7", 200, nullptr},
        {3.204, "0.127", "0", "16", "7", 244, &TDefFlatadSkrm::vinkel},
        {3.204, "0.127", "90", "16", "7", 244, &TDefFlatadSkrm::vinkel},
        {3.204, "0.01", "89.9", "1", "1", 0, nullptr},
        {3.204, "0.127", "30", "1.5", "7", 199, nullptr},
        {3.204, "0.127", "30", "0", "7", 245, &TDefFlatadSkrm::antcar},
        {3.204, "0.127", "30", "16", "0", 288, &TDefFlatadSkrm::anttrad},
        // The published braid on a thinner core: coverage 100.5 % and 96.8 %.
        {2.6, "0.127", "30", "16", "7", 951, &TDefFlatadSkrm::antcar},
        {2.7, "0.127", "30", "16", "7", 0, nullptr},
    };
    for (const Case& c : cases) {
        Braid(c.D, c.wd, c.psi, c.car, c.nc);
        // The previous row may have left the focus in a field; without this reset an unmoved focus
        // could not be told from a moved one.
        d.Button1->setFocus();
        // Queued before CheckBraid runs, because the message comes up inside that call.
        if (c.message)
            CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(c.message));
        EXPECT_EQ(d.CheckBraid().has_value(), c.message == 0) << c.D << " " << c.wd;
        EXPECT_EQ(d.focusWidget(), c.focus ? static_cast<QWidget*>(d.*c.focus)
                                           : static_cast<QWidget*>(d.Button1))
            << c.D << " " << c.wd;
    }
}

TEST_F(DefFlatadSkrmTest, OkStaysOpenOnAnOverfilledBraid) {
    Braid(2.6, "0.127", "30", "16", "7");
    CurrentScript().ExpectForm<TDefFlatadSkrm>([](TDefFlatadSkrm& d) {
        CurrentScript().ExpectMessage().WithText(base::LoadStr(951));
        forms::Click(d, "Button1");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        // The diameter can change while the dialog is open: at 2.7 the same fields give 96.8 % and
        // the second click is accepted.
        d.OuterDiameter = 2.7;
        forms::Click(d, "Button1");
    });
    EXPECT_EQ(dialog_->ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog_->antcar->GetIntValue(), 16);
}

TEST_F(DefFlatadSkrmTest, PlotOfThePublishedBraid) {
    CurrentScript().ExpectForm<TDefFlatadSkrm>([](TDefFlatadSkrm& d) {
        d.flow->SetText("10M");
        d.fhigh->SetText("100M");
        d.nofreq->SetText("2");
        forms::Click(d, "CompBtn");
        // A failed ASSERT returns from this lambda and not from the test.
        ASSERT_TRUE(d.PlotWindow);
        const chart::Chart& chart = *d.PlotWindow->Chart1;
        ASSERT_EQ(chart.SeriesCount(), 1);
        const chart::Series& s = *chart.SeriesAt(0);
        EXPECT_EQ(s.title, "Braided shield");
        ASSERT_EQ(s.Count(), 2);
        EXPECT_DOUBLE_EQ(s.X(0), 1e7);
        EXPECT_DOUBLE_EQ(s.X(1), 1e8);
        EXPECT_NEAR(s.Y(0), 18.85e-3, 0.001 * 18.85e-3);
        EXPECT_NEAR(s.Y(1), 183.9e-3, 0.001 * 183.9e-3);
        EXPECT_TRUE(d.PlotWindow->Chart1->LeftAxis().logarithmic);
        // Linear stepping: the bottom axis turns linear with 9 minor ticks.
        d.log->setChecked(false);
        // Three points stepped linearly put the middle one at (1e7 + 1e8) / 2 = 5.5e7; logarithmic
        // stepping would give about 3.16e7.
        d.nofreq->SetText("3");
        forms::Click(d, "CompBtn");
        // The second run adds its curve to the same chart, so the reference taken above still
        // shows the current state.
        ASSERT_EQ(chart.SeriesCount(), 2);
        EXPECT_DOUBLE_EQ(chart.SeriesAt(1)->X(1), 5.5e7);
        EXPECT_FALSE(d.PlotWindow->Chart1->BottomAxis().logarithmic);
        EXPECT_EQ(d.PlotWindow->Chart1->BottomAxis().minorTickCount, 9);
        // One frequency is refused before anything is plotted.
        d.nofreq->SetText("1");
        CurrentScript().ExpectMessage().WithText(base::LoadStr(238));
        forms::Click(d, "CompBtn");
        EXPECT_EQ(chart.SeriesCount(), 2);
        // A window that holds curves keeps its left axis; one emptied while
        // shown turns it logarithmic again.
        d.nofreq->SetText("2");
        // Set to linear by hand, so that the check after the click shows whether plotting touched
        // the axis.
        d.PlotWindow->Chart1->LeftAxis().logarithmic = false;
        forms::Click(d, "CompBtn");
        EXPECT_FALSE(d.PlotWindow->Chart1->LeftAxis().logarithmic);
        d.PlotWindow->Chart1->RemoveAllSeries();
        forms::Click(d, "CompBtn");
        EXPECT_TRUE(d.PlotWindow->Chart1->LeftAxis().logarithmic);
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(dialog_->ShowModal(), forms::mrCancel);
    // Closing the dialog closes its plot window.
    EXPECT_FALSE(dialog_->PlotWindow);
}

} // namespace
