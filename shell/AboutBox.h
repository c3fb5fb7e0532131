#pragma once
// The about window: product name and the program's version; a press with
// Shift, Ctrl and Alt on a credit line shows a hidden picture for 5 seconds.
#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QTimer;

class TAboutBox : public forms::Form {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;   // credit line
    QLabel* Label2 = nullptr;   // the version line
    QLabel* Comments = nullptr; // second credit line, Swedish only
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;

    void VersionBtnClick();
    void Timer1Timer();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAboutBox* AboutBox;
