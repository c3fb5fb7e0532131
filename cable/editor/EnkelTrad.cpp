/*
 * Collects the wire's sizes and wanted impedance, and has section::DesignWire work out the
 * quantity marked as computed. A radio button click goes through Compute, which moves the "?" and
 * updates ComputedQuantity; OK then passes that number on with the field values. The answer goes
 * into Result, not back into the fields.
 */
#include "cable/editor/EnkelTrad.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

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
    // The checked button, the "?" in height and the initial ComputedQuantity of 2 describe one
    // state and must be changed together. The handlers listen to clicked, which setChecked does
    // not emit, so Compute does not run here to align them.
    compheight->setChecked(true);
    editordialogs::QuantityRows rows(*this);
    rows.Row("Label1", Tr("Wire diameter [mm]", "Ledardiameter [mm]"), dia, compdia);
    rows.Row("Label2", Tr("Height over ground plane [mm]", "Höjd över jordplan [mm]"), height,
             compheight);
    rows.Row("Label3", Tr("Impedance [ohm]", "Impedans [ohm]"), impedans);
    rows.Row("Label4", Tr("Position, x-coordinate [mm]", "Placering, x-koordinat [mm]"), xct);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, rows.Grid());
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(compdia, &QRadioButton::clicked, this, [this] { Compute(1); });
    connect(compheight, &QRadioButton::clicked, this, [this] { Compute(2); });
    connect(OkBtn, &QPushButton::clicked, this, &TEnkelTrad::OkBtnClick);
}

void TEnkelTrad::Compute(int quantity) {
    TNumEdit* const fields[] = {dia, height};
    editordialogs::ChooseComputed(fields, ComputedQuantity, quantity);
}

void TEnkelTrad::OkBtnClick() {
    section::WireInput in;
    in.ComputedQuantity = ComputedQuantity;
    in.dia = shieldforms::NumberIn(dia);
    in.height = shieldforms::NumberIn(height);
    in.impedans = shieldforms::NumberIn(impedans);
    // An x-coordinate that cannot be read counts as 0 without a message, unlike the other inputs,
    // which go to the check as optionals.
    in.xct = shieldforms::NumberIn(xct).value_or(0);
    Result = section::DesignWire(in);
    if (Result.check.ok())
        return;
    // The check names its field by 0-based position, so 2 puts the focus on impedans. This array
    // is longer than the one in Compute because the impedance can be refused but not computed.
    TNumEdit* const fields[] = {dia, height, impedans};
    editordialogs::RefuseTemplate(Result.check, fields, 3);
    SetModalResult(forms::mrNone);
}
