/*
 * Shows the start window, driven by three timers. Timer2 raises the opacity while the window
 * stands; Timer1 ends that phase and starts Timer3, which shrinks the window step by step and
 * closes it. Closing also deletes the object, so a caller must not keep a plain pointer to it.
 */
#include "solver/shell/Splash.h"

#include "platform/forms/Kit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quill {

bool WindowsCanFade() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal" && platform != "vnc";
}

TSplash::TSplash(bool fades, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), fades_(fades) {
    setObjectName("Splash");
    setWindowTitle("Splash");
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255)); // aqua
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    QFont title("Times New Roman");
    title.setBold(true);
    title.setPixelSize(37);
    QFont small("Times New Roman");
    small.setBold(true);
    small.setPixelSize(16);
    auto* name = forms::Make<QLabel>(this, "Label1", "Quillex");
    name->setFont(title);
    auto* by = forms::Make<QLabel>(this, "Label2", "by");
    by->setFont(small);
    auto* credit = forms::Make<QLabel>(this, "Label3", "the Quillex developers");
    credit->setFont(small);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3 * fontMetrics().averageCharWidth(), fontMetrics().height(),
                               3 * fontMetrics().averageCharWidth(), fontMetrics().height());
    column->addWidget(name, 0, Qt::AlignCenter);
    column->addWidget(by, 0, Qt::AlignCenter);
    column->addWidget(credit, 0, Qt::AlignCenter);
    resize(sizeHint().expandedTo(QSize(450, 150)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (fades_)
        setWindowOpacity(Opacity / 100.0);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // The 3.5 s include the fade: from 20 to 100 percent in steps of 1 every 10 ms takes about 0.8
    // s.
    Timer1->setInterval(3500);
    Timer2 = new QTimer(this);
    Timer2->setInterval(10);
    Timer3 = new QTimer(this);
    Timer3->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TSplash::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TSplash::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TSplash::Timer3Timer);
    Timer1->start();
    Timer2->start();
}

void TSplash::Timer1Timer() {
    Timer1->stop();
    Timer2->stop();
    // The contents no longer hold the window at its size while it shrinks.
    layout()->setEnabled(false);
    // A minimum size left in force would stop the shrinking before the width falls below the
    // closing limit.
    setMinimumSize(0, 0);
    shrinking_ = geometry();
    Timer3->start();
}

// Without fading, the first tick just stops the timer and leaves the opacity alone.
void TSplash::Timer2Timer() {
    if (!fades_ || Opacity >= 100) {
        Timer2->stop();
        return;
    }
    Opacity = std::min(Opacity + 1, 100);
    // The percentage is rounded down to a whole step of 255: 50 gives 127, hence 127 / 255, about
    // 0.498.
    setWindowOpacity(Opacity * 255 / 100 / 255.0);
}

void TSplash::Timer3Timer() {
    // Kept here: a window manager may answer a new geometry late.
    QRect& r = shrinking_;
    // Moving the corner by half of what the size loses keeps the centre in place. From 450 by 150,
    // step 73 leaves a width of 12 and step 74 leaves 6, which closes the window at a height of 2.
    r.setRect(r.x() + 3, r.y() + 1, r.width() - 6, r.height() - 2);
    setGeometry(r);
    if (r.width() < 10) {
        Timer3->stop();
        close();
    }
}

} // namespace quill
