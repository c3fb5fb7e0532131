#pragma once
// The property dialog of one horizontal or vertical flat conductor (centre,
// width or height, thickness, materials, name). Like the circular conductor's
// dialog it holds no conductor: the editor fills and reads its fields.
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class TNumEdit;

class TBerTraParHorVerEd : public forms::Form {
    Q_OBJECT

public:
    explicit TBerTraParHorVerEd(QWidget* parent = nullptr);

    TNumEdit *wh = nullptr, *xc = nullptr, *yc = nullptr, *t = nullptr, *sigma = nullptr,
             *my = nullptr;
    QLineEdit* namn = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;

    void OkBtnClick();
};
