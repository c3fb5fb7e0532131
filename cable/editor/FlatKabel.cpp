/*
 * Gathers the data of a ribbon cable and lets OK through only when the values describe wires that
 * fit side by side. OkBtnClick reads all fields in one pass, then tests them one after another and
 * stops at the first refusal. No result is stored in the form, so the field texts remain the only
 * output.
 */
#include "cable/editor/FlatKabel.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <climits>

using forms::Make;
using forms::Tr;
using shieldforms::NumField;
using shieldforms::Refuse;

TFlatKabel::TFlatKabel(QWidget* parent) : Form(parent) {
    setObjectName("FlatKabel");
    SetCaption(Tr("Create flat cable", "Skapa flatkabel"));
    SetHelpContext(69);
    antled = NumField(this, "antled", "5");
    diam = NumField(this, "diam", "380m");
    t = NumField(this, "t", "250m");
    eps = NumField(this, "eps", "3.5");
    cc = NumField(this, "cc", "1.27");
    sigma = NumField(this, "sigma", "100M");
    my = NumField(this, "my", "1");
    auto* rows = new QFormLayout;
    const auto row = [&](const char* name, const Tr& text, TNumEdit* field) {
        rows->addRow(Make<QLabel>(this, name, text), field);
    };
    row("Label1", Tr("Number of wires", "Antal ledare"), antled);
    row("Label2", Tr("Diameter for individual wire [mm]", "Diameter på enskild ledare [mm]"), diam);
    row("Label3", Tr("Thickness for insulation [mm]", "Tjocklek på isolering [mm]"), t);
    row("Label4", Tr("Relative permittivity for insulation", "Relativ permittivitet i isolering"),
        eps);
    row("Label5", Tr("Centre distance between wires [mm]", "Centrumavstånd mellan ledare [mm]"),
        cc);
    row("Label6", Tr("Conductivity for wires [S/m]", "Ledningsförmåga i ledare [S/m]"), sigma);
    row("Label7", Tr("Relative permeability for wires", "Relativ permeabilitet i ledare"), my);
    const editordialogs::Buttons b =
        editordialogs::AddButtons(*this, rows, "OkBtn", "CancelBtn", "HelpBtn");
    OkBtn = b.ok, CancelBtn = b.cancel, HelpBtn = b.help;
    connect(OkBtn, &QPushButton::clicked, this, &TFlatKabel::OkBtnClick);
}

void TFlatKabel::OkBtnClick() {
    // The order here is not the order on screen, and the indices below depend on it: sigma is 2
    // and cc is 6. Moving an entry means changing the unpacking as well.
    shieldforms::NumberField f[] = {
        {antled, 199, true}, {diam, 200}, {sigma, 200}, {my, 200}, {t, 200}, {eps, 200}, {cc, 200}};
    // The count must also fit an int in size: 3000000000 is above INT_MAX (2147483647) and gets
    // message 199. The && keeps the value from being looked at when reading failed.
    const bool read =
        shieldforms::ReadFields(f) && (std::abs(f[0].value) <= INT_MAX || Refuse(199));
    const double n = f[0].value, d = f[1].value, sg = f[2].value, mu = f[3].value, th = f[4].value,
                 er = f[5].value, c = f[6].value;
    // Short-circuiting shows one message at a time, and read comes first so that values from a
    // failed read are never judged. The last test keeps neighbouring insulation apart: diameter 1
    // with insulation 0.25 on both sides takes 1.5, so a centre distance of 1.5 is refused and 1.6
    // passes.
    const bool ok = read && (n >= 2 || Refuse(552, antled)) && (d > 0 || Refuse(232, diam)) &&
                    (sg > 0 || Refuse(234, sigma)) && (mu >= 1 || Refuse(235, my)) &&
                    (th >= 0 || Refuse(203, t)) && (er >= 1 || Refuse(493, eps)) &&
                    (d + 2 * th < c || Refuse(553, cc));
    if (!ok)
        SetModalResult(forms::mrNone);
}
