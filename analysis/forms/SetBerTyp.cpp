/*
 * Presents two exclusive analysis types, with the transient one selected at first. The form has no
 * result of its own: a caller shows it and then reads the radio buttons.
 */
#include "analysis/forms/SetBerTyp.h"

#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

TSetBerTyp::TSetBerTyp(QWidget* parent) : Form(parent) {
    setObjectName("SetBerTyp");
    SetCaption(Tr("Type of analysis", "Beräkningstyp"));
    SetHelpContext(38);
    Tidsanalys = new QRadioButton(Tr("Transient analysis", "Transientanalys"), this);
    Tidsanalys->setObjectName("Tidsanalys");
    Frekvensanalys = new QRadioButton(Tr("Frequency analysis", "Frekvensanalys"), this);
    Frekvensanalys->setObjectName("Frekvensanalys");
    auto* group = new QButtonGroup(this);
    group->addButton(Tidsanalys);
    group->addButton(Frekvensanalys);
    Tidsanalys->setChecked(true);
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "Button1");
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    Button3 = buttons.Help;
    // The call above passes a name for OK only, so Cancel and Help are renamed to match their
    // members.
    Button2->setObjectName("Button2");
    Button3->setObjectName("Button3");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Tidsanalys, 0, 0);
    layout->addWidget(Frekvensanalys, 1, 0);
    layout->addWidget(Button1, 0, 1);
    layout->addWidget(Button2, 1, 1);
    layout->addWidget(Button3, 2, 1);
}

// Puts the focus on OK at each showing, so Enter accepts the current choice.
void TSetBerTyp::FormShow() {
    Button1->setFocus();
}
