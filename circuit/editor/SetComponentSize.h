#pragma once
// The grid-size dialog of the circuit editor: 30 to 100 pixels in steps of 10.
#include "platform/forms/Form.h"

class QSpinBox;

class TSetComponentSize : public forms::Form {
    Q_OBJECT

public:
    explicit TSetComponentSize(QWidget* parent = nullptr);
    QSpinBox* UpDown1 = nullptr;

protected:
    void FormShow() override;

private:
    QPushButton* OkBtn = nullptr;
};
