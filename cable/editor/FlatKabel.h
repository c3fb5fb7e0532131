#pragma once
// The flat ribbon cable template: number of wires, their diameter,
// insulation, centre distance and materials. The editor reads the fields
// after OK and places the wires side by side.
#include "platform/forms/Form.h"

class QPushButton;
class TNumEdit;

class TFlatKabel : public forms::Form {
    Q_OBJECT

public:
    explicit TFlatKabel(QWidget* parent = nullptr);

    TNumEdit *antled = nullptr, *diam = nullptr, *t = nullptr, *eps = nullptr, *cc = nullptr,
             *sigma = nullptr, *my = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    void OkBtnClick();
};
