#pragma once
// One radius for every marked circular conductor and shield: the smallest or
// the largest of them, or a typed one.
#include "platform/forms/Form.h"

class QPushButton;
class QRadioButton;
class TNumEdit;

class TSetRadius : public forms::Form {
    Q_OBJECT

public:
    explicit TSetRadius(QWidget* parent = nullptr);

    TNumEdit* NumEdit1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    double SmallestRadius = 0, LargestRadius = 0; // set by the caller, mm
    double ChosenRadius = 0;                      // read by the caller after OK, mm

    void RadioButtonClick();
    void Button1Click();

protected:
    void FormShow() override;
};
