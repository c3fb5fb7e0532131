/*
 * Builds the pieces the template and property dialogs are put together from: fields, the button
 * column, the grid of quantity rows and the handling of refused input. A dialog fills a layout or
 * a QuantityRows grid first and then hands it to AddButtons, which places it in the form.
 * ChooseComputed and RefuseTemplate work on field arrays the dialog supplies, so the order of
 * those arrays must match its quantity numbers and the check's field numbers.
 */
#include "cable/editor/DialogParts.h"

#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include "cable/section/Templates.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;
using shieldforms::Refuse;

namespace editordialogs {

TNumEdit* Field(QWidget* parent, const char* name, const char* text) {
    TNumEdit* e = shieldforms::NumField(parent, name, text);
    e->SetFloatMin(-1e38);
    e->SetFloatMax(1e38);
    e->SetRangeCheck(false);
    return e;
}

// Reads the field; "Invalid float" with the focus on it when it is no number.
bool Read(TNumEdit* e, double& v) {
    // On failure v keeps its old value, so callers must test the result before using it.
    const std::optional<double> r = shieldforms::NumberIn(e);
    if (!r) {
        e->setFocus();
        return Refuse(200);
    }
    v = *r;
    return true;
}

Buttons AddButtons(forms::Form& form, QLayout* body, const char* ok, const char* cancel,
                   const char* help) {
    QBoxLayout* column = forms::LayOutBeside(form, body);
    Buttons b;
    b.ok = forms::AddButton(form, column, ok, "OK", forms::mrOk);
    b.cancel = forms::AddButton(form, column, cancel, Tr("Cancel", "Avbryt"), forms::mrCancel);
    // A null help name leaves b.help null, so a caller that passes one must not use that pointer.
    if (help)
        b.help = forms::AddHelpButton(form, column, help, b.ok);
    column->addStretch();
    form.SetDefaultButton(b.ok);
    form.SetCancelButton(b.cancel);
    return b;
}

QuantityRows::QuantityRows(forms::Form& form) : form_(form), grid_(new QGridLayout) {
    grid_->addWidget(forms::Make<QLabel>(&form, "LabelComputed", Tr("Computed", "Beräknas")), 0, 2);
}

void QuantityRows::Row(const char* labelName, const forms::Text& label, TNumEdit* field,
                       QRadioButton* choose) {
    // The heading put in row 0 by the constructor makes rowCount 1 at the first call, so the first
    // quantity lands in row 1 and each later one below it.
    const int r = grid_->rowCount();
    grid_->addWidget(forms::Make<QLabel>(&form_, labelName, label), r, 0);
    grid_->addWidget(field, r, 1);
    if (choose)
        grid_->addWidget(choose, r, 2);
}

// Both numbers must be valid 1-based positions, since nothing checks them. Going from 2 to 1 puts
// "?" in fields[0], empties fields[1] and sets computed to 1. Choosing the same quantity again
// skips the emptying, which would otherwise wipe the "?" just written.
void ChooseComputed(TNumEdit* const* fields, int& computed, int quantity) {
    fields[quantity - 1]->setText("?");
    if (quantity != computed)
        fields[computed - 1]->setText("");
    computed = quantity;
}

void RefuseTemplate(const section::TemplateCheck& check, TNumEdit* const* fields, int count) {
    const int f = check.field;
    Refuse(check.message, check.message != 200 && f >= 0 && f < count ? fields[f] : nullptr);
}

} // namespace editordialogs
