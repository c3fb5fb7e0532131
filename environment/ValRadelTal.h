#pragma once
// Asks which comparison to make when the chosen unit has both a
// susceptibility and a radio receiver file; radio reception at first.
#include "platform/forms/Form.h"

class QPushButton;
class QRadioButton;

class TValRadelTal : public forms::Form {
    Q_OBJECT

public:
    explicit TValRadelTal(QWidget* parent = nullptr);
    static TValRadelTal& Instance();

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void FormShow() override;
};
