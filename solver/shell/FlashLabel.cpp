/*
 * Blinks the label by letting a repeating timer, started at once in the constructor, flip its
 * visibility.
 */
#include "solver/shell/FlashLabel.h"

#include <QTimer>

TFlashLabel::TFlashLabel(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
    timer_->setInterval(flashRate_);
    connect(timer_, &QTimer::timeout, this, &TFlashLabel::OnTimer);
    timer_->start();
}

void TFlashLabel::SetFlashEnabled(bool on) {
    flashEnabled_ = on;
    if (on) {
        timer_->start();
    } else {
        timer_->stop();
        // The timer may have stopped while the label was hidden.
        setVisible(true);
    }
}

void TFlashLabel::SetFlashRate(int ms) {
    flashRate_ = ms;
    timer_->setInterval(ms);
}

void TFlashLabel::OnTimer() {
    setVisible(isHidden());
}
