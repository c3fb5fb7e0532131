#include "analysis/forms/ControlComp.h"

#include "platform/base/Messages.h"
#include "platform/system/Help.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 85, kButtonHeight = 25, kMargin = 8;
}

TControlComp::TControlComp(QWidget* parent) : Form(parent) {
    setObjectName("ControlComp");
    const bool sv = base::SwedishUI;
    SetCaption(sv ? "Felmeddelanden" : "Error messages");
    SetHelpContext(95);
    resize(520, 260);
    ErrorMemo = new QPlainTextEdit(this);
    ErrorMemo->setObjectName("ErrorMemo");
    ErrorMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ErrorMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        b->resize(kButtonWidth, kButtonHeight);
        return b;
    };
    CloseBtn = button("CloseBtn", sv ? "Stäng" : "Close");
    ContBtn = button("ContBtn", sv ? "Fortsätt" : "Continue");
    CancelBtn = button("CancelBtn", sv ? "Avbryt" : "Cancel");
    HelpBtn = button("HelpBtn", sv ? "&Hjälp" : "&Help");
    forms::SetButtonResult(ContBtn, forms::mrOk);
    forms::SetButtonResult(CancelBtn, forms::mrCancel);
    SetCancelButton(CancelBtn);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(forms::mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { sys::ShowHelp(HelpContext()); });
    PlaceButtons();
}

void TControlComp::SetLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    ErrorMemo->setPlainText(text.join('\n'));
}

void TControlComp::FormShow() {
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
    PlaceButtons();
}

void TControlComp::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    PlaceButtons();
}

void TControlComp::PlaceButtons() {
    const int x = width() - kButtonWidth - kMargin;
    ErrorMemo->setGeometry(0, 0, x - kMargin, height());
    CloseBtn->move(x, 8);
    ContBtn->move(x, 8);
    CancelBtn->move(x, 38);
    // Help sits under the visible buttons.
    HelpBtn->move(x, CancelBtn->isVisibleTo(this) ? 68 : 38);
}
