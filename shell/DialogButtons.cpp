/*
 * Makes a push button as a child of the form; a result other than mrOk or mrCancel gives a button
 * with no Enter or Esc role.
 */
#include "shell/DialogButtons.h"

#include "platform/forms/Form.h"

#include <QPushButton>

QPushButton* AddResultButton(forms::Form& form, const QString& caption, const char* name,
                             int result) {
    auto* button = new QPushButton(caption, &form);
    button->setObjectName(name);
    forms::SetButtonResult(button, result);
    if (result == forms::mrOk)
        form.SetDefaultButton(button);
    else if (result == forms::mrCancel)
        form.SetCancelButton(button);
    return button;
}
