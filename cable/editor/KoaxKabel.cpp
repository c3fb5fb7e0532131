/*
 * Collects shield, inner conductor, filling and impedance values and has section::DesignCoax find
 * the one quantity marked as computed. The three radio buttons share Compute, which moves the "?"
 * between the fields and keeps ComputedQuantity in step. OK sends everything to the design step,
 * keeps its answer in Result and closes only if the check passes.
 */
#include "cable/editor/KoaxKabel.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QPushButton>
#include <QRadioButton>

using forms::Make;
using forms::Tr;

TKoaxKabel::TKoaxKabel(QWidget* parent) : Form(parent) {
    setObjectName("KoaxKabel");
    SetCaption(Tr("Create coaxial cable over ground plane", "Skapa koaxialkabel över jordplan"));
    SetHelpContext(101);
    skarmdia = shieldforms::NumField(this, "skarmdia", "10");
    innerdia = shieldforms::NumField(this, "innerdia", "?");
    releps = shieldforms::NumField(this, "releps", "1");
    inreimpedans = shieldforms::NumField(this, "inreimpedans", "50");
    yttreimpedans = shieldforms::NumField(this, "yttreimpedans", "50");
    xct = shieldforms::NumField(this, "xct", "0");
    compskarmdia = Make<QRadioButton>(this, "compskarmdia");
    compinnerdia = Make<QRadioButton>(this, "compinnerdia");
    compreleps = Make<QRadioButton>(this, "compreleps");
    // Must agree with the "?" in innerdia and the initial ComputedQuantity of 2, because checking
    // a button from code does not emit clicked and so does not call Compute.
    compinnerdia->setChecked(true);
    editordialogs::QuantityRows rows(*this);
    rows.Row("Label1", Tr("Inner diameter for shield [mm]", "Inre diameter för skärm [mm]"),
             skarmdia, compskarmdia);
    rows.Row("Label2", Tr("Diameter for inner conductor [mm]", "Diameter för innerledare [mm]"),
             innerdia, compinnerdia);
    rows.Row("Label3",
             Tr("Relative permittivity for filling", "Relativ permittivitet för fyllning"), releps,
             compreleps);
    rows.Row("Label4", Tr("Inner impedance [ohm]", "Inre impedans [ohm]"), inreimpedans);
    rows.Row("Label5", Tr("Outer impedance [ohm]", "Yttre impedans [ohm]"), yttreimpedans);
    rows.Row("Label6", Tr("Position, x-coordinate [mm]", "Placering, x-koordinat [mm]"), xct);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, rows.Grid());
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    const std::pair<QRadioButton*, int> choices[] = {
        {compskarmdia, 1}, {compinnerdia, 2}, {compreleps, 3}};
    // The handler copies the number into q, since choices is gone once the constructor returns
    // while the connection lives on.
    for (const auto& [button, quantity] : choices)
        connect(button, &QRadioButton::clicked, this, [this, q = quantity] { Compute(q); });
    connect(OkBtn, &QPushButton::clicked, this, &TKoaxKabel::OkBtnClick);
}

void TKoaxKabel::Compute(int quantity) {
    // Positions follow the numbers 1 to 3 given to the buttons. Going from 2 to 3 puts "?" in
    // releps and empties innerdia.
    TNumEdit* const fields[] = {skarmdia, innerdia, releps};
    editordialogs::ChooseComputed(fields, ComputedQuantity, quantity);
}

void TKoaxKabel::OkBtnClick() {
    section::CoaxInput in;
    in.ComputedQuantity = ComputedQuantity;
    in.skarmdia = shieldforms::NumberIn(skarmdia);
    in.innerdia = shieldforms::NumberIn(innerdia);
    in.releps = shieldforms::NumberIn(releps);
    in.inreimpedans = shieldforms::NumberIn(inreimpedans);
    in.yttreimpedans = shieldforms::NumberIn(yttreimpedans);
    // An unreadable position falls back to 0, so it is never refused and xct needs no place in the
    // array of refusable fields below.
    in.xct = shieldforms::NumberIn(xct).value_or(0);
    // Result is overwritten even when the check fails, so it is meaningful only after an accepted
    // OK.
    Result = section::DesignCoax(in);
    if (Result.check.ok())
        return;
    // The first three match Compute; the impedances follow because the check can name them too,
    // for example 3 for inreimpedans. The count passed below must equal the length of this array,
    // as it guards the index.
    TNumEdit* const fields[] = {skarmdia, innerdia, releps, inreimpedans, yttreimpedans};
    editordialogs::RefuseTemplate(Result.check, fields, 5);
    SetModalResult(forms::mrNone);
}
