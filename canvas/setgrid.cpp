#include "canvas/setgrid.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

Tsetgrid::Tsetgrid(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("setgrid");
    SetCaption("Grid size for drawing area");
    setFixedSize(320, 105);
    SetHelpContext(7);
    Bevel1->setGeometry(8, 8, 217, 89);
    OKBtn->setGeometry(236, 8, 75, 25);
    CancelBtn->setGeometry(236, 38, 75, 25);
    Label1 = new QLabel("Grid size in pixels:", this);
    Label1->setGeometry(20, 24, 120, 16);
    grided = new QLineEdit(this);
    grided->setObjectName("grided");
    grided->setGeometry(140, 20, 70, 21);
    Button1 = new QPushButton("Default", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(20, 60, 75, 25);
    HelpBtn = new QPushButton("&Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setGeometry(236, 68, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &Tsetgrid::OKBtnClick);
    connect(Button1, &QPushButton::clicked, this, &Tsetgrid::Button1Click);
    connect(HelpBtn, &QPushButton::clicked, this, &Tsetgrid::ShowDialogHelp);
}

void Tsetgrid::FormShow() {
    grided->setFocus();
}

void Tsetgrid::OKBtnClick() {
    const std::string text = grided->text().trimmed().toStdString();
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const int error = text.empty() || ec != std::errc() || end != text.data() + text.size() ? 181
                      : value <= 1                                                          ? 180
                                                                                            : 0;
    if (error) {
        forms::ErrorBox(base::LoadStr(error));
        SetModalResult(forms::mrNone);
        grided->setFocus();
        return;
    }
    Value = value;
}

void Tsetgrid::Button1Click() {
    grided->setText("10");
    OKBtn->setFocus();
}
