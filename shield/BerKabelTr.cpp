/*
 * Dialog that collects a cable shield's data, checks them and plots the shield's transfer
 * impedance over frequency. The radio buttons choose between a braided and a homogeneous shield;
 * the choice decides which group is visible, which fields CheckInput reads and which text goes
 * with the plot, so button and group must change together, as the two click handlers see to.
 * ShowPlotBtnClick checks the shield, then the frequencies, then plots. PlotWindow is the state
 * shared by plotting, closing and destruction.
 */
#include "shield/BerKabelTr.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/forms/VisaGraf.h"
#include "shield/ShieldForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using forms::Make;
using forms::Tr;
using shieldforms::NumberIn;
using shieldforms::NumField;
using shieldforms::Refuse;

TBerKabelTr* BerKabelTr = nullptr;

namespace {

// One row of a group: label, field and, when given, a preset box.
void Row(QGridLayout* grid, QWidget* parent, const char* labelName, const Tr& label, QWidget* field,
         QWidget* presets = nullptr) {
    // Read once before anything is added, since placing the label already raises rowCount and the
    // field would land a row lower.
    const int r = grid->rowCount();
    grid->addWidget(Make<QLabel>(parent, labelName, label), r, 0);
    grid->addWidget(field, r, 1);
    if (presets)
        grid->addWidget(presets, r, 2);
}

} // namespace

TBerKabelTr::TBerKabelTr(QWidget* parent) : Form(parent) {
    setObjectName("BerKabelTr");
    SetCaption(Tr("Calculation of transfer impedance", "Beräkning av kopplingsimpedans"));
    SetHelpContext(39);
    auto* GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Type of shield", "Typ av kabelskärm"));
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", Tr("Braided shield", "Flätad skärm"));
    RadioButton2 =
        Make<QRadioButton>(this, "RadioButton2", Tr("Homogeneous shield", "Homogen skärm"));
    auto* kinds = new QVBoxLayout(GroupBox1);
    kinds->addWidget(RadioButton1);
    kinds->addWidget(RadioButton2);
    RadioButton1->setChecked(true);

    const Tr diameter("Outer diameter [m]:", "Yttre diameter [m]:");
    const Tr conductivity("Conductivity, [S/m]:", "Ledningsförmåga, [S/m]:");
    const Tr permeability("Relative permeability:", "Relativ permeabilitet:");

    GroupBox2 = Make<QGroupBox>(this, "GroupBox2", Tr("Braided shield", "Flätad skärm"));
    NumEdit1 = NumField(this, "NumEdit1", "10m");
    NumEdit2 = NumField(this, "NumEdit2", "1m");
    NumEdit3 = NumField(this, "NumEdit3", "60M");
    NumEdit4 = NumField(this, "NumEdit4", "1");
    NumEdit9 = NumField(this, "NumEdit9", "90");
    NumEdit10 = NumField(this, "NumEdit10", "30");
    NumEdit14 = NumField(this, "NumEdit14", "7");
    ComboBox4 = Make<QComboBox>(this, "ComboBox4");
    ComboBox3 = Make<QComboBox>(this, "ComboBox3");
    // The rows are created with the dialog as parent, but Qt's layout moves them into the group
    // box, so hiding the box hides its fields too.
    auto* braid = new QGridLayout(GroupBox2);
    Row(braid, this, "Label1", diameter, NumEdit1);
    Row(braid, this, "Label2", Tr("Wire diameter [m]:", "Ledardiameter [m]:"), NumEdit2);
    Row(braid, this, "Label3", conductivity, NumEdit3, ComboBox4);
    Row(braid, this, "Label4", permeability, NumEdit4, ComboBox3);
    Row(braid, this, "Label9", Tr("Optical coverage, [%]:", "Optisk täckning, [%]:"), NumEdit9);
    Row(braid, this, "Label10", Tr("Weave angle, [deg]:", "Flätningsvinkel, [grader]:"), NumEdit10);
    Row(braid, this, "Label14", Tr("Number of carriers:", "Antal bärare:"), NumEdit14);

    GroupBox3 = Make<QGroupBox>(this, "GroupBox3", Tr("Homogeneous shield", "Homogen skärm"));
    NumEdit5 = NumField(this, "NumEdit5", "10m");
    NumEdit6 = NumField(this, "NumEdit6", "1m");
    NumEdit7 = NumField(this, "NumEdit7", "60M");
    NumEdit8 = NumField(this, "NumEdit8", "1");
    ComboBox1 = Make<QComboBox>(this, "ComboBox1");
    ComboBox2 = Make<QComboBox>(this, "ComboBox2");
    auto* tube = new QGridLayout(GroupBox3);
    Row(tube, this, "Label5", diameter, NumEdit5);
    Row(tube, this, "Label6", Tr("Thickness [m]:", "Skärmtjocklek [m]:"), NumEdit6);
    Row(tube, this, "Label7", conductivity, NumEdit7, ComboBox1);
    Row(tube, this, "Label8", permeability, NumEdit8, ComboBox2);
    // The pairs follow no common numbering: in the braided group ComboBox4 sets the conductivity
    // in NumEdit3 and ComboBox3 the permeability in NumEdit4. Compare with the rows above when
    // changing either.
    shieldforms::ConnectPresets(ComboBox1, shieldforms::ConductivityPresets(), NumEdit7);
    shieldforms::ConnectPresets(ComboBox2, shieldforms::PermeabilityPresets(), NumEdit8);
    shieldforms::ConnectPresets(ComboBox3, shieldforms::PermeabilityPresets(), NumEdit4);
    shieldforms::ConnectPresets(ComboBox4, shieldforms::ConductivityPresets(), NumEdit3);

    auto* GroupBox5 =
        Make<QGroupBox>(this, "GroupBox5", Tr("Frequencies for plot", "Frekvensområde för kurva"));
    NumEdit11 = NumField(this, "NumEdit11", "100");
    NumEdit12 = NumField(this, "NumEdit12", "1G");
    NumEdit13 = NumField(this, "NumEdit13", "100");
    // This field holds a count, not a physical quantity, so the engineering format is switched off
    // for it.
    NumEdit13->SetFormatEngineering(false);
    CheckBox1 = Make<QCheckBox>(
        this, "CheckBox1", Tr("Logarithmic frequency stepping", "Logaritmisk frekvensstegning"));
    CheckBox1->setChecked(true);
    auto* freq = new QGridLayout(GroupBox5);
    Row(freq, this, "Label11", Tr("Lowest frequency , [Hz]:", "Lägsta frekvens , [Hz]:"),
        NumEdit11);
    Row(freq, this, "Label12", Tr("Highest frequency, [Hz]:", "Högsta frekvens, [Hz]:"), NumEdit12);
    Row(freq, this, "Label13", Tr("Number of frequencies:", "Antal frekvenser:"), NumEdit13);
    freq->addWidget(CheckBox1, freq->rowCount(), 0, 1, 2);

    auto* body = new QGridLayout;
    body->addWidget(GroupBox1, 0, 0);
    body->addWidget(GroupBox5, 1, 0);
    // The two shield groups have a column each over both rows; as only one is visible at a time,
    // and Qt gives a hidden widget no room, they appear to share one place.
    body->addWidget(GroupBox2, 0, 1, 2, 1);
    body->addWidget(GroupBox3, 0, 2, 2, 1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    ShowPlotBtn = forms::AddButton(*this, row, "ShowPlotBtn", Tr("Show plot", "Visa kurva"));
    CloseBtn = forms::AddButton(*this, row, "CloseBtn", Tr("Close", "Stäng"), forms::mrOk);
    HelpBtn = forms::AddHelpButton(*this, row, "HelpBtn", CloseBtn);
    HelpBtn->setText(Tr("&Help", "&Hjälp"));
    SetDefaultButton(CloseBtn);

    // clicked fires on user action and not on setChecked, so the handlers can set the button
    // themselves without being called again.
    connect(RadioButton1, &QRadioButton::clicked, this, &TBerKabelTr::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TBerKabelTr::RadioButton2Click);
    connect(ShowPlotBtn, &QPushButton::clicked, this, &TBerKabelTr::ShowPlotBtnClick);
    GroupBox3->hide();
}

// Covers a dialog destroyed without FormClose; after a normal close this is the second call on the
// same PlotWindow.
TBerKabelTr::~TBerKabelTr() {
    shieldforms::ClosePlotWindow(PlotWindow);
}

void TBerKabelTr::FormShow() {
    // Each showing goes back to the braided shield, whatever was chosen before.
    RadioButton1Click();
    // Replaces the 60M set in the constructor and anything typed since, in both conductivity
    // fields; the other fields keep their contents.
    for (TNumEdit* e : {NumEdit7, NumEdit3})
        e->SetText(QString::fromStdString(base::FloatToStr(5.76e7)));
    CloseBtn->setFocus();
}

void TBerKabelTr::RadioButton1Click() {
    RadioButton1->setChecked(true);
    GroupBox2->show();
    GroupBox3->hide();
}

void TBerKabelTr::RadioButton2Click() {
    RadioButton2->setChecked(true);
    GroupBox3->show();
    GroupBox2->hide();
}

std::optional<kabel::ShieldSpec> TBerKabelTr::CheckInput() {
    using shieldforms::NumberField;
    using shieldforms::ReadFields;
    if (RadioButton1->isChecked()) {
        // The order of the entries fixes the indexes used below and differs from the screen:
        // coverage and angle come before conductivity and permeability. Change the array and the
        // f[...] lines together.
        NumberField f[] = {{NumEdit1, 315},       {NumEdit2, 316}, {NumEdit9, 317},
                           {NumEdit10, 318},      {NumEdit3, 309}, {NumEdit4, 310},
                           {NumEdit14, 319, true}};
        if (!ReadFields(f))
            return std::nullopt;
        const double D = f[0].value, wd = f[1].value, K = f[2].value, psi = f[3].value;
        const double sig = f[4].value, mur = f[5].value, car = f[6].value;
        // The chain stops at the first failed test, so Refuse is called once at most, and it
        // relies on Refuse giving false. The comparisons are written so that NaN fails them too.
        // Twice the wire diameter must stay below D: with D = 0.01, 0.001 passes and 0.005 does
        // not.
        const bool ok = (D > 0 || Refuse(240, NumEdit1)) && (wd > 0 || Refuse(241, NumEdit2)) &&
                        (2 * wd < D || Refuse(242, NumEdit2)) &&
                        ((K > 0 && K < 100) || Refuse(243, NumEdit9)) &&
                        ((psi > 0 && psi < 90) || Refuse(244, NumEdit10)) &&
                        (car > 0 || Refuse(245, NumEdit14)) && (sig > 0 || Refuse(234, NumEdit3)) &&
                        (mur >= 1 || Refuse(235, NumEdit4));
        if (!ok)
            return std::nullopt;
        // Filled by position: coverage goes in as a fraction, 90 % becoming 0.9, while the angle
        // stays in degrees.
        return kabel::ShieldSpec{D, sig, mur, wd, car, -1, K * 0.01, psi};
    }
    NumberField f[] = {{NumEdit5, 315}, {NumEdit6, 320}, {NumEdit7, 309}, {NumEdit8, 310}};
    if (!ReadFields(f))
        return std::nullopt;
    const double D = f[0].value, t = f[1].value, sig = f[2].value, mur = f[3].value;
    const bool ok = (D > 0 || Refuse(240, NumEdit5)) && (t > 0 || Refuse(246, NumEdit6)) &&
                    (2 * t < D || Refuse(247, NumEdit6)) && (sig > 0 || Refuse(234, NumEdit7)) &&
                    (mur >= 1 || Refuse(235, NumEdit8));
    if (!ok)
        return std::nullopt;
    // The wall thickness takes the place the wire diameter has above, and carriers, coverage and
    // angle are 0, as a tube has none.
    return kabel::ShieldSpec{D, sig, mur, t, 0, -1, 0, 0};
}

void TBerKabelTr::ShowPlotBtnClick() {
    // Shield and frequencies are both read before the plot is touched, so a refused value leaves
    // an open plot as it was.
    const std::optional<kabel::ShieldSpec> spec = CheckInput();
    if (!spec)
        return;
    const std::optional<Eigen::VectorXd> f =
        shieldforms::ReadPlotFrequencies(NumEdit11, NumEdit12, NumEdit13, CheckBox1->isChecked());
    if (!f)
        return;
    // A window closed by hand comes back with its left axis logarithmic again.
    shieldforms::PlotTransferImpedance(
        PlotWindow, this, *spec, *f,
        (RadioButton1->isChecked() ? RadioButton1 : RadioButton2)->text(), CheckBox1->isChecked(),
        shieldforms::ResetLeftAxis::WhenHidden);
}

void TBerKabelTr::FormClose() {
    shieldforms::ClosePlotWindow(PlotWindow);
}
