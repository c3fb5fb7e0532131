#include "cable/editor/EnkelTrad.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Make;
using forms::Tr;

TEnkelTrad::TEnkelTrad(QWidget* parent) : Form(parent) {
    setObjectName("EnkelTrad");
    SetCaption(Tr("Create single wire over ground plane", "Skapa enkelledare över jordplan"));
    SetHelpContext(102);
    dia = shieldforms::NumField(this, "dia", "10");
    height = shieldforms::NumField(this, "height", "?");
    impedans = shieldforms::NumField(this, "impedans", "50");
    xct = shieldforms::NumField(this, "xct", "0");
    compdia = Make<QRadioButton>(this, "compdia");
    compheight = Make<QRadioButton>(this, "compheight");
    compheight->setChecked(true);
    auto* grid = new QGridLayout;
    // The column of the quantity the dialog computes.
    grid->addWidget(Make<QLabel>(this, "LabelComputed", Tr("Computed", "Beräknas")), 0, 2);
    const auto row = [&](const char* name, const Tr& text, TNumEdit* field, QRadioButton* choose) {
        const int r = grid->rowCount();
        grid->addWidget(Make<QLabel>(this, name, text), r, 0);
        grid->addWidget(field, r, 1);
        if (choose)
            grid->addWidget(choose, r, 2);
    };
    row("Label1", Tr("Wire diameter [mm]", "Ledardiameter [mm]"), dia, compdia);
    row("Label2", Tr("Height over ground plane [mm]", "Höjd över jordplan [mm]"), height,
        compheight);
    row("Label3", Tr("Impedance [ohm]", "Impedans [ohm]"), impedans, nullptr);
    row("Label4", Tr("Position, x-coordinate [mm]", "Placering, x-koordinat [mm]"), xct, nullptr);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, grid);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(compdia, &QRadioButton::clicked, this, [this] { Compute(1); });
    connect(compheight, &QRadioButton::clicked, this, [this] { Compute(2); });
    connect(OkBtn, &QPushButton::clicked, this, &TEnkelTrad::OkBtnClick);
}

void TEnkelTrad::Compute(int quantity) {
    TNumEdit* fields[] = {nullptr, dia, height};
    fields[quantity]->setText("?");
    if (quantity != ComputedQuantity)
        fields[ComputedQuantity]->setText("");
    ComputedQuantity = quantity;
}

void TEnkelTrad::OkBtnClick() {
    section::WireInput in;
    in.ComputedQuantity = ComputedQuantity;
    in.dia = shieldforms::NumberIn(dia);
    in.height = shieldforms::NumberIn(height);
    in.impedans = shieldforms::NumberIn(impedans);
    in.xct = shieldforms::NumberIn(xct).value_or(0);
    Result = section::DesignWire(in);
    if (Result.check.ok())
        return;
    TNumEdit* fields[] = {dia, height, impedans};
    const int f = Result.check.field;
    shieldforms::Refuse(Result.check.message,
                        Result.check.message != 200 && f >= 0 && f < 3 ? fields[f] : nullptr);
    SetModalResult(forms::mrNone);
}
