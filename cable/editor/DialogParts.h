#pragma once
// What the editor's small dialogs share: numeric fields with the conductor
// dialogs' limits, reading a field with "Invalid float", and the column of
// OK, Cancel and Help beside the fields.
#include "platform/forms/Form.h"

class QLayout;
class QPushButton;
class TNumEdit;

namespace editordialogs {

// A numeric field named `name` showing `text`, limits ±1e38, no range check.
TNumEdit* Field(QWidget* parent, const char* name, const char* text);
// The number in `e` into `v`; "Invalid float" with the focus on it when it is none.
bool Read(TNumEdit* e, double& v);

struct Buttons {
    QPushButton *ok = nullptr, *cancel = nullptr, *help = nullptr;
};
// `body` with OK (mrOk, Enter), Cancel (mrCancel, Esc) and Help (the form's
// help context, then OK gets the focus) in a column beside it, named as given.
Buttons AddButtons(forms::Form& form, QLayout* body, const char* ok = "OkBtn",
                   const char* cancel = "CancelBtn", const char* help = "HlpBtn");

} // namespace editordialogs
