#pragma once
// "Groundplane size": the half-sizes of the structure view's drawn ground
// plane, 200 and 200 meaning automatic.
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class TNumEdit;

namespace quill {

// "Groundplane size": half-sizes in drawing units, 200 and 200 meaning automatic.
class TSetGPSize : public forms::Form {
    Q_OBJECT
public:
    explicit TSetGPSize(QWidget* parent = nullptr);
    QCheckBox* autosize = nullptr;
    TNumEdit *xs = nullptr, *ys = nullptr;
    QLabel *xlabel = nullptr, *ylabel = nullptr;
    int GPSizeX = 200, GPSizeY = 200;
    void autosizeClick();
    void OkBtnClick();

protected:
    void FormShow() override;
};

} // namespace quill
