/*
 * Asks on which side of a zone boundary a port's node lies. The dialog stores no result of its
 * own: a caller shows it and then reads whether the inside button is checked, as the point
 * computation does. One button is always checked, so that reading is valid even before the first
 * showing.
 */
#include "analysis/run/SetInOut.h"

#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

TSetInOut::TSetInOut(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("SetInOut");
    SetCaption(Tr("Define side for node in port on zone boundary",
                  "Definiera sida för nod i port i zongräns"));
    SetHelpContext(14);
    Label1 = forms::Make<QLabel>(
        this, "Label1",
        Tr("You have selected port on zone boundary as computation node. You must "
           "also define which side of the barrier that is intended.",
           "Du har valt port i zongräns som beräkningsnod. Du måste också ange "
           "vilken sida om zongränsen som avses."));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(300);
    inside = forms::Make<QRadioButton>(
        this, "inside",
        Tr("Node is defined inside of zone barrier", "Noden är definierad innanför zongränsen"));
    outside = forms::Make<QRadioButton>(
        this, "outside",
        Tr("Node is defined outside of zone barrier", "Noden är definierad utanför zongränsen"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, inside, outside})
        Panel->addWidget(w);
    // The group keeps the two choices exclusive, so testing one button is enough to know the side.
    auto* group = new QButtonGroup(this);
    group->addButton(inside);
    group->addButton(outside);
    inside->setChecked(true);
    // The side is always answered: there is nothing to cancel.
    CancelBtn->hide();
    HelpBtn = forms::Make<QPushButton>(this, "HelpBtn", Tr("&Help", "&Hjälp"));
    Buttons->insertWidget(2, HelpBtn); // in Cancel's place
    connect(HelpBtn, &QPushButton::clicked, this, &TSetInOut::HelpBtnClick);
}

// With the focus on OK, the side already marked can be accepted from the keyboard at once.
void TSetInOut::FormShow() {
    OKBtn->setFocus();
}

void TSetInOut::HelpBtnClick() {
    ShowDialogHelp();
}
