// The Templates menu through the editor: the dialogs' defaults give the
// closed-form sizes, the conductors land where they belong, and the coaxial
// cable's computed impedances match the coaxial line's closed form.
#include "cable/ShowCablePar.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/EnkelTrad.h"
#include "cable/editor/FlatKabel.h"
#include "cable/editor/KoaxKabel.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/cable/editor/Refusals.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace {

using forms::CurrentScript;

// Drives the editor form and its template dialogs by script and compares what they leave behind
// with formulas built on this constant, the wave impedance of free space in ohms. The reaction to
// a dialog or message is queued first, then the menu entry or button that opens it is triggered,
// and the results are read once that call returns. The recurring exponent 2π·50 / kZ0 is about
// 0.8339; its exp is 2.3023 and its cosh 1.3683.
constexpr double kZ0 = 376.730367;

class EditorTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        e_.reset(forms::Create<TBerTraParNew>());
        e_->PaintBox1->setFixedSize(600, 400);
        e_->show();
    }
    // Runs before e_ is destroyed, so the form is hidden while it is still whole.
    void TearDown() override { e_->hide(); }
    // Finds the action by its object name. The callers read the outcome right after this call, so
    // whatever dialog or message the action opens must already be queued in the script.
    void Menu(const char* name) { forms::Find<QAction>(*e_, name).trigger(); }
    std::unique_ptr<TBerTraParNew> e_;
};

TEST_F(EditorTemplates, CoaxDefaultsAndItsImpedances) {
    CurrentScript().ExpectForm<TKoaxKabel>([](TKoaxKabel& d) { forms::Click(d, "OkBtn"); });
    Menu("Koaxialkabel1");
    ASSERT_EQ(e_->X.ShieldList.size(), 1u);
    ASSERT_EQ(e_->X.CircList.size(), 1u);
    const double a = 2 * M_PI * 50 / kZ0;
    const section::skarmledare& s = e_->X.ShieldList[0];
    const section::cledare& c = e_->X.CircList[0];
    // The shield's inner diameter is 2·ri = 10, and 10 / 2.3023 = 4.343.
    EXPECT_NEAR(2 * c.r, 10 / std::exp(a), 1e-9); // 4.343 mm
    EXPECT_NEAR(2 * c.r, 4.343, 5e-4);
    // The height follows from solving 60 acosh(h/R) = 50 for h with R = 5: 5 · 1.3683 = 6.842.
    EXPECT_NEAR(s.y, std::cosh(a) * 5, 1e-9); // 6.842 mm above the plane
    EXPECT_NEAR(s.y, 6.842, 5e-4);
    EXPECT_DOUBLE_EQ(s.ri, 5);
    EXPECT_DOUBLE_EQ(s.t, 0.005);
    EXPECT_TRUE(s.marked && c.marked);
    EXPECT_EQ(e_->X.MarkedCount, 2);
    EXPECT_EQ(e_->nocir->text(), "1");
    // Computed: the inner line 50 ohm, the shield over the plane 50 ohm with
    // its wall of 1.001 ri (closed forms 60 ln(D/d) and 60 acosh(h/R)).
    CurrentScript().ExpectForm<TShowCablePar>([](TShowCablePar& w) {
        const Eigen::MatrixXd& Z = w.Results.Z;
        ASSERT_EQ(Z.rows(), 2);
        // Row 0 is the shield and row 1 the inner wire, both against the plane. The wire's own
        // value contains the shield's, so only the difference is the impedance of the coaxial
        // line.
        EXPECT_NEAR(Z(1, 1) - Z(0, 0), 50, 50 * 1e-4);
        // The wall of 0.005 makes the outer radius 5.005 while the height stays 5·cosh(a), so the
        // value falls slightly below the 50 ohm the template was asked for.
        const double outer = kZ0 / (2 * M_PI) * std::acosh(std::cosh(2 * M_PI * 50 / kZ0) / 1.001);
        EXPECT_NEAR(Z(0, 0), outer, outer * 1e-3); // 49.91 ohm
        EXPECT_NEAR(Z(0, 0), 49.91, 0.05);
        w.close();
    });
    forms::Click(*e_, "CompBtn");
}

TEST_F(EditorTemplates, SingleWireAndFlatCable) {
    CurrentScript().ExpectForm<TEnkelTrad>([](TEnkelTrad& d) { forms::Click(d, "OkBtn"); });
    Menu("Enkeltrdverjordplan1");
    ASSERT_EQ(e_->X.CircList.size(), 1u);
    EXPECT_NEAR(e_->X.CircList[0].y, 5 * std::cosh(2 * M_PI * 50 / kZ0), 1e-9); // 6.842
    EXPECT_DOUBLE_EQ(e_->X.CircList[0].r, 5);

    // New asks about the unsaved wire (No: dropped) and puts the origin back
    // at the lower left corner.
    CurrentScript().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrNo);
    Menu("Ny1");
    CurrentScript().ExpectForm<TFlatKabel>([](TFlatKabel& d) { forms::Click(d, "OkBtn"); });
    Menu("Flatkabel1");
    ASSERT_EQ(e_->X.CircList.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const section::cledare& c = e_->X.CircList[size_t(k)];
        // The centres lie at 0.63, 1.90, 3.17, 4.44 and 5.71. Each wire is 0.88 wide with its
        // insulation, which leaves 0.39 between neighbours.
        EXPECT_NEAR(c.x, 0.63 + 1.27 * k, 1e-9) << k;
        EXPECT_NEAR(c.y, 0.88, 1e-9) << k;
        EXPECT_DOUBLE_EQ(c.r, 0.19);
        EXPECT_DOUBLE_EQ(c.t, 0.25);
        EXPECT_EQ(c.eps, 3.5);
        EXPECT_EQ(c.namn, "L" + std::to_string(k + 1));
    }
    // Cancelling a template adds nothing.
    CurrentScript().ExpectForm<TFlatKabel>([](TFlatKabel& d) { forms::Click(d, "CancelBtn"); });
    Menu("Flatkabel1");
    EXPECT_EQ(e_->X.CircList.size(), 5u);
}

TEST(TemplateDialogs, ChosenQuantityAndRefusals) {
    auto k = std::unique_ptr<TKoaxKabel>(forms::Create<TKoaxKabel>());
    // Makes the permittivity the computed quantity. The choice outlives this click: the first
    // showing below and the refusal table both depend on it.
    k->compreleps->click();
    EXPECT_EQ(k->releps->text(), "?");
    EXPECT_EQ(k->innerdia->text(), "");
    EXPECT_EQ(k->ComputedQuantity, 3);
    // 75 ohm in a 4.8 mm shield around 1 mm: (Z0 ln 4.8 / (2π 75))² ≈ 1.57.
    CurrentScript().ExpectForm<TKoaxKabel>([](TKoaxKabel& d) {
        d.skarmdia->SetText("4.8");
        d.innerdia->SetText("1");
        d.inreimpedans->SetText("75");
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(k->ShowModal(), forms::mrOk);
    EXPECT_NEAR(k->Result.FillEps, std::pow(kZ0 * std::log(4.8) / (2 * M_PI * 75), 2), 1e-12);
    EXPECT_NEAR(k->Result.FillEps, 1.57, 0.01);
    // At 100 ohm the same formula gives (59.96 · ln 4.8 / 100)² ≈ 0.88, which no filling can have.
    // The second case makes the two diameters equal, so equality is refused too.
    const Refusal<TKoaxKabel> cases[] = {
        {"100 ohm needs a permittivity below 1",
         [](TKoaxKabel& d) { d.inreimpedans->SetText("100"); }, 851, "skarmdia"},
        {"shield not larger", [](TKoaxKabel& d) { d.skarmdia->SetText("1"); }, 847, "skarmdia"},
        {"impedance 0", [](TKoaxKabel& d) { d.yttreimpedans->SetText("0"); }, 849, "yttreimpedans"},
        {"diameter no number", [](TKoaxKabel& d) { d.innerdia->setText("d"); }, 200, nullptr},
    };
    ExpectRefusals<TKoaxKabel>(
        *k, cases,
        [](TKoaxKabel& d) {
            d.skarmdia->SetText("4.8");
            d.innerdia->SetText("1");
            d.inreimpedans->SetText("75");
            d.yttreimpedans->SetText("50");
        },
        "OkBtn", "CancelBtn");

    auto w = std::unique_ptr<TEnkelTrad>(forms::Create<TEnkelTrad>());
    const Refusal<TEnkelTrad> wireCases[] = {
        {"diameter 0", [](TEnkelTrad& d) { d.dia->SetText("0"); }, 848, "dia"},
        {"impedance 0", [](TEnkelTrad& d) { d.impedans->SetText("0"); }, 849, "impedans"},
    };
    ExpectRefusals<TEnkelTrad>(
        *w, wireCases,
        [](TEnkelTrad& d) {
            d.dia->SetText("10");
            d.impedans->SetText("50");
        },
        "OkBtn", "CancelBtn");
    // Clicked only after the refusals, because their table types the diameter as an entry; from
    // here on it is computed from height and impedance.
    w->compdia->click();
    CurrentScript().ExpectForm<TEnkelTrad>([](TEnkelTrad& d) {
        d.height->SetText("6.842");
        d.impedans->SetText("50");
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(w->ShowModal(), forms::mrOk);
    // The result holds a radius, hence the factor 2. With these entries the diameter is 13.684 /
    // 1.3683, about 10, which undoes the template's default case.
    EXPECT_NEAR(2 * w->Result.SingleWireRadius, 6.842 * 2 / std::cosh(2 * M_PI * 50 / kZ0), 1e-9);
}

} // namespace
