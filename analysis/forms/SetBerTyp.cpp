#include "analysis/forms/SetBerTyp.h"

#include "analysis/forms/DialogButtons.h"
#include "platform/system/Help.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

TSetBerTyp::TSetBerTyp(QWidget* parent) : Form(parent) {
    setObjectName("SetBerTyp");
    const auto tr = analysis::UiText;
    SetCaption(tr("Beräkningstyp", "Type of analysis"));
    SetHelpContext(38);
    Tidsanalys = new QRadioButton(tr("Transientanalys", "Transient analysis"), this);
    Tidsanalys->setObjectName("Tidsanalys");
    Frekvensanalys = new QRadioButton(tr("Frekvensanalys", "Frequency analysis"), this);
    Frekvensanalys->setObjectName("Frekvensanalys");
    auto* group = new QButtonGroup(this);
    group->addButton(Tidsanalys);
    group->addButton(Frekvensanalys);
    Tidsanalys->setChecked(true);
    Button1 = analysis::NamedButton(this, "Button1", "OK");
    Button2 = analysis::NamedButton(this, "Button2", tr("Avbryt", "Cancel"));
    Button3 = analysis::NamedButton(this, "Button3", tr("&Hjälp", "&Help"));
    forms::SetButtonResult(Button1, forms::mrOk);
    forms::SetButtonResult(Button2, forms::mrCancel);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button3, &QPushButton::clicked, this, [this] {
        sys::ShowHelp(HelpContext());
        Button1->setFocus();
    });
    auto* layout = new QGridLayout(this);
    layout->addWidget(Tidsanalys, 0, 0);
    layout->addWidget(Frekvensanalys, 1, 0);
    layout->addWidget(Button1, 0, 1);
    layout->addWidget(Button2, 1, 1);
    layout->addWidget(Button3, 2, 1);
}

void TSetBerTyp::FormShow() {
    Button1->setFocus();
}
