#pragma once
// The buttons every dialog of the run has, with their texts in the interface language.
#include "platform/forms/Form.h"

#include <QString>

class QPushButton;

namespace analysis {

// The Swedish or the English text, by the interface language.
QString UiText(const char* swedish, const char* english);

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text);

// A control with a text (label, radio button, check box) and its name.
template <class T> T* Named(QWidget* parent, const char* name, const QString& text) {
    auto* w = new T(text, parent);
    w->setObjectName(name);
    return w;
}

struct DialogButtons {
    QPushButton *Ok, *Cancel, *Help;
};
// "OK" (default, mrOk) named `okName`, "CancelBtn" (Esc, mrCancel) and "HelpBtn",
// which opens the form's help context and gives OK the focus back.
DialogButtons AddDialogButtons(forms::Form& form, const char* okName);

} // namespace analysis
