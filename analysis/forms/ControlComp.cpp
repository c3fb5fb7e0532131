/*
 * Shows a list of messages in a read-only window that serves both as an error list and as a
 * warning with a choice. The caption decides between the two when the window is shown, so it has
 * to be set before that. Continue gives mrOk, while Close and Cancel both give mrCancel, so a
 * caller can tell from the result alone whether to go on.
 */
#include "analysis/forms/ControlComp.h"

#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

using forms::Make;
using forms::Tr;

TControlComp::TControlComp(QWidget* parent) : Form(parent) {
    setObjectName("ControlComp");
    SetCaption(Tr("Error messages", "Felmeddelanden"));
    SetHelpContext(95);
    resize(620, 280);
    ErrorMemo = Make<QPlainTextEdit>(this, "ErrorMemo");
    ErrorMemo->setReadOnly(true);
    // Long warnings wrap at the window's edge instead of running off to the side.
    ErrorMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ErrorMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* body = new QVBoxLayout;
    body->addWidget(ErrorMemo);
    auto* column = forms::LayOutBeside(*this, body);
    CloseBtn = forms::AddButton(*this, column, "CloseBtn", Tr("Close", "Stäng"));
    ContBtn = forms::AddButton(*this, column, "ContBtn", Tr("Continue", "Fortsätt"), forms::mrOk);
    CancelBtn =
        forms::AddButton(*this, column, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    HelpBtn = forms::AddDialogButtons(*this, column, forms::HelpButton).Help;
    column->addStretch(1);
    // CloseBtn is created without a modal result, unlike the two buttons after it, so its click
    // sets one here.
    connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(forms::mrCancel); });
}

void TControlComp::SetLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // The new text replaces the old, and as plain text it shows names containing "<" or "&"
    // unchanged.
    ErrorMemo->setPlainText(text.join('\n'));
}

void TControlComp::FormShow() {
    // Any caption other than this exact message text, the constructor's included, gives the error
    // form with Close alone beside Help.
    const bool warning = Caption() == QString::fromStdString(base::Msg(2));
    CloseBtn->setVisible(!warning);
    ContBtn->setVisible(warning);
    CancelBtn->setVisible(warning);
    // Esc cancels the warning list; the error list has only Close.
    SetCancelButton(warning ? static_cast<QAbstractButton*>(CancelBtn) : CloseBtn);
    if (warning)
        ContBtn->setFocus();
    else
        CloseBtn->setFocus();
}
