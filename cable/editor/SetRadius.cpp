/*
 * Offers three radio buttons and a number field that together settle one radius. The smallest and
 * largest choices write the caller's values into the field and lock it, while the third unlocks it
 * for typing. OK reads the field whichever button is set, so SmallestRadius and LargestRadius must
 * be filled in before the form is shown.
 */
#include "cable/editor/SetRadius.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using shieldforms::Refuse;

TSetRadius::TSetRadius(QWidget* parent) : Form(parent) {
    setObjectName("SetRadius");
    SetCaption(Tr("Set radius for selected objects", "Sätt radie för markerade objekt"));
    SetHelpContext(70);
    NumEdit1 = shieldforms::NumField(this, "NumEdit1", "0");
    RadioButton1 = Make<QRadioButton>(
        this, "RadioButton1", Tr("Smallest of selected objects", "Minsta av markerade objekt"));
    RadioButton2 = Make<QRadioButton>(
        this, "RadioButton2", Tr("Largest of selected objects", "Största av markerade objekt"));
    RadioButton3 = Make<QRadioButton>(this, "RadioButton3", Tr("Arbitrary", "Valfri"));
    // Checked before the toggles are connected, so RadioButtonClick does not run while the
    // caller's radii are still unset; FormShow does the first fill.
    RadioButton1->setChecked(true);
    auto* body = new QVBoxLayout;
    auto* rows = new QFormLayout;
    rows->addRow(Make<QLabel>(this, "Label1", Tr("Radius:", "Radie:")), NumEdit1);
    body->addLayout(rows);
    body->addWidget(RadioButton1);
    body->addWidget(RadioButton2);
    body->addWidget(RadioButton3);
    const editordialogs::Buttons b =
        editordialogs::AddButtons(*this, body, "Button1", "Button2", "Button3");
    Button1 = b.ok, Button2 = b.cancel, Button3 = b.help;
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioButtonClick();
        });
    connect(Button1, &QPushButton::clicked, this, &TSetRadius::Button1Click);
}

void TSetRadius::RadioButtonClick() {
    const bool typed = RadioButton3->isChecked();
    if (!typed)
        NumEdit1->SetText(QString::fromStdString(
            base::FloatToStr(RadioButton1->isChecked() ? SmallestRadius : LargestRadius)));
    NumEdit1->setEnabled(typed);
}

void TSetRadius::FormShow() {
    if (RadioButton1->isChecked())
        RadioButtonClick(); // the toggle does not fire when it stays checked
    else
        RadioButton1->setChecked(true);
    Button1->setFocus();
}

// Text that gives no number, and a value of zero or less, are refused: ChosenRadius then keeps its
// former value and the modal result becomes mrNone. The assignment relies on Refuse yielding
// false, since v may be empty there.
void TSetRadius::Button1Click() {
    const std::optional<double> v = shieldforms::NumberIn(NumEdit1);
    if (!v ? Refuse(200) : (*v > 0 || Refuse(480, NumEdit1->isEnabled() ? NumEdit1 : nullptr)))
        ChosenRadius = *v;
    else
        SetModalResult(forms::mrNone);
}
