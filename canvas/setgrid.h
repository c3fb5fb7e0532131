#pragma once
// The grid size dialog of the canvas.
#include "dialogs/OKRightDlg.h"

class QLineEdit;
class QLabel;

class Tsetgrid : public TOKRightDlg {
    Q_OBJECT

public:
    explicit Tsetgrid(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* grided = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* Button1 = nullptr;
    // The accepted grid size, after OK.
    int Value = 10;

    void OKBtnClick();
    void Button1Click();

protected:
    void FormShow() override;
};
