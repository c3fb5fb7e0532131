/*
 * Asks for a grid size in whole pixels and hands it back in Value. The constructor builds the
 * field and buttons and connects them. OK checks the text and then either stores the number or
 * refuses it and returns the focus to the field. The Default button only fills in the field, so
 * Value stays as it was until OK accepts the text.
 */
#include "canvas/setgrid.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

Tsetgrid::Tsetgrid(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("setgrid");
    SetCaption("Grid size for drawing area");
    SetHelpContext(7);
    auto* row = new QHBoxLayout;
    Label1 = forms::Make<QLabel>(this, "Label1", "Grid size in pixels:");
    grided = forms::Make<QLineEdit>(this, "grided");
    grided->setMaximumWidth(80);
    row->addWidget(Label1);
    row->addWidget(grided);
    Panel->addLayout(row);
    Button1 = forms::Make<QPushButton>(this, "Button1", "Default");
    Panel->addWidget(Button1, 0, Qt::AlignLeft);
    HelpBtn = forms::Make<QPushButton>(this, "HelpBtn", "&Help");
    Buttons->insertWidget(2, HelpBtn); // right below Cancel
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
    // The whole trimmed text has to be a number: "12px" stops the parse at "p" and gives 181, as
    // do an empty field and a number too large for int. "1", "0" and "-5" parse but give 180, so
    // the smallest size accepted is 2.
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
