/*
 * Lets the user choose between deleting and adding a node on a cable, and changes no model data
 * itself. The outcome is the button that closed the dialog together with the state of the two
 * radio buttons.
 */
#include "dialogs/EditNode.h"

#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TEditNode* EditNode = nullptr;

using forms::Make;
using forms::Tr;

TEditNode::TEditNode(QWidget* parent) : Form(parent) {
    setObjectName("EditNode");
    SetCaption(Tr("Add/delete node on cable", "Lägg till/ta bort nod på kabel"));
    SetHelpContext(6);
    seno = Make<QLabel>(this, "seno");
    Nodno = Make<QLabel>(this, "Nodno");
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", Tr("Delete node", "Ta bort nod"));
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", Tr("Add node", "Lägg till ny nod"));
    // The group keeps the two choices exclusive, whichever widget holds the buttons.
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButton1);
    group->addButton(RadioButton2);
    RadioButton1->setChecked(true);
    auto* names = new QFormLayout;
    names->addRow(Make<QLabel>(this, "Label1", Tr("Cable:", "Kabel:")), seno);
    names->addRow(Make<QLabel>(this, "Label2", Tr("Node:", "Nod:")), Nodno);
    auto* body = new QVBoxLayout;
    body->addLayout(names);
    body->addWidget(forms::Separator(this, "Bevel1"));
    body->addWidget(RadioButton1);
    body->addWidget(RadioButton2);
    body->addStretch(1);
    // The body is laid out on the form; the column returned here takes the dialog buttons.
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::OkButton | forms::CancelButton);
    OKBtn = b.Ok;
    CancelBtn = b.Cancel;
    // Takes OKBtn, so it must come after the assignment above.
    Button3 = forms::AddHelpButton(*this, column, "Button3", OKBtn);
}

void TEditNode::FormActivate() {
    // "Delete node" is the choice each time the dialog comes up.
    RadioButton1->setChecked(true);
}

// Focus starts on OK, so Enter accepts the preset choice.
void TEditNode::FormShow() {
    OKBtn->setFocus();
}
