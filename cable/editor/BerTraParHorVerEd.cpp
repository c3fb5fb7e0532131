/*
 * Builds the property form shared by horizontal and vertical flat conductors and checks its
 * numbers when OK is clicked. One field, wh, serves as width or height. The values read are used
 * for the checks alone; the caller takes them from the fields afterwards.
 */
#include "cable/editor/BerTraParHorVerEd.h"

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

TBerTraParHorVerEd::TBerTraParHorVerEd(QWidget* parent) : Form(parent) {
    setObjectName("BerTraParHorVerEd");
    SetCaption(Tr("Properties for horizontal/vertical conductor",
                  "Egenskaper för horisontell/vertikal ledare"));
    SetHelpContext(105);
    wh = Field(this, "wh", "0");
    xc = Field(this, "xc", "0");
    yc = Field(this, "yc", "0");
    t = Field(this, "t", "0");
    sigma = Field(this, "sigma", "1e8");
    my = Field(this, "my", "1");
    namn = Make<QLineEdit>(this, "namn");
    auto* rows = new QFormLayout;
    const auto row = [&](const char* name, const Tr& text, QWidget* field) {
        rows->addRow(Make<QLabel>(this, name, text), field);
    };
    row("Label1", Tr("Width/height (mm)", "Bredd/höjd (mm)"), wh);
    row("Label2", Tr("Centre, x (mm)", "Centrum, x (mm)"), xc);
    row("Label3", Tr("Centre, y (mm)", "Centrum, y (mm)"), yc);
    row("Label4", Tr("Thickness (mm)", "Tjocklek (mm)"), t);
    row("Label5", Tr("Conductivity (S/m)", "Ledningsförmåga (S/m)"), sigma);
    row("Label6", Tr("Relative permeability", "Relativ permeabilitet"), my);
    row("Label7", Tr("Name:", "Namn:"), namn);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, rows);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(OkBtn, &QPushButton::clicked, this, &TBerTraParHorVerEd::OkBtnClick);
}

void TBerTraParHorVerEd::OkBtnClick() {
    double x = 0, y = 0, w = 0, th = 0, sg = 0, mu = 0;
    // Evaluated from left to right up to the first failure, which relies on Refuse returning
    // false. The width must be above 0, but a thickness of 0 passes, as does a relative
    // permeability of exactly 1. A permeability of 0.5 ends in Refuse(235, my).
    const bool ok = Read(xc, x) && Read(yc, y) && Read(wh, w) && (w > 0 || Refuse(517, wh)) &&
                    Read(t, th) && (th >= 0 || Refuse(289, t)) && Read(sigma, sg) &&
                    (sg > 0 || Refuse(234, sigma)) && Read(my, mu) && (mu >= 1 || Refuse(235, my));
    // With mrNone the click on OK does not count as acceptance, and the typed text is left as it
    // is.
    if (!ok)
        SetModalResult(forms::mrNone);
}
