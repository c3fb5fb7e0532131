/*
 * Shows computed line parameters as fixed-pitch text in a read-only box, with a spin box for the
 * number of decimals. The caller sets Results and RowNames and then calls ShowParameters. A later
 * change of the spin box runs the same method on the stored results, so only the text is made
 * again.
 */
#include "cable/ShowCablePar.h"

#include "platform/forms/Kit.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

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
    nodec = Make<QSpinBox>(this, "nodec");
    nodec->setRange(1, 17);
    nodec->setValue(3);
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(Make<QLabel>(this, "Label1", Tr("Decimales:", "Antal decimaler:")));
    decimals->addWidget(nodec);
    auto* body = new QVBoxLayout;
    body->addWidget(Memo1, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    OkBtn = forms::AddButton(*this, column, "OkBtn", Tr("Close", "Stäng"), forms::mrOk);
    Button1 = forms::AddHelpButton(*this, column, "Button1", OkBtn);
    column->addLayout(decimals);
    column->addStretch();
    SetDefaultButton(OkBtn);
    // Connected after setValue(3), so construction does not build a listing while Results and
    // RowNames are still unset.
    connect(nodec, &QSpinBox::valueChanged, this, &TShowCablePar::ShowParameters);
}

void TShowCablePar::FormShow() {
    OkBtn->setFocus();
}

void TShowCablePar::ShowParameters() {
    QStringList lines;
    for (const std::string& l : cable::CableParListing(Results, RowNames, nodec->value()))
        lines << QString::fromStdString(l);
    Memo1->setPlainText(lines.join('\n'));
    // The listing's columns are read across: the box is as wide as its widest line.
    forms::WidenToLines(*Memo1, 160);
    // Keeps a floor of 48 digit widths, the one set in the constructor, for listings whose widest
    // line is shorter.
    Memo1->setMinimumWidth(
        std::max(Memo1->minimumWidth(), Memo1->fontMetrics().horizontalAdvance(QString(48, '0'))));
}
