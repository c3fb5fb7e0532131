/*
 * Builds the about window and switches between its normal panel and one of two hidden labels.
 * FormShow fills in the version when the window appears. The event filter on the two credit lines
 * hides the panel, shows a label and starts Timer1, whose handler reverses the switch.
 */
#include "shell/AboutBox.h"
#include "platform/forms/Kit.h"

#include "model/Project.h"
#include "platform/forms/BusyCursor.h"
#include "shell/MainForm.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using forms::Tr;

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : Form(parent) {
    setObjectName("AboutBox");
    SetCaption(Tr("About", "Om"));
    resize(543, 316);
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setStyleSheet("background: white;");
    auto* inner = new QVBoxLayout(Panel1);
    auto* product = new QLabel(Tr("System Simulator", "Systemsimulator"), Panel1);
    product->setObjectName("ProductName");
    product->setStyleSheet("font-size: 18pt; font-weight: bold;");
    inner->addWidget(product);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    inner->addWidget(Label2);
    Label1 = new QLabel("YRLA System Simulator", Panel1);
    Label1->setObjectName("Label1");
    inner->addWidget(Label1);
    Comments = new QLabel(Panel1);
    Comments->setObjectName("Comments");
    Comments->setVisible(base::SwedishUI);
    inner->addWidget(Comments);
    layout->addWidget(Panel1);
    // The hidden pictures, outside the panel.
    Image1 = new QLabel("YRLA", this);
    Image1->setObjectName("Image1");
    Image1->hide();
    Image2 = new QLabel("Systemsimulator", this);
    Image2->setObjectName("Image2");
    Image2->hide();
    layout->addWidget(Image1);
    layout->addWidget(Image2);
    layout->addWidget(forms::AddButton(*this, nullptr, "OKButton", "OK", forms::mrOk), 0,
                      Qt::AlignHCenter);
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    // The filter sees presses on the labels before the labels do. Comments is visible only with
    // the Swedish interface, so Image1 can be reached only there.
    Label1->installEventFilter(this);
    Comments->installEventFilter(this);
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

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // The cast holds because the event type was checked. Masking with all lets further
        // modifiers, such as the keypad's, be set without effect.
        if ((static_cast<QMouseEvent*>(event)->modifiers() & all) == all) {
            // Label1 and Comments sit inside Panel1, so once it is hidden no second press can
            // reach them until the timer has run.
            Timer1->start();
            Image1->setVisible(watched == Comments);
            Image2->setVisible(watched == Label1);
            Panel1->hide();
        }
    }
    // The press is passed on even after the switch, so normal handling continues.
    return Form::eventFilter(watched, event);
}

void TAboutBox::Timer1Timer() {
    Image1->hide();
    Image2->hide();
    // The timer repeats by default; without the stop it would fire again every 5 seconds.
    Timer1->stop();
    Panel1->show();
}
