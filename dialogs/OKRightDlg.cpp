/*
 * A base dialog with a framed panel, OK and Cancel beside it, and a shared delete question.
 * Deletion ends as mrOk with DeleteRequested set, so callers must look at both.
 */
#include "dialogs/OKRightDlg.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg(QWidget* parent) : Form(parent) {
    setObjectName("OKRightDlg");
    SetCaption("Dialog");
    Panel = new QVBoxLayout;
    Bevel1 = forms::FramedPanel(this, "Bevel1", Panel);
    auto* body = new QVBoxLayout;
    body->addWidget(Bevel1);
    Buttons = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, Buttons, forms::OkButton | forms::CancelButton);
    OKBtn = b.Ok;
    CancelBtn = b.Cancel;
    Buttons->addStretch(1);
    setTabOrder(OKBtn, CancelBtn);
}

// The form is reused, so a deletion confirmed in an earlier showing must not count in this one.
void TOKRightDlg::showEvent(QShowEvent* event) {
    DeleteRequested = false;
    Form::showEvent(event);
}

// Any answer but Yes returns false and leaves flag and result untouched.
bool TOKRightDlg::ConfirmDelete(const QString& text) {
    if (forms::MessageBox(text, base::LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) !=
        forms::mrYes)
        return false;
    DeleteRequested = true;
    SetModalResult(forms::mrOk);
    return true;
}

void TOKRightDlg::ShowDialogHelp() {
    forms::ShowHelpTopic(HelpContext());
    OKBtn->setFocus();
}
