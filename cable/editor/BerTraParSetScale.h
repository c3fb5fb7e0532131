#pragma once
// The distance between the grid lines of the cross-section drawing. The
// editor sets GridSpacing before showing it and reads it after OK.
#include "platform/forms/Form.h"

class QPushButton;
class TNumEdit;

class TBerTraParSetScale : public forms::Form {
    Q_OBJECT

public:
    explicit TBerTraParSetScale(QWidget* parent = nullptr);

    TNumEdit* Scalet = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;
    double GridSpacing = 1; // mm

    void OkBtnClick();

protected:
    void FormShow() override;
};
