#include "dialogs/OKRightDlg.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/Help.h"

#include <QFrame>
#include <QPushButton>

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg(QWidget* parent) : Form(parent) {
    setObjectName("OKRightDlg");
    SetCaption("Dialog");
    setFixedSize(384, 179);
    QFont f("MS Sans Serif");
    f.setPointSize(8);
    setFont(f);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 281, 161);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(300, 8, 75, 25);
    forms::SetButtonResult(OKBtn, forms::mrOk);
    SetDefaultButton(OKBtn);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(300, 38, 75, 25);
    forms::SetButtonResult(CancelBtn, forms::mrCancel);
    SetCancelButton(CancelBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void TOKRightDlg::showEvent(QShowEvent* event) {
    DeleteRequested = false;
    Form::showEvent(event);
}

bool TOKRightDlg::ConfirmDelete(const QString& text) {
    if (forms::MessageBox(text, base::LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) !=
        forms::mrYes)
        return false;
    DeleteRequested = true;
    SetModalResult(forms::mrOk);
    return true;
}

void TOKRightDlg::ShowDialogHelp() {
    sys::ShowHelp(HelpContext());
    OKBtn->setFocus();
}
