/*
 * Builds a read-only table window that stays on top and survives being closed. The close button,
 * Ctrl+Q and the title bar all end in closeEvent, which hides the window and keeps its contents.
 * Minimising, restoring and closing each refresh the list of visible windows, and each resize
 * spreads the columns again.
 */
#include "results/forms/FrekvensTabell.h"

#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"
#include "results/forms/PlotResult.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Tr;

TFrekvensTabell::TFrekvensTabell(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("FrekvensTabell");
    setWindowTitle(Tr("Results", "Resultat"));
    Tabell = new QTableWidget(this);
    Tabell->setObjectName("Tabell");
    Tabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabell->verticalHeader()->hide();
    Tabell->horizontalHeader()->setDefaultSectionSize(110);
    Tabell->setFont(QFont(QStringLiteral("Courier New")));
    OkBtn = forms::Make<QPushButton>(this, "OkBtn", Tr("Close", "Stäng"));
    OkBtn->setDefault(true);
    HlpBtn = forms::Make<QPushButton>(this, "HlpBtn", Tr("&Help", "&Hjälp"));
    auto* panel = new QVBoxLayout;
    panel->addWidget(OkBtn);
    panel->addWidget(HlpBtn);
    panel->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Tabell, 1);
    layout->addLayout(panel);
    connect(OkBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(HlpBtn, &QPushButton::clicked, this, [this] {
        forms::ShowHelpTopic(94);
        OkBtn->setFocus();
    });
    // The window shows itself on construction, so this comes last, when the table that resizeEvent
    // uses exists.
    show();
}

// Column 0 keeps its width. With a table 590 wide, column 0 at 110 and 4 columns, 560 is available
// and the other three get (560 - 110) / 3 = 150 each. The early return also prevents a division by
// zero with one column and negative widths when column 0 fills the table.
void TFrekvensTabell::FitColumns() {
    const int columns = Tabell->columnCount();
    const int w0 = Tabell->columnWidth(0);
    const int available = Tabell->width() - 30;
    if (w0 >= available || columns <= 1)
        return;
    for (int c = 1; c < columns; ++c)
        Tabell->setColumnWidth(c, (available - w0) / (columns - 1));
}

void TFrekvensTabell::changeEvent(QEvent* event) {
    // Minimised or restored from the title bar: the list shows the new state.
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized) !=
            windowState().testFlag(Qt::WindowMinimized))
        UpdateVisibleWindowList();
    QWidget::changeEvent(event);
}

void TFrekvensTabell::closeEvent(QCloseEvent* event) {
    IsClosed = true;
    // Decides whether the next showing starts minimised or normal.
    setWindowState(CreateMinimised ? Qt::WindowMinimized : Qt::WindowNoState);
    hide();
    // Ignoring the event tells Qt that the close was not carried out, so the widget stays alive
    // for reuse.
    event->ignore();
    // Called after hide(), so the list is refreshed with the window already hidden.
    UpdateVisibleWindowList();
}

void TFrekvensTabell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Q && event->modifiers().testFlag(Qt::ControlModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrekvensTabell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}
