#include "analysis/run/SetInOut.h"

#include "analysis/forms/DialogButtons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSetInOut::TSetInOut(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("SetInOut");
    const auto tr = analysis::UiText;
    SetCaption(tr("Definiera sida för nod i port i zongräns",
                  "Define side for node in port on zone boundary"));
    SetHelpContext(14);
    Label1 = new QLabel(tr("Du har valt port i zongräns som beräkningsnod. Du måste också ange "
                           "vilken sida om zongränsen som avses.",
                           "You have selected port on zone boundary as computation node. You must "
                           "also define which side of the barrier that is intended."),
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setGeometry(16, 14, 265, 60);
    inside = new QRadioButton(
        tr("Noden är definierad innanför zongränsen", "Node is defined inside of zone barrier"),
        this);
    inside->setObjectName("inside");
    inside->setGeometry(16, 90, 265, 24);
    outside = new QRadioButton(
        tr("Noden är definierad utanför zongränsen", "Node is defined outside of zone barrier"),
        this);
    outside->setObjectName("outside");
    outside->setGeometry(16, 120, 265, 24);
    auto* group = new QButtonGroup(this);
    group->addButton(inside);
    group->addButton(outside);
    inside->setChecked(true);
    // The side is always answered: there is nothing to cancel.
    CancelBtn->hide();
    HelpBtn = analysis::NamedButton(this, "HelpBtn", tr("&Hjälp", "&Help"));
    HelpBtn->setGeometry(300, 38, 75, 25);
    connect(HelpBtn, &QPushButton::clicked, this, &TSetInOut::HelpBtnClick);
}

void TSetInOut::FormShow() {
    OKBtn->setFocus();
}

void TSetInOut::HelpBtnClick() {
    ShowDialogHelp();
}
