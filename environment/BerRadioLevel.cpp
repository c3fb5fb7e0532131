/*
 * Turns a maximal BEP, a signal strength and a modulation into a permissible noise level through
 * envfiles::RadioLevel. Compute and OK share one calculation, and the result label carries its
 * outcome: "?" stands for no value, other text for a computed one. OK is let through only when the
 * label holds a value, so the opener can read it after the form closes.
 */
#include "environment/BerRadioLevel.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Radio.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TBerRadioLevel::TBerRadioLevel(QWidget* parent) : Form(parent) {
    setObjectName("BerRadioLevel");
    SetCaption(Tr("Calculation of permissible noise level for radio",
                  "Beräkning av tillåten störnivå för radiomottagare"));
    SetHelpContext(59);
    auto* grid = new QGridLayout;
    maxbep = Make<TNumEdit>(this, "maxbep");
    maxbep->setText("1e-4");
    signal = Make<TNumEdit>(this, "signal");
    signal->setText("40");
    Button1 = Make<QPushButton>(this, "Button1", Tr("Speech", "Tal"));
    Button2 = Make<QPushButton>(this, "Button2", "Data");
    grid->addWidget(Make<QLabel>(this, "Label1", Tr("Maximal BEP", "Maximal BEP")), 0, 0);
    grid->addWidget(maxbep, 0, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(Button2, 0, 3);
    auto* modulation = new QVBoxLayout;
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", "MSK");
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", "DPSK");
    RadioButton3 = Make<QRadioButton>(this, "RadioButton3", "BPSK");
    // One button has to be on from the start. The three share a parent, so Qt keeps them
    // exclusive, and ComputeBtnClick can take BPSK for the case that is neither MSK nor DPSK.
    RadioButton1->setChecked(true);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        modulation->addWidget(b);
    grid->addWidget(Make<QLabel>(this, "Label2", Tr("Modulation type", "Modulationstyp")), 1, 0,
                    Qt::AlignTop);
    grid->addLayout(modulation, 1, 1, 1, 3);
    grid->addWidget(
        Make<QLabel>(this, "Label3", Tr("Signal strength [dBuV/m]", "Signalstyrka [dBuV/m]")), 2,
        0);
    grid->addWidget(signal, 2, 1);
    auto* label4 = Make<QLabel>(
        this, "Label4", Tr("Permissible noise level [dBuV/m]:", "Tillåten störnivå [dBuV/m]:"));
    label4->setStyleSheet("color: blue");
    result = Make<QLabel>(this, "result", "?");
    result->setStyleSheet("color: blue");
    grid->addWidget(label4, 3, 0);
    grid->addWidget(result, 3, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, grid);
    OkBtn = forms::AddButton(*this, column, "OkBtn", "OK", forms::mrOk);
    CancelBtn =
        forms::AddButton(*this, column, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    HelpBtn = forms::AddHelpButton(*this, column, "HelpBtn", OkBtn);
    ComputeBtn = forms::AddButton(*this, column, "ComputeBtn", Tr("Compute", "Beräkna"));
    column->addStretch(1);
    SetDefaultButton(OkBtn);
    SetCancelButton(CancelBtn);
    connect(ComputeBtn, &QPushButton::clicked, this, &TBerRadioLevel::ComputeBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TBerRadioLevel::OkBtnClick);
    // The presets only fill in the BEP; a result already shown stands until the next Compute or
    // OK.
    connect(Button1, &QPushButton::clicked, this, [this] { maxbep->setText("1e-3"); });
    connect(Button2, &QPushButton::clicked, this, [this] { maxbep->setText("1e-5"); });
}

TBerRadioLevel& TBerRadioLevel::Instance() {
    return environment::SingleInstance<TBerRadioLevel>();
}

void TBerRadioLevel::FormShow() {
    OkBtn->setFocus();
}

void TBerRadioLevel::ComputeBtnClick() {
    OkBtn->setFocus();
    // Reset before the calculation, so a refusal leaves "?" behind and OkBtnClick can tell from
    // the text alone that there is no value.
    result->setText("?");
    const int modulation = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 3;
    const envfiles::RadioLevelResult r =
        envfiles::RadioLevel(environment::Number(maxbep), environment::Number(signal), modulation);
    // A nonzero message means there is no result. Message 361 concerns the BEP, so that field goes
    // along to Refuse; other messages name no field.
    if (r.message) {
        environment::Refuse(r.message, r.message == 361 ? maxbep : nullptr);
        return;
    }
    result->setText(forms::Q(r.result));
}

// Computes again even if a result is shown, so that the text handed over fits the fields as they
// stand: with 40 computed and 45 typed afterwards, OK uses 45. If the calculation is refused,
// mrNone takes back the OK and the form stays open.
void TBerRadioLevel::OkBtnClick() {
    ComputeBtnClick();
    if (result->text() == "?")
        SetModalResult(forms::mrNone);
}
