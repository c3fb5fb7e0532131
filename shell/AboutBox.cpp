#include "shell/AboutBox.h"

#include "model/Project.h"
#include "platform/forms/BusyCursor.h"
#include "shell/MainForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : Form(parent) {
    setObjectName("AboutBox");
    const bool sv = MainForm && MainForm->SwedishUI;
    SetCaption(sv ? "Om" : "About");
    setFixedSize(543, 316);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setStyleSheet("background: white;");
    auto* inner = new QVBoxLayout(panel);
    auto* product = new QLabel(sv ? "Systemsimulator" : "System Simulator", panel);
    product->setObjectName("ProductName");
    product->setStyleSheet("font-size: 18pt; font-weight: bold;");
    inner->addWidget(product);
    Label2 = new QLabel(panel);
    Label2->setObjectName("Label2");
    inner->addWidget(Label2);
    auto* credit = new QLabel("YRLA System Simulator", panel);
    credit->setObjectName("Label1");
    inner->addWidget(credit);
    layout->addWidget(panel);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    forms::SetButtonResult(ok, forms::mrOk);
    SetDefaultButton(ok);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TAboutBox::FormShow() {
    Label2->hide();
    VersionBtnClick();
}

void TAboutBox::VersionBtnClick() {
    forms::BusyCursor busy;
    Label2->setText(QString("Version: %1.%2.%3")
                        .arg(kProgramVersion.Major)
                        .arg(kProgramVersion.Minor)
                        .arg(kProgramVersion.Release));
    Label2->show();
}
