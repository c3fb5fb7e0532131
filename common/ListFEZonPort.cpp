/*
 * Shows a modal list of texts and lets the user take one with OK or a double-click. The
 * constructor leaves the list empty, and each showing puts the selection on the first row,
 * whatever was chosen the time before.
 */
#include "common/ListFEZonPort.h"
#include "platform/forms/Kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using forms::Tr;

TListFEZonPort* ListFEZonPort = nullptr;

TListFEZonPort::TListFEZonPort(QWidget* parent) : Form(parent) {
    setObjectName("ListFEZonPort");
    SetCaption(Tr("Choose equivalent in port", "Välj ekvivalent i port"));
    resize(280, 180); // a starting size: the layout keeps every text whole
    SetHelpContext(103);
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(Tr("   Select in list", "   Markera i listan"), this);
    heading->setObjectName("Panel3");
    grid->addWidget(heading, 0, 0, 1, 2);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    grid->addWidget(ListBox1, 1, 0, 1, 2);
    grid->addWidget(forms::AddButton(*this, nullptr, "OkBtn", "OK", forms::mrOk), 2, 0);
    grid->addWidget(
        forms::AddButton(*this, nullptr, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel), 2,
        1);
    forms::AddHelpButton(*this, nullptr, "HlpBtn")->hide();
    auto* status = new QLabel(this);
    status->setObjectName("StatusBar1");
    grid->addWidget(status, 3, 0, 1, 2);
    // Gives the same modal result as OK, so the caller need not tell the two apart.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { SetModalResult(forms::mrOk); });
}

void TListFEZonPort::FormShow() {
    // An empty list gets row -1, which the caller reads as no choice; otherwise OK pressed at once
    // takes row 0.
    ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    ListBox1->setFocus();
}
