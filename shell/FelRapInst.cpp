/*
 * Lays out the fields for mail host and user id with OK, Cancel and help. It neither loads nor
 * stores settings: the form that opens it fills both fields beforehand and reads them after OK.
 */
#include "shell/FelRapInst.h"

#include "platform/forms/Kit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using forms::Tr;

TFelRapInst::TFelRapInst(QWidget* parent) : Form(parent) {
    setObjectName("FelRapInst");
    SetCaption(Tr("Settings E-mail", "Inställningar E-post"));
    SetHelpContext(25);
    host = forms::Make<QLineEdit>(this, "host");
    // Shown only while the field is empty, as a pattern of host and port; text() does not return
    // it.
    host->setPlaceholderText("smtp.example.com:587");
    host->setMinimumWidth(240);
    userid = forms::Make<QLineEdit>(this, "userid");
    auto* rows = new QFormLayout;
    rows->addRow(forms::Make<QLabel>(this, "Label1", Tr("Host:", "Värd (host):")), host);
    rows->addRow(forms::Make<QLabel>(this, "Label2", Tr("User id:", "Användarnamn (userid):")),
                 userid);
    QBoxLayout* row = forms::LayOutAbove(*this, rows);
    // The buttons carry their own names: the help topics are given by them.
    QPushButton* ok = forms::AddButton(*this, row, "Button1", "OK", forms::mrOk);
    forms::AddButton(*this, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    forms::AddHelpButton(*this, row, "Button3", ok);
}
