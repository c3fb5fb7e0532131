/*
 * Asks how a new bus goes into a structure that already has elements: added to it, or written over
 * rows from three given ids. The id fields show only while the second choice is on, and the
 * buttons route each change of choice through one handler. OK reads the ids only in that case and
 * ends the dialog with mrOk once they hold; the caller then reads the choice and the ids from the
 * public controls.
 */
#include "solver/shell/Kavlo_HowToAdd.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Tr;

TKavlo_HowToAdd::TKavlo_HowToAdd(QWidget* parent) : Form(parent) {
    setObjectName("Kavlo_HowToAdd");
    SetCaption(Tr("Add or modify...", "Lägg till eller ändra..."));
    auto* text = new QLabel(
        Tr("Wires, voltage generators and/or impedance elements are already defined. You have to "
           "select if the bus structure should be added to the existing structure or if it should "
           "be overwritten.",
           "Trådar, spänningsgeneratorer och/eller impedanselement finns redan. Välj om "
           "bussstrukturen ska läggas till den befintliga strukturen eller skriva över den."),
        this);
    text->setWordWrap(true);
    AddRadioBtn = forms::Make<QRadioButton>(
        this, "AddRadioBtn",
        Tr("Add bus structure to existing structure", "Lägg till bussen till strukturen"));
    ModifyRadioBtn = forms::Make<QRadioButton>(
        this, "ModifyRadioBtn", Tr("Modify existing structure", "Ändra befintlig struktur"));
    AddRadioBtn->setChecked(true);
    Ids = new QWidget(this);
    auto* ids = new QFormLayout(Ids);
    ids->setContentsMargins(0, 0, 0, 0);
    // Pairs each member's address with its object name, so that one loop makes the three fields
    // alike; each starts at 1, the lowest id that OK accepts.
    const std::pair<TNumEdit**, const char*> fields[] = {
        {&widt, "widt"}, {&voltidt, "voltidt"}, {&impidt, "impidt"}};
    for (auto [field, name] : fields) {
        *field = forms::Make<TNumEdit>(Ids, name);
        (*field)->SetFormatEngineering(false);
        (*field)->SetPlainIntegers(true);
        (*field)->setText("1");
    }
    ids->addRow(Tr("Id (row) number for first new wire", "Id (rad) för första nya tråd"), widt);
    ids->addRow(Tr("Id (row) number for first new voltage generator",
                   "Id (rad) för första nya spänningsgenerator"),
                voltidt);
    ids->addRow(Tr("Id (row) number for first new impedance element",
                   "Id (rad) för första nya impedanselement"),
                impidt);
    OkBtn = forms::Make<QPushButton>(this, "OkBtn", "OK");
    SetDefaultButton(OkBtn);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // One connection serves both buttons: radio buttons under one parent exclude each other, so
    // choosing either of them toggles this one.
    connect(ModifyRadioBtn, &QRadioButton::toggled, this, [this] { AddRadioBtnClick(); });
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addWidget(AddRadioBtn);
    column->addWidget(ModifyRadioBtn);
    column->addWidget(Ids);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    column->addLayout(buttons);
    // A fixed-size layout makes the window follow its content, so it shrinks and grows as the id
    // fields hide and show.
    column->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
    AddRadioBtnClick();
}

void TKavlo_HowToAdd::AddRadioBtnClick() {
    Ids->setVisible(ModifyRadioBtn->isChecked());
}

void TKavlo_HowToAdd::OkBtnClick() {
    if (ModifyRadioBtn->isChecked())
        for (TNumEdit* f : {widt, voltidt, impidt}) {
            // ErrorFlag is read after GetIntValue, whose conversion it reports on. A 0 converts
            // well but is refused by the second test; the first bad field gets the focus and the
            // dialog stays open.
            const int id = f->GetIntValue();
            if (f->ErrorFlag || id <= 0) {
                forms::ErrorBox(f->ErrorFlag
                                    ? forms::Text(f->ErrorText)
                                    : forms::Text(Tr("The id number must be greater than zero",
                                                     "Id-numret måste vara större än noll")));
                f->setFocus();
                return;
            }
        }
    SetModalResult(forms::mrOk);
}
