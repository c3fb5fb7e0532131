#pragma once
// The coaxial cable template: a shield and its inner conductor above the
// reference, sized from the wanted inner and outer wave impedances. One of
// shield diameter, inner diameter and filling permittivity is computed.
#include "cable/section/Templates.h"
#include "platform/forms/Form.h"

class QPushButton;
class QRadioButton;
class TNumEdit;

class TKoaxKabel : public forms::Form {
    Q_OBJECT

public:
    explicit TKoaxKabel(QWidget* parent = nullptr);

    TNumEdit *skarmdia = nullptr, *innerdia = nullptr, *releps = nullptr, *inreimpedans = nullptr,
             *yttreimpedans = nullptr, *xct = nullptr;
    QRadioButton *compskarmdia = nullptr, *compinnerdia = nullptr, *compreleps = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;
    int ComputedQuantity = 2; // 1 shield diameter, 2 inner diameter, 3 permittivity
    // The sizes after OK.
    section::CoaxCable Result;

    void Compute(int quantity);
    void OkBtnClick();
};
