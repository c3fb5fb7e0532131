/*
 * Turns a newly entered centre into a shift for the selected conductors. The present centre
 * arrives as text in the labels presxc and presyc, which must be set before the form is shown,
 * because FormShow copies them into the edit fields. OkBtnClick then leaves the difference between
 * entered and shown centre in CentreOffsetX and CentreOffsetY.
 */
#include "cable/editor/SetCentrum.h"

#include "cable/editor/DialogParts.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using forms::Make;
using forms::Tr;
using shieldforms::Refuse;

TSetCentrum::TSetCentrum(QWidget* parent) : Form(parent) {
    setObjectName("SetCentrum");
    SetCaption(Tr("Set centre for selected conductors", "Sätt centrum för markerade ledare"));
    SetHelpContext(111);
    presxc = Make<QLabel>(this, "presxc", "0");
    presyc = Make<QLabel>(this, "presyc", "0");
    xc = shieldforms::NumField(this, "xc", "0");
    yc = shieldforms::NumField(this, "yc", "0");
    auto* grid = new QGridLayout;
    grid->addWidget(Make<QLabel>(this, "Label1", Tr("Present centre:", "Nuvarande centrum:")), 0, 0,
                    1, 2);
    grid->addWidget(Make<QLabel>(this, "Label2", Tr("X-value:", "X-värde:")), 1, 0);
    grid->addWidget(presxc, 1, 1);
    grid->addWidget(Make<QLabel>(this, "Label3", Tr("Y-value:", "Y-värde:")), 2, 0);
    grid->addWidget(presyc, 2, 1);
    grid->addWidget(Make<QLabel>(this, "Label4", Tr("New centre:", "Nytt centrum:")), 3, 0, 1, 2);
    grid->addWidget(Make<QLabel>(this, "Label5", Tr("X-value:", "X-värde:")), 4, 0);
    grid->addWidget(xc, 4, 1);
    grid->addWidget(Make<QLabel>(this, "Label6", Tr("Y-value:", "Y-värde:")), 5, 0);
    grid->addWidget(yc, 5, 1);
    const editordialogs::Buttons b = editordialogs::AddButtons(*this, grid);
    OkBtn = b.ok, CancelBtn = b.cancel, HlpBtn = b.help;
    connect(OkBtn, &QPushButton::clicked, this, &TSetCentrum::OkBtnClick);
}

void TSetCentrum::FormShow() {
    xc->SetText(presxc->text());
    yc->SetText(presyc->text());
    // Clears the shift of an earlier showing, so that a cancelled dialog leaves zero behind.
    CentreOffsetX = CentreOffsetY = 0;
    xc->selectAll();
    xc->setFocus();
}

void TSetCentrum::OkBtnClick() {
    const std::optional<double> x = shieldforms::NumberIn(xc);
    // y is read only when x was a number; either failure leads to the same single message and
    // keeps the dialog open.
    const std::optional<double> y = x ? shieldforms::NumberIn(yc) : std::nullopt;
    if (!x || !y) {
        Refuse(200);
        SetModalResult(forms::mrNone);
        return;
    }
    // The present centre as shown; a label that does not read as a number moves nothing.
    TNumEdit reader;
    const double px = reader.ConvertToFloat(presxc->text(), false);
    const double py = reader.ConvertToFloat(presyc->text(), false);
    if (reader.ErrorFlag) {
        // mrNone is not set on this path, so OK still stands and the caller gets a zero shift.
        CentreOffsetX = CentreOffsetY = 0;
        return;
    }
    // The result is a distance to move, not a position: with 10 shown and 12.5 entered the shift
    // is 2.5, and with 4 shown and 1 entered it is -3.
    CentreOffsetX = *x - px;
    CentreOffsetY = *y - py;
}
