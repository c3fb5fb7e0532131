#pragma once
// A table of circuit results: a grid filling the window and a Close button.
// Nothing fills or opens it yet; the result window commands close it or
// bring it forward when it is visible.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TSpiceResTabell : public forms::Form {
    Q_OBJECT

public:
    explicit TSpiceResTabell(QWidget* parent = nullptr);

    QTableWidget* Tabell = nullptr;
    QPushButton *OkBtn = nullptr, *HelpBtn = nullptr;
    QLabel* StatusBar1 = nullptr;

    void OkBtnClick();
    void FormResize();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
