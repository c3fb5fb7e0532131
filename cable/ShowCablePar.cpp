#include "cable/ShowCablePar.h"

#include "platform/forms/Kit.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TShowCablePar::TShowCablePar(QWidget* parent) : Form(parent) {
    setObjectName("ShowCablePar");
    SetCaption(Tr("Transmission line parameters", "Ledningsparametrar"));
    SetHelpContext(67);
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(QString(48, '0')));
    nodec = Make<QLineEdit>(this, "nodec", "3");
    nodec->setReadOnly(true);
    nodec->setMaximumWidth(nodec->fontMetrics().horizontalAdvance("0000"));
    UpDown1 = Make<QSpinBox>(this, "UpDown1");
    UpDown1->setRange(1, 17);
    UpDown1->setValue(3);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(Make<QLabel>(this, "Label1", Tr("Decimales:", "Antal decimaler:")));
    decimals->addWidget(nodec);
    decimals->addWidget(UpDown1);
    auto* body = new QVBoxLayout;
    body->addWidget(Memo1, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    OkBtn = forms::AddButton(*this, column, "OkBtn", Tr("Close", "Stäng"), forms::mrOk);
    Button1 = forms::AddHelpButton(*this, column, "Button1", OkBtn);
    column->addLayout(decimals);
    SetDefaultButton(OkBtn);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        nodec->setText(QString::number(v));
        ShowParameters();
    });
}

void TShowCablePar::FormShow() {
    OkBtn->setFocus();
}

void TShowCablePar::ShowParameters() {
    QStringList lines;
    for (const std::string& l : cable::CableParListing(Results, RowNames, UpDown1->value()))
        lines << QString::fromStdString(l);
    Memo1->setPlainText(lines.join('\n'));
}
