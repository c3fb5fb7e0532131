/*
 * Builds the property form of a circular conductor and checks its numbers when OK is clicked. The
 * fields start with defaults that describe a non-magnetic, well conducting wire at the origin. The
 * checks only accept or refuse: the numbers read are dropped, and the text stays in the fields for
 * the caller.
 */
#include "cable/editor/BerTraParCirkLedEd.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using editordialogs::Field;
using editordialogs::Read;
using forms::Make;
using forms::Tr;
using shieldforms::Refuse;

TBerTraParCirkLedEd::TBerTraParCirkLedEd(QWidget* parent) : Form(parent) {
    setObjectName("BerTraParCirkLedEd");
    SetCaption(Tr("Properties for circular conductor", "Egenskaper för cirkulär ledare"));
    SetHelpContext(104);
    cirkxc = Field(this, "cirkxc", "0");
    cirkyc = Field(this, "cirkyc", "0");
    cirkr = Field(this, "cirkr", "0");
    cirkt = Field(this, "cirkt", "0");
    cirkeps = Field(this, "cirkeps", "1");
    cirkmy = Field(this, "cirkmy", "1");
    cirksigma = Field(this, "cirksigma", "1e8");
    cirknamn = Make<QLineEdit>(this, "cirknamn");
    auto* rows = new QFormLayout;
    const auto row = [&](const char* name, const Tr& text, QWidget* field) {
        rows->addRow(Make<QLabel>(this, name, text), field);
    };
    row("Label1", Tr("Centre position, x (mm)", "Centrumkoordinat, x (mm)"), cirkxc);
    row("Label2", Tr("Centre position, y (mm)", "Centrumkoordinat, y (mm)"), cirkyc);
    row("Label3", Tr("Conductor diameter (mm)", "Ledardiameter (mm)"), cirkr);
    row("Label4", Tr("Diameter incl. insulation (mm)", "Diameter inkl. isolering (mm)"), cirkt);
    row("Label5", Tr("Relative permittivity", "Relativ permittivitet"), cirkeps);
    row("Label6", Tr("Relative permeability", "Relativ permeabilitet"), cirkmy);
    row("Label7", Tr("Conductivity (S/m)", "Ledningsförmåga (S/m)"), cirksigma);
    row("Label8", Tr("Name:", "Namn:"), cirknamn);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, rows);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(OkBtn, &QPushButton::clicked, this, &TBerTraParCirkLedEd::OkBtnClick);
}

void TBerTraParCirkLedEd::OkBtnClick() {
    double x = 0, y = 0, d = 0, sg = 0, mu = 0, dt = 0, er = 0;
    // The && chain stops at the first field that fails, so one click gives at most one refusal. It
    // relies on Refuse returning false. With a diameter of 0, d > 0 fails, Refuse(848, cirkr) runs
    // and the conductivity is not read at all.
    const bool ok = Read(cirkxc, x) && Read(cirkyc, y) && Read(cirkr, d) &&
                    (d > 0 || Refuse(848, cirkr)) && Read(cirksigma, sg) &&
                    (sg > 0 || Refuse(234, cirksigma)) && Read(cirkmy, mu) &&
                    (mu >= 1 || Refuse(235, cirkmy)) && Read(cirkt, dt) && Read(cirkeps, er) &&
                    (er >= 1 || Refuse(493, cirkeps));
    // Clears the modal result, so that a caller waiting for mrOk does not take over refused
    // values.
    if (!ok)
        SetModalResult(forms::mrNone);
}
