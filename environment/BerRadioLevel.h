#pragma once
// The permissible noise level of a digital radio receiver: its signal
// strength less the SNR its modulation needs for the largest acceptable BEP.
// The opener sets `result` to "?" and, after OK, takes its text (dBµV/m).
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TBerRadioLevel : public forms::Form {
    Q_OBJECT

public:
    explicit TBerRadioLevel(QWidget* parent = nullptr);
    static TBerRadioLevel& Instance();

    TNumEdit *maxbep = nullptr, *signal = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QLabel* result = nullptr;
    QPushButton *ComputeBtn = nullptr, *Button1 = nullptr, *Button2 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    void ComputeBtnClick();
    void OkBtnClick();

protected:
    void FormShow() override;
};
