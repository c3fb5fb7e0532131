/*
 * Edits the plot title in one text line and, in the solver, picks its font. It changes no chart:
 * the opener fills Edit1 and TitleFont, and reads them back after OK.
 */
#include "results/forms/VisaGrafTitle.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

TVisaGrafTitle::TVisaGrafTitle(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafTitle");
    SetCaption(Tr("Plot title", "Graftitel"));
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(240);
    auto* body = new QVBoxLayout;
    body->addWidget(Edit1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    if (TVisaGraf::Solver()) {
        Button3 = forms::AddButton(*this, buttons, "Button3", "Font...");
        connect(Button3, &QPushButton::clicked, this, &TVisaGrafTitle::Button3Click);
    }
}

void TVisaGrafTitle::Button3Click() {
    // FontBox works on a copy, so a cancelled choice leaves TitleFont as it was.
    QFont font = TitleFont;
    if (forms::FontBox(font))
        TitleFont = font;
}

void TVisaGrafTitle::FormShow() {
    Button1->setFocus();
}

void TVisaGrafTitle::FormActivate() {
    // Typing can start at once, since this moves the focus off the button that FormShow chose.
    Edit1->setFocus();
}

TVisaGrafTitle& VisaGrafTitle() {
    return VariantForm<TVisaGrafTitle>();
}
