#pragma once
// What the editor's small dialogs share: numeric fields with the conductor
// dialogs' limits, reading a field with "Invalid float", and the column of
// OK, Cancel and Help beside the fields.
#include "platform/forms/Form.h"

class QGridLayout;
class QLayout;
class QPushButton;
class QRadioButton;
class TNumEdit;

namespace section {
struct TemplateCheck;
}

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

// The rows of a template dialog: a label and a field each, and beside a
// quantity the dialog can compute the radio button that chooses it, under
// the heading "Computed".
class QuantityRows {
public:
    explicit QuantityRows(forms::Form& form);
    void Row(const char* labelName, const forms::Text& label, TNumEdit* field,
             QRadioButton* choose = nullptr);
    QGridLayout* Grid() const { return grid_; }

private:
    forms::Form& form_;
    QGridLayout* grid_;
};

// Makes quantity `quantity` (1-based index into `fields`) the computed one:
// its field shows "?", the one computed before is emptied.
void ChooseComputed(TNumEdit* const* fields, int& computed, int quantity);

// Shows a template check's message; a field named by the check gets the
// focus unless the message is "Invalid float".
void RefuseTemplate(const section::TemplateCheck& check, TNumEdit* const* fields, int count);

} // namespace editordialogs
