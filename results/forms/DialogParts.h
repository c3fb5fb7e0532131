#pragma once
// Small helpers the plot window's dialogs share.
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

#include <QPushButton>
#include <QString>

namespace dialogparts {

// The caption in the interface language chosen at start-up.
inline QString Tr(const char* swedish, const char* english) {
    return QString::fromUtf8(base::SwedishUI ? swedish : english);
}

inline QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

// A warning that keeps the dialog open on the field at fault.
inline void Refuse(forms::Form& form, int message, QWidget* focus) {
    forms::ErrorBox(Str(message));
    form.SetModalResult(forms::mrNone);
    if (focus)
        focus->setFocus();
}

inline QPushButton* AddButton(forms::Form& form, const char* name, const QString& caption,
                              int result) {
    auto* b = new QPushButton(caption, &form);
    b->setObjectName(name);
    if (result != forms::mrNone)
        forms::SetButtonResult(b, result);
    return b;
}

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace dialogparts

namespace dialogparts {

// The one instance of a dialog, made on first use and kept for the run.
template <class T> T& SharedForm() {
    static T* form = forms::Create<T>();
    return *form;
}

} // namespace dialogparts
