/*
 * Shows a grid for circuit results beside a Close and a help button, with a status line below. The
 * grid's viewport is watched for size changes, and FormResize then spreads the columns over the
 * new width.
 */
#include "circuit/analysis/SpiceResTabell.h"

#include "platform/forms/Kit.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Tr;

TSpiceResTabell::TSpiceResTabell(QWidget* parent) : Form(parent) {
    setObjectName("SpiceResTabell");
    SetCaption(Tr("Result", "Resultat"));
    SetHelpContext(94);
    Tabell = forms::Make<QTableWidget>(this, "Tabell");
    Tabell->horizontalHeader()->setDefaultSectionSize(110);
    // The user may drag the column widths; the next change of the grid's size evens out the
    // columns after the first again.
    Tabell->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Tabell->verticalHeader()->hide();
    // The filter sits on the viewport and not on the table, because the viewport's width is what
    // the columns share.
    Tabell->viewport()->installEventFilter(this);
    auto* side = new QVBoxLayout;
    OkBtn = forms::Make<QPushButton>(this, "OkBtn", Tr("Close", "Stäng"));
    SetDefaultButton(OkBtn);
    connect(OkBtn, &QPushButton::clicked, this, &TSpiceResTabell::OkBtnClick);
    side->addWidget(OkBtn);
    auto* helpRow = new QHBoxLayout;
    HelpBtn = forms::AddHelpButton(*this, helpRow, "HelpBtn", OkBtn);
    side->addLayout(helpRow);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Tabell, 1);
    top->addLayout(side);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top, 1);
    StatusBar1 = forms::Make<QLabel>(this, "StatusBar1");
    root->addWidget(StatusBar1);
    // Ctrl+Q closes it wherever the focus is.
    auto* quit = new QAction(this);
    quit->setObjectName("CloseKey");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, &TSpiceResTabell::OkBtnClick);
}

void TSpiceResTabell::OkBtnClick() {
    close();
}

void TSpiceResTabell::FormShow() {
    OkBtn->setFocus();
}

// The first column keeps its width and the others share the rest less 30 pixels. With a viewport
// of 630, a first column of 100 and 6 columns, the other five get (630 - 30 - 100) / 5 = 100 each.
// With a single column, or no room beside the first, nothing changes.
void TSpiceResTabell::FormResize() {
    const int n = Tabell->columnCount();
    const int width = Tabell->viewport()->width();
    if (n <= 1 || Tabell->columnWidth(0) >= width - 30)
        return;
    const int each = (width - 30 - Tabell->columnWidth(0)) / (n - 1);
    for (int k = 1; k < n; ++k)
        Tabell->setColumnWidth(k, each);
}

// The grid's own size counts, which the layout sets after the window's.
bool TSpiceResTabell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Tabell->viewport() && event->type() == QEvent::Resize)
        FormResize();
    // The event is only observed; passing it on lets the table handle its own resize.
    return Form::eventFilter(watched, event);
}
