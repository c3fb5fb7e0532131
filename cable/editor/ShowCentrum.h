#pragma once
// Shows the centre of the marked conductors; the editor fills xvalue and
// yvalue and shows it without waiting.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class TShowCentrum : public forms::Form {
    Q_OBJECT

public:
    explicit TShowCentrum(QWidget* parent = nullptr);

    QLabel *xvalue = nullptr, *yvalue = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();
};
