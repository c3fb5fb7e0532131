/*
 * Builds a dock panel of six labels once, in the constructor, and afterwards only rewrites their
 * texts. ShowPosition fills the two wide rows with the drawing coordinates and, under the
 * headings, puts the actual pixel in the left column and the recalculated one in the right, so a
 * difference shows within one row.
 */
#include "canvas/MusPos.h"

#include "platform/forms/Kit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

using forms::Make;

TMusPos::TMusPos(QWidget* parent) : QDockWidget(parent) {
    setObjectName("MusPos");
    setWindowTitle("Position");
    // Without DockWidgetMovable the user can float or close the window but not drag it from one
    // dock area to another.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    xkord = Make<QLabel>(panel, "xkord", "xkord");
    ykord = Make<QLabel>(panel, "ykord", "ykord");
    rmx = Make<QLabel>(panel, "rmx", "rmx");
    rmy = Make<QLabel>(panel, "rmy", "rmy");
    bmx = Make<QLabel>(panel, "bmx", "bmx");
    bmy = Make<QLabel>(panel, "bmy", "bmy");
    grid->addWidget(xkord, 0, 0, 1, 2);
    grid->addWidget(ykord, 1, 0, 1, 2);
    grid->addWidget(Make<QLabel>(panel, "Label1", "Rätt"), 2, 0);
    grid->addWidget(Make<QLabel>(panel, "Label2", "Beräknad"), 2, 1);
    grid->addWidget(rmx, 3, 0);
    grid->addWidget(bmx, 3, 1);
    grid->addWidget(rmy, 4, 0);
    grid->addWidget(bmy, 4, 1);
    setWidget(panel);
}

void TMusPos::ShowPosition(int X, int Y, int x, int y, int bx, int by) {
    xkord->setText(QString("x = %1").arg(x));
    ykord->setText(QString("y = %1").arg(y));
    rmx->setText(QString::number(X));
    rmy->setText(QString::number(Y));
    bmx->setText(QString::number(bx));
    bmy->setText(QString::number(by));
}
