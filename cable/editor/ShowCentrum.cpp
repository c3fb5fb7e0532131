/*
 * Lays out a small form with two value labels beside an OK button that closes it; it computes
 * nothing and shows whatever text the labels were given.
 */
#include "cable/editor/ShowCentrum.h"

#include "platform/forms/Kit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

using forms::Make;
using forms::Tr;

TShowCentrum::TShowCentrum(QWidget* parent) : Form(parent) {
    setObjectName("ShowCentrum");
    SetCaption(Tr("Centre for selected conductors", "Centrum för markerade ledare"));
    // The member names stand as text until the editor overwrites them.
    xvalue = Make<QLabel>(this, "xvalue", "xvalue");
    yvalue = Make<QLabel>(this, "yvalue", "yvalue");
    for (QLabel* l : {xvalue, yvalue})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* rows = new QFormLayout;
    rows->addRow(Make<QLabel>(this, "Label1", Tr("X-value:", "X-värde:")), xvalue);
    rows->addRow(Make<QLabel>(this, "Label2", Tr("Y-value:", "Y-värde:")), yvalue);
    QBoxLayout* column = forms::LayOutBeside(*this, rows);
    Button1 = forms::AddButton(*this, column, "Button1", "OK", forms::mrOk);
    column->addStretch();
    SetDefaultButton(Button1);
    connect(Button1, &QPushButton::clicked, this, &TShowCentrum::Button1Click);
}

// Closes the form itself, because a form shown without waiting has no modal loop to end.
void TShowCentrum::Button1Click() {
    close();
}
