/*
 * Builds a modal question with two radio buttons and an OK button. The answer stays in the radio
 * buttons, to be read from there once the dialog has closed.
 */
#include "environment/ValRadelTal.h"

#include "environment/Forms.h"
#include "platform/forms/Kit.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TValRadelTal::TValRadelTal(QWidget* parent) : Form(parent) {
    setObjectName("ValRadelTal");
    SetCaption(Tr("Select comparison", "Välj jämförelse"));
    auto* body = new QVBoxLayout;
    auto* label1 = Make<QLabel>(
        this, "Label1",
        Tr("The selected functional unit has both specified radiated susceptibility and radio "
           "properties.",
           "Funktionsenhet som är vald som beräkningspunkt har både en tålighetsfil och en "
           "radioegenskapsfil."));
    label1->setWordWrap(true);
    body->addWidget(label1);
    body->addWidget(Make<QLabel>(
        this, "Label2",
        Tr("You have to select which comparison to do.", "Du måste välja typ av bedömning.")));
    RadioButton1 =
        Make<QRadioButton>(this, "RadioButton1", Tr("Radio reception", "Radiomottagning"));
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", Tr("Suceptibility", "Tålighet"));
    // Set here and not in FormShow, so a form shown a second time still holds the user's last
    // choice.
    RadioButton1->setChecked(true);
    body->addWidget(RadioButton1);
    body->addWidget(RadioButton2);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, row, "Button1", "OK", forms::mrOk);
    SetDefaultButton(Button1);
}

TValRadelTal& TValRadelTal::Instance() {
    return environment::SingleInstance<TValRadelTal>();
}

// Puts the focus on OK at each showing, so that the choice already marked can be accepted straight
// from the keyboard.
void TValRadelTal::FormShow() {
    Button1->setFocus();
}
