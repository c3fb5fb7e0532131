#include "analysis/forms/SetBandWidthCorr.h"

#include "analysis/forms/DialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSetBandWidthCorr* SetBandWidthCorr = nullptr;

TSetBandWidthCorr::TSetBandWidthCorr(QWidget* parent) : Form(parent) {
    setObjectName("SetBandWidthCorr");
    const auto tr = analysis::UiText;
    SetCaption(tr("Välj typ av bandbreddskorrigering", "Select type of bandwidth correction"));
    SetHelpContext(120);
    Label1 = analysis::Named<QLabel>(
        this, "Label1",
        tr("Störningar från funktionsenheter korrigeras med radions bandbredd enligt "
           "nedanstående val.",
           "Emission from functional units are corrected with bandwidth of the radio according "
           "to selection below."));
    Label1->setWordWrap(true);
    NoCorr =
        analysis::Named<QRadioButton>(this, "NoCorr",
                                      tr("Ingen korrigering (lämpligt för smalbandig störning)",
                                         "No correction (suitable for narrowband disturbances)"));
    SquareRootCorr = analysis::Named<QRadioButton>(
        this, "SquareRootCorr",
        tr("Proportionellt mot roten ur bandbredden", "Proportional to square root of bandwidth"));
    PropCorr = analysis::Named<QRadioButton>(
        this, "PropCorr", tr("Proportionellt mot bandbredden", "Proportional to bandwidth"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {NoCorr, SquareRootCorr, PropCorr})
        group->addButton(r);
    NoCorr->setChecked(true);
    const analysis::DialogButtons buttons = analysis::AddDialogButtons(*this, "OkBtn");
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
