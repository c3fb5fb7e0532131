/*
 * Lets the user pick one equivalent from a list, ending with mrOk by button or double click and
 * with mrCancel by the other button. Nothing here fills ListBox1: its rows must be in place before
 * FormShow runs, since that selects the first of them.
 */
#include "shell/ListFEZonPort.h"

#include "platform/system/Help.h"
#include "shell/DialogButtons.h"
#include "shell/MainForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TListFEZonPort* ListFEZonPort = nullptr;

TListFEZonPort::TListFEZonPort(QWidget* parent) : Form(parent) {
    setObjectName("ListFEZonPort");
    // The language is settled once, at construction; without a main window it is English.
    const bool sv = MainForm && MainForm->SwedishUI;
    SetCaption(sv ? QString::fromUtf8("Välj ekvivalent i port") : "Choose equivalent in port");
    setMinimumSize(280, 180);
    SetHelpContext(103);
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(sv ? "   Markera i listan" : "   Select in list", this);
    heading->setObjectName("Panel3");
    grid->addWidget(heading, 0, 0, 1, 2);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    grid->addWidget(ListBox1, 1, 0, 1, 2);
    grid->addWidget(AddResultButton(*this, "OK", "OkBtn", forms::mrOk), 2, 0);
    grid->addWidget(AddResultButton(*this, sv ? "Avbryt" : "Cancel", "CancelBtn", forms::mrCancel),
                    2, 1);
    auto* help = new QPushButton(sv ? QString::fromUtf8("&Hjälp") : "&Help", this);
    help->setObjectName("HlpBtn");
    help->hide();
    connect(help, &QPushButton::clicked, this, [this] { sys::ShowHelp(HelpContext()); });
    auto* status = new QLabel(this);
    status->setObjectName("StatusBar1");
    grid->addWidget(status, 3, 0, 1, 2);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { SetModalResult(forms::mrOk); });
}

void TListFEZonPort::FormShow() {
    // Row -1 means no current row in Qt, so an empty list opens with nothing selected.
    ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    ListBox1->setFocus();
}
