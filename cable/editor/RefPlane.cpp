/*
 * Lets the user choose between a conducting plane and soil, and shows the soil properties only for
 * the latter. The toggled signals of the two radio buttons lead to planClick or markClick, which
 * set the position label and resize the form around the visible groups. OK checks the position in
 * both cases and the soil values only when soil is chosen, so the radio state decides which fields
 * count.
 */
#include "cable/editor/RefPlane.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <span>

using forms::Make;
using forms::Tr;
using shieldforms::NumField;
using shieldforms::Refuse;

TRefPlane::TRefPlane(QWidget* parent) : Form(parent) {
    setObjectName("RefPlane");
    SetCaption(Tr("Properties for reference", "Egenskaper för referens"));
    SetHelpContext(71);
    GroupBox1 = Make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(Tr("Type of reference", "Typ av referens"));
    plan =
        Make<QRadioButton>(this, "plan", Tr("Perfectly conducting plane", "Perfekt ledande plan"));
    mark = Make<QRadioButton>(this, "mark", Tr("Soil", "Mark"));
    // Laying the buttons out in the group box makes them its children, and as siblings they
    // exclude each other.
    auto* kinds = new QVBoxLayout(GroupBox1);
    kinds->addWidget(plan);
    kinds->addWidget(mark);
    // Set before the signals are connected, so nothing reacts to it; the planClick call at the end
    // of the constructor brings the label and the soil group in line.
    plan->setChecked(true);

    GroupBox2 = Make<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle("Position");
    Label1 = Make<QLabel>(this, "Label1");
    pos = NumField(this, "pos", "0");
    auto* place = new QFormLayout(GroupBox2);
    place->addRow(Label1, pos);

    GroupBox3 = Make<QGroupBox>(this, "GroupBox3");
    GroupBox3->setTitle(Tr("Properties for soil", "Egenskaper för mark"));
    eps = NumField(this, "eps", "1");
    my = NumField(this, "my", "1");
    sigma = NumField(this, "sigma", "1m");
    auto* soil = new QFormLayout(GroupBox3);
    soil->addRow(
        Make<QLabel>(this, "Label2", Tr("Relative permittivity:", "Relativ permittivitet:")), eps);
    soil->addRow(
        Make<QLabel>(this, "Label3", Tr("Relative permeability:", "Relativ permeabilitet:")), my);
    soil->addRow(
        Make<QLabel>(this, "Label4", Tr("Conductivity, [S/m]:", "Ledningsförmåga, [S/m]:")), sigma);

    auto* body = new QVBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(GroupBox2);
    body->addWidget(GroupBox3);
    body->addStretch();
    const editordialogs::Buttons b =
        editordialogs::AddButtons(*this, body, "Button1", "Button2", "Button3");
    Button1 = b.ok, Button2 = b.cancel, Button3 = b.help;
    // Choosing a kind from code does what a click does.
    connect(plan, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            planClick();
    });
    connect(mark, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            markClick();
    });
    connect(Button1, &QPushButton::clicked, this, &TRefPlane::Button1Click);
    planClick();
}

void TRefPlane::planClick() {
    Label1->setText(forms::Str(490));
    GroupBox3->hide();
    // Hiding the group frees its space only in the layout, so the window itself has to be shrunk;
    // markClick grows it again.
    adjustSize();
}

void TRefPlane::markClick() {
    Label1->setText(forms::Str(491));
    GroupBox3->show();
    adjustSize();
}

void TRefPlane::FormShow() {
    Button1->setFocus();
}

void TRefPlane::Button1Click() {
    bool ok = shieldforms::NumberIn(pos).has_value() || Refuse(200);
    // With the plane chosen, text in the hidden soil fields is not looked at, so even an
    // unreadable value there does not block OK.
    if (ok && mark->isChecked()) {
        shieldforms::NumberField f[] = {{eps, 200}, {my, 200}, {sigma, 200}};
        // The first failure stops the chain, giving one message. Permittivity and permeability may
        // be exactly 1, while conductivity must lie strictly between 0 and 1e8: 0 gets message 492
        // and 1e8 gets 497.
        ok = shieldforms::ReadFields(f) && (f[0].value >= 1 || Refuse(493, eps)) &&
             (f[1].value >= 1 || Refuse(235, my)) && (f[2].value > 0 || Refuse(492, sigma)) &&
             (f[2].value < 1e8 || Refuse(497, sigma));
    }
    if (!ok)
        SetModalResult(forms::mrNone);
}
