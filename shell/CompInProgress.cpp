#include "shell/CompInProgress.h"

#include "platform/forms/BusyCursor.h"
#include "shell/MainForm.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TCompInProgress* CompInProgress = nullptr;

TCompInProgress::TCompInProgress(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("CompInProgress");
    const bool sv = MainForm && MainForm->SwedishUI;
    setWindowTitle(sv ? "YRLA Systemsimulering" : "YRLA System Simulator");
    setFixedSize(411, 74);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 0, 411, 74);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    panel->setStyleSheet("background: white;");
    Label1 = new QLabel(sv ? "Beräkning pågår, vänta..." : "Computing, please wait...", panel);
    Label1->setObjectName("Label1");
    Label1->move(26, 18);
    Label1->setStyleSheet("color: blue; font-size: 32px;");
    Label2 = new QLabel("1(2)", panel);
    Label2->setObjectName("Label2");
    Label2->move(192, 46);
    Label2->setStyleSheet("font-weight: bold; font-size: 15px;");
    Label2->hide();
}

TCompInProgress::~TCompInProgress() = default;

void TCompInProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    busy_ = std::make_unique<forms::BusyCursor>();
}

void TCompInProgress::hideEvent(QHideEvent* event) {
    busy_.reset();
    QWidget::hideEvent(event);
}
