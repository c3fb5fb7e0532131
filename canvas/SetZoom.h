#pragma once
// The zoom factor window: a factor in percent applied to the canvas about the
// centre of the drawing area; it stays open for further values.
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace forms {
class ProgramServices;
}

class TSetZoom : public forms::Form {
    Q_OBJECT

public:
    explicit TSetZoom(forms::ProgramServices& form, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* faktor = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void Button1Click();
    void Button2Click();

protected:
    void FormShow() override;

private:
    forms::ProgramServices& form_;
};
