/*
 * Asks for the grid line distance in mm and stores it in GridSpacing only when it reads as a
 * number above zero; until then OK leaves the old value alone.
 */
#include "cable/editor/BerTraParSetScale.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

using forms::Make;
using forms::Tr;
using shieldforms::Refuse;

TBerTraParSetScale::TBerTraParSetScale(QWidget* parent) : Form(parent) {
    setObjectName("BerTraParSetScale");
    SetCaption(Tr("Scale", "Skala"));
    SetHelpContext(106);
    Scalet = shieldforms::NumField(this, "Scalet", "1");
    auto* rows = new QFormLayout;
    rows->addRow(
        Make<QLabel>(this, "Label1",
                     Tr("Distance between grid lines (mm)", "Avstånd mellan gridlinjer (mm)")),
        Scalet);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, rows);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(OkBtn, &QPushButton::clicked, this, &TBerTraParSetScale::OkBtnClick);
}

void TBerTraParSetScale::FormShow() {
    Scalet->SetText(QString::fromStdString(base::FloatToStr(GridSpacing)));
}

void TBerTraParSetScale::OkBtnClick() {
    const std::optional<double> v = shieldforms::NumberIn(Scalet);
    // Refuse yields false here, so a refusal ends in the else branch, where mrNone takes back the
    // button's mrOk and the dialog stays open. *v is read only once a number was parsed; 0 fails
    // the strict test and gets message 182.
    if (!v ? Refuse(200) : (*v > 0 || Refuse(182, Scalet)))
        GridSpacing = *v;
    else
        SetModalResult(forms::mrNone);
}
