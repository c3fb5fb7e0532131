#pragma once
// "Solution method": LU decomposition or conjugate gradients with a residual.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TSelectSolution : public forms::Form {
    Q_OBJECT

public:
    explicit TSelectSolution(QWidget* parent = nullptr);

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Loads the choice, shows the dialog and, on OK, stores it back.
    bool Choose(bool& useLU, double& tolerance);

    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
};
