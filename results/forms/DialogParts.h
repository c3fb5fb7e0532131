#pragma once
// Small helpers the plot window's dialogs share.
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Kit.h"
#include "results/forms/VisaGraf.h"

#include <QPushButton>
#include <QString>

namespace dialogparts {

using forms::Str;

// A warning that keeps the dialog open on the field at fault.
inline void Refuse(forms::Form& form, const QString& text, QWidget* focus) {
    forms::ErrorBox(text);
    form.SetModalResult(forms::mrNone);
    if (focus)
        focus->setFocus();
}
inline void Refuse(forms::Form& form, int message, QWidget* focus) {
    Refuse(form, Str(message), focus);
}

} // namespace dialogparts

namespace dialogparts {

// The one instance of a dialog, made on first use and kept for the run.
template <class T> T& SharedForm() {
    static T* form = forms::Create<T>();
    return *form;
}

// The same for a dialog whose controls and texts follow the program's variant
// of the plot window: made for the variant in force at its first use.
template <class T> T& VariantForm() {
    static T* forms[2] = {};
    T*& form = forms[TVisaGraf::Solver() ? 1 : 0];
    if (!form)
        form = forms::Create<T>();
    return *form;
}

// The main program's text, or the solver's own English one.
inline QString VariantText(const forms::Text& main, const char* solver) {
    return TVisaGraf::Solver() ? QString::fromUtf8(solver) : main.q();
}

// Refuse with the main program's message `message` or the solver's `solver`.
inline void Refuse(forms::Form& form, int message, const char* solver, QWidget* focus) {
    Refuse(form, VariantText(Str(message), solver), focus);
}

} // namespace dialogparts
