/*
 * Asks which curves to delete and has the user confirm before it closes with mrOk. It deletes
 * nothing itself: the opener fills ListBox1, runs the dialog and acts on the selected rows once
 * mrOk comes back. The solver gets its own texts and no help.
 */
#include "results/forms/VisaGrafSelectDelete.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

TVisaGrafSelectDelete::TVisaGrafSelectDelete(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectDelete");
    const bool solver = TVisaGraf::Solver();
    SetCaption(VariantText(Tr("Delete curves", "Radera kurvor"), "Delete curves..."));
    Label1 =
        Named(new QLabel(VariantText(Tr("Select curves to delete:", "Markera kurvor att radera:"),
                                     "Mark curves to delete:"),
                         this),
              "Label1");
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    // Ctrl and Shift add single rows or ranges, while a plain click starts a new selection.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (!solver)
        SetHelpContext(77);
    auto* body = new QVBoxLayout;
    body->addWidget(Label1);
    body->addWidget(ListBox1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, buttons, "Button1", Tr("Delete", "Radera"), forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    if (!solver)
        Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectDelete::Button1Click);
}

void TVisaGrafSelectDelete::FormShow() {
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

void TVisaGrafSelectDelete::Button1Click() {
    // The button has already set mrOk, so a No must reset it to mrNone; the dialog then stays open
    // with the selection intact.
    if (!forms::AskYesNo(Str(822), VariantText(Str(6), "Confirm")))
        SetModalResult(forms::mrNone);
}

TVisaGrafSelectDelete& VisaGrafSelectDelete() {
    return VariantForm<TVisaGrafSelectDelete>();
}
