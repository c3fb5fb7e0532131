/*
 * Takes the ready-made action off the OK button and puts the caller's check in its place.
 */
#include "solver/shell/CheckedButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

forms::DialogButtons AddCheckedOkCancel(forms::Form& form, QVBoxLayout* column, std::function<void()> ok) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    forms::DialogButtons b = forms::AddDialogButtons(form, buttons, forms::OkButton | forms::CancelButton, "OkBtn");
    forms::Named(b.Cancel, "CancelBtn");
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // OK closes only through its check.
    b.Ok->disconnect();
    // With the form as context, the connection ends when the form is destroyed.
    QObject::connect(b.Ok, &QPushButton::clicked, &form, std::move(ok));
    return b;
}
