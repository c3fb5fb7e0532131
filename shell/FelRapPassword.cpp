/*
 * Asks for one password with OK and Cancel; the caller reads the field itself after OK, while the
 * form still exists.
 */
#include "shell/FelRapPassword.h"

#include "platform/forms/Kit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using forms::Tr;

TFelRapPassword::TFelRapPassword(QWidget* parent) : Form(parent) {
    setObjectName("FelRapPassword");
    SetCaption(Tr("Password E-mail", "Lösenord E-post"));
    password = forms::Make<QLineEdit>(this, "password");
    // Masks the display only; text() still returns the characters as typed.
    password->setEchoMode(QLineEdit::Password);
    password->setMinimumWidth(200);
    auto* rows = new QFormLayout;
    rows->addRow(forms::Make<QLabel>(this, "Label1", Tr("Password:", "Lösenord:")), password);
    QBoxLayout* row = forms::LayOutAbove(*this, rows);
    forms::AddDialogButtons(*this, row, forms::OkButton | forms::CancelButton, "Button1");
}
