// The transfer-impedance calculator worked from the keyboard and the mouse:
// each material preset chosen in its list as a user steps to it, and the
// shield kind's radio buttons clicked.
#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "results/forms/VisaGraf.h"
#include "tests/shield/ShieldFixture.h"
#include "tests/support/MouseInput.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

using BerKabelTrPressed = ShieldTest;

// A click on a radio button's circle, where a user clicks it.
void ClickCircle(QRadioButton& button) {
    testsupport::MouseClick(button, QPoint(6, button.height() / 2));
}

// Steps to item `index` of `box` with Home and Down, as a user picks it
// from the keyboard; each step chooses the item it reaches.
void StepTo(QComboBox& box, int index) {
    forms::PressKey(box, Qt::Key_Home);
    for (int k = 0; k < index; ++k)
        forms::PressKey(box, Qt::Key_Down);
}

TEST_F(BerKabelTrPressed, EveryPresetFillsItsField) {
    // The values of the material tables, in their order (S/m, relative permeability).
    const std::vector<std::pair<const char*, double>> conductivity = {
        {"Copper", 57600000}, {"Aluminium", 39600000}, {"Iron", 10300000},
        {"Nickel", 14500000}, {"Tin", 9000000},        {"Brass", 25600000},
        {"Silver", 61000000}, {"Gold", 41000000},      {"Graphite", 30000}};
    const std::vector<std::pair<const char*, double>> permeability = {
        {"Iron", 5000}, {"Nickel", 600}, {"Mu-metal", 100000}, {"Supermalloy", 1000000}};
    const struct {
        const char* box;
        TNumEdit* TBerKabelTr::*field;
        bool braid;
        const std::vector<std::pair<const char*, double>>& table;
    } lists[] = {
        {"ComboBox4", &TBerKabelTr::NumEdit3, true, conductivity},
        {"ComboBox3", &TBerKabelTr::NumEdit4, true, permeability},
        {"ComboBox1", &TBerKabelTr::NumEdit7, false, conductivity},
        {"ComboBox2", &TBerKabelTr::NumEdit8, false, permeability},
    };
    Script().ExpectForm<TBerKabelTr>([&](TBerKabelTr& d) {
        for (const auto& l : lists) {
            SCOPED_TRACE(l.box);
            ClickCircle(*(l.braid ? d.RadioButton1 : d.RadioButton2));
            auto& box = forms::Find<QComboBox>(d, l.box);
            ASSERT_TRUE(box.isVisibleTo(&d));
            const auto& table = l.table;
            ASSERT_EQ(box.count(), int(table.size()));
            // Stepping back to the first item from the last chooses it too.
            for (int k : {int(table.size()) - 1, 0, 1, 2, 3, int(table.size()) / 2 + 1}) {
                (d.*l.field)->SetText("7");
                StepTo(box, k);
                EXPECT_EQ(box.currentText(), table[size_t(k)].first);
                EXPECT_DOUBLE_EQ((d.*l.field)->GetFloatValue(), table[size_t(k)].second)
                    << table[size_t(k)].first;
            }
        }
        forms::Click(d, "CloseBtn");
    });
    BerKabelTr->ShowModal();
}

TEST_F(BerKabelTrPressed, RadioButtonsShowTheirShieldsInputsAndNameTheCurve) {
    Script().ExpectForm<TBerKabelTr>([](TBerKabelTr& d) {
        auto& braid = forms::Find<QGroupBox>(d, "GroupBox2");
        auto& tube = forms::Find<QGroupBox>(d, "GroupBox3");
        EXPECT_TRUE(braid.isVisibleTo(&d));
        EXPECT_FALSE(tube.isVisibleTo(&d));
        d.NumEdit13->setText("2");
        ClickCircle(*d.RadioButton2);
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_FALSE(braid.isVisibleTo(&d));
        EXPECT_TRUE(tube.isVisibleTo(&d));
        forms::Click(d, "ShowPlotBtn");
        ASSERT_TRUE(d.PlotWindow);
        EXPECT_EQ(d.PlotWindow->Chart1->SeriesAt(0)->title, "Homogeneous shield");
        ClickCircle(*d.RadioButton1);
        EXPECT_TRUE(d.RadioButton1->isChecked());
        EXPECT_TRUE(braid.isVisibleTo(&d));
        EXPECT_FALSE(tube.isVisibleTo(&d));
        forms::Click(d, "ShowPlotBtn");
        EXPECT_EQ(d.PlotWindow->Chart1->SeriesAt(1)->title, "Braided shield");
        forms::Click(d, "CloseBtn");
    });
    BerKabelTr->ShowModal();
    EXPECT_FALSE(BerKabelTr->PlotWindow);
}

} // namespace
