/*
 * Builds a frameless window that stays on top and ties a busy cursor to its visibility. showEvent
 * centres the window and creates the cursor, hideEvent releases it, so callers need only show and
 * hide. Label2 starts hidden; a caller that counts runs sets its text and shows it.
 */
#include "shell/CompInProgress.h"
#include "platform/forms/Kit.h"

#include "platform/forms/BusyCursor.h"
#include "shell/MainForm.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using forms::Tr;

TCompInProgress* CompInProgress = nullptr;

TCompInProgress::TCompInProgress(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("CompInProgress");
    setWindowTitle(Tr("YRLA System Simulator", "YRLA Systemsimulering"));
    resize(411, 74); // a starting size: the layout keeps every text whole
    auto* panel = forms::Make<QFrame>(this, "Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    panel->setStyleSheet("background: white;");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    Label1 = forms::Make<QLabel>(panel, "Label1",
                                 Tr("Computing, please wait...", "Beräkning pågår, vänta..."));
    Label1->setStyleSheet("color: blue; font-size: 32px;");
    Label2 = forms::Make<QLabel>(panel, "Label2", "1(2)");
    Label2->setStyleSheet("font-weight: bold; font-size: 15px;");
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(26, 10, 26, 6);
    lines->addWidget(Label1);
    lines->addWidget(Label2, 0, Qt::AlignHCenter);
    Label2->hide();
}

// Defined here, where forms::BusyCursor is complete: the unique_ptr to it cannot be destroyed from
// the header's forward declaration.
TCompInProgress::~TCompInProgress() = default;

void TCompInProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred on the screen, where a computation's user looks for it.
    if (const QScreen* s = screen()) {
        // The frame is centred in the area free of taskbars, hence availableGeometry.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    // A repeated show event replaces the cursor object instead of adding one.
    busy_ = std::make_unique<forms::BusyCursor>();
}

void TCompInProgress::hideEvent(QHideEvent* event) {
    busy_.reset();
    QWidget::hideEvent(event);
}
