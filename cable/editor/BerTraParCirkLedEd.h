#pragma once
// The property dialog of one circular conductor of a cross-section (centre,
// diameters, materials, name). It holds no conductor: the editor fills its
// fields, and reads them back after OK; while a conductor is drawn the fields
// carry its values.
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class TNumEdit;

class TBerTraParCirkLedEd : public forms::Form {
    Q_OBJECT

public:
    explicit TBerTraParCirkLedEd(QWidget* parent = nullptr);

    TNumEdit *cirkxc = nullptr, *cirkyc = nullptr, *cirkr = nullptr, *cirkt = nullptr,
             *cirkeps = nullptr, *cirkmy = nullptr, *cirksigma = nullptr;
    QLineEdit* cirknamn = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;

    void OkBtnClick();
};
