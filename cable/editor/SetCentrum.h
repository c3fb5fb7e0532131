#pragma once
// Moves the marked conductors so that their centre lands on a typed point:
// the caller writes the present centre into presxc and presyc and, after OK,
// moves the marked conductors by CentreOffsetX, CentreOffsetY.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class TNumEdit;

class TSetCentrum : public forms::Form {
    Q_OBJECT

public:
    explicit TSetCentrum(QWidget* parent = nullptr);

    QLabel *presxc = nullptr, *presyc = nullptr;
    TNumEdit *xc = nullptr, *yc = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;
    double CentreOffsetX = 0, CentreOffsetY = 0; // mm

    void OkBtnClick();

protected:
    void FormShow() override;
};
