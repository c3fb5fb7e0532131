#include "cable/editor/KoaxKabel.h"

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
    compinnerdia->setChecked(true);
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
    row("Label1", Tr("Inner diameter for shield [mm]", "Inre diameter för skärm [mm]"), skarmdia,
        compskarmdia);
    row("Label2", Tr("Diameter for inner conductor [mm]", "Diameter för innerledare [mm]"),
        innerdia, compinnerdia);
    row("Label3", Tr("Relative permittivity for filling", "Relativ permittivitet för fyllning"),
        releps, compreleps);
    row("Label4", Tr("Inner impedance [ohm]", "Inre impedans [ohm]"), inreimpedans, nullptr);
    row("Label5", Tr("Outer impedance [ohm]", "Yttre impedans [ohm]"), yttreimpedans, nullptr);
    row("Label6", Tr("Position, x-coordinate [mm]", "Placering, x-koordinat [mm]"), xct, nullptr);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, grid);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    const std::pair<QRadioButton*, int> choices[] = {
        {compskarmdia, 1}, {compinnerdia, 2}, {compreleps, 3}};
    for (const auto& [button, quantity] : choices)
        connect(button, &QRadioButton::clicked, this, [this, q = quantity] { Compute(q); });
    connect(OkBtn, &QPushButton::clicked, this, &TKoaxKabel::OkBtnClick);
}

void TKoaxKabel::Compute(int quantity) {
    TNumEdit* fields[] = {nullptr, skarmdia, innerdia, releps};
    fields[quantity]->setText("?");
    if (quantity != ComputedQuantity)
        fields[ComputedQuantity]->setText("");
    ComputedQuantity = quantity;
}

void TKoaxKabel::OkBtnClick() {
    section::CoaxInput in;
    in.ComputedQuantity = ComputedQuantity;
    in.skarmdia = shieldforms::NumberIn(skarmdia);
    in.innerdia = shieldforms::NumberIn(innerdia);
    in.releps = shieldforms::NumberIn(releps);
    in.inreimpedans = shieldforms::NumberIn(inreimpedans);
    in.yttreimpedans = shieldforms::NumberIn(yttreimpedans);
    in.xct = shieldforms::NumberIn(xct).value_or(0);
    Result = section::DesignCoax(in);
    if (Result.check.ok())
        return;
    TNumEdit* fields[] = {skarmdia, innerdia, releps, inreimpedans, yttreimpedans};
    const int f = Result.check.field;
    shieldforms::Refuse(Result.check.message,
                        Result.check.message != 200 && f >= 0 && f < 5 ? fields[f] : nullptr);
    SetModalResult(forms::mrNone);
}
