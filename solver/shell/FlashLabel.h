#pragma once
// A label that blinks: its visibility changes every FlashRate milliseconds
// while FlashEnabled is set; switched off it stays visible.
#include <QLabel>

class QTimer;

class TFlashLabel : public QLabel {
    Q_OBJECT

public:
    explicit TFlashLabel(QWidget* parent = nullptr);

    bool FlashEnabled() const { return flashEnabled_; }
    void SetFlashEnabled(bool on);
    int FlashRate() const { return flashRate_; }
    void SetFlashRate(int ms);
    QTimer* Timer() const { return timer_; }

    void OnTimer();

private:
    bool flashEnabled_ = true;
    int flashRate_ = 500;
    QTimer* timer_ = nullptr;
};
