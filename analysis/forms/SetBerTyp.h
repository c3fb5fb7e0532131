#pragma once
// The choice between a transient and a frequency analysis. The run decides the
// analysis itself and does not show it; it is kept for the callers that ask.
#include "platform/forms/Form.h"

class QPushButton;
class QRadioButton;

class TSetBerTyp : public forms::Form {
    Q_OBJECT

public:
    explicit TSetBerTyp(QWidget* parent = nullptr);

    QRadioButton* Tidsanalys = nullptr;
    QRadioButton* Frekvensanalys = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // Help

protected:
    void FormShow() override;
};
