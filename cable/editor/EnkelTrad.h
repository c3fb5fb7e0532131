#pragma once
// The single wire template: one wire above the reference, its diameter or
// its height computed from the wanted wave impedance.
#include "cable/section/Templates.h"
#include "platform/forms/Form.h"

class QPushButton;
class QRadioButton;
class TNumEdit;

class TEnkelTrad : public forms::Form {
    Q_OBJECT

public:
    explicit TEnkelTrad(QWidget* parent = nullptr);

    TNumEdit *dia = nullptr, *height = nullptr, *impedans = nullptr, *xct = nullptr;
    QRadioButton *compdia = nullptr, *compheight = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;
    int ComputedQuantity = 2; // 1 diameter, 2 height
    section::SingleWire Result;

    void Compute(int quantity);
    void OkBtnClick();
};
