/*
 * Offers three exclusive bandwidth corrections and reports the selected one as a number. The radio
 * buttons hold the state: the caller shows the form and then asks CorrectionCode, which reads them
 * at that moment.
 */
#include "analysis/forms/SetBandWidthCorr.h"

#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

// Null until the instance is made, so code that runs earlier must not use it.
TSetBandWidthCorr* SetBandWidthCorr = nullptr;

TSetBandWidthCorr::TSetBandWidthCorr(QWidget* parent) : Form(parent) {
    setObjectName("SetBandWidthCorr");
    SetCaption(Tr("Select type of bandwidth correction", "Välj typ av bandbreddskorrigering"));
    SetHelpContext(120);
    Label1 = forms::Make<QLabel>(
        this, "Label1",
        Tr("Emission from functional units are corrected with bandwidth of the radio according "
           "to selection below.",
           "Störningar från funktionsenheter korrigeras med radions bandbredd enligt "
           "nedanstående val."));
    Label1->setWordWrap(true);
    NoCorr = forms::Make<QRadioButton>(this, "NoCorr",
                                       Tr("No correction (suitable for narrowband disturbances)",
                                          "Ingen korrigering (lämpligt för smalbandig störning)"));
    SquareRootCorr = forms::Make<QRadioButton>(
        this, "SquareRootCorr",
        Tr("Proportional to square root of bandwidth", "Proportionellt mot roten ur bandbredden"));
    PropCorr = forms::Make<QRadioButton>(
        this, "PropCorr", Tr("Proportional to bandwidth", "Proportionellt mot bandbredden"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {NoCorr, SquareRootCorr, PropCorr})
        group->addButton(r);
    // Gives CorrectionCode a defined answer, 0, even before the first showing.
    NoCorr->setChecked(true);
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(NoCorr, 1, 0);
    layout->addWidget(SquareRootCorr, 2, 0);
    layout->addWidget(PropCorr, 3, 0);
    layout->addWidget(OkBtn, 0, 1, Qt::AlignTop);
    layout->addWidget(CancelBtn, 1, 1);
    layout->addWidget(HelpBtn, 2, 1);
}

// NoCorr needs no test, because 0 is what remains when neither other button is checked. A new
// choice needs its own code here as well as a place in the group.
int TSetBandWidthCorr::CorrectionCode() const {
    int code = 0;
    if (SquareRootCorr->isChecked())
        code = 1;
    if (PropCorr->isChecked())
        code = 2;
    return code;
}

void TSetBandWidthCorr::FormShow() {
    // Centred on the window that owns it.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    OkBtn->setFocus();
}
