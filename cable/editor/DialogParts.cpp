#include "cable/editor/DialogParts.h"

#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QPushButton>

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
    if (help)
        b.help = forms::AddHelpButton(form, column, help, b.ok);
    column->addStretch();
    form.SetDefaultButton(b.ok);
    form.SetCancelButton(b.cancel);
    return b;
}

} // namespace editordialogs
