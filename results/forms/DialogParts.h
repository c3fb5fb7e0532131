#pragma once
// Small helpers the plot window's dialogs share.
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Kit.h"

#include <QPushButton>
#include <QString>

namespace dialogparts {

using forms::Str;

// A warning that keeps the dialog open on the field at fault.
inline void Refuse(forms::Form& form, int message, QWidget* focus) {
    forms::ErrorBox(Str(message));
    form.SetModalResult(forms::mrNone);
    if (focus)
        focus->setFocus();
}

} // namespace dialogparts

namespace dialogparts {

// The one instance of a dialog, made on first use and kept for the run.
template <class T> T& SharedForm() {
    static T* form = forms::Create<T>();
    return *form;
}

} // namespace dialogparts
