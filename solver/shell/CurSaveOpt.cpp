/*
 * Lets the user choose whether a run saves the currents of all wires or of listed ones. The typed
 * text in Memo1 becomes the accepted list Memo2 on OK, and SavedWires turns that into numbers when
 * asked.
 */
#include "solver/shell/CurSaveOpt.h"

#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "solver/results/ResultPages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Tr;

TCurSaveOpt::TCurSaveOpt(QWidget* parent) : Form(parent) {
    setObjectName("CurSaveOpt");
    SetCaption("Save wire current option");
    SaveAll = forms::Make<QCheckBox>(this, "SaveAll", "Save current for all wires");
    SaveAll->setChecked(true);
    Label1 = forms::Make<QLabel>(
        this, "Label1",
        "Current data will be saved for wires with id. number given in the table below.  ");
    Label1->setWordWrap(true);
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setTabChangesFocus(false);
    Button1 = forms::Make<QPushButton>(this, "Button1", "Clear list");
    auto* v = new QVBoxLayout(this);
    v->addWidget(SaveAll);
    v->addWidget(Label1);
    v->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(Button1);
    row->addStretch(1);
    auto buttons = forms::AddDialogButtons(*this, row, forms::OkButton | forms::CancelButton);
    v->addLayout(row);
    // OK gets no automatic result, so its handler alone ends the dialog, after Memo2 has been
    // updated.
    forms::SetButtonResult(buttons.Ok, forms::mrNone);
    connect(buttons.Ok, &QPushButton::clicked, this, [this] {
        OkBtnClick();
        SetModalResult(forms::mrOk);
    });
    connect(SaveAll, &QCheckBox::toggled, this, [this] { SaveAllClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        Memo1->clear();
        Memo2.clear();
    });
    // The box was checked before its signal was connected, so the list is disabled by hand here.
    SaveAllClick();
}

void TCurSaveOpt::SaveAllClick() {
    Label1->setEnabled(!SaveAll->isChecked());
    Memo1->setEnabled(!SaveAll->isChecked());
}

void TCurSaveOpt::OkBtnClick() {
    if (SaveAll->isChecked())
        return;
    Memo2 = solres::SavedWireTexts(Memo1->toPlainText().toStdString());
}

// "Clear list" empties Memo2 at once, not on OK, so the accepted list must be saved along with the
// text and the check box for Cancel to restore.
bool TCurSaveOpt::Choose() {
    const QString typed = Memo1->toPlainText();
    const std::vector<std::string> accepted = Memo2;
    const bool all = SaveAll->isChecked();
    if (ShowModal() == forms::mrOk)
        return true;
    Memo1->setPlainText(typed);
    Memo2 = accepted;
    SaveAll->setChecked(all);
    return false;
}

void TCurSaveOpt::Reset() {
    SaveAll->setChecked(true);
    Memo1->clear();
    Memo2.clear();
}

// Null means every wire, while an empty list means none was named. Texts that are not whole
// numbers are skipped. The pointer is to a member that the next call refills.
const std::vector<int>* TCurSaveOpt::SavedWires() {
    if (SaveAll->isChecked())
        return nullptr;
    wires_.clear();
    for (const auto& text : Memo2)
        if (const auto n = base::ParseInt(text))
            wires_.push_back(*n);
    return &wires_;
}
