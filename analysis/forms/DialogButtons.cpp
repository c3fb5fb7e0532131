/*
 * Makes named dialog buttons in the interface language and wires OK, Cancel and Help to a form.
 */
#include "analysis/forms/DialogButtons.h"

#include "platform/base/Messages.h"
#include "platform/system/Help.h"

#include <QPushButton>

namespace analysis {

// Swedish comes first here, while forms::Tr takes English first.
QString UiText(const char* swedish, const char* english) {
    return QString::fromUtf8(base::SwedishUI ? swedish : english);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

DialogButtons AddDialogButtons(forms::Form& form, const char* okName) {
    DialogButtons b{NamedButton(&form, okName, "OK"),
                    NamedButton(&form, "CancelBtn", UiText("Avbryt", "Cancel")),
                    NamedButton(&form, "HelpBtn", UiText("&Hjälp", "&Help"))};
    forms::SetButtonResult(b.Ok, forms::mrOk);
    forms::SetButtonResult(b.Cancel, forms::mrCancel);
    form.SetDefaultButton(b.Ok);
    form.SetCancelButton(b.Cancel);
    // The help context is read at the click, so a form may set it after adding the buttons. With
    // the form as context object, the connection ends when the form is destroyed.
    QObject::connect(b.Help, &QPushButton::clicked, &form, [&form, ok = b.Ok] {
        sys::ShowHelp(form.HelpContext());
        ok->setFocus();
    });
    return b;
}

} // namespace analysis
