/*
 * Runs a small modal dialog around one edit field. AskName loads the caller's string into the
 * field, blocks in ShowModal and copies the text back unchecked, so a cleared field returns an
 * empty name.
 */
#include "canvas/SetObjNamn.h"

#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using forms::Make;
using forms::Tr;

TSetObjNamn::TSetObjNamn(QWidget* parent) : Form(parent) {
    setObjectName("SetObjNamn");
    SetCaption(Tr("Set name for object", "Namnge objekt"));
    auto* body = new QVBoxLayout;
    Label1 =
        Make<QLabel>(this, "Label1", Tr("Enter name for object:", "Skriv in namn för objekt:"));
    namn = Make<QLineEdit>(this, "namn");
    namn->setMinimumWidth(namn->fontMetrics().averageCharWidth() * 30);
    body->addWidget(Label1);
    body->addWidget(namn);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    OKBtn = forms::AddDialogButtons(*this, row, forms::OkButton).Ok;
}

void TSetObjNamn::FormActivate() {
    // Typing replaces the default name.
    namn->selectAll();
    namn->setFocus();
}

void TSetObjNamn::AskName(std::string& name) {
    namn->setText(forms::Q(name));
    // The modal result is ignored, because closing by any route accepts the text.
    ShowModal();
    name = forms::S(namn->text());
}
